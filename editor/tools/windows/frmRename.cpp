/*
 * Collects tag values and writes them to a saved MP3 after the window has been hidden. OK starts a
 * chain in which each timer does one step, turns itself off and starts the next: bind the sound
 * editor, write the tags, then close and reset. The boxes, Text1 and my_picture are read only when
 * the second timer fires, so the form must stay loaded with its contents until the third one
 * unloads it.
 */
#include "editor/tools/windows/frmRename.h"

#include "components/soundeditor/tags/Tags.h"

namespace quorvel {

frmRenameForm::frmRenameForm() : Form("frmRename") {
  CommandPictureAdd.Click = [this] { CommandPictureAdd_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Unload(); };
  Command1.Click = [this] { Command1_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
  Timer3.Tick = [this] { Timer3_Timer(); };
}

void frmRenameForm::Design() {
  setCaption("Add ID Tags to Saved MP3 File...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(6480, 5160);
  Label4.Move(120, 120, 6240, 660);
  Label4.setWordWrap(true);
  // The 121 spaces fill out the first line of the word-wrapped label, so that the instructions
  // start further down.
  Label4.setCaption("Want to add ID Tags?" + QString(121, QLatin1Char(' ')) +
                    "If so, make the below check box positive - then fill in the tag fields before clicking the OK "
                    "button...");
  Check1.Move(120, 840, 3600, 300);
  Check1.setCaption("YES - Apply ID Tags");
  Check1.setForeColor(RGB(255, 0, 0));
  Check1.setFontBold(true);

  Frame4.Move(120, 1200, 6240, 3240);
  Frame4.setCaption("ID Tag Settings: ");
  struct Field {
    Label& label;
    TextBox& box;
    const char* caption;
    int maxLength;
  };
  const Field fields[] = {{Label1, TextTitle, "Title:", 250},
                          {Label2, txtArtist, "Artist:", 250},
                          {Label3, txtAlb, "Album:", 250},
                          {Label5, txtYear, "Year:", 4},
                          {Label6, txtGenre, "Genre:", 250}};
  // Rows are 420 apart from 300 on, so the fifth box is at 1980 and ends at 2295, within the
  // frame's height of 3240.
  int top = 300;
  for (const Field& f : fields) {
    f.label.Move(120, top + 30, 840, 255);
    f.label.setCaption(f.caption);
    f.box.Move(960, top, 2640, 315);
    f.box.setMaxLength(f.maxLength);
    top += 420;
  }
  Label7.Move(3840, 300, 2280, 255);
  Label7.setCaption("Embedded Picture:");
  Image1.Move(3840, 600, 2280, 1920);
  Image1.setStretch(true);
  Image1.setBorderStyle(1);
  CommandPictureAdd.Move(3840, 2640, 1080, 375);
  CommandPictureAdd.setCaption("Add...");
  Command3.Move(5040, 2640, 1080, 375);
  Command3.setCaption("Remove...");
  Command2.Move(3960, 4560, 1140, 420);
  Command2.setCaption("Cancel");
  Command1.Move(5220, 4560, 1140, 420);
  Command1.setCaption("OK");
  Label8.Move(120, 5400, 1800, 255);
  Label8.setCaption("Current File Name:");
  Text1.Move(1920, 5400, 4440, 315);
  Timer1.setInterval(1000);
  Timer2.setInterval(1500);
  Timer3.setInterval(1500);
  // All three start disabled; only OK with the box ticked sets the chain going.
  for (Timer* t : {&Timer1, &Timer2, &Timer3}) t->setEnabled(false);
}

void frmRenameForm::Form_Load() { my_picture.clear(); }

void frmRenameForm::CommandPictureAdd_Click() {
  my_picture.clear();
  dlgOpenFile.setDialogTitle("Open File");
  dlgOpenFile.setFilter("Supported graphic formats (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
  dlgOpenFile.setFilterIndex(1);
  dlgOpenFile.setFlags(2625540);
  dlgOpenFile.setCancelError(false);
  // Emptying the name first, with CancelError off, makes a cancelled dialog return an empty name
  // instead of the previous choice, and then no picture is written.
  dlgOpenFile.setFileName(QString());
  dlgOpenFile.ShowOpen();
  my_picture = dlgOpenFile.FileName();
  // A file that is no picture leaves the box as it was; the tag writer refuses it too.
  if (!my_picture.isEmpty()) Image1.LoadPicture(my_picture);
}

void frmRenameForm::Command3_Click() {
  Image1.ClearPicture();
  my_picture.clear();
}

void frmRenameForm::Command1_Click() {
  if (Check1.Value() != vbChecked) {
    Unload();
    return;
  }
  // The form is hidden and not unloaded, because the timers and the values they read belong to it.
  Timer1.setEnabled(true);
  Hide();
}

// The editor must be bound before writeTags uses it, so Timer2 is enabled only after InitEditor
// has returned.
void frmRenameForm::Timer1_Timer() {
  ActiveSoundEditor1.InitEditor(this);
  ActiveSoundEditor1.SetSynchronousMode(1);
  Timer1.setEnabled(false);
  Timer2.setEnabled(true);
}

void frmRenameForm::Timer2_Timer() {
  if (Check1.Value() == vbChecked) writeTags();
  // Timer3 is started whether or not tags were written, since it is the step that unloads the
  // hidden form.
  Timer3.setEnabled(true);
  Timer2.setEnabled(false);
}

// The file's tags are loaded first, the frames are then set on them, and saving comes last so that
// it covers them all. Text frames are set even from empty boxes, while the picture frame is added
// only when a file was chosen.
void frmRenameForm::writeTags() {
  soundeditor::Tags& tags = ActiveSoundEditor1.Tags();
  tags.LoadFromFile(Text1.Text());
  tags.ID3V2_TextFrameSet("TYER", txtYear.Text());
  tags.ID3V2_TextFrameSet("TPE1", txtArtist.Text());
  tags.ID3V2_TextFrameSet("TIT2", TextTitle.Text());
  tags.ID3V2_TextFrameSet("TALB", txtAlb.Text());
  tags.ID3V2_TextFrameSet("TCON", txtGenre.Text());
  if (!my_picture.isEmpty()) tags.ID3V2_PictureFrameAdd(my_picture, "My Picture", 0);
  tags.ID3V2_SaveChanges(2, 0);
}

void frmRenameForm::Timer3_Timer() {
  ActiveSoundEditor1.CloseSound();
  for (TextBox* box : {&txtYear, &txtArtist, &txtAlb, &txtGenre}) box->setText(QString());
  // Clears the shown picture and my_picture together, so the next use of the form does not add the
  // old picture again. This is possible only now, after writeTags has read the path.
  Command3_Click();
  Timer3.setEnabled(false);
  Unload();
}

}  // namespace quorvel
