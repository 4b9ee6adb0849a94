#pragma once
// The own theme's five colours: read from the main window as it is painted, previewed on it,
// and stored as the "Custom" theme.
#include "editor/themes/ThemePalette.h"

namespace themes {

// Rows of the own-theme window, in order.
enum OwnRow : int { OwnSkinBack, OwnSkinFore, OwnButtonsBack, OwnWaveBack, OwnWaveFore, OwnRowCount };
using OwnColours = std::array<uint32_t, OwnRowCount>;

// From the window: its back colour, `Label1`'s text colour, the open button's back colour and
// the editor's background and waveform colours.
OwnColours readOwnColours(ThemeTarget& target);
// The preview palette: unlike the stored own theme, the scales take the skin background and the
// alternate waveform the skin foreground.
Palette previewPalette(const OwnColours& c);
void previewOwnTheme(ThemeTarget& target, const OwnColours& c);
// "Theme" := "Custom", then the five colours as decimal text in row order.
void storeOwnTheme(const OwnColours& c);

}  // namespace themes
