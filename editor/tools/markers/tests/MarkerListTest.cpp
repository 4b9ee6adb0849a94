// The marker list window on a real editor control: rows, Add, Delete, Clear and locating.
#include "editor/tools/markers/frmMarkersJust.h"
#include "MarkersFixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace platform::ui;

namespace {

// Each test starts with one second of tone at 44100 frames per second, so a position divided by
// 44.1 gives the milliseconds in the rows. The base SetUp runs first because it sets the editor's
// temp directory before the tone is opened, and the window is attached once the sound is loaded.
class MarkerListTest : public MarkersTest {
protected:
  void SetUp() override {
    MarkersTest::SetUp();
    loadTone(44100);
    frmMarkersJust->Attach(host);
  }
  frmMarkersJustForm& w() { return *frmMarkersJust; }
  // Rows count from 1, as in rowsOf, so selectRow(2) picks the second marker.
  void selectRow(int i) { w().Cue.setSelectedItem(w().Cue.Item(i)); }
};

TEST_F(MarkerListTest, ShowsTheWindowWithTheDocumentsMarkers) {
  // The end, 1500 / 44.1 = 34.01, gives the 34 ms expected below; the start would give 23 ms.
  markers().Add(1000, 500, "Intro");
  markers().Add(22050, 0, "Middle");
  frmMarkersJust->Show();
  EXPECT_EQ(w().Caption(), "Marker list");
  ASSERT_EQ(w().Cue.ColumnCount(), 4);
  EXPECT_EQ(w().Cue.ColumnText(1), "ID");
  EXPECT_EQ(w().Cue.ColumnText(2), "Position");
  EXPECT_EQ(w().Cue.ColumnText(3), "Label");
  EXPECT_EQ(w().Cue.ColumnText(4), "Milliseconds");
  // A ranged marker shows its end and the time of its end; a point marker its start.
  EXPECT_EQ(rowsOf(w().Cue), (QStringList{"[1]|1000 To 1500|Intro|34 ms", "[2]|22050|Middle|500 ms"}));
  EXPECT_EQ(markers().Current(), 2);
}

TEST_F(MarkerListTest, AnEmptyDocumentGivesAnEmptyListAndClearDoesNothing) {
  frmMarkersJust->Show();
  EXPECT_EQ(w().Cue.ItemCount(), 0);
  w().Button1.Click();
  EXPECT_EQ(w().Cue.ItemCount(), 0);
  EXPECT_EQ(markers().Count(), 0);
}

TEST_F(MarkerListTest, AddMarksTheSelectionOrThePointAndNumbersLabelsByRows) {
  frmMarkersJust->Show();
  select(1000, 1500);
  w().cmdAdd.Click();
  select(4410, 4410);  // nothing selected: a point marker at the cursor
  w().cmdAdd.Click();
  select(8820, 8820);
  w().cmdAdd.Click();
  EXPECT_EQ(rowsOf(w().Cue),
            (QStringList{"[1]|1000 To 1500|Marker 1|34 ms", "[2]|4410|Marker 2|100 ms", "[3]|8820|Marker 3|200 ms"}));
  // Deleting renumbers the rows after it, and the next label counts rows: labels can repeat.
  selectRow(2);
  w().cmdDelete.Click();
  EXPECT_EQ(rowsOf(w().Cue), (QStringList{"[1]|1000 To 1500|Marker 1|34 ms", "[2]|8820|Marker 3|200 ms"}));
  select(30000, 30000);
  // Two rows remain, so the label number is 2 + 1 and a second "Marker 3" joins the one at 8820.
  w().cmdAdd.Click();
  EXPECT_EQ(rowsOf(w().Cue).last(), "[3]|30000|Marker 3|680 ms");
  EXPECT_EQ(markerStarts(), (std::vector<int64_t>{1000, 8820, 30000}));
}

TEST_F(MarkerListTest, DeleteKeyDeletesTheSelectedRowAndNothingWithoutOne) {
  markers().Add(100, 0, "a");
  markers().Add(200, 0, "b");
  frmMarkersJust->Show();
  int key = 46;
  w().Cue.KeyDown(key, 0);  // no row selected
  w().cmdDelete.Click();
  EXPECT_EQ(markers().Count(), 2);
  selectRow(1);
  // The key code is set afresh, so this press does not depend on what the earlier call left in the
  // variable.
  key = 46;
  w().Cue.KeyDown(key, 0);
  EXPECT_EQ(markerStarts(), std::vector<int64_t>{200});
  // 200 / 44.1 = 4.54 shows as 5 ms, so times are rounded, not cut; the surviving marker also
  // moves up to ID 1.
  EXPECT_EQ(rowsOf(w().Cue), QStringList{"[1]|200|b|5 ms"});
  key = 'A';
  // A row is selected here so that the key code alone can be the reason nothing is deleted.
  selectRow(1);
  w().Cue.KeyDown(key, 0);
  EXPECT_EQ(markers().Count(), 1);
}

TEST_F(MarkerListTest, DoubleClickMovesTheEditorToTheMarker) {
  markers().Add(5000, 0, "a");
  markers().Add(20000, 1000, "b");
  frmMarkersJust->Show();
  w().Cue.DblClick();  // no row selected
  EXPECT_EQ(host.editor.Position().CurrentPosition(), 0);
  selectRow(2);
  w().Cue.DblClick();
  EXPECT_EQ(host.editor.Position().CurrentPosition(), 20000);
  // Marker 2 spans 1000 frames, yet locating it only places the cursor at its start.
  EXPECT_FALSE(host.editor.Position().Selected());
  selectRow(1);
  w().Cue.DblClick();
  EXPECT_EQ(host.editor.Position().CurrentPosition(), 5000);
}

TEST_F(MarkerListTest, MainWindowAddAndClearLoadTheWindowWithoutShowingIt) {
  select(300, 300);
  frmMarkersJust->Add();
  EXPECT_TRUE(w().Loaded());
  EXPECT_FALSE(w().Visible());
  EXPECT_EQ(rowsOf(w().Cue), QStringList{"[1]|300|Marker 1|7 ms"});
  // Markers the list has not shown yet (added by the chopper's list) go with Clear too.
  markers().Add(600, 0, "other");
  markers().Add(900, 0, "other");
  // The list had one row before the document grew to three markers, so emptying by rows alone
  // would leave two behind.
  frmMarkersJust->Clear();
  EXPECT_EQ(markers().Count(), 0);
  EXPECT_EQ(w().Cue.ItemCount(), 0);
  EXPECT_FALSE(w().Visible());
}

TEST_F(MarkerListTest, ANewDocumentLeavesTheListEmpty) {
  select(300, 300);
  frmMarkersJust->Add();
  frmMarkersJust->Show();
  loadTone(1000);
  frmMarkersJust->Clear();
  EXPECT_EQ(w().Cue.ItemCount(), 0);
  EXPECT_EQ(markers().Count(), 0);
}

}  // namespace

namespace {

TEST_F(MarkerListTest, StaysOnTopOnlyWhileActive) {
  frmMarkersJust->Show();
  EXPECT_FALSE(w().TopMost());
  w().activated();
  // The topmost flag is checked only after the test clock has moved, since time has to pass for it
  // to be set.
  TestClock::advance(1000);
  EXPECT_TRUE(w().TopMost());
  w().deactivated();
  // The flag is cleared by hand, so the check after the clock moves on shows that nothing sets it
  // again once the window is inactive.
  w().setTopMost(false);
  TestClock::advance(3000);
  EXPECT_FALSE(w().TopMost());
}

}  // namespace
