// The main window's button rows, menu tree, key table and status line, driven through its
// widgets: key events go to the focused child widget, clicks to the buttons.
#include "MenuTable.h"
#include "WindowFixture.h"

#include "editor/tools/markers/frmMarkersJust.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace quorvel::test {
namespace {

// Drives the main window as a user would and checks the result on the document, the markers, the
// status line and the stored settings. The usual path is opened(), which writes a WAV file and
// loads it through the Open menu item, then press() or a button click, then a look at pos(),
// markers() or channel(). Answers to dialogs are queued in script() before the action that brings
// the dialog up. The tests with tables run many rows on one window, so each row has to restore
// whatever state the next one relies on.
class ToolbarKeysTest : public WindowTest {
public:  // the table rows' steps reach them
  using WindowTest::win;
  using WindowTest::pos;
  using WindowTest::select;
  // A 5-second stereo document whose halves differ, opened through the menu.
  frmMainForm& opened(double seconds = 5.0) {
    frmMainForm& w = win();
    w.intChanges = 0;  // no "save first?" between the rows
    // The same file is rewritten on each call. It stays on disk afterwards, and the status line
    // test opens it again by this path.
    const QString p = tempPath("doc.wav");
    EXPECT_TRUE(writeWav(p, stereoTones(440, 660, seconds)));
    script().answerOpen({p});
    w.mnuOpen.choose();
    // The checks in here are EXPECT because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns the window.
    EXPECT_GT(pos().TotalSamples(), 0);
    return w;
  }
  // A real key event to `target` (the focused child), as the keyboard sends it.
  void press(QWidget* target, int keyCode, int shift = 0) {
    QWidget* top = win().window();
    // Qt gives keyboard focus only inside a shown, active window; without these two calls
    // focusWidget() would not be the target.
    top->show();
    QApplication::setActiveWindow(top);
    target->setFocus(Qt::OtherFocusReason);
    // A failed ASSERT leaves press() only. The calling test runs on without the key having been
    // sent.
    ASSERT_EQ(QApplication::focusWidget(), target);
    QString text;
    // Key codes for letters are the capitals, so adding 32 gives the small letter: 'M' is 77 and
    // 109 is 'm'. With Shift the capital stays, and with Ctrl or Alt the event carries no text.
    if (keyCode >= 'A' && keyCode <= 'Z' && !(shift & (vbCtrlMask | vbAltMask)))
      text = QChar(shift & vbShiftMask ? keyCode : keyCode + 32);
    QKeyEvent down(QEvent::KeyPress, toQtKey(keyCode), toQtModifiers(shift), text);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effects can be checked as soon as press() returns.
    QCoreApplication::sendEvent(target, &down);
    // The release matters as much as the press: a Qt push button clicks when Space is released, so
    // a key that leaks through to a focused button would show only here.
    QKeyEvent up(QEvent::KeyRelease, toQtKey(keyCode), toQtModifiers(shift), text);
    QCoreApplication::sendEvent(target, &up);
  }
  QWidget* view() { return win().AudioEditor1.view(); }
  int markers() { return win().editor().Markers().Count(); }
  // Reads the samples of one channel by saving the document and loading the file again. Each call
  // uses a new file name through peeks_, so earlier copies are not overwritten. Both sides of a
  // comparison go through the same saving, which is why the tests can compare for exact equality.
  std::vector<float> channel(int c) {
    const QString p = tempPath(QStringLiteral("peek%1.wav").arg(peeks_++));
    EXPECT_EQ(win().editor().Save(p), 0);
    return readWav(p).channel(c);
  }
  int peeks_ = 0;
};

// ---- The rows ----

struct Place {
  const char* name;
  // Neighbours stand 360 apart but are 375 wide, so they overlap by 15: Button2 covers 2520 to
  // 2895 and Button8 starts at 2880.
  int left, top;
  const char* icon;  // "" : shows its caption
  const char* caption;
};

TEST_F(ToolbarKeysTest, EveryButtonSitsInItsPlaceAndShowsAnIconOrItsCaption) {
  const Place rows[] = {
      {"Button10", 1680, 45, "open", ""},       {"Button2", 2520, 45, "new", ""},
      {"Button8", 2880, 45, "save", ""},        {"Image18", 3240, 45, "cut", ""},
      {"Button4", 3600, 45, "copy", ""},        {"Image31", 3960, 45, "paste", ""},
      {"Button3", 4320, 45, "delete", ""},      {"Button22", 4920, 45, "equalizer", ""},
      {"Button14", 5280, 45, "marker-add", ""}, {"Button15", 5640, 45, "marker-clear", ""},
      {"Button12", 6120, 45, "channel-right", ""}, {"Button11", 6480, 45, "channel-left", ""},
      {"Button13", 6840, 45, "channel-both", ""}, {"Button18", 7320, 45, "zoom-in", ""},
      {"Button17", 7680, 45, "zoom-out", ""},   {"Button9", 8040, 45, "zoom-full", ""},
      {"Button5", 8400, 45, "zoom-vertical", ""}, {"Image7", 8880, 45, "undo", ""},
      {"Image4", 9240, 45, "redo", ""},
      {"Button29", 1680, 360, "amplify-down", ""}, {"Button31", 2040, 360, "amplify-up", ""},
      {"Button32", 2400, 360, "chorus", ""},    {"Button33", 2760, 360, "delay", ""},
      {"Button34", 3120, 360, "echo", ""},      {"Button36", 3480, 360, "fade-in", ""},
      {"Button35", 3840, 360, "fade-out", ""},  {"Button37", 4200, 360, "fade-auto", ""},
      {"Button38", 4560, 360, "invert", ""},    {"Button39", 4920, 360, "normalize", ""},
      {"Button40", 5280, 360, "reverb", ""},    {"Button41", 5640, 360, "reverse", ""},
      {"Button42", 6000, 360, "time-shift", ""}, {"Button44", 6360, 360, "", "Vib"},
      {"Button43", 6720, 360, "", "VR"},        {"Button45", 7080, 360, "", "BP"},
      {"Button46", 7440, 360, "", "LP"},        {"Button47", 7800, 360, "", "HP"},
      {"Button48", 8160, 360, "", "LS"},        {"Button49", 8520, 360, "", "HS"},
      {"Button50", 8880, 360, "", "N"},         {"Button51", 9240, 360, "", "PEq"},
      {"Image8", 2880, kTransportTop, "to-start", ""}, {"BtnEnh1", 3240, kTransportTop, "rewind", ""},
      {"Image5", 3600, kTransportTop, "play", ""},     {"Button6", 3960, kTransportTop, "loop", ""},
      {"Image6", 4320, kTransportTop, "pause", ""},    {"Image54", 4680, kTransportTop, "record", ""},
      {"Button52", 5040, kTransportTop, "timer", ""},  {"Image3", 5400, kTransportTop, "stop", ""},
      {"BtnEnh2", 5760, kTransportTop, "forward", ""}, {"Image2", 6120, kTransportTop, "to-end", ""},
  };
  frmMainForm& w = win();
  for (const Place& p : rows) {
    SCOPED_TRACE(p.name);
    // Stays null when no control has the name or when the control is not a CommandButton; the
    // ASSERT below then ends the test before the pointer is used.
    CommandButton* b = nullptr;
    for (Control* c : w.controls())
      if (c->Name() == p.name) b = dynamic_cast<CommandButton*>(c);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Left(), p.left);
    EXPECT_EQ(b->Top(), p.top);
    EXPECT_EQ(b->Width(), 375);
    EXPECT_EQ(b->Height(), 375);
    EXPECT_EQ(b->IconName(), p.icon);
    EXPECT_EQ(b->Caption(), p.caption);
  }
  // Every visible button of the window shows an icon or a caption, and every icon is drawn.
  for (QPushButton* b : w.window()->findChildren<QPushButton*>()) {
    // isVisibleTo() asks whether the button would be seen if the window were shown. Plain
    // isVisible() would be false for every button while the window is hidden, and the loop would
    // check nothing.
    if (!b->isVisibleTo(w.window()) || b->objectName().startsWith("Spacer")) continue;
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_TRUE(!b->icon().isNull() || !b->text().isEmpty());
    // An icon can be set and still draw nothing, so a 20 by 20 picture is requested from it.
    if (!b->icon().isNull()) EXPECT_FALSE(b->icon().pixmap(20, 20).toImage().isNull());
  }
  EXPECT_EQ(w.Label2.Caption(), "::");
  EXPECT_EQ(w.Button7.Caption(), "Common Functions:");
  EXPECT_EQ(w.Button1.Caption(), "Common Effects:");
}

// Each suite icon draws something that differs from every other one.
TEST_F(ToolbarKeysTest, TheIconSetDrawsDistinctPictures) {
  QStringList names = suiteIconNames();
  // Guards the loop below, which would pass without checking anything if the list were empty.
  ASSERT_GE(names.size(), 40);
  std::map<QByteArray, QString> seen;
  for (const QString& n : names) {
    QImage img = suiteIcon(n).pixmap(24, 24).toImage();
    // Copies the raw pixels, which then serve as the map key: two icons collide only when all
    // their pixels are equal.
    QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes()));
    // gtest evaluates the streamed message only on failure, so seen[bytes] adds no empty entry
    // while the pictures differ.
    EXPECT_FALSE(seen.count(bytes)) << n.toStdString() << " looks like " << seen[bytes].toStdString();
    seen[bytes] = n;
  }
  EXPECT_TRUE(suiteIcon("no-such-icon").isNull());
}

TEST_F(ToolbarKeysTest, PopUpsOfTheTopRow) {
  frmMainForm& w = opened();
  // The answer is queued before each click because the menu opens during the click.
  script().answerPopup("");
  w.Label2.Click();
  script().answerPopup("");
  w.Button5.Click();
  auto pops = script().shownOf(DialogScript::Kind::Popup);
  ASSERT_EQ(pops.size(), 2u);
  EXPECT_EQ(pops[0].title, "mnuEdit");
  EXPECT_EQ(pops[1].title, "mnuZoomOptions");
  EXPECT_EQ(pops[1].items, (QStringList{"Vertical Zoom - normal", "Vertical Zoom - 25%", "Vertical Zoom - 50%",
                                        "Vertical Zoom - 100%"}));
}

// ---- The menu tree ----

TEST_F(ToolbarKeysTest, TheMenuTreeIsTheTableInOrderWithNothingExtra) {
  frmMainForm& w = win();
  // Both maps go from a parent's name to its items in order, one text line per item, so a single
  // list comparison covers names, captions, shortcuts, visibility and order. Top-level menus are
  // filed under the empty name.
  std::map<QString, QStringList> expected, actual;
  for (const MenuRow& r : menuTable()) {
    QString line = QStringLiteral("%1|%2|%3|%4").arg(r.name, r.caption, r.shortcut, r.visible ? "shown" : "hidden");
    expected[r.parent] << line;
  }
  // A std::function rather than auto, because the lambda calls itself for each submenu and
  // captures itself by reference.
  std::function<void(const QString&, const std::vector<Menu*>&)> walk = [&](const QString& parent,
                                                                            const std::vector<Menu*>& items) {
    for (Menu* m : items) {
      QString sc = m->Shortcut().isEmpty() ? QString() : m->Shortcut();
      actual[parent] << QStringLiteral("%1|%2|%3|%4").arg(m->Name(), m->Caption(), sc, m->Visible() ? "shown" : "hidden");
      walk(m->Name(), m->Items());
    }
  };
  // The top level is gathered from the window's controls: a menu without a parent menu belongs
  // there, in the order in which controls() lists it.
  std::vector<Menu*> top;
  for (Control* c : w.controls())
    if (auto* m = dynamic_cast<Menu*>(c); m && !m->ParentMenu()) top.push_back(m);
  walk("", top);
  // A menu missing from the window compares as an empty list, because actual[parent] creates the
  // entry. The second loop is still needed: it finds submenus whose parent has no rows in the
  // table.
  for (const auto& [parent, lines] : expected) EXPECT_EQ(actual[parent], lines) << "menu " << parent.toStdString();
  for (const auto& [parent, lines] : actual)
    EXPECT_TRUE(expected.count(parent)) << "unexpected items under " << parent.toStdString();
  EXPECT_TRUE(w.mnuYesToolbar.Checked());
}

// The same command by menu, shortcut (a key to the focused view) and button.
TEST_F(ToolbarKeysTest, MenuShortcutAndButtonRunTheSameEditingCommand) {
  struct Row {
    const char* name;
    // Items and buttons are stored as member pointers, so the table does not depend on a window
    // and is applied to the one opened() returns.
    Menu frmMainForm::*item;
    int key, shift;
    CommandButton frmMainForm::*button;
    std::function<void(ToolbarKeysTest&)> prepare;
    std::function<void(ToolbarKeysTest&, int64_t before)> check;
  };
  // One second at 44100 samples per second, from 1 s to 2 s. Removing it from the 5-second
  // document leaves 220500 - 44100 = 176400 samples.
  auto selectSecond = [](ToolbarKeysTest& t) { t.select(44100, 88200); };
  auto shorter = [](ToolbarKeysTest& t, int64_t before) { EXPECT_EQ(t.pos().TotalSamples(), before - 44100); };
  auto deleted = [](ToolbarKeysTest& t) {
    t.select(44100, 88200);
    t.win().editor().DeleteSelect();
  };
  const Row rows[] = {
      {"delete", &frmMainForm::mnuDeleteSelected, vbKeyDelete, 0, &frmMainForm::Button3, selectSecond, shorter},
      {"cut", &frmMainForm::mnuCut, 'X', vbCtrlMask, &frmMainForm::Image18, selectSecond, shorter},
      {"copy then paste", &frmMainForm::mnuPaste, 'V', vbCtrlMask, &frmMainForm::Image31,
       [](ToolbarKeysTest& t) {
         t.select(0, 44100);
         t.win().mnuCopy.choose();
         // With the selection off and the cursor at 0 the paste is a pure insertion, so the length
         // grows by exactly the 44100 copied samples.
         t.pos().setSelected(false);
         t.pos().setCurrentPosition(0);
       },
       [](ToolbarKeysTest& t, int64_t before) { EXPECT_EQ(t.pos().TotalSamples(), before + 44100); }},
      {"undo", &frmMainForm::mnuUndo2, 'Z', vbCtrlMask, &frmMainForm::Image7, deleted,
       [](ToolbarKeysTest& t, int64_t before) {
         EXPECT_EQ(t.pos().TotalSamples(), before + 44100);
         EXPECT_FALSE(t.pos().Selected());
       }},
      {"redo", &frmMainForm::mnuRedo2, 'Y', vbCtrlMask, &frmMainForm::Image4,
       [deleted](ToolbarKeysTest& t) {
         deleted(t);
         t.win().editor().Undo();
       },
       shorter},
  };
  for (const Row& r : rows) {
    for (int road = 0; road < 3; ++road) {
      SCOPED_TRACE(std::string(r.name) + (road == 0 ? " menu" : road == 1 ? " key" : " button"));
      // A fresh document for each of the 15 runs, so no edit or undo step of one road reaches the
      // next.
      frmMainForm& w = opened();
      r.prepare(*this);
      // Counted after prepare, not before. In the undo row the second is already deleted, so
      // before is 176400 and the check expects 176400 + 44100.
      const int64_t before = pos().TotalSamples();
      if (road == 0) (w.*r.item).choose();
      if (road == 1) press(view(), r.key, r.shift);
      if (road == 2) (w.*r.button).Click();
      r.check(*this, before);
    }
  }
}

// ---- The key table ----

TEST_F(ToolbarKeysTest, KeyRowsReachTheTableWhateverChildHasTheFocus) {
  frmMainForm& w = opened();
  const int64_t total = pos().TotalSamples();
  // The view and two buttons, since a focused Qt button handles some keys itself and could keep
  // them from the key table.
  QWidget* targets[] = {view(), w.Image5.widget(), w.Button10.widget()};
  for (QWidget* focus : targets) {
    SCOPED_TRACE(focus->objectName().toStdString());
    // Markers, selection and cursor are reset for each target; the marker counts and positions
    // below assume this start.
    frmMarkersJust->Load();
    frmMarkersJust->Clear();
    pos().setSelected(false);
    pos().setCurrentPosition(10000);

    // Plain M, Shift+M and Ctrl+M each add a marker, even though the cursor does not move in
    // between.
    press(focus, 'M');
    press(focus, 'M', vbShiftMask);
    press(focus, 'M', vbCtrlMask);
    EXPECT_EQ(markers(), 3);
    press(focus, 'C', vbShiftMask);
    EXPECT_EQ(markers(), 0);

    press(focus, vbKeyLeft, vbAltMask);  // clamped at the start
    EXPECT_EQ(pos().CurrentPosition(), 9000);
    // One Alt+arrow step is 1000 samples: from 10000 left to 9000, then twice right to 11000.
    press(focus, vbKeyRight, vbAltMask);
    press(focus, vbKeyRight, vbAltMask);
    EXPECT_EQ(pos().CurrentPosition(), 11000);
    press(focus, vbKeyLeft, vbCtrlMask | vbAltMask);  // more modifiers than the row: nothing
    // Ctrl+Shift+A must not act as Ctrl+A: a row matches only its exact modifiers, so nothing gets
    // selected.
    press(focus, 'A', vbCtrlMask | vbShiftMask);
    EXPECT_EQ(pos().CurrentPosition(), 11000);
    EXPECT_FALSE(pos().Selected());

    press(focus, 'E', vbCtrlMask);
    EXPECT_EQ(pos().CurrentPosition(), total);
    // Ctrl+E also moves the focus to the time display. The next press() puts it back on the target
    // before it sends its key.
    EXPECT_EQ(QApplication::focusWidget(), w.TimeDisplay.widget());
    press(focus, vbKeyRight, vbAltMask);  // clamped at the end
    EXPECT_EQ(pos().CurrentPosition(), total);
    press(focus, 'B', vbCtrlMask);
    EXPECT_EQ(pos().CurrentPosition(), 0);

    // Ctrl+Right turns the selection on and moves; Ctrl+Up remembers, Ctrl+Down selects to the cursor.
    press(focus, vbKeyRight, vbCtrlMask);
    EXPECT_EQ(pos().CurrentPosition(), 1000);
    // An empty selection, used to put the cursor at 20000 for Ctrl+Up to remember.
    select(20000, 20000);
    press(focus, vbKeyUp, vbCtrlMask);
    EXPECT_EQ(w.lngMarkStart, 20000);
    pos().setSelected(false);
    pos().setCurrentPosition(50000);
    press(focus, vbKeyDown, vbCtrlMask);
    EXPECT_EQ(pos().StartSelect(), 20000);
    EXPECT_EQ(pos().EndSelect(), 50000);
    // Clears the remembered position, so that the next target cannot pass with the value of this
    // one.
    w.lngMarkStart = 0;
  }
}

TEST_F(ToolbarKeysTest, SpacePlaysAndStopsAndDoesNothingOnAnEmptyDocument) {
  frmMainForm& w = win();
  press(w.Button7.widget(), vbKeySpace);  // "Common Functions:", a button without action
  EXPECT_FALSE(w.bPlaying);
  opened();
  press(w.Button10.widget(), vbKeySpace);  // the focused Open button is not pressed by it as well
  EXPECT_TRUE(w.bPlaying);
  // Sent while the document plays, which is why it stands between the two Space presses.
  press(w.Button10.widget(), 'R', vbCtrlMask);  // Ctrl+R is ignored while playing
  EXPECT_FALSE(w.flgRecord);
  press(view(), vbKeySpace);
  EXPECT_FALSE(w.bPlaying);
}

// During playback the Edit menu is off and Ctrl+C reaches the table: it copies, the markers stay.
TEST_F(ToolbarKeysTest, CtrlCCopiesAndNeverClearsTheMarkers) {
  frmMainForm& w = opened();
  // 22050 samples here and 11025 further down: the lengths differ so that a second copy that did
  // nothing would leave 22050 on the clipboard and fail.
  select(0, 22050);
  w.Button14_Click();
  w.Button14_Click();
  press(view(), 'C', vbCtrlMask);
  EXPECT_EQ(markers(), 2);
  EXPECT_EQ(AudioEditor2::clipboard().frames(), 22050);
  select(0, 11025);
  w.Image5_Click();
  // The precondition of the second half: with the menu disabled, its shortcut cannot do the
  // copying, so the key has to arrive through the key table.
  ASSERT_FALSE(w.mnuEdit.Enabled());
  press(view(), 'C', vbCtrlMask);
  EXPECT_EQ(markers(), 2);
  EXPECT_EQ(AudioEditor2::clipboard().frames(), 11025);
  // Stops the playback started above, so that it does not run on past the test.
  w.Image3_Click();
}

TEST_F(ToolbarKeysTest, F1StartsTheHelpProgramOnlyWhenItIsThere) {
  frmMainForm& w = opened();
  const QString dir = tempPath("program");
  QDir().mkpath(dir);
  // Points the program folder at an empty directory first, so the first F1 finds no help program
  // and must start nothing.
  qputenv("SUITE_PROGRAM_DIR", dir.toLocal8Bit());
  press(view(), vbKeyF1);
  EXPECT_TRUE(StartLog::entries().empty());
  writeFile(QDir(dir).filePath("Quorvel_Help.EXE"), "#!/bin/sh\n");
  // The stub also needs the execute permission to count as a program that can be started; the log
  // then holds exactly one entry, from the second F1.
  QFile::setPermissions(QDir(dir).filePath("Quorvel_Help.EXE"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  press(view(), vbKeyF1);
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_TRUE(StartLog::entries()[0].program.endsWith("Quorvel_Help.EXE"));
  Q_UNUSED(w);
}

// ---- Channels ----

TEST_F(ToolbarKeysTest, ChannelButtonsLimitEditsAndANewDocumentTakesEditsOnBothChannels) {
  frmMainForm& w = opened(1.0);
  // Taken before any edit, as the reference for both channels.
  const std::vector<float> left = channel(0), right = channel(1);
  w.mnuSelectAll.choose();
  w.Button12.Click();  // right channel only
  w.mnuInvert.choose();
  // Only the right channel may change here. The left one must match sample for sample.
  EXPECT_EQ(channel(0), left);
  EXPECT_NE(channel(1), right);
  w.Button13.Click();  // both
  w.mnuSelectAll.choose();
  w.mnuInvert.choose();
  EXPECT_NE(channel(0), left);
  // The right channel has now been inverted twice, which restores its samples exactly, while the
  // left one has been inverted once.
  EXPECT_EQ(channel(1), right);

  // The limits a single-channel save leaves do not outlive its document.
  script().answerSave(tempPath("right.wav"));
  // Saving one channel sets a channel limit on the editor. If the next document inherited it, one
  // of the two comparisons at the end would find its channel unchanged.
  w.mnuSaveRightChannel.choose();
  opened(1.0);
  const std::vector<float> l2 = channel(0), r2 = channel(1);
  w.mnuSelectAll.choose();
  w.mnuInvert.choose();
  EXPECT_NE(channel(0), l2);
  EXPECT_NE(channel(1), r2);
}

// ---- Status line ----

TEST_F(ToolbarKeysTest, StatusLineFollowsTheSelectionAndEveryDocumentReplacingRoad) {
  frmMainForm& w = opened(5.0);
  // 44100 * 7 / 2 is 154350 samples, or 3.5 s, so the End panel shows 03:50 with hundredths. The
  // selection lasts 2.5 s, and its panel shows whole seconds cut off: 00:00:02.
  select(44100, 44100 * 7 / 2);
  auto panels = [&] {
    QStringList p;
    // Panels count from 1, while the resulting list counts from 0: shown.value(0) is panel 1, the
    // length.
    for (int i = 1; i <= 5; ++i) p << w.StatusBar1.PanelText(i);
    return p;
  };
  QStringList shown = panels();
  EXPECT_TRUE(shown.value(0).startsWith("Length: 00:00:05")) << shown.value(0).toStdString();  // then the BPM text
  EXPECT_EQ(shown.mid(1), (QStringList{"Start: 00:00:01:00", "End: 00:00:03:50", "Position: 00:00:01:00",
                                       "Selected: 00:00:02"}));
  // The seek bar counts milliseconds: 5000 for the 5 s document and 1000 for a cursor at 1 s.
  EXPECT_EQ(w.SeekBar.Max(), 5000);
  EXPECT_EQ(w.SeekBar.Value(), 1000);

  // Roads that replace the document: each shows the new length through the control's event.
  struct Road {
    const char* name;
    std::function<void()> run;
    const char* length;
  };
  const QString two = tempPath("two.wav");
  writeWav(two, sine(300, 2.0, 44100, 2));
  // The order matters, because each row builds on the one before: 2 s opened, 2 s pasted in gives
  // 4, the conversion keeps 4, the first undo reverts only the conversion, and the second removes
  // the paste and returns to 2. The last row opens the 5 s file that opened() wrote.
  const Road roads[] = {
      {"open", [&] { script().answerOpen({two}); w.mnuOpen.choose(); }, "Length: 00:00:02"},
      {"paste from file", [&] {
         pos().setCurrentPosition(0);
         script().answerOpen({two});
         w.mnuPasteFromFile.choose();
       }, "Length: 00:00:04"},
      {"conversion", [&] { w.editor().ConvertFormat(22050, 1); }, "Length: 00:00:04"},
      {"undo", [&] { w.Image7_Click(); }, "Length: 00:00:04"},
      {"undo again", [&] { w.Image7_Click(); }, "Length: 00:00:02"},
      {"host open", [&] { w.host().AudioEditor1().Open(tempPath("doc.wav")); }, "Length: 00:00:05"},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    r.run();
    EXPECT_TRUE(w.StatusBar1.PanelText(1).startsWith(r.length)) << w.StatusBar1.PanelText(1).toStdString();
  }

  // A WAV with a header and no samples: the empty status, the seek bar at nothing.
  const QString empty = tempPath("empty.wav");
  writeWav(empty, silence(0.0, 44100, 2));
  w.intChanges = 0;
  script().answerOpen({empty});
  w.mnuOpen.choose();
  // Either outcome is accepted. If the empty file was loaded, the panels and seek bar must be
  // reset; if it was refused, the 5 s document from the last road must still be shown.
  if (pos().TotalSamples() == 0) {
    EXPECT_EQ(panels(), (QStringList{"Cursor Postions >>>", "Start: 0", "End: 0", "Position: 0", "Selected: 0"}));
    EXPECT_EQ(w.SeekBar.Max(), 0);
  } else {
    EXPECT_TRUE(w.StatusBar1.PanelText(1).startsWith("Length: 00:00:05"));
  }
}

TEST_F(ToolbarKeysTest, ProgressChangeCountAndRightClick) {
  frmMainForm& w = opened(1.0);
  AudioEditor2& ed = w.editor();
  // The signals are emitted by hand, so the window's reactions are tested without running a real
  // effect. At 100 the bar returns to 0 and the mouse pointer to its default.
  Q_EMIT ed.Progress(40);
  EXPECT_EQ(w.AmpBar2.Value(), 40);
  Q_EMIT ed.Progress(100);
  EXPECT_EQ(w.AmpBar2.Value(), 0);
  EXPECT_EQ(w.MousePointer(), vbDefault);
  w.intChanges = 0;
  // 33000 changes are more than the counter's ceiling of 32767, the largest signed 16-bit value;
  // it must stop there and not wrap or go on.
  for (int i = 0; i < 33000; ++i) Q_EMIT ed.Modified();
  EXPECT_EQ(w.intChanges, 32767);

  script().answerPopup("");
  // Button 2 opens the marker menu and button 1 must not, so exactly one pop-up is recorded for
  // the two clicks.
  Q_EMIT ed.MouseClick(2, 0, 10, 10);
  Q_EMIT ed.MouseClick(1, 0, 10, 10);
  auto pops = script().shownOf(DialogScript::Kind::Popup);
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(pops[0].title, "mnuMarkers2");
}

// ---- Tool bars and seek bar ----

TEST_F(ToolbarKeysTest, ToolBarsOffLetTheEditorCoverBothRows) {
  frmMainForm& w = win();
  w.Show();
  // The height is kept so that the gain of exactly 720 can be checked, and later the return to the
  // old size.
  const int top = w.AudioEditor1.Top(), height = w.AudioEditor1.Height();
  EXPECT_EQ(top, 720);
  w.mnuNotollbar.choose();
  EXPECT_EQ(w.AudioEditor1.Top(), 0);
  EXPECT_EQ(w.AudioEditor1.Height(), height + 720);
  // The editor lies above every control of the band, and covers it.
  QWidget* ed = w.AudioEditor1.widget();
  QWidget* frame = ed->parentWidget();
  // Qt keeps sibling widgets in stacking order within children(), with later ones drawn on top. A
  // lower index than the editor's therefore means that the button lies beneath it.
  const int edIndex = int(frame->children().indexOf(ed));
  for (CommandButton* b : {&w.Button10, &w.Button7, &w.Image4, &w.Button29, &w.Button51, &w.Button1}) {
    SCOPED_TRACE(b->Name().toStdString());
    QWidget* bw = b->widget();
    EXPECT_LT(int(frame->children().indexOf(bw)), edIndex);
    // Both rectangles are relative to the common parent, so they can be compared directly.
    EXPECT_TRUE(ed->geometry().contains(bw->geometry()));
  }
  EXPECT_EQ(config("ShowToolbars"), "No");
  w.mnuYesToolbar.choose();
  EXPECT_EQ(w.AudioEditor1.Top(), 720);
  EXPECT_EQ(w.AudioEditor1.Height(), height);
  EXPECT_EQ(config("ShowToolbars"), "Yes");
}

TEST_F(ToolbarKeysTest, SeekBarGrooveShowsTheThemesTrackColour) {
  frmMainForm& w = win();
  w.Show();
  w.mnuHarley_Theme.choose();
  QWidget* s = w.SeekBar.widget();
  // grab() draws the widget into a picture, so the test sees the painted groove and not just a
  // colour setting.
  QImage img = s->grab().toImage();
  // Far right of the groove, away from the thumb at 0.
  QColor c = img.pixelColor(img.width() - 20, img.height() / 2);
  // Lightness runs from 0 to 255; below 40 accepts a nearly black groove instead of one exact
  // colour.
  EXPECT_LT(c.lightness(), 40) << c.name().toStdString();
}

}  // namespace
}  // namespace quorvel::test
