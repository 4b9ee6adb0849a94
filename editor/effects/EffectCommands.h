#pragma once
// What the main window's effect commands do to show the effect windows (menu items and toolbar
// buttons alike). Each shows its window modeless; a window already open is only brought forward
// with its current values. Register the host first (setEffectHost).
namespace editor {

// The one-slider commands (codes 1, 2, 4, 6..9, 11, 14, 15, 19, 20, 30): store the code, show
// frmEffects, then put the code's prefix in front of its current caption. The time shift's
// confirmation belongs to the command and comes before this.
void showOneSliderEffect(int code);
void showChorusEffect();      // code 18
void showFlangerEffect();     // code unchanged
void showVibratoEffect();     // code 10
void showCompressorEffect();  // code unchanged
void showExpanderEffect();    // code unchanged
void showDelayEffect();       // code 3
void showEchoEffect();        // code and caption unchanged
void showReverbEffect();      // code 12, the echo window captioned "Reverb effect settings..."
void showFadeInEffect();      // code unchanged
void showFadeOutEffect();     // code unchanged
void showMixChannelsEffect(); // code unchanged

}  // namespace editor
