// The click remover: the sweep of a 10000-sample selection through the sound, Stop, and cutting
// out the selection while it moves.
#include "editor/filters/frmSpeed.h"
#include "editor/filters/tests/FilterFixture.h"

#include <QCoreApplication>
#include <QMetaObject>

using namespace platform::ui;
using namespace suite::test;

namespace editor::filters::test {
namespace {

class ClickRemoverTest : public FilterWindowTest {
protected:
  frmSpeedForm form{host};
  std::vector<int64_t> starts;  // the start of each swept selection, as the user saw it
  std::function<void(int64_t)> atPass;  // runs when a pass shows its selection

  void SetUp() override {
    FilterWindowTest::SetUp();
    QObject::connect(&host.editor, &AudioEditor2::SelectionChanged, [this] { noteSelection(); });
  }
  // A pass has shown its selection once it is 10000 samples long (or reaches the end).
  void noteSelection() {
    EditorPosition& p = host.editor.Position();
    if (!form.sweeping() || !p.Selected()) return;
    const int64_t s = p.StartSelect();
    if (p.EndSelect() != std::min(s + 10000, p.TotalSamples())) return;
    if (!starts.empty() && starts.back() == s) return;
    starts.push_back(s);
    if (atPass) atPass(s);
  }
  // The user does something while the sweep yields.
  static void duringYield(std::function<void()> action) {
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
  }
  static std::vector<int64_t> steps(int64_t from, int64_t to, int64_t step) {
    std::vector<int64_t> v;
    for (int64_t s = from; s <= to; s += step) v.push_back(s);
    return v;
  }
};

TEST_F(ClickRemoverTest, SweepsTenThousandSamplesFromStartToEndThenClears) {
  form.Show();
  EXPECT_EQ(form.Caption(), "Click remover...");
  EXPECT_EQ(form.Text1.Text(), "500");
  form.Command1.Click();
  EXPECT_EQ(starts, steps(0, 44000, 500));
  EXPECT_EQ(starts.size(), 89u);
  EXPECT_FALSE(host.editor.Position().Selected());
  EXPECT_EQ(host.editor.Position().StartSelect(), 0);
  EXPECT_EQ(samples(host.editor), original);
}

TEST_F(ClickRemoverTest, MovingTheSliderDuringASweepChangesOnlyTheDisplay) {
  form.Show();
  atPass = [this](int64_t s) {
    if (s == 1000) duringYield([this] { form.Slider1.setValue(1000); });
  };
  form.Command1.Click();
  EXPECT_EQ(starts, steps(0, 44000, 500));
  EXPECT_EQ(form.Text1.Text(), "1000");
}

TEST_F(ClickRemoverTest, StopEndsTheSweepAndStartBeginsAgainFromZero) {
  form.Show();
  atPass = [this](int64_t s) {
    if (s == 2000) duringYield([this] { form.Command2.Click(); });
  };
  form.Command1.Click();
  EXPECT_EQ(starts, steps(0, 2000, 500));
  EXPECT_FALSE(host.editor.Position().Selected());
  EXPECT_EQ(host.editor.Position().StartSelect(), 0);

  atPass = nullptr;
  starts.clear();
  form.Slider1.setValue(1000);
  form.Command1.Click();
  EXPECT_EQ(starts, steps(0, 44000, 1000));
}

TEST_F(ClickRemoverTest, DeleteCutsTheMovingSelectionAndTheSweepGoesOn) {
  // A click at 30000 in the tone; the user cuts it when the selection covers it.
  Sound s = sine(440, 1.0, kRate, 1, 0.25);
  s.samples[30000] = 1.0f;
  openFixture(s);
  form.Show();
  atPass = [this](int64_t at) {
    if (at == 25000) duringYield([this] { form.Command3.Click(); });
  };
  form.Command1.Click();

  EXPECT_EQ(host.editor.Position().TotalSamples(), 44100 - 10000);
  EXPECT_LT(peak(samples(host.editor)), 0.26) << "the click is gone";
  std::vector<float> expected(original.begin(), original.begin() + 25000);
  expected.insert(expected.end(), original.begin() + 35000, original.end());
  EXPECT_EQ(samples(host.editor), expected);
  // The sweep goes on one step after the cut, to the end of the shortened sound.
  EXPECT_EQ(starts, steps(0, 34000, 500));
}

TEST_F(ClickRemoverTest, DeleteWhileIdleCutsTheCurrentSelection) {
  form.Show();
  select(host.editor, 100, 1100);
  form.Command3.Click();
  EXPECT_EQ(host.editor.Position().TotalSamples(), 44100 - 1000);
}

TEST_F(ClickRemoverTest, ClosingTheWindowDuringASweepEndsIt) {
  form.Show();
  atPass = [this](int64_t s) {
    if (s == 1500) duringYield([this] { form.closeRequested(vbFormControlMenu); });
  };
  form.Command1.Click();
  EXPECT_EQ(starts, steps(0, 1500, 500));
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(host.editor.Position().Selected());
}

}  // namespace
}  // namespace editor::filters::test
