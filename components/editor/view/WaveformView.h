#pragma once
// The editor control's own widget: one lane per channel of a document, drawn as a waveform
// (ViewMode 0) or a spectrum (ViewMode 1), with the cursor, the selection, two rulers and the
// control's colours. It knows only the document store and the selection below; the control
// hosts it, forwards its members to it and raises its events from the view's signals.
//
// Drawing reads the store's block summaries (peaks()); only when fewer than a summary's frames
// fall on a pixel column does it read samples, and then only the visible ones. Wide views of a
// long document take their columns from a fixed-size overview (PeakOverview) made once per
// revision, so the first redraw after an edit walks the summaries once (1/256 of the frames) and
// every other redraw costs in proportion to the view's width. The spectrum reads one short window
// per pixel column. What a redraw needs is cached by (document revision, range, size); a change
// of revision is seen by a light poll and by refresh(). Memory stays in proportion to the width.
//
// Hosting: the control creates one view, hands it its store (setDocument, again whenever the
// store object changes), mirrors its Position into setSelection() and takes selectionEdited()
// back (raising SelectionChanged), forwards mouseClicked to MouseClick, and forwards the zoom,
// range, ViewMode, Colors, scales, SaveViewImage and Top/Height members as they are.
//
// Mouse: a left click puts the cursor there (nothing selected); a left drag selects the frames
// between press and release; Shift with a left click extends from the cursor. Every press is
// reported by mouseClicked (1 left, 2 right, 4 middle). The wheel scrolls, Ctrl + wheel zooms.
#include "components/audio/SampleStore.h"
#include "components/editor/view/PeakOverview.h"
#include "components/editor/view/ViewColors.h"
#include "components/editor/view/ViewRange.h"
#include "components/editor/view/ViewScale.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class ShortTimeFft;

// Cursor and selection in frames. With `selected` the frames [start, end) are selected and the
// cursor stands at start; without it start, end and cursor are one position.
struct ViewSelection {
  int64_t cursor = 0;
  int64_t start = 0;
  int64_t end = 0;
  bool selected = false;
  bool operator==(const ViewSelection&) const = default;
};

// A marker as drawn: a line at `start`, and one at its end when it has a length.
struct ViewMarker {
  int64_t start = 0;
  int64_t length = 0;
};

class WaveformView : public QWidget {
  Q_OBJECT
public:
  enum Mode : int { WaveformMode = 0, SpectralMode = 1 };

  explicit WaveformView(QWidget* parent = nullptr);
  ~WaveformView() override;

  // The document to draw (not owned; nullptr draws empty lanes). Shows the whole of it.
  void setDocument(const audio::SampleStore* document);
  const audio::SampleStore* document() const { return document_; }
  // The document changed: redraw now (the poll would see it within kPollMs).
  void refresh();

  // --- cursor and selection (setting raises no signal) ---
  ViewSelection selection() const { return selection_; }
  void setSelection(const ViewSelection& selection);

  // --- the visible range (RangeStart / RangeEnd) and zoom ---
  int64_t rangeStart() const { return range_.start(); }
  int64_t rangeEnd() const { return range_.end(); }
  void showRange(int64_t start, int64_t end);
  void setRangeStart(int64_t start);
  void setRangeEnd(int64_t end);
  // Scrolls, keeping the zoom, so that `frame` is in the middle when it is out of view.
  void ensureVisible(int64_t frame);
  // With a selection not yet filling the view: shows the selection. Otherwise halves the view
  // around the selection's middle, or the cursor when it is in view, or the view's middle.
  void ZoomIn();
  void ZoomOut();
  void ZoomFull();
  // Share of full scale the lane's height shows, in percent: 100 normal, 75, 50; 0 fits the
  // loudest visible peak to the lane. Values outside 0..100 are clamped.
  void ZoomVertical(int level);
  int verticalZoom() const { return verticalZoom_; }

  // Markers to draw, numbered from 1 in this order.
  void setMarkers(std::vector<ViewMarker> markers);

  // --- appearance ---
  int ViewMode() const { return viewMode_; }
  void setViewMode(int mode);
  ViewColors& Colors() { return colors_; }
  ViewScale& HorizontalScale() { return horizontalScale_; }
  ViewScale& VerticalScale() { return verticalScale_; }

  // --- container geometry in twips (15 per pixel) ---
  int topTwips() const;
  void setTopTwips(int twips);
  int heightTwips() const;
  void setHeightTwips(int twips);

  // The view as drawn now, at the widget's size.
  QImage viewImage();
  // Writes viewImage() as a BMP: a temporary file in the target folder renamed over `path`.
  // 0, or audio::BadArgument (empty path or a view of no size), audio::WriteFailed.
  int SaveViewImage(const QString& path);

  // Frames read from the store as samples (not summaries) by drawing so far.
  int64_t framesReadForDrawing() const { return framesRead_; }

  static constexpr int kPollMs = 100;

Q_SIGNALS:
  // The user moved the cursor or the selection with the mouse.
  void selectionEdited(const ViewSelection& selection);
  // The visible range changed (zoom, wheel, showRange, a new document length).
  void rangeChanged(int64_t start, int64_t end);
  // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y: pixels in the view.
  void mouseClicked(int button, int shift, int x, int y);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  struct Lanes;
  struct PeakCache {
    uint64_t revision = ~0ull;
    int64_t start = -1, frames = -1;
    int columns = -1;
    std::vector<std::vector<audio::Peak>> channels;
  };
  struct SampleCache {
    uint64_t revision = ~0ull;
    int64_t start = -1, frames = -1;
    std::vector<float> samples;  // interleaved, frames + 1 of them
  };
  struct SpectrumCache {
    uint64_t revision = ~0ull;
    int64_t start = -1, frames = -1;
    QSize size;
    uint64_t colours = 0;
    QImage image;
  };

  void paintView(QPainter& p, const QSize& size);
  QRect waveArea(const QSize& size) const;
  void drawLaneBackgrounds(QPainter& p, const Lanes& lanes);
  void drawWaveforms(QPainter& p, const Lanes& lanes, double gain);
  void drawPeaks(QPainter& p, const Lanes& lanes, double gain);
  void drawSamples(QPainter& p, const Lanes& lanes, double gain);
  void drawSpectrum(QPainter& p, const Lanes& lanes);
  void drawCursor(QPainter& p, const Lanes& lanes);
  void drawMarkers(QPainter& p, const Lanes& lanes);
  void drawHorizontalRuler(QPainter& p, const QRect& ruler, const QRect& area);
  void drawVerticalRuler(QPainter& p, const QRect& ruler, const Lanes& lanes, double gain);

  const std::vector<std::vector<audio::Peak>>& peaksFor(int columns);
  const std::vector<float>& samplesFor();
  double displayGain(int columns);
  int channelCount() const;
  uint64_t revision() const;
  bool zoomedToSamples(int columns) const;

  void syncDocument();
  void rangeMoved(bool changed);
  void changedAppearance();
  int64_t frameAt(int x) const;
  void setEditedSelection(const ViewSelection& s);
  void dragTo(int x);

  const audio::SampleStore* document_ = nullptr;
  uint64_t seenRevision_ = ~0ull;
  ViewRange range_;
  ViewSelection selection_;
  std::vector<ViewMarker> markers_;
  int verticalZoom_ = 100;
  int viewMode_ = WaveformMode;
  ViewColors colors_;
  ViewScale horizontalScale_, verticalScale_;
  QTimer poll_;

  bool pressed_ = false;  // the left button went down on the view
  bool dragging_ = false;
  int pressX_ = 0;
  int64_t anchor_ = 0;

  PeakCache peakCache_;
  PeakOverview overview_;
  SampleCache sampleCache_;
  SpectrumCache spectrumCache_;
  std::unique_ptr<ShortTimeFft> spectrum_;
  int64_t framesRead_ = 0;
};
