/*
 * Runs fixed editing recipes on an editor control: a recipe sets the selection through
 * EditorPosition, calls Transform, then clears the selection. These objects are the editor's own,
 * so a step acts on the selection and channel mask the previous one left, and the order of calls
 * matters. Calls made through guarded have their exceptions swallowed.
 */
#include "components/editor/BuiltInEffects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"

#include <cfenv>
#include <cmath>

namespace builtin {

namespace {

// A step that fails is passed over and the next one runs.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

// Nearest integer, an exact half to the even neighbour.
int64_t roundHalfEven(double v) {
  // nearbyint follows the current rounding mode, so the mode is set for this one call and then put
  // back for other code.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(saved);
  return int64_t(r);
}

void select(EditorPosition& p, int64_t start, int64_t end) {
  // Selected goes first: while it is off, either setter moves cursor, start and end together, so
  // the end would overwrite the start.
  guarded([&] { p.setSelected(true); });
  guarded([&] { p.setStartSelect(start); });
  guarded([&] { p.setEndSelect(end); });
}

void unselect(EditorPosition& p) {
  guarded([&] { p.setSelected(false); });
}

void enableRightChannel(EditorChannelSelection& c) {
  guarded([&] {
    c.setChannel(2);
    c.setChannelEnabled(true);
    c.setRefresh(true);
  });
}

}  // namespace

void selectIt(EditorPosition& p) {
  if (p.Selected()) return;
  select(p, 0, p.TotalSamples());
}

void selectAll(EditorPosition& p) { select(p, 0, p.TotalSamples()); }

FadeRanges autoFadeRanges(int64_t total) {
  // For 15 frames the inner bounds are 2.5 and 12.5, which gives 0..2 and 12..15.
  const double t = double(total);
  return {0, roundHalfEven(t / 6), roundHalfEven(t - t / 6), total};
}

void autoFade(AudioEditor2& ed) {
  EditorPosition& p = ed.Position();
  unselect(p);
  select(p, 0, autoFadeRanges(p.TotalSamples()).inEnd);
  guarded([&] { ed.Transform().Fade(0, 100); });
  unselect(p);
  const FadeRanges r = autoFadeRanges(p.TotalSamples());
  select(p, r.outStart, r.outEnd);
  guarded([&] { ed.Transform().Fade(100, 0); });
  unselect(p);
}

void trimSilence(AudioEditor2& ed) {
  EditorPosition& p = ed.Position();
  selectIt(p);
  ed.Transform().TrimSilence(-20.0, 100.0, 1);
  // The first trim can shorten the sound, so the old selection is dropped and what remains is
  // selected anew.
  p.setSelected(false);
  selectIt(p);
  ed.Transform().TrimSilence(-20.0, 100.0, 0);
  p.setSelected(false);
}

void invert(AudioEditor2& ed) {
  guarded([&] { ed.Transform().Invert(); });
  unselect(ed.Position());
}

void reverse(AudioEditor2& ed) {
  guarded([&] { selectIt(ed.Position()); });
  guarded([&] { ed.Transform().Reverse(); });
  unselect(ed.Position());
}

void silenceSelected(AudioEditor2& ed) {
  guarded([&] { ed.Transform().Silence(); });
  unselect(ed.Position());
}

void removeVocal(AudioEditor2& ed) {
  EditorPosition& p = ed.Position();
  EditorChannelSelection& c = ed.ChannelSelection();
  // The first two steps are not passed over: a failure there leaves the rest undone.
  p.setSelected(false);
  c.setChannel(2);
  c.setChannelEnabled(false);
  c.setRefresh(true);
  selectAll(p);
  invert(ed);  // the left channel alone takes it
  // A sample of 0.5 in both channels is now -0.5 and 0.5 and cancels in the mix; sound that
  // differs between the sides remains.
  guarded([&] { ed.ConvertFormat(44100, 1); });
  guarded([&] { ed.ConvertFormat(44100, 2); });
  selectAll(p);
  enableRightChannel(c);
  unselect(p);
  selectAll(p);
  guarded([&] { ed.Transform().Normalize(100.0, true); });
  enableRightChannel(c);
  unselect(p);
}

}  // namespace builtin
