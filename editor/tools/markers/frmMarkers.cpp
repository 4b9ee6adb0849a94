/*
 * Chops the editor's sound between neighbouring markers. Command1_Click walks the markers; for
 * each piece, writePiece selects the sound between two of them, sets the output format and has the
 * editor save, and a failed save ends the walk. The selection, the view range and the current
 * marker are the editor's own state and change along the way; selection and view are reset at the
 * end. lngPiece is both the loop's counter and the means by which Command2_Click stops it from
 * within a save.
 */
#include "editor/tools/markers/frmMarkers.h"

#include "components/editor/AudioEditor2.h"
#include "editor/tools/markers/ChopNaming.h"

#include <QStringList>

namespace quorvel {

namespace {
constexpr int kMp3Kbps = 128;
constexpr int kWavBits = 16;
}  // namespace

QString ChopperInstructions() {
  return QStringList{"Instructions...",
                     "",
                     "Have the file to be chopped loaded in the editor.",
                     "",
                     "Set target folder for chopped files, input an optional file name, and set format of chopped "
                     "files.",
                     "",
                     "Click where you want to set a 'chop mark' in the editors wave form, then select to 'Add "
                     "Marker' via the right mouse down menu.",
                     "BE SURE to place a 'chop mark' at the beginning and end of the file!",
                     "",
                     "Click the 'Chop it' button.",
                     "",
                     "The software will automaticaly chop the file and place the chopped tracks into the target "
                     "folder."}
      .join("\r\n");
}

frmMarkersForm::frmMarkersForm() : Form("frmMarkers") {
  Button1.Click = [this] { Button1_Click(); };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  cmdAdd.Click = [this] { cmdAdd_Click(); };
  Cue.DblClick = [this] { Cue_DblClick(); };
  Cue.KeyDown = [this](int& KeyCode, int Shift) { Cue_KeyDown(KeyCode, Shift); };
  btnFolder.Click = [this] { btnFolder_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

void frmMarkersForm::Attach(editor::EffectHost& host) {
  host_ = &host;
  // The lambda asks document() at each call, so the list goes by host_ as it is then and holds no
  // editor itself.
  list_.setDocument([this] { return document(); });
}

// Null until Attach has run, so callers test the result before use.
AudioEditor2* frmMarkersForm::document() { return host_ ? &host_->AudioEditor1() : nullptr; }

void frmMarkersForm::Design() {
  setCaption("Chopper - via visual method");
  setBorderStyle(vbFixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(6000, 6780);
  Button1.Move(120, 120, 1215, 375);
  Button1.setCaption("Clear");
  cmdDelete.Move(1455, 120, 1215, 375);
  cmdDelete.setCaption("Delete");
  cmdAdd.Move(2790, 120, 1215, 375);
  cmdAdd.setCaption("Add");
  Cue.Move(120, 600, 5760, 2400);
  list_.addColumns();
  Frame1.Move(120, 3120, 1695, 1095);
  Frame1.setCaption("Format:");
  opCh[0].Move(120, 300, 1335, 300);
  opCh[0].setCaption("WAV");
  opCh[1].Move(120, 660, 1335, 300);
  opCh[1].setCaption("MP3");
  opCh[0].setValue(true);
  Frame2.Move(1935, 3120, 3945, 1095);
  Frame2.setCaption("Target folder ");
  txtFolder.Move(120, 360, 3090, 375);
  // Disabled so that the user picks the folder with btnFolder instead of typing it.
  txtFolder.setEnabled(false);
  txtFolder.setFontBold(true);
  txtFolder.setText("");
  btnFolder.Move(3300, 360, 495, 375);
  btnFolder.setCaption("...");
  btnFolder.setFontBold(true);
  btnFolder.setFontSize(12);
  Label1.Move(120, 4380, 2055, 255);
  Label1.setCaption("Optional file prefix:");
  txtFilePrefix.Move(2220, 4320, 3660, 375);
  txtFilePrefix.setText("Track");
  Command2.Move(120, 4920, 1215, 435);
  Command2.setCaption("Cancel");
  Command1.Move(3480, 4920, 1815, 435);
  Command1.setCaption("Chop it");
  Command3.Move(5400, 4920, 480, 435);
  Command3.setCaption("?");
  Label2.Move(120, 5520, 5760, 1095);
  Label2.setCaption("If chopping is in process please do not exit this screen until complete or select to Cancel!");
  Label2.setWordWrap(true);
}

void frmMarkersForm::Form_Load() {
  list_.Bind();
  KeepOnTop(*this, true);
}

// ---- the chop ----

void frmMarkersForm::Command1_Click() {
  KeepOnTop(*this, false);
  if (txtFolder.Text().isEmpty()) {
    MsgBox("ERROR: Please set a target folder.", vbOKOnly);
    return;
  }
  KeepOnTop(*this, true);
  AudioEditor2* editor = document();
  if (!editor) return;
  EditorMarkers& markers = editor->Markers();
  // Each piece needs two markers: 3 markers give 2 pieces. With one marker or none the loop does
  // not run, but the view and selection below are still reset.
  const int pieces = markers.Count() - 1;
  for (lngPiece = 1; lngPiece <= pieces; ++lngPiece) {
    // Position() reads the current marker, so each bound needs its own setCurrent first.
    markers.setCurrent(lngPiece);
    const int64_t start = PieceStart(markers.Position());
    markers.setCurrent(lngPiece + 1);
    const int64_t end = markers.Position();
    const bool written = writePiece(*editor, lngPiece, start, end);
    editor->Position().setSelected(false);
    // A piece without sound counts as written, so an empty stretch does not end the chop; a failed
    // save does, and the user sees one message instead of one per piece.
    if (!written) break;
  }
  // Undoes the narrowed range that selectPiece left behind, so the whole sound is in view again.
  editor->ZoomFull();
  editor->Position().setSelected(false);
}

// Selects the piece for the save and sets the view range to the same bounds, so the editor shows
// the piece being written.
void frmMarkersForm::selectPiece(AudioEditor2& editor, int64_t start, int64_t end) {
  EditorPosition& pos = editor.Position();
  pos.setSelected(true);
  pos.setStartSelect(start);
  pos.setEndSelect(end);
  pos.setRangeStart(start);
  pos.setRangeEnd(end);
}

// Rate and channels come from the sound itself; the MP3 bit rate and the WAV sample size are
// fixed. The two calls order their arguments differently: the bit rate stands between rate and
// channels, the sample size comes last.
void frmMarkersForm::setOutputFormat(AudioEditor2& editor, bool mp3) {
  const int rate = editor.FileInfo().SampleRate(), channels = editor.FileInfo().Channels();
  if (mp3) editor.SaveFormat().SetMp3Format(rate, kMp3Kbps, channels);
  else editor.SaveFormat().SetWavFormat(rate, channels, kWavBits);
}

// Writes one piece; false (after saying why) when the file could not be written. Each piece is
// written to a temporary file and renamed, so a failed one leaves nothing behind.
bool frmMarkersForm::writePiece(AudioEditor2& editor, int piece, int64_t start, int64_t end) {
  // Markers at 0 and 1 give start 1 and end 1, so nothing is saved. The number is still used up:
  // if piece 2 is empty, the files are _1 and _3.
  if (!PieceHasSound(start, end)) return true;
  selectPiece(editor, start, end);
  const bool mp3 = opCh[1].Value();
  const QString path = PieceFileName(txtFolder.Text(), txtFilePrefix.Text(), piece, mp3);
  setOutputFormat(editor, mp3);
  // The save goes by the selection, so selectPiece has to come first. A Cancel may arrive during
  // this call and change lngPiece; piece was passed by value and path is already built, so the
  // message below still names the right file.
  const int rc = editor.Save(path, true);
  if (rc == 0) return true;
  editor.Position().setSelected(false);
  MsgBox("ERROR: Could not write " + path + " (error " + QString::number(rc) +
             "). Please check that the target folder exists and can be written to.",
         vbOKOnly | vbCritical);
  return false;
}

// Ends a running chop after the current piece. With 10 markers and piece 3 being saved, lngPiece
// becomes 9; the save completes, the loop counts on to 10, which is past its 9 pieces, and stops.
void frmMarkersForm::Command2_Click() {
  if (AudioEditor2* editor = document()) lngPiece = editor->Markers().Count() - 1;
  Unload();
}

void frmMarkersForm::Command3_Click() {
  KeepOnTop(*this, false);
  MsgBox(ChopperInstructions(), vbOKOnly);
  KeepOnTop(*this, true);
}

void frmMarkersForm::btnFolder_Click() {
  KeepOnTop(*this, false);
  // A cancelled browse gives an empty string, which replaces the folder chosen before;
  // Command1_Click then asks for one.
  txtFolder.setText(BrowseForFolder(hWnd(), "Select Target Folder..."));
  KeepOnTop(*this, true);
}

// ---- the marker list ----

void frmMarkersForm::Button1_Click() { list_.Clear(); }
void frmMarkersForm::cmdDelete_Click() { list_.Delete(); }
void frmMarkersForm::cmdAdd_Click() { list_.Add(); }
void frmMarkersForm::Cue_DblClick() { list_.Locate(); }
void frmMarkersForm::Cue_KeyDown(int& KeyCode, int) { list_.KeyDown(KeyCode); }

}  // namespace quorvel
