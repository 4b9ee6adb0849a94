// The twelve-band equaliser window: sliders, the gains and frequencies it hands over, presets.
#include "editor/filters/frmWme.h"
#include "editor/filters/tests/FilterFixture.h"

using namespace platform::ui;
using namespace suite::test;

namespace editor::filters::test {
namespace {

// In slider order, so an index means the same band in sldEQ, sngEqGains and here: 3 is 250 Hz, 7
// is 4 kHz and 10 is 12 kHz.
const std::vector<float> kFreqs = {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000};

class EqualizerTest : public FilterWindowTest {
protected:
  frmWmeForm form{host};
  std::vector<int> sliders() {
    std::vector<int> v;
    for (int i = 0; i < 12; ++i) v.push_back(form.sldEQ[i].Value());
    return v;
  }
};

TEST_F(EqualizerTest, ApplyWithSlidersAtZeroHandsOverFlatGainsAndTheBandFrequencies) {
  form.Show();
  EXPECT_EQ(form.Caption(), "Equalizer effects");
  EXPECT_EQ(form.lblBand[5].Caption(), "1 kHz");
  EXPECT_EQ(form.sngEqGains, std::vector<float>(12, 0.0f));
  EXPECT_EQ(form.sngEqFreqs, kFreqs);
  form.Command1.Click();
  EXPECT_EQ(host.stops, 1);
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(host.editor.Position().Selected());
  // The reference goes through the equaliser with flat gains too, so the test does not assume that
  // a flat pass returns the samples unchanged.
  onReference([](TransformActions& t) { t.Equalizer(std::vector<float>(12, 0.0f), kFreqs); });
  EXPECT_EQ(samples(host.editor), samples(reference));
}

// A band's gain is its slider value with the sign turned round: slider -12 means +12 dB and slider
// 15 means -15 dB.
TEST_F(EqualizerTest, SliderUpRaisesItsBandSliderDownLowersIt) {
  form.Show();
  form.sldEQ[10].setValue(12);   // 12 kHz... not in the fixture: no audible change expected there
  form.sldEQ[3].setValue(-12);   // 250 Hz band: +12 dB, near the 200 Hz tone
  form.sldEQ[7].setValue(15);    // 4 kHz band: -15 dB, near the 5 kHz tone
  EXPECT_FLOAT_EQ(form.sngEqGains[3], 12.0f);
  EXPECT_FLOAT_EQ(form.sngEqGains[7], -15.0f);
  // Copied before Apply because the click unloads the form, and the reference must run with the
  // gains that were set at that moment.
  const std::vector<float> gains = form.sngEqGains;
  const uint64_t before = host.editor.document().revision();
  form.Command1.Click();
  EXPECT_EQ(host.revisionAtStop, before);
  onReference([&](TransformActions& t) { t.Equalizer(gains, kFreqs); });
  EXPECT_EQ(samples(host.editor), samples(reference));
  // The tones lie beside the band centres and not on them, so the limits ask for only part of the
  // 12 and 15 dB that were set.
  EXPECT_GT(toneChangeDb(kLowHz), 3.0);
  EXPECT_LT(toneChangeDb(kHighHz), -3.0);
}

TEST_F(EqualizerTest, ASelectionIsEqualisedAloneAndTheCloseBoxAppliesNothing) {
  form.Show();
  // This value must have no effect: closing applies nothing, and the next opening starts from 0
  // again.
  form.sldEQ[7].setValue(20);
  form.closeRequested(vbFormControlMenu);
  EXPECT_EQ(samples(host.editor), original);
  EXPECT_EQ(host.stops, 0);

  select(host.editor, 0, 22050);
  form.Show();
  EXPECT_EQ(form.sldEQ[7].Value(), 0) << "each opening starts at 0";
  form.sldEQ[7].setValue(20);
  form.Command1.Click();
  std::vector<float> gains(12, 0.0f);
  gains[7] = -20.0f;
  onReference([&](TransformActions& t) { t.Equalizer(gains, kFreqs); }, 0, 22050);
  EXPECT_EQ(samples(host.editor), samples(reference));
  // The part after the selection must equal the original exactly, not merely the reference.
  EXPECT_EQ(samples(host.editor, 22050), std::vector<float>(original.begin() + 22050, original.end()));
  EXPECT_FALSE(host.editor.Position().Selected());
}

TEST_F(EqualizerTest, SettingsReadTwelveLinesRoundedAndStopAtAValueOutOfRange) {
  // Thirteen lines for twelve sliders; the last one must be ignored.
  writePreset("EQ", "a_long", QByteArray(" 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n 8 \r\n 9 \r\n 10 \r\n"
                                          " 11 \r\n 12 \r\n 13 \r\n"));
  writePreset("EQ", "b_five", "-1\r\n-2\r\n-3\r\n-4\r\n-5\r\n");
  writePreset("EQ", "c_round", " 7.5 \r\n 6.5 \r\nloud\r\n");
  writePreset("EQ", "d_outside", " 3 \r\n 25 \r\n 4 \r\n");
  form.Show();
  EXPECT_EQ(sliders(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_FLOAT_EQ(form.sngEqGains[11], -12.0f);
  form.File1.setListIndex(1);
  // Five lines set the first five sliders, and the other seven keep what "a_long" gave them.
  EXPECT_EQ(sliders(), (std::vector<int>{-1, -2, -3, -4, -5, 6, 7, 8, 9, 10, 11, 12}));
  form.File1.setListIndex(2);
  // Halves go to the even neighbour, so 7.5 gives 8 and 6.5 gives 6. A line that is not a number
  // counts as 0 and does not end the load.
  EXPECT_EQ(sliders(), (std::vector<int>{8, 6, 0, -4, -5, 6, 7, 8, 9, 10, 11, 12}));
  form.File1.setListIndex(3);
  // The 3 is taken, then 25 is refused and ends the load, so the 4 after it never reaches the
  // third slider, which stays at 0.
  EXPECT_EQ(sliders(), (std::vector<int>{3, 6, 0, -4, -5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(EqualizerTest, ShippedSettingsAndCreatingAndDeleting) {
  copyShippedPresets();
  form.Show();
  EXPECT_EQ(listItems(form.File1), (QStringList{"Default", "Loudness", "Treble", "Voice", "Warm"}));
  EXPECT_EQ(sliders(), std::vector<int>(12, 0));
  form.File1.setListIndex(1);
  EXPECT_EQ(sliders(), (std::vector<int>{-8, -6, -3, 0, 0, 0, 0, 0, -2, -4, -5, -6}));

  form.sldEQ[0].setValue(-20);
  form.txtSetting.setText("Loudness");
  form.Command4.Click();
  // All twelve sliders are written, one per line, as slider values and not as gains; a zero gets
  // the leading blank of a positive number.
  EXPECT_EQ(readPreset("EQ", "Loudness"),
            QByteArray("-20 \r\n-6 \r\n-3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n-2 \r\n-4 \r\n-5 \r\n-6 \r\n"))
      << "an existing name is replaced without a question";
  EXPECT_EQ(form.txtSetting.Text(), "");

  form.Command4.Click();  // empty name: nothing written
  EXPECT_EQ(listItems(form.File1).size(), 5);

  // The list is sorted by name, so index 4 is "Warm".
  form.File1.setListIndex(4);
  script().answerMsgBox(vbYes);
  form.Command5.Click();
  EXPECT_EQ(script().last().title, "Conformation...");
  EXPECT_EQ(listItems(form.File1), (QStringList{"Default", "Loudness", "Treble", "Voice"}));
}

}  // namespace
}  // namespace editor::filters::test
