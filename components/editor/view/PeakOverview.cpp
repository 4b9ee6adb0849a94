/*
 * Reduces a document to a table of min/max entries per channel and draws pixel columns from it. A
 * caller can ask covers whether a view is wide enough, which needs no table, and then call
 * columns, which rebuilds a stale table before merging the entries under each pixel. The revision,
 * frame count, entry count and channel tables are set together by rebuild, and columns relies on
 * them agreeing.
 */
#include "components/editor/view/PeakOverview.h"

#include <algorithm>

// Every entry spans at least one summary, so none is left empty.
int PeakOverview::entriesFor(int64_t total) const {
  // A document shorter than one summary gets 0 entries, and covers then returns false.
  return int(std::min<int64_t>(maxEntries_, total / audio::SampleStore::kSummaryFrames));
}

void PeakOverview::setMaxEntries(int entries) {
  maxEntries_ = std::max(1, entries);
  clear();
}

void PeakOverview::clear() {
  // Resetting the revision makes the table count as stale, so the next columns call builds it
  // again; the old frame and entry counts may stay until then.
  revision_ = ~0ull;
  channels_.clear();
}

bool PeakOverview::covers(const audio::SampleStore& doc, int64_t frames, int columns) const {
  const int64_t total = doc.frames();
  const int n = entriesFor(total);
  // Testing n first also rules out a division by a zero total. With 65536 entries over 65,536,000
  // frames, a view 1000 pixels wide needs 16,000 entries, so at least 16,000,000 frames.
  return n > 0 && columns > 0 && frames * n / total >= int64_t(kMinEntriesPerColumn) * columns;
}

void PeakOverview::rebuild(const audio::SampleStore& doc, const std::function<void(int)>& progress) {
  // In parts, so that a long document reports its progress.
  constexpr int kParts = 10;
  revision_ = doc.revision();
  total_ = doc.frames();
  entries_ = entriesFor(total_);
  const int channels = doc.channels();
  channels_.assign(size_t(channels), std::vector<audio::Peak>(size_t(std::max(entries_, 0))));
  std::vector<std::vector<audio::Peak>> part;
  for (int k = 0; k < kParts; ++k) {
    // Neighbouring parts share an edge, so they leave no gap or overlap: 25 entries split into 0
    // to 2, 2 to 5 and so on. With fewer than ten entries some parts are empty and are skipped.
    const int64_t e0 = int64_t(entries_) * k / kParts, e1 = int64_t(entries_) * (k + 1) / kParts;
    if (e1 > e0 && channels > 0) {
      const int64_t f0 = e0 * total_ / entries_, f1 = e1 * total_ / entries_;
      // Parts whose edges cut summaries could fall under a summary per entry: never read samples.
      if ((f1 - f0) / (e1 - e0) >= audio::SampleStore::kSummaryFrames) doc.peaks(f0, f1 - f0, int(e1 - e0), part);
      else doc.summaryPeaks(f0, f1 - f0, int(e1 - e0), part);
      for (int ch = 0; ch < channels; ++ch)
        std::copy(part[size_t(ch)].begin(), part[size_t(ch)].end(), channels_[size_t(ch)].begin() + e0);
    }
    if (progress && channels > 0) progress((k + 1) * 100 / kParts);
  }
  if (progress && channels == 0) progress(100);
}

void PeakOverview::columns(const audio::SampleStore& doc, int64_t start, int64_t frames, int channel, int columns,
                           std::vector<audio::Peak>& out) {
  // Sizing the output before the checks gives the caller one peak per column even on an early
  // return; columns past the document's end keep the default peak.
  out.assign(size_t(std::max(columns, 0)), audio::Peak{});
  if (revision_ != doc.revision() || total_ != doc.frames()) build(doc);
  if (channel < 0 || channel >= int(channels_.size()) || entries_ <= 0 || frames <= 0) return;
  const std::vector<audio::Peak>& e = channels_[size_t(channel)];
  // The upper clamp is the entry count itself, not the last index, so a column starting past the
  // end can be recognised and ends the loop.
  auto entryOf = [&](int64_t frame) { return std::clamp<int64_t>(frame * entries_ / total_, 0, entries_); };
  for (int c = 0; c < columns; ++c) {
    const int64_t e0 = entryOf(start + frames * c / columns);
    // A column narrower than one entry would otherwise get an empty span; this makes it use the
    // entry it falls in.
    const int64_t e1 = std::max(e0 + 1, entryOf(start + frames * (c + 1) / columns));
    if (e0 >= entries_) break;
    audio::Peak p = e[size_t(e0)];
    for (int64_t k = e0 + 1; k < std::min<int64_t>(e1, entries_); ++k)
      p = audio::Peak{std::min(p.min, e[size_t(k)].min), std::max(p.max, e[size_t(k)].max)};
    out[size_t(c)] = p;
  }
}
