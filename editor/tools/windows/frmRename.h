#pragma once
// Tags after saving: after an MP3 Save As the user may write title, artist, album, year, genre
// and one picture into the saved file (its path in the hidden Text1). OK with the box ticked
// hides the window and writes on timers: the sound editor is bound 1 s after OK, the tag is
// written 1.5 s later, and the window closes 1.5 s after that. Box clear, Cancel or the close
// box write nothing.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmRenameForm : public Form {
public:
  frmRenameForm();
  Label Label4{this, "Label4"};
  CheckBox Check1{this, "Check1"};
  Frame Frame4{this, "Frame4"};
  Label Label1{Frame4, "Label1"};
  TextBox TextTitle{Frame4, "TextTitle"};
  Label Label2{Frame4, "Label2"};
  TextBox txtArtist{Frame4, "txtArtist"};
  Label Label3{Frame4, "Label3"};
  TextBox txtAlb{Frame4, "txtAlb"};
  Label Label5{Frame4, "Label5"};
  TextBox txtYear{Frame4, "txtYear"};
  Label Label6{Frame4, "Label6"};
  TextBox txtGenre{Frame4, "txtGenre"};
  Label Label7{Frame4, "Label7"};
  Image Image1{Frame4, "Image1"};
  CommandButton CommandPictureAdd{Frame4, "CommandPictureAdd"};
  CommandButton Command3{Frame4, "Command3"};
  CommandButton Command2{this, "Command2"};
  CommandButton Command1{this, "Command1"};
  Label Label8{this, "Label8"};  // "Current File Name:", below the visible area
  TextBox Text1{this, "Text1"};
  CommonDialog dlgOpenFile{this, "dlgOpenFile"};
  Timer Timer1{this, "Timer1"};
  Timer Timer2{this, "Timer2"};
  Timer Timer3{this, "Timer3"};
  ActiveSoundEditor ActiveSoundEditor1;

  QString my_picture;

  void Form_Load() override;
  void CommandPictureAdd_Click();
  void Command3_Click();
  void Command1_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();

protected:
  void Design() override;

private:
  void writeTags();
};

inline DefaultForm<frmRenameForm> frmRename;

}  // namespace quorvel
