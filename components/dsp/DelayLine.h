#pragma once
// A ring of past frames for the delay effects: allocate once, then read and write per frame
// without allocation. Delays are in frames, fractional delays read between two frames.
#include <cstdint>
#include <vector>

namespace dsp {

class DelayLine {
public:
  void allocate(int channels, int64_t maxDelayFrames);
  void clear();
  int64_t capacity() const { return int64_t(mask_) + 1; }
  // The sample written `delay` frames before the current frame (1 = the previous frame).
  float read(int channel, int64_t delay) const {
    return buf_[((pos_ - uint64_t(delay)) & mask_) * uint64_t(channels_) + uint64_t(channel)];
  }
  float readFractional(int channel, double delay) const {
    delay = delay < 1.0 ? 1.0 : (longest_ < delay ? longest_ : delay);  // std::clamp(delay, 1, mask - 1)
    const int64_t whole = int64_t(delay);
    const float frac = float(delay - double(whole));
    const float a = read(channel, whole), b = read(channel, whole + 1);
    return a + (b - a) * frac;
  }
  void write(int channel, float v) { buf_[(pos_ & mask_) * uint64_t(channels_) + uint64_t(channel)] = v; }
  void advance() { ++pos_; }
  // Runs of frames, for loops over many at once: the frame `offset` frames from the current one
  // (negative: in the past) and how many frames from it lie in a row before the ring turns over.
  float* frameAt(int64_t offset) { return buf_.data() + ((pos_ + uint64_t(offset)) & mask_) * uint64_t(channels_); }
  int64_t inARow(int64_t offset) const { return int64_t(mask_ + 1 - ((pos_ + uint64_t(offset)) & mask_)); }
  void advance(int64_t frames) { pos_ += uint64_t(frames); }

private:
  std::vector<float> buf_;
  uint64_t mask_ = 0;
  double longest_ = double(~uint64_t(0));  // mask_ - 1 as a double, made once: the longest fractional delay
  uint64_t pos_ = 0;
  int channels_ = 0;
};

}  // namespace dsp
