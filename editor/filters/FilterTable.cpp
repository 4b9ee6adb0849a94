/*
 * Describes each filter as one row of a constant table and turns a row's two values into a
 * transform call. Windows read ranges and start values from the rows, while presetLines and
 * valueIndexOfLine translate between table order and file order.
 */
#include "editor/filters/FilterTable.h"

#include "components/editor/Transform.h"

namespace editor::filters {

namespace {
constexpr FilterValueSpec freq(int min, int start) { return {"Central Freq:", min, 44100, 100, start}; }
constexpr FilterValueSpec steep(int start) { return {"Steep:", 1, 100, 5, start}; }
constexpr FilterValueSpec gain(int min, int max, int start) { return {"Gain:", min, max, 5, start}; }

// Rows must stand in the order of FilterKind, because filterSpec uses the kind as an index. The
// codes follow another order (LowPass is 102, BandPass 101), so filterForCode has to search.
constexpr std::array<FilterSpec, 7> kTable{{
    {FilterKind::LowPass, 102, "LowPass Filter", "LowPass", freq(50, 50), steep(50), false},
    {FilterKind::HighPass, 103, "HighPass Filter", "HighPass", freq(100, 100), steep(100), false},
    {FilterKind::BandPass, 101, "BandPass Filter", "BandPass", freq(100, 100), steep(100), false},
    {FilterKind::Notch, 106, "Notch Filter", "Notch", freq(100, 100), steep(50), false},
    {FilterKind::LowShelf, 104, "LowShelf Filter", "LowShelf", freq(100, 100), gain(-92, 0, -10), true},
    {FilterKind::HighShelf, 105, "HighShelf Filter", "HighShelf", freq(100, 100), gain(-92, 0, -10), true},
    {FilterKind::PeakEQ, 107, "PeakEQFilter", "PeakEQ", freq(100, 100), gain(0, 100, 20), false},
}};
}  // namespace

const std::array<FilterSpec, 7>& filterTable() { return kTable; }

const FilterSpec& filterSpec(FilterKind kind) { return kTable[size_t(kind)]; }

const FilterSpec* filterForCode(int code) {
  for (const FilterSpec& s : kTable)
    if (s.code == code) return &s;
  return nullptr;
}

std::vector<int32_t> presetLines(const FilterSpec& spec, int frequency, int second) {
  // A low shelf at 100 Hz with gain -10 is stored as -10, then 100.
  if (spec.gainFirstInPreset) return {second, frequency};
  return {frequency, second};
}

int valueIndexOfLine(const FilterSpec& spec, int line) { return spec.gainFirstInPreset ? 1 - line : line; }

float filterRatio(int sampleRate, int frequencyHz) {
  // Divides in double and narrows once: 44100 over 50 gives 882. The frequency must not be zero;
  // the table's minimums keep it at 50 or more.
  return float(double(sampleRate) / double(frequencyHz));
}

int applyFilter(TransformActions& t, FilterKind kind, int sampleRate, int frequency, int second) {
  const float ratio = filterRatio(sampleRate, frequency);
  const float value = float(second);
  switch (kind) {
    case FilterKind::LowPass: return t.LowPassFilter(ratio, value);
    case FilterKind::HighPass: return t.HighPassFilter(ratio, value);
    case FilterKind::BandPass: return t.BandPassFilter(ratio, value);
    case FilterKind::Notch: return t.NotchFilter(ratio, value);
    case FilterKind::LowShelf: return t.LowShelfFilter(ratio, value, 100.0f);
    case FilterKind::HighShelf: return t.HighShelfFilter(ratio, value, 100.0f);
    // PeakEQ takes the gain before the ratio, unlike the other calls.
    case FilterKind::PeakEQ: return t.PeakEQFilter(value, ratio, 100.0f);
  }
  return 0;
}

}  // namespace editor::filters
