/*
 * Reads and writes the fields of the settings block and turns the block into the values that
 * drawing uses. The default block is built through the setters, and lookOf goes the other way
 * through the getters. Values out of range are corrected in the resulting look only, so the block
 * keeps the bytes a program stored. Fields are put together by shifts, which makes the layout
 * independent of the machine's byte order.
 */
#include "components/soundeditor/analyzer/AnalyzerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soundeditor {

namespace {

constexpr int kMinResolution = 100, kMaxResolution = 106;
constexpr double kDefaultHorizontalZoom = 2.0, kMinHorizontalZoom = 1.01, kMaxHorizontalZoom = 1000;
constexpr double kMinVerticalZoom = 0.5, kMaxVerticalZoom = 5.0;

// Each part must be within 0..255, as a larger one would spill into the next colour. rgb(212, 208,
// 200) gives 0xC8D0D4, with red lowest.
uint32_t rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

double validZoom(float v, double fallback, double lo, double hi) {
  // The test has to come before the clamp: NaN compares false with both bounds and would pass
  // through it. Infinity takes the fallback as well, not the upper bound.
  return std::isfinite(v) ? std::clamp(double(v), lo, hi) : fallback;
}

}  // namespace

// The cast restores the sign: bytes FF FF make 65535, which becomes -1. The offset is not checked,
// so o + 1 must stay below 100.
int16_t blockInt16(const SettingsBlock& b, int o) { return int16_t(b[size_t(o)] | b[size_t(o) + 1] << 8); }

int32_t blockInt32(const SettingsBlock& b, int o) {
  // Each byte is widened to unsigned before shifting, since a byte of 0x80 or more moved up by 24
  // would not fit a signed int.
  return int32_t(uint32_t(b[size_t(o)]) | uint32_t(b[size_t(o) + 1]) << 8 | uint32_t(b[size_t(o) + 2]) << 16 |
                 uint32_t(b[size_t(o) + 3]) << 24);
}

float blockFloat(const SettingsBlock& b, int o) {
  const uint32_t bits = uint32_t(blockInt32(b, o));
  float v;
  // Copies the bit pattern without converting the number. Any pattern can come out, NaN included,
  // which is why lookOf passes the zooms through validZoom.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void setBlockInt16(SettingsBlock& b, int o, int16_t v) {
  b[size_t(o)] = uint8_t(v & 0xFF);
  b[size_t(o) + 1] = uint8_t((uint16_t(v) >> 8) & 0xFF);
}

void setBlockInt32(SettingsBlock& b, int o, int32_t v) {
  // The low byte goes first: 100 is stored as 64 00 00 00 in hex.
  for (int k = 0; k < 4; ++k) b[size_t(o + k)] = uint8_t((uint32_t(v) >> (8 * k)) & 0xFF);
}

void setBlockFloat(SettingsBlock& b, int o, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  setBlockInt32(b, o, int32_t(bits));
}

SettingsBlock defaultSettings() {
  // The braces zero the whole block, so the bytes that no field names start at 0.
  SettingsBlock b{};
  setBlockFlag(b, SetAppearance3d, true);
  setBlockInt32(b, SetWaveformLine, int32_t(rgb(0, 255, 0)));
  setBlockInt32(b, SetWaveformBackground, int32_t(rgb(0, 0, 0)));
  setBlockInt32(b, SetPositionLine, int32_t(rgb(255, 255, 255)));
  setBlockInt32(b, SetPlaybackLine, int32_t(rgb(255, 0, 0)));
  setBlockInt32(b, SetRulersBackground, int32_t(rgb(212, 208, 200)));
  setBlockInt32(b, SetRulersLines, int32_t(rgb(0, 0, 0)));
  setBlockInt32(b, SetRulersText, int32_t(rgb(0, 0, 0)));
  setBlockInt32(b, SetScrollbarsBackground, int32_t(rgb(160, 160, 160)));
  setBlockInt32(b, SetScrollbarsThumb, int32_t(rgb(64, 64, 64)));
  for (int o : {SetRulerLeft, SetRulerRight, SetRulerTop, SetRulerBottom, SetScrollbarTop, SetScrollbarBottom})
    setBlockFlag(b, o, true);
  setBlockInt32(b, SetResolution, kMinResolution);
  setBlockFloat(b, SetHorizontalZoom, float(kDefaultHorizontalZoom));
  setBlockInt32(b, SetStereoView, ViewBothChannels);
  setBlockInt32(b, SetPositionLineType, 0);
  setBlockInt32(b, SetPlaybackLineType, 2);
  setBlockFlag(b, SetPlaybackLineShown, true);
  setBlockFloat(b, SetVerticalZoom, 1.0f);
  setBlockFlag(b, SetHalfColourPeaks, false);
  return b;
}

// The top byte is ignored: 0x80000005 becomes red 5, green 0, blue 0.
QColor colourOf(uint32_t n) { return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF)); }

Qt::PenStyle lineStyleOf(int type) {
  // After the clamp the default case stands for 2 alone: -3 gives a dotted line and 7 a solid one.
  switch (std::clamp(type, 0, 2)) {
    case 0: return Qt::DotLine;
    case 1: return Qt::DashLine;
    default: return Qt::SolidLine;
  }
}

ViewLook lookOf(const SettingsBlock& b) {
  auto colour = [&](int o) { return colourOf(uint32_t(blockInt32(b, o))); };
  ViewLook l;
  l.waveform = colour(SetWaveformLine);
  l.background = colour(SetWaveformBackground);
  l.positionLine = colour(SetPositionLine);
  l.playbackLine = colour(SetPlaybackLine);
  l.rulersBackground = colour(SetRulersBackground);
  l.rulersLines = colour(SetRulersLines);
  l.rulersText = colour(SetRulersText);
  l.scrollbarsBackground = colour(SetScrollbarsBackground);
  l.scrollbarsThumb = colour(SetScrollbarsThumb);
  l.threeD = blockFlag(b, SetAppearance3d);
  l.rulerLeft = blockFlag(b, SetRulerLeft);
  l.rulerRight = blockFlag(b, SetRulerRight);
  l.rulerTop = blockFlag(b, SetRulerTop);
  l.rulerBottom = blockFlag(b, SetRulerBottom);
  l.scrollbarTop = blockFlag(b, SetScrollbarTop);
  l.scrollbarBottom = blockFlag(b, SetScrollbarBottom);
  // A block of zeros is drawable too: the resolution rises from 0 to 100. Its zooms are finite, so
  // they go to their lower bounds, 1.01 and 0.5, and not to the defaults.
  l.resolution = std::clamp(blockInt32(b, SetResolution), kMinResolution, kMaxResolution);
  l.horizontalZoom = validZoom(blockFloat(b, SetHorizontalZoom), kDefaultHorizontalZoom, kMinHorizontalZoom,
                               kMaxHorizontalZoom);
  // The bounds are the first and last StereoView values, so a stored 9 shows the mixed view.
  l.stereoView = std::clamp(blockInt32(b, SetStereoView), 0, 3);
  l.positionLineStyle = lineStyleOf(blockInt32(b, SetPositionLineType));
  l.playbackLineStyle = lineStyleOf(blockInt32(b, SetPlaybackLineType));
  l.playbackLineShown = blockFlag(b, SetPlaybackLineShown);
  l.verticalZoom = validZoom(blockFloat(b, SetVerticalZoom), 1.0, kMinVerticalZoom, kMaxVerticalZoom);
  l.halfColourPeaks = blockFlag(b, SetHalfColourPeaks);
  return l;
}

}  // namespace soundeditor
