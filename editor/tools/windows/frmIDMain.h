#pragma once
// The editor's tagger window: the ID3v1 and ID3v2 tags of the editor's current file side by side,
// with the file's MPEG stream information below; Update writes or removes each tag version with
// the editor's own ID3 engine. The step that loads the current file (cmdPick, hidden) is run by
// OpenTagger, which is how the main window shows this window.
#include "editor/tools/mdlID3.h"
#include "editor/tools/windows/ToolsHost.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmIDMainForm : public Form {
public:
  frmIDMainForm();

  void Attach(ToolsHost& host) { host_ = &host; }
  // The file being shown ("" until the loading step ran).
  const QString& Path() const { return path_; }

  Label lblMp3File{this, "lblMp3File"};
  TextBox txtMp3File{this, "txtMp3File"};
  CheckBox chkv1{this, "chkv1"};
  Frame frav1{this, "frav1"};
  Label lblv1Artist{frav1, "lblv1Artist"};
  TextBox v1Artist{frav1, "v1Artist"};
  Label lblv1Album{frav1, "lblv1Album"};
  TextBox v1Album{frav1, "v1Album"};
  Label lblv1Title{frav1, "lblv1Title"};
  TextBox v1Title{frav1, "v1Title"};
  Label lblv1TNR{frav1, "lblv1TNR"};
  TextBox v1TNR{frav1, "v1TNR"};
  Label lblv1Year{frav1, "lblv1Year"};
  TextBox v1Year{frav1, "v1Year"};
  Label lblv1Genre{frav1, "lblv1Genre"};
  ComboBox v1Genre{frav1, "v1Genre"};
  Label lblv1Comment{frav1, "lblv1Comment"};
  TextBox v1Comment{frav1, "v1Comment"};
  CheckBox chkv2{this, "chkv2"};
  Frame frav2{this, "frav2"};
  Label lblv2Artist{frav2, "lblv2Artist"};
  TextBox v2Artist{frav2, "v2Artist"};
  Label lblv2Album{frav2, "lblv2Album"};
  TextBox v2Album{frav2, "v2Album"};
  Label lblv2Title{frav2, "lblv2Title"};
  TextBox v2Title{frav2, "v2Title"};
  Label lblv2TNR{frav2, "lblv2TNR"};
  TextBox v2TNR{frav2, "v2TNR"};
  Label lblv2Year{frav2, "lblv2Year"};
  TextBox v2Year{frav2, "v2Year"};
  Label lblv2Genre{frav2, "lblv2Genre"};
  ComboBox v2Genre{frav2, "v2Genre"};
  Label lblv2Comment{frav2, "lblv2Comment"};
  TextBox v2Comment{frav2, "v2Comment"};
  Label lblv2Composer{frav2, "lblv2Composer"};
  TextBox v2Composer{frav2, "v2Composer"};
  Label lblv2OrigArtist{frav2, "lblv2OrigArtist"};
  TextBox v2OrigArtist{frav2, "v2OrigArtist"};
  Label lblv2Copyright{frav2, "lblv2Copyright"};
  TextBox v2Copyright{frav2, "v2Copyright"};
  Label lblMPEG{this, "lblMPEG"};
  Label lblLen{this, "lblLen"};
  Label lblkBit{this, "lblkBit"};
  Label lblFreq{this, "lblFreq"};
  Label lblCopy{this, "lblCopy"};
  Label lblCRC{this, "lblCRC"};
  Label lblEmphasis{this, "lblEmphasis"};
  Label lblv1Vers{this, "lblv1Vers"};
  Label lblv2Vers{this, "lblv2Vers"};
  Label lblOrig{this, "lblOrig"};
  SMButton Button1{this, "Button1"};
  SMButton cmdUpdate{this, "cmdUpdate"};
  CommandButton cmdPick{this, "cmdPick"};
  TextBox v2Encoder{this, "v2Encoder"};
  TextBox v2LinkTo{this, "v2LinkTo"};
  CheckBox chkClear{this, "chkClear"};
  ComboBox cmbVersion{this, "cmbVersion"};

  void Form_Load() override;
  void chkv1_Click();
  void chkv2_Click();
  void cmdPick_Click();
  void cmdUpdate_Click();
  void Button1_Click();

protected:
  void Design() override;

private:
  void designFrames();
  void showV1(const mdlID3::ID3Tag& tag);
  void showV2(const mdlID3::ID3Tag& tag);
  void showStream();
  void updateV1();
  void updateV2();
  ToolsHost* host_ = nullptr;
  mdlID3::ID3Tag tag_;
  QString path_;
};

inline DefaultForm<frmIDMainForm> frmIDMain;

// Shows the tagger window for the main window's current file (strFilePath) and loads its tags.
void OpenTagger(ToolsHost& host);

}  // namespace quorvel
