// The dedicated slider windows: what their commands set, their defaults, the call Apply makes,
// and the frame they share (presets, cancel, close box, in-place apply, keep on top).
#include "EffectsFixture.h"

#include "editor/effects/EffectCommands.h"
#include "shared/effects/frmChorus_Effects.h"
#include "editor/effects/frmComp_Effects.h"
#include "editor/effects/frmDelay_Effects.h"
#include "shared/effects/frmEcho_Effects.h"
#include "editor/effects/frmExpander_Effects.h"
#include "shared/effects/frmFlanger_Effects.h"
#include "editor/effects/frmMix_Effects.h"
#include "shared/effects/frmVibrato_Effects.h"

#include <QAbstractButton>
#include <QWidget>

using namespace effects_test;
using namespace platform::ui;
using editor::SliderEffectForm;

namespace {

// One row of the table behind the apply test. The form is reached through a function, so it is
// looked up when the test asks for it and not while the table is being built.
struct DialogCase {
  const char* name;
  std::function<void()> show;                   // the menu command
  std::function<SliderEffectForm&()> form;
  QString caption;
  QString folder;
  int codeAfterShow;                            // -1: left as it was
  std::vector<int32_t> defaults;
  std::function<void(EditorTransform&)> call;   // what Apply at the defaults must do
};

// The numbers stand twice in each row on purpose: as the slider defaults and again as literal
// arguments of the expected call. A change to a window's defaults therefore has to be made in both
// places.
std::vector<DialogCase> dialogCases() {
  using T = EditorTransform;
  // Most rows pass the sliders in order, but echo does not. Its defaults 75, 5000, 10, 40, 7
  // become Reverb(7, 40, 10, 75, 8000.0, 10): sliders 5, 4, 3 and 1, then two arguments that come
  // from no slider. Slider 2, the 5000, does not appear.
  return {
      {"chorus", editor::showChorusEffect, [] () -> SliderEffectForm& { return *editor::frmChorus_Effects; },
       "Chorus effect settings...", "Chorus", 18, {50, 30, 2, 40, 100},
       [](T& t) { t.Chorus(50, 30, 2, 40, 100, 0); }},
      {"flanger", editor::showFlangerEffect, [] () -> SliderEffectForm& { return *editor::frmFlanger_Effects; },
       "Flanger effect settings...", "Flanger", -1, {50, 30, 10, 50, 5},
       [](T& t) { t.Flanger(50, 30, 10, 50, 5, 0); }},
      {"vibrato", editor::showVibratoEffect, [] () -> SliderEffectForm& { return *editor::frmVibrato_Effects; },
       "Vibrato effect settings...", "Vibrato", 10, {40, 3}, [](T& t) { t.Vibrato(40, 3, 0); }},
      {"compressor", editor::showCompressorEffect, [] () -> SliderEffectForm& { return *editor::frmComp_Effects; },
       "Compressor effect settings...", "Comp", -1, {-40, 50, 100}, [](T& t) { t.Compressor(-40, 50, 100); }},
      {"expander", editor::showExpanderEffect, [] () -> SliderEffectForm& { return *editor::frmExpander_Effects; },
       "Expander effect settings...", "Expander", -1, {-50, 4, 100}, [](T& t) { t.Expander(-50, 4, 100); }},
      {"delay", editor::showDelayEffect, [] () -> SliderEffectForm& { return *editor::frmDelay_Effects; },
       "Delay effect settings...", "Delay", 3, {300, 85, 10}, [](T& t) { t.Delay(300, 85, 10); }},
      {"echo", editor::showEchoEffect, [] () -> SliderEffectForm& { return *editor::frmEcho_Effects; },
       "Echo effect settings...", "Echo", -1, {75, 5000, 10, 40, 7},
       [](T& t) { t.Reverb(7, 40, 10, 75, 8000.0, 10); }},
      {"mix", editor::showMixChannelsEffect, [] () -> SliderEffectForm& { return *editor::frmMix_Effects; },
       "Mix channels effect settings...", "Mix", -1, {30, 40, 30, 40},
       [](T& t) { t.MixStereoChannels(30, 40, 30, 40); }},
  };
}

// Sliders are numbered from 1 to SliderCount() inclusive, so entry k - 1 of the result belongs to
// Slider(k).
std::vector<int32_t> sliderValues(SliderEffectForm& f) {
  std::vector<int32_t> v;
  for (int k = 1; k <= f.SliderCount(); ++k) v.push_back(f.Slider(k).Value());
  return v;
}
QStringList valueLabels(SliderEffectForm& f) {
  QStringList l;
  for (int k = 1; k <= f.SliderCount(); ++k) l << f.Text(k).Caption();
  return l;
}
// Gives the plain decimal form the value labels must show, so -40 is "-40" without the padding
// that the preset files use.
QStringList asText(const std::vector<int32_t>& v) {
  QStringList l;
  for (int32_t x : v) l << QString::number(x);
  return l;
}

// Adds no state of its own; the name only groups these tests.
class SliderDialogsTest : public EffectsTest {};

// Every window opens at its defaults with an empty folder, and Apply with nothing selected runs its
// effect with those values on the whole sound, closes and leaves no selection.
TEST_F(SliderDialogsTest, ApplyAtTheDefaultsRunsTheEffectOnTheWholeSound) {
  // All windows go through one test body, so SCOPED_TRACE puts the row's name into each failure
  // message. Without it a failed check would not tell which window it came from.
  for (const DialogCase& c : dialogCases()) {
    SCOPED_TRACE(c.name);
    // Every turn alters the sound, so both documents are opened afresh from the same file.
    // Otherwise one row's effect would be carried into the next.
    ASSERT_EQ(host.editor.Open(tempPath("fixture.wav")), 0);
    ASSERT_EQ(reference.Open(tempPath("fixture.wav")), 0);
    presetFolder(c.folder);
    // No row expects 77, so finding it afterwards proves that the command left the code alone,
    // while 18, 10 or 3 proves that it was set.
    editor::nEffectCode = 77;
    c.show();
    SliderEffectForm& f = c.form();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), c.caption);
    EXPECT_EQ(editor::nEffectCode, c.codeAfterShow < 0 ? 77 : c.codeAfterShow);
    EXPECT_EQ(sliderValues(f), c.defaults);
    EXPECT_EQ(valueLabels(f), asText(c.defaults));
    // Clicks the real Qt button instead of calling the handler, so the wiring is tested too:
    // QAbstractButton::click() does nothing on a disabled button, and the checks below would then
    // fail.
    static_cast<QAbstractButton*>(f.Command1.widget())->click();
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(host.editor.Position().Selected());
    EXPECT_EQ(editor::nEffectCode, c.codeAfterShow < 0 ? 77 : c.codeAfterShow);  // Apply leaves it
    expectDocumentAfter(c.call);
  }
}

TEST_F(SliderDialogsTest, ApplyOnASelectedRangeTouchesOnlyThatRangeAndClearsTheSelection) {
  // Prepares the folder first, since a setting found there would be loaded on opening and replace
  // the 50 and 100 expected below.
  presetFolder("Comp");
  editor::showCompressorEffect();
  // Only the threshold row is moved away from its default of -40, so the expected call mixes one
  // changed value with two defaults.
  editor::frmComp_Effects->Slider(1).setValue(-30);
  select(1000, 6000);
  editor::frmComp_Effects->Command1.Click();
  EXPECT_FALSE(host.editor.Position().Selected());
  // The range is given again here because Apply has already cleared the selection, so it can no
  // longer be read from the editor.
  expectDocumentAfter([](EditorTransform& t) { t.Compressor(-30, 50, 100); }, 1000, 6000);
}

TEST_F(SliderDialogsTest, CancelResetsTheCodeAndTheCloseBoxLeavesIt) {
  editor::showChorusEffect();
  // Closes the Qt window itself, which is the path of the close box and passes by Cancel's
  // handler. The chorus code 18 must survive it.
  editor::frmChorus_Effects->window()->close();
  EXPECT_FALSE(editor::frmChorus_Effects->Loaded());
  EXPECT_EQ(editor::nEffectCode, 18);

  // Showing the delay window sets the code to 3 first, so the 0 found after Cancel can only come
  // from Cancel.
  editor::showDelayEffect();
  editor::frmDelay_Effects->Command2.Click();
  EXPECT_FALSE(editor::frmDelay_Effects->Loaded());
  EXPECT_EQ(editor::nEffectCode, 0);
  // Neither way of leaving a window may have touched the sound, so one comparison at the end
  // covers both.
  EXPECT_EQ(samplesOf(host.editor), original);
}

TEST_F(SliderDialogsTest, ValueLabelsFollowTheSlidersAndShowingAgainKeepsTheValues) {
  editor::showExpanderEffect();
  auto& f = *editor::frmExpander_Effects;
  f.Slider(1).setValue(-12);
  f.Slider(3).setValue(500);  // beyond Max 100: held at it
  EXPECT_EQ(valueLabels(f), (QStringList{"-12", "4", "100"}));
  EXPECT_EQ(f.Slider(3).Value(), 100);
  // The window is still loaded, so the command only shows it again and -12 stays. After Cancel has
  // unloaded it, the same command loads it anew and the defaults return.
  editor::showExpanderEffect();
  EXPECT_EQ(f.Slider(1).Value(), -12);
  f.Command2.Click();
  editor::showExpanderEffect();  // a new load starts from the defaults
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{-50, 4, 100}));
}

// ---- presets ----

TEST_F(SliderDialogsTest, SavingWritesOneLinePerSliderAndListsIt) {
  const QString folder = presetFolder("Chorus");
  editor::showChorusEffect();
  auto& f = *editor::frmChorus_Effects;
  f.txtSetting.setText("Mine");
  f.Command4.Click();
  // Each value has a sign place in front, a blank after it and a CR LF line end. The bytes are
  // compared exactly because settings already on disk use this layout.
  EXPECT_EQ(fileBytes(folder + "/Mine"), QByteArray(" 50 \r\n 30 \r\n 2 \r\n 40 \r\n 100 \r\n"));
  EXPECT_EQ(f.txtSetting.Text(), "");
  EXPECT_EQ(f.File1.ListCount(), 1);
  EXPECT_EQ(f.File1.List(0), "Mine");

  f.Slider(2).setValue(77);
  f.txtSetting.setText("Mine");  // replaced without a question
  f.Command4.Click();
  // Only the second line differs, 77 for 30. Comparing the whole file also shows that nothing of
  // the earlier content is left behind it.
  EXPECT_EQ(fileBytes(folder + "/Mine"), QByteArray(" 50 \r\n 77 \r\n 2 \r\n 40 \r\n 100 \r\n"));

  // A negative value fills the sign place with its minus, so the line is "-40 " where a positive
  // one would be " 40 ".
  const QString compFolder = presetFolder("Comp");
  editor::showCompressorEffect();
  editor::frmComp_Effects->txtSetting.setText("Neg");
  editor::frmComp_Effects->Command4.Click();
  EXPECT_EQ(fileBytes(compFolder + "/Neg"), QByteArray("-40 \r\n 50 \r\n 100 \r\n"));
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(SliderDialogsTest, FailedOrEmptySavesWriteNothingAndEmptyTheNameBox) {
  const QString folder = presetFolder("Vibrato");
  editor::showVibratoEffect();
  auto& f = *editor::frmVibrato_Effects;
  // Another program drops a file in: an empty-name save only refreshes the list.
  writePreset("Vibrato", "Dropped", " 9 \r\n 9 \r\n");
  // The list does not watch the folder: the dropped file stays unseen until something refreshes
  // it, here the save with an empty name.
  EXPECT_EQ(f.File1.ListCount(), 0);
  f.Command4.Click();
  EXPECT_EQ(f.File1.ListCount(), 1);
  // The names hold a path separator, a colon, a wildcard and the parent folder's name. Each must
  // be turned down without a message, and the box is emptied just as after a good save.
  for (const char* bad : {"a/b", "x:y", "what?", ".."}) {
    f.txtSetting.setText(bad);
    f.Command4.Click();
    EXPECT_EQ(f.txtSetting.Text(), "");
  }
  // Hidden files are listed as well, so a leftover with a leading dot would also show up.
  // "Dropped" must be the only entry.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Dropped"});
  EXPECT_TRUE(script().shown().empty());

  // No folder (the shipped presets were never copied): the window opens at its defaults, and a
  // save fails quietly without creating it.
  f.Command2.Click();
  // Removed while the window is unloaded, so that the next load is the one that meets the missing
  // folder.
  QDir(folder).removeRecursively();
  editor::showVibratoEffect();
  EXPECT_EQ(f.File1.ListCount(), 0);
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{40, 3}));
  f.txtSetting.setText("Keep");
  f.Command4.Click();
  // Differs from pointPresetList of the filter windows, which makes a missing folder: here neither
  // opening nor saving may create it.
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_EQ(f.txtSetting.Text(), "");
}

TEST_F(SliderDialogsTest, OpeningLoadsTheFirstSettingByNameAndPickingLoadsOthers) {
  // Written before "A-first" on purpose: if the list followed the order of creation, this one
  // would stand at index 0 and the values below would not match.
  writePreset("Delay", "b-second", " 100 \r\n 20 \r\n 30 \r\n");
  writePreset("Delay", "A-first", " 7.5 \r\n 6.5 \r\n 1 2 ");  // rounded halves to even; "1 2" is 12
  editor::showDelayEffect();
  auto& f = *editor::frmDelay_Effects;
  EXPECT_EQ(f.File1.ListIndex(), 0);
  // 8 is below Min 10, held at it.
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{10, 6, 12}));
  EXPECT_EQ(valueLabels(f), (QStringList{"10", "6", "12"}));
  // Moving the list index is enough to load a setting; no button is pressed in between.
  f.File1.setListIndex(1);
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{100, 20, 30}));
  f.Command1.Click();
  expectDocumentAfter([](EditorTransform& t) { t.Delay(100, 20, 30); });
}

TEST_F(SliderDialogsTest, ShortAndLongPresetsSetOnlyTheRowsTheyCover) {
  // Three lines for five sliders: rows 1 to 3 become 20, 100, 30, and rows 4 and 5 keep their
  // defaults 40 and 7.
  writePreset("Echo", "three", " 20 \r\n 100 \r\n 30 \r\n");
  writePreset("Echo", "zz-long", " 11 \r\n 200 \r\n 12 \r\n 13 \r\n 2 \r\n 99 \r\n 98 \r\n");
  editor::showEchoEffect();
  auto& f = *editor::frmEcho_Effects;
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{20, 100, 30, 40, 7}));
  f.File1.setListIndex(1);
  // The file has seven lines; the first five fill the sliders, and 99 and 98 are passed over
  // without an error.
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{11, 200, 12, 13, 2}));
  f.File1.setListIndex(0);
  // The rows a short setting does not cover keep what was there last, not the defaults. Rows 4 and
  // 5 therefore hold 13 and 2 from the long setting, although the same file gave 40 and 7 on
  // opening.
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{20, 100, 30, 13, 2}));

  // A vibrato setting of five lines takes the first two.
  writePreset("Vibrato", "five", " 10 \r\n 20 \r\n 30 \r\n 40 \r\n 50 \r\n");
  editor::showVibratoEffect();
  EXPECT_EQ(sliderValues(*editor::frmVibrato_Effects), (std::vector<int32_t>{10, 20}));
}

TEST_F(SliderDialogsTest, EachWindowListsOnlyItsOwnFolder) {
  // Expander's folder has no setting while Comp's has one, so a window that read the wrong folder
  // would be noticed by its count or its first entry.
  presetFolder("Expander");
  writePreset("Comp", "CompOnly", "-10 \r\n 10 \r\n 10 \r\n");
  editor::showExpanderEffect();
  EXPECT_EQ(editor::frmExpander_Effects->File1.ListCount(), 0);
  editor::showCompressorEffect();
  EXPECT_EQ(editor::frmComp_Effects->File1.List(0), "CompOnly");
}

TEST_F(SliderDialogsTest, DeleteAsksFirstAndKeepsTheSliders) {
  writePreset("Flanger", "Jet", " 20 \r\n 60 \r\n 70 \r\n 90 \r\n 2 \r\n");
  // Holds a single 1 so that loading it by accident would show: slider 1 would go from 20 to 1
  // when "Jet" is deleted.
  writePreset("Flanger", "Other", " 1 \r\n");
  editor::showFlangerEffect();
  auto& f = *editor::frmFlanger_Effects;
  ASSERT_EQ(f.File1.List(0), "Jet");

  // The answer is queued before the click, because the question is asked and answered inside the
  // handler.
  script().answerMsgBox(vbNo);
  f.Command5.Click();
  // The text is compared to the letter, including the two blanks at its end and the spelling of
  // the title, which must stay as they are.
  EXPECT_EQ(script().last().text, "Are you sure you want to delete this custom setting?  ");
  EXPECT_EQ(script().last().title, "Conformation...");
  EXPECT_EQ(script().last().buttons, vbYesNo);
  EXPECT_EQ(script().last().icon, vbQuestion);
  EXPECT_EQ(f.File1.ListCount(), 2);

  script().answerMsgBox(vbYes);
  f.Command5.Click();
  EXPECT_FALSE(QFile::exists(editor::effectsPresetFolder('C', "Flanger") + "/Jet"));
  EXPECT_EQ(f.File1.ListCount(), 1);
  // The values of the deleted "Jet" are still on the sliders: deleting changes the file and the
  // list only.
  EXPECT_EQ(sliderValues(f), (std::vector<int32_t>{20, 60, 70, 90, 2}));

  // Nothing selected: the question comes, nothing is deleted, the list is read again.
  EXPECT_EQ(f.File1.ListIndex(), -1);
  script().answerMsgBox(vbYes);
  f.Command5.Click();
  // "Other" is still listed after a Yes, since without a selection there is no name to delete.
  EXPECT_EQ(f.File1.ListCount(), 1);
}

// ---- the keyboard-only apply button and keeping on top ----

TEST_F(SliderDialogsTest, TabFromApplyReachesCommand3WhichAppliesInPlace) {
  editor::showChorusEffect();
  auto& f = *editor::frmChorus_Effects;
  // Starts from Command1 so that a single Tab must land on Command3, the in-place apply button.
  f.Command1.SetFocus();
  f.sendKey(vbKeyTab);
  ASSERT_EQ(f.window()->focusWidget(), f.Command3.widget());
  f.sendKey(vbKeySpace);
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(host.editor.Position().Selected());  // as select_it made it
  // The window is still open, so a second press applies once more. The expected sound is therefore
  // chorus run twice, the second time on the result of the first.
  f.sendKey(vbKeySpace);
  expectDocumentAfter([](EditorTransform& t) {
    t.Chorus(50, 30, 2, 40, 100, 0);
    t.Chorus(50, 30, 2, 40, 100, 0);
  });
  EXPECT_EQ(editor::nEffectCode, 18);
}

TEST_F(SliderDialogsTest, TabOrderRunsThroughThePresetBoxAsEachWindowHasIt) {
  // Tab from each control reaches the next.
  auto chain = [](Form& f, std::vector<Control*> order) {
    // Sets the focus on the first control and then presses Tab once per remaining entry. The first
    // wrong stop ends the walk with false, so a correct end after a wrong middle does not pass.
    order.front()->SetFocus();
    for (size_t i = 1; i < order.size(); ++i) {
      f.sendKey(vbKeyTab);
      if (f.window()->focusWidget() != order[i]->widget()) return false;
    }
    return true;
  };
  auto& vib = *editor::frmVibrato_Effects;
  EXPECT_TRUE(chain(vib, {&vib.Slider(1), &vib.Slider(2), &vib.Command2, &vib.Command1, &vib.Command3,
                          &vib.txtSetting, &vib.Command4, &vib.File1, &vib.Command5}));
  // From Command3 on, this window runs through the preset controls backwards: delete, list,
  // create, name box, where vibrato has name box, create, list, delete.
  auto& comp = *editor::frmComp_Effects;
  EXPECT_TRUE(chain(comp, {&comp.Command1, &comp.Command3, &comp.Command5, &comp.File1, &comp.Command4,
                           &comp.txtSetting}));
}

TEST_F(SliderDialogsTest, WindowsAreTopmostAndRenewItEverySecond) {
  editor::showMixChannelsEffect();
  auto& f = *editor::frmMix_Effects;
  EXPECT_TRUE(f.TopMost());
  // Switched off by hand so that the timer's work can be seen. The test clock then shows the
  // period: nothing at 999 ms, on top again at 1000 ms.
  f.setTopMost(false);
  TestClock::advance(999);
  EXPECT_FALSE(f.TopMost());
  TestClock::advance(1);
  EXPECT_TRUE(f.TopMost());
  EXPECT_EQ(f.BorderStyle(), vbFixedToolWindow);
  EXPECT_FALSE(f.ShowInTaskbar());
}

// ---- echo and reverb ----

TEST_F(SliderDialogsTest, ReverbIsTheEchoWindowUnderAnotherCaption) {
  presetFolder("Echo");
  // Reverb has no form of its own, so everything below is checked on the echo form. The command
  // sets its own caption and the code 12.
  editor::showReverbEffect();
  auto& f = *editor::frmEcho_Effects;
  EXPECT_EQ(f.Caption(), "Reverb effect settings...");
  EXPECT_EQ(editor::nEffectCode, 12);
  // The two commands differ on an open window: echo only brings it forward, while reverb also
  // takes over caption and code, as checked further down.
  editor::showEchoEffect();  // brought forward: caption and code stay
  EXPECT_EQ(f.Caption(), "Reverb effect settings...");
  EXPECT_EQ(editor::nEffectCode, 12);
  f.Slider(2).setValue(100);  // the delay rate is not passed
  f.txtSetting.setText("Rev");
  f.Command4.Click();          // reverb settings go to the Echo folder
  EXPECT_EQ(fileBytes(editor::effectsPresetFolder('C', "Echo") + "/Rev"),
            QByteArray(" 75 \r\n 100 \r\n 10 \r\n 40 \r\n 7 \r\n"));
  f.Command2.Click();
  EXPECT_EQ(editor::nEffectCode, 0);

  editor::showEchoEffect();  // a new load: the echo caption, the first setting ("Rev")
  EXPECT_EQ(f.Caption(), "Echo effect settings...");
  EXPECT_EQ(f.Slider(2).Value(), 100);
  f.Slider(1).setValue(50);
  editor::showReverbEffect();  // open: caption and code change, values stay
  EXPECT_EQ(f.Caption(), "Reverb effect settings...");
  EXPECT_EQ(f.Slider(1).Value(), 50);
  f.Command1.Click();
  // Sliders 5, 4, 3 and 1 give 7, 40, 10 and 50; the 100 on slider 2 has no place in the call.
  expectDocumentAfter([](EditorTransform& t) { t.Reverb(7, 40, 10, 50, 8000.0, 10); });
}

}  // namespace
