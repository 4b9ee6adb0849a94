// Controls: events raised by code, control arrays, containers, drops and timers.
#include "TestForms.h"
#include "platform/core/VbError.h"
#include "platform/ui/testing/UiTest.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include "platform/ui/TextFit.h"
#include <QUrl>

using namespace platform::ui;
using uitest::MenuForm;
using uitest::TraceForm;

// Gives each test a loaded form whose handlers write to `trace`. The form loads after the base
// set-up, so its timers already run from the test clock, and the trace is cleared so that events
// raised while loading do not count.
class ControlsTest : public test::UiTest {
protected:
  TraceForm f;
  void SetUp() override {
    UiTest::SetUp();
    f.Load();
    f.trace.clear();
  }
  // The number of the VbError that `fn` throws, or 0 when it throws nothing. Any other exception
  // passes through and fails the test.
  int vbErrorOf(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const platform::VbError& e) {
      return e.number();
    }
    return 0;
  }
};

TEST_F(ControlsTest, ListIndexSetRunsExactlyOneClickEachTime) {
  for (const char* s : {"one", "two", "three"}) f.List1.AddItem(s);
  EXPECT_TRUE(f.trace.isEmpty());
  f.List1.setListIndex(1);
  // The same index again still counts as a click, unlike the check box and slider values below.
  f.List1.setListIndex(1);
  f.List1.setListIndex(2);
  EXPECT_EQ(f.trace, (QStringList{"List1_Click 1", "List1_Click 1", "List1_Click 2"}));
  EXPECT_EQ(f.List1.Text(), "three");

  f.trace.clear();
  // Three items have the indexes 0 to 2, so 3 is just past the end. A refused index raises no
  // click and leaves the selection at 2.
  EXPECT_EQ(vbErrorOf([&] { f.List1.setListIndex(3); }), 380);
  EXPECT_EQ(vbErrorOf([&] { f.List1.setListIndex(-2); }), 380);
  EXPECT_TRUE(f.trace.isEmpty());
  EXPECT_EQ(f.List1.ListIndex(), 2);
}

TEST_F(ControlsTest, ListBoxSortedItemDataAndRemoval) {
  f.List1.setSorted(true);
  for (const char* s : {"beta", "Alpha", "gamma"}) {
    f.List1.AddItem(s);
    // NewIndex is where sorting put the item just added: "beta" goes to 0, "Alpha" to 0 ahead of
    // it, "gamma" to 2, so the data values are 1, 1 and 21.
    f.List1.setItemData(f.List1.NewIndex(), f.List1.NewIndex() * 10 + 1);
  }
  EXPECT_EQ(f.List1.List(0), "Alpha");
  EXPECT_EQ(f.List1.List(2), "gamma");
  EXPECT_EQ(f.List1.ListCount(), 3);
  // Reading text past the end gives an empty string, while removing an item or reading its data
  // there raises an error.
  EXPECT_EQ(f.List1.List(7), "");
  f.List1.RemoveItem(0);
  EXPECT_EQ(f.List1.List(0), "beta");
  EXPECT_EQ(vbErrorOf([&] { f.List1.RemoveItem(5); }), 5);
  EXPECT_EQ(vbErrorOf([&] { f.List1.ItemData(9); }), 380);
}

TEST_F(ControlsTest, CheckValueRunsClickOnlyWhenItChanges) {
  f.Check1.setValue(1);
  f.Check1.setValue(1);
  f.Check1.setValue(0);
  // Three assignments, two clicks: the second 1 changes nothing.
  EXPECT_EQ(f.trace, (QStringList{"Check1_Click", "Check1_Click"}));
  EXPECT_EQ(vbErrorOf([&] { f.Check1.setValue(3); }), 380);
}

TEST_F(ControlsTest, OptionArraySetFromCodeRunsClickWithIndex) {
  f.opFq[3].setValue(true);
  f.opFq[5].setValue(true);
  // Choosing 5 clears 3, but the button that loses its mark raises no click of its own.
  EXPECT_EQ(f.trace, (QStringList{"opFq_Click 3", "opFq_Click 5"}));
  EXPECT_FALSE(f.opFq[3].Value());
  EXPECT_TRUE(f.opFq[5].Value());
  EXPECT_EQ(vbErrorOf([&] { f.opFq[10]; }), 340);
}

TEST_F(ControlsTest, ScrollBarsAndSlidersNotifyOnlyOnChange) {
  f.HS[2].setValue(50);
  f.HS[2].setValue(50);
  f.Slider1.setValue(5);
  f.Slider1.setValue(5);
  f.Slider1.setValue(99);  // clamped to Max
  // Five assignments leave three events: the repeated 50 and the repeated 5 are silent, and 99
  // counts as a change from 5 to 20.
  EXPECT_EQ(f.trace, (QStringList{"HS_Change 2", "Slider1_Change", "Slider1_Change"}));
  EXPECT_EQ(f.Slider1.Value(), 20);
  // A scroll bar refuses a value with an error where the slider above clamps it.
  EXPECT_EQ(vbErrorOf([&] { f.HS[0].setValue(0); }), 380);
}

TEST_F(ControlsTest, ComboClickForChoicesChangeForText) {
  f.Combo1.AddItem("44100");
  f.Combo1.AddItem("22050");
  f.Combo1.setListIndex(1);
  f.Combo1.setText("11025");
  f.Combo1.setText("11025");
  // Picking by index raises Click and new text raises Change; setting "11025" a second time raises
  // neither.
  EXPECT_EQ(f.trace, (QStringList{"Combo1_Click", "Combo1_Change"}));

  f.Combo1.setStyle(vbComboDropdownList);
  f.trace.clear();
  // In the list-only style, text can only choose an existing item. "44100" therefore selects index
  // 0 and raises Click, and "96000", which is not in the list, is an error.
  f.Combo1.setText("44100");
  EXPECT_EQ(f.trace, QStringList{"Combo1_Click"});
  EXPECT_EQ(f.Combo1.ListIndex(), 0);
  EXPECT_EQ(vbErrorOf([&] { f.Combo1.setText("96000"); }), 383);
}

TEST_F(ControlsTest, DisablingAFrameDisablesWhatItHolds) {
  f.Frame1.setEnabled(false);
  EXPECT_FALSE(f.Text1.widget()->isEnabled());
  EXPECT_TRUE(f.Text1.Enabled());  // its own property is unchanged
  f.Frame1.setEnabled(true);
  EXPECT_TRUE(f.Text1.widget()->isEnabled());
}

TEST_F(ControlsTest, ArrayElementLoadedAtRunTimeGoesAtUnload) {
  OptionButton& extra = f.opFq.Load(10);
  // An element loaded at run time starts hidden and takes its position from the array's existing
  // element, so a form has to move and show it.
  EXPECT_FALSE(extra.Visible());
  EXPECT_EQ(extra.Top(), f.opFq[0].Top());
  extra.setValue(true);
  EXPECT_EQ(f.trace.last(), "opFq_Click 10");
  EXPECT_EQ(vbErrorOf([&] { f.opFq.Load(10); }), 360);
  f.Unload();
  EXPECT_FALSE(f.opFq.exists(10));
  // The ten elements 0 to 9 of the design stay; only the added one is gone.
  EXPECT_EQ(f.opFq.Count(), 10);
}

TEST_F(ControlsTest, TextBoxOptions) {
  f.Text1.setMaxLength(4);
  f.Text1.setText("123456");
  // Text set from code is cut to MaxLength as well, not only what the user types.
  EXPECT_EQ(f.Text1.Text(), "1234");
  f.Text1.setMultiLine(true);
  f.Text1.setMaxLength(0);
  f.Text1.setText("a\r\nb");
  EXPECT_EQ(f.Text1.Text(), "a\r\nb");
  f.Label1.setCaption("<b>not bold</b> & more");
  // With Qt's automatic format the tags would be taken as markup and the caption shown in bold.
  EXPECT_EQ(static_cast<QLabel*>(f.Label1.widget())->textFormat(), Qt::PlainText);
}

TEST_F(ControlsTest, DroppedFilesReachOLEDragDropAndEmptyDropsDoNot) {
  QStringList got;
  int drops = 0;
  f.List1.setOLEDropMode(1);
  f.List1.OLEDragDrop = [&](const QStringList& files) {
    got = files;
    ++drops;
  };
  // A scrolling widget gets its drag and drop events through its viewport, so the events are sent
  // there and not to the list itself.
  auto* viewport = static_cast<QListWidget*>(f.List1.widget())->viewport();
  auto drop = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // A drop follows a drag that has entered the widget, so the enter event goes first.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent ev(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &ev);
  };
  drop({QUrl::fromLocalFile("/tmp/a b.wav"), QUrl("https://example.com/x.mp3")});
  drop({});
  drop({QUrl("https://example.com/only-remote.mp3")});
  // Only the first drop holds a local file, and its remote address is left out of the list. The
  // other two hold no local file and must not reach the handler.
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(got, QStringList{"/tmp/a b.wav"});
}

TEST_F(ControlsTest, TimersTickFromTheTestClockAndStopThemselves) {
  MenuForm m;
  m.Timer1.setEnabled(true);
  TestClock::advance(3500);
  EXPECT_EQ(m.ticks, 3);
  // One-shot: the handler disables its own timer.
  m.Timer1.Tick = [&] {
    ++m.ticks;
    m.Timer1.setEnabled(false);
  };
  // Time enough for several ticks, yet only one comes, because fire() and advance() both look at
  // the enabled state that the handler has just cleared.
  TestClock::advance(5000);
  EXPECT_EQ(m.ticks, 4);
  m.Timer1.setInterval(200);
  m.Timer1.setEnabled(true);
  m.Timer1.setInterval(0);  // interval 0 stops it
  TestClock::advance(1000);
  EXPECT_EQ(m.ticks, 4);
  m.Timer1.setEnabled(true);
  m.Unload();
  // Creating the timer again sets it to enabled, so false here shows that the form's own set-up
  // ran after that.
  EXPECT_FALSE(m.Timer1.Enabled());  // the touch reloads with the design value
}

TEST_F(ControlsTest, ListViewReportModeColumnsInTwips) {
  struct LvForm : Form {
    LvForm() : Form("frmLv") { lv.ItemClick = [this](ListItem i) { clicked = i.Text(); }; }
    ListView lv{this, "lv"};
    QString clicked;
  } g;
  g.lv.AddColumn("Name", 1500);
  g.lv.AddColumn("Size", 900);
  ListItem it = g.lv.AddItem("song.wav", "k1");
  it.setSubItems(1, "1.20 Mb");
  g.lv.AddItem("other.wav");
  EXPECT_EQ(g.lv.ItemCount(), 2);
  EXPECT_EQ(g.lv.ColumnWidth(1), 1500);
  EXPECT_EQ(g.lv.Item("k1").SubItems(1), "1.20 Mb");
  // Items count from 1: 2 is the last of the two, and 3 raises the error below. Sub-item 1 is the
  // second column.
  g.lv.setSelectedItem(g.lv.Item(2));
  EXPECT_EQ(g.lv.SelectedItem().Index(), 2);
  EXPECT_EQ(vbErrorOf([&] { g.lv.Item(3); }), 35600);
}

TEST_F(ControlsTest, FileListBoxFiltersWithoutRegardToCase) {
  // Cuts the last part off the path, which leaves the folder that holds the test files.
  QString dir = tempPath("music/x").section('/', 0, -2);
  for (const char* n : {"a.WAV", "b.wav", "c.mp3", "d.txt", ".hidden.wav"}) {
    QFile file(dir + "/" + n);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct FlForm : Form {
    FlForm() : Form("frmFiles") {}
    FileListBox File1{this, "File1"};
  } g;
  g.File1.setPattern("*.wav; *.Mp3");
  g.File1.setPath(dir);
  // Of the five files, "d.txt" does not match, and ".hidden.wav" matches but is hidden. The
  // pattern has a blank after its semicolon and mixed case, and neither may matter.
  EXPECT_EQ(g.File1.ListCount(), 3);
  EXPECT_EQ(g.File1.List(0), "a.WAV");
  EXPECT_EQ(vbErrorOf([&] { g.File1.setPath(dir + "/missing"); }), 76);
}

TEST_F(ControlsTest, TabMovesThroughControlsInTabIndexOrder) {
  struct TabForm : Form {
    TabForm() : Form("frmTabs") {}
    TextBox First{this, "First"};
    TextBox Second{this, "Second"};
    TextBox Third{this, "Third"};
  } g;
  // The reverse of the order in which the boxes are declared, so the order of creation alone
  // cannot pass the test.
  g.Third.setTabIndex(0);
  g.Second.setTabIndex(1);
  g.First.setTabIndex(2);
  // The next control Tab reaches from a widget (its own inner widgets skipped).
  auto nextControl = [&](QWidget* from) -> QWidget* {
    // The focus chain is a ring, so coming back to `from` means that no other box was found.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
      if (w == g.First.widget() || w == g.Second.widget() || w == g.Third.widget()) return w;
    return nullptr;
  };
  EXPECT_EQ(nextControl(g.Third.widget()), g.Second.widget());
  EXPECT_EQ(nextControl(g.Second.widget()), g.First.widget());
}

// Home and End on a vertical slider go to the bottom and the top, as drawn; a horizontal seek bar
// jumps to a click on its track and commits it.
TEST_F(ControlsTest, SlidersMoveTheWayTheyLook) {
  f.Slider1.setOrientation(ccOrientationVertical);
  f.Slider1.setMin(-20);
  f.Slider1.setMax(20);
  f.Slider1.setValue(0);
  auto* s = qobject_cast<QSlider*>(f.Slider1.widget());
  ASSERT_TRUE(s);
  f.Show();
  auto press = [&](Qt::Key k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(s, &e);
  };
  const int bottom = s->height() - 1;
  // Where the thumb is drawn: a vertical slider is upside down unless its appearance is inverted.
  auto thumbY = [&] {
    // Counted in pixels from the top edge, so a greater result is lower on the screen.
    return QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), s->value(), bottom, !s->invertedAppearance());
  };
  press(Qt::Key_Home);
  EXPECT_GT(thumbY(), bottom / 2);
  press(Qt::Key_End);
  EXPECT_LT(thumbY(), bottom / 2);
  const int top = thumbY();
  press(Qt::Key_PageDown);
  EXPECT_GT(thumbY(), top);
  const int lower = thumbY();
  press(Qt::Key_PageUp);
  EXPECT_LT(thumbY(), lower);

  f.Slider1.setOrientation(ccOrientationHorizontal);
  f.Slider1.setJumpToClick(true);
  f.Slider1.setValue(-20);
  // Drops the events of the set-up above, so the Change found at the end comes from the mouse.
  f.trace.clear();
  const QPoint at(s->width() * 3 / 4, s->height() / 2);
  QMouseEvent down(QEvent::MouseButtonPress, at, s->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(s, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, s->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(s, &up);
  // Three quarters of the way from -20 to 20 is -20 + 0.75 * 40 = 10; the 3 allows for the width
  // of the thumb and for rounding.
  EXPECT_NEAR(f.Slider1.Value(), 10, 3);
  EXPECT_TRUE(f.trace.contains("Slider1_Change"));
}

// A caption that does not fit takes free room beside it, else a smaller face; never cut.
TEST_F(ControlsTest, CaptionsThatDoNotFitAreMadeToFit) {
  f.Show();
  QWidget* top = f.window();
  // A container of its own, so that the search for child widgets finds these labels and none of
  // the form's controls.
  auto* box = new QWidget(top);
  box->setGeometry(0, 0, 400, 100);
  box->show();
  auto* a = new QLabel("A rather long caption for a small box", box);
  // The name is needed: textOverflow() passes over labels without one.
  a->setObjectName("roomy");
  a->setGeometry(0, 0, 60, 20);
  a->show();
  auto* b = new QLabel("Another long caption, boxed in", a->parentWidget());
  b->setObjectName("boxed");
  b->setGeometry(0, 40, 150, 20);
  auto* wall = new QLabel("x", a->parentWidget());
  wall->setObjectName("wall");
  // `b` ends at pixel 149 and this label begins at 152. Less the 2 pixels kept clear, `b` can grow
  // by just 1, which is not enough, so its font has to shrink too.
  wall->setGeometry(152, 40, 20, 20);
  b->show();
  wall->show();
  EXPECT_EQ(textsThatDoNotFit(box).size(), 2);
  fitTexts(box);
  EXPECT_EQ(textsThatDoNotFit(box), QStringList());
  EXPECT_GT(a->width(), 60);
  EXPECT_LT(b->geometry().right(), wall->geometry().left());  // never over its neighbour
  EXPECT_LT(b->font().pixelSize(), QFontMetrics(top->font()).height());
  EXPECT_EQ(b->text(), "Another long caption, boxed in");
}

TEST_F(ControlsTest, SettingTheSameTextLeavesTheCaretWhereTheUserTypes) {
  uitest::TraceForm f;
  f.Show();
  auto* edit = qobject_cast<QLineEdit*>(f.Text1.widget());
  ASSERT_NE(edit, nullptr);
  f.Text1.setText("2");
  edit->setCursorPosition(1);
  f.Text1.setText("2");
  QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
  QCoreApplication::sendEvent(edit, &five);
  // A caret sent back to the start by the second setText would give "52".
  EXPECT_EQ(f.Text1.Text(), "25");
  f.Text1.setText("7");
  // Text that does differ puts the caret at the start.
  EXPECT_EQ(edit->cursorPosition(), 0);
  f.Unload();
}

namespace {
// Colours set while the form loads, in design and in Form_Load, one after the other.
class ColouredButtonForm : public Form {
public:
  ColouredButtonForm() : Form("ColouredButtonForm") {}
  SMButton cmdGo{this, "cmdGo"};
  Frame fraBare{this, "fraBare"};
  void Form_Load() override {
    cmdGo.setBackColor(RGB(0, 0, 255));
    // Runs after Design(), so the blue here replaces the green set there.
    cmdGo.setBorderColor(RGB(255, 0, 0));
  }

protected:
  void Design() override {
    setClientSize(3000, 1500);
    cmdGo.Move(120, 120, 1500, 600);
    // No caption, so the pixel that faceOf() reads in the middle is the face and not a letter.
    cmdGo.setCaption("");
    cmdGo.setBackColor(RGB(0, 255, 0));
    cmdGo.setForeColor(RGB(255, 255, 0));
    fraBare.Move(1800, 120, 900, 900);
    fraBare.setBorderStyle(0);
  }
};
QColor faceOf(QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2); }
// The leftmost pixel at half height, where the border is drawn.
QColor edgeOf(QWidget* w) { return w->grab().toImage().pixelColor(0, w->height() / 2); }
}  // namespace

TEST_F(ControlsTest, ColoursSetWhileAFormLoadsShowAsTheLastOnesSet) {
  ColouredButtonForm c;
  c.Show();
  QWidget* b = c.cmdGo.widget();
  // Neither the green of the design nor a mix of old and new settings may show, even though all of
  // them were made before the window appeared.
  EXPECT_EQ(faceOf(b), QColor(0, 0, 255));
  EXPECT_EQ(edgeOf(b), QColor(255, 0, 0));
  EXPECT_TRUE(c.fraBare.widget()->styleSheet().contains("border: none"));
  // Once shown, a change shows at once.
  c.cmdGo.setBackColor(RGB(255, 0, 255));
  EXPECT_EQ(faceOf(b), QColor(255, 0, 255));
  c.Unload();
  // A reload starts from the design colours again.
  c.Show();
  // Blue and not the design's green, because Form_Load() runs again as well; the magenta set after
  // the first showing is forgotten. The widget is asked for anew, since `b` was taken before the
  // unload.
  EXPECT_EQ(faceOf(c.cmdGo.widget()), QColor(0, 0, 255));
}
