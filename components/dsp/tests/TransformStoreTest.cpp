// The editor's Transform members on a real document store: each a measured result, one undo
// step, progress to 100, and nothing done on an empty document or an empty selection.
#include "components/audio/SampleStore.h"
#include "components/dsp/Equalizer.h"
#include "components/dsp/Gain.h"
#include "components/dsp/TimeStretch.h"
#include "components/editor/Transform.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace suite::test;

namespace {

constexpr int kRate = 44100;
constexpr double kStep = 1.0 / 32768;  // the store keeps 16-bit samples

// Runs TransformActions on a sample store without an editor. The fields start, frames, cursor and
// channels stand in for the editor's selection, cursor and channel switches; a test sets them,
// calls an action and measures the store. Progress and results pile up in their vectors until a
// test clears them.
class TransformStore : public SuiteTest {
protected:
  // GoogleTest builds a new fixture for each test, so undo steps and revisions don't carry over
  // from one to the next.
  void SetUp() override {
    SuiteTest::SetUp();
    store = std::make_unique<audio::SampleStore>(kRate, 2, tempDir());
  }

  // Takes on the sound's own rate and channels before inserting. The cursor and the channel mask
  // stay as the test left them.
  void load(const Sound& s) {
    store->reset(s.rate, s.channels);
    ASSERT_EQ(store->insert(0, s.samples.data(), s.frames()), 0);
    selectAll();
  }
  // Copies the length as it is now. After an action that shortens or lengthens the document it
  // must be called again, or frames still describes the old length.
  void selectAll() {
    start = 0;
    frames = store->frames();
  }
  Sound document() const {
    Sound s;
    s.rate = store->sampleRate();
    s.channels = store->channels();
    s.samples.resize(size_t(store->frames() * s.channels));
    store->read(0, store->frames(), s.samples.data());
    return s;
  }

  // The fields are read when the first lambda runs, not when actions() is called, so a test can
  // hand over a function and change the selection later. Both lambdas hold the fixture, which has
  // to outlive the returned object.
  editor::TransformActions actions() {
    return editor::TransformActions(
        [this] {
          editor::TransformTarget t;
          t.store = store.get();
          t.start = start;
          t.frames = frames;
          t.cursor = cursor;
          t.channels = channels;
          t.progress = [this](int p) { progress.push_back(p); };
          return t;
        },
        [this](const editor::TransformResult& r) { results.push_back(r); });
  }

  std::unique_ptr<audio::SampleStore> store;
  int64_t start = 0, frames = 0, cursor = 0;
  // Bit 0 is the left channel and bit 1 the right, so 0b10 means the right one alone.
  audio::ChannelMask channels = audio::kAllChannels;
  std::vector<int> progress;
  std::vector<editor::TransformResult> results;
};

// Cuts by seconds. Times are truncated to whole samples, so 0.95 s starts at 41895, and both ends
// are limited to the size, so a time past the end is harmless. fromS must not be negative or
// greater than toS.
std::vector<float> part(const std::vector<float>& x, double fromS, double toS, int rate = kRate) {
  size_t a = std::min(x.size(), size_t(fromS * rate)), b = std::min(x.size(), size_t(toS * rate));
  return std::vector<float>(x.begin() + a, x.begin() + b);
}

TEST_F(TransformStore, LevelEffectsGiveTheirNumbers) {
  // -12 dB is an amplitude of about 0.251. Raised to 145 % it reaches 0.364, so no clipping
  // disturbs the measured gain.
  load(sine(1000, 1, kRate, 2, std::pow(10.0, -12 / 20.0)));
  double before = rmsDb(document().samples);
  ASSERT_EQ(actions().Amplify(145), 0);
  // 20 * log10(1.45) is 3.23 dB.
  EXPECT_NEAR(rmsDb(document().samples) - before, 3.23, 0.05);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(std::count(progress.begin(), progress.end(), 100), 1);

  // Without this the order check below would see the reports of two actions, and the second run
  // starts low again after the first one's 100.
  progress.clear();
  ASSERT_EQ(actions().Normalize(50, true), 0);
  EXPECT_NEAR(peak(document().samples), 0.5, kStep);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);

  Sound s = document();
  ASSERT_EQ(actions().Invert(), 0);
  Sound inv = document();
  // Exact zero can be asked for because the peak is 0.5: each stored 16-bit value has its
  // negative, which would fail only for -32768 at full scale.
  for (size_t i = 0; i < s.samples.size(); ++i) ASSERT_EQ(s.samples[i] + inv.samples[i], 0.f) << i;
  // Each was one undo step.
  ASSERT_TRUE(store->undo());
  // A single undo must bring back exactly the normalised sound, so the inversion was one step and
  // the steps before it were left alone.
  EXPECT_EQ(document().samples, s.samples);
}

TEST_F(TransformStore, NormalizeTogetherKeepsTheBalanceApartEvensIt) {
  load(stereoTones(440, 660, 0.5, kRate, 0.25));
  // Make the right channel quieter first.
  channels = 0b10;
  // Only the right channel drops, from 0.25 to 0.1.
  ASSERT_EQ(actions().Amplify(40), 0);
  channels = audio::kAllChannels;
  // Together, both get the gain the louder one needs: 1 / 0.25 = 4, which takes the right from 0.1
  // to 0.4.
  ASSERT_EQ(actions().Normalize(100, true), 0);
  Sound t = document();
  EXPECT_NEAR(peak(t.channel(0)), 1.0, kStep);
  // The right channel was already rounded while quiet, and the gain of 4 enlarges that error, so
  // it gets a wider margin.
  EXPECT_NEAR(peak(t.channel(1)), 0.4, 2 * kStep);
  // Apart, each channel gets its own gain, 0.8 times for the left and about 2 for the right, and
  // the difference in level is gone.
  ASSERT_EQ(actions().Normalize(80, false), 0);
  Sound a = document();
  EXPECT_NEAR(peak(a.channel(0)), 0.8, kStep);
  EXPECT_NEAR(peak(a.channel(1)), 0.8, 2 * kStep);
}

TEST_F(TransformStore, OnlyEnabledChannelsChange) {
  Sound src = stereoTones(440, 660, 0.5);
  load(src);
  channels = 0b01;  // right channel disabled
  ASSERT_EQ(actions().Amplify(50), 0);
  ASSERT_EQ(actions().Reverse(), 0);
  Sound out = document();
  Sound stored = src;  // the right channel as the store keeps it
  // Reversing doesn't alter the peak, so this shows the amplification alone: half of 0.5.
  EXPECT_NEAR(peak(out.channel(0)), 0.25, kStep);
  auto right = out.channel(1), srcRight = src.channel(1);
  // Compared sample by sample, since a right channel that was wrongly reversed would still have
  // the same peak.
  for (size_t i = 0; i < right.size(); ++i) ASSERT_NEAR(right[i], srcRight[i], kStep) << i;
}

TEST_F(TransformStore, FadeRunsFromSilenceToTheSourceLevelOverTheSelection) {
  load(sine(441, 2, kRate, 2, 0.5));
  // The fade covers 0.5 s to 1.5 s, with half a second of untouched sound on either side.
  start = kRate / 2;
  frames = kRate;
  ASSERT_EQ(actions().Fade(0, 100), 0);
  auto l = document().channel(0);
  auto src = sine(441, 2, kRate, 1, 0.5).samples;
  EXPECT_NEAR(rms(part(l, 0, 0.5)), rms(part(src, 0, 0.5)), 1e-4);  // before: untouched
  // In the first hundredth of the fade the gain stays under 0.01, so a tone of amplitude 0.5 stays
  // under 0.005.
  EXPECT_LT(rms(part(l, 0.5, 0.51)), 0.005);                         // starts at silence
  EXPECT_NEAR(rms(part(l, 1.49, 1.5)), rms(part(src, 1.49, 1.5)), 0.01);  // ends at the source
  // 0.95 s to 1.05 s lies around the middle of the fade, where a straight ramp has a gain of one
  // half.
  EXPECT_NEAR(rms(part(l, 0.95, 1.05)), 0.5 * rms(part(src, 0.95, 1.05)), 0.01);
}

TEST_F(TransformStore, ReverseTwiceIsIdentityAndSilenceKeepsLength) {
  load(concat({stereoTones(440, 660, 0.3), sine(1000, 0.2, kRate, 2, 0.1)}));
  Sound before = document();
  start = 1000;
  // The selection starts 1000 frames in and stops 4000 before the end, so a reversal that ignored
  // its bounds would show.
  frames = store->frames() - 5000;
  ASSERT_EQ(actions().Reverse(), 0);
  EXPECT_NE(document().samples, before.samples);
  ASSERT_EQ(actions().Reverse(), 0);
  // Equal to the last bit: reversing only moves stored samples, so there is no second rounding to
  // allow for.
  EXPECT_EQ(document().samples, before.samples);
  ASSERT_EQ(actions().Silence(), 0);
  Sound quiet = document();
  EXPECT_EQ(quiet.frames(), before.frames());
  EXPECT_EQ(peak(part(quiet.channel(0), 1000.0 / kRate, (1000.0 + frames) / kRate)), 0);
  // The frames in front of the selection must still sound.
  EXPECT_GT(peak(part(quiet.channel(0), 0, 999.0 / kRate)), 0);
}

TEST_F(TransformStore, InsertSilenceAddsExactlyItsLengthAtTheCursor) {
  Sound src = sine(1000, 1, kRate, 2, 0.5);
  load(src);
  cursor = 22050;
  frames = 0;  // nothing selected: it still inserts
  // 1000 ms is 44100 frames, put in at 0.5 s. What used to lie at 0.5 s to 1 s is found at 1.5 s
  // to 2 s afterwards.
  ASSERT_EQ(actions().InsertSilence(1000), 0);
  Sound out = document();
  ASSERT_EQ(out.frames(), src.frames() + kRate);
  EXPECT_EQ(peak(part(out.channel(1), 0.5, 1.5)), 0);
  EXPECT_NEAR(rms(part(out.channel(0), 1.5, 2)), rms(part(src.channel(0), 0.5, 1)), 1e-4);
  ASSERT_EQ(results.size(), 1u);
  // The reported range is the inserted silence, though the selection was empty.
  EXPECT_EQ(results[0].start, 22050);
  EXPECT_EQ(results[0].frames, kRate);
}

TEST_F(TransformStore, TrimSilenceFrontThenBackLeavesTheTone) {
  Sound tone = sine(1000, 1, kRate, 2, 0.5);
  load(concat({silence(0.5, kRate, 2), tone, silence(0.7, kRate, 2)}));
  // The last argument picks the end: 1 trims the front, 0 the back.
  ASSERT_EQ(actions().TrimSilence(-20, 100, 1), 0);
  // The front trim shortened the document, so the old frame count would reach past its end.
  selectAll();
  ASSERT_EQ(actions().TrimSilence(-20, 100, 0), 0);
  Sound out = document();
  // The tone's own first and last few samples sit under -20 dB: at most that much goes.
  EXPECT_NEAR(double(out.frames()), double(tone.frames()), 10);
  EXPECT_NEAR(rmsDb(out.samples), rmsDb(tone.samples), 0.05);
  // Half of the silence: the outer half goes.
  load(concat({silence(0.5, kRate, 2), tone}));
  // The lead is 22050 frames of silence. Half of it goes, and 11025 frames, kRate / 4, stay in
  // front of the tone.
  ASSERT_EQ(actions().TrimSilence(-20, 50, 1), 0);
  EXPECT_NEAR(double(store->frames()), double(tone.frames() + kRate / 4), 5);
}

TEST_F(TransformStore, TempoRateAndPitchThroughTheDocument) {
  struct Case { const char* name; int which; double percent, lengthFactor, freqFactor; };
  // which selects the call: 0 tempo, 1 rate, 2 pitch. From 3 s, 132300 frames, 120 % leaves 110250
  // and 75 % gives 176400.
  const Case cases[] = {
      {"tempo 120", 0, 120, 1 / 1.2, 1},
      {"rate 120", 1, 120, 1 / 1.2, 1.2},
      {"pitch 140", 2, 140, 1, 1.4},
      {"time shift 75", 0, 75, 1 / 0.75, 1},
  };
  for (const Case& c : cases) {
    Sound src = sine(500, 3, kRate, 2, 0.5);
    load(src);
    // Each case must add exactly one result, so those of the case before are dropped.
    results.clear();
    auto a = actions();
    int r = c.which == 0 ? a.ChangeTempo(c.percent) : c.which == 1 ? a.ChangeRate(c.percent) : a.ChangePitch(c.percent);
    ASSERT_EQ(r, 0) << c.name;
    Sound out = document();
    // The length must match to the frame, though the stretch itself may deliver a little more than
    // that.
    EXPECT_EQ(out.frames(), std::llround(src.frames() * c.lengthFactor)) << c.name;
    // Half a second is left out at each end, where the stretch settles in and out.
    EXPECT_NEAR(dominantFrequency(part(out.channel(1), 0.5, out.seconds() - 0.5), kRate), 500 * c.freqFactor,
                500 * c.freqFactor * 0.01)
        << c.name;
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].frames, out.frames()) << c.name;
  }
}

TEST_F(TransformStore, NoiseAtMinus50DbOnSilence) {
  for (int kind : {1, 2}) {
    load(silence(1, kRate, 2));
    ASSERT_EQ(actions().AddNoise(-50, kind), 0);
    // -50 dB is an amplitude of about 0.0032, roughly 100 steps of 16 bits, so rounding hardly
    // moves the level.
    EXPECT_NEAR(rmsDb(document().samples), -50, 3) << kind;
  }
}

TEST_F(TransformStore, FiltersAndEqualizerThroughTheirCalls) {
  load(concat({sine(1000, 1, kRate, 2, 0.25)}));
  // The first argument is the sample rate divided by the frequency: 44100 / 44.1 = 1000.
  ASSERT_EQ(actions().LowPassFilter(44.1, 50), 0);  // 1000 Hz corner, Butterworth: -3 dB
  // Only the second half is measured, after the filter has settled.
  EXPECT_NEAR(toDb(toneAmplitude(part(document().channel(0), 0.5, 1), kRate, 1000) / 0.25), -3.01, 0.2);
  // Quiet on purpose: 20 dB is a factor of ten, and 0.05 becomes 0.5 without clipping.
  load(sine(1000, 1, kRate, 2, 0.05));
  std::vector<float> freqs = {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000};
  std::vector<float> gains(12, 0.f);
  // Index 5 is the 1000 Hz band, the frequency of the tone; the other bands stay flat.
  gains[5] = 20;
  ASSERT_EQ(actions().Equalizer(gains, freqs), 0);
  EXPECT_NEAR(toDb(toneAmplitude(part(document().channel(1), 0.5, 1), kRate, 1000) / 0.05), 20, 1);
}

TEST_F(TransformStore, EmptyDocumentAndEmptySelectionChangeNothing) {
  auto a = actions();
  // Calls the actions one after another and ignores what they return; whether anything happened is
  // read from the store.
  auto everything = [&] {
    a.Amplify(145); a.Normalize(50, true); a.Fade(0, 100); a.Silence(); a.InsertSilence(1000);
    a.Invert(); a.Reverse(); a.TrimSilence(-20, 100, 1); a.AddNoise(-50, 1); a.MixStereoChannels(30, 40, 30, 40);
    a.ChangeTempo(120); a.ChangeRate(120); a.ChangePitch(140); a.Chorus(50, 30, 2, 40, 100, 0);
    a.Flanger(50, 30, 10, 50, 5, 0); a.Vibrato(40, 3, 0); a.Delay(300, 85, 10); a.Reverb(7, 40, 10, 75, 8000, 10);
    a.Compressor(-40, 50, 100); a.Expander(-50, 4, 100); a.LowPassFilter(44.1, 50); a.HighPassFilter(44.1, 50);
    a.BandPassFilter(44.1, 50); a.NotchFilter(44.1, 50); a.LowShelfFilter(44.1, -10, 100);
    a.HighShelfFilter(44.1, -10, 100); a.PeakEQFilter(20, 44.1, 100); a.Equalizer({3}, {1000});
  };
  everything();  // empty document
  EXPECT_EQ(store->frames(), 0);
  // On an empty document not even InsertSilence may leave an undo step.
  EXPECT_FALSE(store->canUndo());
  load(sine(1000, 0.5, kRate, 2));
  // Taken after load(), which changes the store itself.
  uint64_t revision = store->revision();
  start = 100;
  frames = 0;   // empty selection
  cursor = 100;
  channels = audio::kAllChannels;
  everything();
  // Only the insertion at the cursor may have changed the document.
  EXPECT_EQ(store->revision(), revision + 1);
  // Half a second of tone plus the one second put in at the cursor.
  EXPECT_EQ(store->frames(), kRate / 2 + kRate);
}

TEST_F(TransformStore, ExtremeSliderValuesGiveFiniteSoundInsideFullScale) {
  Sound src = concat({sine(3000, 0.3, kRate, 2, 0.9), sine(40, 0.3, kRate, 2, 0.9)});
  // lo is true for the low end of the sliders and false for the high end.
  for (double lo : {true, false}) {
    load(src);
    // The effects run in a chain on one document, so each one takes the extreme output of the one
    // before as its input.
    auto a = actions();
    double s99 = lo ? 1 : 99;
    a.Amplify(lo ? 10 : 190); a.Normalize(lo ? 10 : 100, true); a.AddNoise(lo ? -92 : 0, 1);
    a.MixStereoChannels(s99, s99, s99, s99); a.Chorus(s99, s99, s99, s99, lo ? 1 : 100, 0);
    a.Flanger(s99, s99, s99, s99, s99, 0); a.Vibrato(s99, s99, 0); a.Delay(lo ? 10 : 900, s99, s99);
    a.Reverb(lo ? 1 : 10, lo ? 10 : 95, lo ? 10 : 95, lo ? 10 : 95, 8000, 10);
    a.Compressor(lo ? -92 : 0, lo ? 1 : 100, lo ? 10 : 1000); a.Expander(lo ? -92 : 0, lo ? 1 : 100, lo ? 1 : 100);
    // 44100 / 882 is 50 Hz. A ratio of 1 asks for 44100 Hz, twice the highest frequency this rate
    // can hold, so the filters must stay finite there too.
    double ratio = lo ? kRate / 50.0 : 1.0;  // 50 Hz .. 44100 Hz
    a.LowPassFilter(ratio, lo ? 1 : 100); a.HighPassFilter(ratio, lo ? 1 : 100); a.BandPassFilter(ratio, s99);
    a.NotchFilter(ratio, s99); a.LowShelfFilter(ratio, lo ? -92 : 0, 100); a.HighShelfFilter(ratio, lo ? -92 : 0, 100);
    a.PeakEQFilter(lo ? 0 : 100, ratio, 100);
    a.Equalizer(std::vector<float>(12, lo ? -20.f : 20.f), {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000});
    // ChangeTempo alters the length while start and frames stay as load() set them, so ChangeRate
    // also meets a selection that doesn't fit the document.
    a.ChangePitch(lo ? 10 : 190); a.ChangeTempo(lo ? 10 : 190); a.ChangeRate(lo ? 40 : 160);
    Sound out = document();
    EXPECT_GT(out.frames(), 0);
    for (float v : out.samples) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
  }
}

TEST_F(TransformStore, TimeShiftOnAFileOverFifteenMinutes) {
  // The 16-minute document is built block by block; the stretch streams through it.
  store->reset(kRate, 2);
  // 500 Hz fits a whole number of cycles into a minute, so the copies join without a jump in the
  // wave.
  Sound minute = sine(500, 60, kRate, 2, 0.3);
  for (int m = 0; m < 16; ++m) ASSERT_EQ(store->insert(store->frames(), minute.samples.data(), minute.frames()), 0);
  selectAll();
  int64_t before = store->frames();
  ASSERT_EQ(actions().ChangeTempo(75), 0);
  // 16 minutes are 42336000 frames; divided by 0.75 that makes 56448000.
  EXPECT_EQ(store->frames(), std::llround(before / 0.75));
  std::vector<float> probe(size_t(kRate) * 2);
  // One second from the middle is enough to measure the pitch; the whole result as floats would
  // take about 450 MB.
  store->read(store->frames() / 2, kRate, probe.data());
  Sound mid;
  mid.channels = 2;
  mid.samples = probe;
  EXPECT_NEAR(dominantFrequency(mid.channel(0), kRate), 500, 5);
}

TEST_F(TransformStore, LongSelectionsGiveTheSamplesOfOneUninterruptedPass) {
  // Several blocks read ahead, processed and stored on different threads: the result must be
  // exactly what the effect gives run straight over the same samples (then kept at 16 bits).
  const int64_t block = audio::SampleStore::kBlockFrames;
  // Five full blocks and a short one, so both the joins and an incomplete last block are covered.
  const int64_t total = 5 * block + 1234;
  Sound src;
  src.channels = 2;
  src.samples.resize(size_t(total) * 2);
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // 0.9 times the gain of 1.45 is about 1.3, so the loud samples also test the limit at full
  // scale.
  std::uniform_real_distribution<float> u(-0.9f, 0.9f);
  for (float& v : src.samples) v = u(rng);
  const std::vector<float> freqs = {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000};
  const std::vector<float> gains = {-6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6};
  // The selection starts 1000 frames in and leaves 500 at the end, so its edges don't fall on
  // block edges.
  const int64_t from = 1000, count = total - 1500;
  // `mask` channels of [from, from + count) by `effect`, the rest as loaded: as a 16-bit store keeps it.
  std::vector<float> base;  // the loaded document: what the effect reads
  // Builds the wanted document by hand: the frames before the selection, the effect's output, the
  // frames after it. Indices are doubled because the two channels are interleaved.
  auto expected = [&](audio::ChannelMask mask, auto&& effect, int64_t outFrames) {
    std::vector<float> sel(base.begin() + from * 2, base.begin() + (from + count) * 2);
    std::vector<float> out = effect(sel);
    out.resize(size_t(outFrames) * 2, 0.f);
    // Disabled channels get their samples back only where the length is unchanged; after a
    // stretch, old and new frames no longer correspond.
    for (int64_t i = 0; i < outFrames && outFrames == count; ++i)
      for (int c = 0; c < 2; ++c)
        if (!((mask >> c) & 1)) out[size_t(i * 2 + c)] = sel[size_t(i * 2 + c)];
    std::vector<float> all(base.begin(), base.begin() + from * 2);
    all.insert(all.end(), out.begin(), out.end());
    all.insert(all.end(), base.begin() + (from + count) * 2, base.end());
    // Passing through a second store gives the expected samples the same 16-bit rounding, so the
    // two can be compared exactly.
    audio::SampleStore kept(kRate, 2, tempDir());
    // EXPECT and not ASSERT, because the lambda returns a value.
    EXPECT_EQ(kept.insert(0, all.data(), int64_t(all.size() / 2)), 0);
    std::vector<float> back(all.size());
    kept.read(0, kept.frames(), back.data());
    return back;
  };
  auto amplify = [](std::vector<float> x) {
    dsp::Amplify a(145);
    a.prepare(kRate, 2);
    a.process(x.data(), int64_t(x.size() / 2));
    return x;
  };
  auto equalize = [&](std::vector<float> x) {  // in the store's blocks, as a stateful effect sees them
    dsp::Equalizer eq;
    dsp::setUpGraphicEqualizer(eq, std::vector<double>(gains.begin(), gains.end()),
                               std::vector<double>(freqs.begin(), freqs.end()));
    eq.prepare(kRate, 2);
    // One equalizer runs through all the blocks, so its state carries over the joins as in an
    // unbroken pass.
    for (int64_t at = 0; at < int64_t(x.size() / 2); at += block) {
      const int64_t n = std::min<int64_t>(block, int64_t(x.size() / 2) - at);
      eq.process(x.data() + at * 2, n);
      dsp::saturate(x.data() + at * 2, n * 2);
    }
    return x;
  };
  const int64_t stretched = std::llround(count / 1.2);
  auto tempo = [&](std::vector<float> x) {
    dsp::TimeStretch ts;
    ts.prepare(kRate, 2);
    ts.setTempo(1.2);
    ts.put(x.data(), int64_t(x.size() / 2));
    ts.finish();
    // Starts as silence, so any frames that receive() doesn't fill stay zero.
    std::vector<float> out(size_t(stretched) * 2, 0.f);
    ts.receive(out.data(), stretched);
    dsp::saturate(out.data(), int64_t(out.size()));
    return out;
  };
  struct Case {
    const char* name;
    audio::ChannelMask mask;
    int which;
  };
  for (const Case& c : {Case{"amplify", audio::kAllChannels, 0}, Case{"amplify right", 2, 0},
                        Case{"equalizer", audio::kAllChannels, 1}, Case{"equalizer left", 1, 1},
                        Case{"tempo", audio::kAllChannels, 2}}) {
    load(src);
    // Read back after loading: the effect works on samples already rounded to 16 bits, not on src
    // itself.
    base = document().samples;
    start = from;
    frames = count;
    channels = c.mask;
    auto a = actions();
    std::vector<float> want;
    if (c.which == 0) {
      ASSERT_EQ(a.Amplify(145), 0) << c.name;
      // The document has two channels, so only the two lowest bits of the mask count.
      want = expected(c.mask & 3, amplify, count);
    } else if (c.which == 1) {
      ASSERT_EQ(a.Equalizer(gains, freqs), 0) << c.name;
      want = expected(c.mask & 3, equalize, count);
    } else {
      ASSERT_EQ(a.ChangeTempo(120), 0) << c.name;
      want = expected(3, tempo, stretched);
    }
    Sound got = document();
    ASSERT_EQ(got.samples.size(), want.size()) << c.name;
    size_t differ = 0;
    // Adds up the differing samples, so a failure gives one number and not a line per sample.
    for (size_t i = 0; i < want.size(); ++i) differ += got.samples[i] != want[i];
    EXPECT_EQ(differ, 0u) << c.name;
  }
  channels = audio::kAllChannels;
}

}  // namespace
