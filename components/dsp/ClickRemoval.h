#pragma once
// Finds impulsive clicks and pops and bridges them by interpolation.
//
// Detection: the second difference x[n-1] - 2 x[n] + x[n+1] of each channel is compared with its
// typical size in the surrounding 4096 samples (median absolute value, which clicks do not move).
// A sample whose second difference exceeds the threshold is a suspect:
//   - sensitivity 0..100: the threshold runs from 40 typical sizes (0: only the loudest clicks)
//     down to 4 (100: the faintest); a steady tone never reaches it, whatever its level.
//   - groupSensitivity 0..100: suspects this close are one click, from 2 samples (0) to 27 (100),
//     so that crackle made of several spikes is bridged as one gap. A gap longer than 256 samples
//     is taken for a real transient and left alone.
//   - recoverPitch 1: the gap is bridged by a cubic through two samples on each side, which
//     follows the curve of the waveform (a tone keeps its shape and level); 0: by a straight line.
// The output runs `latency()` frames behind the input.
#include "components/dsp/Processor.h"

#include <cstdint>
#include <vector>

namespace dsp {

class ClickRemoval final : public Processor {
public:
  static constexpr int kBlock = 4096;
  static constexpr int kMaxGap = 256;

  ClickRemoval(int sensitivity, int groupSensitivity, bool recoverPitch);
  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;
  // The stream's length in frames when known: its first and last two samples, next to the
  // silence around the stream, are never taken for a click.
  void setStreamLength(int64_t frames) { length_ = frames; }
  int64_t latency() const { return kBlock + kLookAhead; }
  // Clicks bridged so far.
  int64_t repaired() const { return repaired_; }

private:
  static constexpr int kContext = kMaxGap + 8;
  static constexpr int kLookAhead = kMaxGap + 8;
  void runBlock();
  void repairChannel(float* buf);
  void bridge(float* buf, int first, int last) const;

  double thresholdScale_;
  int groupGap_;
  bool cubic_;
  int channels_ = 0;
  int fill_ = 0;
  int outPos_ = 0;
  int64_t blockStart_ = 0;  // stream position of the block's first sample
  int64_t length_ = INT64_MAX;
  std::vector<std::vector<float>> buf_;  // per channel: past context, block, look-ahead
  std::vector<std::vector<float>> out_;  // per channel: output of the current period
  std::vector<float> diff_, sorted_;
  int64_t repaired_ = 0;
};

}  // namespace dsp
