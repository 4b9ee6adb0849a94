/*
 * Checks that the scales dialog and a real editor's two rulers stay in step in both directions.
 * Opening the dialog sets the option buttons from the editor's scale types, and choosing an option
 * writes its index straight back as the new type, with no confirming button.
 */
#include "components/editor/AudioEditor2.h"
#include "editor/themes/frmScales.h"
#include "platform/ui/testing/UiTest.h"

using namespace themes;

namespace {

// Only the editor matters here; the other overrides exist to satisfy the interface.
class Host : public editor::EffectHost {
public:
  AudioEditor2 editor;
  AudioEditor2& AudioEditor1() override { return editor; }
  void Stop() override {}
  void select_it() override {}
  QChar strTempDrive() const override { return 'C'; }
  QString txtFile_Name() const override { return {}; }
};

class ScalesDialogTest : public platform::ui::test::UiTest {
protected:
  Host host;
  frmScalesForm& openDialog() {
    frmScalesForm& f = frmScales;
    f.open(host);
    return f;
  }
};

// The horizontal scale starts at type 3, which has no option of its own, so both horizontal
// options stay off. Opening must not push a type back to the editor, or this state would be lost.
TEST_F(ScalesDialogTest, FirstStartShowsNoHorizontalOptionAndDecibels) {
  ASSERT_EQ(host.editor.HorizontalScale().ScaleType(), 3);
  frmScalesForm& f = openDialog();
  EXPECT_EQ(f.Caption(), " - Scale View/ Type...");
  EXPECT_FALSE(f.opHStype[1].Value());
  EXPECT_FALSE(f.opHStype[2].Value());
  EXPECT_TRUE(f.opVStype[3].Value());
  EXPECT_FALSE(f.opVStype[1].Value());
  EXPECT_EQ(host.editor.HorizontalScale().ScaleType(), 3);  // showing changes nothing
}

TEST_F(ScalesDialogTest, ChoosingAnOptionSetsTheEditorsRulerAtOnce) {
  frmScalesForm& f = openDialog();
  f.opHStype[2].setValue(true);
  EXPECT_EQ(host.editor.HorizontalScale().ScaleType(), 2);
  f.opVStype[1].setValue(true);
  EXPECT_EQ(host.editor.VerticalScale().ScaleType(), 1);
  f.opVStype[2].setValue(true);
  EXPECT_EQ(host.editor.VerticalScale().ScaleType(), 2);
  EXPECT_TRUE(f.Loaded());
}

TEST_F(ScalesDialogTest, OpeningShowsTheTypesTheEditorHolds) {
  host.editor.HorizontalScale().setScaleType(1);
  host.editor.VerticalScale().setScaleType(2);
  frmScalesForm& f = openDialog();
  EXPECT_TRUE(f.opHStype[1].Value());
  EXPECT_TRUE(f.opVStype[2].Value());
  host.editor.HorizontalScale().setScaleType(2);
  // The same form instance is refreshed, so f sees the new selection and the old option is
  // cleared.
  openDialog();  // opened again while open
  EXPECT_TRUE(f.opHStype[2].Value());
  EXPECT_FALSE(f.opHStype[1].Value());
}

TEST_F(ScalesDialogTest, StaysOnTopOnceActivated) {
  frmScalesForm& f = openDialog();
  f.activated();
  EXPECT_TRUE(f.TopMost());
}

}  // namespace
