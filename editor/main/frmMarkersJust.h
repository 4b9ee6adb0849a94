#pragma once
// The marker list, as far as the main window needs it now: loading binds it to the editor's
// markers, and "Clear" (Button1) removes every marker of the document. The companion-tools
// work completes this window (Add, the list's columns, locating).
#include "components/editor/AudioEditor2.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmMarkersJustForm : public Form {
public:
  frmMarkersJustForm();

  ListView Cue{this, "Cue"};
  CommandButton Button1{this, "Button1"};

  void Form_Load() override;
  void ListMarkers();
  void Button1_Click();

protected:
  void Design() override;

private:
  AudioEditor2* editor_ = nullptr;
};

inline DefaultForm<frmMarkersJustForm> frmMarkersJust;

}  // namespace quorvel
