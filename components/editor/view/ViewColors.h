#pragma once
// The view's colour sub-object. Colours are numbers as the programs give them
// (red in the low byte, then green, then blue) and read back exactly as set.
//   Background     lane background (first lane and every other one)
//   BackgroundAlt  background of the alternate lanes (the second channel)
//   Scales         the rulers
//   Waveform       the waveform outside the selection; the spectrum's loud end
//   WaveformAlt    the waveform inside the selection
//   Contrast       the selection's background
//   Accent         the cursor line; the spectrum's loudest bins
#include <cstdint>
#include <functional>

class ViewColors {
public:
  uint32_t Background() const { return background_; }
  void setBackground(uint32_t c) { set(background_, c); }
  uint32_t BackgroundAlt() const { return backgroundAlt_; }
  void setBackgroundAlt(uint32_t c) { set(backgroundAlt_, c); }
  uint32_t Scales() const { return scales_; }
  void setScales(uint32_t c) { set(scales_, c); }
  uint32_t Waveform() const { return waveform_; }
  void setWaveform(uint32_t c) { set(waveform_, c); }
  uint32_t WaveformAlt() const { return waveformAlt_; }
  void setWaveformAlt(uint32_t c) { set(waveformAlt_, c); }
  uint32_t Contrast() const { return contrast_; }
  void setContrast(uint32_t c) { set(contrast_, c); }
  uint32_t Accent() const { return accent_; }
  void setAccent(uint32_t c) { set(accent_, c); }

  // Called after every change (the view repaints).
  std::function<void()> changed;

private:
  void set(uint32_t& field, uint32_t c) {
    if (field == c) return;
    field = c;
    if (changed) changed();
  }
  // Start in the default theme's colours.
  uint32_t background_ = 0xFF0000;     // #0000FF
  uint32_t backgroundAlt_ = 0xFF0000;  // #0000FF
  uint32_t scales_ = 0xF8CFB6;         // #B6CFF8
  uint32_t waveform_ = 0xF8CFB6;       // #B6CFF8
  uint32_t waveformAlt_ = 0xFF0000;    // #0000FF
  uint32_t contrast_ = 0xA0A0A0;       // #A0A0A0
  uint32_t accent_ = 0x00FFFF;         // #FFFF00
};
