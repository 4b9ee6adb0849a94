#include "components/editor/view/PeakOverview.h"

#include <algorithm>

// Every entry spans at least one summary, so none is left empty.
int PeakOverview::entriesFor(int64_t total) {
  return int(std::min<int64_t>(kEntries, total / audio::SampleStore::kSummaryFrames));
}

void PeakOverview::clear() {
  revision_ = ~0ull;
  channels_.clear();
}

bool PeakOverview::covers(const audio::SampleStore& doc, int64_t frames, int columns) const {
  const int64_t total = doc.frames();
  const int n = entriesFor(total);
  return n > 0 && columns > 0 && frames * n / total >= int64_t(kMinEntriesPerColumn) * columns;
}

void PeakOverview::build(const audio::SampleStore& doc) {
  revision_ = doc.revision();
  total_ = doc.frames();
  entries_ = entriesFor(total_);
  channels_.assign(size_t(doc.channels()), {});
  for (int ch = 0; ch < doc.channels(); ++ch) doc.peaks(0, total_, ch, entries_, channels_[size_t(ch)]);
}

void PeakOverview::columns(const audio::SampleStore& doc, int64_t start, int64_t frames, int channel, int columns,
                           std::vector<audio::Peak>& out) {
  out.assign(size_t(std::max(columns, 0)), audio::Peak{});
  if (revision_ != doc.revision() || total_ != doc.frames()) build(doc);
  if (channel < 0 || channel >= int(channels_.size()) || entries_ <= 0 || frames <= 0) return;
  const std::vector<audio::Peak>& e = channels_[size_t(channel)];
  auto entryOf = [&](int64_t frame) { return std::clamp<int64_t>(frame * entries_ / total_, 0, entries_); };
  for (int c = 0; c < columns; ++c) {
    const int64_t e0 = entryOf(start + frames * c / columns);
    const int64_t e1 = std::max(e0 + 1, entryOf(start + frames * (c + 1) / columns));
    if (e0 >= entries_) break;
    audio::Peak p = e[size_t(e0)];
    for (int64_t k = e0 + 1; k < std::min<int64_t>(e1, entries_); ++k)
      p = audio::Peak{std::min(p.min, e[size_t(k)].min), std::max(p.max, e[size_t(k)].max)};
    out[size_t(c)] = p;
  }
}
