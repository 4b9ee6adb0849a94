#pragma once
// The record display: draws the samples it is given (interleaved 16-bit, one or two channels
// as the caller's count says) in one of six styles: 0 analog needle bars, 1 linear, 2 normal
// waveform, 3 fire, 4 glass, 5 kryptonite. SampleCount is how many frames one drawing shows.
#include "platform/ui/Control.h"

#include <cstdint>
#include <vector>

namespace platform::ui {

class AudioVisualization2 : public Control {
public:
  using Control::Control;
  int Style() const { return style_; }
  void setStyle(int style);
  int SampleCount() const { return sampleCount_; }
  void setSampleCount(int frames);
  void DrawSamples(const std::vector<int16_t>& samples);
  // What the last drawing showed (tests).
  const std::vector<int16_t>& drawn() const { return samples_; }

protected:
  QWidget* createWidget(QWidget* parent) override;
  void resetState() override;

private:
  friend class VisualizationWidget;
  int style_ = 3;
  int sampleCount_ = 512;
  std::vector<int16_t> samples_;
};

}  // namespace platform::ui
