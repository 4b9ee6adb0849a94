/*
 * Keeps a visible range valid while it is moved, zoomed or given a new document length. The
 * changing calls end in place, which limits the length first and then shifts the start, so a range
 * near an edge slides inside instead of shrinking.
 */
#include "components/editor/view/ViewRange.h"

#include <algorithm>
#include <cmath>

int64_t ViewRange::leastFrames() const { return std::min(kMinFrames, total_); }

// Length clamped to [least, total], start moved so the range lies inside the document.
bool ViewRange::place(int64_t start, int64_t frames) {
  frames = std::clamp(frames, leastFrames(), total_);
  start = std::clamp<int64_t>(start, 0, total_ - frames);
  if (start == start_ && start + frames == end_) return false;
  start_ = start;
  end_ = start + frames;
  return true;
}

bool ViewRange::setTotal(int64_t total) {
  total = std::max<int64_t>(total, 0);
  // Must be read before total_ changes, since isFull compares against it.
  const bool wasFull = isFull();
  if (total == total_) return false;
  total_ = total;
  if (wasFull) place(0, total_);
  else place(start_, frames());
  return true;
}

bool ViewRange::show(int64_t a, int64_t b) {
  if (a > b) std::swap(a, b);
  a = std::clamp<int64_t>(a, 0, total_);
  b = std::clamp<int64_t>(b, 0, total_);
  int64_t len = b - a;
  if (len < leastFrames()) {  // widened around its middle
    len = leastFrames();
    // With 1000 frames in total, show(100, 104) becomes 16 frames from 102 - 8, which is [94,
    // 110).
    a = (a + b) / 2 - len / 2;
  }
  return place(a, len);
}

bool ViewRange::setStart(int64_t s) {
  const int64_t len = frames();
  // On a view of [0, 100), a start of 500 lies past the end and gives [500, 600).
  return s < end_ ? show(s, end_) : show(s, s + len);
}

bool ViewRange::setEnd(int64_t e) {
  const int64_t len = frames();
  return e > start_ ? show(start_, e) : show(e - len, e);
}

bool ViewRange::zoomIn(int64_t centre) {
  const int64_t half = std::max(frames() / 2, leastFrames());
  return place(centre - half / 2, half);
}

bool ViewRange::zoomOut() {
  const int64_t twice = std::min(frames() * 2, total_);
  return place((start_ + end_) / 2 - twice / 2, twice);
}

int64_t frameAtPixel(const ViewRange& range, double x, int width) {
  if (width <= 0) return range.start();
  const double f = range.start() + x * double(range.frames()) / width;
  // The result can equal end(), which is one past the last visible frame.
  return std::clamp<int64_t>(std::llround(f), range.start(), range.end());
}

double pixelOfFrame(const ViewRange& range, int64_t frame, int width) {
  if (range.frames() <= 0) return 0;
  return double(frame - range.start()) * width / double(range.frames());
}
