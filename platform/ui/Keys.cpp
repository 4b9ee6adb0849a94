/*
 * Translates keys and modifiers between Qt's numbering and the key codes and shift masks the
 * programs use. Letters, digits and function keys are runs in both numberings and are converted by
 * offset; the remaining keys go through one table, searched in either direction. parseShortcut
 * builds on the forward functions to read a shortcut written as text.
 */
#include "platform/ui/Keys.h"

#include <QKeySequence>
#include <utility>

namespace platform::ui {

namespace {

// Keys whose code is not a plain letter, digit or function key.
constexpr std::pair<int, int> kKeys[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9},    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},   {Qt::Key_Control, 17},   {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},      {Qt::Key_Up, 38},      {Qt::Key_Right, 39},     {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},  {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},     {Qt::Key_Comma, 188},  {Qt::Key_Minus, 189},    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},    {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
};

// Returns 0 for keys without a keypad code of their own. The caller then goes on to the general
// rules, so the keypad's Enter still yields 13.
int keypadCode(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
  }
}

}  // namespace

int toKeyCode(int qtKey, Qt::KeyboardModifiers mods) {
  // Qt reports the same key for both digit rows and marks the keypad only by this modifier: 5
  // gives 101 with it and 53 without.
  if (mods & Qt::KeypadModifier) {
    if (int k = keypadCode(qtKey)) return k;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  for (auto [q, vk] : kKeys)
    if (q == qtKey) return vk;
  return 0;
}

int toShiftMask(Qt::KeyboardModifiers mods) {
  return ((mods & Qt::ShiftModifier) ? vbShiftMask : 0) | ((mods & Qt::ControlModifier) ? vbCtrlMask : 0) |
         ((mods & Qt::AltModifier) ? vbAltMask : 0);
}

int toQtKey(int vk) {
  if (vk >= 65 && vk <= 90) return Qt::Key_A + (vk - 65);
  if (vk >= 48 && vk <= 57) return Qt::Key_0 + (vk - 48);
  // The keypad origin is lost here: 101 and 53 both return Qt::Key_5.
  if (vk >= 96 && vk <= 105) return Qt::Key_0 + (vk - 96);
  if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
  switch (vk) {
    case 106: return Qt::Key_Asterisk;
    case 107: return Qt::Key_Plus;
    case 109: return Qt::Key_Minus;
    case 110: return Qt::Key_Period;
    case 111: return Qt::Key_Slash;
  }
  // The first match wins, so table order matters: 9 gives Tab rather than Backtab, 13 Return, and
  // 187 Equal.
  for (auto [q, code] : kKeys)
    if (code == vk) return q;
  return 0;
}

Qt::KeyboardModifiers toQtModifiers(int shift) {
  Qt::KeyboardModifiers m;
  if (shift & vbShiftMask) m |= Qt::ShiftModifier;
  if (shift & vbCtrlMask) m |= Qt::ControlModifier;
  if (shift & vbAltMask) m |= Qt::AltModifier;
  return m;
}

bool parseShortcut(const QString& text, int& keyCode, int& shift) {
  keyCode = 0;
  shift = 0;
  QKeySequence seq(text.trimmed(), QKeySequence::PortableText);
  if (seq.isEmpty()) return false;
  // Only the first chord of a sequence counts. "Ctrl+O" gives key code 79 and vbCtrlMask.
  QKeyCombination c = seq[0];
  keyCode = toKeyCode(int(c.key()), Qt::NoModifier);
  shift = toShiftMask(c.keyboardModifiers());
  // A key without a code makes the result false, though shift may already be filled in.
  return keyCode != 0;
}

}  // namespace platform::ui
