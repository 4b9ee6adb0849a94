// Menus, shortcuts, key preview and pop-up menus.
#include "TestForms.h"
#include "platform/ui/testing/UiTest.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

using namespace platform::ui;
using uitest::MenuForm;
using uitest::PopupHolder;

// Sends keys and menu actions to a form and compares the order in which handlers ran, as noted in
// the form's trace. A key goes first to an enabled menu shortcut, then to the form's preview
// handler, and last to the control with the focus. Each test gets a newly shown form with an empty
// trace. Pop-up menus take their choice from the dialog script, so it must be queued before the
// menu opens.
class MenuKeyTest : public test::UiTest {
protected:
  MenuForm f;
  void SetUp() override {
    UiTest::SetUp();
    f.Show();
    // Drops what loading and showing noted, so that the tests see only their own events.
    f.trace.clear();
  }
};

TEST_F(MenuKeyTest, EnabledShortcutPreemptsKeyPreview) {
  f.sendKey(vbKeyA + ('O' - 'A'), vbCtrlMask, &f.Text1);
  // The shortcut uses up the key, so neither the form nor the text box notes a KeyDown.
  EXPECT_EQ(f.trace, QStringList{"mnuOpen_Click"});
}

TEST_F(MenuKeyTest, DisabledOrHiddenShortcutLetsTheKeyThrough) {
  f.mnuSave.setEnabled(false);
  f.sendKey('S', vbCtrlMask, &f.Text1);
  // 83 is the key code of S and 2 is the Ctrl mask. With the menu item disabled, the form sees the
  // key first and then the control.
  EXPECT_EQ(f.trace, (QStringList{"Form_KeyDown 83 2", "Text1_KeyDown 83 2"}));

  f.trace.clear();
  f.mnuFile.setVisible(false);  // a hidden parent hides its items' shortcuts too
  f.sendKey('O', vbCtrlMask, &f.Text1);
  EXPECT_EQ(f.trace, (QStringList{"Form_KeyDown 79 2", "Text1_KeyDown 79 2"}));
}

TEST_F(MenuKeyTest, KeyPreviewRunsBeforeTheControlWithoutTakingTheKey) {
  // F5 is four after F1, so its code is 112 + 4 = 116, and the 1 behind it in the trace is the
  // Shift mask.
  f.sendKey(vbKeyF1 + 4, vbShiftMask, &f.Text1);
  f.sendKey('Q', 0, &f.Text1);
  EXPECT_EQ(f.trace, (QStringList{"Form_KeyDown 116 1", "Text1_KeyDown 116 1", "Form_KeyDown 81 0", "Text1_KeyDown 81 0"}));
  // F5 types nothing, and Q without Shift types a small letter.
  EXPECT_EQ(f.Text1.Text(), "q");

  f.trace.clear();
  // KeyAscii is passed by reference, and setting it to 0 drops the character, so the R never
  // reaches the text.
  f.Text1.KeyPress = [](int& KeyAscii) { KeyAscii = 0; };  // swallowed by the control
  f.sendKey('R', 0, &f.Text1);
  EXPECT_EQ(f.Text1.Text(), "q");
}

TEST_F(MenuKeyTest, CaptionsChecksAndArrayItems) {
  f.mnuRecent[2].setCaption("C:\\Music\\Rock && Roll.wav");
  f.mnuRecent[2].setChecked(true);
  EXPECT_EQ(f.mnuRecent[2].action()->text(), "C:\\Music\\Rock && Roll.wav");
  EXPECT_TRUE(f.mnuRecent[2].action()->isChecked());
  // Qt flips the mark of a checkable action when it is triggered. The item must still read as
  // checked afterwards, so that flip may not show through.
  f.mnuRecent[2].action()->trigger();
  EXPECT_TRUE(f.mnuRecent[2].Checked());  // Checked changes only by code
  EXPECT_EQ(f.trace, QStringList{"mnuRecent_Click 2"});
  EXPECT_TRUE(f.mnuSep.action()->isSeparator());
  // The shortcut is part of the action's text, after a tab, which Qt shows in the shortcut column.
  EXPECT_EQ(f.mnuOpen.action()->text(), "&Open...\tCtrl+O");
}

TEST_F(MenuKeyTest, TopLevelItemClickAndMenuOpeningHandler) {
  f.mnuAbout.action()->trigger();
  QMenu* tools = f.mnuTools.action()->menu();
  ASSERT_NE(tools, nullptr);
  // Stands in for the user opening the menu. An item with a submenu gets its Click on opening,
  // while one without, such as mnuAbout, gets it when triggered.
  emit tools->aboutToShow();
  EXPECT_EQ(f.trace, (QStringList{"mnuAbout_Click", "mnuTools_Click"}));
  EXPECT_EQ(f.mnuAbout.action()->menu(), nullptr);
}

TEST_F(MenuKeyTest, PopupOfAMenuOfAFormNeverShown) {
  PopupHolder holder;
  // A choice is given by the item's name, while the record lists captions. The empty name
  // dismisses the menu.
  script().answerPopup("mnuStop").answerPopup("");
  // Using the menu loads the form that owns it but does not show that form.
  f.PopupMenu(holder.mnuPop);
  EXPECT_EQ(holder.chosen, QStringList{"mnuStop"});
  EXPECT_TRUE(holder.Loaded());
  EXPECT_FALSE(holder.Visible());
  EXPECT_EQ(script().last().items, (QStringList{"Play", "Stop"}));
  f.PopupMenu(holder.mnuPop);  // dismissed
  EXPECT_EQ(holder.chosen.size(), 1);
}

TEST_F(MenuKeyTest, KeyCodesAndShortcutTexts) {
  int kc = 0, sh = 0;
  ASSERT_TRUE(parseShortcut("Shift+Del", kc, sh));
  EXPECT_EQ(kc, vbKeyDelete);
  EXPECT_EQ(sh, vbShiftMask);
  ASSERT_TRUE(parseShortcut("F5", kc, sh));
  EXPECT_EQ(kc, vbKeyF1 + 4);
  EXPECT_FALSE(parseShortcut("", kc, sh));
  // The keypad modifier decides the code: the same digit gives the numpad key and not the one in
  // the top row.
  EXPECT_EQ(toKeyCode(Qt::Key_5, Qt::KeypadModifier), vbKeyNumpad0 + 5);
  // Ctrl is 2 and Alt is 4, which add up to 6.
  EXPECT_EQ(toShiftMask(Qt::ControlModifier | Qt::AltModifier), 6);
}

TEST_F(MenuKeyTest, EscapePressesTheCancelButtonAndEnterTheDefaultOne) {
  struct DlgForm : Form {
    // The buttons are declared further down but are built before this constructor body runs, so
    // their handlers can be set here.
    DlgForm() : Form("frmDlg") {
      OK.Click = [this] { pressed << "OK"; };
      Cancel.Click = [this] { pressed << "Cancel"; };
      Other.Click = [this] { pressed << "Other"; };
    }
    QStringList pressed;
    TextBox Text1{this, "Text1"};
    TextBox Notes{this, "Notes"};
    CommandButton Other{this, "Other"};
    CommandButton OK{this, "OK"};
    CommandButton Cancel{this, "Cancel"};

  protected:
    void Design() override {
      Notes.setMultiLine(true);
      OK.setDefault(true);
      Cancel.setCancel(true);
    }
  } d;
  d.Show();
  d.sendKey(vbKeyEscape, 0, &d.Text1);
  d.sendKey(vbKeyReturn, 0, &d.Text1);
  d.sendKey(vbKeyReturn, 0, &d.Notes);  // a multi-line box keeps Enter
  d.sendKey(vbKeyReturn, 0, &d.Other);  // a focused button takes Enter itself
  // Four keys give three presses, because the Enter sent to Notes presses no button.
  EXPECT_EQ(d.pressed, QStringList({"Cancel", "OK", "Other"}));
  // A disabled or hidden button is not pressed; without the flags the keys go on.
  d.Cancel.setEnabled(false);
  d.OK.setVisible(false);
  d.sendKey(vbKeyEscape, 0, &d.Text1);
  d.sendKey(vbKeyReturn, 0, &d.Text1);
  // The count stays at 3, so neither of the last two keys pressed anything.
  EXPECT_EQ(d.pressed.size(), 3);
  d.Unload();
}
