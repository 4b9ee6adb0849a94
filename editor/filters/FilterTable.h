#pragma once
// The seven filters of the filter window: their codes, captions, value ranges and start values,
// the order of their two values in a preset file, and the transform call each one makes.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace editor {
class TransformActions;
}

namespace editor::filters {

// In the fixed order in which Apply runs the ticked filters.
enum class FilterKind { LowPass, HighPass, BandPass, Notch, LowShelf, HighShelf, PeakEQ };

struct FilterValueSpec {
  const char* label;  // "Central Freq:", "Steep:", "Gain:"
  int min, max, step, start;
};

struct FilterSpec {
  FilterKind kind;
  int code;                  // nEffectCode 101..107
  const char* frameCaption;  // "LowPass Filter"
  const char* boxCaption;    // "LowPass"
  FilterValueSpec frequency; // the first value: the centre frequency in Hz
  FilterValueSpec second;    // steepness or gain
  bool gainFirstInPreset;    // the shelves store the gain on line 1
};

const std::array<FilterSpec, 7>& filterTable();
const FilterSpec& filterSpec(FilterKind kind);
// nullptr for a code that is not a filter's.
const FilterSpec* filterForCode(int code);

// The two preset lines of a filter from its values, and back (values in table order).
std::vector<int32_t> presetLines(const FilterSpec& spec, int frequency, int second);
// Index into (frequency, second) that preset line `line` (0 or 1) sets.
int valueIndexOfLine(const FilterSpec& spec, int line);

// Ratio handed to the transform: the sample rate over the centre frequency, as single precision.
float filterRatio(int sampleRate, int frequencyHz);

// Makes the filter's transform call on the current selection.
int applyFilter(TransformActions& transform, FilterKind kind, int sampleRate, int frequency, int second);

}  // namespace editor::filters
