#pragma once
// Windows key codes (KeyCode of KeyDown/KeyUp) and the shift mask (1 Shift, 2 Ctrl, 4 Alt).
#include <QKeySequence>
#include <Qt>

namespace platform::ui {

enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

enum KeyCode : int {
  vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
  vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33,
  vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39,
  vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
  vbKey0 = 48, vbKey9 = 57, vbKeyA = 65, vbKeyZ = 90,
  vbKeyNumpad0 = 96, vbKeyNumpad9 = 105, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109,
  vbKeyDecimal = 110, vbKeyDivide = 111, vbKeyF1 = 112, vbKeyF12 = 123
};

// Qt key + modifiers -> Windows key code (0 when the key has none) and shift mask.
int toKeyCode(int qtKey, Qt::KeyboardModifiers mods);
int toShiftMask(Qt::KeyboardModifiers mods);
// Windows key code + shift mask -> Qt key and modifiers (for tests and shortcuts).
int toQtKey(int keyCode);
Qt::KeyboardModifiers toQtModifiers(int shift);
// "Ctrl+O", "F5", "Del", "Shift+Ctrl+S" -> key code and shift mask; false when unreadable.
bool parseShortcut(const QString& text, int& keyCode, int& shift);

}  // namespace platform::ui
