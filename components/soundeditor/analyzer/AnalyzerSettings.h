#pragma once
// The analyser's settings block: 100 bytes, little-endian, copied out of and back into the
// control by the programs. Flags are 16-bit (any non-zero value is on; the programs write -1),
// colours 32-bit with red in the low byte. Bytes the layout does not name are kept exactly as
// they were set.
//
// Defaults: 3D appearance on; waveform line green, background black, selection position line
// white, playback line red, rulers light grey with black lines and text, scrollbars grey with a
// dark grey thumb; all four rulers and both scrollbars shown; resolution 100; horizontal zoom
// 2.0 (the step of ZoomIn and ZoomOut); both channels; selection line dotted, playback line
// solid and shown; vertical zoom 1.0; no half colour for peaks; the unnamed bytes 0.
//
// Drawing takes every field at the nearest valid value (lookOf): a resolution outside 100..106 or
// a list value outside its entries is clamped, a NaN or infinite zoom takes its default, the
// vertical zoom is held to 0.5..5.0, and a colour with bits above its 24 colour bits (a system
// colour number) keeps only its red, green and blue bytes.
#include <QColor>
#include <array>
#include <cstdint>

namespace soundeditor {

using SettingsBlock = std::array<uint8_t, 100>;

enum SettingsOffset : int {
  SetAppearance3d = 0,
  SetWaveformLine = 4,
  SetWaveformBackground = 8,
  SetPositionLine = 12,
  SetPlaybackLine = 16,
  SetRulersBackground = 20,
  SetRulersLines = 24,
  SetRulersText = 28,
  SetScrollbarsBackground = 32,
  SetScrollbarsThumb = 36,
  SetRulerLeft = 40,
  SetRulerRight = 42,
  SetRulerTop = 44,
  SetRulerBottom = 46,
  SetScrollbarTop = 48,
  SetScrollbarBottom = 50,
  SetResolution = 52,
  SetHorizontalZoom = 56,
  SetStereoView = 60,
  SetPositionLineType = 64,
  SetPlaybackLineType = 68,
  SetPlaybackLineShown = 72,
  SetVerticalZoom = 76,
  SetHalfColourPeaks = 88,
};

// Little-endian field access.
int16_t blockInt16(const SettingsBlock& b, int offset);
int32_t blockInt32(const SettingsBlock& b, int offset);
float blockFloat(const SettingsBlock& b, int offset);
void setBlockInt16(SettingsBlock& b, int offset, int16_t v);
void setBlockInt32(SettingsBlock& b, int offset, int32_t v);
void setBlockFloat(SettingsBlock& b, int offset, float v);
inline bool blockFlag(const SettingsBlock& b, int offset) { return blockInt16(b, offset) != 0; }
inline void setBlockFlag(SettingsBlock& b, int offset, bool on) { setBlockInt16(b, offset, on ? -1 : 0); }

SettingsBlock defaultSettings();

// Stereo views.
enum StereoView : int { ViewBothChannels = 0, ViewLeftChannel = 1, ViewRightChannel = 2, ViewMixedChannels = 3 };

// The block as drawing uses it, every field at its nearest valid value.
struct ViewLook {
  QColor waveform, background, positionLine, playbackLine;
  QColor rulersBackground, rulersLines, rulersText, scrollbarsBackground, scrollbarsThumb;
  bool threeD = true, rulerLeft = true, rulerRight = true, rulerTop = true, rulerBottom = true;
  bool scrollbarTop = true, scrollbarBottom = true, playbackLineShown = true, halfColourPeaks = false;
  int resolution = 100;
  double horizontalZoom = 2.0;
  int stereoView = ViewBothChannels;
  Qt::PenStyle positionLineStyle = Qt::DotLine, playbackLineStyle = Qt::SolidLine;
  double verticalZoom = 1.0;
};
ViewLook lookOf(const SettingsBlock& b);

// A colour number (red in the low byte) as a colour; bits above the 24 colour bits are dropped.
QColor colourOf(uint32_t number);
// 0 dotted, 1 dashed, 2 solid (others clamped).
Qt::PenStyle lineStyleOf(int type);

}  // namespace soundeditor
