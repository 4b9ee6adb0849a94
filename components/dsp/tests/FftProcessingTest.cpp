// The FFT-based stages: the short-time frame work gives its input back exactly when it changes
// nothing (for every analysis window and odd sizes), and the FIR design and FFT convolution agree
// with a direct convolution.
#include "components/dsp/Fft.h"
#include "components/dsp/FirFilter.h"
#include "components/dsp/FftProcessing.h"
#include "components/dsp/Window.h"
#include "components/audio/Codecs.h"
#include "testsupport/ChildJob.h"
#include "testsupport/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace suite::test;

namespace {

// Checks the real FFT, the windowed frame stage and the FIR filter sample by sample. The subclass
// here does nothing to a frame's spectrum, so any error in its output comes from the windowing and
// overlapping around it. Stages that delay their output get their input padded with latency()
// frames of silence, and each result is compared that many frames later. One job runs in a child
// process, started without the transform's library, and answers through its exit code.
class Unchanged final : public dsp::SpectralProcessor {
public:
  using SpectralProcessor::SpectralProcessor;

protected:
  void processFrame(float* const*) override {}
};

TEST(Fft, InverseOfForwardIsTheInput) {
  dsp::RealFft fft(512);
  ASSERT_TRUE(fft.valid());
  Sound s = sine(1234, 512.0 / 44100, 44100, 1, 0.7);
  // A real transform of 512 points has 512 / 2 + 1 = 257 complex bins, two floats each, hence 514.
  std::vector<float> spec(514), back(512);
  const std::vector<float> in = s.samples;
  fft.forward(s.samples.data(), spec.data());
  EXPECT_EQ(s.samples, in);  // the forward transform leaves its input alone
  fft.inverse(spec.data(), back.data());
  // No factor is applied here, so the two transforms together must already include the scaling by
  // 1 / 512.
  for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(back[i], in[i], 1e-5) << i;
}

// Without the transform's library the FFT and its users report it and give silence, never a crash.
const ChildJob fftWithoutLibraryJob("fft-without-library", [](const QStringList&) {
  dsp::RealFft fft(512);
  if (fft.valid() || dsp::RealFft::available()) return 1;
  // The outputs start at 1, so the zeros expected below can only come from the calls themselves.
  std::vector<float> in(512, 0.5f), spec(514, 1.f), back(512, 1.f);
  fft.forward(in.data(), spec.data());
  fft.inverse(spec.data(), back.data());
  if (spec != std::vector<float>(514, 0.f) || back != std::vector<float>(512, 0.f)) return 2;
  dsp::FirFilter fir(dsp::FirShape{});
  fir.prepare(44100, 2);
  std::vector<float> sound(2 * 8192, 0.25f);
  fir.process(sound.data(), 8192);
  return 0;
});

TEST(Fft, WithoutItsLibraryNothingCrashes) {
  EXPECT_EQ(suite::test::runJobWithoutLibrary("fft-without-library", {},
                                              "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)),
            0);
}

TEST(Spectral, AnUnchangedSpectrumGivesTheInputBackAfterTheLatency) {
  using W = dsp::WindowKind;
  for (W kind : {W::Bartlett, W::Blackman, W::Gaussian, W::Hamming, W::Hanning, W::Harris, W::Welch}) {
    for (int size : {1024, 1000, 37}) {
      Unchanged p(dsp::makeWindow(kind, size, false));
      p.prepare(44100, 2);
      const Sound in = stereoTones(440, 3000, 0.3);
      Sound out = in;
      // Two channels, so latency() frames of padding are twice as many floats; without them the
      // end of the input would never come out.
      out.samples.resize(in.samples.size() + size_t(2 * p.latency()), 0.f);
      // In uneven blocks, as the store hands them over.
      int64_t done = 0;
      // Blocks of 1, 4, 13, 40 and so on frames, the last one cut to what is left.
      for (int64_t block = 1; done < out.frames(); block = block * 3 + 1) {
        const int64_t n = std::min(block, out.frames() - done);
        p.process(out.samples.data() + 2 * done, n);
        done += n;
      }
      double worst = 0;
      for (size_t i = 0; i < in.samples.size(); ++i)
        worst = std::max(worst, double(std::abs(out.samples[i + size_t(2 * p.latency())] - in.samples[i])));
      EXPECT_LT(worst, 1e-5) << int(kind) << " " << size;
    }
  }
}

TEST(Fir, FftConvolutionEqualsDirectConvolutionWithTheDesign) {
  dsp::FirShape shape;
  shape.kind = dsp::FirKind::BandPass;
  shape.f1Hz = 800;
  shape.f2Hz = 3000;
  shape.window = dsp::WindowKind::Kaiser;
  shape.taps = 301;
  const std::vector<float> h = dsp::designFir(shape, 44100);
  ASSERT_EQ(h.size(), 301u);
  for (size_t i = 0; i < h.size(); ++i) ASSERT_FLOAT_EQ(h[i], h[h.size() - 1 - i]);  // linear phase

  Sound in = stereoTones(1000, 5000, 0.5);
  dsp::FirFilter f(shape);
  f.prepare(44100, 2);
  const int64_t lag = f.latency();
  Sound out = in;
  out.samples.resize(in.samples.size() + size_t(2 * lag), 0.f);
  f.process(out.samples.data(), out.frames());
  // For 301 taps this is 150, which centres the direct sum on frame n and gives it no delay; the
  // filter's value for the same frame stands lag frames later.
  const int64_t mid = int64_t(h.size() / 2);
  double worst = 0;
  // Each checked frame costs up to 301 products per channel, so only every 97th is compared.
  for (int64_t n = 0; n < in.frames(); n += 97) {
    for (int c = 0; c < 2; ++c) {
      double direct = 0;
      for (int64_t k = 0; k < int64_t(h.size()); ++k) {
        const int64_t j = n + mid - k;
        // Frames before the start and after the end of the input count as silence.
        if (j >= 0 && j < in.frames()) direct += double(h[size_t(k)]) * in.samples[size_t(2 * j + c)];
      }
      worst = std::max(worst, std::abs(direct - out.samples[size_t(2 * (n + lag) + c)]));
    }
  }
  EXPECT_LT(worst, 1e-5);
}

}  // namespace
