#pragma once
// The marker list window: shows the markers of the editor's document and lets the user add one
// at the selection, delete one, clear them all and move the editor to one by double-clicking.
// The main window calls Add and Clear directly (loading the window without showing it); each
// new document starts with Clear.
#include "shared/effects/EffectHost.h"
#include "editor/tools/markers/MarkerList.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmMarkersJustForm : public Form {
public:
  frmMarkersJustForm();

  // The document: the main window's editor, or any editor control (a deck of the overdubber).
  void Attach(editor::EffectHost& host);
  void Attach(AudioEditor2& editor);

  ListView Cue{this, "Cue"};
  SMButton Button1{this, "Button1"};
  SMButton cmdDelete{this, "cmdDelete"};
  SMButton cmdAdd{this, "cmdAdd"};
  Timer Timer1{this, "Timer1"};

  // Called by the main window as well; each loads the window (not shown) when needed.
  void Add();
  void Clear();
  // The Click handlers of "Add" and "Clear".
  void cmdAdd_Click() { Add(); }
  void Button1_Click() { Clear(); }
  void cmdDelete_Click();
  void Cue_DblClick();
  void Cue_KeyDown(int& KeyCode, int Shift);
  void Timer1_Timer();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;

protected:
  void Design() override;

private:
  MarkerList list_{Cue};
};

inline DefaultForm<frmMarkersJustForm> frmMarkersJust;

}  // namespace quorvel
