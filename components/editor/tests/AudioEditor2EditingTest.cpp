/*
 * Compares the document's samples, length and cursor before and after cuts, pastes, mixes and
 * marker changes. The tests make tones of known frequency and level, write them as WAV files and
 * open them, so an expected length is simply seconds times rate. Edits act on the selection or
 * cursor that the Position() calls before them left behind. Editors share one clipboard through a
 * static function, so a test that depends on its contents fills or resets it first.
 */
#include "components/editor/AudioEditor2.h"

#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>

using namespace suite::test;

namespace {

// Samples come back interleaved, so the vector holds frames times channels values. A negative
// count reads from start to the end of the document.
std::vector<float> samples(AudioEditor2& ed, int64_t start = 0, int64_t frames = -1) {
  auto& doc = ed.document();
  if (frames < 0) frames = doc.frames() - start;
  std::vector<float> v(size_t(frames * doc.channels()));
  doc.read(start, frames, v.data());
  return v;
}

// The old selection is dropped first, which puts start and end together at the cursor, so the new
// start cannot pair up with the end of an older range. The end is set only once the selection is
// on, because without a selection setEndSelect moves the cursor instead.
void select(AudioEditor2& ed, int64_t start, int64_t end) {
  ed.Position().setSelected(false);
  ed.Position().setStartSelect(start);
  ed.Position().setSelected(true);
  ed.Position().setEndSelect(end);
}

// Channels count from 1, and setChannel picks the one that the next setChannelEnabled acts on, so
// these calls must stay in pairs.
void enableChannels(AudioEditor2& ed, bool left, bool right) {
  auto& cs = ed.ChannelSelection();
  cs.setChannel(1);
  cs.setChannelEnabled(left);
  cs.setChannel(2);
  cs.setChannelEnabled(right);
  cs.setRefresh(true);
}

class EditingTest : public SuiteTest {
protected:
  // Each call writes a new name, tones1.wav, then tones2.wav, so a second call does not write over
  // a file the open document may still read in place. A failed ASSERT leaves only this helper; the
  // calling test runs on.
  void openTones(AudioEditor2& ed, double seconds = 2.0) {
    Sound s = stereoTones(440, 1000, seconds, 44100);
    QString p = tempPath(QStringLiteral("tones%1.wav").arg(++files_));
    ASSERT_TRUE(writeWav(p, s));
    ASSERT_EQ(ed.Open(p), 0);
  }
  int files_ = 0;
};

TEST_F(EditingTest, CutThenPasteRestoresTheSoundExactly) {
  AudioEditor2 ed;
  openTones(ed);
  const std::vector<float> original = samples(ed);
  select(ed, 10000, 30000);
  const std::vector<float> part = samples(ed, 10000, 20000);
  ASSERT_EQ(ed.Cut(), 0);
  EXPECT_EQ(ed.Position().TotalSamples(), 88200 - 20000);
  EXPECT_FALSE(ed.Position().Selected());
  // The cursor lands where the removed part began, so the paste below puts the 20000 frames back
  // at 10000 and leaves the cursor behind them, at 30000.
  EXPECT_EQ(ed.Position().CurrentPosition(), 10000);
  ASSERT_EQ(ed.Paste(), 0);
  EXPECT_EQ(samples(ed), original);
  EXPECT_EQ(ed.Position().CurrentPosition(), 30000);

  // Appending after EndSelect := TotalSamples.
  ed.Position().setEndSelect(ed.Position().TotalSamples());
  ASSERT_EQ(ed.Paste(), 0);
  EXPECT_EQ(samples(ed, 88200), part);

  // Undo and redo give back every version unchanged.
  std::vector<float> appended = samples(ed);
  ASSERT_TRUE(ed.Undo());
  EXPECT_EQ(samples(ed), original);
  // The first Undo took back the append. These two take back the first paste and then the cut, and
  // as only three edits were made, a fourth call returns false.
  ASSERT_TRUE(ed.Undo());
  ASSERT_TRUE(ed.Undo());
  EXPECT_EQ(samples(ed), original);
  EXPECT_FALSE(ed.Undo());
  ASSERT_TRUE(ed.Redo());
  ASSERT_TRUE(ed.Redo());
  ASSERT_TRUE(ed.Redo());
  EXPECT_EQ(samples(ed), appended);
  EXPECT_FALSE(ed.Redo());
}

TEST_F(EditingTest, PasteConvertsTheClipToTheDocumentFormat) {
  AudioEditor2 deck1, deck2;
  Sound clip = sine(600, 0.5, 22050, 1, 0.4);
  QString p = tempPath("clip.wav");
  ASSERT_TRUE(writeWav(p, clip));
  ASSERT_EQ(deck2.Open(p), 0);
  select(deck2, 0, deck2.Position().TotalSamples());
  ASSERT_EQ(deck2.Copy(), 0);  // the other editor takes it from the shared clipboard

  openTones(deck1, 1.0);
  deck1.Position().setCurrentPosition(44100);
  ASSERT_EQ(deck1.Paste(), 0);
  // Half a second is 11025 frames at the clip's 22050 Hz but 22050 frames at the document's 44100
  // Hz; resampling may be off by two frames.
  EXPECT_NEAR(deck1.Position().TotalSamples(), 44100 + 22050, 2);
  std::vector<float> pasted = samples(deck1, 44100);
  Sound st{44100, 2, pasted};
  for (int c : {0, 1}) {
    EXPECT_NEAR(dominantFrequency(st.channel(c), 44100), 600, 2);
    // The mono clip goes to both channels at its full level of 0.4 and is not split between them.
    EXPECT_NEAR(toneAmplitude(st.channel(c), 44100, 600), 0.4, 0.02);
  }
}

TEST_F(EditingTest, MixScalesByPercentAndExtendsWithALongerClip) {
  AudioEditor2 ed;
  Sound base = sine(500, 1.0, 8000, 1, 0.4);
  Sound other = sine(1500, 1.5, 8000, 1, 0.4);
  QString a = tempPath("a.wav"), b = tempPath("b.wav");
  ASSERT_TRUE(writeWav(a, base));
  ASSERT_TRUE(writeWav(b, other));
  ASSERT_EQ(ed.Open(a), 0);
  // The first percentage scales the document and the last one the clip: 0.4 becomes 0.2 and 0.1.
  // The clip's 1.5 s at 8000 Hz stretch the document to 12000 frames, and the clip stays at 0.1
  // where it plays alone.
  ASSERT_EQ(ed.MixFromFile(50, b, 25), 0);
  EXPECT_EQ(ed.Position().TotalSamples(), 12000);
  std::vector<float> head = samples(ed, 0, 8000), tail = samples(ed, 8000);
  EXPECT_NEAR(toneAmplitude(head, 8000, 500), 0.2, 0.01);
  EXPECT_NEAR(toneAmplitude(head, 8000, 1500), 0.1, 0.01);
  EXPECT_NEAR(toneAmplitude(tail, 8000, 500), 0.0, 0.01);
  EXPECT_NEAR(toneAmplitude(tail, 8000, 1500), 0.1, 0.01);

  // Loud sums saturate instead of wrapping.
  ASSERT_TRUE(ed.Undo());
  select(ed, 0, 8000);
  ASSERT_EQ(ed.Copy(), 0);
  // Two equal 0.4 tones at three times their level would reach 1.2 + 1.2 = 2.4, so the sum has to
  // be held at full scale.
  ASSERT_EQ(ed.Mix(300, 300), 0);
  EXPECT_LE(peak(samples(ed)), 1.0);
  EXPECT_GT(peak(samples(ed)), 0.99);
}

TEST_F(EditingTest, OnlyTheEnabledChannelChanges) {
  AudioEditor2 ed;
  openTones(ed, 1.0);
  const Sound before{44100, 2, samples(ed)};
  enableChannels(ed, false, true);
  select(ed, 1000, 5000);
  ASSERT_EQ(ed.Copy(), 0);
  ASSERT_EQ(ed.DeleteSelect(), 0);
  EXPECT_EQ(ed.Position().TotalSamples(), 44100);  // silenced, not removed
  ed.Position().setSelected(false);
  ed.Position().setCurrentPosition(42000);
  // Of the 4000 copied frames only 2100 fit between 42000 and 44100. The rest is dropped, since a
  // longer right channel would also lengthen the disabled left one.
  ASSERT_EQ(ed.Paste(), 0);  // written over the right channel up to the end
  ASSERT_EQ(ed.Mix(100, 50), 0);
  const Sound after{44100, 2, samples(ed)};
  EXPECT_EQ(after.frames(), 44100);
  EXPECT_EQ(after.channel(0), before.channel(0));
  EXPECT_NE(after.channel(1), before.channel(1));
  const std::vector<float> right = after.channel(1);
  EXPECT_EQ(rms(std::vector<float>(right.begin() + 1000, right.begin() + 5000)), 0.0);
}

TEST_F(EditingTest, PastesWavDataFromTheDesktopClipboard) {
  AudioEditor2 ed;
  openTones(ed, 0.5);
  QString p = tempPath("clip.wav");
  ASSERT_TRUE(writeWav(p, sine(800, 0.25, 44100, 2)));
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // QClipboard takes ownership in setMimeData, so the test does not delete the object.
  auto* mime = new QMimeData;
  mime->setData("audio/wav", f.readAll());
  QGuiApplication::clipboard()->setMimeData(mime);
  ASSERT_EQ(ed.PasteFromClipboard(), 0);
  EXPECT_EQ(ed.Position().TotalSamples(), 22050 + 11025);

  QGuiApplication::clipboard()->setText("no sound here");
  EXPECT_EQ(ed.PasteFromClipboard(), audio::FileMissing);
  EXPECT_EQ(ed.Position().TotalSamples(), 22050 + 11025);
}

TEST_F(EditingTest, NothingToDoChangesNothing) {
  AudioEditor2 ed;
  int modified = 0;
  QObject::connect(&ed, &AudioEditor2::Modified, [&] { ++modified; });
  EXPECT_EQ(ed.DeleteSelect(), 0);  // empty document
  EXPECT_EQ(ed.Cut(), 0);
  EXPECT_FALSE(ed.Undo());
  openTones(ed, 0.5);
  const std::vector<float> before = samples(ed);
  // Empties the shared clipboard, which may still hold sound from another test; Paste and Mix then
  // succeed without doing anything.
  AudioEditor2::clipboard().reset(44100, 2);
  EXPECT_EQ(ed.Paste(), 0);
  EXPECT_EQ(ed.Mix(50, 50), 0);
  EXPECT_EQ(ed.PasteFromFile(""), audio::FileMissing);
  EXPECT_LT(ed.MixFromFile(50, tempPath("nothing.wav"), 50), 0);
  EXPECT_EQ(samples(ed), before);
  EXPECT_EQ(modified, 0);
  // Neither opening a file nor an edit without effect leaves an undo step.
  EXPECT_FALSE(ed.Undo());
}

TEST_F(EditingTest, MarkersAreListedInOrderLocatedAndClearedByOpenAndNew) {
  AudioEditor2 ed;
  openTones(ed, 1.0);
  auto& m = ed.Markers();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_FALSE(m.Remove());
  // Added out of order on purpose: markers are numbered from 1 by position, not by the order of
  // the Add calls.
  m.Add(30000, 0, "late", "", "", 0, 0, 0, 0);
  m.Add(1000, 500, "first", "", "", 0, 0, 0, 0);
  m.Add(20000, 0, "middle", "", "", 0, 0, 0, 0);
  ASSERT_EQ(m.Count(), 3);
  QStringList labels;
  for (int n = 1; n <= m.Count(); ++n) {
    m.setCurrent(n);
    labels << m.Label();
  }
  EXPECT_EQ(labels, (QStringList{"first", "middle", "late"}));
  m.setCurrent(1);
  EXPECT_EQ(m.Position(), 1000);
  EXPECT_EQ(m.Length(), 500);

  EXPECT_TRUE(ed.Position().Locate(2));
  EXPECT_EQ(ed.Position().CurrentPosition(), 20000);
  EXPECT_EQ(m.Current(), 1);  // locating does not move the current marker
  EXPECT_FALSE(ed.Position().Locate(4));

  m.setCurrent(2);
  // Remove deletes the current marker and the later ones move up, so number 2 is now "late".
  ASSERT_TRUE(m.Remove());
  EXPECT_EQ(m.Count(), 2);
  m.setCurrent(2);
  EXPECT_EQ(m.Label(), "late");

  openTones(ed, 0.5);
  EXPECT_EQ(m.Count(), 0);
  m.Add(10, 0, "x");
  ed.New(44100, 2);
  EXPECT_EQ(m.Count(), 0);
}

}  // namespace
