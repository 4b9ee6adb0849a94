/*
 * Sets and drops the selection through the editor's position; select_it returns early so that a
 * user's own range survives.
 */
#include "editor/filters/FilterSelection.h"

#include "components/editor/AudioEditor2.h"

namespace editor::filters {

void select_it(AudioEditor2& editor) {
  EditorPosition& p = editor.Position();
  if (p.Selected()) return;
  p.setSelected(true);
  p.setStartSelect(0);
  p.setEndSelect(p.TotalSamples());
}

void clearSelection(AudioEditor2& editor) { editor.Position().setSelected(false); }

}  // namespace editor::filters
