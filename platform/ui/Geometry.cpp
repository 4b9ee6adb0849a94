/*
 * Converts between the programs' units and Qt's: twips to pixels, colour numbers to QColor and
 * back, pointer numbers to cursor shapes. It also answers questions about the screen and the
 * application. Colours are worked out afresh on each call from the current palette, while the
 * mouse pointer and the title are kept in file-level variables that their setters replace.
 */
#include "platform/ui/Geometry.h"

#include "platform/core/Paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace platform::ui {

// nearbyint follows the current floating-point rounding mode; the default mode sends ties to the
// even neighbour, so 2.5 gives 2 and 3.5 gives 4.
long long roundHalfEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

int twipsToPixels(double twips) { return int(roundHalfEven(twips / kTwipsPerPixel)); }

namespace {

// The desktop's system colour indexes (low bits of a system colour number) as palette roles.
QColor systemColour(uint32_t index) {
  const QPalette pal = QGuiApplication::palette();
  switch (index) {
    case 0: return pal.color(QPalette::Mid);            // scroll bar
    case 1: return pal.color(QPalette::Window);         // desktop
    case 2: case 3: return pal.color(QPalette::Highlight);  // captions
    case 4: return pal.color(QPalette::Window);         // menu
    case 5: return pal.color(QPalette::Base);           // window background
    case 6: return pal.color(QPalette::Shadow);         // window frame
    case 7: return pal.color(QPalette::WindowText);     // menu text
    case 8: return pal.color(QPalette::Text);           // window text
    case 9: return pal.color(QPalette::HighlightedText);  // caption text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);        // button face
    case 16: return pal.color(QPalette::Dark);          // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18: return pal.color(QPalette::ButtonText);    // button text
    case 20: return pal.color(QPalette::Light);         // button highlight
    case 21: return pal.color(QPalette::Shadow);        // 3D dark shadow
    case 22: return pal.color(QPalette::Midlight);      // 3D light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Window);
  }
}

}  // namespace

QColor toQColor(uint32_t n) {
  // Only the low byte picks the entry: vbButtonFace, 0x8000000F, becomes index 15, the palette's
  // Button colour.
  if (n & kSystemColourBit) return systemColour(n & 0xFF);
  return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

uint32_t toColourNumber(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

namespace Screen {
namespace {
int g_pointer = vbDefault;
}
void setMousePointer(int pointer) {
  // Without an application object nothing is stored either, so mousePointer() keeps its earlier
  // answer.
  if (!qApp) return;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // Override cursors form a stack. It has been emptied above, so at most one entry is pushed here
  // and vbDefault leaves none.
  g_pointer = pointer;
  if (pointer == vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (pointer == vbArrowHourglass) QApplication::setOverrideCursor(Qt::BusyCursor);
  else if (pointer != vbDefault) QApplication::setOverrideCursor(Qt::ArrowCursor);
}
int mousePointer() { return g_pointer; }
int Width() {
  auto* s = QGuiApplication::primaryScreen();
  // A screen 1920 pixels wide reports 28800 twips; with no primary screen the size is 0.
  return s ? s->geometry().width() * kTwipsPerPixel : 0;
}
int Height() {
  auto* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() * kTwipsPerPixel : 0;
}
}  // namespace Screen

namespace App {
namespace {
QString g_title;
}
QString Title() { return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title; }
void setTitle(const QString& title) { g_title = title; }
QString Path() {
  // The length test in the loop below keeps a bare "/" from being cut down to an empty path.
  QString p = platform::paths::programFolder();
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return p;
}
QString EXEName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }
}  // namespace App

}  // namespace platform::ui
