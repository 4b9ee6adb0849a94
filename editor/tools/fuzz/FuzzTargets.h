#pragma once
// One entry per engine reader, shared by the libFuzzer harnesses and the corpus replay test.
// Each writes the input to a scratch file, runs the reader (and, for ID3v2, a rewrite with
// carried frames) and aborts when an invariant of the engine breaks.
#include <cstddef>
#include <cstdint>

namespace id3fuzz {

int FuzzID3v1(const uint8_t* data, size_t size);
int FuzzID3v2(const uint8_t* data, size_t size);
int FuzzMpeg(const uint8_t* data, size_t size);

}  // namespace id3fuzz
