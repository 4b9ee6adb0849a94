#pragma once
// Units and colours as the programs give them: positions and sizes in twips (15 per pixel at
// 96 dpi), colours as numbers (red in the low byte, top bit set = a system colour).
#include <QColor>
#include <QString>
#include <cstdint>

namespace platform::ui {

// ---- Twips -------------------------------------------------------------------------------
constexpr int kTwipsPerPixel = 15;
// Screen.TwipsPerPixelX / Y.
inline int TwipsPerPixelX() { return kTwipsPerPixel; }
inline int TwipsPerPixelY() { return kTwipsPerPixel; }
// Nearest whole pixel, halves to even (as the window calls round).
int twipsToPixels(double twips);
inline double pixelsToTwips(int pixels) { return double(pixels) * kTwipsPerPixel; }
// Round to the nearest whole number, halves to the even neighbour (the programs' Round / CInt).
long long roundHalfEven(double v);

// ---- Colours -----------------------------------------------------------------------------
// RGB(r, g, b) = r + 256 g + 65536 b.
constexpr uint32_t RGB(int r, int g, int b) {
  return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}
constexpr uint32_t kSystemColourBit = 0x80000000u;
// A few named colours the forms use (vbBlack, vbWhite, ... and system colours).
constexpr uint32_t vbBlack = 0x000000, vbWhite = 0xFFFFFF, vbRed = 0x0000FF, vbGreen = 0x00FF00,
                   vbBlue = 0xFF0000, vbYellow = 0x00FFFF, vbCyan = 0xFFFF00, vbMagenta = 0xFF00FF;
constexpr uint32_t vbButtonFace = 0x8000000F, vbButtonText = 0x80000012, vbWindowBackground = 0x80000005,
                   vbWindowText = 0x80000008, vbHighlight = 0x8000000D, vbHighlightText = 0x8000000E,
                   vbGrayText = 0x80000011, vbInfoBackground = 0x80000018, vbInfoText = 0x80000017;
// The one conversion: a colour number (plain or system) to a Qt colour. System colours come from
// the application's palette.
QColor toQColor(uint32_t colourNumber);
// A Qt colour as a plain colour number (never a system colour).
uint32_t toColourNumber(const QColor& c);

// ---- Mouse pointer -----------------------------------------------------------------------
enum MousePointer : int { vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbSizeAll = 5,
                          vbSizeNESW = 6, vbSizeNS = 7, vbSizeNWSE = 8, vbSizeWE = 9, vbUpArrow = 10,
                          vbHourglass = 11, vbNoDrop = 12, vbArrowHourglass = 13, vbArrowQuestion = 14,
                          vbCustom = 99 };

// ---- Screen and App ------------------------------------------------------------------------
namespace Screen {
// Screen.MousePointer: vbHourglass shows the busy cursor over every window, vbDefault restores.
void setMousePointer(int pointer);
int mousePointer();
// Size of the primary screen in twips.
int Width();
int Height();
}  // namespace Screen

namespace App {
// App.Title: the default title of message and input boxes ("" = the application name).
QString Title();
void setTitle(const QString& title);
// App.Path: the program folder, without a trailing separator.
QString Path();
// App.EXEName: the running executable's name.
QString EXEName();
}  // namespace App

}  // namespace platform::ui
