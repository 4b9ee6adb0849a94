#pragma once
// The shape every sound-shaping stage takes, so the editor's transforms and the player's live
// chain run the same code. process() runs on the audio thread: no allocation, no locks.
#include <cstdint>

namespace dsp {

class Processor {
public:
  virtual ~Processor() = default;
  // Allocates what the stage needs for this format; called before the first process().
  virtual void prepare(int sampleRate, int channels) = 0;
  // In place, same number of frames in and out, interleaved float samples.
  virtual void process(float* interleaved, int64_t frames) = 0;
  // Forgets the past (delay lines, envelopes) without reallocating.
  virtual void reset() = 0;
};

}  // namespace dsp
