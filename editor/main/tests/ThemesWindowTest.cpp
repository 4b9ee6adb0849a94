// The themes on the real main window: the theme menu paints the window's controls and the editor
// view and stores the name, the next start paints the stored theme, and the own-theme and scale
// windows open from their menu items.
#include "WindowFixture.h"

#include "editor/themes/frmScales.h"
#include "editor/themes/frmYourOwnTheme.h"

#include <QPalette>
#include <QWidget>

namespace quorvel::test {
namespace {

// Compares colours as plain numbers read back from the controls after a theme has been painted. A
// Look holds the numbers expected of one theme, and expectLook checks them against the form, its
// sliders, the editor view and the player's displays. Tests of the start put their settings in
// place before they first call win(), because the window paints the stored theme while it starts.
// The other tests choose a menu item on the running window and then look at the controls, the
// stored setting or the window that opened.
class ThemesWindowTest : public WindowTest {
protected:
  // The low byte of a colour number is red, then come green and blue: 255 is pure red, 16711680
  // (255 * 65536) pure blue, and 33023 (128 * 256 + 255) orange.
  struct Look {
    uint32_t skin, thumbs, waveBack, scales, waveFore, seekThumb;
  };

  // Reads the palette of the Qt widget behind the control, so the check covers what the slider or
  // bar is drawn with.
  static uint32_t paletteColour(Control& c, QPalette::ColorRole role) {
    return toColourNumber(c.widget()->palette().color(role));
  }

  // What a user sees of a theme on the window, read back from the controls.
  void expectLook(frmMainForm& w, const Look& l) {
    EXPECT_EQ(w.BackColor(), l.skin);
    EXPECT_EQ(w.Frame2.BackColor(), l.skin);
    EXPECT_EQ(w.Picture1.BackColor(), l.skin);
    EXPECT_EQ(w.TimeDisplay.BackColor(), l.skin);
    EXPECT_EQ(w.AmpBar2.BackColor(), l.skin);
    // Samples each button row: Button10 from the top one, both ends of the effects row (Button29,
    // Button51), and Image5 and Button52 from the transport row. The name in the message tells
    // which button failed.
    for (CommandButton* b : {&w.Button10, &w.Button29, &w.Button51, &w.Image5, &w.Button52})
      EXPECT_EQ(b->BackColor(), l.skin) << b->Name().toStdString();
    EXPECT_EQ(w.Label4.ForeColor(), l.thumbs);
    EXPECT_EQ(paletteColour(w.mainslider, QPalette::Button), l.thumbs);
    EXPECT_EQ(paletteColour(w.SeekBar, QPalette::Button), l.seekThumb);
    const ViewColors& view = w.AudioEditor1.Colors();
    EXPECT_EQ(view.Background(), l.waveBack);
    EXPECT_EQ(view.Scales(), l.scales);
    EXPECT_EQ(view.Waveform(), l.waveFore);
    EXPECT_EQ(uint32_t(w.MP3Play1().Spectrum().BackColor(0)), l.skin);
    EXPECT_EQ(uint32_t(w.MP3Play1().Waveform().BackColor(0)), l.skin);
    // Every complete painting ends with the red level bar and the red player waveform.
    EXPECT_EQ(w.MP3Play1().Waveform().ForeColor(0), 255);
    EXPECT_EQ(paletteColour(w.AmpBar2, QPalette::Highlight), 255u);
  }

  // An unknown name records a failure but still has to return a reference, so the caller gets the
  // theme menu itself and the test runs on.
  static Menu& item(frmMainForm& w, const char* name) {
    for (Menu* m : w.mnuColors.Items())
      if (m->Name() == QLatin1String(name)) return *m;
    ADD_FAILURE() << name;
    return w.mnuColors;
  }

  static constexpr Look kSky{16306102, 16711680, 16711680, 16306102, 16306102, 16711680};
  // The only theme here whose seek bar thumb differs from its other thumbs (14737632 against 0),
  // which is why Look keeps seekThumb apart.
  static constexpr Look kHarley{14737632, 0, 0, 0, 33023, 14737632};
};

TEST_F(ThemesWindowTest, ThemeMenuPaintsTheWindowAndStoresTheName) {
  struct Case {
    const char* menu;
    const char* theme;
    Look look;
  };
  // The rows run one after another on the same window, and each skin differs from the one before
  // it, so a choice that paints nothing fails. Sky comes last because a window with nothing stored
  // already starts with it.
  const Case cases[] = {
      {"mnuHarley_Theme", "Harley", kHarley},
      {"mnuBackColor", "Earth", {8438015, 0, 16512, 8438015, 8438015, 0}},
      {"mnuGirl2", "Girl2", {16761087, 8388736, 8388736, 8388736, 8388863, 8388736}},
      {"mnuTealColor", "Teal", {16777088, 32768, 8421376, 8421376, 16777088, 32768}},
      {"mnuDefaultColors", "Sky", kSky},
  };
  frmMainForm& w = win();
  EXPECT_EQ(w.mnuColors.Caption(), "Theme Colors");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    ASSERT_TRUE(item(w, c.menu).choose());
    EXPECT_EQ(w.my_theme, c.theme);
    EXPECT_EQ(config("Theme"), c.theme);
    expectLook(w, c.look);
  }
}

TEST_F(ThemesWindowTest, TheMenuHoldsTheNineThemesInOrder) {
  frmMainForm& w = win();
  QStringList captions;
  for (Menu* m : w.mnuColors.Items()) captions << m->Caption();
  EXPECT_EQ(captions, QStringList({"Set to 'Blue Sky' theme", "Set to 'Earth Tones' theme",
                                   "Set to 'Hard to be Green' theme", "Set to 'Harley D' theme",
                                   "Set to 'I Did It My Way' theme", "Set to 'My Girl' theme",
                                   "Set to 'Purple People Eater' theme", "Set to 'Silver Dollar' theme",
                                   "Set to 'Teal Blue' theme"}));
  // Config menu order: the scales item before the work drive, then the sound control, the themes.
  const std::vector<Menu*>& config = w.mnuCofig.Items();
  // Gives a menu's index within the Config menu. Here config is the local item list, which hides
  // the fixture's config(key) for the rest of this test.
  auto at = [&](Menu& m) { return std::find(config.begin(), config.end(), &m) - config.begin(); };
  EXPECT_LT(at(w.mnuScales), at(w.mnuSetDrive));
  EXPECT_EQ(at(w.mnuWinsControl), at(w.mnuSetDrive) + 1);
  EXPECT_EQ(at(w.mnuColors), at(w.mnuWinsControl) + 1);
}

TEST_F(ThemesWindowTest, TheNextStartPaintsTheStoredTheme) {
  frmMainForm& first = win();
  expectLook(first, kSky);  // nothing stored: Sky
  ASSERT_TRUE(first.mnuHarley_Theme.choose());
  // The first window has to be gone before win() is called again; otherwise the checks below could
  // pass on colours still held in memory instead of the stored name.
  first.Unload();
  resetDefaultForms();

  frmMainForm& w = win();
  EXPECT_EQ(w.my_theme, "Harley");
  EXPECT_EQ(config("Theme"), "Harley");
  expectLook(w, kHarley);
}

TEST_F(ThemesWindowTest, StoredOwnThemePaintsWithoutMovingTheEditor) {
  // All settings must be stored before win(), which starts the window. The five colours differ
  // from each other, so a value that lands on the wrong control shows up below.
  setConfig("Theme", "Custom");
  setConfig("ShowToolbars", "No");
  setConfig("Custom_SkinBack", "255");
  setConfig("Custom_Skin_Fore", "65280");
  setConfig("Custom_Buttons_Back", "16776960");
  setConfig("Custom_WaveBack", "0");
  setConfig("Custom_WaveFore", "16777215");
  frmMainForm& w = win();
  EXPECT_EQ(w.my_theme, "Custom");
  EXPECT_EQ(w.BackColor(), 255u);
  EXPECT_EQ(w.Image5.BackColor(), 16776960u);
  EXPECT_EQ(w.Label4.ForeColor(), 65280u);
  EXPECT_EQ(w.AudioEditor1.Colors().Waveform(), 16777215u);
  // The covered toolbar band stays covered: a theme changes colours only.
  EXPECT_EQ(w.AudioEditor1.Top(), 0);
}

TEST_F(ThemesWindowTest, BrokenOwnThemeAtStartPaintsNothingAndStartUpGoesOn) {
  setConfig("Theme", "Custom");
  setConfig("Custom_SkinBack", "");
  frmMainForm& w = win();
  // 16306102 is Sky's skin: an own theme that cannot be painted must not be replaced by the
  // default one, and its name stays stored.
  EXPECT_NE(w.BackColor(), 16306102u);
  EXPECT_NE(w.Button10.BackColor(), 16306102u);
  EXPECT_EQ(config("Theme"), "Custom");
  // The trace entry and the checked menu item come from the start-up itself, so they show that the
  // failed painting did not cut it short.
  EXPECT_TRUE(w.startupTrace.contains("20 tag alert"));
  EXPECT_TRUE(w.mnuIDON.Checked());
}

TEST_F(ThemesWindowTest, OwnThemeWindowOpensOnTheWindowsColours) {
  frmMainForm& w = win();
  ASSERT_TRUE(w.mnuYourOwn.choose());
  themes::frmYourOwnThemeForm& f = themes::frmYourOwnTheme;
  EXPECT_TRUE(f.Visible());
  const themes::OwnColours c = f.swatches();
  EXPECT_EQ(c[themes::OwnSkinBack], 16306102u);
  EXPECT_EQ(c[themes::OwnSkinFore], 16711680u);
  // Compared with the live button rather than a fixed number, since the window has to show what is
  // on the form at that moment.
  EXPECT_EQ(c[themes::OwnButtonsBack], w.Button10.BackColor());
  EXPECT_EQ(c[themes::OwnWaveBack], 16711680u);
  EXPECT_EQ(c[themes::OwnWaveFore], 16306102u);
  // Choosing the item applies nothing by itself.
  EXPECT_EQ(config("Theme"), "Sky");
}

TEST_F(ThemesWindowTest, ScaleWindowOpensOnTheEditorsRulers) {
  frmMainForm& w = win();
  // Set before the window opens, so the option found selected below must have been read from the
  // editor. The horizontal option then tests the opposite direction: setting it changes the ruler
  // at once, with no confirming step.
  w.AudioEditor1.VerticalScale().setScaleType(2);
  ASSERT_TRUE(w.mnuScales.choose());
  themes::frmScalesForm& f = themes::frmScales;
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.Caption(), " - Scale View/ Type...");
  EXPECT_TRUE(f.opVStype[2].Value());
  f.opHStype[2].setValue(true);
  EXPECT_EQ(w.AudioEditor1.HorizontalScale().ScaleType(), 2);
}

TEST_F(ThemesWindowTest, StartUpGivesTheButtonsTheirToolTips) {
  frmMainForm& w = win();
  // Two transport buttons and one effect button stand for the rest; the texts must match to the
  // letter.
  EXPECT_EQ(w.Image8.ToolTipText(), "Moves cursor to the beginning of the file.");
  EXPECT_EQ(w.Image3.ToolTipText(), "Stops Play or Recording within the Editor.");
  EXPECT_EQ(w.Button29.ToolTipText(), "Applies Amplify - effect to the selected part of the audio file.");
}

}  // namespace
}  // namespace quorvel::test
