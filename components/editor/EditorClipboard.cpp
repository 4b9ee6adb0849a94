/*
 * Creates the shared clipboard on the first call; later calls return the same object.
 */
#include "components/editor/EditorClipboard.h"

EditorClipboard& EditorClipboard::instance() {
  static EditorClipboard clipboard;
  return clipboard;
}
