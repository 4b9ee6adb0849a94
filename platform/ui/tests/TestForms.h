/*
 * Builds sample forms from control members, attaches handlers in their constructors and sets
 * captions, positions and start values in Design(). What happens to a form is kept in plain public
 * members, mostly string lists to which handlers and life-cycle steps append, so a test can
 * compare the exact order of events. The forms share no state with one another; each one carries
 * its own record.
 */
#pragma once
// A small form set that exercises the layer the way the programs' windows do.
#include "platform/ui/Ui.h"

#include <QStringList>

namespace uitest {

using namespace platform::ui;

// Records the order of its life-cycle steps and of its handlers.
class TraceForm : public Form {
public:
  // The body runs after the member initialisers, so the controls declared further down already
  // exist when their handlers are attached.
  TraceForm() : Form("frmTrace") {
    Command1.Click = [this] { trace << "Command1_Click"; };
    Check1.Click = [this] { trace << "Check1_Click"; };
    List1.Click = [this] { trace << QString("List1_Click %1").arg(List1.ListIndex()); };
    // One handler serves the whole array and gets the element's index: a click on opFq[3] adds
    // "opFq_Click 3".
    opFq.bind(&OptionButton::Click, [this](int Index) { trace << QString("opFq_Click %1").arg(Index); });
    HS.bind(&HScrollBar::Change, [this](int Index) { trace << QString("HS_Change %1").arg(Index); });
    Slider1.Change = [this] { trace << "Slider1_Change"; };
    Combo1.Click = [this] { trace << "Combo1_Click"; };
    Combo1.Change = [this] { trace << "Combo1_Change"; };
    // The entry after Unload() shows that the handler runs on to its end. It writes to a member,
    // so the form object must outlive its own unloading.
    cmdClose.Click = [this] { Unload(); trace << "after Unload"; };
  }

  // A public form variable: survives Unload.
  int m_nUserResponse = 0;
  QStringList trace;
  bool touchInInitialize = false;

  // Members are constructed in the order they are declared, so Frame1 has to stand before Text1
  // and opFq, which take it as their parent.
  Frame Frame1{this, "Frame1"};
  CommandButton Command1{this, "Command1"};
  CommandButton cmdClose{this, "cmdClose"};
  TextBox Text1{Frame1, "Text1"};
  CheckBox Check1{this, "Check1"};
  ListBox List1{this, "List1"};
  ComboBox Combo1{this, "Combo1"};
  ControlArray<OptionButton> opFq{Frame1, "opFq", 10};
  ControlArray<HScrollBar> HS{this, "HS", 4};
  Slider Slider1{this, "Slider1"};
  Label Label1{this, "Label1"};

  // The two entries bracket the access to Text1, so any step which that access sets off is
  // recorded between them.
  void Form_Initialize() override {
    trace << "Initialize";
    if (touchInInitialize) Text1.setText("touched");
    trace << "Initialize end";
  }
  void Form_Load() override { trace << "Load"; }
  void Form_Activate() override { trace << "Activate"; }
  void Form_Unload(int&) override { trace << "Unload"; }
  void Form_QueryUnload(int&, int mode) override { trace << QString("QueryUnload %1").arg(mode); }

protected:
  void Design() override {
    setCaption("Trace");
    setClientSize(6000, 4500);
    Frame1.Move(120, 120, 3000, 2000);
    Frame1.setCaption("Frame1");
    Text1.Move(120, 300, 1500, 285);
    Text1.setText("design");
    Command1.setCaption("&Go");
    Command1.Move(3300, 120, 1215, 375);
    cmdClose.Move(3300, 600, 1215, 375);
    // A step of 270 leaves 15 between buttons 255 wide; the last starts at 120 + 2430 = 2550 and
    // ends at 2805, inside the frame's 3000.
    for (int i = 0; i < 10; ++i) opFq[i].Move(120 + 270 * i, 700, 255, 255);
    for (int i = 0; i < 4; ++i) {
      HS[i].Move(120, 2300 + 300 * i, 2085, 210);
      HS[i].setMin(1);
      HS[i].setMax(100);
    }
    Slider1.Move(3300, 1200, 2000, 450);
    Slider1.setMax(20);
    Label1.Move(90, 4080, 4455, 375);  // beyond the client area
    Label1.setCaption("hidden away");
  }
};

// A dialog that is shown modally and hides itself on OK.
class ModalForm : public Form {
public:
  // The response is stored before Hide(), so it is in place when a modal Show returns. It stays 0
  // when the dialog goes away without OK.
  ModalForm() : Form("frmModal") { cmdOK.Click = [this] { m_nUserResponse = 1; Hide(); }; }
  int m_nUserResponse = 0;
  CommandButton cmdOK{this, "cmdOK"};
  TextBox txtName{this, "txtName"};

protected:
  void Design() override {
    setBorderStyle(vbFixedDialog);
    setClientSize(3000, 1500);
    cmdOK.setCaption("OK");
    txtName.setText("design name");
  }
};

// A main window with menus, a pop-up menu holder, key preview and a timer.
class MenuForm : public Form {
public:
  MenuForm() : Form("frmMenu") {
    mnuOpen.Click = [this] { trace << "mnuOpen_Click"; };
    mnuSave.Click = [this] { trace << "mnuSave_Click"; };
    mnuAbout.Click = [this] { trace << "mnuAbout_Click"; };
    mnuTools.Click = [this] { trace << "mnuTools_Click"; };
    mnuRecent.bind(&Menu::Click, [this](int Index) { trace << QString("mnuRecent_Click %1").arg(Index); });
    Timer1.Tick = [this] { ++ticks; };
    // Writes to the same trace as Form_KeyDown, so the list shows which of the two saw a key
    // first.
    Text1.KeyDown = [this](int& KeyCode, int Shift) { trace << QString("Text1_KeyDown %1 %2").arg(KeyCode).arg(Shift); };
  }
  QStringList trace;
  int ticks = 0;

  Menu mnuFile{this, "mnuFile"};
  Menu mnuOpen{mnuFile, "mnuOpen"};
  Menu mnuSave{mnuFile, "mnuSave"};
  Menu mnuSep{mnuFile, "mnuSep"};
  // The braces list the indices themselves: there is no element 0, and Design() therefore counts
  // from 1 to 3.
  ControlArray<Menu> mnuRecent{mnuFile, "mnuRecent", {1, 2, 3}};
  Menu mnuTools{this, "mnuTools"};
  Menu mnuToolItem{mnuTools, "mnuToolItem"};
  Menu mnuAbout{this, "mnuAbout"};
  TextBox Text1{this, "Text1"};
  Timer Timer1{this, "Timer1"};

  void Form_KeyDown(int& KeyCode, int Shift) override { trace << QString("Form_KeyDown %1 %2").arg(KeyCode).arg(Shift); }

protected:
  void Design() override {
    setKeyPreview(true);
    mnuFile.setCaption("&File");
    mnuOpen.setCaption("&Open...");
    mnuOpen.setShortcut("Ctrl+O");
    mnuSave.setCaption("&Save");
    mnuSave.setShortcut("Ctrl+S");
    mnuSep.setCaption("-");
    for (int i = 1; i <= 3; ++i) mnuRecent[i].setCaption(QString("Recent %1").arg(i));
    mnuTools.setCaption("&Tools");
    mnuToolItem.setCaption("Item");
    mnuAbout.setCaption("&About");
    Timer1.setInterval(1000);
    // Starts switched off, so ticks stays 0 until something enables the timer.
    Timer1.setEnabled(false);
  }
};

// A form never shown whose hidden menu serves as a pop-up elsewhere.
class PopupHolder : public Form {
public:
  PopupHolder() : Form("frmPopup") {
    mnuPlay.Click = [this] { chosen << "mnuPlay"; };
    mnuStop.Click = [this] { chosen << "mnuStop"; };
  }
  QStringList chosen;
  Menu mnuPop{this, "mnuPop"};
  Menu mnuPlay{mnuPop, "mnuPlay"};
  Menu mnuStop{mnuPop, "mnuStop"};

protected:
  void Design() override {
    mnuPop.setCaption("Pop");
    // Only the top menu is hidden; its two items are left as they are.
    mnuPop.setVisible(false);
    mnuPlay.setCaption("&Play");
    mnuStop.setCaption("&Stop");
  }
};

}  // namespace uitest
