#pragma once
// The decks' effect windows: the shared effect frame in its deck style (no presets, no preview),
// each window bound to its deck. Deck 1 has the echo (also the reverb), flanger, vibrato and chorus
// windows and the one-slider window frmEffects (amplify down and up, normalise, time shift);
// deck 2 has the one-slider window frmEffects2 (amplify down and up, normalise).
#include "platform/ui/Ui.h"
#include "shared/effects/EffectHost.h"
#include "shared/effects/frmChorus_Effects.h"
#include "shared/effects/frmEcho_Effects.h"
#include "shared/effects/frmEffects.h"
#include "shared/effects/frmFlanger_Effects.h"
#include "shared/effects/frmVibrato_Effects.h"

namespace overdub {

// A deck as the effect windows see it: its editor, "X" and ">" buttons and play state.
class DeckEffectHost : public editor::EffectHost {
public:
  explicit DeckEffectHost(int deck) : deck_(deck) {}
  AudioEditor2& AudioEditor1() override;
  void Stop() override;
  void select_it() override;
  QChar strTempDrive() const override { return QLatin1Char('C'); }
  QString txtFile_Name() const override;
  bool Playing() override;
  void Play() override;

private:
  int deck_;
};
DeckEffectHost& deckEffectHost(int deck);

template <class Dialog>
struct DeckDialog : Dialog {
  DeckDialog() : Dialog(editor::EffectDialogStyle::Deck) { this->setHost(deckEffectHost(1)); }
};
struct frmEffectsDeck1 : editor::frmEffectsForm {
  frmEffectsDeck1();
};
struct frmEffectsDeck2 : editor::frmEffectsForm {
  frmEffectsDeck2();
};

inline platform::ui::DefaultForm<DeckDialog<editor::frmEcho_EffectsForm>> frmEcho_Effects;
inline platform::ui::DefaultForm<DeckDialog<editor::frmFlanger_EffectsForm>> frmFlanger_Effects;
inline platform::ui::DefaultForm<DeckDialog<editor::frmVibrato_EffectsForm>> frmVibrato_Effects;
inline platform::ui::DefaultForm<DeckDialog<editor::frmChorus_EffectsForm>> frmChorus_Effects;
inline platform::ui::DefaultForm<frmEffectsDeck1> frmEffects;
inline platform::ui::DefaultForm<frmEffectsDeck2> frmEffects2;

// What the Effects menu entries run. A one-slider entry stores its code and shows the deck's
// window with the code's caption prefix; choosing an entry while that window is open loads it
// again for the new code, so its caption carries one prefix.
void showDeckOneSlider(int deck, int code);
void showDeckChorus();   // code 18
void showDeckEcho();     // code 12, "Echo effect settings..."
void showDeckFlanger();  // code unchanged
void showDeckReverb();   // code 12, the echo window as "Reverb effect settings..."
void showDeckVibrato();  // code 10

}  // namespace overdub
