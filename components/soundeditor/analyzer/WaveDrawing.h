#pragma once
// Draws positions [begin, end) of a sound into a rectangle of any painter, from the block
// summaries only (never a sample): the analyser's view and DrawToDC share it. Positions before 0
// or past the sound's end are background. Each pixel column shows the min..max of the frames it
// covers, taken from the fixed-size overview when the columns are wide enough for it, else from
// the summaries of the range (a column narrower than a summary shows the summary it lies in).
#include "components/audio/SampleStore.h"
#include "components/editor/view/PeakOverview.h"
#include "components/soundeditor/analyzer/AnalyzerSettings.h"

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <vector>

namespace soundeditor {

struct VerticalLine {
  int id = 0;
  int64_t position = 0;
  uint32_t colour = 0;
  int width = 1;
  int style = 2;  // 0 dotted, 1 dashed, 2 solid
};

struct WaveOverlay {
  bool selected = false;
  int64_t selectionBegin = 0, selectionEnd = 0;
  int64_t cursor = -1;    // the position line without a selection; -1 = none
  int64_t playback = -1;  // the playback line; -1 = none
  const std::vector<VerticalLine>* lines = nullptr;
};

struct WaveRequest {
  const audio::SampleStore* store = nullptr;  // nullptr: background only
  PeakOverview* overview = nullptr;           // optional
  double begin = 0, end = 0;                  // positions at the rectangle's left and right edges
  QRect area;
  ViewLook look;
  int stereoView = ViewBothChannels;
  bool fillBackground = true;
  WaveOverlay overlay;
};

void drawWave(QPainter& p, const WaveRequest& r);

// Pixel x (from the area's left) of a position, and back.
double pixelOf(const WaveRequest& r, double position);

}  // namespace soundeditor
