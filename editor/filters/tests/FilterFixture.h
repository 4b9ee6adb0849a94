#pragma once
// A small host around a real editor control, with a generated document, for driving the filter
// windows as a user would and measuring what they did to the sound.
#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/EffectHost.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <functional>
#include <vector>

namespace editor::filters::test {

class TestHost : public EffectHost {
public:
  AudioEditor2 editor;
  int stops = 0;
  uint64_t revisionAtStop = 0;  // the document's revision when Stop ran

  AudioEditor2& AudioEditor1() override { return editor; }
  void Stop() override {
    ++stops;
    revisionAtStop = editor.document().revision();
  }
  void select_it() override;
  QChar strTempDrive() const override { return 'C'; }
  QString txtFile_Name() const override { return {}; }
};

class FilterWindowTest : public platform::ui::test::UiTest {
protected:
  static constexpr int kRate = 44100;
  // Two tones a filter can tell apart, 1 s, mono.
  static constexpr double kLowHz = 200, kHighHz = 5000;

  void SetUp() override;
  void TearDown() override;

  // Opens the fixture in the host's editor and in the reference editor.
  void openFixture(const suite::test::Sound& s);
  // The same edit made directly on the reference editor (whole sound unless a range is given).
  void onReference(const std::function<void(TransformActions&)>& edit, int64_t start = -1, int64_t end = -1);
  // Samples of an editor's document.
  static std::vector<float> samples(AudioEditor2& ed, int64_t start = 0, int64_t frames = -1);
  static void select(AudioEditor2& ed, int64_t start, int64_t end);
  // Level of a tone in the host's document, dB relative to the fixture's.
  double toneChangeDb(double hz, int64_t start = 0, int64_t frames = -1);
  // The work folder's Effects\<folder> (made), and a preset file in it.
  QString presetDir(const QString& folder);
  void writePreset(const QString& folder, const QString& name, const QByteArray& bytes);
  QByteArray readPreset(const QString& folder, const QString& name);
  // Copies the shipped Effects tree into the work folder, as the main window does after start.
  void copyShippedPresets();
  // Presses an up-down's arrow `times` times (negative: the down arrow).
  static void clickUpDown(platform::ui::UpDown& ud, int times);
  static QStringList listItems(platform::ui::ListBox& list);

  TestHost host;
  AudioEditor2 reference;
  suite::test::Sound fixture;
  std::vector<float> original;
};

}  // namespace editor::filters::test
