#pragma once
// A coarse min/max of the whole document, per channel, made once per document revision from the
// store's block summaries. Wide views (a whole long document) take their pixel columns from it
// instead of walking every summary of the document on each redraw; its size is fixed
// (kEntries per channel unless set otherwise), whatever the document's length.
#include "components/audio/SampleStore.h"

#include <cstdint>
#include <functional>
#include <vector>

class PeakOverview {
public:
  static constexpr int kEntries = 65536;
  // A column must span at least this many entries, so that entry edges blur it by 1/16 at most.
  static constexpr int kMinEntriesPerColumn = 16;

  // Forget what was made (another document).
  void clear();
  // The most entries per channel (a finer or coarser overview); applies from the next build.
  void setMaxEntries(int entries);
  int maxEntries() const { return maxEntries_; }
  // Makes the overview now (also when current), with rising percentages, 100 last.
  void rebuild(const audio::SampleStore& doc, const std::function<void(int percent)>& progress = {});
  // True when the overview was made from the document as it is now.
  bool isCurrent(const audio::SampleStore& doc) const { return revision_ == doc.revision() && total_ == doc.frames(); }
  // Entries per channel of the overview made last.
  int entries() const { return entries_; }
  // True when a view of `frames` over `columns` pixels can be drawn from the overview.
  bool covers(const audio::SampleStore& doc, int64_t frames, int columns) const;
  // Min/max of [start, start + frames) of one channel in `columns` parts (made first when stale).
  void columns(const audio::SampleStore& doc, int64_t start, int64_t frames, int channel, int columns,
               std::vector<audio::Peak>& out);

private:
  int entriesFor(int64_t total) const;
  void build(const audio::SampleStore& doc) { rebuild(doc); }

  uint64_t revision_ = ~0ull;
  int64_t total_ = 0;
  int entries_ = 0;
  int maxEntries_ = kEntries;
  std::vector<std::vector<audio::Peak>> channels_;
};
