// The own theme's colours between the main window, the preview and the settings.
#include "editor/themes/OwnTheme.h"

#include "components/editor/view/ViewColors.h"
#include "shared/MRegistry.h"

namespace themes {

// Label1's text stands for the skin foreground because paintPalette gives that label the thumb
// colour.
OwnColours readOwnColours(ThemeTarget& t) {
  return {t.formBackColor(), t.label1ForeColor(), t.openButtonBackColor(), t.editorColors().Background(),
          t.editorColors().Waveform()};
}

// The list fills Role by position: the foreground goes to the digits, both thumb roles and, last,
// WaveAlt. Reordering Role would shift these colours without a compile error.
Palette previewPalette(const OwnColours& c) {
  const uint32_t skin = c[OwnSkinBack], fore = c[OwnSkinFore];
  return {skin, c[OwnButtonsBack], fore, fore, fore, skin, c[OwnWaveBack], skin, c[OwnWaveFore], fore};
}

void previewOwnTheme(ThemeTarget& target, const OwnColours& c) {
  paintPalette(target, previewPalette(c), false);
}

void storeOwnTheme(const OwnColours& c) {
  MRegistry::SaveRegString(kAppKey, kSection, "Theme", "Custom");
  // The signed cast writes colours with the top bit set as negative numbers: 2147483666 is stored
  // as -2147483630, which colourFromText turns back into the same value.
  for (int i = 0; i < OwnRowCount; ++i)
    MRegistry::SaveRegString(kAppKey, kSection, kCustomKeys[i], QString::number(int32_t(c[i])));
}

}  // namespace themes
