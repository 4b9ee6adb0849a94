#pragma once
// The editor control's Markers object: a 1-based list of markers in position order, with a
// current marker that Position, Length and Label read. A marker with Length 0 is a point.
// New and Open clear the list.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class EditorMarkers {
public:
  int Count() const { return int(markers_.size()); }
  // 0 when there are none; set clamps to 1..Count.
  int Current() const { return current_; }
  void setCurrent(int n);
  int64_t Position() const;
  int64_t Length() const;
  QString Label() const;

  // Adds a marker and makes it the current one; the last six arguments are accepted and unused.
  // Returns its number.
  int Add(int64_t start, int64_t length, const QString& label, const QString& = {}, const QString& = {}, int = 0,
          int = 0, int = 0, int = 0);
  // Removes the current marker; false when there is none.
  bool Remove();

  // --- for the editor ---
  void clear();
  // Called after every change of the list (the view draws the markers).
  void setOnChange(std::function<void()> fn) { onChange_ = std::move(fn); }
  int64_t positionOf(int n) const { return markers_[n - 1].start; }
  int64_t lengthOf(int n) const { return markers_[n - 1].length; }
  // Keeps every marker inside a document of `frames` frames.
  void clampTo(int64_t frames);

private:
  struct Marker {
    int64_t start;
    int64_t length;
    QString label;
  };
  const Marker* current() const { return current_ >= 1 ? &markers_[current_ - 1] : nullptr; }
  void changed() {
    if (onChange_) onChange_();
  }
  std::vector<Marker> markers_;
  int current_ = 0;
  std::function<void()> onChange_;
};
