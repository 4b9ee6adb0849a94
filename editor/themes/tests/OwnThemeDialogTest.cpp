/*
 * Drives the own-theme dialog through scripted answers to its colour and message boxes and
 * compares three places: the swatches, the colours on a FakeWindow and the values in the registry.
 * Picking a colour changes the first two, OK writes the registry, and CANCEL repaints the window
 * from the registry. Each test starts with Sky both stored and painted, and scripted answers have
 * to be queued before the click that uses them.
 */
#include "FakeThemeTarget.h"
#include "editor/themes/frmYourOwnTheme.h"
#include "platform/ui/testing/UiTest.h"
#include "shared/MRegistry.h"

using namespace themes;
using namespace platform::ui;
using themes_test::FakeWindow;

namespace {

// Red sits in the lowest byte and blue in the third, so 16711680 (0xFF0000) is blue and 255 is
// red.
constexpr uint32_t kSky = 16306102, kBlue = 16711680;

QString stored(const char* key) { return MRegistry::GetRegString(kAppKey, kSection, key, "<none>"); }

class OwnThemeDialogTest : public test::UiTest {
protected:
  // Registry and window must agree at the start, since cancelling goes by the stored name and not
  // by the name the window holds.
  void SetUp() override {
    UiTest::SetUp();
    MRegistry::SaveRegString(kAppKey, kSection, "Theme", "Sky");
    w.theme = "Sky";
    w.set_theme();
  }
  // The form is one shared instance, so opening it again returns the same object. Activation is
  // sent by hand because that is when the swatches take over the window's colours.
  frmYourOwnThemeForm& openDialog() {
    frmYourOwnThemeForm& f = frmYourOwnTheme;
    f.open(w);
    f.activated();
    return f;
  }
  void reactivate(frmYourOwnThemeForm& f) {
    f.deactivated();
    f.activated();
  }
  FakeWindow w;
};

// The swatches run skin background, skin foreground, buttons, waveform background, waveform
// foreground. Under Sky the foreground swatch shows 16711680, the thumb and label colour, not the
// system colour used for the digits.
TEST_F(OwnThemeDialogTest, SwatchesShowTheWindowsColoursOnEachActivation) {
  frmYourOwnThemeForm& f = openDialog();
  EXPECT_EQ(f.Caption(), "'I Did It My Way' Theme...");
  EXPECT_EQ(f.swatches(), (OwnColours{kSky, kBlue, kSky, kBlue, kSky}));
  w.theme = "Harley";  // a theme chosen from the main window meanwhile
  w.set_theme();
  reactivate(f);
  EXPECT_EQ(f.swatches(), (OwnColours{14737632, 0, 14737632, 0, 33023}));
}

TEST_F(OwnThemeDialogTest, APickPreviewsAtOnceAndCancellingTheColourDialogKeepsEverything) {
  frmYourOwnThemeForm& f = openDialog();
  script().answerColor(255);
  f.Button4.Click();  // row 1, skin background
  EXPECT_EQ(script().last().kind, DialogScript::Kind::Color);
  EXPECT_EQ(f.Label1.ForeColor(), 255u);
  EXPECT_EQ(w.get("Form"), 255u);
  EXPECT_EQ(w.view.Scales(), 255u);  // the preview gives the scales the skin colour
  EXPECT_EQ(w.get("SeekTrack"), 255u);

  // One click uses both answers: the colour dialog is cancelled, then the message box reporting it
  // is closed.
  script().cancelColor().answerMsgBox(vbOK);
  f.Button8.Click();  // row 5
  EXPECT_EQ(script().last().text, "Action cancelled!");
  EXPECT_EQ(f.Label5.ForeColor(), kSky);
  EXPECT_EQ(w.view.Waveform(), kSky);
  EXPECT_EQ(stored("Custom_WaveFore"), "<none>");
  EXPECT_EQ(w.theme, "Sky");  // the preview leaves the theme name alone
}

TEST_F(OwnThemeDialogTest, OkStoresTheFiveColoursAndTheNextApplicationUsesThem) {
  frmYourOwnThemeForm& f = openDialog();
  script().answerColor(65280).answerColor(16777215);
  f.Button5.Click();  // skin foreground
  f.Button7.Click();  // waveform background
  // In the preview the alternate waveform colour follows the skin foreground; once the theme is
  // stored and applied it follows the waveform foreground instead.
  EXPECT_EQ(w.view.WaveformAlt(), 65280u);
  f.Button1.Click();
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(stored("Theme"), "Custom");
  EXPECT_EQ(stored("Custom_SkinBack"), QString::number(kSky));
  EXPECT_EQ(stored("Custom_Skin_Fore"), "65280");
  EXPECT_EQ(stored("Custom_Buttons_Back"), QString::number(kSky));
  EXPECT_EQ(stored("Custom_WaveBack"), "16777215");
  EXPECT_EQ(stored("Custom_WaveFore"), QString::number(kSky));
  // OK changes the stored name only; the running window keeps its own name until a theme is
  // applied from the registry.
  EXPECT_EQ(w.theme, "Sky");

  // A fresh window carries nothing over from the dialog, so whatever it shows came from the
  // registry.
  FakeWindow next;  // the next start
  applyStartupTheme(next);
  EXPECT_EQ(next.theme, "Custom");
  EXPECT_EQ(next.get("Form"), kSky);
  EXPECT_EQ(next.get("TimeDigit"), 65280u);
  EXPECT_EQ(next.view.Background(), 16777215u);
  EXPECT_EQ(next.view.Scales(), 16777215u);  // stored theme: scales take the waveform background
  EXPECT_EQ(next.view.WaveformAlt(), kSky);
}

TEST_F(OwnThemeDialogTest, CancelRestoresTheStoredThemeAndStoresNothing) {
  frmYourOwnThemeForm& f = openDialog();
  script().answerColor(255).answerColor(0);
  f.Button6.Click();  // buttons
  f.Button7.Click();  // waveform background
  EXPECT_EQ(w.buttons[5].first, 255u);
  f.Button3.Click();
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(w.theme, "Sky");
  EXPECT_EQ(w.buttons[5].first, kSky);
  EXPECT_EQ(w.view.Background(), kBlue);
  EXPECT_EQ(stored("Custom_Buttons_Back"), "<none>");
  EXPECT_EQ(stored("Theme"), "Sky");
}

// After OK the window still says Sky while the registry says Custom, so this passes only if CANCEL
// reads the stored name again. The first pick, 255, must win over the second preview, 0.
TEST_F(OwnThemeDialogTest, CancelAfterAnEarlierOkReappliesTheStoredOwnTheme) {
  frmYourOwnThemeForm& f = openDialog();
  script().answerColor(255);
  f.Button4.Click();
  f.Button1.Click();
  frmYourOwnThemeForm& again = openDialog();
  script().answerColor(0);
  again.Button4.Click();
  again.Button3.Click();
  EXPECT_EQ(w.theme, "Custom");
  EXPECT_EQ(w.get("Form"), 255u);
  EXPECT_EQ(w.view.Scales(), kBlue);  // scales from the stored waveform background, not the preview's skin
}

// A refused close request returns false and leaves the form loaded.
TEST_F(OwnThemeDialogTest, TheCloseBoxDoesNotCloseIt) {
  frmYourOwnThemeForm& f = openDialog();
  EXPECT_FALSE(f.closeRequested(vbFormControlMenu));
  EXPECT_TRUE(f.Loaded());
}

}  // namespace
