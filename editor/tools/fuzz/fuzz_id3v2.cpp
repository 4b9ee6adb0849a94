// libFuzzer entry for the engine's id3v2 reader.
#include "editor/tools/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return id3fuzz::FuzzID3v2(data, size);
}
