// The marker, chopper, album, loop and mail entries of the real main window show their windows,
// and adding a marker from the Edit menu marks the open document.
#include "WindowFixture.h"

#include "editor/tools/joiner/frmJoiner.h"
#include "editor/tools/joiner/frmJoiner2.h"
#include "editor/tools/mail/frmSendMail.h"
#include "editor/tools/markers/frmMarkers.h"
#include "editor/tools/markers/frmMarkersJust.h"
#include "editor/tools/windows/ToolsHost.h"

namespace quorvel::test {
namespace {

class CompanionMenusTest : public WindowTest {
protected:
  frmMainForm& opened() {
    const QString path = tempPath("doc.wav");
    EXPECT_TRUE(writeWav(path, stereoTones(440, 660, 1.0, 44100, 0.25)));
    frmMainForm& w = win();
    script().answerOpen({path});
    w.mnuOpen.choose();
    return w;
  }
};

TEST_F(CompanionMenusTest, AddAMarkerFromTheEditMenuAndShowTheList) {
  frmMainForm& w = opened();
  w.editor().Position().setCurrentPosition(22050);
  ASSERT_TRUE(w.mnuMarkerADD.choose());
  EXPECT_EQ(w.editor().Markers().Count(), 1);
  EXPECT_EQ(w.editor().Markers().Position(), 22050);
  EXPECT_FALSE(frmMarkersJust->Visible());
  ASSERT_TRUE(w.mnuMarkersSHOW.choose());
  EXPECT_TRUE(frmMarkersJust->Visible());
  EXPECT_EQ(w.mnuMarkers2.Caption(), "Markers");
}

TEST_F(CompanionMenusTest, EachEntryShowsItsWindow) {
  struct Case {
    const char* name;
    Menu frmMainForm::*item;
    std::function<Form&()> window;
  };
  const Case cases[] = {
      {"chopper", &frmMainForm::mnuSplit_it, [] () -> Form& { return frmMarkers.get(); }},
      {"sample and loop", &frmMainForm::mnuLoopSample, [] () -> Form& { return frmJoiner2.get(); }},
      {"marker list", &frmMainForm::mnuView, [] () -> Form& { return frmMarkersJust.get(); }},
      {"mail", &frmMainForm::mnuSendeMail, [] () -> Form& { return frmSendMail.get(); }},
  };
  frmMainForm& w = opened();
  for (const Case& c : cases) {
    ASSERT_TRUE((w.*c.item).choose()) << c.name;
    EXPECT_TRUE(c.window().Visible()) << c.name;
    c.window().Unload();
  }
}

}  // namespace
}  // namespace quorvel::test
