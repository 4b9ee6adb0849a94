/*
 * Opens the effect windows for the main window's commands. Where a command has an effect code, it
 * stores it in nEffectCode before showing the window, so the code is already set when the window
 * loads; the others leave the last code in place. The echo window serves two commands, and only
 * the reverb one sets its code and caption.
 */
#include "editor/effects/EffectCommands.h"

#include "shared/effects/OneSliderEffects.h"
#include "shared/effects/frmChorus_Effects.h"
#include "editor/effects/frmComp_Effects.h"
#include "editor/effects/frmDelay_Effects.h"
#include "shared/effects/frmEcho_Effects.h"
#include "shared/effects/frmEffects.h"
#include "editor/effects/frmExpander_Effects.h"
#include "editor/effects/frmFadeIn.h"
#include "editor/effects/frmFadeOut.h"
#include "shared/effects/frmFlanger_Effects.h"
#include "editor/effects/frmMix_Effects.h"
#include "shared/effects/frmVibrato_Effects.h"

namespace editor {

void showOneSliderEffect(int code) {
  nEffectCode = code;
  // Shown before its caption is read, so the prefix goes in front of the loaded window's text.
  frmEffects->Show();
  frmEffects->setCaption(oneSliderCaptionPrefix(code) + frmEffects->Caption());
}

void showChorusEffect() {
  nEffectCode = 18;
  frmChorus_Effects->Show();
}

void showFlangerEffect() { frmFlanger_Effects->Show(); }

void showVibratoEffect() {
  nEffectCode = 10;
  frmVibrato_Effects->Show();
}

void showCompressorEffect() { frmComp_Effects->Show(); }

void showExpanderEffect() { frmExpander_Effects->Show(); }

void showDelayEffect() {
  nEffectCode = 3;
  frmDelay_Effects->Show();
}

void showEchoEffect() { frmEcho_Effects->Show(); }

// The caption goes first: touching it loads the window, so its load cannot undo the caption.
void showReverbEffect() {
  // Stored even before the caption, because touching the caption already runs the window's load.
  nEffectCode = 12;
  frmEcho_Effects->setCaption("Reverb effect settings...");
  frmEcho_Effects->Show();
}

void showFadeInEffect() { frmFadeIn->Show(); }

void showFadeOutEffect() { frmFadeOut->Show(); }

void showMixChannelsEffect() { frmMix_Effects->Show(); }

}  // namespace editor
