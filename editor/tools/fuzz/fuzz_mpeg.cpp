// libFuzzer entry for the engine's mpeg reader.
#include "editor/tools/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return id3fuzz::FuzzMpeg(data, size);
}
