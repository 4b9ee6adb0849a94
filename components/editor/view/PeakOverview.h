#pragma once
// A coarse min/max of the whole document, per channel, made once per document revision from the
// store's block summaries. Wide views (a whole long document) take their pixel columns from it
// instead of walking every summary of the document on each redraw; its size is fixed
// (kEntries per channel), whatever the document's length.
#include "components/audio/SampleStore.h"

#include <cstdint>
#include <vector>

class PeakOverview {
public:
  static constexpr int kEntries = 65536;
  // A column must span at least this many entries, so that entry edges blur it by 1/16 at most.
  static constexpr int kMinEntriesPerColumn = 16;

  // Forget what was made (another document).
  void clear();
  // True when a view of `frames` over `columns` pixels can be drawn from the overview.
  bool covers(const audio::SampleStore& doc, int64_t frames, int columns) const;
  // Min/max of [start, start + frames) of one channel in `columns` parts (made first when stale).
  void columns(const audio::SampleStore& doc, int64_t start, int64_t frames, int channel, int columns,
               std::vector<audio::Peak>& out);

private:
  static int entriesFor(int64_t total);
  void build(const audio::SampleStore& doc);

  uint64_t revision_ = ~0ull;
  int64_t total_ = 0;
  int entries_ = 0;
  std::vector<std::vector<audio::Peak>> channels_;
};
