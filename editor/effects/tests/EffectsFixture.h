#pragma once
// A host around a real editor holding a generated stereo fixture, a second editor with the same
// sound for reference results, and helpers for preset folders. Effect windows are judged by
// comparing the document with the reference after the Transform call the window should make.
#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/EffectDialogForm.h"
#include "shared/effects/PresetStore.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace effects_test {

class TestHost : public editor::EffectHost {
public:
  AudioEditor2 editor;
  int stops = 0;
  uint64_t revisionAtStop = 0;

  AudioEditor2& AudioEditor1() override { return editor; }
  void Stop() override {
    ++stops;
    revisionAtStop = editor.document().revision();
  }
  void select_it() override {}
  QChar strTempDrive() const override { return 'C'; }
  QString txtFile_Name() const override { return {}; }
};

inline std::vector<float> samplesOf(AudioEditor2& ed) {
  auto& doc = ed.document();
  std::vector<float> v(size_t(doc.frames() * doc.channels()));
  doc.read(0, doc.frames(), v.data());
  return v;
}

using suite::test::fileBytes;

class EffectsTest : public platform::ui::test::UiTest {
protected:
  using Call = std::function<void(EditorTransform&)>;

  void SetUp() override {
    UiTest::SetUp();
    const QString wav = tempPath("fixture.wav");
    ASSERT_TRUE(suite::test::writeWav(wav, suite::test::stereoTones(440, 660, 0.6, 44100, 0.25)));
    host.editor.setTempDirectory(tempPath("work") + "/");
    ASSERT_EQ(host.editor.Open(wav), 0);
    reference.setTempDirectory(tempPath("reference") + "/");
    ASSERT_EQ(reference.Open(wav), 0);
    original = samplesOf(host.editor);
    editor::setEffectHost(&host);
    editor::nEffectCode = 0;
  }
  void TearDown() override {
    UiTest::TearDown();
    editor::setEffectHost(nullptr);
    editor::nEffectCode = 0;
  }

  // An existing (empty) preset folder below Effects.
  QString presetFolder(const QString& name) {
    const QString folder = editor::effectsPresetFolder('C', name);
    QDir().mkpath(folder);
    return folder;
  }
  void writePreset(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(presetFolder(folder) + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  int64_t total() { return host.editor.Position().TotalSamples(); }
  void select(int64_t start, int64_t end) {
    auto& p = host.editor.Position();
    p.setSelected(true);
    p.setStartSelect(start);
    p.setEndSelect(end);
  }

  // The reference editor after `call` on [start, end) (end -1: the whole sound), or on nothing
  // selected with the cursor at `start` when `selectFirst` is false.
  std::vector<float> expected(const Call& call, int64_t start = 0, int64_t end = -1, bool selectFirst = true) {
    auto& p = reference.Position();
    if (selectFirst) {
      p.setSelected(true);
      p.setStartSelect(start);
      p.setEndSelect(end < 0 ? p.TotalSamples() : end);
    } else {
      p.setSelected(false);
      p.setCurrentPosition(start);
    }
    call(reference.Transform());
    return samplesOf(reference);
  }
  // The document is exactly what the call gives, and the call changed the sound.
  void expectDocumentAfter(const Call& call, int64_t start = 0, int64_t end = -1, bool selectFirst = true) {
    const std::vector<float> want = expected(call, start, end, selectFirst);
    const std::vector<float> got = samplesOf(host.editor);
    EXPECT_NE(want, original) << "the reference call changed nothing";
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "the document differs from the expected effect";
  }

  TestHost host;
  AudioEditor2 reference;
  std::vector<float> original;
};

}  // namespace effects_test
