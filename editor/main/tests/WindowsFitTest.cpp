// Every window of the editor, shown offscreen in the font it really uses: no caption is cut and
// every button shows an icon or a caption.
#include "WindowFixture.h"

#include "editor/effects/frmComp_Effects.h"
#include "editor/effects/frmDelay_Effects.h"
#include "editor/effects/frmExpander_Effects.h"
#include "editor/effects/frmFadeIn.h"
#include "editor/effects/frmFadeOut.h"
#include "editor/effects/frmMix_Effects.h"
#include "editor/main/frmConvert.h"
#include "editor/main/frmConvert_Just.h"
#include "editor/main/frmError.h"
#include "editor/main/frmHotKey.h"
#include "editor/main/frmPath.h"
#include "editor/main/frmUVM.h"
#include "editor/main/frmVOX.h"
#include "editor/main/frmWMAFormat.h"
#include "editor/themes/frmScales.h"
#include "editor/themes/frmYourOwnTheme.h"
#include "editor/tools/joiner/frmJoiner.h"
#include "editor/tools/joiner/frmJoiner2.h"
#include "editor/tools/mail/frmSendMail.h"
#include "editor/tools/markers/frmMarkers.h"
#include "editor/tools/markers/frmMarkersJust.h"
#include "editor/tools/windows/frmIDMain.h"
#include "editor/tools/windows/frmT2A.h"
#include "editor/transport/frmEQ.h"
#include "platform/ui/TextFit.h"
#include "shared/effects/frmChorus_Effects.h"
#include "shared/effects/frmEcho_Effects.h"
#include "shared/effects/frmEffects.h"
#include "shared/effects/frmFlanger_Effects.h"
#include "shared/effects/frmVibrato_Effects.h"
#include "shared/frnAbout.h"

#include <QPushButton>

namespace quorvel::test {
namespace {

// Adds nothing to WindowTest but a suite name of its own, so the test still gets the fixture's
// main window, scripted dialogs and stepped file device.
class WindowsFitTest : public WindowTest {};

// Walks one table of windows, and shows, measures and hides them one after another. The checks are
// EXPECTs, so a window that fails does not keep the later ones from being measured, and one run
// reports every misfit.
TEST_F(WindowsFitTest, EveryEditorWindowFitsItsTextsAndEveryButtonShowsSomething) {
  frmMainForm& w = win();
  w.Show();
  // The table holds getters rather than forms, so a window is fetched only when the loop reaches
  // it. Each lambda spells out Form& because a deduced return type would be a value, not a
  // reference to the shared form. Entries that capture by reference go through w, so w must
  // outlive the loop. A new window is covered only once it has a row here.
  std::vector<std::pair<const char*, std::function<Form&()>>> forms = {
      {"frmMain", [&]() -> Form& { return w; }},
      {"frmChorus_Effects", [] () -> Form& { return editor::frmChorus_Effects.get(); }},
      {"frmComp_Effects", [] () -> Form& { return editor::frmComp_Effects.get(); }},
      {"frmDelay_Effects", [] () -> Form& { return editor::frmDelay_Effects.get(); }},
      {"frmEcho_Effects", [] () -> Form& { return editor::frmEcho_Effects.get(); }},
      {"frmEffects", [] () -> Form& { return editor::frmEffects.get(); }},
      {"frmExpander_Effects", [] () -> Form& { return editor::frmExpander_Effects.get(); }},
      {"frmFadeIn", [] () -> Form& { return editor::frmFadeIn.get(); }},
      {"frmFadeOut", [] () -> Form& { return editor::frmFadeOut.get(); }},
      {"frmFlanger_Effects", [] () -> Form& { return editor::frmFlanger_Effects.get(); }},
      {"frmMix_Effects", [] () -> Form& { return editor::frmMix_Effects.get(); }},
      {"frmVibrato_Effects", [] () -> Form& { return editor::frmVibrato_Effects.get(); }},
      {"frmFilter", [&]() -> Form& { return w.frmFilter(); }},
      {"frmWme", [&]() -> Form& { return w.frmWme(); }},
      {"frmCrakleFilter", [&]() -> Form& { return w.frmCrakleFilter(); }},
      {"frmSpeed", [&]() -> Form& { return w.frmSpeed(); }},
      {"frmConvert", [] () -> Form& { return frmConvert.get(); }},
      {"frmConvert_Just", [] () -> Form& { return frmConvert_Just.get(); }},
      {"frmError", [] () -> Form& { return frmError.get(); }},
      {"frmHotKey", [] () -> Form& { return frmHotKey.get(); }},
      {"frmPath", [] () -> Form& { return frmPath.get(); }},
      {"frmUVM", [] () -> Form& { return frmUVM.get(); }},
      {"frmVOX", [] () -> Form& { return frmVOX.get(); }},
      {"frmWMAFormat", [] () -> Form& { return frmWMAFormat.get(); }},
      {"frmScales", [] () -> Form& { return themes::frmScales.get(); }},
      {"frmYourOwnTheme", [] () -> Form& { return themes::frmYourOwnTheme.get(); }},
      {"frmJoiner", [] () -> Form& { return frmJoiner.get(); }},
      {"frmJoiner2", [] () -> Form& { return frmJoiner2.get(); }},
      {"frmSendMail", [] () -> Form& { return frmSendMail.get(); }},
      {"frmMarkers", [] () -> Form& { return frmMarkers.get(); }},
      {"frmMarkersJust", [] () -> Form& { return frmMarkersJust.get(); }},
      {"frmIDMain", [] () -> Form& { return frmIDMain.get(); }},
      {"frmT2A", [] () -> Form& { return frmT2A.get(); }},
      {"frmEQ", [] () -> Form& { return transport::frmEQ.get(); }},
      {"frnAbout", [] () -> Form& { return frnAbout.get(); }},
  };
  for (auto& [name, get] : forms) {
    // Puts the form's name into each failure message below, which would otherwise not tell which
    // row of the table was being measured.
    SCOPED_TRACE(name);
    Form& f = get();
    // Showing comes before measuring, because Qt has applied a widget's layout by the time it is
    // shown; sizes read earlier may not be the final ones.
    f.Show();
    QWidget* top = f.window();
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // texts that are cut.
    EXPECT_EQ(textsThatDoNotFit(top), QStringList());
    for (QPushButton* b : top->findChildren<QPushButton*>()) {
      // isVisibleTo leaves out buttons that stay hidden even with the window shown. Names starting
      // with "Spacer" are exempt from the check, as are names with the "qt_" prefix, which Qt
      // gives to its own inner widgets.
      if (!b->isVisibleTo(top) || b->objectName().startsWith("Spacer") || b->objectName().startsWith("qt_")) continue;
      // A caption of blanks alone counts as none: a button with the text "  " and no icon fails.
      EXPECT_TRUE(!b->icon().isNull() || !b->text().trimmed().isEmpty()) << b->objectName().toStdString();
    }
    // The main window is the first row and stays shown, since later rows take their dialogs from
    // it; the others are hidden before the next one is measured.
    if (&f != &w) f.Hide();
  }
}

}  // namespace
}  // namespace quorvel::test
