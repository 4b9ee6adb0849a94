#pragma once
// A stand-in for the main window around a real editor control holding a generated tone.
#include "components/editor/AudioEditor2.h"
#include "shared/effects/EffectHost.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QDir>

namespace quorvel::test {

class MarkersHost : public editor::EffectHost {
public:
  AudioEditor2& AudioEditor1() override { return editor; }
  void Stop() override {}
  void select_it() override {}
  QChar strTempDrive() const override { return 'C'; }
  QString txtFile_Name() const override { return {}; }
  AudioEditor2 editor;
};

class MarkersTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    host.editor.setTempDirectory(tempPath("work"));
  }
  // Loads a tone of `frames` frames; the loaded sound is kept in `sound`.
  void loadTone(int64_t frames, int rate = 44100, int channels = 1) {
    sound = suite::test::sine(440, double(frames) / rate, rate, channels);
    ASSERT_EQ(sound.frames(), frames);
    const QString path = tempPath("in/tone.wav");
    ASSERT_TRUE(suite::test::writeWav(path, sound));
    ASSERT_EQ(host.editor.Open(path), 0);
  }
  void select(int64_t start, int64_t end) {
    EditorPosition& p = host.editor.Position();
    p.setSelected(false);
    p.setCurrentPosition(start);
    p.setSelected(true);
    p.setEndSelect(end);
  }
  EditorMarkers& markers() { return host.editor.Markers(); }
  std::vector<int64_t> markerStarts() {
    std::vector<int64_t> v;
    for (int n = 1; n <= markers().Count(); ++n) v.push_back(markers().positionOf(n));
    return v;
  }

  MarkersHost host;
  suite::test::Sound sound;
};

// The rows of a marker list: each row's four cells joined by "|".
inline QStringList rowsOf(platform::ui::ListView& cue) {
  QStringList rows;
  for (int i = 1; i <= cue.ItemCount(); ++i) {
    platform::ui::ListItem r = cue.Item(i);
    rows << r.Text() + "|" + r.SubItems(1) + "|" + r.SubItems(2) + "|" + r.SubItems(3);
  }
  return rows;
}

}  // namespace quorvel::test
