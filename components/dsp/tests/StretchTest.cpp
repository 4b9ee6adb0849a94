// Tempo, pitch and rate through the streaming SoundTouch wrapper: lengths and frequencies.
#include "components/dsp/TimeStretch.h"
#include "testsupport/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace suite::test;

namespace {

constexpr int kRate = 44100;

// Pushes the sound through in uneven blocks, as a player or the editor would, then drains it.
Sound stretchAll(dsp::TimeStretch& ts, const Sound& in) {
  Sound out;
  out.rate = in.rate;
  out.channels = in.channels;
  std::vector<float> buf(8192 * size_t(in.channels));
  auto drain = [&] {
    while (int64_t n = ts.receive(buf.data(), 8192))
      out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + n * in.channels);
  };
  int64_t pos = 0;
  for (int64_t block = 1000; pos < in.frames(); block = block * 3 % 20011 + 1) {
    int64_t n = std::min(block, in.frames() - pos);
    ts.put(in.samples.data() + pos * in.channels, n);
    pos += n;
    drain();
  }
  ts.finish();
  drain();
  return out;
}

// The middle of a channel, away from the edges where the stretch settles in and out.
std::vector<float> middle(const Sound& s) {
  auto c = s.channel(0);
  size_t cut = c.size() / 5;
  return std::vector<float>(c.begin() + cut, c.end() - cut);
}

TEST(DspStretch, TempoRateAndPitchChangeLengthAndFrequencyAsTheirRatios) {
  struct Case { const char* name; double tempo, pitch, rate, lengthFactor, freqFactor; };
  const Case cases[] = {
      {"tempo 120", 1.2, 1, 1, 1 / 1.2, 1},
      {"tempo 75", 0.75, 1, 1, 1 / 0.75, 1},
      {"rate 120", 1, 1, 1.2, 1 / 1.2, 1.2},
      {"rate 50", 1, 1, 0.5, 2, 0.5},
      {"pitch 140", 1, 1.4, 1, 1, 1.4},
      {"pitch 60", 1, 0.6, 1, 1, 0.6},
  };
  Sound in = sine(500, 4, kRate, 2, 0.5);
  for (const Case& c : cases) {
    dsp::TimeStretch ts;
    ts.prepare(kRate, 2);
    ts.setTempo(c.tempo);
    ts.setPitch(c.pitch);
    ts.setRate(c.rate);
    Sound out = stretchAll(ts, in);
    // finish() pads a little: the stream's length is the expected length plus at most 100 ms.
    double expected = in.seconds() * c.lengthFactor;
    EXPECT_GE(out.seconds(), expected - 0.01) << c.name;
    EXPECT_LE(out.seconds(), expected + 0.1) << c.name;
    EXPECT_EQ(ts.outputLength(in.frames()), std::llround(in.frames() * c.lengthFactor)) << c.name;
    EXPECT_NEAR(dominantFrequency(middle(out), kRate), 500 * c.freqFactor, 500 * c.freqFactor * 0.01) << c.name;
  }
}

TEST(DspStretch, NonsenseRatiosMeanUnchanged) {
  dsp::TimeStretch ts;
  ts.setTempo(0);
  ts.setPitch(-3);
  ts.setRate(std::nan(""));
  EXPECT_EQ(ts.tempo(), 1);
  EXPECT_EQ(ts.pitch(), 1);
  EXPECT_EQ(ts.rate(), 1);
  ts.setTempo(1e9);
  EXPECT_EQ(ts.tempo(), 20);
  ts.setPitchSemitones(12);
  EXPECT_NEAR(ts.pitch(), 2, 1e-12);
}

}  // namespace
