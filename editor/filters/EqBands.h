#pragma once
// The twelve bands of the graphic equaliser window: centre frequencies, captions, and the gains
// handed to the transform (a slider's value is minus the band's gain in dB).
#include <QString>
#include <array>
#include <vector>

namespace editor::filters {

constexpr int kEqBands = 12;
constexpr int kEqSliderMin = -20, kEqSliderMax = 20;

// "31" .. "16000": the sliders' tags.
const std::array<const char*, kEqBands>& eqBandTags();
// "31 Hz" .. "16 kHz": the captions under the sliders.
const std::array<const char*, kEqBands>& eqBandCaptions();

// Gain in dB of a band whose slider stands at `value` (top -20 = +20 dB).
inline float eqGainOfSlider(int value) { return float(-value); }
// The frequency a slider's tag names, as single precision.
inline float eqFrequencyOfTag(const QString& tag) { return tag.toFloat(); }

}  // namespace editor::filters
