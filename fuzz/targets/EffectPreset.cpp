/*
 * Loads arbitrary bytes as a preset of at most 64 values, and saves any values found under a
 * second name to compare them.
 */
#include "shared/effects/PresetStore.h"
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"

namespace readerfuzz {

int EffectPreset(const uint8_t* data, size_t size) {
  putScratch(QStringLiteral("preset"), data, size);
  // The store opens the folder putScratch wrote to.
  const editor::PresetStore store(scratchFolder());
  const std::vector<int32_t> values = store.load(QStringLiteral("preset"), 64);
  check(values.size() <= 64);
  // What was read is written and read back unchanged.
  if (!values.empty()) {
    check(store.save(QStringLiteral("again"), values));
    check(store.load(QStringLiteral("again"), 64) == values);
  }
  return 0;
}

}  // namespace readerfuzz
