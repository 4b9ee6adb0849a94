#pragma once
// The visual chopper: cuts the editor's sound at its markers into numbered WAV or MP3 files in a
// chosen folder (piece i from marker i to marker i + 1), with a marker list of its own. Cancel
// reaches a running chop through the message loop that the editor's progress lets run.
#include "shared/effects/EffectHost.h"
#include "editor/tools/markers/MarkerList.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmMarkersForm : public Form {
public:
  frmMarkersForm();

  void Attach(editor::EffectHost& host);

  SMButton Button1{this, "Button1"};
  SMButton cmdDelete{this, "cmdDelete"};
  SMButton cmdAdd{this, "cmdAdd"};
  ListView Cue{this, "Cue"};
  Frame Frame1{this, "Frame1"};
  ControlArray<OptionButton> opCh{Frame1, "opCh", 2};
  Frame Frame2{this, "Frame2"};
  TextBox txtFolder{Frame2, "txtFolder"};
  SMButton btnFolder{Frame2, "btnFolder"};
  Label Label1{this, "Label1"};
  TextBox txtFilePrefix{this, "txtFilePrefix"};
  SMButton Command2{this, "Command2"};
  SMButton Command1{this, "Command1"};
  SMButton Command3{this, "Command3"};
  Label Label2{this, "Label2"};

  // The piece being written; Cancel moves it to the last piece so that a running chop stops.
  int lngPiece = 0;

  void Form_Load() override;
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void btnFolder_Click();
  void Button1_Click();
  void cmdDelete_Click();
  void cmdAdd_Click();
  void Cue_DblClick();
  void Cue_KeyDown(int& KeyCode, int Shift);

protected:
  void Design() override;

private:
  AudioEditor2* document();
  void selectPiece(AudioEditor2& editor, int64_t start, int64_t end);
  void setOutputFormat(AudioEditor2& editor, bool mp3);
  bool writePiece(AudioEditor2& editor, int piece, int64_t start, int64_t end);
  editor::EffectHost* host_ = nullptr;
  MarkerList list_{Cue};
};

inline DefaultForm<frmMarkersForm> frmMarkers;

// The instructions shown by "?".
QString ChopperInstructions();

}  // namespace quorvel
