#pragma once
// Window helpers: the topmost band of the desktop.
#include "platform/ui/Form.h"

namespace platform::ui {

// KeepOnTop(Form, OnTop): topmost on or off, the window placed at its own position and size with
// each twips value rounded to the nearest pixel (halves to even), and activated.
void KeepOnTop(Form& form, bool onTop);
// SetWindowTopMost(hWnd, Flag): Flag -1 makes the window topmost, any other value takes it out;
// position and size untouched.
void SetWindowTopMost(Form* hWnd, int flag);

}  // namespace platform::ui
