#pragma once
// The editor control's Position object: cursor, selection, visible range and the
// sample/millisecond conversions. Positions are frames of the document.
//
// Selection model: the cursor stands at the selection's start. With nothing selected the start,
// the end and the cursor are one position, so setting any of them moves all three (setting
// EndSelect to TotalSamples puts the next insertion at the end). With a selection, StartSelect
// moves the start (and the cursor), EndSelect the end, CurrentPosition only the cursor.
// Values are clamped to 0..TotalSamples; a start after the end reads back in order.
#include <cstdint>

class AudioEditor2;

class EditorPosition {
public:
  explicit EditorPosition(AudioEditor2& editor) : editor_(editor) {}

  // While the editor records: the cursor plus the length recorded so far.
  int64_t CurrentPosition() const;
  void setCurrentPosition(int64_t samples);
  int64_t StartSelect() const;
  void setStartSelect(int64_t samples);
  int64_t EndSelect() const;
  void setEndSelect(int64_t samples);
  // True while a selection of at least one sample is shown.
  bool Selected() const;
  // True shows the selection between StartSelect and EndSelect; False clears it to the cursor.
  void setSelected(bool on);
  // 0 = nothing loaded.
  int64_t TotalSamples() const;

  // Milliseconds, rounded to the nearest.
  int64_t SamplesToSec(int64_t samples) const;
  int64_t SecToSamples(int64_t milliseconds) const;

  // The visible part of the view.
  int64_t RangeStart() const { return rangeStart_; }
  void setRangeStart(int64_t samples);
  int64_t RangeEnd() const { return rangeEnd_; }
  void setRangeEnd(int64_t samples);

  // Moves the cursor (and the view) to marker n, 1-based; false when there is none.
  bool Locate(int n);

  // --- for the editor ---
  // The document changed length: keep every position inside it.
  void clampToDocument();
  // Back to the start with nothing selected (new document).
  void reset();
  // The user moved the cursor or selection in the view (raises SelectionChanged).
  void setFromView(int64_t cursor, int64_t start, int64_t end, bool selected);
  // The view scrolled or zoomed: remember what it shows.
  void storeRange(int64_t start, int64_t end);

private:
  int64_t clamp(int64_t v) const;
  void place(int64_t cursor, int64_t start, int64_t end, bool selected);

  AudioEditor2& editor_;
  int64_t cursor_ = 0, start_ = 0, end_ = 0;
  bool selected_ = false;
  int64_t rangeStart_ = 0, rangeEnd_ = 0;
};
