/*
 * Gives each effect window a host that forwards its requests to one deck, and opens the windows
 * for the menu. Where an entry has an effect code, it is put in the shared nEffectCode before the
 * window is shown. The host keeps only a deck number and looks the deck up through frmMain
 * whenever it needs it, so frmMain must be usable when a window calls back.
 */
#include "overdub/DeckEffects.h"

#include "components/editor/BuiltInEffects.h"
#include "overdub/frmMain.h"
#include "shared/effects/OneSliderEffects.h"

namespace overdub {

namespace {
Deck& deckOf(int n) { return frmMain->deck(n); }
}  // namespace

AudioEditor2& DeckEffectHost::AudioEditor1() { return deckOf(deck_).editor(); }
void DeckEffectHost::Stop() { deckOf(deck_).stop.Click(); }
void DeckEffectHost::select_it() { builtin::selectIt(deckOf(deck_).editor().Position()); }
QString DeckEffectHost::txtFile_Name() const { return deckOf(deck_).path.Text(); }
bool DeckEffectHost::Playing() { return deckOf(deck_).playing(); }
void DeckEffectHost::Play() { deckOf(deck_).play.Click(); }

// Both hosts are built on the first call and live until the program ends, so a window may keep the
// reference. A number other than 1 gives deck 2.
DeckEffectHost& deckEffectHost(int deck) {
  static DeckEffectHost one(1), two(2);
  return deck == 1 ? one : two;
}

frmEffectsDeck1::frmEffectsDeck1() : frmEffectsForm(editor::EffectDialogStyle::Deck, "frmEffects", {1, 2, 4, 30}) {
  setHost(deckEffectHost(1));
}

frmEffectsDeck2::frmEffectsDeck2() : frmEffectsForm(editor::EffectDialogStyle::Deck, "frmEffects2", {1, 2, 4}) {
  setHost(deckEffectHost(2));
}

void showDeckOneSlider(int deck, int code) {
  // The two windows are different types, so both are cast to their common base to give the
  // conditional one type.
  editor::frmEffectsForm& dialog = deck == 1 ? static_cast<editor::frmEffectsForm&>(*frmEffects)
                                             : static_cast<editor::frmEffectsForm&>(*frmEffects2);
  editor::nEffectCode = code;
  if (dialog.Loaded()) dialog.Unload();
  dialog.Show();
  dialog.setCaption(editor::oneSliderCaptionPrefix(code) + dialog.Caption());
}

void showDeckChorus() {
  editor::nEffectCode = 18;
  frmChorus_Effects->Show();
}

void showDeckEcho() {
  editor::nEffectCode = 12;
  frmEcho_Effects->Show();
}

void showDeckFlanger() { frmFlanger_Effects->Show(); }

// The caption goes first: touching it loads the window, so its load cannot undo the caption.
void showDeckReverb() {
  editor::nEffectCode = 12;
  frmEcho_Effects->setCaption("Reverb effect settings...");
  frmEcho_Effects->Show();
}

void showDeckVibrato() {
  editor::nEffectCode = 10;
  frmVibrato_Effects->Show();
}

}  // namespace overdub
