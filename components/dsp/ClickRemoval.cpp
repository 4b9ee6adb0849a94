#include "components/dsp/ClickRemoval.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsp {

namespace {
constexpr float kFloor = 1e-4f;  // below -80 dBFS a second difference is never a click
}  // namespace

ClickRemoval::ClickRemoval(int sensitivity, int groupSensitivity, bool recoverPitch)
    : thresholdScale_(4.0 + 0.36 * (100 - std::clamp(sensitivity, 0, 100))),
      groupGap_(2 + std::clamp(groupSensitivity, 0, 100) / 4),
      cubic_(recoverPitch) {}

void ClickRemoval::prepare(int, int channels) {
  channels_ = std::max(channels, 0);
  buf_.assign(size_t(channels_), std::vector<float>(size_t(kContext + kBlock + kLookAhead), 0.f));
  out_.assign(size_t(channels_), std::vector<float>(size_t(kBlock + kLookAhead), 0.f));
  diff_.assign(size_t(kBlock + kLookAhead), 0.f);
  fill_ = kContext;
  outPos_ = 0;
  blockStart_ = 0;
  repaired_ = 0;
}

void ClickRemoval::reset() { prepare(0, channels_); }

void ClickRemoval::process(float* x, int64_t frames) {
  const int ch = channels_, full = kContext + kBlock + kLookAhead;
  int64_t i = 0;
  while (i < frames) {
    const int64_t take = std::min<int64_t>(frames - i, full - fill_);
    for (int c = 0; c < ch; ++c) {
      float* in = buf_[size_t(c)].data() + fill_;
      const float* out = out_[size_t(c)].data() + outPos_;
      float* v = x + i * ch + c;
      for (int64_t k = 0; k < take; ++k, v += ch) {
        in[k] = *v;
        *v = out[k];
      }
    }
    fill_ += int(take);
    outPos_ += int(take);
    i += take;
    if (fill_ == full) runBlock();
  }
}

void ClickRemoval::runBlock() {
  for (int c = 0; c < channels_; ++c) {
    std::vector<float>& buf = buf_[size_t(c)];
    repairChannel(buf.data());
    out_[size_t(c)].assign(buf.begin() + kContext, buf.begin() + kContext + kBlock);
    std::memmove(buf.data(), buf.data() + kBlock, size_t(kContext + kLookAhead) * sizeof(float));
  }
  fill_ = kContext + kLookAhead;
  outPos_ = 0;
  blockStart_ += kBlock;
}

void ClickRemoval::repairChannel(float* buf) {
  // Second differences over the block and its look-ahead (index 0 = the block's first sample).
  const int span = kBlock + kLookAhead - 1;
  float* x = buf + kContext;
  for (int n = 0; n < span; ++n) diff_[size_t(n)] = x[n - 1] - 2 * x[n] + x[n + 1];
  sorted_.resize(size_t(span));
  for (int n = 0; n < span; ++n) sorted_[size_t(n)] = std::abs(diff_[size_t(n)]);
  std::nth_element(sorted_.begin(), sorted_.begin() + span / 2, sorted_.end());
  const float typical = sorted_[size_t(span / 2)] * 1.4826f;
  const float threshold = std::max(kFloor, float(thresholdScale_) * typical);
  // Where suspects may lie: off the stream's edges, and far enough inside the buffer that the
  // two known samples after a gap are there.
  const int begin = int(std::clamp<int64_t>(2 - blockStart_, 0, kBlock));
  const int end = int(std::clamp<int64_t>(length_ - 2 - blockStart_, 0, span - 2));
  int n = begin;
  while (n < std::min(kBlock, end)) {
    if (std::abs(diff_[size_t(n)]) <= threshold) {
      ++n;
      continue;
    }
    // One click: suspects no further than groupGap_ apart; it may run into the look-ahead.
    int last = n, k = n + 1;
    while (k < end && k - last <= groupGap_) {
      if (std::abs(diff_[size_t(k)]) > threshold) last = k;
      ++k;
    }
    if (last - n + 1 <= kMaxGap) {
      bridge(x, n, last);
      ++repaired_;
      // The bridge changed the differences around it; they are clean now.
      for (int j = std::max(0, n - 1); j <= std::min(span - 1, last + 1); ++j)
        diff_[size_t(j)] = x[j - 1] - 2 * x[j] + x[j + 1];
    }
    n = last + 1;
  }
}

void ClickRemoval::bridge(float* x, int first, int last) const {
  // Known samples: a - 1, a (left) and b, b + 1 (right) around the gap (a, b).
  const int a = first - 1, b = last + 1;
  const double ya = x[a], yb = x[b];
  if (!cubic_) {
    for (int n = first; n <= last; ++n) x[n] = float(ya + (yb - ya) * (n - a) / double(b - a));
    return;
  }
  const double t[4] = {double(a - 1), double(a), double(b), double(b + 1)};
  const double y[4] = {x[a - 1], ya, yb, x[b + 1]};
  for (int n = first; n <= last; ++n) {
    double v = 0;
    for (int i = 0; i < 4; ++i) {
      double l = 1;
      for (int j = 0; j < 4; ++j)
        if (j != i) l *= (n - t[j]) / (t[i] - t[j]);
      v += l * y[i];
    }
    x[n] = float(std::clamp(v, -1.0, 1.0));
  }
}

}  // namespace dsp
