// Side by side with sox where it has the same effect: ours need not copy its numbers, but must
// give the same kind of result (duration, level, where the energy goes).
#include "components/dsp/Biquad.h"
#include "components/dsp/Dynamics.h"
#include "components/dsp/Echo.h"
#include "components/dsp/Modulation.h"
#include "components/dsp/Noise.h"
#include "components/dsp/Reverb.h"
#include "components/dsp/TimeStretch.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace suite::test;

namespace {

// Sends the same input through the sox command-line tool and through the dsp classes, then holds
// both results to shared, loose bounds on length, level, pitch and decay. The fixture passes sound
// to sox and back as WAV files and skips its tests where the tool is absent. The helpers below cut
// out a stretch of time and measure its level or spectral balance, mostly after the start so that
// the effects have settled.
constexpr int kRate = 44100;

class SoxFamily : public SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    // Skipping in SetUp keeps the test body from running at all.
    if (!haveTool("sox")) GTEST_SKIP() << "sox not installed";
  }
  // The sound through sox with these effect arguments.
  Sound sox(const Sound& in, const QStringList& effect) {
    QString a = tempPath("in.wav"), b = tempPath("out.wav");
    EXPECT_TRUE(writeWav(a, in, -32));
    QString out;
    // Options before the second file name apply to the output, so sox writes floats and the result
    // is not rounded to integer steps; the effect and its arguments must follow that name.
    EXPECT_EQ(runTool(QStringList{"sox", a, "-e", "floating-point", b} + effect, &out), 0) << out.toStdString();
    return readWav(b);
  }
};

// Works on its own copy, so callers can still compare with the input. The length stays the same,
// and whatever would ring on past the end is lost.
Sound run(dsp::Processor& p, Sound s) {
  p.prepare(s.rate, s.channels);
  p.process(s.samples.data(), s.frames());
  return s;
}

Sound noise(double seconds, int channels, double db = -12) {
  dsp::AddNoise n(db, dsp::NoiseKind::Gaussian);
  return run(n, silence(seconds, kRate, channels));
}

// Takes one channel at kRate: 0.25 to 0.5 s is samples 11025 to 22050. Times past the end are held
// to it, which can leave the result empty; interleaved sound must go through channel() first.
std::vector<float> window(const std::vector<float>& x, double fromS, double toS) {
  size_t a = std::min(x.size(), size_t(fromS * kRate)), b = std::min(x.size(), size_t(toS * kRate));
  return std::vector<float>(x.begin() + a, x.begin() + b);
}

// Two equal second-order passes double the slope to 24 dB per octave, so less of the other band
// leaks into the level. The copy is filtered in place.
double bandDb(std::vector<float> x, dsp::FilterKind kind, double hz) {
  dsp::Biquad a({kind, hz, 0.7071}), b({kind, hz, 0.7071});
  a.prepare(kRate, 1);
  b.prepare(kRate, 1);
  a.process(x.data(), int64_t(x.size()));
  b.process(x.data(), int64_t(x.size()));
  return rmsDb(x);
}

// What we compare of a reverb: a tail that exists, decays, and loses its highs first.
struct TailShape {
  double early, late, tiltEarly, tiltLate;
};
TailShape tailOf(const std::vector<float>& x) {
  // Both stretches begin after the 0.2 s noise burst has stopped, so they hold reverberation only.
  auto e = window(x, 0.25, 0.5), l = window(x, 0.7, 0.95);
  // Highs minus lows in dB, which cancels the overall level: -50 against -30 gives -20, and a
  // quieter tail of the same colour gives -20 too.
  auto tilt = [](const std::vector<float>& w) {
    return bandDb(w, dsp::FilterKind::HighPass, 6000) - bandDb(w, dsp::FilterKind::LowPass, 1000);
  };
  return {rmsDb(e), rmsDb(l), tilt(e), tilt(l)};
}

TEST_F(SoxFamily, ReverbLeavesADampedDecayingTail) {
  Sound in = concat({noise(0.2, 2), silence(1.8, kRate, 2)});
  Sound theirs = sox(in, {"reverb"});
  dsp::Reverb rev(dsp::reverbSettings(7, 95, 95, 75, 8000, 10));
  Sound ours = run(rev, in);
  ASSERT_NEAR(theirs.seconds(), in.seconds(), 0.01);  // neither lengthens the sound
  for (const Sound* s : {&theirs, &ours}) {
    TailShape t = tailOf(s->channel(0));
    // The input's RMS covers all 2 s, of which a tenth is noise, so this reference already lies 10
    // dB under the burst itself.
    EXPECT_GT(t.early, rmsDb(in.channel(0)) - 30) << (s == &ours ? "ours" : "sox");
    EXPECT_LT(t.late, t.early - 6) << (s == &ours ? "ours" : "sox");
    EXPECT_LT(t.tiltLate, t.tiltEarly) << (s == &ours ? "ours" : "sox");
  }
  TailShape a = tailOf(theirs.channel(0)), b = tailOf(ours.channel(0));
  EXPECT_NEAR(a.early, b.early, 12);
}

TEST_F(SoxFamily, EchoRepeatsAtTheDelayAtTheGivenLevel) {
  Sound in = silence(1.0, kRate, 1);
  in.samples[0] = 0.8f;
  Sound theirs = sox(in, {"echo", "1", "1", "300", "0.5"});
  // With 1 % feedback a second echo is next to nothing, as sox's single echo has none.
  dsp::Echo echo(dsp::Echo::fromDelayDialog(300, 50, 1));
  Sound ours = run(echo, in);
  size_t at = size_t(0.3 * kRate);
  // Both: the click, silence, then an echo at 300 ms at half the level.
  for (const Sound* s : {&theirs, &ours}) {
    auto x = s->channel(0);
    // Must stop the test here, since the iterators below reach up to five samples past the echo.
    ASSERT_GT(x.size(), at + 10);
    // The highest of ten samples around 13230, so a delay rounded by a sample or so still passes.
    float top = *std::max_element(x.begin() + long(at) - 5, x.begin() + long(at) + 5);
    EXPECT_NEAR(top, 0.4, 0.05) << (s == &ours ? "ours" : "sox");
    EXPECT_LT(peak(window(x, 0.01, 0.29)), 0.01) << (s == &ours ? "ours" : "sox");
  }
}

TEST_F(SoxFamily, ChorusAndFlangerKeepToneAndLevelAndMoveTheSound) {
  Sound tone = sine(440, 3, kRate, 1, 0.5);
  // The tone shows whether the pitch holds; the level is judged on noise, because a single
  // frequency may fall into a notch of the comb.
  Sound wide = noise(3, 1);
  struct Pair { const char* name; QStringList soxArgs; dsp::ModulationSettings ours; };
  const Pair pairs[] = {
      {"chorus", {"chorus", "0.7", "0.9", "20", "0.4", "1", "2", "-s"}, dsp::chorusSettings(50, 30, 2, 40, 100, 0)},
      {"flanger", {"flanger"}, dsp::flangerSettings(50, 30, 10, 50, 50, 0)},
  };
  for (const Pair& p : pairs) {
    dsp::ModulatedDelay fx(p.ours);
    Sound oursTone = run(fx, tone), theirsTone = sox(tone, p.soxArgs);
    // The noise must not start with the tone still in the delay line.
    fx.reset();
    Sound oursWide = run(fx, wide), theirsWide = sox(wide, p.soxArgs);
    for (auto [t, w, who] : {std::tuple{&oursTone, &oursWide, "ours"}, std::tuple{&theirsTone, &theirsWide, "sox"}}) {
      EXPECT_NEAR(dominantFrequency(window(t->samples, 0.5, 3), kRate), 440, 4) << p.name << " " << who;
      EXPECT_NEAR(rmsDb(window(w->samples, 0.5, 3)), rmsDb(window(wide.samples, 0.5, 3)), 4) << p.name << " " << who;
      // The sound is changed, not passed through: what differs from the input is audible.
      std::vector<float> diff = window(w->samples, 0.5, 3), src = window(wide.samples, 0.5, 3);
      // Both windows end at 3 s at the latest, so a result that runs on longer still lines up with
      // the source.
      for (size_t i = 0; i < diff.size(); ++i) diff[i] -= src[i];
      // 20 dB under the source is a tenth of its amplitude.
      EXPECT_GT(rmsDb(diff), rmsDb(src) - 20) << p.name << " " << who;
    }
  }
}

TEST_F(SoxFamily, CompressorLowersLoudPartsLikeCompand) {
  // 2:1 above -20 dB. sox works on the envelope's peak, ours on RMS: a sine's differ by 3 dB,
  // so the two agree within that.
  Sound in = concat({sine(1000, 1, kRate, 1, 0.05), sine(1000, 1, kRate, 1, 0.5)});
  // The curve from -20,-20 to 0,-10 rises 10 dB for 20 dB of input, which is 2:1. The loud tone
  // peaks at -6 dB and loses 7 dB here; ours sees its RMS of -9 dB and takes off 5.5 dB, so the
  // results lie about 1.5 dB apart.
  Sound theirs = sox(in, {"compand", "0.02,0.05", "-90,-90,-20,-20,0,-10", "0", "-90", "0"});
  dsp::Dynamics comp(dsp::Dynamics::Mode::Compress, -20, 50, 20);
  Sound ours = run(comp, in);
  // The second half of each part, once the gain has settled after the start or the jump in level.
  for (auto [part, from, to] : {std::tuple{"quiet", 0.5, 1.0}, std::tuple{"loud", 1.5, 2.0}}) {
    double a = rmsDb(window(theirs.samples, from, to)), b = rmsDb(window(ours.samples, from, to));
    EXPECT_NEAR(a, b, 3.5) << part;
  }
  EXPECT_LT(rmsDb(window(ours.samples, 1.5, 2)), rmsDb(window(in.samples, 1.5, 2)) - 4);
}

TEST_F(SoxFamily, TempoAndPitchAgreeOnLengthAndFrequency) {
  Sound in = sine(500, 4, kRate, 1, 0.5);
  struct Pair { const char* name; QStringList soxArgs; double tempo, pitch, lengthFactor, freqFactor; };
  // Tempo 1.2 shortens 4 s to 3.33 s and leaves 500 Hz alone; pitch 1.4 keeps the length and gives
  // 700 Hz. Sox takes pitch in cents, so 1.4 becomes about 582.5.
  const Pair pairs[] = {
      {"tempo 120", {"tempo", "1.2"}, 1.2, 1, 1 / 1.2, 1},
      {"pitch 140", {"pitch", QString::number(1200 * std::log2(1.4))}, 1, 1.4, 1, 1.4},
  };
  for (const Pair& p : pairs) {
    Sound theirs = sox(in, p.soxArgs);
    dsp::TimeStretch ts;
    ts.prepare(kRate, 1);
    ts.setTempo(p.tempo);
    ts.setPitch(p.pitch);
    ts.put(in.samples.data(), in.frames());
    // All input is in, so the stretcher is told to finish before ready() is asked how much there
    // is to fetch.
    ts.finish();
    Sound ours = silence(0, kRate, 1);
    ours.samples.resize(size_t(ts.ready()));
    ours.samples.resize(size_t(ts.receive(ours.samples.data(), ts.ready())));
    // Cuts whatever comes out beyond the nominal length, which would otherwise count in the
    // duration check.
    ours.samples.resize(size_t(std::min<int64_t>(ts.outputLength(in.frames()), ours.frames())));
    for (const Sound* s : {&theirs, &ours}) {
      const char* who = s == &ours ? "ours" : "sox";
      EXPECT_NEAR(s->seconds(), in.seconds() * p.lengthFactor, 0.02) << p.name << " " << who;
      EXPECT_NEAR(dominantFrequency(window(s->samples, 0.5, 2.5), kRate), 500 * p.freqFactor, 5) << p.name << " " << who;
      EXPECT_NEAR(rmsDb(window(s->samples, 0.5, 2.5)), rmsDb(in.samples), 1.5) << p.name << " " << who;
    }
  }
}

}  // namespace
