/*
 * Loads arbitrary bytes as a preset list and checks that each preset that can be extracted stays
 * within fixed ranges.
 */
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"
#include "generator/engine/PresetsFile.h"

namespace readerfuzz {

int GeneratorPresets(const uint8_t* data, size_t size) {
  const auto list = morquel::PresetsList::load(putScratch(QStringLiteral("Presets.txt"), data, size));
  // Malformed content must still give a list, even if it has no usable presets.
  check(list.has_value());
  for (const QString& name : list->names()) {
    // A listed name may have no usable values, which is allowed.
    const auto v = list->extract(name);
    if (!v) continue;
    // What extract gives the window must be what its controls accept.
    check(v->formula >= 1 && v->formula <= 19 && v->rampKind >= 0 && v->rampKind <= 2);
    check(v->echoCount >= 1 && v->echoCount <= 32 && v->repeatCount >= 2 && v->repeatCount <= 32);
    check(v->frequency >= 5 && v->frequency <= 8000 && v->rateStep >= 1 && v->rateStep <= 4);
    check(v->bitsIndex == 0 || v->bitsIndex == 1);
  }
  return 0;
}

}  // namespace readerfuzz
