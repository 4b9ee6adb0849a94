// The Transform object of a real editor: the selection and enabled channels decide what changes,
// events arrive as the editor promises, and the built-in sequences of the main window come out
// as the user hears them.
#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace suite::test;

namespace {

// One second of sound is 44100 frames in every test here, so a length in seconds turns straight
// into a frame count.
constexpr int kRate = 44100;
constexpr double kStep = 1.5 / 32768;  // 16-bit storage and one rounding

// Records what the editor emits from the moment it is built. The lambdas hold this and nothing
// ends the connections with the object, so it must stay in place and the editor must not emit once
// it is gone.
struct Events {
  explicit Events(AudioEditor2& ed) {
    QObject::connect(&ed, &AudioEditor2::Progress, [this](int p) { progress.push_back(p); });
    QObject::connect(&ed, &AudioEditor2::Modified, [this] { ++modified; });
  }
  // Counting the 100s tells a single closing report from a repeated one.
  int hundreds() const { return int(std::count(progress.begin(), progress.end(), 100)); }
  std::vector<int> progress;
  int modified = 0;
};

class TransformEditor : public SuiteTest {
protected:
  // A failed ASSERT leaves only this helper, not the calling test, and needs a void return type.
  void open(const Sound& s) {
    QString p = tempPath("in.wav");
    ASSERT_TRUE(writeWav(p, s));
    ASSERT_EQ(ed.Open(p), 0);
  }
  // Reads the whole document as interleaved floats, so changes are measured on what was stored and
  // not on what an effect returned.
  Sound document() {
    Sound s;
    s.rate = ed.document().sampleRate();
    s.channels = ed.document().channels();
    s.samples.resize(size_t(ed.document().frames() * s.channels));
    ed.document().read(0, ed.document().frames(), s.samples.data());
    return s;
  }
  // Starts from no selection, so nothing of an earlier one is left. Positions are frames and the
  // end is exclusive.
  void select(int64_t from, int64_t to) {
    ed.Position().setSelected(false);
    ed.Position().setSelected(true);
    ed.Position().setStartSelect(from);
    ed.Position().setEndSelect(to);
  }
  // Keeps a selection that is already there; a test that wants the whole sound has to clear the
  // old one first.
  void selectIt() {  // the main window's select_it
    if (!ed.Position().Selected()) select(0, ed.Position().TotalSamples());
  }
  // Channels count from 1 here, so 2 is the right one. The channel must be chosen before its
  // switch is set.
  void enableChannel(int channel, bool on) {
    ed.ChannelSelection().setChannel(channel);
    ed.ChannelSelection().setChannelEnabled(on);
    ed.ChannelSelection().setRefresh(true);
  }
  AudioEditor2 ed;
};

// Samples [from, to) of one channel, or of mono data, where a sample index is also a frame index.
// The bounds are not checked and must lie inside x.
std::vector<float> part(const std::vector<float>& x, int64_t from, int64_t to) {
  return std::vector<float>(x.begin() + from, x.begin() + to);
}

TEST_F(TransformEditor, ActsOnTheSelectionWithOneProgressTo100AndOneModified) {
  Sound src = sine(1000, 1, kRate, 2, 0.25);
  open(src);
  select(10000, 20000);
  // Built after the opening, so that the reports of open() are not counted.
  Events ev(ed);
  ASSERT_EQ(ed.Transform().Amplify(200), 0);
  EXPECT_EQ(ev.hundreds(), 1);
  EXPECT_EQ(ev.progress.back(), 100);
  EXPECT_EQ(ev.modified, 1);
  auto l = document().channel(0), s = src.channel(0);
  // Amplify(200) doubles 0.25 to 0.5 inside the selection; the next two checks show that both
  // sides of it kept their level.
  EXPECT_NEAR(peak(part(l, 10000, 20000)), 0.5, kStep);
  EXPECT_NEAR(peak(part(l, 0, 10000)), 0.25, kStep);
  EXPECT_NEAR(peak(part(l, 20000, 44100)), 0.25, kStep);
}

TEST_F(TransformEditor, NothingSelectedOrNothingLoadedChangesNothing) {
  Events ev(ed);
  EXPECT_EQ(ed.Transform().Invert(), 0);  // nothing loaded
  open(sine(1000, 0.5, kRate, 2, 0.25));
  ed.Position().setSelected(false);
  // Counting restarts here, so that only the three calls below can raise it.
  ev.modified = 0;
  EXPECT_EQ(ed.Transform().Invert(), 0);
  EXPECT_EQ(ed.Transform().Silence(), 0);
  EXPECT_EQ(ed.Transform().Fade(0, 100), 0);
  EXPECT_EQ(ev.modified, 0);
  EXPECT_NEAR(peak(document().samples), 0.25, kStep);
}

// The second call is made from inside the Progress handler, while the first is still on the stack
// with the busy flag set. The sound must be long enough to give a report below 100.
TEST_F(TransformEditor, ASecondCallDuringProgressIsRefused) {
  open(sine(1000, 3, kRate, 2, 0.25));
  selectIt();
  // 1 marks that no inner call was made yet; the first refusal overwrites it, so later reports
  // don't call again.
  int inner = 1;
  auto conn = QObject::connect(&ed, &AudioEditor2::Progress, [&](int p) {
    if (p < 100 && inner == 1) inner = ed.Transform().Invert();
  });
  ASSERT_EQ(ed.Transform().Amplify(50), 0);
  // The handler refers to the local inner, while the editor belongs to the fixture and outlives
  // this body.
  QObject::disconnect(conn);
  EXPECT_EQ(inner, audio::Busy);
  EXPECT_NEAR(peak(document().samples), 0.125, kStep);  // amplified once, never inverted twice
}

TEST_F(TransformEditor, SpeedConversionKeepsTheWholeSoundSelected) {
  // The tools menu's "2X speed Convert": select_it, ChangeRate(200); the whole sound stays selected.
  open(sine(500, 2, kRate, 2, 0.3));
  // Twice the speed halves two seconds, 88200 frames, to 44100, and the selection end must follow
  // to the new length.
  selectIt();
  ASSERT_EQ(ed.Transform().ChangeRate(200), 0);
  EXPECT_EQ(ed.Position().TotalSamples(), kRate);
  EXPECT_TRUE(ed.Position().Selected());
  EXPECT_EQ(ed.Position().StartSelect(), 0);
  EXPECT_EQ(ed.Position().EndSelect(), kRate);
  // A tenth of a second is left out at each end. The 500 Hz tone now sounds at 1000, with one
  // percent allowed.
  EXPECT_NEAR(dominantFrequency(part(document().channel(0), 4410, 39690), kRate), 1000, 10);
}

TEST_F(TransformEditor, InsertSilenceGoesInAtTheCursor) {
  open(sine(1000, 1, kRate, 1, 0.25));
  ed.Position().setSelected(false);
  ed.Position().setCurrentPosition(1000);
  // 1000 ms is 44100 frames, so one second of sound becomes two, with the silence at frames 1000
  // to 45100.
  ASSERT_EQ(ed.Transform().InsertSilence(1000), 0);
  Sound d = document();
  ASSERT_EQ(d.frames(), 2 * kRate);
  EXPECT_EQ(peak(part(d.samples, 1000, 1000 + kRate)), 0);
  EXPECT_GT(peak(part(d.samples, 0, 1000)), 0.2);
}

TEST_F(TransformEditor, AutomaticFadeOn600Samples) {
  // The main window's automatic fade: in over the first sixth, out over the last.
  Sound src = silence(600.0 / kRate, kRate, 1);
  std::fill(src.samples.begin(), src.samples.end(), 0.5f);
  open(src);
  auto T = [&] { return double(ed.Position().TotalSamples()); };
  ed.Position().setSelected(false);
  // 600 / 6 gives frames 0 to 100 for the fade in, and 600 - 100 gives 500 to 600 for the fade
  // out.
  select(0, std::llround(T() / 6));
  ed.Transform().Fade(0, 100);
  ed.Position().setSelected(false);
  select(std::llround(T() - T() / 6), int64_t(T()));
  ed.Transform().Fade(100, 0);
  ed.Position().setSelected(false);
  auto d = document().samples;
  EXPECT_EQ(d[0], 0.f);
  EXPECT_NEAR(d[99], 0.5, kStep);
  // The ramp reaches its end value on its last sample: 100 samples have 99 steps, so sample 50
  // stands at 50/99 of 0.5, about 0.2525.
  EXPECT_NEAR(d[50], 0.5 * 50 / 99, kStep);
  EXPECT_NEAR(d[300], 0.5, kStep);
  EXPECT_NEAR(d[500], 0.5, kStep);
  EXPECT_EQ(d[599], 0.f);
}

TEST_F(TransformEditor, VocalReducerStepsCancelTheCentre) {
  // Remove_Vocal: right channel off, invert (left only), down to mono, back to stereo,
  // right channel on, normalise to 100 %.
  Sound voice = stereoTones(300, 300, 1, kRate, 0.3);   // the same in both: the centre
  Sound sides = stereoTones(700, 1100, 1, kRate, 0.2);  // different left and right
  // The amplitudes add up to at most 0.3 + 0.2 = 0.5, so nothing clips and the centre stays equal
  // in both channels.
  for (size_t i = 0; i < voice.samples.size(); ++i) voice.samples[i] += sides.samples[i];
  open(voice);
  ed.Position().setSelected(false);
  enableChannel(2, false);
  select(0, ed.Position().TotalSamples());
  ed.Transform().Invert();
  ed.Position().setSelected(false);
  // The rate stays at 44100, so only the channels are mixed. With the left inverted, the mix holds
  // right minus left: the 300 Hz centre cancels and the 700 and 1100 Hz tones stay.
  ASSERT_EQ(ed.ConvertFormat(44100, 1), 0);
  ASSERT_EQ(ed.ConvertFormat(44100, 2), 0);
  select(0, ed.Position().TotalSamples());
  // Both channels have to be on again before Normalize, or it would raise the left alone.
  enableChannel(2, true);
  ed.Transform().Normalize(100, true);
  auto l = document().channel(0);
  EXPECT_LT(toneAmplitude(l, kRate, 300), 0.001);
  // The two remaining tones are equally strong and their sum peaks at full scale, so each must
  // reach about half of it.
  EXPECT_GT(toneAmplitude(l, kRate, 700), 0.4);
  EXPECT_NEAR(peak(document().samples), 1.0, kStep);
}

TEST_F(TransformEditor, OneSliderDefaultsOnAVoiceLikeSound) {
  // Every one-slider effect at its start value, applied after select_it, keeps a sound that is
  // there, finite and inside full scale, with the length the effect promises.
  struct Case { const char* name; std::function<int(EditorTransform&)> call; double lengthFactor; };
  // The factor is new length over old. The source lasts 1.2 s, 52920 frames, so tempo 120 gives
  // 44100 frames and rate 80 gives 66150.
  const Case cases[] = {
      {"Amplify -", [](EditorTransform& t) { return t.Amplify(55); }, 1},
      {"Normalize", [](EditorTransform& t) { return t.Normalize(50, true); }, 1},
      {"Stretch +", [](EditorTransform& t) { return t.ChangeTempo(120); }, 1 / 1.2},
      {"Stretch - w/ freq", [](EditorTransform& t) { return t.ChangeRate(80); }, 1 / 0.8},
      {"Pitch -", [](EditorTransform& t) { return t.ChangePitch(60); }, 1},
      {"Gaussian", [](EditorTransform& t) { return t.AddNoise(-50, 1); }, 1},
      {"Time shift", [](EditorTransform& t) { return t.ChangeTempo(75); }, 1 / 0.75},
      {"Chorus", [](EditorTransform& t) { return t.Chorus(50, 30, 2, 40, 100, 0); }, 1},
      {"Echo", [](EditorTransform& t) { return t.Reverb(7, 40, 10, 75, 8000.0, 10); }, 1},
      {"Compressor", [](EditorTransform& t) { return t.Compressor(-40, 50, 100); }, 1},
      {"Low shelf", [](EditorTransform& t) { return t.LowShelfFilter(441, -10, 100.0); }, 1},
  };
  Sound src = concat({stereoTones(220, 330, 0.5, kRate, 0.4), silence(0.2, kRate, 2), stereoTones(440, 550, 0.5, kRate, 0.4)});
  for (const Case& c : cases) {
    // Loaded anew for each case, so no effect works on the result of the one before.
    open(src);
    ed.Position().setSelected(false);
    selectIt();
    ASSERT_EQ(c.call(ed.Transform()), 0) << c.name;
    Sound d = document();
    EXPECT_NEAR(double(d.frames()), src.frames() * c.lengthFactor, 2) << c.name;
    EXPECT_GT(rmsDb(d.samples), -30) << c.name;
    // ASSERT stops at the first bad sample; EXPECT could report tens of thousands of them.
    for (float v : d.samples) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.f) << c.name;
  }
}

}  // namespace
