/*
 * Draws the channels of a sample document as stacked lanes with rulers, markers, selection and
 * cursor, and turns mouse input into selection and range changes. The range and zoom methods first
 * call syncDocument, then change range_ and hand the result to rangeMoved, which repaints and
 * signals. Screen and saved image share paintView, which takes peaks, samples and spectra from
 * caches keyed by document revision and visible range. A timer compares revisions, so changes to
 * the document's content show up without a call to the view.
 */
#include "components/editor/view/WaveformView.h"

#include "components/editor/view/ScaleTicks.h"
#include "components/editor/view/ShortTimeFft.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kRulerHeight = 18;    // horizontal ruler, pixels
constexpr int kRulerWidth = 46;     // vertical ruler, pixels
constexpr int kTickSpacingX = 90;   // least distance between two time marks, pixels
constexpr int kTickSpacingY = 22;   // least distance between two level marks, pixels
constexpr int kDragStart = 3;       // pixels the mouse moves before a press becomes a drag
constexpr int kTwipsPerPixel = 15;  // the programs' geometry unit at 96 dpi
constexpr int kSpectrumSize = 512;  // samples per spectrum column
constexpr float kSpectrumFloorDb = -96.f;
constexpr double kMaxFitGain = 1000;  // vertical fit of a near-silent view stops here

// A colour number (red in the low byte; top bit set = a system colour) as a Qt colour.
QColor toColor(uint32_t n, const QPalette& pal) {
  // The low byte of a system colour is an index, looked up in the palette; an index not listed
  // here falls back to the window text colour.
  if (n & 0x80000000u) {
    switch (n & 0xFF) {
      case 0x05: return pal.color(QPalette::Base);
      case 0x0D: return pal.color(QPalette::Highlight);
      case 0x0E: return pal.color(QPalette::HighlightedText);
      case 0x0F: return pal.color(QPalette::Button);
      case 0x12: return pal.color(QPalette::ButtonText);
      default: return pal.color(QPalette::WindowText);
    }
  }
  return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// Black or white, whichever reads better on `back`.
QColor inkOn(const QColor& back) { return qGray(back.rgb()) > 128 ? Qt::black : Qt::white; }

QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

int shiftState(Qt::KeyboardModifiers m) {
  // The bits add up: Shift with Alt gives 5.
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int buttonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Pixel row of amplitude `v` in a lane whose middle is `mid` and half height `half`.
int rowOf(double v, double gain, double mid, double half, const QRect& lane) {
  const double y = mid - v * gain * half;
  // A sample too loud for the gain is cut at the lane's edge, so it can't run into the
  // neighbouring lane.
  return int(std::clamp(y, double(lane.top()), double(lane.bottom())));
}

}  // namespace

// The lanes of the wave area, one per channel, top to bottom.
struct WaveformView::Lanes {
  QRect area;
  int count = 1;
  QRect lane(int i) const {
    // Both edges come from the whole height, so rounding leaves no gap between lanes: 101 pixels
    // and two lanes give heights of 50 and 51.
    const int top = area.top() + area.height() * i / count;
    const int bottom = area.top() + area.height() * (i + 1) / count;
    return QRect(area.left(), top, area.width(), bottom - top);
  }
  double mid(int i) const { return lane(i).top() + lane(i).height() / 2.0; }
  // One pixel short of the real half, so that full amplitude at gain 1 reaches rows 1 and 99 of a
  // lane 100 pixels high.
  double half(int i) const { return std::max(1.0, lane(i).height() / 2.0 - 1); }
};

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the widget before a paint with this attribute, so paintView has to cover the
  // whole surface; its first fill does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  colors_.changed = [this] { changedAppearance(); };
  horizontalScale_.changed = [this] { changedAppearance(); };
  verticalScale_.changed = [this] { changedAppearance(); };
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, [this] {
    // seenRevision_ is what syncDocument last took in, so an unchanged document costs one
    // comparison per tick.
    if (document_ && revision() != seenRevision_) refresh();
  });
}

WaveformView::~WaveformView() = default;

// ---- document ---------------------------------------------------------------------------

void WaveformView::setDocument(const audio::SampleStore* document) {
  // The pointer is kept and read by the timer and by painting, so the document must stay alive
  // until another one or null is set.
  document_ = document;
  // A value meant to match no real revision, which gets syncDocument past its early return.
  seenRevision_ = ~0ull;
  // The caches are emptied because their keys hold a revision and a range but not the document; a
  // second document with equal numbers would otherwise show the first one's data.
  peakCache_ = {};
  overview_.clear();
  sampleCache_ = {};
  spectrumCache_ = {};
  // An empty range counts as full, so the setTotal inside syncDocument opens the new document in
  // full view.
  range_.setTotal(0);
  selection_ = {};
  syncDocument();
  range_.zoomFull();
  if (document_) poll_.start();
  else poll_.stop();
  // Passed as true because a new document needs a repaint and a signal even when its range has the
  // same numbers as the old one.
  rangeMoved(true);
}

void WaveformView::refresh() {
  syncDocument();
  update();
}

uint64_t WaveformView::revision() const { return document_ ? document_->revision() : 0; }

// At least 1, also without a document, because the lane layout and drawSamples divide by it.
int WaveformView::channelCount() const { return document_ ? std::max(1, document_->channels()) : 1; }

// Takes in a new document length: the range follows, the selection is kept inside it.
void WaveformView::syncDocument() {
  const int64_t total = document_ ? document_->frames() : 0;
  // This early return makes the call cheap enough for each paint and each range change.
  if (document_ && revision() == seenRevision_ && total == range_.total()) return;
  seenRevision_ = revision();
  auto inside = [total](int64_t v) { return std::clamp<int64_t>(v, 0, total); };
  selection_ = {inside(selection_.cursor), inside(selection_.start), inside(selection_.end), selection_.selected};
  // A selection cut down to nothing loses its flag: 800 to 900 in a document shortened to 500
  // frames becomes 500 to 500, not selected.
  selection_.selected = selection_.selected && selection_.start < selection_.end;
  if (range_.setTotal(total)) emit rangeChanged(range_.start(), range_.end());
}

// ---- selection and range ----------------------------------------------------------------

void WaveformView::setSelection(const ViewSelection& s) {
  // Emits no signal, unlike setEditedSelection, so a slot that answers selectionEdited by calling
  // this does not set off another round.
  if (s == selection_) return;
  selection_ = s;
  update();
}

// The path for selections made with the mouse: the same change as setSelection, but reported
// through selectionEdited.
void WaveformView::setEditedSelection(const ViewSelection& s) {
  if (s == selection_) return;
  selection_ = s;
  update();
  emit selectionEdited(s);
}

void WaveformView::rangeMoved(bool changed) {
  if (!changed) return;
  update();
  emit rangeChanged(range_.start(), range_.end());
}

void WaveformView::showRange(int64_t start, int64_t end) {
  syncDocument();
  rangeMoved(range_.show(start, end));
}

void WaveformView::setRangeStart(int64_t start) {
  syncDocument();
  rangeMoved(range_.setStart(start));
}

void WaveformView::setRangeEnd(int64_t end) {
  syncDocument();
  rangeMoved(range_.setEnd(end));
}

void WaveformView::ensureVisible(int64_t frame) {
  syncDocument();
  // The range's end is exclusive, so a frame equal to it counts as hidden and moves the view.
  if (frame >= range_.start() && frame < range_.end()) return;
  const int64_t len = range_.frames();
  // The end is built from the start plus the length, not from a second half, so an odd length
  // survives: 101 frames around 500 give [450, 551).
  rangeMoved(range_.show(frame - len / 2, frame - len / 2 + len));
}

void WaveformView::setMarkers(std::vector<ViewMarker> markers) {
  markers_ = std::move(markers);
  update();
}

void WaveformView::ZoomIn() {
  syncDocument();
  const ViewSelection& s = selection_;
  // The first zoom on a selection shows exactly that selection. Once it fills the view, or when it
  // is shorter than the least zoom, the code below halves the range around a centre instead.
  if (s.selected && (s.start != range_.start() || s.end != range_.end()) && s.end - s.start >= ViewRange::kMinFrames) {
    rangeMoved(range_.show(s.start, s.end));
    return;
  }
  int64_t centre = (range_.start() + range_.end()) / 2;
  // The selection's middle comes first, then a cursor inside the view; with neither, the view's
  // own middle stays the centre.
  if (s.selected) centre = (s.start + s.end) / 2;
  else if (s.cursor >= range_.start() && s.cursor <= range_.end()) centre = s.cursor;
  rangeMoved(range_.zoomIn(centre));
}

void WaveformView::ZoomOut() {
  syncDocument();
  rangeMoved(range_.zoomOut());
}

void WaveformView::ZoomFull() {
  syncDocument();
  rangeMoved(range_.zoomFull());
}

void WaveformView::ZoomVertical(int level) {
  // Level 0 stands for the automatic fit in displayGain; from 1 up, a lower level means a larger
  // gain.
  level = std::clamp(level, 0, 100);
  if (level == verticalZoom_) return;
  verticalZoom_ = level;
  update();
}

void WaveformView::setViewMode(int mode) {
  if (mode == viewMode_) return;
  viewMode_ = mode;
  update();
}

void WaveformView::changedAppearance() { update(); }

// ---- geometry ----------------------------------------------------------------------------

int WaveformView::topTwips() const { return y() * kTwipsPerPixel; }
// Positions land on whole pixels, so a value may read back changed: 100 twips move the view to
// pixel 7, which reads as 105.
void WaveformView::setTopTwips(int twips) { move(x(), int(std::lround(twips / double(kTwipsPerPixel)))); }
int WaveformView::heightTwips() const { return height() * kTwipsPerPixel; }
void WaveformView::setHeightTwips(int twips) {
  resize(width(), std::max(0, int(std::lround(twips / double(kTwipsPerPixel)))));
}

QRect WaveformView::waveArea(const QSize& size) const {
  const int left = verticalScale_.Enabled() ? kRulerWidth : 0;
  const int top = horizontalScale_.Enabled() ? kRulerHeight : 0;
  // At least one pixel each way, so that code dividing by the area's width still works in a tiny
  // widget with rulers on.
  return QRect(left, top, std::max(1, size.width() - left), std::max(1, size.height() - top));
}

int64_t WaveformView::frameAt(int x) const {
  const QRect area = waveArea(size());
  // A position outside the area is pulled to its nearest edge. The width itself is allowed, which
  // maps to the range's end, so a drag to the right edge can include the last frame.
  return frameAtPixel(range_, std::clamp(x - area.left(), 0, area.width()), area.width());
}

// ---- image -------------------------------------------------------------------------------

QImage WaveformView::viewImage() {
  // The null image returned here is what SaveViewImage reports as a bad argument.
  if (size().isEmpty()) return {};
  QImage image(size(), QImage::Format_RGB32);
  QPainter p(&image);
  paintView(p, size());
  return image;
}

int WaveformView::SaveViewImage(const QString& path) {
  if (path.isEmpty()) return audio::BadArgument;
  const QImage image = viewImage();
  if (image.isNull()) return audio::BadArgument;
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
  // leaves an existing file at that path as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return audio::WriteFailed;
  if (!image.save(&file, "BMP")) {
    file.cancelWriting();
    return audio::WriteFailed;
  }
  return file.commit() ? 0 : audio::WriteFailed;
}

// ---- drawing -----------------------------------------------------------------------------

void WaveformView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintView(p, size());
}

void WaveformView::paintView(QPainter& p, const QSize& size) {
  syncDocument();
  p.fillRect(QRect(QPoint(0, 0), size), toColor(colors_.Scales(), palette()));
  Lanes lanes{waveArea(size), channelCount()};
  // The same gain goes to the waveforms and to the vertical ruler, which keeps the marks in line
  // with the curve. The drawing calls below are ordered as layers: signal over background, then
  // markers, then cursor.
  const double gain = viewMode_ == SpectralMode ? 1.0 : displayGain(lanes.area.width());
  drawLaneBackgrounds(p, lanes);
  if (viewMode_ == SpectralMode) drawSpectrum(p, lanes);
  else drawWaveforms(p, lanes, gain);
  drawMarkers(p, lanes);
  drawCursor(p, lanes);
  if (horizontalScale_.Enabled()) {
    drawHorizontalRuler(p, QRect(lanes.area.left(), 0, lanes.area.width(), kRulerHeight), lanes.area);
  }
  if (verticalScale_.Enabled()) drawVerticalRuler(p, QRect(0, lanes.area.top(), kRulerWidth, lanes.area.height()), lanes, gain);
}

// Lane backgrounds, the selection's background and the lane separators.
void WaveformView::drawLaneBackgrounds(QPainter& p, const Lanes& lanes) {
  const QPalette& pal = palette();
  const int w = lanes.area.width();
  const bool sel = selection_.selected && range_.frames() > 0;
  // Start rounds down and end rounds up, so a short selection still gets a column: with 1000
  // frames on 100 pixels, 501 to 503 lies at 50.1 to 50.3 and fills column 50.
  const int x0 = sel ? int(std::floor(pixelOfFrame(range_, selection_.start, w))) : 0;
  const int x1 = sel ? int(std::ceil(pixelOfFrame(range_, selection_.end, w))) : 0;
  for (int i = 0; i < lanes.count; ++i) {
    const QRect lane = lanes.lane(i);
    p.fillRect(lane, toColor(i % 2 ? colors_.BackgroundAlt() : colors_.Background(), pal));
    const int a = std::max(x0, 0), b = std::min(x1, w);
    if (sel && b > a) p.fillRect(QRect(lane.left() + a, lane.top(), b - a, lane.height()), toColor(colors_.Contrast(), pal));
    if (i > 0) {
      p.setPen(toColor(colors_.Scales(), pal));
      p.drawLine(lane.left(), lane.top(), lane.right(), lane.top());
    }
  }
}

// True at one frame or less per column. displayGain and drawWaveforms both ask this, so the gain
// is measured on the data that is then drawn.
bool WaveformView::zoomedToSamples(int columns) const { return range_.frames() <= columns; }

void WaveformView::drawWaveforms(QPainter& p, const Lanes& lanes, double gain) {
  // Drawn before the signal, so the waveform covers it, and before the check for a document, so an
  // empty view has its lines too.
  for (int i = 0; i < lanes.count; ++i) {  // the zero line
    p.setPen(mix(toColor(colors_.Background(), palette()), toColor(colors_.Waveform(), palette()), 0.4));
    p.drawLine(lanes.area.left(), int(lanes.mid(i)), lanes.area.right(), int(lanes.mid(i)));
  }
  if (!document_ || range_.frames() <= 0) return;
  if (zoomedToSamples(lanes.area.width())) drawSamples(p, lanes, gain);
  else drawPeaks(p, lanes, gain);
}

// One vertical line per pixel column from the column's minimum to its maximum.
void WaveformView::drawPeaks(QPainter& p, const Lanes& lanes, double gain) {
  const int w = lanes.area.width();
  const auto& peaks = peaksFor(w);
  for (int i = 0; i < lanes.count && i < int(peaks.size()); ++i) {
    const QRect lane = lanes.lane(i);
    const double mid = lanes.mid(i), half = lanes.half(i);
    // Lines are collected in two groups so that each lane needs two pen changes instead of one per
    // column.
    QVector<QLine> plain, selected;
    plain.reserve(w);
    for (int x = 0; x < w && x < int(peaks[i].size()); ++x) {
      // The frame under the column's centre decides whether the whole column takes the selected
      // colour.
      const int64_t f = frameAtPixel(range_, x + 0.5, w);
      const bool in = selection_.selected && f >= selection_.start && f < selection_.end;
      const int X = lane.left() + x;
      (in ? selected : plain).append(QLine(X, rowOf(peaks[i][x].max, gain, mid, half, lane), X,
                                           rowOf(peaks[i][x].min, gain, mid, half, lane)));
    }
    p.setPen(toColor(colors_.Waveform(), palette()));
    p.drawLines(plain);
    p.setPen(toColor(colors_.WaveformAlt(), palette()));
    p.drawLines(selected);
  }
}

// Deep zoom: a line through the samples themselves, with dots once they stand apart.
void WaveformView::drawSamples(QPainter& p, const Lanes& lanes, double gain) {
  const int w = lanes.area.width(), ch = channelCount();
  const std::vector<float>& s = samplesFor();
  // Counts the frames really delivered, which can include one past the visible range.
  const int64_t n = int64_t(s.size()) / ch;
  const double step = double(w) / std::max<int64_t>(range_.frames(), 1);
  for (int i = 0; i < lanes.count; ++i) {
    const QRect lane = lanes.lane(i);
    const double mid = lanes.mid(i), half = lanes.half(i);
    auto point = [&](int64_t k) {
      // Each sample sits in the middle of its slot: 100 frames on 800 pixels give 8 pixels each,
      // with the first sample at 4.
      return QPoint(lane.left() + int((k + 0.5) * step), rowOf(s[size_t(k * ch + i)], gain, mid, half, lane));
    };
    for (int64_t k = 0; k < n; ++k) {
      const int64_t f = range_.start() + k;
      const bool in = selection_.selected && f >= selection_.start && f < selection_.end;
      p.setPen(toColor(in ? colors_.WaveformAlt() : colors_.Waveform(), palette()));
      // The extra frame from samplesFor is the far end of the last visible line, so the curve runs
      // on to the right edge.
      if (k + 1 < n) p.drawLine(point(k), point(k + 1));
      if (step >= 6) p.drawRect(QRect(point(k) - QPoint(1, 1), QSize(2, 2)));
    }
  }
}

// Columns of short-time spectra, low frequencies at the bottom of each lane; loudness runs
// from the background through the waveform colour to the accent.
void WaveformView::drawSpectrum(QPainter& p, const Lanes& lanes) {
  if (!document_ || range_.frames() <= 0) return;
  const QSize size = lanes.area.size();
  const uint64_t colours = uint64_t(colors_.Background()) ^ (uint64_t(colors_.Waveform()) << 20) ^
                           (uint64_t(colors_.Accent()) << 40) ^ uint64_t(lanes.count);
  SpectrumCache& c = spectrumCache_;
  // The selection is not part of the key because it is laid over the finished image; dragging one
  // therefore computes no spectra.
  if (c.revision != revision() || c.start != range_.start() || c.frames != range_.frames() || c.size != size ||
      c.colours != colours) {
    c = {revision(), range_.start(), range_.frames(), size, colours, QImage(size, QImage::Format_RGB32)};
    QRgb ramp[256];
    const QColor back = toColor(colors_.Background(), palette()), wave = toColor(colors_.Waveform(), palette()),
                 accent = toColor(colors_.Accent(), palette());
    for (int k = 0; k < 256; ++k) {
      const double t = k / 255.0;
      // The waveform colour is reached at 0.7 of the scale, which is -28.8 dB with the floor at
      // -96; louder bins move on towards the accent.
      ramp[k] = (t < 0.7 ? mix(back, wave, t / 0.7) : mix(wave, accent, (t - 0.7) / 0.3)).rgb();
    }
    if (!spectrum_) spectrum_ = std::make_unique<ShortTimeFft>(kSpectrumSize);
    const int ch = channelCount(), n = spectrum_->size(), bins = spectrum_->bins();
    const int64_t total = document_->frames();
    std::vector<float> window(size_t(n) * ch), levels;
    for (int x = 0; x < size.width(); ++x) {
      // Cleared for each column, because a document shorter than the window fills just the front
      // part.
      std::fill(window.begin(), window.end(), 0.f);
      const int64_t centre = frameAtPixel(range_, x + 0.5, size.width());
      // The window is centred on the column but shifted to stay inside the document: centre 100
      // would start at -156 and starts at 0 instead.
      const int64_t from = std::clamp<int64_t>(centre - n / 2, 0, std::max<int64_t>(total - n, 0));
      framesRead_ += document_->read(from, n, window.data());
      for (int i = 0; i < lanes.count; ++i) {
        spectrum_->levels(window.data() + i, ch, levels);
        // The image begins at the wave area's corner, so the lane is moved from widget to image
        // coordinates.
        const QRect lane = lanes.lane(i).translated(-lanes.area.topLeft());
        for (int y = 0; y < lane.height(); ++y) {
          // Rows count downwards and bins upwards. In a lane 101 pixels high with 256 bins, row
          // 100 shows bin 0, row 50 bin 127 and row 0 bin 255.
          const int bin = lane.height() > 1 ? (lane.height() - 1 - y) * (bins - 1) / (lane.height() - 1) : 0;
          const double t = std::clamp((levels[bin] - kSpectrumFloorDb) / -kSpectrumFloorDb, 0.f, 1.f);
          // Format_RGB32 stores 32 bits per pixel, which is why a row can be written as QRgb
          // values.
          reinterpret_cast<QRgb*>(c.image.scanLine(lane.top() + y))[x] = ramp[int(t * 255)];
        }
      }
    }
  }
  p.drawImage(lanes.area.topLeft(), c.image);
  if (selection_.selected) {  // the selection shows through as a veil
    const int w = size.width();
    const int a = std::max(0, int(pixelOfFrame(range_, selection_.start, w)));
    const int b = std::min(w, int(std::ceil(pixelOfFrame(range_, selection_.end, w))));
    QColor veil = toColor(colors_.Contrast(), palette());
    veil.setAlpha(110);
    if (b > a) p.fillRect(QRect(lanes.area.left() + a, lanes.area.top(), b - a, lanes.area.height()), veil);
  }
}

void WaveformView::drawCursor(QPainter& p, const Lanes& lanes) {
  // An empty document passes this test; pixelOfFrame then returns 0 and the cursor stands at the
  // left edge.
  if (range_.frames() <= 0 && range_.total() > 0) return;
  const double x = pixelOfFrame(range_, selection_.cursor, lanes.area.width());
  if (x < 0 || x > lanes.area.width()) return;
  p.setPen(toColor(colors_.Accent(), palette()));
  // A cursor at the range's end has x equal to the width, one column too far, and is drawn in the
  // last column.
  const int X = std::min(lanes.area.left() + int(x), lanes.area.right());
  p.drawLine(X, lanes.area.top(), X, lanes.area.bottom());
}

// Dashed lines in the accent colour, each marker's number at its start.
void WaveformView::drawMarkers(QPainter& p, const Lanes& lanes) {
  if (markers_.empty() || range_.frames() <= 0) return;
  const int w = lanes.area.width();
  QPen pen(toColor(colors_.Accent(), palette()));
  pen.setStyle(Qt::DashLine);
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  auto line = [&](int64_t frame) {
    const double x = pixelOfFrame(range_, frame, w);
    // The result tells the caller whether the line is in view, so a number is not written for a
    // start that is scrolled out.
    if (x < 0 || x > w) return false;
    const int X = std::min(lanes.area.left() + int(x), lanes.area.right());
    p.drawLine(X, lanes.area.top(), X, lanes.area.bottom());
    return true;
  };
  for (size_t i = 0; i < markers_.size(); ++i) {
    p.setPen(pen);
    if (line(markers_[i].start)) {
      // A plain pen for the text; the dashed one is set again before the next line.
      p.setPen(pen.color());
      const int x = lanes.area.left() + int(pixelOfFrame(range_, markers_[i].start, w));
      p.drawText(QRect(x + 2, lanes.area.top(), 40, 12), Qt::AlignLeft | Qt::AlignTop, QString::number(i + 1));
    }
    if (markers_[i].length > 0) {
      p.setPen(pen);
      line(markers_[i].start + markers_[i].length);
    }
  }
}

void WaveformView::drawHorizontalRuler(QPainter& p, const QRect& ruler, const QRect& area) {
  const QColor ink = inkOn(toColor(colors_.Scales(), palette()));
  p.setPen(ink);
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  // With rate 0, horizontalTicks returns no marks, so the ruler stays blank without a document.
  const int rate = document_ ? document_->sampleRate() : 0;
  for (const Tick& t : horizontalTicks(horizontalScale_.ScaleType(), range_.start(), range_.frames(), rate,
                                       area.width(), kTickSpacingX)) {
    const int x = area.left() + int(std::lround(pixelOfFrame(range_, int64_t(std::llround(t.value)), area.width())));
    p.drawLine(x, ruler.bottom() - 4, x, ruler.bottom());
    p.drawText(QRect(x + 2, ruler.top(), kTickSpacingX, ruler.height() - 2), Qt::AlignLeft | Qt::AlignVCenter, t.label);
  }
}

void WaveformView::drawVerticalRuler(QPainter& p, const QRect& ruler, const Lanes& lanes, double gain) {
  const QColor ink = inkOn(toColor(colors_.Scales(), palette()));
  p.setPen(ink);
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  for (int i = 0; i < lanes.count; ++i) {
    const QRect lane = lanes.lane(i);
    std::vector<Tick> ticks;
    std::vector<int> rows;
    if (viewMode_ == SpectralMode) {  // frequencies, in kHz
      const double nyquist = document_ ? document_->sampleRate() / 2.0 : 22050;
      // At 44100 Hz, a lane 220 pixels high has room for 10 marks; 22050 / 10 is 2205, which
      // becomes a step of 5000 Hz.
      const double stepHz = niceStep(nyquist / std::max(1, lane.height() / kTickSpacingY));
      for (double hz = 0; hz <= nyquist; hz += stepHz) {
        ticks.push_back(Tick{hz, hz == 0 ? QStringLiteral("0") : QString::number(hz / 1000, 'g', 3) + QStringLiteral("k")});
        // Zero sits on the lane's bottom row and half the sample rate on its top row, the same
        // direction as the bins in drawSpectrum.
        rows.push_back(lane.bottom() - int(hz / nyquist * (lane.height() - 1)));
      }
    } else {
      // The amplitude that just fills the lane is 1 / gain: at gain 2 the ruler runs from -0.5 to
      // 0.5.
      ticks = verticalTicks(verticalScale_.ScaleType(), 1.0 / gain, lane.height(), kTickSpacingY);
      for (const Tick& t : ticks) rows.push_back(rowOf(t.value, gain, lanes.mid(i), lanes.half(i), lane));
    }
    for (size_t k = 0; k < ticks.size(); ++k) {
      const int y = rows[k];
      p.drawLine(ruler.right() - 4, y, ruler.right(), y);
      // Labels are 12 pixels high, centred on their mark and pushed inside the lane. The inner max
      // keeps the upper limit from falling below the lower one in a very low lane, as std::clamp
      // requires.
      const int top = std::clamp(y - 6, lane.top(), std::max(lane.top(), lane.bottom() - 12));
      p.drawText(QRect(ruler.left(), top, ruler.width() - 6, 12), Qt::AlignRight | Qt::AlignVCenter, ticks[k].label);
    }
  }
}

// ---- what drawing reads ------------------------------------------------------------------

const std::vector<std::vector<audio::Peak>>& WaveformView::peaksFor(int columns) {
  // One entry is kept, and the returned reference points into it, so its content changes with the
  // next call for another range or width. Within one paint, displayGain and drawPeaks get the same
  // entry, so the peaks are computed once.
  PeakCache& c = peakCache_;
  if (c.revision == revision() && c.start == range_.start() && c.frames == range_.frames() && c.columns == columns)
    return c.channels;
  c.revision = revision();
  c.start = range_.start();
  c.frames = range_.frames();
  c.columns = columns;
  c.channels.assign(size_t(channelCount()), {});
  if (!document_) return c.channels;
  // Asked once for the whole view; where it holds, the columns come from overview_ and otherwise
  // from the document itself.
  const bool wide = overview_.covers(*document_, c.frames, columns);
  for (int ch = 0; ch < channelCount(); ++ch) {
    if (wide) {
      overview_.columns(*document_, c.start, c.frames, ch, columns, c.channels[size_t(ch)]);
      continue;
    }
    document_->peaks(c.start, c.frames, ch, columns, c.channels[size_t(ch)]);
    // Below a summary per column the store answers from the samples.
    if (c.frames / std::max(columns, 1) < audio::SampleStore::kSummaryFrames) framesRead_ += c.frames;
  }
  return c.channels;
}

const std::vector<float>& WaveformView::samplesFor() {
  SampleCache& c = sampleCache_;
  if (c.revision == revision() && c.start == range_.start() && c.frames == range_.frames()) return c.samples;
  c.revision = revision();
  c.start = range_.start();
  c.frames = range_.frames();
  // One frame more than is visible, for the line that leaves the view on the right.
  c.samples.assign(size_t(c.frames + 1) * channelCount(), 0.f);
  const int64_t n = document_ ? document_->read(c.start, c.frames + 1, c.samples.data()) : 0;
  // Cut to what was read, since at the document's end the extra frame does not exist; drawSamples
  // takes its count from this size.
  c.samples.resize(size_t(n) * channelCount());
  framesRead_ += n;
  return c.samples;
}

// Pixels per unit of amplitude over half a lane.
double WaveformView::displayGain(int columns) {
  // A set level is the percentage of full amplitude that fills the lane: 50 gives gain 2.
  if (verticalZoom_ > 0) return 100.0 / verticalZoom_;
  if (!document_ || range_.frames() <= 0) return 1;
  double loudest = 0;
  if (zoomedToSamples(columns)) {
    // The loudest value is taken over the channels together, so the lanes share one gain and stay
    // comparable.
    for (float v : samplesFor()) loudest = std::max(loudest, double(std::abs(v)));
  } else {
    for (const auto& lane : peaksFor(columns))
      for (const audio::Peak& pk : lane) loudest = std::max({loudest, double(std::abs(pk.min)), double(std::abs(pk.max))});
  }
  // A peak of 0.25 gives gain 4. Silence would divide by zero, so at or below 0.001 the gain stays
  // at its limit.
  return loudest > 1 / kMaxFitGain ? 1 / loudest : kMaxFitGain;
}

// ---- mouse -------------------------------------------------------------------------------

void WaveformView::mousePressEvent(QMouseEvent* e) {
  const int x = int(e->position().x()), y = int(e->position().y());
  if (e->button() == Qt::LeftButton && range_.total() > 0) {
    const int64_t f = frameAt(x);
    pressX_ = x;
    pressed_ = true;
    dragging_ = false;
    if (e->modifiers() & Qt::ShiftModifier) {
      // With Shift the selection stretches from the old cursor to the press. It counts as a drag
      // at once, so the next move adjusts it without having to pass the pixel threshold.
      anchor_ = selection_.cursor;
      dragging_ = true;
      setEditedSelection({std::min(anchor_, f), std::min(anchor_, f), std::max(anchor_, f), anchor_ != f});
    } else {
      anchor_ = f;
      setEditedSelection({f, f, f, false});
    }
  }
  // Sent for whichever button was pressed, after the selection has been updated, so a slot sees
  // the new state.
  emit mouseClicked(buttonNumber(e->button()), shiftState(e->modifiers()), x, y);
}

void WaveformView::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) dragTo(int(e->position().x()));
}

void WaveformView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The last position is taken in before the flags are cleared, because dragTo ignores calls once
  // pressed_ is false.
  dragTo(int(e->position().x()));
  pressed_ = dragging_ = false;
}

// Selects from the press to x once the mouse has moved far enough to mean a drag.
void WaveformView::dragTo(int x) {
  if (!pressed_ || range_.total() <= 0) return;
  // The threshold applies until the drag begins; after that, coming back close to the press still
  // updates the selection.
  if (!dragging_ && std::abs(x - pressX_) < kDragStart) return;
  dragging_ = true;
  // The anchor stays put, so dragging works both ways: a press at frame 500 moved to 300 selects
  // 300 to 500.
  const int64_t f = frameAt(x), a = std::min(anchor_, f), b = std::max(anchor_, f);
  setEditedSelection({a, a, b, a < b});
}

void WaveformView::wheelEvent(QWheelEvent* e) {
  // Qt reports 120 for one notch of a common wheel; smaller steps round to 0 and change nothing.
  const int notches = e->angleDelta().y() / 120;
  if (notches == 0 || range_.total() <= 0) return;
  if (e->modifiers() & Qt::ControlModifier) {
    const int64_t at = frameAt(int(e->position().x()));
    // Each notch halves or doubles the range, so three notches up leave an eighth of it. The frame
    // is looked up once, before the range changes under the mouse.
    for (int k = 0; k < std::abs(notches); ++k) rangeMoved(notches > 0 ? range_.zoomIn(at) : range_.zoomOut());
    return;
  }
  const int64_t len = range_.frames();
  // One notch scrolls an eighth of the view, and wheel up goes to earlier frames: 8000 visible
  // frames move by 1000. The start is limited here because show clamps both edges separately and
  // would shorten the view at the document's ends.
  const int64_t start = std::clamp<int64_t>(range_.start() - notches * std::max<int64_t>(len / 8, 1), 0, range_.total() - len);
  rangeMoved(range_.show(start, start + len));
  e->accept();
}
