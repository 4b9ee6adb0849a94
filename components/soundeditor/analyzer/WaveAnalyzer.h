#pragma once
// The sound editor's waveform analyser: a view of the held sound placed on a host window, its
// settings block (AnalyzerSettings.h), the selection and cursor, the visible range and its zoom,
// vertical lines (marks), and DrawToDC, which draws any range into a caller's painter.
// Events are the control's: WaveAnalysisStart/Perc/Done, SelectionChanged, RangeChanged and
// AnalyzerNotification, raised on the caller's thread.
//
// Decisions:
// - Analyze rebuilds the view's overview of the sound at the block's resolution (100: 16384
//   entries per channel, doubling per step up to 106) through the control's runner, so its events
//   follow the control's mode; WaveAnalysisDone(result 1 / 0, sound length, resolution, 0).
//   Without a sound it returns ErrNoSound and raises nothing. The control never analyses by
//   itself: the view draws from summaries until the first Analyze.
// - Selection: GetSelection gives (1, begin, end) with a selection, else (0, cursor, -1): the
//   cursor is 0 until a click moves it, so a range play from (begin, end) plays from the cursor to
//   the end. SetSelection(1, b, e) selects [b, e] (e -1 = the end; clamped into the sound;
//   reversed ends swapped; the cursor goes to b); (0, b, -1) removes the selection and keeps the
//   cursor; (0, b, e) with e not -1 removes it and puts the cursor at b. Each raises
//   SelectionChanged with what GetSelection gives afterwards. A new or edited sound keeps the
//   selection inside its length; a closed one has none and the cursor at 0 (no event).
// - Mouse on the view: a left drag selects the dragged range (SelectionChanged as it grows); a
//   left press and release without a drag moves the cursor. AnalyzerNotification(kind, position,
//   x, y, button, shift) kinds: 1 left press, 2 drag selection ended, 3 plain left click,
//   4 right click, 5 double click.
// - ShowRange(b, e) (e -1 = the end) always raises RangeChanged(begin, end) with the range shown;
//   ZoomIn/ZoomOut divide/multiply the visible length by the block's horizontal zoom (around the
//   selection's middle, else the cursor when visible, else the view's middle); they and
//   ZoomToSelection/ZoomToFull raise RangeChanged when the range changes.
// - DrawToDC(target, x, y, w, h, stereoView, fillBackground, drawMarks, begin, end): draws
//   positions begin..end into target's rectangle. stereoView is the block's 0..3 (3 = both
//   channels mixed in one lane), fillBackground 1 paints the block's background first, drawMarks
//   1 adds the selection and the vertical lines. begin and end are left as passed. Only summaries
//   are read. w or h 0 draws nothing; no target gives ErrInvalidArgument. While an asynchronous
//   call changes the sound only the background is drawn.
#include "components/editor/view/PeakOverview.h"
#include "components/editor/view/ViewRange.h"
#include "components/soundeditor/analyzer/AnalyzerSettings.h"
#include "components/soundeditor/analyzer/WaveDrawing.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

class ActiveSoundEditor;
class QPainter;
class QWidget;
namespace platform::ui {
class Form;
}

namespace soundeditor {

class AnalyzerView;

class WaveAnalyzer {
public:
  explicit WaveAnalyzer(ActiveSoundEditor& editor);
  ~WaveAnalyzer();

  // Places the view on the host's window at this pixel rectangle (anywhere, also outside what
  // the window shows). A second call moves it. ErrInvalidArgument with no host.
  int Create(platform::ui::Form* host, int left, int top, int width, int height);
  // Accepted for the programs' start-up call; changes nothing.
  void StartupOptionC(int value);

  void GetSettings(SettingsBlock& block) const { block = settings_; }
  void SetSettings(const SettingsBlock& block);
  void Refresh();
  int Analyze();

  void GetSelection(int32_t& available, int32_t& begin, int32_t& end) const;
  int SetSelection(int32_t available, int32_t begin, int32_t end);

  int ShowRange(int32_t begin, int32_t end);
  int ZoomToSelection(int reserved);
  int ZoomToFull();
  int ZoomIn();
  int ZoomOut();
  int32_t RangeBegin() const { return int32_t(range_.start()); }
  int32_t RangeEnd() const { return int32_t(range_.end()); }

  // colour as a colour number, width in pixels, style 0 dotted, 1 dashed, 2 solid. An existing id
  // is replaced.
  int AddVerticalLine(int id, int32_t position, uint32_t colour, int width, int style);
  // -1 removes every line; ErrInvalidArgument for an id not present.
  int RemoveVerticalLine(int id);

  int DrawToDC(QPainter* target, int x, int y, int w, int h, int stereoView, int fillBackground, int drawMarks,
               int32_t& begin, int32_t& end);

  // The view (nullptr before Create), for programs and tests.
  QWidget* view() const;
  // What the view draws into `area` of `p` (its paint event).
  void paintView(QPainter& p, const QRect& area);
  // The view's mouse, in pixels of the view.
  void mousePress(int button, int shift, int x, int y, bool doubleClick);
  void mouseMove(int x);
  void mouseRelease(int button, int shift, int x, int y);

private:
  void soundChanged();
  bool canRead() const;
  int64_t length() const;
  int64_t positionAt(int x) const;
  QRect waveArea() const;
  void rangeMoved(bool changed);
  bool showAround(int64_t centre, int64_t len);
  void selectionChanged();
  void notify(int kind, int64_t position, int button, int shift, int x, int y);

  ActiveSoundEditor& editor_;
  SettingsBlock settings_ = defaultSettings();
  QPointer<AnalyzerView> view_;
  ViewRange range_;
  PeakOverview overview_;
  bool selected_ = false;
  int64_t begin_ = 0, end_ = 0, cursor_ = 0;
  std::vector<VerticalLine> lines_;
  // Mouse.
  bool pressed_ = false, dragging_ = false;
  int pressX_ = 0;
  int64_t anchor_ = 0;
};

}  // namespace soundeditor
