/*
 * Runs small tool steps whose failures must not reach the menu: each goes through ignoringFailure,
 * which drops standard exceptions so that the next step still runs.
 */
#include "editor/tools/windows/ToolsLauncher.h"

#include "components/editor/AudioEditor2.h"
#include "platform/ui/Launch.h"

#include <exception>

namespace quorvel::tools {

namespace {
// One step that may fail without stopping the steps after it.
template <class F>
void ignoringFailure(F&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}
}  // namespace

void StartProgramQuietly(const QString& exeName) {
  ignoringFailure([&] { (void)platform::ui::StartProgram(exeName); });
}

void SelectWholeSoundIfNone(AudioEditor2& editor) {
  // Stays false when the query itself throws, so an unreadable selection is treated as none and
  // the whole sound is selected.
  bool selected = false;
  ignoringFailure([&] { selected = editor.Position().Selected(); });
  if (selected) return;
  ignoringFailure([&] { editor.Position().setSelected(true); });
  ignoringFailure([&] { editor.Position().setStartSelect(0); });
  ignoringFailure([&] { editor.Position().setEndSelect(editor.Position().TotalSamples()); });
}

}  // namespace quorvel::tools
