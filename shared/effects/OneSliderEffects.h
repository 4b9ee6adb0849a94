#pragma once
// The effects of the one-slider window by effect code: how the window sets itself up for a code,
// the caption prefix its menu command puts in front, and the call Apply makes with the slider's
// whole-number value v.
#include <QString>
#include <cstdint>
#include <optional>

namespace editor {

class TransformActions;

struct OneSliderSetup {
  int32_t min = 0;
  int32_t max = 0;
  int32_t start = 0;
  QString unit;
};

// The set-up at load for the codes that open the window (1, 2, 4, 6..9, 11, 14, 15, 19, 20, 30).
std::optional<OneSliderSetup> oneSliderSetup(int code);
// What the opening command puts in front of the caption ("" for 11 and unknown codes).
QString oneSliderCaptionPrefix(int code);

// Whether Apply has an effect for this code (also 3, 10 and 18, which other commands store
// while the window is open), and whether it selects the whole sound first (all but 11).
bool oneSliderHasEffect(int code);
bool oneSliderSelectsFirst(int code);
// The call of the code's row with v; false when the code has none.
bool runOneSliderEffect(TransformActions& transform, int code, int32_t v);

}  // namespace editor
