/*
 * Filters audio through cascades of second-order sections whose state is kept in double precision
 * per stage and channel. prepare() builds one or two branches through addStages() and sizes their
 * state, so it must come before process(). process() runs the main branch in place; when the side
 * branch has stages, it filters a copy of the input and its result is added.
 */
#include "components/dsp/IirFilter.h"

#include <algorithm>

namespace dsp {

namespace {

struct Stage {
  double q;
  double scale;  // the stage's corner over the filter's -3 dB corner (low pass)
};

// Pole pairs of the fourth-order prototypes normalised to -3 dB at the corner.
constexpr Stage kButterworth[2] = {{0.54119610, 1.0}, {1.30656296, 1.0}};
constexpr Stage kBessel[2] = {{0.52193458, 1.43017156}, {0.80553828, 1.60335752}};

}  // namespace

IirFilter::IirFilter(IirFamily family, IirKind kind, double f1Hz, double f2Hz)
    : family_(family), kind_(kind), f1_(f1Hz), f2_(f2Hz) {}

void IirFilter::addStages(Branch& b, FilterKind pass, double cornerHz) const {
  // A Bessel low pass at 1000 Hz gets stages at about 1430 and 1603 Hz, a high pass at about 699
  // and 624 Hz.
  for (const Stage& s : family_ == IirFamily::Bessel ? kBessel : kButterworth) {
    FilterShape shape;
    shape.kind = pass;
    shape.q = s.q;
    // A high pass is the low pass mirrored in frequency: its stages sit below the corner.
    shape.frequencyHz = pass == FilterKind::LowPass ? cornerHz * s.scale : cornerHz / s.scale;
    b.stages.push_back(designBiquad(shape, rate_));
  }
}

void IirFilter::prepare(int sampleRate, int channels) {
  rate_ = sampleRate;
  channels_ = std::max(channels, 0);
  // Fresh branches keep a repeated prepare() from appending stages to the old ones.
  main_ = Branch{};
  side_ = Branch{};
  switch (kind_) {
    case IirKind::LowPass: addStages(main_, FilterKind::LowPass, f1_); break;
    case IirKind::HighPass: addStages(main_, FilterKind::HighPass, f1_); break;
    case IirKind::BandPass:
      addStages(main_, FilterKind::HighPass, f1_);
      addStages(main_, FilterKind::LowPass, f2_);
      break;
    case IirKind::BandStop:
      addStages(main_, FilterKind::LowPass, f1_);
      addStages(side_, FilterKind::HighPass, f2_);
      break;
  }
  main_.z.assign(2 * main_.stages.size() * size_t(channels_), 0.0);
  side_.z.assign(2 * side_.stages.size() * size_t(channels_), 0.0);
}

void IirFilter::reset() {
  std::fill(main_.z.begin(), main_.z.end(), 0.0);
  std::fill(side_.z.begin(), side_.z.end(), 0.0);
}

void IirFilter::run(Branch& b, float* x, int64_t frames) {
  const int n = channels_;
  for (size_t k = 0; k < b.stages.size(); ++k)
    for (int ch = 0; ch < n;) {
      // Channels are taken two at a time and an odd last one alone: three channels run as 0 with
      // 1, then 2.
      const bool pair = ch + 1 < n;
      runBiquad(b.stages[k], b.z.data() + 2 * (k * size_t(n) + size_t(ch)), x, frames, n, ch, pair);
      ch += pair ? 2 : 1;
    }
}

void IirFilter::process(float* x, int64_t frames) {
  if (side_.stages.empty()) {
    run(main_, x, frames);
    return;
  }
  const size_t count = size_t(frames) * size_t(channels_);
  // The copy must be taken before run() overwrites x, since both branches need the unfiltered
  // input.
  sideBuffer_.assign(x, x + count);
  run(main_, x, frames);
  run(side_, sideBuffer_.data(), frames);
  for (size_t i = 0; i < count; ++i) x[i] += sideBuffer_[i];
}

}  // namespace dsp
