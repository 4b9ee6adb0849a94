// The crackle and hiss filter: low pass, amplify to 180 %, normalise to 100 %, presets in Hiss.
#include "editor/filters/frmCrakleFilter.h"
#include "editor/filters/tests/FilterFixture.h"

using namespace platform::ui;
using namespace suite::test;

namespace editor::filters::test {
namespace {

// Every test gets a fresh form on the fixture's host, not yet shown, so presets written before
// Show() are there when it opens.
class CrackleFilterTest : public FilterWindowTest {
protected:
  frmCrakleFilterForm form{host};
  QString shown() { return form.txtLowPassFreq.Text() + "/" + form.txtLowPassSteep.Text(); }
  // The chain the window is expected to run, replayed on the reference sound. The cutoff goes over
  // as samples per period, so 1050 Hz becomes 44100 / 1050 = 42. Normalising comes last and sets
  // the final peak, whatever the amplification did.
  static void crackleChain(TransformActions& t, double freq, double steep) {
    t.LowPassFilter(float(44100.0 / freq), float(steep));
    t.Amplify(180.0f);
    t.Normalize(100.0f, true);
  }
};

TEST_F(CrackleFilterTest, ApplyFiltersAmplifiesAndNormalisesTheWholeSound) {
  form.Show();
  EXPECT_EQ(form.Caption(), "Advanced filter options...");
  EXPECT_EQ(form.Frame16.Caption(), "Crackle and Hiss Filter");
  EXPECT_EQ(shown(), "50/50") << "an empty Hiss folder leaves the start values";
  EXPECT_EQ(form.File1.ListCount(), 0);
  // One click moves the frequency by 100 and the steepness by 5: 50 + 10 * 100 = 1050 and 50 + 2 *
  // 5 = 60.
  clickUpDown(form.udLowPassFreq, 10);  // 1050 Hz
  clickUpDown(form.udLowPassSteep, 2);  // 60
  EXPECT_EQ(shown(), "1050/60");
  const uint64_t before = host.editor.document().revision();

  form.Command1.Click();

  EXPECT_EQ(host.stops, 1);
  EXPECT_EQ(host.revisionAtStop, before);
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(host.editor.Position().Selected());
  onReference([](TransformActions& t) { crackleChain(t, 1050, 60); });
  EXPECT_EQ(samples(host.editor), samples(reference));
  EXPECT_NEAR(peak(samples(host.editor)), 1.0, 0.01) << "normalised to full scale";
  // Amplifying and normalising raise both tones alike, so only the difference between the two
  // changes shows what the low pass did.
  EXPECT_LT(toneChangeDb(kHighHz) - toneChangeDb(kLowHz), -20.0) << "the hiss band goes";
}

TEST_F(CrackleFilterTest, ASelectionIsTreatedAloneAndClearedAfterwards) {
  select(host.editor, 22050, 33075);
  form.Show();
  form.Command1.Click();
  onReference([](TransformActions& t) { crackleChain(t, 50, 50); }, 22050, 33075);
  EXPECT_EQ(samples(host.editor), samples(reference));
  EXPECT_EQ(samples(host.editor, 0, 22050), std::vector<float>(original.begin(), original.begin() + 22050));
  EXPECT_FALSE(host.editor.Position().Selected());
}

TEST_F(CrackleFilterTest, CancelResetsTheCodeAndChangesNothing) {
  // Planted by hand, so the zero after Cancel proves a reset and not just a start value.
  nEffectCode = 104;
  form.Show();
  form.Command2.Click();
  EXPECT_EQ(nEffectCode, 0);
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(samples(host.editor), original);
}

TEST_F(CrackleFilterTest, PresetsOfTheHissFolder) {
  copyShippedPresets();
  writePreset("Hiss", "Single", " 3000 \r\n");
  form.Show();
  EXPECT_EQ(listItems(form.File1), (QStringList{"Default", "Single", "Vinyl"}));
  EXPECT_EQ(shown(), "50/50");
  form.File1.setListIndex(2);
  EXPECT_EQ(shown(), "8000/50");
  // Two clicks down give 50 - 2 * 5 = 40, a value no preset here holds, so the 40 below can only
  // have been kept.
  clickUpDown(form.udLowPassSteep, -2);
  form.File1.setListIndex(1);
  EXPECT_EQ(shown(), "3000/40") << "one line changes only the frequency";

  form.txtSetting.setText("Mine");
  form.Command4.Click();
  // The frequency line comes first, then the steepness; a positive number has a blank where the
  // minus sign would stand.
  EXPECT_EQ(readPreset("Hiss", "Mine"), QByteArray(" 3000 \r\n 40 \r\n"));
  EXPECT_EQ(form.txtSetting.Text(), "");
  EXPECT_EQ(listItems(form.File1), (QStringList{"Default", "Mine", "Single", "Vinyl"}));

  form.File1.setListIndex(1);
  script().answerMsgBox(vbYes);
  form.Command5.Click();
  EXPECT_EQ(listItems(form.File1), (QStringList{"Default", "Single", "Vinyl"}));
}

}  // namespace
}  // namespace editor::filters::test
