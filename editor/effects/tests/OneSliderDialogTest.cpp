// The one-slider window: set-up and effect by code, redirection by commands chosen while it is
// open, the code reset on every way out, and its code-named preset folders.
#include "EffectsFixture.h"

#include "editor/effects/EffectCommands.h"
#include "shared/effects/frmEffects.h"

#include <cmath>

using namespace effects_test;
using namespace platform::ui;
using editor::frmEffects;

namespace {

// One expected window state for each effect code: the slider's limits and start, the unit text and
// the full caption.
struct CodeCase {
  int code;
  int32_t min, max, start;
  QString unit;
  QString caption;
  std::function<void(EditorTransform&)> call;  // what Apply at the start value must do
};

// The calls show how the slider's value enters each effect. Code 1 takes it from 100, so 45
// becomes 55, and code 2 adds it to 100, giving 145. Codes 4, 11, 19, 20 and 30 pass it on as it
// is.
std::vector<CodeCase> codeCases() {
  using T = EditorTransform;
  const QString c = "Effect setting...";
  return {
      {1, 10, 90, 45, "%", "Amplify - " + c, [](T& t) { t.Amplify(55.0); }},
      {2, 10, 90, 45, "%", "Amplify + " + c, [](T& t) { t.Amplify(145.0); }},
      {4, 10, 100, 50, "%", "Normalize " + c, [](T& t) { t.Normalize(50.0, true); }},
      {6, 2, 60, 20, "+ %", "Stretch + w/o freq change " + c, [](T& t) { t.ChangeTempo(120.0); }},
      {7, 2, 60, 20, "- %", "Stretch - w/o freq change " + c, [](T& t) { t.ChangeTempo(80.0); }},
      {8, 2, 60, 20, "+ %", "Stretch + w/ freq change " + c, [](T& t) { t.ChangeRate(120.0); }},
      {9, 2, 60, 20, "- %", "Stretch - w/ freq change " + c, [](T& t) { t.ChangeRate(80.0); }},
      {11, 100, 5000, 1000, "Ms", c, [](T& t) { t.InsertSilence(1000); }},
      {14, 10, 90, 40, "- %", "Pitch Shift - " + c, [](T& t) { t.ChangePitch(60.0); }},
      {15, 10, 90, 40, "+ %", "Pitch Shift + " + c, [](T& t) { t.ChangePitch(140.0); }},
      {19, -92, 0, -50, "- db", "Gaussian " + c, [](T& t) { t.AddNoise(-50.0, 1); }},
      {20, -92, 0, -50, "- db", "White " + c, [](T& t) { t.AddNoise(-50.0, 2); }},
      {30, 10, 190, 75, "float", "Time Shift " + c, [](T& t) { t.ChangeTempo(75.0); }},
  };
}

class OneSliderDialogTest : public EffectsTest {};

TEST_F(OneSliderDialogTest, EachCodeSetsUpTheSliderAndApplyRunsItsEffect) {
  for (const CodeCase& c : codeCases()) {
    SCOPED_TRACE(c.code);
    // Both editors reopen the file for each code; otherwise the effects would pile up and the
    // comparison with the original sound would mean nothing.
    ASSERT_EQ(host.editor.Open(tempPath("fixture.wav")), 0);
    ASSERT_EQ(reference.Open(tempPath("fixture.wav")), 0);
    // An empty folder keeps a preset from replacing the start value that is checked below.
    presetFolder(QString::number(c.code));
    editor::showOneSliderEffect(c.code);
    auto& f = *frmEffects;
    EXPECT_EQ(f.Caption(), c.caption);
    EXPECT_EQ(f.Slider1().Min(), c.min);
    EXPECT_EQ(f.Slider1().Max(), c.max);
    EXPECT_EQ(f.Slider1().Value(), c.start);
    EXPECT_EQ(f.Text1().Caption(), QString::number(c.start));
    EXPECT_EQ(f.Label3.Caption(), c.unit);
    EXPECT_EQ(f.Label4.Visible(), c.code == 30);
    f.Command1.Click();
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(editor::nEffectCode, 0);
    // Insert silence goes in at the cursor and selects nothing; the others work on the whole sound,
    // which stays selected.
    EXPECT_EQ(host.editor.Position().Selected(), c.code != 11);
    // For code 11 the reference has nothing selected and its cursor at 0, matching where the
    // silence is inserted.
    expectDocumentAfter(c.call, 0, -1, c.code != 11);
  }
}

// Spot checks of the numbers with measurements, beside the reference comparison.
TEST_F(OneSliderDialogTest, AppliedEffectsMeasureAsTheirNumbersSay) {
  const int64_t frames = total();
  const double level = suite::test::rmsDb(original);
  editor::showOneSliderEffect(1);  // 100 - 45 = 55 %
  frmEffects->Command1.Click();
  // A gain of 0.55 is 20 * log10(0.55), about -5.19 dB, measured against the level before the
  // effect.
  EXPECT_NEAR(suite::test::rmsDb(samplesOf(host.editor)) - level, 20 * std::log10(0.55), 0.05);

  editor::showOneSliderEffect(11);
  frmEffects->Slider1().setValue(500);
  frmEffects->Command1.Click();
  // 500 ms at 44100 frames a second are 22050 frames.
  EXPECT_EQ(total(), frames + 22050);

  host.editor.Position().setSelected(false);  // the inserted silence was left selected
  editor::showOneSliderEffect(6);
  frmEffects->Slider1().setValue(50);  // tempo 150 %: two thirds of the length
  frmEffects->Command1.Click();
  // The length is checked to within one percent, not to the frame.
  EXPECT_NEAR(double(total()), (frames + 22050) / 1.5, (frames + 22050) * 0.01);
}

TEST_F(OneSliderDialogTest, ACommandChosenWhileOpenRedirectsApplyAndThePresetButtons) {
  presetFolder("4");
  const QString folder14 = presetFolder("14");
  editor::showOneSliderEffect(4);
  // The window is already loaded, so the second command puts its name in front of the caption and
  // changes the code, but the slider keeps the range and value of code 4.
  editor::showOneSliderEffect(2);
  auto& f = *frmEffects;
  EXPECT_EQ(f.Caption(), "Amplify + Normalize Effect setting...");
  EXPECT_EQ(f.Slider1().Max(), 100);
  EXPECT_EQ(f.Slider1().Value(), 50);

  editor::nEffectCode = 14;  // as "Pitch shift -" stores it
  f.txtSetting.setText("Low");
  f.Command4.Click();
  // The save follows the code at the moment of the click and lands in folder 14, though the window
  // was opened for code 4.
  EXPECT_EQ(fileBytes(folder14 + "/Low"), QByteArray(" 50 \r\n"));
  EXPECT_EQ(f.File1.ListCount(), 0);  // the list still shows the folder of code 4

  editor::nEffectCode = 2;
  // The slider still stands at 50, so code 2 amplifies to 100 + 50 = 150 percent.
  f.Command1.Click();
  expectDocumentAfter([](EditorTransform& t) { t.Amplify(150.0); });

  editor::showOneSliderEffect(14);  // a new load lists the setting and loads it
  EXPECT_EQ(frmEffects->File1.List(0), "Low");
  EXPECT_EQ(frmEffects->Slider1().Value(), 50);
  EXPECT_EQ(frmEffects->Caption(), "Pitch Shift - Effect setting...");
}

TEST_F(OneSliderDialogTest, DelayVibratoAndChorusCommandsGiveApplyTheirRows) {
  // A menu command together with the effect that Apply must run once that command has stored its
  // code.
  struct Row {
    std::function<void()> command;
    std::function<void(EditorTransform&)> call;  // with v = 50
  } rows[] = {
      {editor::showDelayEffect, [](EditorTransform& t) { t.Delay(50, 85, 10); }},
      {editor::showVibratoEffect, [](EditorTransform& t) { t.Vibrato(50, 3, 0); }},
      {editor::showChorusEffect, [](EditorTransform& t) { t.Chorus(50, 50, 2, 40, 100, 0); }},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(host.editor.Open(tempPath("fixture.wav")), 0);
    ASSERT_EQ(reference.Open(tempPath("fixture.wav")), 0);
    // Opening with code 4 puts the slider at 50, the value each expected call has as its first
    // argument; the other arguments are fixed.
    editor::showOneSliderEffect(4);
    r.command();
    frmEffects->Command1.Click();
    expectDocumentAfter(r.call);
    // Unloads whatever windows the row left open, so the next one starts with none loaded.
    for (Form* f : Forms()) f->Unload();
  }
}

TEST_F(OneSliderDialogTest, CodesWithoutARowApplyNothingButStillResetAndClose) {
  editor::showOneSliderEffect(4);
  editor::showReverbEffect();  // 12
  // Apply finds no effect for the code and returns before selecting anything, yet the button still
  // clears the code and closes the window.
  frmEffects->Command1.Click();
  EXPECT_FALSE(frmEffects->Loaded());
  EXPECT_EQ(editor::nEffectCode, 0);
  EXPECT_EQ(samplesOf(host.editor), original);
  EXPECT_FALSE(host.editor.Position().Selected());

  // Code 0 (another window's Cancel): no folder, so a save only empties the name box.
  editor::showOneSliderEffect(4);
  // The code is cleared behind the open window's back, as happens when another effect window is
  // cancelled.
  editor::nEffectCode = 0;
  frmEffects->txtSetting.setText("x");
  frmEffects->Command4.Click();
  EXPECT_EQ(frmEffects->txtSetting.Text(), "");
  EXPECT_FALSE(QDir(editor::effectsPresetFolder('C', "0")).exists());
}

TEST_F(OneSliderDialogTest, TempApplyTwiceAppliesTwiceAndKeepsTheWindowAndCode) {
  editor::showOneSliderEffect(2);
  auto& f = *frmEffects;
  f.Slider1().setValue(10);
  // Temp Apply lies at 4200, below the client height of 4185, so the test reaches it with Tab from
  // the Apply button.
  f.Command1.SetFocus();
  f.sendKey(vbKeyTab);
  ASSERT_EQ(f.window()->focusWidget(), f.Command3.widget());
  EXPECT_EQ(f.Command3.Caption(), "Temp Apply");
  // Space presses the focused button, and focus must stay there for the second press to count.
  f.sendKey(vbKeySpace);
  f.sendKey(vbKeySpace);
  EXPECT_TRUE(f.Loaded());
  EXPECT_EQ(editor::nEffectCode, 2);
  // Two runs at 110 percent multiply to 1.1 * 1.1 = 1.21 of the original level; the second works
  // on the result of the first.
  expectDocumentAfter([](EditorTransform& t) {
    t.Amplify(110.0);
    t.Amplify(110.0);
  });
}

TEST_F(OneSliderDialogTest, EveryWayOutLeavesTheCodeAtZeroAndTheNextLoadStartsAfresh) {
  editor::showOneSliderEffect(30);
  // The close box runs no button handler, so the reset has to come from Form_Unload.
  frmEffects->window()->close();  // the close box
  EXPECT_FALSE(frmEffects->Loaded());
  EXPECT_EQ(editor::nEffectCode, 0);

  editor::showOneSliderEffect(19);
  // The hint shown for code 30 must be gone, and the caption must not carry over that command's
  // name.
  EXPECT_FALSE(frmEffects->Label4.Visible());
  EXPECT_EQ(frmEffects->Caption(), "Gaussian Effect setting...");
  frmEffects->Command2.Click();
  EXPECT_EQ(editor::nEffectCode, 0);
  EXPECT_EQ(samplesOf(host.editor), original);
}

TEST_F(OneSliderDialogTest, TheFirstPresetOfTheCodesFolderLoadsAtOpening) {
  // Faint sorts before Loud and is therefore the preset loaded at opening; -70 lies within this
  // code's range of -92 to 0.
  writePreset("20", "Faint", "-70 \r\n");
  writePreset("20", "Loud", "-10 \r\n");
  editor::showOneSliderEffect(20);
  EXPECT_EQ(frmEffects->Slider1().Value(), -70);
  EXPECT_EQ(frmEffects->Text1().Caption(), "-70");
  frmEffects->File1.setListIndex(1);
  EXPECT_EQ(frmEffects->Slider1().Value(), -10);
}

}  // namespace
