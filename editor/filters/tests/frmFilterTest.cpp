// The seven-filter window driven as a user: menu entry, up-down arrows, Apply/Cancel, presets.
#include "editor/filters/frmFilter.h"
#include "editor/filters/frmCrakleFilter.h"
#include "editor/filters/tests/FilterFixture.h"

using namespace platform::ui;
using namespace suite::test;

namespace editor::filters::test {
namespace {

class FilterDialogTest : public FilterWindowTest {
protected:
  frmFilterForm form{host};

  // The frames and boxes whose Visible / Value are 1, by caption.
  QStringList visibleFrames() {
    // The fixed order of the controls makes the result comparable as a whole: a one-entry list
    // proves that the other six frames are hidden.
    QStringList out;
    for (Frame* f : {&form.Frame20, &form.Frame16, &form.Frame19, &form.Frame7, &form.Frame6, &form.Frame21,
                     &form.Frame1})
      if (f->Visible()) out << f->Caption();
    return out;
  }
  QStringList tickedBoxes() {
    QStringList out;
    for (CheckBox* b : {&form.chLowPass, &form.chHighPass, &form.chBandPass, &form.chNotch, &form.chLowShelf,
                        &form.chHighShelf, &form.chEQ})
      if (b->Value() == vbChecked) out << b->Caption();
    return out;
  }
  // A filter's two values: (frequency up-down, second up-down, their text boxes).
  struct Values {
    // These are references to the form's own controls, so a Values taken before the clicks shows
    // the new values afterwards.
    UpDown& freq;
    UpDown& second;
    TextBox& freqText;
    TextBox& secondText;
  };
  Values valuesOf(int code) {
    switch (code) {
      case 101: return {form.udBandPassFreq, form.udBandPassSteep, form.txtBandPassFreq, form.txtBandPassSteep};
      case 102: return {form.udLowPassFreq, form.udLowPassSteep, form.txtLowPassFreq, form.txtLowPassSteep};
      case 103: return {form.udHighPassFreq, form.udHighPassSteep, form.txtHighPassFreq, form.txtHighPassSteep};
      case 104: return {form.udLowShelfFreq, form.udLowShelfGain, form.txtLowShelfFreq, form.txtLowShelfGain};
      case 105: return {form.udHighShelfFreq, form.udHighShelfGain, form.txtHighShelfFreq, form.txtHighShelfGain};
      case 106: return {form.udNotchFreq, form.udNotchSteep, form.txtNotchFreq, form.txtNotchSteep};
      // Every code other than 101 to 106 ends here. The tests use it for 107, where UpDown2 is the
      // frequency and UpDown1 the gain, the reverse of their numbering.
      default: return {form.UpDown2, form.UpDown1, form.Text2, form.Text1};
    }
  }
  // "freq/second" as the text boxes show them.
  QString shown(int code) {
    // The frequency is put first for all filters, even for the shelves, whose preset files store
    // the gain first.
    Values v = valuesOf(code);
    return v.freqText.Text() + "/" + v.secondText.Text();
  }
};

// Each entry: the arrows the user presses on its two values, and the call the window must make.
struct FilterCase {
  int code;
  const char* frame;
  const char* box;
  int freqClicks, secondClicks;
  const char* freqText;
  const char* secondText;
  std::function<void(TransformActions&)> expected;
};

TEST_F(FilterDialogTest, EachEntryAppliesItsFilterWithTheValuesShownToTheWholeSound) {
  // One click is 100 Hz on the frequency and 5 on the second value, counted from each filter's
  // start values. Band pass starts at 100/100, so 9 and -2 clicks give 1000/90; low pass starts at
  // 50/50, so 10 and -2 give 1050/40; the low shelf starts at 100/-10, so 4 and -2 give 500/-20.
  // The peak filter takes its gain as the first argument, ahead of the 44100 / 1000 = 44.1 samples
  // per period.
  const std::vector<FilterCase> cases = {
      {101, "BandPass Filter", "BandPass", 9, -2, "1000", "90",
       [](TransformActions& t) { t.BandPassFilter(float(44100.0 / 1000), 90.0f); }},
      {102, "LowPass Filter", "LowPass", 10, -2, "1050", "40",
       [](TransformActions& t) { t.LowPassFilter(float(44100.0 / 1050), 40.0f); }},
      {103, "HighPass Filter", "HighPass", 19, -10, "2000", "50",
       [](TransformActions& t) { t.HighPassFilter(float(44100.0 / 2000), 50.0f); }},
      {104, "LowShelf Filter", "LowShelf", 4, -2, "500", "-20",
       [](TransformActions& t) { t.LowShelfFilter(float(44100.0 / 500), -20.0f, 100.0f); }},
      {105, "HighShelf Filter", "HighShelf", 29, 1, "3000", "-5",
       [](TransformActions& t) { t.HighShelfFilter(float(44100.0 / 3000), -5.0f, 100.0f); }},
      {106, "Notch Filter", "Notch", 49, 0, "5000", "50",
       [](TransformActions& t) { t.NotchFilter(float(44100.0 / 5000), 50.0f); }},
      {107, "PeakEQFilter", "PeakEQ", 9, 1, "1000", "25",
       [](TransformActions& t) { t.PeakEQFilter(25.0f, 44.1f, 100.0f); }},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.code);
    // The previous round filtered the sound, so each case needs the fixture opened anew; the stop
    // counter is cleared so that the count of 1 below belongs to this case alone.
    openFixture(fixture);
    host.stops = 0;
    form.ShowFilter(c.code);
    EXPECT_EQ(nEffectCode, c.code);
    EXPECT_EQ(form.Caption(), "Advanced filter options...");
    EXPECT_EQ(visibleFrames(), QStringList{c.frame});
    EXPECT_EQ(tickedBoxes(), QStringList{c.box});
    Values v = valuesOf(c.code);
    clickUpDown(v.freq, c.freqClicks);
    clickUpDown(v.second, c.secondClicks);
    EXPECT_EQ(v.freqText.Text(), c.freqText);
    EXPECT_EQ(v.secondText.Text(), c.secondText);
    // Taken after the clicks and before Apply, to be compared with the revision the host noted
    // when it was told to stop.
    const uint64_t before = host.editor.document().revision();

    form.Command1.Click();

    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.revisionAtStop, before) << "Stop must come before the document changes";
    EXPECT_FALSE(form.Loaded());
    EXPECT_FALSE(host.editor.Position().Selected());
    EXPECT_EQ(nEffectCode, c.code) << "Apply leaves the effect code";
    onReference(c.expected);
    EXPECT_EQ(samples(host.editor), samples(reference));
    // Equality with the reference would also hold if neither side had changed anything; this rules
    // that out.
    EXPECT_NE(samples(host.editor), original);
  }
}

TEST_F(FilterDialogTest, LowPassKeepsTheLowToneAndTakesOutTheHighOne) {
  form.ShowFilter(102);
  clickUpDown(form.udLowPassFreq, 10);  // 1050 Hz
  form.Command1.Click();
  EXPECT_NEAR(toneChangeDb(kLowHz), 0.0, 1.0);
  EXPECT_LT(toneChangeDb(kHighHz), -20.0);
}

TEST_F(FilterDialogTest, ASelectionIsFilteredAloneAndClearedAfterwards) {
  select(host.editor, 11025, 22050);
  form.ShowFilter(103);
  clickUpDown(form.udHighPassFreq, 19);  // 2000 Hz
  form.Command1.Click();

  EXPECT_FALSE(host.editor.Position().Selected());
  // The steepness was not touched, so the high pass start value of 100 is expected.
  onReference([](TransformActions& t) { t.HighPassFilter(float(44100.0 / 2000), 100.0f); }, 11025, 22050);
  EXPECT_EQ(samples(host.editor), samples(reference));
  EXPECT_EQ(samples(host.editor, 0, 11025), std::vector<float>(original.begin(), original.begin() + 11025));
  // The measured stretch, 13025 to 21025, lies well inside the filtered selection of 11025 to
  // 22050, so neither edge nor any untouched sound enters the result.
  EXPECT_LT(toneChangeDb(kLowHz, 11025 + 2000, 8000), -20.0);
}

TEST_F(FilterDialogTest, UntickedBoxAppliesNothingAndStillClearsTheWholeSoundSelection) {
  form.ShowFilter(102);
  // The effect code is still 102 here, so this shows that the tick box, and not the code, decides
  // whether the filter runs.
  form.chLowPass.setValue(vbUnchecked);
  form.Command1.Click();
  EXPECT_EQ(samples(host.editor), original);
  EXPECT_FALSE(host.editor.Position().Selected());
}

TEST_F(FilterDialogTest, CancelResetsTheCodeAndTheCloseBoxKeepsIt) {
  form.ShowFilter(106);
  form.Command2.Click();
  EXPECT_EQ(nEffectCode, 0);
  EXPECT_FALSE(form.Loaded());

  form.ShowFilter(106);
  // Closing by the window's own box unloads the form just as Cancel does but leaves the code at
  // 106. Neither way stops playback or touches the sound.
  form.closeRequested(vbFormControlMenu);
  EXPECT_EQ(nEffectCode, 106);
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(samples(host.editor), original);
  EXPECT_EQ(host.stops, 0);
}

TEST_F(FilterDialogTest, StaysOnTopAndEachOpeningStartsFromTheStartValues) {
  form.ShowFilter(107);
  EXPECT_TRUE(form.TopMost());
  EXPECT_EQ(shown(107), "100/20");
  // Three clicks take the gain from 20 to 35, so finding 20 again after reopening proves a reset.
  clickUpDown(form.UpDown1, 3);
  form.Command2.Click();
  form.ShowFilter(107);
  EXPECT_EQ(shown(107), "100/20");
  // The controls of filters that are not on show must hold their start values as well.
  EXPECT_EQ(shown(102), "50/50");
  EXPECT_EQ(shown(104), "100/-10");
  // Moves the test clock on, to check that the window is still on top some time after opening.
  TestClock::advance(1000);
  EXPECT_TRUE(form.TopMost());
}

// The shipped settings as the work folder holds them after the start-up copy: every entry opens
// with its "Default" (the first by name) and every named one loads into its own filter.
TEST_F(FilterDialogTest, ShippedSettingsLoadIntoTheirFilters) {
  copyShippedPresets();
  struct Shipped {
    int code;
    QStringList names;
    QStringList values;  // per name, as the boxes show them: "freq/second"
  };
  const std::vector<Shipped> shipped = {
      {101, {"Default", "Voice"}, {"100/100", "1000/50"}},
      {102, {"Default", "Muffle"}, {"50/50", "1000/50"}},
      {103, {"Default", "Thin"}, {"100/100", "2000/50"}},
      {104, {"Default"}, {"100/-10"}},
      {105, {"Default", "Soften"}, {"100/-10", "6000/-10"}},
      {106, {"Default", "Hum"}, {"100/50", "100/100"}},
      {107, {"Default", "Presence"}, {"100/20", "3000/30"}},
  };
  for (const Shipped& s : shipped) {
    SCOPED_TRACE(s.code);
    form.ShowFilter(s.code);
    EXPECT_EQ(listItems(form.File1), s.names);
    EXPECT_EQ(form.File1.ListIndex(), 0);
    EXPECT_EQ(shown(s.code), s.values[0]);
    // Runs backwards because the first entry is already selected on opening. Starting from the
    // last one makes each step a real change of selection, and coming back to index 0 proves that
    // "Default" replaces the values of a named setting.
    for (int i = s.names.size() - 1; i >= 0; --i) {
      form.File1.setListIndex(i);
      EXPECT_EQ(shown(s.code), s.values[i]) << s.names[i].toStdString();
    }
    form.Command2.Click();
  }
}

TEST_F(FilterDialogTest, OpeningAShelfLoadsTheFirstSettingGainFirst) {
  // Shelf files hold the gain on the first line and the frequency on the second. The file that
  // sorts last is written first, so the list order must come from the names and not from the time
  // of writing.
  writePreset("104", "b_second", "-40\r\n 900\r\n");
  writePreset("104", "a_first", "-30 \r\n 700 \r\n");
  form.ShowFilter(104);
  EXPECT_EQ(listItems(form.File1), (QStringList{"a_first", "b_second"}));
  EXPECT_EQ(form.udLowShelfGain.Value(), -30);
  EXPECT_EQ(form.udLowShelfFreq.Value(), 700);
  EXPECT_EQ(shown(104), "700/-30");
}

TEST_F(FilterDialogTest, ShortLongEmptyAndRefusedSettings) {
  // The leading digits fix the order in the list, so index 0 is "1one" and index 4 is "5round".
  // The values carry over from one load to the next, which is what the short, empty and refused
  // files rely on below.
  writePreset("107", "1one", " 3000 \r\n");
  writePreset("107", "2three", " 2000 \r\n 40 \r\n 99 \r\n");
  writePreset("107", "3empty", "");
  writePreset("107", "4outside", " 4000 \r\n 300 \r\n");  // the gain runs 0..100
  writePreset("107", "5round", " 2450.5 \r\n 7.5\r\n");
  form.ShowFilter(107);
  EXPECT_EQ(shown(107), "3000/20") << "one line sets the first value only";
  form.File1.setListIndex(1);
  EXPECT_EQ(shown(107), "2000/40") << "a third line is ignored";
  form.File1.setListIndex(2);
  EXPECT_EQ(shown(107), "2000/40") << "an empty file changes nothing";
  form.File1.setListIndex(3);
  // The first line, 4000, was already taken when 300 was refused, and the gain keeps the 40 loaded
  // from "2three".
  EXPECT_EQ(shown(107), "4000/40") << "the load stops at the refused value";
  form.File1.setListIndex(4);
  // 2450.5 tells the rounding rules apart, as rounding halves upwards would give 2451; 7.5 gives 8
  // under both.
  EXPECT_EQ(shown(107), "2450/8") << "halves go to the even neighbour";
}

TEST_F(FilterDialogTest, CreatingWritesTheTickedFiltersLinesInItsOrder) {
  form.ShowFilter(105);
  clickUpDown(form.udHighShelfFreq, 2);   // 300
  clickUpDown(form.udHighShelfGain, -3);  // -25
  form.txtSetting.setText("Mine");
  form.Command4.Click();
  // A shelf saves its gain first, the same order in which it loads. From the start values 100/-10
  // the clicks give 100 + 2 * 100 = 300 and -10 - 3 * 5 = -25.
  EXPECT_EQ(readPreset("105", "Mine"), QByteArray("-25 \r\n 300 \r\n"));
  EXPECT_EQ(form.txtSetting.Text(), "");
  EXPECT_TRUE(listItems(form.File1).contains("Mine"));

  clickUpDown(form.udHighShelfGain, 1);
  form.txtSetting.setText("Mine");
  form.Command4.Click();
  EXPECT_EQ(readPreset("105", "Mine"), QByteArray("-20 \r\n 300 \r\n")) << "an existing name is replaced";

  form.chHighShelf.setValue(vbUnchecked);
  form.txtSetting.setText("Nothing");
  form.Command4.Click();
  // A file that does not exist reads as "<missing>", so an empty result means the file was created
  // without any lines.
  EXPECT_EQ(readPreset("105", "Nothing"), QByteArray()) << "no box ticked: an empty file";

  const QStringList before = listItems(form.File1);
  form.Command4.Click();  // empty name
  EXPECT_EQ(listItems(form.File1), before);
  EXPECT_EQ(form.txtSetting.Text(), "");

  // A name that climbs out of the preset folder must leave no file two levels up, and the name box
  // is emptied as after an ordinary save.
  form.txtSetting.setText("../../escape");
  form.Command4.Click();
  EXPECT_FALSE(QFile::exists(driveC() + "/Quorvel_PRO/escape"));
  EXPECT_EQ(form.txtSetting.Text(), "");
}

TEST_F(FilterDialogTest, DeletingAsksFirst) {
  writePreset("101", "Keep", " 500 \r\n 10 \r\n");
  form.ShowFilter(101);
  // The answer has to be scripted before the click, because the question comes up while the click
  // is being handled.
  script().answerMsgBox(vbNo);
  form.Command5.Click();
  const auto& box = script().last();
  EXPECT_EQ(box.text, "Are you sure you want to delete this custom setting?  ");
  EXPECT_EQ(box.title, "Conformation...");
  EXPECT_EQ(box.buttons, vbYesNo);
  EXPECT_EQ(box.icon, vbQuestion);
  EXPECT_EQ(listItems(form.File1), QStringList{"Keep"});

  script().answerMsgBox(vbYes);
  form.Command5.Click();
  EXPECT_EQ(listItems(form.File1), QStringList{});
  EXPECT_EQ(readPreset("101", "Keep"), QByteArray("<missing>"));
}

TEST_F(FilterDialogTest, AnotherEntryWhileOpenSwitchesFilterAndPresetFolder) {
  writePreset("102", "LP", " 1000 \r\n 30 \r\n");
  writePreset("106", "N", " 800 \r\n 20 \r\n");
  form.ShowFilter(102);
  EXPECT_EQ(shown(102), "1000/30");
  // Opened without closing the window first, so one ShowFilter() call must swap the frame, the
  // tick box, the list and the values together.
  form.ShowFilter(106);
  EXPECT_EQ(nEffectCode, 106);
  EXPECT_EQ(visibleFrames(), QStringList{"Notch Filter"});
  EXPECT_EQ(tickedBoxes(), QStringList{"Notch"});
  EXPECT_EQ(listItems(form.File1), QStringList{"N"});
  EXPECT_EQ(shown(106), "800/20");
  EXPECT_EQ(shown(102), "1000/30") << "the low pass keeps its values";
}

// The crackle filter's Cancel resets the shared code under an open filter window, which still
// keeps its settings in the folder of the filter it shows.
TEST_F(FilterDialogTest, CrackleCancelUnderAnOpenFilterWindow) {
  frmCrakleFilterForm crackle{host};
  form.ShowFilter(103);
  crackle.Show();
  crackle.Command2.Click();
  EXPECT_EQ(nEffectCode, 0);
  form.txtSetting.setText("After");
  form.Command4.Click();
  // The shared code is 0 by now, yet the file lands in folder 103 and holds the high pass start
  // values of 100/100.
  EXPECT_EQ(readPreset("103", "After"), QByteArray(" 100 \r\n 100 \r\n"));
  EXPECT_TRUE(listItems(form.File1).contains("After"));
}

}  // namespace
}  // namespace editor::filters::test
