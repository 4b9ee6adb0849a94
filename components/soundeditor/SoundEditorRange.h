#pragma once
// Ranges of the sound editor's calls: (begin, end) in frames, end -1 = to the end. Values past
// either end are clamped and a reversed range is empty; none is an error.
#include <algorithm>
#include <cstdint>

namespace soundeditor {

struct FrameRange {
  int64_t begin = 0;
  int64_t end = 0;
  int64_t length() const { return end - begin; }
};

inline FrameRange clampRange(int64_t begin, int64_t end, int64_t total) {
  if (end < 0) end = total;
  begin = std::clamp<int64_t>(begin, 0, total);
  end = std::clamp<int64_t>(end, begin, total);
  return {begin, end};
}

}  // namespace soundeditor
