#pragma once
// The nine colour themes of the editor's main window, applying one, and the theme menu.
// Settings live in the editor's key `Nolvaric\Quorvel_PRO`, section `Config`: "Theme" and the own
// theme's five colours as decimal colour numbers.
#include "editor/themes/ThemeTarget.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace themes {

inline constexpr const char* kAppKey = "Nolvaric\\Quorvel_PRO";
inline constexpr const char* kSection = "Config";
inline constexpr const char* kDefaultTheme = "Sky";
// The system colour of button text, handed on as this number.
inline constexpr uint32_t kButtonText = 2147483666u;
inline constexpr uint32_t kRed = 255;

enum Role : int {
  SkinBack,
  ButtonsBack,
  TimeDigits,
  ThumbsAndLabels,
  SeekThumb,
  SeekTrack,
  WaveBack,
  Scales,
  WaveFore,
  WaveAlt,
  RoleCount
};

// A colour per role. An empty role is an own-theme setting that is not a number: painting it
// fails (VbError 13) at the point where the role is first used.
using Palette = std::array<std::optional<uint32_t>, RoleCount>;

// The own theme's five settings in the order they are read.
inline constexpr const char* kCustomKeys[5] = {"Custom_SkinBack", "Custom_Skin_Fore", "Custom_Buttons_Back",
                                               "Custom_WaveBack", "Custom_WaveFore"};

// The eight built-in palettes by exact name ("Sky", not "sky"); nothing for any other name.
std::optional<Palette> builtInPalette(const QString& name);
// The own theme from the five stored settings (read now; a failing read raises).
Palette customPalette();
// A stored colour text as a colour number: plain decimal, optional minus sign; else nothing.
std::optional<uint32_t> colourFromText(const QString& text);

// Paints `name`'s palette ("Custom" from the settings) on the target; any other name changes
// nothing. Not guarded: the first failing step ends it and raises, leaving what was painted.
void applyTheme(ThemeTarget& target, const QString& name);
// Paints a palette in the window's order; a theme ends with the progress bar's first two bars
// red (`redBars`), the own-theme preview leaves them.
void paintPalette(ThemeTarget& target, const Palette& p, bool redBars = true);

// The nine theme names, each exact.
bool isThemeName(const QString& name);
// The theme start-up takes from the stored "Theme": the name when it is one of the nine
// exactly, else "Sky".
QString startupThemeName(const QString& stored);
// Start-up: choose from "Theme", paint, write the name back; every step guarded.
void applyStartupTheme(ThemeHost& host);

struct ThemeMenuItem {
  const char* menu;     // the main window's menu item
  const char* caption;
  const char* theme;    // the name stored; "Custom" is stored by the own-theme window
};
// The "Theme Colors" submenu in order (`mnuYourOwn` fifth).
const std::vector<ThemeMenuItem>& themeMenu();
// A built-in theme item: my_theme := name, set_theme, store "Theme". A failure ends the
// handler quietly (the name stays in my_theme, "Theme" is not written).
void chooseTheme(ThemeHost& host, const QString& name);

}  // namespace themes
