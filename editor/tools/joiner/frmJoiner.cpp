/*
 * Builds an album by growing the editor's document one picked file at a time. A click on BtnEnh2
 * runs the open dialog, then addFile, which opens the file or pastes it at the end and may add
 * silence, then endAddition. A negative result from the editor makes the step return false, which
 * ends in one message box. Attach must have supplied the host before a click can add anything.
 */
#include "editor/tools/joiner/frmJoiner.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"

namespace quorvel {

namespace {
const QString kUnknownError = QStringLiteral("Unknown ERROR - action cancelled.");
const QString kNewAlbumCaption = QStringLiteral("Quorvel PRO v2018.1 >>> New File");
}  // namespace

QString JoinerOpenFilter() {
  return QStringLiteral("WAV Files (*.wav)|*.wav") + "|MP3 Files (*.mp3)|*.mp3" + "|OGG Files (*.ogg)|*.ogg" +
         "|WMA Files (*.wma)|*.wma" + "|CD Tracks (*.cda)|*.cda";
}

frmJoinerForm::frmJoinerForm() : Form("frmJoiner") { BtnEnh2.Click = [this] { BtnEnh2_Click(); }; }

void frmJoinerForm::Design() {
  setCaption("Album maker");
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(4080, 1320);
  Label1.Move(120, 180, 2400, 255);
  Label1.setCaption("Select files to add:");
  BtnEnh2.Move(2640, 120, 1215, 375);
  BtnEnh2.setToolTipText("Add a file to the end of the album...");
  BtnEnh2.setIconName("add-file");
  Check1.Move(120, 720, 3735, 315);
  Check1.setCaption("Insert 3 secs of silence between files?");
  Check1.setValue(1);
}

void frmJoinerForm::Form_Load() { KeepOnTop(*this, true); }

void frmJoinerForm::BtnEnh2_Click() {
  // Emptied first so that a cancelled dialog is seen below as an empty path.
  CommonDialog1.setFileName("");
  CommonDialog1.setDialogTitle("Open ...");
  CommonDialog1.setCancelError(false);
  CommonDialog1.setFilter(JoinerOpenFilter());
  CommonDialog1.setFilterIndex(1);
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  if (path.isEmpty() || !host_) return;
  setMousePointer(vbHourglass);
  BtnEnh2.setEnabled(false);
  const bool done = addFile(path);
  // Runs on success and failure alike, before the message box, so the button and pointer are
  // already restored while the box is up.
  endAddition();
  if (!done) MsgBox(kUnknownError, vbOKOnly);
}

bool frmJoinerForm::addFile(const QString& path) {
  const bool added = host_->AudioEditor1().Position().TotalSamples() != 0 ? appendToSound(path) : startAlbum(path);
  // Silence is tried once the file is in; if it fails, the result is false, but nothing here takes
  // the file out again.
  return added && (Check1.Value() != 1 || silenceAfter());
}

bool frmJoinerForm::appendToSound(const QString& path) {
  EditorPosition& pos = host_->AudioEditor1().Position();
  // Puts the end of the selection after the last sample so the paste follows the existing sound,
  // wherever the cursor was.
  pos.setEndSelect(pos.TotalSamples());
  return host_->AudioEditor1().PasteFromFile(path) >= 0;
}

bool frmJoinerForm::startAlbum(const QString& path) {
  if (main_) main_->setMainCaption(kNewAlbumCaption);
  return host_->AudioEditor1().Open(path) >= 0;
}

bool frmJoinerForm::silenceAfter() {
  AudioEditor2& ed = host_->AudioEditor1();
  ed.Position().setEndSelect(ed.Position().TotalSamples());
  return ed.Transform().InsertSilence(kAlbumSilenceMs) >= 0;
}

// Whatever happened, the user can add the next file and sees no selection.
void frmJoinerForm::endAddition() {
  setMousePointer(vbDefault);
  BtnEnh2.setEnabled(true);
  host_->AudioEditor1().Position().setSelected(false);
}

}  // namespace quorvel
