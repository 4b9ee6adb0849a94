/*
 * Runs peaking filters over interleaved sound while their gains may change through atomics. A
 * setter stores the gain and raises the band's flag; the next process() call takes the flag in
 * refresh() and redesigns that band, then filters with the bands that are not flat. prepare()
 * sizes the filter states and flags all bands, since the coefficients depend on the sample rate.
 */
#include "components/dsp/Equalizer.h"

#include <algorithm>
#include <cmath>

namespace dsp {

bool Equalizer::createBand(int index, double centreHz, double bandwidthSemitones, double gainDb) {
  if (index < 0 || index >= kMaxBands) return false;
  Band& b = band_[size_t(index)];
  b.centreHz = centreHz;
  // A width that is zero, negative or not finite becomes one octave.
  b.octaves = (bandwidthSemitones > 0 && std::isfinite(bandwidthSemitones)) ? bandwidthSemitones / 12 : 1;
  b.gainDb.store(std::isfinite(gainDb) ? float(gainDb) : 0.f);
  b.changed.store(true, std::memory_order_release);
  // The count is the highest index made plus one, so an index skipped below it counts too, as a
  // flat band at its default 0 dB.
  if (index >= bands_.load()) bands_.store(index + 1, std::memory_order_release);
  return true;
}

void Equalizer::setGain(int index, double gainDb) {
  if (index < 0 || index >= kMaxBands || !std::isfinite(gainDb)) return;
  // Relaxed order is enough here, because the release store of the flag publishes the gain to
  // refresh().
  band_[size_t(index)].gainDb.store(float(gainDb), std::memory_order_relaxed);
  band_[size_t(index)].changed.store(true, std::memory_order_release);
}

double Equalizer::gain(int index) const {
  return (index >= 0 && index < kMaxBands) ? band_[size_t(index)].gainDb.load() : 0.0;
}

FilterShape Equalizer::shapeOf(const Band& b, double gainDb) const {
  FilterShape s;
  s.kind = FilterKind::Peak;
  s.frequencyHz = b.centreHz;
  s.gainDb = gainDb;
  s.bandwidthOctaves = b.octaves;
  return s;
}

std::vector<BiquadCoefficients> Equalizer::coefficients(int sampleRate) const {
  std::vector<BiquadCoefficients> out;
  for (int i = 0; i < bandCount(); ++i)
    out.push_back(designBiquad(shapeOf(band_[size_t(i)], band_[size_t(i)].gainDb.load()), sampleRate));
  return out;
}

void Equalizer::refresh(Band& b) {
  // The flag is cleared before the gain is read, so a setGain() landing in between raises it again
  // for the next block and is not lost. A flag taken while there is no rate is raised again by
  // prepare().
  if (!b.changed.exchange(false, std::memory_order_acq_rel) || rate_ <= 0) return;
  double g = b.gainDb.load(std::memory_order_relaxed);
  // The negated comparison also makes a band with a NaN centre flat.
  b.flat = std::abs(g) < 1e-6 || !(b.centreHz > 0);
  b.c = designBiquad(shapeOf(b, g), rate_);
}

void Equalizer::prepare(int sampleRate, int channels) {
  rate_ = sampleRate;
  channels_ = std::max(channels, 0);
  z_.assign(2 * size_t(kMaxBands) * size_t(channels_), 0.0);
  for (auto& b : band_) b.changed.store(true);
}

void Equalizer::process(float* x, int64_t frames) {
  const int n = channels_;
  const int bands = bandCount();
  int active[kMaxBands];
  int count = 0;
  for (int k = 0; k < bands; ++k) {
    Band& b = band_[size_t(k)];
    refresh(b);
    if (!b.flat) active[count++] = k;
  }
  const BiquadCoefficients* coeffs[kMaxBands];
  double* states[kMaxBands];
  // Channels go in pairs where possible: three channels run as 0 and 1 together, then 2 alone.
  for (int ch = 0; ch < n;) {
    const bool pair = ch + 1 < n;
    for (int j = 0; j < count; ++j) {
      coeffs[j] = &band_[size_t(active[j])].c;
      // States are found by band number, not by place in the active list, so a band keeps its own
      // memory when others turn flat. Band 3, channel 1 of a stereo sound starts at 2 * (3 * 2 +
      // 1) = 14.
      states[j] = z_.data() + 2 * (active[j] * n + ch);
    }
    runBiquads(coeffs, states, count, x, frames, n, ch, pair);
    ch += pair ? 2 : 1;
  }
}

void Equalizer::reset() { std::fill(z_.begin(), z_.end(), 0.0); }

void setUpGraphicEqualizer(Equalizer& eq, const std::vector<double>& gainsDb,
                           const std::vector<double>& centresHz) {
  size_t n = std::min({gainsDb.size(), centresHz.size(), size_t(Equalizer::kMaxBands)});
  for (size_t i = 0; i < n; ++i) eq.createBand(int(i), centresHz[i], 12, gainsDb[i]);
}

}  // namespace dsp
