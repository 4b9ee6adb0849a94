// The fade windows: Stop before the fade, no selection of their own, the standard slider's range
// for presets, and the in-place apply.
#include "EffectsFixture.h"

#include "editor/effects/EffectCommands.h"
#include "editor/effects/frmFadeIn.h"
#include "editor/effects/frmFadeOut.h"

using namespace effects_test;
using namespace platform::ui;

namespace {

class FadeDialogsTest : public EffectsTest {};

TEST_F(FadeDialogsTest, FadeInStopsFirstThenFadesTheSelectionAndClears) {
  // The folder exists but is empty, so no preset replaces the slider's start value of 10.
  presetFolder("FadeIn");
  editor::showFadeInEffect();
  auto& f = *editor::frmFadeIn;
  EXPECT_EQ(f.Caption(), "Fade in (soft to load)");
  EXPECT_EQ(f.BorderStyle(), vbFixedSingle);
  EXPECT_TRUE(f.ShowInTaskbar());
  EXPECT_EQ(f.Slider1.Value(), 10);
  EXPECT_EQ(f.Slider1.Max(), 50);
  select(2000, 12000);
  // Taken just before the click, so that it can be compared with the revision the host records
  // inside Stop.
  const uint64_t before = host.editor.document().revision();
  f.Command1.Click();
  EXPECT_EQ(host.stops, 1);
  EXPECT_EQ(host.revisionAtStop, before);  // stopped before anything changed
  EXPECT_FALSE(f.Loaded());
  EXPECT_FALSE(host.editor.Position().Selected());
  expectDocumentAfter([](EditorTransform& t) { t.Fade(10.0, 100.0); }, 2000, 12000);
  // The start of the range is at a tenth of its level, the rest before it untouched.
  auto left = [](const std::vector<float>& s, int64_t from, int64_t n) {
    // Samples of the two channels alternate, so index 2 * i is the left sample of frame i.
    std::vector<float> l;
    for (int64_t i = from; i < from + n; ++i) l.push_back(s[size_t(2 * i)]);
    return l;
  };
  const auto after = samplesOf(host.editor);
  // The selection is 10000 frames long. With an even rise from 0.1 to 1, the first 200 frames
  // climb only to about 0.118, which averages near 0.109 and stays within the tolerance.
  EXPECT_NEAR(suite::test::rms(left(after, 2000, 200)) / suite::test::rms(left(original, 2000, 200)), 0.1, 0.02);
  EXPECT_EQ(left(after, 0, 2000), left(original, 0, 2000));
}

TEST_F(FadeDialogsTest, FadeOutToSilenceAndNothingSelectedSelectsNothing) {
  editor::showFadeOutEffect();
  auto& f = *editor::frmFadeOut;
  EXPECT_EQ(f.Caption(), "Fade + (load to soft)");
  f.Slider1.setValue(0);
  f.Command1.Click();  // nothing selected: the editor fades nothing
  EXPECT_EQ(host.stops, 1);
  EXPECT_FALSE(host.editor.Position().Selected());
  EXPECT_EQ(samplesOf(host.editor), original);

  // The first Apply closed the window, so it is shown again and the slider is set once more.
  editor::showFadeOutEffect();
  select(0, total());
  f.Slider1.setValue(0);
  f.Command1.Click();
  expectDocumentAfter([](EditorTransform& t) { t.Fade(100.0, 0.0); });
  const auto after = samplesOf(host.editor);
  // The second sample from the end is the left one of the last frame, where the fade must have
  // come down to almost nothing.
  EXPECT_LT(std::abs(after[after.size() - 2]), 1e-3);
}

TEST_F(FadeDialogsTest, PresetsOutsideTheSliderRangeAreNotTaken) {
  // The first name in the list is loaded at opening, which is why the slider shows 35 without a
  // click.
  writePreset("FadeIn", "a", " 35 \r\n");
  writePreset("FadeIn", "b", " 80 \r\n");
  editor::showFadeInEffect();
  auto& f = *editor::frmFadeIn;
  EXPECT_EQ(f.Slider1.Value(), 35);
  // Preset b holds 80, above the slider's maximum of 50, so choosing it must leave the 35 in
  // place.
  f.File1.setListIndex(1);
  EXPECT_EQ(f.Slider1.Value(), 35);
  f.Slider1.setValue(50);
  f.txtSetting.setText("half");
  f.Command4.Click();
  EXPECT_EQ(fileBytes(editor::effectsPresetFolder('C', "FadeIn") + "/half"), QByteArray(" 50 \r\n"));
}

TEST_F(FadeDialogsTest, Command3StopsAndFadesInPlaceKeepingTheSelection) {
  editor::showFadeInEffect();
  auto& f = *editor::frmFadeIn;
  select(0, 8000);
  f.Command3.Click();
  EXPECT_EQ(host.stops, 1);
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(host.editor.Position().Selected());
  // Frames 0 to 8000 are compared after a single fade; the window and the selection are still
  // there for another one.
  expectDocumentAfter([](EditorTransform& t) { t.Fade(10.0, 100.0); }, 0, 8000);
}

TEST_F(FadeDialogsTest, CancelResetsTheCodeTheCloseBoxDoesNot) {
  // Any nonzero code will do here: it only shows which way of closing clears the shared value.
  editor::nEffectCode = 5;
  editor::showFadeOutEffect();
  editor::frmFadeOut->window()->close();
  EXPECT_EQ(editor::nEffectCode, 5);
  editor::showFadeInEffect();
  editor::frmFadeIn->Command2.Click();
  EXPECT_EQ(editor::nEffectCode, 0);
  // Leaving by the close box or by Cancel must not interrupt playback or recording; only a fade
  // does that.
  EXPECT_EQ(host.stops, 0);
}

}  // namespace
