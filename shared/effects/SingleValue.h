#pragma once
// The effect calls take the slider values as 32-bit floats (300 becomes 300.0).
#include <cstdint>

namespace editor {

inline float single(int32_t v) { return static_cast<float>(v); }

}  // namespace editor
