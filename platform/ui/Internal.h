#pragma once
// Layer-private helpers shared by the implementation files.
#include <QString>

class QWidget;
class QObject;

namespace platform::ui {

class Control;
class Form;

// Counts entries from Qt into the layer (signals, window events, timer ticks). While it is above
// zero a window being unloaded is deleted later instead of at once, so a handler may unload its
// own form.
struct Dispatch {
  Dispatch();
  ~Dispatch();
  static int depth();
};

// The control that owns a widget (or one of its ancestors inside the same window), or nullptr.
Control* controlOf(QWidget* w);
void setControlOf(QWidget* w, Control* c);

// Raises VbError 380 "Invalid property value".
[[noreturn]] void invalidProperty();
// Turns a VB caption ("&Open", "&&") into Qt's mnemonic text (identical rules) and plain text.
QString captionToPlain(const QString& caption);

// Lays the form's menu bar and client area out again (a top-level menu was shown or hidden).
void relayoutForm(Form* f);
// Installs the application-wide key filter once.
void installKeyFilter();
// Takes the window manager's close requests for forms, so that none is lost to a modal box (once).
void installCloseRequests();
// True while sendKey delivers the key itself (the filter stands aside).
extern bool g_keyBypass;

// A widget's style sheet. While a form loads, the sheet is kept and set once when the load ends
// (or a window shows or measures its texts first): each sheet set re-polishes the widget, and
// design code sets a button's face, text and border colours one after the other.
void setSheet(QWidget* w, const QString& css);
void applyPendingSheets();
struct SheetsHeld {
  SheetsHeld();
  ~SheetsHeld();
};

// Scale of a rich or plain text: line ends CR LF / CR -> LF.
QString normaliseLineEnds(const QString& text);

}  // namespace platform::ui
