#pragma once
// The visible part of a document, in frames: [start, end). Zooming halves or doubles it around
// a centre; it never goes past the document or below kMinFrames (fewer frames when the document
// is shorter). Every call returns true when the range changed.
#include <cstdint>

class ViewRange {
public:
  static constexpr int64_t kMinFrames = 16;

  int64_t total() const { return total_; }
  int64_t start() const { return start_; }
  int64_t end() const { return end_; }
  int64_t frames() const { return end_ - start_; }
  bool isFull() const { return start_ == 0 && end_ == total_; }

  // A new document length: a full view stays full, any other view is kept inside the document.
  bool setTotal(int64_t total);
  // Shows [start, end) (either order), widened to the least zoom and moved inside the document.
  bool show(int64_t start, int64_t end);
  // Moves one edge; an edge pushed past the other carries the view's length along, so that
  // setting the start and then the end of a later stretch shows that stretch.
  bool setStart(int64_t start);
  bool setEnd(int64_t end);
  bool zoomIn(int64_t centre);
  bool zoomOut();
  bool zoomFull() { return show(0, total_); }

private:
  int64_t leastFrames() const;
  bool place(int64_t start, int64_t frames);

  int64_t total_ = 0, start_ = 0, end_ = 0;
};

// Pixel column <-> frame for a view of `width` pixels showing `range`.
int64_t frameAtPixel(const ViewRange& range, double x, int width);
double pixelOfFrame(const ViewRange& range, int64_t frame, int width);
