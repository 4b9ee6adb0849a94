/*
 * Checks the built-in palettes, the user's own theme and the start-up and menu paths that choose
 * between them. Palettes are painted on a FakeWindow and compared with an independent table, one
 * column per group of members. The own-theme tests fill the registry first and also pin down how
 * far painting gets when a stored colour cannot be read. The last tests cover what the window and
 * the registry hold after a start or a menu choice, including failed ones.
 */
#include "FakeThemeTarget.h"
#include "editor/themes/ThemePalette.h"
#include "shared/MRegistry.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace themes;
using themes_test::FakeWindow;

namespace {

// This is 0x80000012: the high bit marks a system colour instead of a plain colour value. It is
// larger than the greatest signed 32-bit number, hence the unsigned type.
constexpr uint32_t kText = 2147483666u;

QString stored(const char* key) { return MRegistry::GetRegString(kAppKey, kSection, key, "<none>"); }
void store(const char* key, const QString& v) { MRegistry::SaveRegString(kAppKey, kSection, key, v); }

// Columns that often agree are kept apart because some theme separates them: Harley has thumbs 0
// but a seek thumb of 14737632, and Sky has a blue waveform background but scales in the skin
// colour.
struct Expected {
  const char* name;
  // skin, buttons, digits, thumbs, seek thumb, seek track, wave back, scales, wave fore, wave alt
  uint32_t c[10];
};

// The palettes as colour numbers, written out independently of the #RRGGBB table in the code.
const Expected kThemes[] = {
    {"Girl2", {16761087, 16761087, kText, 8388736, 8388736, 16761087, 8388736, 8388736, 8388863, 16761087}},
    {"Sky", {16306102, 16306102, kText, 16711680, 16711680, 16306102, 16711680, 16306102, 16306102, 16711680}},
    {"Earth", {8438015, 8438015, 16512, 0, 0, 8438015, 16512, 8438015, 8438015, 16512}},
    {"Silver", {14737632, 14737632, kText, 4210752, 4210752, 14737632, 4210752, 14737632, 14737632, 4210752}},
    {"Green", {8963736, 8963736, kText, 32768, 32768, 8963736, 32768, 8963736, 8963736, 32768}},
    {"Girly", {16761087, 16761087, kText, 8388736, 8388736, 16761087, 8388736, 8388736, 16761087, 16761087}},
    {"Teal", {16777088, 16777088, 8421376, 32768, 32768, 16777088, 8421376, 8421376, 16777088, 16777088}},
    {"Harley", {14737632, 14737632, 0, 0, 14737632, 0, 0, 0, 33023, 33023}},
};

// Takes the ten colours in the column order of Expected. The two lower level bars and the player
// waveform are 255 in every theme, so they have no column.
void expectPainted(const FakeWindow& w, const uint32_t* c, const char* name) {
  SCOPED_TRACE(name);
  const uint32_t skin = c[0];
  for (const char* m : {"Form", "Frame2", "Pictures", "TimeFrame", "TimeDisplay", "SeekBack", "PlayBack",
                        "InputBack", "AmpBack", "AmpBar3", "AmpBar4", "Spectrum0", "WaveBack0"})
    EXPECT_EQ(w.get(m), skin) << m;
  for (const auto& b : w.buttons) {
    EXPECT_EQ(b.first, c[1]);
    EXPECT_EQ(b.second, c[1]);
  }
  EXPECT_EQ(w.get("TimeDigit"), c[2]);
  for (const char* m : {"PlayThumb", "InputThumb", "Label1", "Label4"}) EXPECT_EQ(w.get(m), c[3]) << m;
  EXPECT_EQ(w.get("SeekThumb"), c[4]);
  EXPECT_EQ(w.get("SeekTrack"), c[5]);
  EXPECT_EQ(w.view.Background(), c[6]);
  EXPECT_EQ(w.view.BackgroundAlt(), c[6]);
  EXPECT_EQ(w.view.Scales(), c[7]);
  EXPECT_EQ(w.view.Waveform(), c[8]);
  EXPECT_EQ(w.view.WaveformAlt(), c[9]);
  for (const char* m : {"AmpBar1", "AmpBar2", "WaveFore0"}) EXPECT_EQ(w.get(m), 255u) << m;
}

class ThemePaletteTest : public suite::test::SuiteTest {};

TEST_F(ThemePaletteTest, EachBuiltInThemePaintsItsColourNumbers) {
  for (const Expected& e : kThemes) {
    FakeWindow w;
    applyTheme(w, e.name);
    expectPainted(w, e.c, e.name);
    EXPECT_EQ(w.order.back(), "AmpBar1");  // the red bars come last
  }
}

// Names match exactly, with regard to case and without trimming, and an unknown name is ignored
// without an exception. The editor background is compared separately because writes to view do not
// appear in order.
TEST_F(ThemePaletteTest, NamesOtherThanTheNineChangeNothing) {
  for (const char* name : {"sky", "Blue Sky", "", "CUSTOM", " Teal"}) {
    FakeWindow w;
    const uint32_t before = w.view.Background();
    applyTheme(w, name);
    EXPECT_TRUE(w.order.empty()) << name;
    EXPECT_EQ(w.view.Background(), before);
  }
}

TEST_F(ThemePaletteTest, CustomThemeTakesTheFiveStoredColours) {
  store("Custom_SkinBack", "16306102");
  store("Custom_Skin_Fore", "255");
  store("Custom_Buttons_Back", "65280");
  store("Custom_WaveBack", "0");
  store("Custom_WaveFore", "16777215");
  FakeWindow w;
  applyTheme(w, "Custom");
  // Five stored values fill ten columns: the foreground 255 serves digits, thumbs and seek thumb,
  // the waveform background 0 also colours the scales, and the waveform foreground also becomes
  // the alternate waveform colour.
  const uint32_t c[10] = {16306102, 65280, 255, 255, 255, 16306102, 0, 0, 16777215, 16777215};
  expectPainted(w, c, "Custom");
}

// Each colour is read when its turn comes, so a missing one leaves the window half painted: skin
// and editor colours are already set, while buttons, player displays and red bars are not reached.
// Nothing is rolled back.
TEST_F(ThemePaletteTest, CustomWithMissingButtonsColourStopsBeforeTheButtons) {
  store("Custom_SkinBack", "16306102");
  store("Custom_Skin_Fore", "255");
  store("Custom_WaveBack", "0");
  store("Custom_WaveFore", "16777215");
  FakeWindow w;
  EXPECT_ANY_THROW(applyTheme(w, "Custom"));
  EXPECT_EQ(w.get("AmpBack"), 16306102u);
  EXPECT_EQ(w.get("AmpBar3"), 16306102u);
  EXPECT_EQ(w.view.Waveform(), 16777215u);
  EXPECT_EQ(w.buttons[0].first, 1u);  // untouched
  EXPECT_FALSE(w.has("Spectrum0"));
  EXPECT_FALSE(w.has("AmpBar1"));
}

// The other four values are valid, so the exception can come only from the skin colour, which is
// needed before the first member is painted.
TEST_F(ThemePaletteTest, CustomWithEmptySkinColourPaintsNothing) {
  store("Custom_SkinBack", "");
  for (const char* k : {"Custom_Skin_Fore", "Custom_Buttons_Back", "Custom_WaveBack", "Custom_WaveFore"})
    store(k, "0");
  FakeWindow w;
  EXPECT_ANY_THROW(applyTheme(w, "Custom"));
  EXPECT_TRUE(w.order.empty());
}

TEST_F(ThemePaletteTest, StoredColourTexts) {
  EXPECT_EQ(colourFromText("16306102"), 16306102u);
  // The same 32 bits read as unsigned: 4294967296 - 2147483630 = 2147483666.
  EXPECT_EQ(colourFromText("-2147483630"), kText);  // a system colour stored signed
  EXPECT_FALSE(colourFromText(""));
  EXPECT_FALSE(colourFromText("blue"));
  // All digits, but too large for 32 bits, so it is refused and not cut down.
  EXPECT_FALSE(colourFromText("99999999999"));
}

TEST_F(ThemePaletteTest, StartUpKeepsAnExactNameAndStoresSkyForAnythingElse) {
  struct Case {
    const char* stored;  // nullptr: no value
    const char* theme;
  };
  // The missing case has to come first: every pass leaves a theme name in the registry, so later
  // passes could no longer see the value absent.
  const Case cases[] = {{nullptr, "Sky"}, {"", "Sky"},       {"sky", "Sky"},    {"Blue Sky", "Sky"},
                        {"Teal", "Teal"}, {"Harley", "Harley"}, {"girl2", "Sky"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    if (c.stored) store("Theme", c.stored);
    FakeWindow w;
    applyStartupTheme(w);
    EXPECT_EQ(w.theme, c.theme);
    // The fallback is written back as well, so a bad stored name is replaced at the first start.
    EXPECT_EQ(stored("Theme"), c.theme);
    EXPECT_EQ(w.get("Form"), builtInPalette(c.theme).value()[SkinBack].value());
  }
}

// Custom counts as a valid name even when its colours are unreadable. The error does not escape
// from the start-up call, and there is no fallback to Sky, so the window stays unpainted.
TEST_F(ThemePaletteTest, StartUpWithABrokenOwnThemeCarriesOnAndStoresCustom) {
  store("Theme", "Custom");
  store("Custom_SkinBack", "");
  FakeWindow w;
  applyStartupTheme(w);
  EXPECT_EQ(w.theme, "Custom");
  EXPECT_EQ(stored("Theme"), "Custom");
  EXPECT_TRUE(w.order.empty());
}

TEST_F(ThemePaletteTest, ThemeMenuItemsPaintAndStoreTheirNames) {
  ASSERT_EQ(themeMenu().size(), 9u);
  for (const ThemeMenuItem& item : themeMenu()) {
    // The own theme needs stored colours and has no built-in palette to compare with.
    if (QLatin1String(item.theme) == QLatin1String("Custom")) continue;
    FakeWindow w;
    chooseTheme(w, item.theme);
    EXPECT_EQ(stored("Theme"), item.theme) << item.menu;
    EXPECT_EQ(w.get("Form"), builtInPalette(item.theme).value()[SkinBack].value()) << item.menu;
  }
  EXPECT_STREQ(themeMenu()[0].menu, "mnuDefaultColors");
  EXPECT_STREQ(themeMenu()[0].theme, "Sky");
}

// Choosing a theme sets the window's name, paints, and stores the name last. A paint that fails
// therefore leaves the window saying Custom while the registry keeps Sky for the next start.
TEST_F(ThemePaletteTest, AFailingThemeItemKeepsTheNameAndStoresNothing) {
  store("Theme", "Sky");
  store("Custom_SkinBack", "x");
  FakeWindow w;
  chooseTheme(w, "Custom");  // paints fail at the first colour
  EXPECT_EQ(w.theme, "Custom");
  EXPECT_EQ(stored("Theme"), "Sky");
}

}  // namespace
