/*
 * Holds the cursor, selection and visible range as frame positions. The cursor and selection
 * setters all go through place(), which clamps, stores, updates the view and then raises
 * SelectionChanged; the visible range is stored separately and shown through showRange. The editor
 * supplies the document whose length bounds them all.
 */
#include "components/editor/EditorPosition.h"

#include "components/editor/AudioEditor2.h"

#include <algorithm>
#include <cmath>

int64_t EditorPosition::clamp(int64_t v) const { return std::clamp<int64_t>(v, 0, TotalSamples()); }

int64_t EditorPosition::TotalSamples() const { return editor_.document().frames(); }

void EditorPosition::place(int64_t cursor, int64_t start, int64_t end, bool selected) {
  cursor = clamp(cursor);
  start = clamp(start);
  end = clamp(end);
  // Compared after clamping, so a request that changes nothing neither redraws nor signals. The
  // fields are stored before the calls below, so listeners read the new state.
  if (cursor == cursor_ && start == start_ && end == end_ && selected == selected_) return;
  cursor_ = cursor;
  start_ = start;
  end_ = end;
  selected_ = selected;
  editor_.syncView();
  Q_EMIT editor_.SelectionChanged();
}

void EditorPosition::setFromView(int64_t cursor, int64_t start, int64_t end, bool selected) {
  place(cursor, start, end, selected);
}

void EditorPosition::storeRange(int64_t start, int64_t end) {
  rangeStart_ = clamp(start);
  rangeEnd_ = clamp(end);
}

int64_t EditorPosition::CurrentPosition() const {
  return editor_.recording() ? editor_.recordingPosition() : cursor_;
}

void EditorPosition::setCurrentPosition(int64_t samples) {
  if (selected_) place(samples, start_, end_, true);
  else place(samples, samples, samples, false);
}

// start_ and end_ may be stored in reverse, for example after a start set beyond the end; readers
// get them in order.
int64_t EditorPosition::StartSelect() const { return std::min(start_, end_); }
int64_t EditorPosition::EndSelect() const { return std::max(start_, end_); }

void EditorPosition::setStartSelect(int64_t samples) {
  if (selected_) place(samples, samples, end_, true);
  else place(samples, samples, samples, false);
}

void EditorPosition::setEndSelect(int64_t samples) {
  if (selected_) place(cursor_, start_, samples, true);
  else place(samples, samples, samples, false);
}

// The flag alone is not enough: between setSelected(true) and the setting of the bounds it is on
// with an empty range.
bool EditorPosition::Selected() const { return selected_ && start_ != end_; }

void EditorPosition::setSelected(bool on) {
  if (on) place(cursor_, start_, end_, true);
  else place(cursor_, cursor_, cursor_, false);
}

// The result is in milliseconds: 22050 frames at 44100 Hz give 500.
int64_t EditorPosition::SamplesToSec(int64_t samples) const {
  const int rate = editor_.document().sampleRate();
  return int64_t(std::llround(double(samples) * 1000.0 / rate));
}

int64_t EditorPosition::SecToSamples(int64_t milliseconds) const {
  const int rate = editor_.document().sampleRate();
  return int64_t(std::llround(double(milliseconds) * rate / 1000.0));
}

void EditorPosition::setRangeStart(int64_t samples) {
  rangeStart_ = clamp(samples);
  // Shows at least one frame: a start of 500 with an end of 300 is shown as 500..501.
  editor_.showRange(rangeStart_, std::max(rangeStart_ + 1, rangeEnd_));
}
void EditorPosition::setRangeEnd(int64_t samples) {
  rangeEnd_ = clamp(samples);
  editor_.showRange(rangeStart_, rangeEnd_);
}

bool EditorPosition::Locate(int n) {
  EditorMarkers& markers = editor_.Markers();
  if (n < 1 || n > markers.Count()) return false;
  // Position() reads the current marker, so marker n is made current for the reading and the
  // former one is put back.
  const int keep = markers.Current();
  markers.setCurrent(n);
  const int64_t at = markers.Position();
  markers.setCurrent(keep);
  place(at, at, at, false);
  // Bring it into view when it lies outside the visible range.
  if (at < rangeStart_ || at > rangeEnd_) {
    // Centres the marker and keeps the width: a view of 0..1000 and a marker at 5000 give
    // 4500..5500. If the document ends at 5200, the range is cut to 4500..5200.
    const int64_t width = std::max<int64_t>(rangeEnd_ - rangeStart_, 0);
    rangeStart_ = clamp(at - width / 2);
    rangeEnd_ = clamp(rangeStart_ + width);
    editor_.showRange(rangeStart_, rangeEnd_);
  }
  return true;
}

void EditorPosition::clampToDocument() {
  // The range is corrected before place(), which updates the view and may signal, so nobody reads
  // a range past the new end.
  rangeStart_ = clamp(rangeStart_);
  rangeEnd_ = clamp(rangeEnd_);
  place(cursor_, start_, end_, selected_);
}

void EditorPosition::reset() {
  rangeStart_ = 0;
  rangeEnd_ = TotalSamples();
  place(0, 0, 0, false);
}
