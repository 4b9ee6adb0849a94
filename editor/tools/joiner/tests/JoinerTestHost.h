#pragma once
// A stand-in for the main window around a real editor control, and helpers to read the document.
#include "components/editor/AudioEditor2.h"
#include "shared/effects/EffectHost.h"
#include "editor/tools/joiner/JoinerHost.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QFile>
#include <memory>

namespace quorvel::test {

using namespace suite::test;

class JoinerTestHost : public editor::EffectHost, public JoinerHost {
public:
  explicit JoinerTestHost(const QString& workFolder) { editor_.setTempDirectory(workFolder); }
  AudioEditor2& AudioEditor1() override { return editor_; }
  void Stop() override {}
  void select_it() override {}
  QChar strTempDrive() const override { return 'C'; }
  QString txtFile_Name() const override { return fileName; }
  void setMainCaption(const QString& c) override { caption = c; }
  void setTxtFile_Name(const QString& p) override { fileName = p; }

  QString caption = "Quorvel PRO v2018.1 - old.wav";
  QString fileName = "/music/old.wav";

private:
  AudioEditor2 editor_;
};

class JoinerTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    host = std::make_unique<JoinerTestHost>(tempPath("work"));
  }
  void TearDown() override {
    for (platform::ui::Form* f : platform::ui::Forms()) f->Unload();
    host.reset();
    UiTest::TearDown();
  }
  AudioEditor2& ed() { return host->AudioEditor1(); }

  QString fixture(const QString& name, const Sound& s) {
    const QString path = tempPath(name);
    EXPECT_TRUE(writeWav(path, s, 16));
    return path;
  }
  // A file the editor cannot decode.
  QString garbage(const QString& name) {
    const QString path = tempPath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(4000, 'x'));
    return path;
  }
  // The document as it would be saved (16-bit WAV), read back independently.
  Sound document() {
    const QString path = tempPath("doc.wav");
    EXPECT_EQ(ed().Save(path), 0);
    return readWav(path);
  }
  // Frames [from, from + count) of channel 0.
  static std::vector<float> slice(const Sound& s, int64_t from, int64_t count) {
    std::vector<float> out;
    for (int64_t i = from; i < from + count && i < s.frames(); ++i) out.push_back(s.samples[size_t(i * s.channels)]);
    return out;
  }

  std::unique_ptr<JoinerTestHost> host;
};

}  // namespace quorvel::test
