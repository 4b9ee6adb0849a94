// The effects object on generated sounds, measured: levels in dB, frequencies, durations, and the
// codes and events of refused calls.
#include "components/soundeditor/tests/SoundEditorFixture.h"

#include "components/dsp/Fft.h"
#include "components/dsp/Noise.h"
#include "components/soundeditor/effects/Effects.h"

#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <random>

using namespace suite::test;
using namespace soundeditor;

namespace {

// All sounds made here use this rate, so 0.25 s is 11025 frames and half the rate, the highest
// usable frequency, is 22050 Hz.
constexpr int kRate = 44100;
// 0.1 dB is about 1.2 percent of amplitude.
constexpr double kLevelDb = 0.1;  // level checks on steady tones

// Picks one channel out of interleaved samples. from and to count frames, not samples: with two
// channels, frame 3 of channel 1 is element 7. A from at or past the end gives an empty vector.
std::vector<float> channelOf(const std::vector<float>& interleaved, int channels, int c, size_t from = 0,
                             size_t to = SIZE_MAX) {
  std::vector<float> out;
  // The default SIZE_MAX is cut down here to the number of whole frames, so it means "to the end".
  to = std::min(to, interleaved.size() / size_t(channels));
  for (size_t i = from; i < to; ++i) out.push_back(interleaved[i * size_t(channels) + size_t(c)]);
  return out;
}

// Mean power between lo and hi Hz (averaged 4096-point Hann spectra), in dB.
double bandDb(const std::vector<float>& x, double lo, double hi) {
  // At 44100 Hz this gives bins about 10.8 Hz apart.
  constexpr int n = 4096;
  dsp::RealFft fft(n);
  // The spectrum holds n / 2 + 1 = 2049 bins as pairs of real and imaginary part, hence n + 2
  // floats.
  std::vector<float> frame(n), spec(n + 2);
  double sum = 0;
  int count = 0;
  // Frames overlap by half, and only whole frames count: a sound shorter than 4096 samples adds
  // nothing and ends at the -300 dB floor.
  for (size_t start = 0; start + n <= x.size(); start += n / 2) {
    for (int i = 0; i < n; ++i) frame[size_t(i)] = x[start + size_t(i)] * float(0.5 - 0.5 * std::cos(2 * M_PI * i / n));
    fft.forward(frame.data(), spec.data());
    for (int b = 0; b <= n / 2; ++b) {
      // Bin 93, for example, stands at 93 * 44100 / 4096 = 1001.3 Hz. Bins exactly on lo or hi are
      // included.
      const double hz = double(b) * kRate / n;
      if (hz < lo || hz > hi) continue;
      // The scale of the transform and of the window is left in the sum, so a single result means
      // little. The tests use only the difference between two results over the same band, where
      // the scale cancels.
      sum += double(spec[2 * b]) * spec[2 * b] + double(spec[2 * b + 1]) * spec[2 * b + 1];
      ++count;
    }
  }
  // The two limits keep the result finite: no bin counted divides by 1 instead of 0, and silence
  // gives -300 dB instead of minus infinity.
  return 10 * std::log10(std::max(sum / std::max(count, 1), 1e-30));
}

// Runs the noise generator over silence, so that the returned sound is the noise alone. The
// generator must be prepared with the rate and channel count before it processes frames.
Sound whiteNoise(double seconds, int channels = 1, double db = -12) {
  dsp::AddNoise n(db, dsp::NoiseKind::White);
  Sound s = silence(seconds, kRate, channels);
  n.prepare(kRate, channels);
  n.process(s.samples.data(), s.frames());
  return s;
}

class EffectsTest : public SoundEditorFixture {
protected:
  // Float samples, so that the store keeps them exactly.
  void load(const Sound& s) { ASSERT_EQ(ed.LoadSound(wavOf(s, QString("s%1.wav").arg(++files_), -32)), 0); }
  Effects& fx() { return ed.Effects(); }
  // Reads the sound anew from the editor on each call, so a value to compare with must be taken
  // before the next effect is applied.
  std::vector<float> channel(int c, size_t from = 0, size_t to = SIZE_MAX) {
    return channelOf(samplesOf(), ed.Channels(), c, from, to);
  }
  // Level of one frequency in one channel. The first quarter of a second is left out by default,
  // which keeps the settling of a filter out of the measurement; the sound must therefore be
  // longer than that.
  double toneDb(int c, double hz, size_t from = kRate / 4) {
    return toDb(toneAmplitude(channel(c, from), kRate, hz));
  }
  // Adds a band at 0 dB on each preset centre. A failed ASSERT in a helper leaves only the helper,
  // and the calling test goes on.
  void addTenBands() {
    for (float f : Effects::kPresetCentres) ASSERT_EQ(fx().EqBandAdd(f, 12.0f, 0.0f), 0);
  }
  // Gives each load a file name of its own, s1.wav, s2.wav and so on, so a later load in the same
  // test does not write over an earlier file.
  int files_ = 0;
};

// --- equaliser -----------------------------------------------------------------------------

TEST_F(EffectsTest, BandsAreAddedReadBackAndOutliveLoads) {
  EXPECT_EQ(fx().EqBandsCount(), 0);  // a new control holds no band
  addTenBands();
  EXPECT_EQ(fx().EqBandsCount(), 10);
  // Bands are read by index here, from 0, but EqBandGet and EqBandGainSet find a band by its
  // centre frequency.
  EXPECT_EQ(fx().EqBandFrequency(4), 1000.0f);
  ASSERT_EQ(fx().EqBandGainSet(1000, -3.5f), 0);
  float width = 0, gain = 0;
  ASSERT_EQ(fx().EqBandGet(1000, width, gain), 0);
  EXPECT_EQ(width, 12.0f);
  EXPECT_EQ(gain, -3.5f);
  // Two loads, because the bands belong to the control and not to the sound: neither the first
  // sound nor its replacement may reset them.
  load(sine(440, 0.1));
  load(sine(440, 0.1));
  EXPECT_EQ(fx().EqBandsCount(), 10);
  ASSERT_EQ(fx().EqBandGet(1000, width, gain), 0);
  EXPECT_EQ(gain, -3.5f);

  // A centre no band has, a second band at a centre, out-of-range values: a code, nothing changed.
  EXPECT_EQ(fx().EqBandGainSet(1001, 3), ErrInvalidArgument);
  EXPECT_EQ(fx().EqBandGet(999, width, gain), ErrInvalidArgument);
  EXPECT_EQ(fx().EqBandAdd(1000, 12, 0), ErrInvalidArgument);
  EXPECT_EQ(fx().EqBandAdd(500, 12, NAN), ErrInvalidArgument);
  EXPECT_EQ(fx().EqBandAdd(0, 12, 0), ErrInvalidArgument);
  // Index 10 is one past the last band. The call returns a frequency and not a code, so a refusal
  // shows as 0 and through LastError.
  EXPECT_EQ(fx().EqBandFrequency(10), 0.0f);
  EXPECT_EQ(fx().LastError(), ErrInvalidArgument);
  EXPECT_EQ(fx().EqPresetLoad(17), ErrInvalidArgument);
  EXPECT_EQ(fx().EqBandsCount(), 10);
}

TEST_F(EffectsTest, PresetsSetTheirGainsOnTheTenCentresOnly) {
  addTenBands();
  // An eleventh band on a centre that no preset uses. Its 2.5 dB must still be there after each
  // preset.
  ASSERT_EQ(fx().EqBandAdd(50, 12, 2.5f), 0);
  for (int k = 0; k < Effects::kPresetCount; ++k) {
    ASSERT_EQ(fx().EqPresetLoad(k), 0);
    const float* gains = Effects::presetGains(k);
    for (int i = 0; i < 10; ++i) {
      float width = 0, gain = 0;
      fx().EqBandGet(Effects::kPresetCentres[i], width, gain);
      EXPECT_EQ(gain, gains[i]) << "preset " << k << " band " << i;
      // No preset goes beyond 15 dB either way.
      EXPECT_LE(std::abs(gain), 15.0f);
    }
    float width = 0, other = 0;
    fx().EqBandGet(50, width, other);
    EXPECT_EQ(other, 2.5f);
  }
}

TEST_F(EffectsTest, OneBandRaisesItsToneAndLeavesFarTonesAlone) {
  // Left carries 1000 Hz and right 80 Hz, so each tone can be measured in its own channel while
  // the same bands act on both.
  load(stereoTones(1000, 80, 1.0, kRate, 0.1));
  addTenBands();
  const double before1k = toneDb(0, 1000), before80 = toneDb(1, 80);
  ASSERT_EQ(fx().EqBandGainSet(1000, 15), 0);
  // A range of 0 to -1 is the whole sound. The Apply calls count their range in frames.
  ASSERT_EQ(fx().ApplyEqualizer(0, -1), 0);
  EXPECT_NEAR(toneDb(0, 1000) - before1k, 15, 0.5);
  EXPECT_NEAR(toneDb(1, 80) - before80, 0, 1);
  ASSERT_EQ(ed.Undo(), 0);
  // Undo must bring back the samples themselves, hence a tolerance far below that of the level
  // checks.
  EXPECT_NEAR(toneDb(0, 1000), before1k, 1e-6);
}

TEST_F(EffectsTest, FlatBandsLeaveTheSoundAsItWas) {
  const Sound s = whiteNoise(0.5, 2);
  load(s);
  addTenBands();
  ASSERT_EQ(fx().ApplyEqualizer(0, -1), 0);
  std::vector<float> now = samplesOf();
  // The largest difference of any single sample, which is stricter than an RMS: -90 dB allows
  // about 0.00003 of full scale.
  double worst = 0;
  for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, double(std::abs(now[i] - s.samples[i])));
  EXPECT_LT(toDb(worst), -90);
}

// --- volume --------------------------------------------------------------------------------

TEST_F(EffectsTest, FlatVolumeChangesTheChosenChannels) {
  // Expected change per channel. A choice of 0 means both channels, 1 the left and 2 the right.
  // Doubling the amplitude with 200 percent gives 20 * log10(2) = 6.02 dB, and 50 percent gives
  // the same downwards.
  struct Case {
    int channels;
    float percent;
    double leftDb, rightDb;
  };
  for (const Case& c : {Case{0, 200, 6.02, 6.02}, Case{0, 50, -6.02, -6.02}, Case{1, 50, -6.02, 0},
                        Case{2, 200, 0, 6.02}}) {
    const Sound s = stereoTones(440, 660, 0.5, kRate, 0.2);
    load(s);
    ASSERT_EQ(fx().ApplyFlatVolume(0, -1, c.channels, c.percent, 0), 0);
    EXPECT_NEAR(rmsDb(channel(0)) - rmsDb(s.channel(0)), c.leftDb, kLevelDb) << c.channels << " " << c.percent;
    EXPECT_NEAR(rmsDb(channel(1)) - rmsDb(s.channel(1)), c.rightDb, kLevelDb) << c.channels << " " << c.percent;
    // A channel that was not chosen must not even be rounded, so it is compared exactly and not by
    // level.
    if (c.channels == 1) {
      EXPECT_EQ(channel(1), s.channel(1));  // bit for bit
    }
  }
  load(sine(440, 0.5, kRate, 1, 0.2));  // mono: any choice acts on its one channel
  ASSERT_EQ(fx().ApplyFlatVolume(0, -1, 2, 200, 0), 0);
  EXPECT_NEAR(rmsDb(channel(0)), rmsDb(sine(440, 0.5, kRate, 1, 0.4).samples), kLevelDb);
}

TEST_F(EffectsTest, SlidingVolumeStartsSilentAndEndsAtTheFinalLevel) {
  load(sine(441, 1.0, kRate, 2, 0.5));
  ASSERT_EQ(fx().ApplySlidingVolume(0, -1, 0, 0, 100, 0), 0);
  const std::vector<float> left = channel(0);
  EXPECT_EQ(left[0], 0.f);
  // The first 441 frames are one hundredth of the sound. A straight ramp would have reached only
  // 0.01 there, which puts this tone at about -54 dB, well under the limit.
  EXPECT_LT(rmsDb(std::vector<float>(left.begin(), left.begin() + 441)), -40);
  // Over the last hundredth such a ramp is at 0.995 on average, only 0.04 dB below the full tone
  // it is compared with.
  EXPECT_NEAR(rmsDb(std::vector<float>(left.end() - 441, left.end())), rmsDb(sine(441, 0.01, kRate, 1, 0.5).samples), 0.2);
}

TEST_F(EffectsTest, AutomationPointsShapeTheLevelAcrossTheRange) {
  const Sound s = sine(1000, 2.0, kRate, 2, 0.5);
  load(s);
  // Each point is a position and a volume, both in percent. Between points the level is expected
  // to follow a straight line: at 75 percent, halfway from (60, 100) to (90, 20), it is 60
  // percent.
  for (auto [pos, vol] : std::vector<std::pair<float, float>>{{0, 0}, {20, 100}, {40, 100}, {60, 100}, {90, 20}, {100, 0}})
    ASSERT_EQ(fx().VolumeAutomationAddPoint(pos, vol, 0, 0), 0);
  ASSERT_EQ(fx().ApplyVolumeAutomation(0, -1, 0), 0);
  const double full = rms(s.channel(0));
  const std::vector<float> left = channel(0);
  // Relative level in a short window around a position (share of the sound) against the points.
  for (auto [at, expected] : std::vector<std::pair<double, double>>{{0.10, 0.5}, {0.30, 1}, {0.50, 1}, {0.75, 0.6}, {0.95, 0.1}}) {
    // 441 frames to each side make 882 frames, exactly 20 periods of the 1000 Hz tone, so the RMS
    // does not depend on where in a period the window starts.
    const size_t mid = size_t(at * double(left.size())), half = 441;
    const std::vector<float> w(left.begin() + std::ptrdiff_t(mid - half), left.begin() + std::ptrdiff_t(mid + half));
    EXPECT_NEAR(rms(w) / full, expected, 0.02) << at;
  }
  // With its points cleared the automation has no shape to apply, and the call is refused instead
  // of leaving the level flat.
  ASSERT_EQ(fx().VolumeAutomationClear(), 0);
  EXPECT_EQ(fx().ApplyVolumeAutomation(0, -1, 0), ErrInvalidArgument);
}

// --- reverb --------------------------------------------------------------------------------

TEST_F(EffectsTest, ReverbLeavesATailAfterTheSoundEnds) {
  // The tone stops at 0.3 s and the measurement starts at 0.4 s, so whatever is heard there comes
  // from the reverb alone.
  const Sound s = concat({sine(500, 0.3, kRate, 2, 0.5), silence(1.0, kRate, 2)});
  const size_t quietFrom = size_t(0.4 * kRate);
  load(s);
  const float params[4] = {0, 0, 1000, 0.001f};
  ASSERT_EQ(fx().ApplyDmoEffect(0, -1, Effects::kDmoReverb, params), 0);
  EXPECT_GT(rmsDb(channel(0, quietFrom)), -50);

  load(s);
  // The second value at its lower edge, -96, takes the tail away. The early part must then keep
  // its level within 0.01 dB, so the effect adds no gain of its own.
  const float dry[4] = {0, -96, 1000, 0.5f};
  ASSERT_EQ(fx().ApplyDmoEffect(0, -1, Effects::kDmoReverb, dry), 0);
  EXPECT_LT(rmsDb(channel(0, quietFrom)), -90);
  EXPECT_NEAR(rmsDb(channel(0, 0, quietFrom)), rmsDb(channelOf(s.samples, 2, 0, 0, quietFrom)), 0.01);
}

TEST_F(EffectsTest, ReverbValuesAreCheckedAtTheirEdges) {
  load(sine(500, 0.2, kRate, 2));
  // Four effect values, the effect number and the expected code. The first two cases sit on the
  // edges that are still accepted; the others step just outside with one value, use NaN, or keep
  // good values and name effect 7 instead of 8.
  struct Case {
    float v[4];
    int effect;
    int code;
  };
  QStringList lines;
  // The handlers are set after the load, so any events of the load stay out of the list.
  ed.EditStart = [&lines](int op) { lines << QString("start %1").arg(op); };
  ed.EditDone = [&lines](int op, int r) { lines << QString("done %1 %2").arg(op).arg(r); };
  for (const Case& c : {Case{{0, 0, 3000, 1}, 8, 0}, Case{{-96, -96, 0, 0}, 8, 0}, Case{{0, 0, 3001, 0.5f}, 8, 6},
                        Case{{0.1f, 0, 1000, 0.5f}, 8, 6}, Case{{0, -97, 1000, 0.5f}, 8, 6},
                        Case{{0, 0, 1000, 1.01f}, 8, 6}, Case{{0, 0, NAN, 0.5f}, 8, 6}, Case{{0, 0, 1000, 0.5f}, 7, 6}}) {
    lines.clear();
    const std::vector<float> before = samplesOf();
    EXPECT_EQ(fx().ApplyDmoEffect(0, -1, c.effect, c.v), c.code) << c.v[2];
    // A refused call still raises both events, with 0 as the result in the second. A caller that
    // waits for the end of an edit is thus told in either case.
    EXPECT_EQ(lines, QStringList({"start 104", QString("done 104 %1").arg(c.code ? 0 : 1)}));
    if (c.code) {
      EXPECT_EQ(samplesOf(), before);
    }
  }
  EXPECT_EQ(fx().ApplyDmoEffect(0, -1, 8, nullptr), ErrInvalidArgument);
}

// --- time and pitch ------------------------------------------------------------------------

TEST_F(EffectsTest, TempoRateAndPitchChangeLengthAndFrequencyAsTheyShould) {
  // Length and frequency as ratios to the original sound.
  struct Case {
    const char* name;
    double length, frequency;
  };
  // At 50 percent more tempo the sound takes 1 / 1.5 = 2/3 of its time at the same pitch. The rate
  // change shortens it equally but also raises the frequency by 1.5. Twelve semitones double the
  // frequency and keep the length; half the tempo doubles the length.
  for (const Case& c : {Case{"tempo +50", 2.0 / 3, 1}, Case{"rate +50", 2.0 / 3, 1.5}, Case{"pitch +12", 1, 2},
                        Case{"tempo -50", 2, 1}}) {
    load(sine(440, 2.0, kRate, 2, 0.5));
    const QString n = c.name;
    // Starts as a failure, so a case whose name matches none of the lines below does not pass
    // unnoticed.
    int rc = -1;
    if (n == "tempo +50") rc = fx().ApplyTempoChange(0, -1, 50);
    if (n == "rate +50") rc = fx().ApplyRateChange(0, -1, 50);
    if (n == "pitch +12") rc = fx().ApplyPitchChange(0, -1, 12);
    if (n == "tempo -50") rc = fx().ApplyTempoChange(0, -1, -50);
    ASSERT_EQ(rc, 0) << c.name;
    // The length is in frames and the original had 2.0 s, or 88200 of them. The 2.0 is seconds,
    // not channels: 58800 frames give 0.667.
    EXPECT_NEAR(double(ed.SoundLength()) / (2.0 * kRate), c.length, 0.01) << c.name;
    const std::vector<float> left = channel(0);
    // Only the middle half is measured, away from the start and end, where stretching has less
    // sound to work with.
    const std::vector<float> middle(left.begin() + std::ptrdiff_t(left.size() / 4),
                                    left.begin() + std::ptrdiff_t(3 * left.size() / 4));
    EXPECT_NEAR(dominantFrequency(middle, kRate) / 440, c.frequency, 0.01) << c.name;
  }
  EXPECT_EQ(fx().ApplyTempoChange(0, -1, 90.5f), ErrInvalidArgument);
  EXPECT_EQ(fx().ApplyRateChange(0, -1, -91), ErrInvalidArgument);
  EXPECT_EQ(fx().ApplyPitchChange(0, -1, 50.5f), ErrInvalidArgument);
}

// --- filters -------------------------------------------------------------------------------

TEST_F(EffectsTest, ButterworthLowPassTakesNoiseAboveFourTimesTheCornerDown) {
  const Sound s = whiteNoise(2.0);
  load(s);
  ASSERT_EQ(fx().ApplyFilter(0, -1, 1, 0, 1000, 4000, 100, 1000), Effects::kFilterOk);
  // 4000 Hz is two octaves above the corner. A second-order Butterworth filter falls by 12 dB per
  // octave, so the band from there up must lose more than 24 dB.
  EXPECT_LT(bandDb(channel(0), 4000, 20000) - bandDb(s.samples, 4000, 20000), -24);
  EXPECT_NEAR(bandDb(channel(0), 100, 500), bandDb(s.samples, 100, 500), 1);
}

// Each window and type: a tone in its pass band kept within 1 dB, one in its stop band cut by
// more than 20 dB. Corners at 500 Hz (and 5 kHz); tones about 1.7 octaves from them (the Bessel
// filters fall slowly).
TEST_F(EffectsTest, EveryFilterPassesAndStopsTheRightTones) {
  // The type decides which tones pass: 0 is low-pass, 1 high-pass, 2 band-pass and 3 band-stop.
  // The flags stand for 100, 1600 and 16000 Hz.
  struct Case {
    int window, type;
    bool passLow, passMiddle, passHigh;
  };
  std::vector<Case> cases;
  for (int w = 0; w <= 6; ++w) {
    cases.push_back({w, 0, true, false, false});
    cases.push_back({w, 1, false, true, true});
    cases.push_back({w, 2, false, true, false});
    cases.push_back({w, 3, true, false, true});
  }
  for (const Case& c : cases) {
    // 1600 Hz lies between the two corners, 500 * 3.2 on one side and 5000 / 3.1 on the other, so
    // it is the tone that tells types 2 and 3 apart.
    for (auto [hz, passes] : {std::pair{100.0, c.passLow}, std::pair{1600.0, c.passMiddle}, std::pair{16000.0, c.passHigh}}) {
      // A new load for each tone, or the filters of earlier rounds would add up.
      load(sine(hz, 1.0, kRate, 1, 0.2));
      const double before = toneDb(0, hz, kRate / 4);
      ASSERT_EQ(fx().ApplyFilter(0, -1, c.window, c.type, 500, 5000, 100, 50), 0);
      const double change = toneDb(0, hz, kRate / 4) - before;
      if (passes)
        EXPECT_NEAR(change, 0, 1) << "window " << c.window << " type " << c.type << " " << hz << " Hz";
      else
        EXPECT_LT(change, -20) << "window " << c.window << " type " << c.type << " " << hz << " Hz";
    }
  }
}

TEST_F(EffectsTest, EveryFirWindowLowPassesAndRectangularStopsLeast) {
  const Sound s = whiteNoise(2.0);
  // Change of the band above 4000 Hz for each window; more negative means that the filter stops
  // more.
  std::map<int, double> stop;
  for (int w = 2; w <= 6; ++w) {
    load(s);
    ASSERT_EQ(fx().ApplyFilter(0, -1, w, 0, 1000, 0, 100, 10), 0);
    stop[w] = bandDb(channel(0), 4000, 20000) - bandDb(s.samples, 4000, 20000);
    EXPECT_LT(stop[w], -20) << w;
    EXPECT_NEAR(bandDb(channel(0), 100, 500), bandDb(s.samples, 100, 500), 1) << w;
  }
  // Window 5 is the rectangular one. The others must reach lower values at the same corner and
  // width.
  for (int w = 2; w <= 4; ++w) EXPECT_LT(stop[w], stop[5]) << w;
  EXPECT_LT(stop[6], stop[5]);
}

TEST_F(EffectsTest, FirGainScalesThePassBand) {
  load(sine(200, 1.0, kRate, 1, 0.2));
  const double before = toneDb(0, 200);
  // The gain is in percent: 50 halves the amplitude, or -6.02 dB. The tone at 200 Hz lies far
  // under the 1000 Hz corner, so the filter itself hardly changes it.
  ASSERT_EQ(fx().ApplyFilter(0, -1, 2, 0, 1000, 0, 50, 20), 0);
  EXPECT_NEAR(toneDb(0, 200) - before, -6.02, 0.2);
}

TEST_F(EffectsTest, FilterValuesOutOfRangeGiveMinusThree) {
  load(sine(200, 0.3, kRate, 1, 0.2));
  const std::vector<float> before = samplesOf();
  struct Case {
    int window, type;
    float f1, f2, gain, width;
    int result;
  };
  // Among the refused values are a corner above half the rate, one exactly on it, a band whose
  // second corner lies below the first, and NaN in the second corner of a low-pass. Windows 2 and
  // up also need a positive width and a gain that is not negative; the last case shows that window
  // 0 accepts -1 and 0 there.
  for (const Case& c : {Case{1, 0, 30000, 0, 100, 10, -3}, Case{1, 2, 4000, 1000, 100, 10, -3},
                        Case{2, 3, 1000, 22050, 100, 10, -3}, Case{7, 0, 1000, 0, 100, 10, -3},
                        Case{1, 4, 1000, 0, 100, 10, -3}, Case{-1, 0, 1000, 0, 100, 10, -3},
                        Case{1, 0, 0, 0, 100, 10, -3}, Case{2, 0, 1000, 0, 100, 0, -3},
                        Case{2, 0, 1000, 0, -1, 10, -3}, Case{0, 0, 1000, NAN, 100, 10, -3},
                        Case{0, 0, 1000, 0, -1, 0, 0}}) {
    EXPECT_EQ(fx().ApplyFilter(0, -1, c.window, c.type, c.f1, c.f2, c.gain, c.width), c.result)
        << c.window << " " << c.type << " " << c.f1 << " " << c.f2;
    if (c.result) {
      EXPECT_EQ(fx().LastError(), ErrInvalidArgument);
    }
  }
  // Filters have result codes of their own: -3 for bad values, -1 when there is nothing to work
  // on. LastError then tells the reasons apart, such as ErrNoSound below.
  EXPECT_EQ(fx().ApplyFilter(1000000, -1, 1, 0, 1000, 0, 100, 10), -1);  // an empty range
  ed.CloseSound();
  EXPECT_EQ(fx().ApplyFilter(0, -1, 1, 0, 1000, 0, 100, 10), -1);
  EXPECT_EQ(fx().LastError(), ErrNoSound);
}

// --- level ---------------------------------------------------------------------------------

TEST_F(EffectsTest, DcRemovalAndNormalisation) {
  Sound s = sine(440, 1.0, kRate, 2, 0.3);
  // Shifts the whole tone up, so its mean is 0.2 while its swing stays 0.3.
  for (float& v : s.samples) v += 0.2f;
  load(s);
  ASSERT_EQ(fx().ApplyDcOffsetRemoval(), 0);
  for (int c = 0; c < 2; ++c) {
    const std::vector<float> x = channel(c);
    // 440 Hz over one second is a whole number of periods, so the tone adds nothing to the mean
    // and what is left is the offset.
    double mean = 0;
    for (float v : x) mean += v;
    EXPECT_LT(std::abs(mean / double(x.size())), 0.001);
  }
  ASSERT_EQ(fx().ApplyNormalizeToPeak(0, -1), 0);
  EXPECT_NEAR(toDb(peak(samplesOf())), 0, 0.01);
}

TEST_F(EffectsTest, NormaliseToLevelActsOnlyBelowOrAboveItsBounds) {
  // The call below aims at 98 percent and acts only on peaks under 85 or over 99 percent. So 0.84
  // is raised, 0.9 and 0.985 stay as they are, and 0.995 is lowered to 0.98.
  for (auto [amplitude, acts] : std::vector<std::pair<double, bool>>{{0.5, true}, {0.84, true}, {0.9, false},
                                                                      {0.985, false}, {0.995, true}}) {
    // 441 Hz has exactly 100 samples per period, so the highest sample lies within 0.1 percent of
    // the amplitude asked for.
    load(sine(441, 0.5, kRate, 1, amplitude));
    ASSERT_EQ(fx().ApplyNormalizeToLevel(0, -1, 98, 85, 99, 0), 0);
    EXPECT_NEAR(peak(samplesOf()), acts ? 0.98 : amplitude, 0.001) << amplitude;
  }
  Sound s = sine(441, 0.5, kRate, 1, 0.4);  // DC first: a peak of 0.6 with it, 0.4 without
  for (float& v : s.samples) v += 0.2f;
  load(s);
  // With the last argument 1 the offset goes before the peak is compared. At 0.6 the peak would
  // lie between the bounds of 50 and 99 percent and nothing would happen; at 0.4 it is below and
  // is raised to 0.98.
  ASSERT_EQ(fx().ApplyNormalizeToLevel(0, -1, 98, 50, 99, 1), 0);
  EXPECT_NEAR(peak(samplesOf()), 0.98, 0.001);
  EXPECT_EQ(fx().ApplyNormalizeToLevel(0, -1, 0, 50, 99, 0), ErrInvalidArgument);
  EXPECT_EQ(fx().ApplyNormalizeToLevel(0, -1, 98, 50, 99, 2), ErrInvalidArgument);
}

TEST_F(EffectsTest, ReverseTurnsTheRangeAround) {
  const Sound s = stereoTones(440, 660, 0.2, kRate, 0.3);
  load(s);
  ASSERT_EQ(fx().ApplyReverse(100, 1100), 0);
  const std::vector<float> now = samplesOf();
  // Frame 100 takes the old frame 1099, frame 101 the old 1098, and so on. Only the left samples
  // are compared.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(now[size_t(2 * (100 + i))], s.samples[size_t(2 * (1099 - i))]) << i;
  // The end of a range is exclusive: frame 1100 stays where it was.
  EXPECT_EQ(now[2 * 1100], s.samples[2 * 1100]);
}

// --- vocal removal -------------------------------------------------------------------------

TEST_F(EffectsTest, VocalRemovalTakesTheCentreAndKeepsTheSides) {
  load(sine(1000, 1.0, kRate, 2, 0.3));  // the same tone in both: the centre
  const double before = toneDb(0, 1000);
  ASSERT_EQ(fx().ApplyVocalRemoval(0, -1, 100, 100, 200), 0);
  EXPECT_LT(toneDb(0, 1000) - before, -20);
  EXPECT_LT(toneDb(1, 1000) - before, -20);

  Sound side = sine(1000, 1.0, kRate, 2, 0.3);
  // Silences the right channel, so the tone is no longer common to both and must be kept. The
  // level taken before still serves for comparison, since the left tone is the same.
  for (size_t i = 1; i < side.samples.size(); i += 2) side.samples[i] = 0;
  load(side);
  ASSERT_EQ(fx().ApplyVocalRemoval(0, -1, 100, 100, 200), 0);
  EXPECT_NEAR(toneDb(0, 1000) - before, 0, 1);

  // The last argument of the call, 200, is the cut-off in Hz: 100 Hz stays although it is equal in
  // both channels.
  load(sine(100, 1.0, kRate, 2, 0.3));  // centred but under the cut-off: kept
  const double low = toneDb(0, 100);
  ASSERT_EQ(fx().ApplyVocalRemoval(0, -1, 100, 100, 200), 0);
  EXPECT_NEAR(toneDb(0, 100) - low, 0, 1);

  load(sine(1000, 0.5, kRate, 1, 0.3));
  EXPECT_EQ(fx().ApplyVocalRemoval(0, -1, 100, 100, 200), ErrInvalidArgument);  // mono
}

// --- noise ---------------------------------------------------------------------------------

TEST_F(EffectsTest, DeHissLowersTheNoiseFloorAndKeepsTheTone) {
  Sound noise = whiteNoise(3.0, 1, -40);
  // The tone sets in only after 0.8 s, which leaves noise alone at the start for the profile. Both
  // parts together last 3 s like the noise, so the samples can be added one to one.
  const Sound tone = concat({silence(0.8, kRate, 1), sine(1000, 2.2, kRate, 1, 0.3)});
  for (size_t i = 0; i < noise.samples.size(); ++i) noise.samples[i] += tone.samples[i];
  load(noise);
  const size_t noiseEnd = size_t(0.8 * kRate), toneFrom = size_t(1.5 * kRate);
  const double floorBefore = rmsDb(channel(0, 0, noiseEnd));
  const double toneBefore = toneDb(0, 1000, toneFrom);
  // This range is in milliseconds, unlike the frames of the Apply calls: 800 ms are 35280 frames,
  // just the part before the tone. The profile must exist before ApplyDeHiss is called.
  ASSERT_EQ(fx().NoiseProfileFromRange(0, 800), 0);
  ASSERT_EQ(fx().ApplyDeHiss(0, -1, 4, 1024, -40, 370, 0.2f), 0);
  EXPECT_LT(rmsDb(channel(0, 0, noiseEnd)) - floorBefore, -10);
  EXPECT_NEAR(toneDb(0, 1000, toneFrom) - toneBefore, 0, 1);
  // Checks the hiss while the tone is sounding, in a band well above its 1000 Hz, so that the tone
  // does not count as noise.
  EXPECT_LT(bandDb(channel(0, toneFrom), 3000, 20000) - bandDb(noise.channel(0), 3000, 20000), -10);
}

TEST_F(EffectsTest, DeHissRefusesWhatItCannotUse) {
  load(whiteNoise(1.0, 1, -40));
  EXPECT_EQ(fx().ApplyDeHiss(0, -1, 4, 1024, -40, 370, 0.2f), ErrInvalidArgument);  // no profile yet
  EXPECT_EQ(fx().NoiseProfileFromRange(0, 1200), ErrInvalidArgument);               // past the end
  EXPECT_EQ(fx().NoiseProfileFromRange(500, 500), ErrInvalidArgument);
  ASSERT_EQ(fx().NoiseProfileFromRange(0, 800), 0);
  const std::vector<float> before = samplesOf();
  // One value out of range at a time: block sizes of 0 and 44101, a type past 6, and gains above 0
  // and below -100.
  for (auto [type, size, gain] : std::vector<std::tuple<int, int, float>>{
           {4, 0, -40}, {4, 44101, -40}, {7, 1024, -40}, {4, 1024, 1}, {4, 1024, -101}})
    EXPECT_EQ(fx().ApplyDeHiss(0, -1, type, size, gain, 370, 0.2f), ErrInvalidArgument) << type << " " << size;
  EXPECT_EQ(samplesOf(), before);
  for (int type = 0; type <= 6; ++type) EXPECT_EQ(fx().ApplyDeHiss(0, 4410, type, 512, -30, 0, 0), 0) << type;
  // The profile outlives the load, but it was taken from one channel and does not fit a sound with
  // two.
  load(whiteNoise(1.0, 2, -40));  // a profile of another channel count
  EXPECT_EQ(fx().ApplyDeHiss(0, -1, 4, 1024, -40, 370, 0.2f), ErrInvalidArgument);
}

TEST_F(EffectsTest, DeClickRemovesSpikesAndLeavesACleanToneAlone) {
  const Sound clean = sine(440, 1.0, kRate, 2, 0.3);
  load(clean);
  ASSERT_EQ(fx().ApplyDeClick(0, -1, 99, 0, 1), 0);
  double worst = 0;
  std::vector<float> now = samplesOf();
  for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, double(std::abs(now[i] - clean.samples[i])));
  // The error is taken relative to the amplitude of the tone: -60 dB of 0.3 is 0.0003 in the worst
  // sample.
  EXPECT_LT(toDb(worst / 0.3), -60);

  Sound clicked = clean;
  // A fixed seed, so each run puts the spikes in the same places.
  std::mt19937 rng(7);
  for (int k = 0; k < 40; ++k) {  // single-sample spikes, some across the processing blocks
    // A frame number that stays 1000 frames away from both ends. The spikes go to left and right
    // in turn, and each third one points down.
    const size_t at = 1000 + rng() % (clean.samples.size() / 2 - 2000);
    clicked.samples[2 * at + (k % 2)] += (k % 3 ? 0.5f : -0.6f);
  }
  // Frames 8191 and 8192 are neighbours, so together they form a click of two samples.
  for (size_t at : {size_t(4096), size_t(8191), size_t(8192)}) clicked.samples[2 * at] += 0.4f;
  load(clicked);
  ASSERT_EQ(fx().ApplyDeClick(0, -1, 99, 0, 1), 0);
  now = samplesOf();
  worst = 0;
  for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, double(std::abs(now[i] - clean.samples[i])));
  EXPECT_LT(toDb(worst / 0.3), -40);

  EXPECT_EQ(fx().ApplyDeClick(0, -1, 101, 0, 1), ErrInvalidArgument);
  EXPECT_EQ(fx().ApplyDeClick(0, -1, 99, -1, 1), ErrInvalidArgument);
  EXPECT_EQ(fx().ApplyDeClick(0, -1, 99, 0, 2), ErrInvalidArgument);
}

// --- every effect ---------------------------------------------------------------------------

TEST_F(EffectsTest, WithoutASoundOrWithAnEmptyRangeNothingHappens) {
  const float reverb[4] = {0, 0, 1000, 0.5f};
  // Calls the effects with one range and collects their codes. The elements of a braced list are
  // evaluated in order, so the codes keep the order in which the calls stand here.
  auto calls = [&](int32_t b, int32_t e) {
    return std::vector<int>{fx().ApplyEqualizer(b, e),
                            fx().ApplyFlatVolume(b, e, 0, 150, 0),
                            fx().ApplySlidingVolume(b, e, 0, 0, 100, 0),
                            fx().ApplyDmoEffect(b, e, 8, reverb),
                            fx().ApplyTempoChange(b, e, 10),
                            fx().ApplyRateChange(b, e, 10),
                            fx().ApplyPitchChange(b, e, 1),
                            fx().ApplyReverse(b, e),
                            fx().ApplyNormalizeToPeak(b, e),
                            fx().ApplyNormalizeToLevel(b, e, 98, 85, 99, 1),
                            fx().ApplyVocalRemoval(b, e, 100, 100, 200),
                            fx().ApplyDeClick(b, e, 99, 0, 1)};
  };
  for (int rc : calls(0, -1)) EXPECT_EQ(rc, ErrNoSound);
  // These two stand outside the list because one takes no range and the other takes milliseconds.
  EXPECT_EQ(fx().ApplyDcOffsetRemoval(), ErrNoSound);
  EXPECT_EQ(fx().NoiseProfileFromRange(0, 100), ErrNoSound);

  load(sine(440, 0.5, kRate, 2, 0.3));
  const std::vector<float> before = samplesOf();
  // The sound has 22050 frames, so this range is empty at its very end, and the next one starts
  // beyond it.
  for (int rc : calls(22050, 22050)) EXPECT_EQ(rc, ErrInvalidArgument);
  for (int rc : calls(30000, -1)) EXPECT_EQ(rc, ErrInvalidArgument);
  EXPECT_EQ(samplesOf(), before);
}

TEST_F(EffectsTest, AnEffectIsOneUndoStepWithItsEvents) {
  const Sound s = sine(440, 0.5, kRate, 2, 0.3);
  load(s);
  QStringList lines;
  ed.EditStart = [&lines](int op) { lines << QString("start %1").arg(op); };
  ed.EditPerc = [&lines](int op, int p) {
    // Only the final step is recorded, so the test does not depend on how many steps are reported
    // in between.
    if (p == 100) lines << QString("100 %1").arg(op);
  };
  ed.EditDone = [&lines](int op, int r) { lines << QString("done %1 %2").arg(op).arg(r); };
  // Removing the offset and normalising are two changes to the sound, yet there is one pair of
  // events, and one Undo must bring back the exact samples.
  ASSERT_EQ(fx().ApplyNormalizeToLevel(0, -1, 98, 85, 99, 1), 0);
  EXPECT_EQ(lines, QStringList({"start 110", "100 110", "done 110 1"}));
  EXPECT_NE(samplesOf(), s.samples);
  ASSERT_EQ(ed.Undo(), 0);
  EXPECT_EQ(samplesOf(), s.samples);
}

TEST_F(EffectsTest, AsynchronousEffectsRunAfterTheCallReturns) {
  load(sine(440, 0.5, kRate, 2, 0.3));
  // From here on an Apply call only starts the edit. Its 0 means that it was accepted, and the
  // result comes later through EditDone.
  ed.SetSynchronousMode(0);
  int done = -1;
  QEventLoop loop;
  ed.EditDone = [&](int, int r) {
    done = r;
    // The event has to arrive while the loop is running, since a quit before exec has no effect.
    loop.quit();
  };
  ASSERT_EQ(fx().ApplyFlatVolume(0, -1, 0, 50, 0), 0);
  // A second edit is refused, not queued, while the first is still under way.
  EXPECT_EQ(fx().ApplyReverse(0, -1), ErrBusy);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a limit, not a wait: the edit ends it
  loop.exec();
  EXPECT_EQ(done, 1);
  // 50 percent of the 0.3 peak. It is read only after the event, when the edit is complete.
  EXPECT_NEAR(peak(samplesOf()), 0.15, 0.001);
}

}  // namespace
