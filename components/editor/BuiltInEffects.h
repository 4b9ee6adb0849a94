#pragma once
// Effects the programs run without a settings window: fixed sequences of calls on an editor
// control (the editor's main window, each deck of the overdub program). Steps that the editor reports as failed are passed over and the next one runs,
// so each function works on an empty document too.
#include <cstdint>

class AudioEditor2;
class EditorPosition;

namespace builtin {

// Selects the whole sound when nothing is selected (an existing selection stays).
void selectIt(EditorPosition& p);
// Selects the whole sound whatever is selected.
void selectAll(EditorPosition& p);

// The two ranges of the automatic fade over a sound of `total` samples: the first and the last
// sixth, each bound rounded to the nearest sample with an exact half going to the even one.
struct FadeRanges {
  int64_t inStart, inEnd, outStart, outEnd;
};
FadeRanges autoFadeRanges(int64_t total);

// Fade in over the first sixth, out over the last; nothing selected afterwards.
void autoFade(AudioEditor2& ed);
// Cuts the quiet start off the selection (or the whole sound), then the quiet end off the whole
// sound. The caller stops the transport first.
void trimSilence(AudioEditor2& ed);
// The selection inverted (the editor decides what an empty selection means); nothing selected.
void invert(AudioEditor2& ed);
// The selection (or the whole sound) backwards; nothing selected.
void reverse(AudioEditor2& ed);
// The selection silenced, length unchanged; nothing selected.
void silenceSelected(AudioEditor2& ed);
// The vocal reducer's work on a stereo sound: the left channel inverted and mixed with the right
// into one channel, back to two, then normalised; the right channel takes edits afterwards.
void removeVocal(AudioEditor2& ed);

}  // namespace builtin
