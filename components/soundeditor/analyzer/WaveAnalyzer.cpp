/*
 * Keeps the selection, cursor, visible range and marks of the editor's sound, and turns calls and
 * mouse input into changes of them. A change ends in Refresh, which only schedules a repaint; the
 * paint event then comes back through paintView, which packs the state into a WaveRequest for
 * drawWave. Selection changes go out through selectionChanged and range changes through
 * rangeMoved, so redraw and event stay together. range_ holds its own copy of the sound's length,
 * which is why the zoom calls set the total before they touch the range.
 */
#include "components/soundeditor/analyzer/WaveAnalyzer.h"

#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/analyzer/AnalyzerView.h"
#include "platform/ui/Form.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace soundeditor {

namespace {

constexpr int kBevel = 2;          // 3D border, pixels
constexpr int kRulerHeight = 16;   // time rulers
constexpr int kRulerWidth = 34;    // amplitude rulers
constexpr int kScrollbar = 10;     // scrollbar thickness
constexpr int kDragStart = 3;      // pixels before a press becomes a drag
constexpr int kTimeTickSpacing = 90;
constexpr int kOverviewAtMinimum = 16384;  // overview entries per channel at resolution 100

// Each step doubles the count: 100 gives 16384, 103 gives 16384 << 3 = 131072, and 106 or more
// stays at 1048576.
int overviewEntries(int resolution) { return kOverviewAtMinimum << std::clamp(resolution - 100, 0, 6); }

// Where each part of the view lies.
struct Layout {
  QRect wave, rulerLeft, rulerRight, rulerTop, rulerBottom, scrollTop, scrollBottom;
};

// Cuts strips off the edges of r one after another; what remains is the wave. The order sets the
// nesting: scrollbars lie outside the time rulers. A part that is switched off keeps a null
// rectangle, which painting tests for. Example: 300 x 200 with the 3D border, top and left rulers:
// r starts as 296 x 196 at (2, 2), the top ruler leaves 180 rows from y 18, and the left ruler
// leaves a wave 262 wide from x 36.
Layout layoutOf(const QRect& whole, const ViewLook& l) {
  Layout o;
  QRect r = l.threeD ? whole.adjusted(kBevel, kBevel, -kBevel, -kBevel) : whole;
  auto takeTop = [&r](int h) {
    QRect t(r.left(), r.top(), r.width(), std::min(h, r.height()));
    // QRect::bottom() is the last row inside the rectangle, so the rest starts one below it.
    r.setTop(t.bottom() + 1);
    return t;
  };
  auto takeBottom = [&r](int h) {
    QRect t(r.left(), r.bottom() - std::min(h, r.height()) + 1, r.width(), std::min(h, r.height()));
    r.setBottom(t.top() - 1);
    return t;
  };
  if (l.scrollbarTop) o.scrollTop = takeTop(kScrollbar);
  if (l.rulerTop) o.rulerTop = takeTop(kRulerHeight);
  if (l.scrollbarBottom) o.scrollBottom = takeBottom(kScrollbar);
  if (l.rulerBottom) o.rulerBottom = takeBottom(kRulerHeight);
  if (l.rulerLeft) {
    o.rulerLeft = QRect(r.left(), r.top(), std::min(kRulerWidth, r.width()), r.height());
    r.setLeft(o.rulerLeft.right() + 1);
  }
  if (l.rulerRight) {
    o.rulerRight = QRect(r.right() - std::min(kRulerWidth, r.width()) + 1, r.top(), std::min(kRulerWidth, r.width()), r.height());
    r.setRight(o.rulerRight.left() - 1);
  }
  o.wave = r;
  // The time rulers run along the wave only, not under the amplitude rulers.
  if (!o.rulerTop.isNull()) o.rulerTop = QRect(o.wave.left(), o.rulerTop.top(), o.wave.width(), o.rulerTop.height());
  if (!o.rulerBottom.isNull())
    o.rulerBottom = QRect(o.wave.left(), o.rulerBottom.top(), o.wave.width(), o.rulerBottom.height());
  return o;
}

}  // namespace

WaveAnalyzer::WaveAnalyzer(ActiveSoundEditor& editor) : editor_(editor) {
  editor_.onSoundChanged([this] { soundChanged(); });
  // A sound may be held already when the analyser is made, and no change is reported for that one.
  range_.setTotal(length());
}

// A host that is destroyed first takes its child view with it; the QPointer then reads null and
// the delete does nothing.
WaveAnalyzer::~WaveAnalyzer() { delete view_.data(); }

int WaveAnalyzer::Create(platform::ui::Form* host, int left, int top, int width, int height) {
  QWidget* parent = host ? host->clientArea() : nullptr;
  if (!parent) return editor_.fail(ErrInvalidArgument);
  // The same host keeps its widget and only the geometry changes. Another host, or one whose
  // destruction took the view along, gets a new widget.
  if (!view_ || view_->parentWidget() != parent) {
    delete view_.data();
    view_ = new AnalyzerView(*this, parent);
  }
  view_->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
  view_->show();
  return ErrNone;
}

void WaveAnalyzer::StartupOptionC(int) {}

QWidget* WaveAnalyzer::view() const { return view_.data(); }

int64_t WaveAnalyzer::length() const { return editor_.hasSound() ? int64_t(editor_.SoundLength()) : 0; }

// The store may be read unless an asynchronous call is changing it on its worker.
bool WaveAnalyzer::canRead() const { return editor_.hasSound() && (!editor_.busy() || editor_.SynchronousMode()); }

void WaveAnalyzer::soundChanged() {
  // The peaks belong to the former content, so they go before the repaint below is asked for.
  overview_.clear();
  const int64_t total = length();
  if (total == 0) {
    selected_ = false;
    begin_ = end_ = cursor_ = 0;
  } else {
    // begin_ is clamped first because it is the lower bound for end_; this keeps begin_ <= end_ <=
    // total. A selection 500..900 becomes 500..600 in a sound cut to 600 frames, and the empty
    // 300..300 in one cut to 300.
    begin_ = std::clamp<int64_t>(begin_, 0, total);
    end_ = std::clamp<int64_t>(end_, begin_, total);
    cursor_ = std::clamp<int64_t>(cursor_, 0, total);
  }
  range_.setTotal(total);
  Refresh();
}

// ---- settings ------------------------------------------------------------------------------

void WaveAnalyzer::SetSettings(const SettingsBlock& block) {
  settings_ = block;
  Refresh();
}

void WaveAnalyzer::Refresh() {
  if (view_) view_->update();
}

// Builds into a separate PeakOverview, so the one the view paints from stays untouched while the
// operation runs. The shared pointer keeps the new one alive for both the work step and the
// completion step, whichever is dropped last.
int WaveAnalyzer::Analyze() {
  if (!editor_.hasSound()) return editor_.fail(ErrNoSound);
  const int resolution = lookOf(settings_).resolution;
  auto built = std::make_shared<PeakOverview>();
  built->setMaxEntries(overviewEntries(resolution));
  // Taken here so that the work step needs neither this object nor the editor, only the store.
  const audio::SampleStore* store = &editor_.store();
  return editor_.runOperation(
      ActiveSoundEditor::OpKind::Analysis, resolution,
      [built, store](const audio::ProgressFn& progress) {
        built->rebuild(*store, progress);
        return int(ErrNone);
      },
      [this, built](int rc) {
        // After a failed run the earlier overview stays in use.
        if (rc != ErrNone) return;
        overview_ = *built;
        Refresh();
      });
}

// ---- selection ------------------------------------------------------------------------------

void WaveAnalyzer::GetSelection(int32_t& available, int32_t& begin, int32_t& end) const {
  if (selected_) {
    available = 1;
    // Positions are 64-bit inside and narrowed to 32 bits for the caller.
    begin = int32_t(begin_);
    end = int32_t(end_);
  } else {
    available = 0;
    begin = int32_t(cursor_);
    end = -1;
  }
}

int WaveAnalyzer::SetSelection(int32_t available, int32_t begin, int32_t end) {
  const int64_t total = length();
  if (available != 0) {
    int64_t b = std::clamp<int64_t>(begin, 0, total);
    // With 1000 frames, (1, 800, 200) selects 200..800 and (1, 300, -1) selects 300..1000. Both
    // ends are clamped before the swap, so the order holds afterwards.
    int64_t e = end < 0 ? total : std::clamp<int64_t>(end, 0, total);
    if (e < b) std::swap(b, e);
    selected_ = true;
    begin_ = b;
    end_ = e;
    cursor_ = b;
  } else {
    selected_ = false;
    // An end of -1 is what GetSelection reports without a selection, so handing its three values
    // back leaves the cursor where it is.
    if (end != -1) cursor_ = std::clamp<int64_t>(begin, 0, total);
  }
  selectionChanged();
  return ErrNone;
}

// The event's values are read back through GetSelection, so a host that asks during the event gets
// the same answer.
void WaveAnalyzer::selectionChanged() {
  Refresh();
  int32_t a, b, e;
  GetSelection(a, b, e);
  editor_.SelectionChanged(a, b, e);
}

// ---- range and zoom -------------------------------------------------------------------------

void WaveAnalyzer::rangeMoved(bool changed) {
  if (!changed) return;
  Refresh();
  editor_.RangeChanged(int32_t(range_.start()), int32_t(range_.end()));
}

int WaveAnalyzer::ShowRange(int32_t begin, int32_t end) {
  range_.setTotal(length());
  range_.show(begin, end < 0 ? length() : int64_t(end));
  rangeMoved(true);
  return ErrNone;
}

int WaveAnalyzer::ZoomToSelection(int) {
  // Without a selection, or with an empty one, the range stays as it is and the call still
  // succeeds.
  if (!selected_ || end_ <= begin_) return ErrNone;
  range_.setTotal(length());
  rangeMoved(range_.show(begin_, end_));
  return ErrNone;
}

int WaveAnalyzer::ZoomToFull() {
  range_.setTotal(length());
  rangeMoved(range_.zoomFull());
  return ErrNone;
}

// Shows `len` frames around `centre`, moved inside the sound.
bool WaveAnalyzer::showAround(int64_t centre, int64_t len) {
  const int64_t total = length();
  // The inner max keeps the upper bound at 1 for an empty sound, since std::clamp needs its bounds
  // in order. It also lifts a length rounded to 0 up to one frame.
  len = std::clamp<int64_t>(len, 1, std::max<int64_t>(total, 1));
  // The window is shifted, not shortened, at the sound's ends. With 1000 frames and len 400,
  // centre 50 gives 0..400 and centre 950 gives 600..1000.
  const int64_t start = std::clamp<int64_t>(centre - len / 2, 0, std::max<int64_t>(total - len, 0));
  return range_.show(start, start + len);
}

int WaveAnalyzer::ZoomIn() {
  range_.setTotal(length());
  int64_t centre = (range_.start() + range_.end()) / 2;
  // The midpoint of a selection counts even when it lies outside the visible range; the cursor
  // counts only while it is visible.
  if (selected_) centre = (begin_ + end_) / 2;
  else if (cursor_ >= range_.start() && cursor_ <= range_.end()) centre = cursor_;
  // 1000 visible frames at zoom 2 become 500.
  rangeMoved(showAround(centre, int64_t(std::llround(double(range_.frames()) / lookOf(settings_).horizontalZoom))));
  return ErrNone;
}

int WaveAnalyzer::ZoomOut() {
  range_.setTotal(length());
  const int64_t centre = (range_.start() + range_.end()) / 2;
  // Capped at the sound's length while still a double, before the conversion to an integer: 600
  // visible frames of 1000 at zoom 2 give min(1200, 1000) = 1000.
  const double len = std::min(double(range_.frames()) * lookOf(settings_).horizontalZoom, double(length()));
  rangeMoved(showAround(centre, int64_t(len)));
  return ErrNone;
}

// ---- vertical lines -------------------------------------------------------------------------

int WaveAnalyzer::AddVerticalLine(int id, int32_t position, uint32_t colour, int width, int style) {
  // Odd values are pulled into range, not refused: width 0 becomes 1 and style 7 becomes 2.
  const VerticalLine line{id, position, colour, std::clamp(width, 1, 64), std::clamp(style, 0, 2)};
  auto it = std::find_if(lines_.begin(), lines_.end(), [id](const VerticalLine& l) { return l.id == id; });
  // Replacing in place keeps the line's turn in the drawing order; later lines are painted over
  // earlier ones.
  if (it != lines_.end()) *it = line;
  else lines_.push_back(line);
  Refresh();
  return ErrNone;
}

int WaveAnalyzer::RemoveVerticalLine(int id) {
  // Clearing succeeds even when there are no lines, unlike removing an unknown id.
  if (id == -1) {
    lines_.clear();
  } else {
    auto it = std::find_if(lines_.begin(), lines_.end(), [id](const VerticalLine& l) { return l.id == id; });
    if (it == lines_.end()) return editor_.fail(ErrInvalidArgument);
    lines_.erase(it);
  }
  Refresh();
  return ErrNone;
}

// ---- drawing --------------------------------------------------------------------------------

int WaveAnalyzer::DrawToDC(QPainter* target, int x, int y, int w, int h, int stereoView, int fillBackground,
                           int drawMarks, int32_t& begin, int32_t& end) {
  if (!target) return editor_.fail(ErrInvalidArgument);
  if (w <= 0 || h <= 0) return ErrNone;
  WaveRequest r;
  // A null store makes drawWave leave out the peaks, so a store that is being changed is not read.
  r.store = canRead() ? &editor_.store() : nullptr;
  // The overview only when it is made already: a strip drawn every 50 ms never builds it.
  r.overview = r.store && overview_.isCurrent(*r.store) ? &overview_ : nullptr;
  r.begin = begin;
  r.end = end < 0 ? double(length()) : double(end);
  r.area = QRect(x, y, w, h);
  r.look = lookOf(settings_);
  r.stereoView = std::clamp(stereoView, 0, 3);
  r.fillBackground = fillBackground != 0;
  // The cursor and playback fields are left at -1 here, so a caller's drawing shows the selection
  // and marks but neither of those lines.
  if (drawMarks) {
    r.overlay.selected = selected_;
    r.overlay.selectionBegin = begin_;
    r.overlay.selectionEnd = end_;
    r.overlay.lines = &lines_;
  }
  drawWave(*target, r);
  return ErrNone;
}

// Uses the same layout as paintView, so mouse positions match the wave as drawn. Before Create it
// is an empty rectangle, which positionAt answers with 0.
QRect WaveAnalyzer::waveArea() const {
  return view_ ? layoutOf(view_->rect(), lookOf(settings_)).wave : QRect();
}

void WaveAnalyzer::paintView(QPainter& p, const QRect& whole) {
  const ViewLook look = lookOf(settings_);
  const Layout l = layoutOf(whole, look);
  // Fills everything first, since the widget paints opaquely and the parts below need not cover
  // each pixel.
  p.fillRect(whole, look.rulersBackground);
  range_.setTotal(length());
  WaveRequest r;
  r.store = canRead() ? &editor_.store() : nullptr;
  // Passed along even when empty, because channelPeaks asks covers() before reading from it.
  r.overview = &overview_;
  r.begin = double(range_.start());
  r.end = double(range_.end());
  r.area = l.wave;
  r.look = look;
  r.stereoView = look.stereoView;
  r.overlay.selected = selected_;
  r.overlay.selectionBegin = begin_;
  r.overlay.selectionEnd = end_;
  // A selection takes the place of the cursor line.
  r.overlay.cursor = selected_ ? -1 : cursor_;
  r.overlay.lines = &lines_;
  const int status = editor_.PlayerStatus();
  // The position is asked for only in player status 1 or 2; otherwise -1 hides the line.
  r.overlay.playback = status == 1 || status == 2 ? editor_.PlaybackPosition() : -1;
  drawWave(p, r);

  QFont f = p.font();
  f.setPixelSize(9);
  p.setFont(f);
  for (const QRect& ruler : {l.rulerTop, l.rulerBottom}) {
    if (ruler.isNull()) continue;
    p.setPen(look.rulersLines);
    const bool top = ruler == l.rulerTop;
    // The base line runs along the ruler's edge that faces the wave: the last row of the top
    // ruler, the first of the bottom one.
    p.drawLine(ruler.left(), top ? ruler.bottom() : ruler.top(), ruler.right(), top ? ruler.bottom() : ruler.top());
    for (int x = 0; x < ruler.width(); x += kTimeTickSpacing) {
      // Ticks sit at fixed pixels and the position is worked out from them. With 0..9000 shown
      // over 900 pixels, the tick at x 90 stands for 900.
      const int64_t pos = int64_t(r.begin + (r.end - r.begin) * x / std::max(1, ruler.width()));
      p.setPen(look.rulersLines);
      p.drawLine(ruler.left() + x, ruler.top(), ruler.left() + x, ruler.bottom());
      p.setPen(look.rulersText);
      // The label's box is 86 pixels wide and ends 2 before the next tick, so neighbouring labels
      // stay apart.
      p.drawText(QRect(ruler.left() + x + 2, ruler.top(), kTimeTickSpacing - 4, ruler.height()), Qt::AlignVCenter,
                 editor_.FormatPosition(pos, 1, 1));
    }
  }
  for (const QRect& ruler : {l.rulerLeft, l.rulerRight}) {
    if (ruler.isNull()) continue;
    const int mid = (l.wave.top() + l.wave.bottom()) / 2, half = std::max(1, l.wave.height() / 2);
    for (double v : {1.0, 0.5, 0.0, -0.5, -1.0}) {
      // For a wave with top 18 and height 180, mid is 107 and half is 90, so 0.5 lands on row 62.
      const int yy = int(mid - v * half);
      p.setPen(look.rulersLines);
      p.drawLine(ruler.left(), yy, ruler.right(), yy);
      p.setPen(look.rulersText);
      // The 12-pixel label is centred on its line but held inside the ruler, or the outermost
      // labels would be cut. The number is the amplitude in percent at that height after vertical
      // zoom: at zoom 2 the top line reads 50.
      p.drawText(QRect(ruler.left() + 1, std::clamp(yy - 6, ruler.top(), std::max(ruler.top(), ruler.bottom() - 11)),
                       ruler.width() - 2, 12),
                 Qt::AlignRight | Qt::AlignVCenter, QString::number(int(std::lround(v * 100 / look.verticalZoom))));
    }
  }
  for (const QRect& bar : {l.scrollTop, l.scrollBottom}) {
    if (bar.isNull()) continue;
    p.fillRect(bar, look.scrollbarsBackground);
    // At least 1, so an empty sound does not divide by zero.
    const double total = double(std::max<int64_t>(range_.total(), 1));
    const int a = bar.left() + int(bar.width() * range_.start() / total);
    const int b = bar.left() + int(std::ceil(bar.width() * range_.end() / total));
    // The thumb is at least 3 pixels wide, so it stays visible deep inside a long sound. On a
    // 300-pixel bar, 2500..5000 of 10000 frames spans 75..150.
    p.fillRect(QRect(a, bar.top() + 1, std::max(3, b - a), bar.height() - 2), look.scrollbarsThumb);
  }
  if (look.threeD) {
    // Dark top and left edges with light bottom and right ones make the view look sunken.
    p.setPen(look.rulersBackground.darker(160));
    p.drawLine(whole.topLeft(), whole.topRight());
    p.drawLine(whole.topLeft(), whole.bottomLeft());
    p.setPen(look.rulersBackground.lighter(130));
    p.drawLine(whole.bottomLeft(), whole.bottomRight());
    p.drawLine(whole.topRight(), whole.bottomRight());
  }
}

// ---- mouse ----------------------------------------------------------------------------------

int64_t WaveAnalyzer::positionAt(int x) const {
  const QRect area = waveArea();
  if (area.width() <= 0) return 0;
  // Clamping lets a drag that leaves the wave count as its nearest edge. The width itself is
  // allowed, not just width - 1, so that the right edge can be reached.
  return frameAtPixel(range_, std::clamp(x - area.left(), 0, area.width()), area.width());
}

void WaveAnalyzer::notify(int kind, int64_t position, int button, int shift, int x, int y) {
  editor_.AnalyzerNotification(kind, int32_t(position), x, y, button, shift);
}

void WaveAnalyzer::mousePress(int button, int shift, int x, int y, bool doubleClick) {
  const int64_t at = positionAt(x);
  // A double click leaves pressed_ unset, so the left release that follows it raises nothing and
  // does not move the cursor.
  if (doubleClick) {
    notify(5, at, button, shift, x, y);
    return;
  }
  if (button != 1) return;
  pressed_ = true;
  dragging_ = false;
  pressX_ = x;
  anchor_ = at;
  notify(1, at, button, shift, x, y);
}

void WaveAnalyzer::mouseMove(int x) {
  if (!pressed_ || length() == 0) return;
  // A press may wander 2 pixels and still be a click. Once dragging_ is set, coming back near the
  // start does not turn it into a click again.
  if (!dragging_ && std::abs(x - pressX_) < kDragStart) return;
  dragging_ = true;
  const int64_t at = positionAt(x);
  // The anchor stays at the press, so dragging left from 500 to 300 gives 300..500.
  const int64_t b = std::min(anchor_, at), e = std::max(anchor_, at);
  // Several pixels can map to the same frame when zoomed in; without this test each would raise
  // SelectionChanged again.
  if (selected_ && b == begin_ && e == end_) return;
  selected_ = true;
  begin_ = b;
  end_ = e;
  cursor_ = b;
  selectionChanged();
}

void WaveAnalyzer::mouseRelease(int button, int shift, int x, int y) {
  const int64_t at = positionAt(x);
  if (button == 2) {
    notify(4, at, button, shift, x, y);
    return;
  }
  if (button != 1 || !pressed_) return;
  // Takes the release point into the selection, and may itself start the drag if no move came
  // before. It has to run before pressed_ is cleared, as mouseMove ignores calls without a press.
  mouseMove(x);
  pressed_ = false;
  if (dragging_) {
    notify(2, at, button, shift, x, y);
    return;
  }
  // No SelectionChanged is raised here; the host hears of the click through kind 3.
  cursor_ = std::clamp<int64_t>(at, 0, length());
  Refresh();
  notify(3, at, button, shift, x, y);
}

}  // namespace soundeditor
