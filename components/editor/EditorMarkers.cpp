/*
 * Keeps the markers sorted by start and current_ valid: 0 for an empty list, else 1..Count. Edits
 * of the list end in changed(), which runs the callback after both are consistent; choosing
 * another current marker does not.
 */
#include "components/editor/EditorMarkers.h"

#include <algorithm>

void EditorMarkers::setCurrent(int n) { current_ = markers_.empty() ? 0 : std::clamp(n, 1, Count()); }

int64_t EditorMarkers::Position() const { return current() ? current()->start : 0; }
int64_t EditorMarkers::Length() const { return current() ? current()->length : 0; }
QString EditorMarkers::Label() const { return current() ? current()->label : QString(); }

int EditorMarkers::Add(int64_t start, int64_t length, const QString& label, const QString&, const QString&, int, int,
                       int, int) {
  Marker m{std::max<int64_t>(start, 0), std::max<int64_t>(length, 0), label};
  // After markers at the same place, so equal positions keep the order they were added in.
  auto at = std::upper_bound(markers_.begin(), markers_.end(), m.start,
                             [](int64_t s, const Marker& x) { return s < x.start; });
  // Computed before the insert, which may invalidate the iterator. With starts 100, 200, 200, a
  // new 200 becomes number 4.
  current_ = int(at - markers_.begin()) + 1;
  markers_.insert(at, m);
  changed();
  return current_;
}

bool EditorMarkers::Remove() {
  if (!current()) return false;
  markers_.erase(markers_.begin() + (current_ - 1));
  // The number stays, so the following marker becomes current; removing the last steps back, to 0
  // when none remain.
  current_ = std::min(current_, Count());
  changed();
  return true;
}

void EditorMarkers::clear() {
  markers_.clear();
  current_ = 0;
  changed();
}

void EditorMarkers::clampTo(int64_t frames) {
  for (Marker& m : markers_) {
    // The start is cut first because the length depends on it: in 1000 frames, 900+300 becomes
    // 900+100 and 1200+50 becomes 1000+0.
    m.start = std::min(m.start, frames);
    m.length = std::min(m.length, frames - m.start);
  }
  changed();
}
