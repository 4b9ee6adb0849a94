// libFuzzer entry of one harness: FUZZ_ENTRY names the reader's entry (fuzz/targets/Readers.h
// or the ID3 engine's editor/tools/fuzz/FuzzTargets.h).
#include "editor/tools/fuzz/FuzzTargets.h"
#include "fuzz/targets/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FUZZ_ENTRY(data, size); }
