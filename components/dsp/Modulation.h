#pragma once
// Chorus, flanger and vibrato: a delay whose length an LFO sweeps, mixed with the dry sound.
// out = (1 - mix) * dry + mix * delayed; the delayed sound is fed back by `feedback`.
#include "components/dsp/DelayLine.h"
#include "components/dsp/Processor.h"

namespace dsp {

enum class LfoShape { Sine = 0, Triangle = 1 };

struct ModulationSettings {
  double delayMs = 15;    // centre of the sweep
  double sweepMs = 2;     // the delay swings +- this much around the centre
  double rateHz = 1;      // LFO rate
  double mix = 0.5;       // 0 dry .. 1 only the delayed sound (vibrato)
  double feedback = 0;    // -0.99..0.99
  LfoShape shape = LfoShape::Sine;
  double stereoPhaseDeg = 90;  // LFO offset of the second channel
};

// The chorus window's five sliders (1..99, the last 1..100) and its waveform (0 sine, 1 triangle):
// delay rate -> centre delay 5 + 0.25 * v ms; mix depth -> mix v %; feedback gain -> v %;
// sweep depth -> swing of v/4 % of the centre delay; sweep rate -> LFO of v / 100 Hz.
ModulationSettings chorusSettings(double delayRate, double mixDepth, double feedbackGain,
                                  double sweepDepth, double sweepRate, int waveform);
// The flanger window's five sliders (1..99) and its waveform: delay rate -> centre delay
// 0.1 * v ms; mix depth -> mix v %; feedback gain -> v %; sweep depth -> swing of v % of the
// centre delay; sweep rate -> LFO of v / 100 Hz.
ModulationSettings flangerSettings(double delayRate, double mixDepth, double feedbackGain,
                                   double sweepDepth, double sweepRate, int waveform);
// The vibrato window: sweep depth 1..99 % -> swing of v/20 ms (5 ms at 100 %), frequency in Hz,
// waveform; only the delayed sound is heard. The swing is held to what keeps the pitch within
// +-50 % so that high frequencies stay a vibrato and never run time backwards.
ModulationSettings vibratoSettings(double depthPercent, double frequencyHz, int waveform);

class ModulatedDelay final : public Processor {
public:
  ModulatedDelay() = default;
  explicit ModulatedDelay(const ModulationSettings& s) : s_(s) {}
  const ModulationSettings& settings() const { return s_; }

  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;

private:
  double lfo(double phase) const;
  // The sine LFO as a rotating phasor (two values per frame instead of a sin() call).
  void startPhasor();


  ModulationSettings s_;
  DelayLine line_;
  int channels_ = 0;
  double centre_ = 1, swing_ = 0, step_ = 0, phase_ = 0, offset_ = 0.25;
  float mix_ = 0.5f, feedback_ = 0;
  double sinNow_ = 0, cosNow_ = 1, sinStep_ = 0, cosStep_ = 1, sinOffset_ = 0, cosOffset_ = 1;
  int renormalise_ = 0;
};

}  // namespace dsp
