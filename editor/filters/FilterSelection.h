#pragma once
// The selection steps the filter windows take around an edit.
class AudioEditor2;

namespace editor::filters {

// select_it: with nothing selected, the whole sound becomes the selection (shown, 0 to the
// length); an existing selection is used unchanged.
void select_it(AudioEditor2& editor);
// No selection remains (Position.Selected = False).
void clearSelection(AudioEditor2& editor);

}  // namespace editor::filters
