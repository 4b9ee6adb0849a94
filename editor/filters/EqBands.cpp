/*
 * Holds the tag and the caption of each equaliser band in two parallel tables, so an index must
 * mean the same band in both: index 5 is "1000" in one and "1 kHz" in the other.
 */
#include "editor/filters/EqBands.h"

namespace editor::filters {

const std::array<const char*, kEqBands>& eqBandTags() {
  static const std::array<const char*, kEqBands> tags{"31",   "62",   "125",  "250",  "500",   "1000",
                                                      "2000", "4000", "6000", "9000", "12000", "16000"};
  return tags;
}

const std::array<const char*, kEqBands>& eqBandCaptions() {
  static const std::array<const char*, kEqBands> captions{"31 Hz",  "62 Hz",  "125 Hz", "250 Hz",
                                                          "500 Hz", "1 kHz",  "2 kHz",  "4 kHz",
                                                          "6 kHz",  "9 kHz",  "12 kHz", "16 kHz"};
  return captions;
}

}  // namespace editor::filters
