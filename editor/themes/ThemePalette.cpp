// Theme palettes: the data, the painting order of the main window and the theme menu.
#include "editor/themes/ThemePalette.h"

#include "components/editor/view/ViewColors.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"

namespace themes {

namespace {

// Red sits in the low byte and blue in the third, the reverse of the usual RRGGBB notation:
// rgb(0xFF, 0x80, 0x00) gives 0x0080FF, not 0xFF8000.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t kBlack = rgb(0, 0, 0);
constexpr uint32_t kBrown = rgb(0x80, 0x40, 0x00);
constexpr uint32_t kGreen = rgb(0x00, 0x80, 0x00);
constexpr uint32_t kOrange = rgb(0xFF, 0x80, 0x00);
constexpr uint32_t kDarkGrey = rgb(0x40, 0x40, 0x40);
constexpr uint32_t kPurple = rgb(0x80, 0x00, 0x80);
constexpr uint32_t kPink = rgb(0xFF, 0x00, 0x80);
constexpr uint32_t kTeal = rgb(0x00, 0x80, 0x80);
constexpr uint32_t kTan = rgb(0xFF, 0xC0, 0x80);
constexpr uint32_t kSage = rgb(0x98, 0xC6, 0x88);
constexpr uint32_t kLightGrey = rgb(0xE0, 0xE0, 0xE0);
constexpr uint32_t kSky = rgb(0xB6, 0xCF, 0xF8);
constexpr uint32_t kBlue = rgb(0x00, 0x00, 0xFF);
constexpr uint32_t kLilac = rgb(0xFF, 0xC0, 0xFF);
constexpr uint32_t kAqua = rgb(0x80, 0xFF, 0xFF);

struct Named {
  const char* name;
  // skin, buttons, digits, thumbs, seek thumb, seek track, wave back, scales, wave fore, wave alt
  uint32_t c[RoleCount];
};

// Each row lists its colours in Role order and is copied by index, so a new role needs a value at
// the same position in every row. kButtonText goes in as it is, without rgb, because it names a
// system colour rather than a mix.
const Named kBuiltIn[] = {
    {"Girl2", {kLilac, kLilac, kButtonText, kPurple, kPurple, kLilac, kPurple, kPurple, kPink, kLilac}},
    {"Sky", {kSky, kSky, kButtonText, kBlue, kBlue, kSky, kBlue, kSky, kSky, kBlue}},
    {"Earth", {kTan, kTan, kBrown, kBlack, kBlack, kTan, kBrown, kTan, kTan, kBrown}},
    {"Silver", {kLightGrey, kLightGrey, kButtonText, kDarkGrey, kDarkGrey, kLightGrey, kDarkGrey, kLightGrey,
                kLightGrey, kDarkGrey}},
    {"Green", {kSage, kSage, kButtonText, kGreen, kGreen, kSage, kGreen, kSage, kSage, kGreen}},
    {"Girly", {kLilac, kLilac, kButtonText, kPurple, kPurple, kLilac, kPurple, kPurple, kLilac, kLilac}},
    {"Teal", {kAqua, kAqua, kTeal, kGreen, kGreen, kAqua, kTeal, kTeal, kAqua, kAqua}},
    {"Harley", {kLightGrey, kLightGrey, kBlack, kBlack, kLightGrey, kBlack, kBlack, kBlack, kOrange, kOrange}},
};

// Kept apart from kBuiltIn because "Custom" has no fixed row there. A new built-in theme must be
// entered here as well, or startupThemeName replaces it with the default at the next start.
constexpr const char* kNames[] = {"Custom", "Sky", "Harley", "Green", "Earth", "Silver", "Teal", "Girly", "Girl2"};

// A role's colour, or the conversion failure of an own-theme setting that is not a number.
uint32_t colour(const Palette& p, Role r) {
  // The check happens on use, not on loading. With only the buttons' setting unreadable, the skin,
  // sliders and editor colours are already painted when the button loop raises.
  if (!p[r]) throw platform::VbError(13, "Type mismatch");
  return *p[r];
}

}  // namespace

std::optional<Palette> builtInPalette(const QString& name) {
  for (const Named& t : kBuiltIn) {
    if (name != QLatin1String(t.name)) continue;
    Palette p;
    // Fills every role, so colour() cannot raise for a built-in palette; only the own theme can
    // have empty roles.
    for (int r = 0; r < RoleCount; ++r) p[r] = t.c[r];
    return p;
  }
  return std::nullopt;
}

std::optional<uint32_t> colourFromText(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  // The range joins signed and unsigned 32-bit numbers, so "-2147483630" and "2147483666" both
  // give colour 2147483666, while "4294967296" gives nothing. Empty text fails the conversion and
  // also gives nothing, not black.
  if (!ok || v < INT32_MIN || v > qlonglong(UINT32_MAX)) return std::nullopt;
  return uint32_t(v);
}

Palette customPalette() {
  // A setting that does not exist reads as empty text and becomes an empty role, so the error
  // comes while painting and not here.
  QString t[5];
  for (int i = 0; i < 5; ++i) t[i] = MRegistry::GetRegString(kAppKey, kSection, kCustomKeys[i], "");
  // The settings run skin, fore, buttons, but Role puts the buttons second; the return below does
  // the reordering.
  const auto skin = colourFromText(t[0]), fore = colourFromText(t[1]), buttons = colourFromText(t[2]),
             waveBack = colourFromText(t[3]), waveFore = colourFromText(t[4]);
  return {skin, buttons, fore, fore, fore, skin, waveBack, waveBack, waveFore, waveFore};
}

void paintPalette(ThemeTarget& w, const Palette& p, bool redBars) {
  // Fetched before the first setter, so an unreadable skin colour raises while the window is still
  // untouched.
  const uint32_t skin = colour(p, SkinBack);
  w.setFormBackColor(skin);
  w.setFrame2BackColor(skin);
  w.setTimeFrameColor(skin);
  w.setTimeDisplayColor(skin);
  w.setTimeDigitColor(colour(p, TimeDigits));
  w.setPicturesBackColor(skin);
  w.setSeekBackgroundColor(skin);
  w.setSeekTrackColor(colour(p, SeekTrack));
  w.setSeekThumbColor(colour(p, SeekThumb));
  w.setPlaySliderBackgroundColor(skin);
  w.setPlaySliderThumbColor(colour(p, ThumbsAndLabels));
  w.setInputSliderBackgroundColor(skin);
  w.setInputSliderThumbColor(colour(p, ThumbsAndLabels));
  // The label colour is read back from the slider, and Label4 then copies Label1, so the thumb
  // must be set first and these two lines must keep their order.
  w.setLabel1ForeColor(w.inputSliderThumbColor());
  w.setLabel4ForeColor(w.label1ForeColor());
  ViewColors& view = w.editorColors();
  view.setBackground(colour(p, WaveBack));
  view.setScales(colour(p, Scales));
  view.setBackgroundAlt(colour(p, WaveBack));
  view.setWaveformAlt(colour(p, WaveAlt));
  view.setWaveform(colour(p, WaveFore));
  w.setAmpBarBackgroundColor(skin);
  // Bars 3 and 4 take the skin colour and so match the background set just before.
  w.setAmpBarColor(4, skin);
  w.setAmpBarColor(3, skin);
  const int buttons = w.themedButtonCount();
  for (int i = 0; i < buttons; ++i) {
    w.setButtonBackColor(i, colour(p, ButtonsBack));
    w.setButtonBackColorAlt(i, colour(p, ButtonsBack));
  }
  w.setPicturesBackColor(skin);
  // Reads the form's colour back, so this needs setFormBackColor to have run earlier in the
  // painting.
  w.setPlayerSpectrumBackColor(0, w.formBackColor());
  w.setPlayerWaveformBackColor(0, skin);
  w.setPlayerWaveformForeColor(0, kRed);
  if (!redBars) return;
  w.setAmpBarColor(2, kRed);
  w.setAmpBarColor(1, kRed);
}

void applyTheme(ThemeTarget& target, const QString& name) {
  if (name == QLatin1String("Custom")) {
    paintPalette(target, customPalette());
    return;
  }
  // An unknown name gives no palette and falls through without painting or raising.
  if (const auto p = builtInPalette(name)) paintPalette(target, *p);
}

bool isThemeName(const QString& name) {
  for (const char* n : kNames)
    if (name == QLatin1String(n)) return true;
  return false;
}

// The comparison is exact, so a stored "sky" as well as empty text starts as "Sky".
QString startupThemeName(const QString& stored) {
  return isThemeName(stored) ? stored : QString(kDefaultTheme);
}

// Reading, painting and storing have separate try blocks, so a failure in one does not stop the
// next: a failed read leaves the text empty and leads to the default, and a failed paint still
// lets the name be written.
void applyStartupTheme(ThemeHost& host) {
  QString stored;
  try {
    stored = MRegistry::GetRegString(kAppKey, kSection, "Theme", "");
  } catch (...) {
  }
  // set_theme takes no argument and works from the host's own name, so the name has to be set
  // first.
  host.setMyTheme(startupThemeName(stored));
  try {
    host.set_theme();
  } catch (...) {
  }
  try {
    // Writes the name the host holds rather than the text that was read, so an unrecognised
    // setting is replaced by the theme chosen for it.
    MRegistry::SaveRegString(kAppKey, kSection, "Theme", host.myTheme());
  } catch (...) {
  }
}

const std::vector<ThemeMenuItem>& themeMenu() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<ThemeMenuItem> items = {
      {"mnuDefaultColors", "Set to 'Blue Sky' theme", "Sky"},
      {"mnuBackColor", "Set to 'Earth Tones' theme", "Earth"},
      {"mnuColorWaveForm", "Set to 'Hard to be Green' theme", "Green"},
      {"mnuHarley_Theme", "Set to 'Harley D' theme", "Harley"},
      {"mnuYourOwn", "Set to 'I Did It My Way' theme", "Custom"},
      {"mnuGirl2", "Set to 'My Girl' theme", "Girl2"},
      {"mnuGirlyTheme", "Set to 'Purple People Eater' theme", "Girly"},
      {"mnuSelectedBackColor", "Set to 'Silver Dollar' theme", "Silver"},
      {"mnuTealColor", "Set to 'Teal Blue' theme", "Teal"},
  };
  return items;
}

void chooseTheme(ThemeHost& host, const QString& name) {
  host.setMyTheme(name);
  try {
    host.set_theme();
    // Reached only when set_theme did not raise, so a theme that failed to paint is not picked up
    // at the next start.
    MRegistry::SaveRegString(kAppKey, kSection, "Theme", name);
  } catch (...) {
  }
}

}  // namespace themes
