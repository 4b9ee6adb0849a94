/*
 * Shows a text file from the program's folder in a rich text box, which is filled at load and
 * locked so that the user can read but not edit it.
 */
#include "editor/main/frmHotKey.h"

#include "platform/core/Paths.h"

namespace quorvel {

void frmHotKeyForm::Design() {
  setCaption("Hot Key and Mouse Functions...");
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(12255, 7965);
  RichTextBox1.Move(120, 120, 12015, 7695);
  RichTextBox1.setLocked(true);
}

// A missing or unreadable file leaves the list empty.
void frmHotKeyForm::Form_Load() {
  try {
    RichTextBox1.LoadFile(platform::paths::programFile(QStringLiteral("hot_keys.txt")));
  } catch (...) {
  }
}

}  // namespace quorvel
