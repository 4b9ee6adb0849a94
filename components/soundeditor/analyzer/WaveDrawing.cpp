/*
 * Paints a WaveRequest in layers: background, then peaks, then selection, marks and playback line.
 * pixelOf is the one mapping from positions to pixels, and both the peaks and the lines go through
 * it, so they line up at any zoom. Peaks are fetched for the columns that overlap the sound, one
 * set per lane, from the overview or the store's summaries. No state is kept between calls.
 */
#include "components/soundeditor/analyzer/WaveDrawing.h"

#include <algorithm>
#include <cmath>

namespace soundeditor {

namespace {

// The lanes of a stereo view: which channels each lane mixes.
std::vector<std::vector<int>> lanesOf(int stereoView, int channels) {
  // A sound with one channel gets one lane whatever view is asked for, so channel 1 is not
  // requested where it does not exist.
  if (channels <= 1) return {{0}};
  switch (stereoView) {
    case ViewLeftChannel: return {{0}};
    case ViewRightChannel: return {{1}};
    case ViewMixedChannels: return {{0, 1}};
    default: return {{0}, {1}};
  }
}

// Peaks of one channel for `columns` columns covering [from, to) (inside the sound).
void channelPeaks(const WaveRequest& r, int channel, int64_t from, int64_t to, int columns,
                  std::vector<audio::Peak>& out) {
  if (r.overview && r.overview->covers(*r.store, to - from, columns))
    r.overview->columns(*r.store, from, to - from, channel, columns, out);
  else
    r.store->summaryPeaks(from, to - from, channel, columns, out);
}

// Lane peaks: a mixed lane takes the average of its channels' peaks.
std::vector<audio::Peak> lanePeaks(const WaveRequest& r, const std::vector<int>& channels, int64_t from, int64_t to,
                                   int columns) {
  std::vector<audio::Peak> sum(static_cast<size_t>(columns)), one;
  for (int ch : channels) {
    channelPeaks(r, ch, from, to, columns, one);
    for (size_t c = 0; c < sum.size() && c < one.size(); ++c) {
      // Left and right maxima of 0.8 and 0.4 give 0.6. This averages the peaks, not the samples,
      // so opposite phases do not cancel out.
      sum[c].min += one[c].min / float(channels.size());
      sum[c].max += one[c].max / float(channels.size());
    }
  }
  return sum;
}

QColor halfway(const QColor& a, const QColor& b) {
  return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

void drawPeaks(QPainter& p, const WaveRequest& r) {
  const int64_t total = r.store->frames();
  const int w = r.area.width();
  const double span = r.end - r.begin;
  // Written as !(span > 0) so that a NaN span is turned away as well.
  if (total <= 0 || w <= 0 || !(span > 0)) return;
  // The columns that reach into the sound.
  const int c0 = std::clamp(int(std::floor(pixelOf(r, 0))), 0, w);
  const int c1 = std::clamp(int(std::ceil(pixelOf(r, double(total)))), 0, w);
  if (c1 <= c0) return;
  // Turns the clipped columns back into frames, rounding outwards so that partly covered frames
  // count. With begin -100, end 300, 400 pixels and 200 frames, c0 is 100 and c1 is 300, which
  // gives 0..200.
  const int64_t from = std::clamp<int64_t>(int64_t(std::floor(r.begin + span * c0 / w)), 0, total);
  const int64_t to = std::clamp<int64_t>(int64_t(std::ceil(r.begin + span * c1 / w)), from, total);
  if (to <= from) return;
  const auto lanes = lanesOf(r.stereoView, r.store->channels());
  const int count = int(lanes.size());
  const double gain = r.look.verticalZoom;
  const QColor full = r.look.waveform, half = halfway(r.look.waveform, r.look.background);
  for (int i = 0; i < count; ++i) {
    // Both edges come from the same division, so lanes meet without gap or overlap: a height of
    // 101 splits into rows 0..49 and 50..100.
    const int top = r.area.top() + r.area.height() * i / count;
    const int bottom = r.area.top() + r.area.height() * (i + 1) / count - 1;
    const double mid = (top + bottom) / 2.0, halfHeight = std::max(1.0, (bottom - top) / 2.0);
    // Clamped to the lane, so a peak enlarged by the gain flattens at the edge and does not run
    // into the neighbouring lane.
    auto row = [&](double v) { return int(std::lround(std::clamp(mid - v * gain * halfHeight, double(top), double(bottom)))); };
    const std::vector<audio::Peak> peaks = lanePeaks(r, lanes[size_t(i)], from, to, c1 - c0);
    QVector<QLine> outer, inner;
    for (int c = 0; c < int(peaks.size()); ++c) {
      // The first peak belongs to column c0, not to the left edge of the area.
      const int x = r.area.left() + c0 + c;
      const audio::Peak& pk = peaks[size_t(c)];
      outer.append(QLine(x, row(pk.max), x, row(pk.min)));
      if (r.look.halfColourPeaks) inner.append(QLine(x, row(pk.max / 2), x, row(pk.min / 2)));
    }
    // With half colour the outer half of each peak is drawn between wave and background colour.
    p.setPen(r.look.halfColourPeaks ? half : full);
    // The outer lines span the full peak and go first; the inner ones then cover their middle
    // half. Without half colour the inner list is empty.
    p.drawLines(outer);
    p.setPen(full);
    p.drawLines(inner);
  }
}

void drawLine(QPainter& p, const WaveRequest& r, double position, const QColor& colour, Qt::PenStyle style,
              int width) {
  const double x = pixelOf(r, position);
  if (x < 0 || x > r.area.width()) return;
  QPen pen(colour, width, style);
  p.setPen(pen);
  // The end of the range maps to x = width, one past the last column, and is drawn in the last
  // one. In a 400-pixel area x 400 lands on column 399.
  const int X = std::min(r.area.left() + int(x), r.area.right());
  p.drawLine(X, r.area.top(), X, r.area.bottom());
}

void drawOverlay(QPainter& p, const WaveRequest& r) {
  const WaveOverlay& o = r.overlay;
  if (o.selected) {
    // Rounding outwards lets a selection that falls within a single pixel still tint that column.
    // Ends outside the range are held at the edges, so a partly visible selection is tinted up to
    // there.
    const int a = std::clamp(int(std::floor(pixelOf(r, double(o.selectionBegin)))), 0, r.area.width());
    const int b = std::clamp(int(std::ceil(pixelOf(r, double(o.selectionEnd)))), 0, r.area.width());
    QColor veil = r.look.positionLine;
    // Half transparent, because the veil is laid over peaks that are already drawn.
    veil.setAlpha(70);
    if (b > a) p.fillRect(QRect(r.area.left() + a, r.area.top(), b - a, r.area.height()), veil);
    drawLine(p, r, double(o.selectionBegin), r.look.positionLine, r.look.positionLineStyle, 1);
    drawLine(p, r, double(o.selectionEnd), r.look.positionLine, r.look.positionLineStyle, 1);
  } else if (o.cursor >= 0) {
    drawLine(p, r, double(o.cursor), r.look.positionLine, r.look.positionLineStyle, 1);
  }
  if (o.lines)
    for (const VerticalLine& l : *o.lines)
      drawLine(p, r, double(l.position), colourOf(l.colour), lineStyleOf(l.style), std::max(1, l.width));
  // Drawn last, so the playback line stays on top of marks and selection.
  if (o.playback >= 0 && r.look.playbackLineShown)
    drawLine(p, r, double(o.playback), r.look.playbackLine, r.look.playbackLineStyle, 1);
}

}  // namespace

double pixelOf(const WaveRequest& r, double position) {
  const double span = r.end - r.begin;
  // The result is not limited to the area: positions outside the range give values below 0 or
  // above the width, and callers clamp or skip them. With 1000..3000 over 500 pixels, 1500 gives
  // 125. An empty span gives 0 in place of a division by zero.
  return span > 0 ? (position - r.begin) * r.area.width() / span : 0;
}

void drawWave(QPainter& p, const WaveRequest& r) {
  if (r.area.isEmpty()) return;
  p.save();
  // Wide marks near an edge would otherwise spill out of the area. The save and restore around it
  // give the caller's painter its own clip and pen back.
  p.setClipRect(r.area);
  if (r.fillBackground) p.fillRect(r.area, r.look.background);
  if (r.store && r.store->frames() > 0) drawPeaks(p, r);
  drawOverlay(p, r);
  p.restore();
}

}  // namespace soundeditor
