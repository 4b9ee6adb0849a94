/*
 * Closes the program's windows; the empty catch keeps one failing Unload from ending the loop.
 */
#include "shared/UnloadAll.h"

#include "platform/ui/Form.h"

void unloadAllForms(platform::ui::Form* except) {
  for (platform::ui::Form* f : platform::ui::Forms()) {
    if (f == except) continue;
    try {
      f->Unload();
    } catch (...) {
    }
  }
}
