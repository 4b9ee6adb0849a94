// Form life cycle: first-touch loading, showing, hiding, unloading and the forms collection.
#include "TestForms.h"
#include "platform/core/VbError.h"
#include "platform/ui/testing/UiTest.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>

using namespace platform::ui;
using uitest::ModalForm;
using uitest::TraceForm;

namespace {
// Takes forms through loading, showing, hiding and unloading, and compares the events that
// TraceForm notes in its trace with the expected order. Touching a control or a form property
// loads the form on demand, so even a check that reads a control can change the form's state. For
// that reason Loaded() and the trace are checked before any control is read. Later tests cover the
// conversion of positions and colours and the placing of a second window.
inline DefaultForm<TraceForm> frmTrace;
}

class FormLifecycleTest : public test::UiTest {};

TEST_F(FormLifecycleTest, FirstTouchLoadsBeforeTheTouchingStatementGoesOn) {
  // A plain variable is not part of the loaded form, so this runs Initialize but not Load. Reading
  // Text1 below is what loads it.
  frmTrace->m_nUserResponse = 2;  // a public variable: Initialize only
  EXPECT_EQ(frmTrace->trace, (QStringList{"Initialize", "Initialize end"}));
  EXPECT_FALSE(frmTrace->Loaded());

  EXPECT_EQ(frmTrace->Text1.Text(), "design");
  EXPECT_EQ(frmTrace->trace, (QStringList{"Initialize", "Initialize end", "Load"}));

  TraceForm f;
  // The flag is set after construction and still takes effect, because Initialize waits for the
  // first touch and does not run in the constructor.
  f.touchInInitialize = true;
  f.Caption();
  // The touch inside Initialize loads the form right there.
  EXPECT_EQ(f.trace, (QStringList{"Initialize", "Load", "Initialize end"}));
  EXPECT_EQ(f.Text1.Text(), "touched");
}

TEST_F(FormLifecycleTest, SecondModelessShowBringsForwardWithoutReload) {
  TraceForm f;
  f.Show();
  f.Text1.setText("typed");
  f.Show();
  EXPECT_EQ(f.trace.count("Load"), 1);
  // The second Show neither loads nor activates again, so both counts stay at 1 and the typed text
  // survives.
  EXPECT_EQ(f.trace.count("Activate"), 1);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.Text1.Text(), "typed");

  f.Hide();
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.Loaded());
  EXPECT_EQ(f.Text1.Text(), "typed");
}

TEST_F(FormLifecycleTest, ModalShowReturnsAfterHideAndKeepsState) {
  ModalForm dlg;
  // Must be queued before Show, which does not return while the form is open. The callback plays
  // the user: it fills in the name and presses OK, which ends the modal state.
  script().answerModal([](Form& f) {
    auto& d = static_cast<ModalForm&>(f);
    d.txtName.setText("Bob");
    d.cmdOK.Click();
  });
  dlg.Show(vbModal);
  EXPECT_EQ(dlg.m_nUserResponse, 1);
  EXPECT_TRUE(dlg.Loaded());
  EXPECT_FALSE(dlg.Visible());
  EXPECT_EQ(dlg.txtName.Text(), "Bob");
  // A modal form is recorded in the script like any other dialog.
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().last().title, "frmModal");
}

TEST_F(FormLifecycleTest, ModalFormLeftOpenFailsInsteadOfHanging) {
  QStringList failures;
  script().setFailureHandler([&](const QString& m) { failures << m; });
  ModalForm dlg;
  dlg.Show(vbModal);
  ASSERT_EQ(failures.size(), 2);  // no answer, then still open
  // The form is hidden by force after the failure, so Show can return and the test can go on.
  EXPECT_FALSE(dlg.Visible());
}

TEST_F(FormLifecycleTest, UnloadResetsControlsButNotPublicVariables) {
  TraceForm f;
  f.Show();
  f.Text1.setText("changed");
  f.Check1.setValue(1);
  f.m_nUserResponse = 7;
  // Cleared so that the next check sees only the events of the unload.
  f.trace.clear();

  EXPECT_TRUE(f.Unload());
  // The 1 is the unload mode passed to QueryUnload for an unload asked for by code.
  EXPECT_EQ(f.trace, (QStringList{"QueryUnload 1", "Unload"}));
  EXPECT_FALSE(f.Loaded());
  EXPECT_TRUE(Forms().empty());

  EXPECT_EQ(f.Text1.Text(), "design");  // the touch reloads with design values
  EXPECT_EQ(f.Check1.Value(), 0);
  EXPECT_EQ(f.m_nUserResponse, 7);
  // The object itself lives on through Unload, so the reload runs Load again but not Initialize,
  // and public variables keep their values.
  EXPECT_EQ(f.trace.count("Initialize"), 0);
}

TEST_F(FormLifecycleTest, QueryUnloadCancelKeepsTheFormLoaded) {
  struct Stubborn : TraceForm {
    // Cancel is passed by reference. Setting it to a nonzero value stops the unload, and Unload
    // then returns false.
    void Form_QueryUnload(int& Cancel, int) override { Cancel = 1; }
  } f;
  f.Show();
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(f.Visible());
}

TEST_F(FormLifecycleTest, UnloadFromInsideItsOwnClickIsSafe) {
  TraceForm f;
  f.Show();
  // Clicks the Qt button itself and does not call the handler directly, so the form is unloaded
  // while Qt is still inside that button's click.
  auto* button = static_cast<QPushButton*>(f.cmdClose.widget());
  button->click();  // as the user would: the handler unloads the form under its own button
  EXPECT_EQ(f.trace.last(), "after Unload");
  EXPECT_FALSE(f.Loaded());
  // Objects given to deleteLater normally wait for the event loop. Delivering those deletions here
  // makes sure the old widgets are gone before the next line reloads the form.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.Command1.Caption(), "&Go");  // reloads cleanly
}

TEST_F(FormLifecycleTest, FormsCollectionInLoadOrder) {
  TraceForm a;
  ModalForm b;
  b.Load();
  a.Load();
  // The order is that of loading, not of construction: a was made first but b was loaded first.
  EXPECT_EQ(Forms(), (std::vector<Form*>{&b, &a}));
  b.Unload();
  EXPECT_EQ(Forms(), (std::vector<Form*>{&a}));
}

TEST_F(FormLifecycleTest, TwipsGeometryReadsBack) {
  TraceForm f;
  EXPECT_EQ(f.Command1.Left(), 3300);
  EXPECT_EQ(f.Command1.Top(), 120);
  EXPECT_EQ(f.Command1.Width(), 1215);
  EXPECT_EQ(f.Command1.Height(), 375);
  // At 15 twips to a pixel, 3300 / 15 = 220, 120 / 15 = 8, 1215 / 15 = 81 and 375 / 15 = 25.
  EXPECT_EQ(f.Command1.widget()->geometry(), QRect(220, 8, 81, 25));
  EXPECT_EQ(f.ScaleWidth(), 6000);
  EXPECT_EQ(f.ScaleHeight(), 4500);
  // Inside a frame positions count from the frame's corner.
  EXPECT_EQ(f.Text1.Left(), 120);
  EXPECT_EQ(f.Text1.widget()->parentWidget(), f.Frame1.widget());
  // A control beyond the client area still exists with its values.
  EXPECT_EQ(f.Label1.Top(), 4080);
  EXPECT_EQ(f.Label1.Caption(), "hidden away");
  EXPECT_TRUE(f.Label1.Visible());
  f.Command1.Move(1000, 1007);  // not a whole pixel: rounded to the nearest
  // 1007 / 15 is about 67.1, which rounds to 67 pixels and reads back as 67 * 15 = 1005.
  EXPECT_EQ(f.Command1.Top(), 1005);
  EXPECT_EQ(TwipsPerPixelX(), 15);
}

TEST_F(FormLifecycleTest, ColourNumbersConvertInOnePlace) {
  EXPECT_EQ(toQColor(RGB(255, 0, 0)), QColor(255, 0, 0));
  EXPECT_EQ(toQColor(16776960), QColor(0, 255, 255));  // #00FFFF: red in the low byte
  EXPECT_EQ(toColourNumber(QColor(0x40, 0x40, 0x40)), 4210752u);
  // 2147483666 is 0x80000012. The high bit marks a system colour, so the low part, 18, selects a
  // palette entry and is not read as red.
  EXPECT_EQ(toQColor(2147483666u), QGuiApplication::palette().color(QPalette::ButtonText));
  // Halves go to the even neighbour, so 2.5 gives 2 where std::round would give 3.
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
}

TEST_F(FormLifecycleTest, AWindowAtTheSystemsPlaceOpensBelowTheMenusOfTheWindowInUse) {
  TraceForm main;
  main.setStartUpPosition(vbStartUpScreen);
  main.Show();
  TraceForm tool;
  tool.setStartUpPosition(vbStartUpWindowsDefault);
  // The main form must be on screen by now, since the new window is placed relative to it.
  tool.Show();
  // geometry() leaves out the window frame while pos() includes it, so the new window's outer
  // corner must lie inside the main window's client area.
  const QRect inUse = main.window()->geometry();
  const QPoint at = tool.window()->pos();
  EXPECT_NE(at, QPoint(0, 0));
  EXPECT_GT(at.x(), inUse.left());
  EXPECT_GT(at.y(), inUse.top());
  tool.Unload();
  main.Unload();
}
