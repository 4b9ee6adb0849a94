// frmMain: the file dialogs and the save commands.
#include "components/editor/Transform.h"
#include "editor/main/Guarded.h"
#include "editor/main/SaveChoices.h"
#include "editor/main/frmConvert.h"
#include "editor/main/frmConvert_Just.h"
#include "editor/main/frmWMAFormat.h"
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "editor/tools/markers/frmMarkersJust.h"
#include "shared/MRegistry.h"
#include "shared/modPath.h"

namespace quorvel {

namespace {

// Labels and patterns take turns, parted by bars. Each line after the first starts with its own
// bar, so an entry can be added or removed as a whole line.
QString openFilter() {
  return QStringLiteral(
      "Common (*.mp3; *.m4a;*.ogg;*.wav;*.wma)|*.mp3; *m4a;*.ogg; *.wav;*.wma"
      "|AIF Files (*.aif)|*.aif"
      "|ASF - audio track (*.asf)|*.asf"
      "|AU Files (*.au)|*.au"
      "|AUDIO CD - audio track (*.cda)|*.cda"
      "|AVI Files - audio track(*.avi)|*.avi"
      "|M4A Files (*.m4a)|*.m4a"
      "|MP2 Files (*.mp2)|*.mp2"
      "|MP3 Files (*.mp3)|*.mp3"
      "|MP4 Files - audio track(*.mp4)|*.mp4"
      "|OggVorbis Files (*.ogg)|*.ogg"
      "|VOX Files (*.vox)|*.vox"
      "|WAV Files (*.wav)|*.wav"
      "|WMA Files (*.wma)|*.wma"
      "|WMV - audio track (*.wmv)|*.wmv");
}

// The order of the entries is tied to the numbers in filterIndexFor. WMA comes last so that
// leaving it out does not shift the others.
QString saveFilter(bool withWma) {
  QString f = QStringLiteral(
      "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|OggVorbis Files (*.ogg)|*.ogg|VOX Files (*.vox)|*.vox");
  if (withWma) f += QStringLiteral("|WMA Files (*.wma)|*.wma");
  return f;
}

// Turns an extension into the 1-based position in saveFilter: ogg gives 3, for example. mp2 shares
// the MP3 entry, and an unknown or empty extension falls back to WAV, the first.
int filterIndexFor(const QString& fileExt) {
  if (fileExt == "mp3" || fileExt == "mp2") return 2;
  if (fileExt == "ogg") return 3;
  if (fileExt == "vox") return 4;
  if (fileExt == "wma") return 5;
  return 1;
}

}  // namespace

// TypeF picks the dialog: 1 opens, 2 saves, 4 saves a channel. Any other value shows none and
// returns the name just cleared. A cancel and an exception both give an empty path too, so callers
// need only one check.
QString frmMainForm::ShowDialog(int TypeF) {
  try {
    open.strFilePath = txtFile_Name.Text();
    // The last three characters stand for the extension: "song.mp3" gives "mp3", without the dot.
    open.strFileExt = open.strFilePath.right(3);
    CommonDialog1.setFileName(QString());
    CommonDialog1.setDialogTitle(QString());
    CommonDialog1.setCancelError(false);
    if (TypeF == 1) {
      CommonDialog1.setDialogTitle("Open ...");
      CommonDialog1.setFilter(openFilter());
      CommonDialog1.setFilterIndex(0);
      CommonDialog1.ShowOpen();
    } else if (TypeF == 2) {
      CommonDialog1.setDialogTitle("Save as ...");
      // Here strFileExt is still that of the loaded document; a vox document is not offered WMA.
      // The order counts, because the line reading the registry replaces it with the extension
      // saved last, which picks the preselected filter.
      CommonDialog1.setFilter(saveFilter(open.strFileExt != "vox"));
      CommonDialog1.setFlags(cdlOFNOverwritePrompt);
      open.strFileExt = MRegistry::GetRegString(kAppKey, kConfigSection, "FileExt", QString());
      CommonDialog1.setFilterIndex(filterIndexFor(open.strFileExt));
      CommonDialog1.ShowSave();
    } else if (TypeF == 4) {
      CommonDialog1.setDialogTitle("Save channel as ...");
      CommonDialog1.setFilter("Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|VOX Files (*.vox)|*.vox");
      CommonDialog1.setFlags(cdlOFNOverwritePrompt);
      CommonDialog1.ShowSave();
    }
    return CommonDialog1.FileName();
  } catch (...) {
    return {};
  }
}

void frmMainForm::mnuNew_Click() {
  if (MsgBox("Sure you want to clear the wave form? All work will be lost.", vbOKCancel | vbExclamation, "Confirm") !=
      vbOK)
    return;
  // The fresh document is 44100 Hz with two channels. The name, change count and status line are
  // reset after it, so that nothing of the old document stays on show.
  editor().New(44100, 2);
  setChannels(true, true);
  AudioEditor1.sync();
  Form::setCaption(kCaptionNoDocument);
  txtFile_Name.setText(QString());
  intChanges = 0;
  reset_status();
}

// Takes over the path as the document's name and sets the change count to zero, so it may be
// called only after the write succeeded. The caption shows the file name without its folder.
void frmMainForm::markSaved(const QString& path) {
  txtFile_Name.setText(path);
  intChanges = 0;
  Form::setCaption(kCaptionPrefix + modPath::ExtractFileName(path));
}

// Save As: OGG and VOX are written here, WMA and the rest by their windows. Nothing is marked
// saved before the file was written.
void frmMainForm::mnuSaveAs_Click() {
  const QString path = ShowDialog(2);
  open.strFilePath = path;
  open.strFileExt = path.right(3);
  // Empty only when the path is empty, that is after a cancel or a failed dialog.
  if (open.strFileExt.isEmpty()) return;
  // Stored before the file is written, so the next Save As preselects this type even if this save
  // fails.
  guarded([&] { MRegistry::SaveRegString(kAppKey, kConfigSection, "FileExt", open.strFileExt); });
  switch (saveRouteFor(open.strFileExt)) {
    case SaveRoute::Convert:
      frmConvert->txtSaveAs.setText(path);
      frmConvert->Show();
      return;
    case SaveRoute::Wma:
      // Clearing first makes the second setText a real change, even when the path is the same as
      // last time.
      frmWMAFormat->Text1.setText(QString());
      frmWMAFormat->Text1.setText(path);
      frmWMAFormat->Show(vbModeless, this);
      return;
    case SaveRoute::Direct: {
      const int r = editor().Save(path, false, AudioEditor2::ByExtension);
      if (r != 0) return showSaveFailure(path, r);
      markSaved(path);
      return;
    }
  }
}

void frmMainForm::showSaveFailure(const QString& path, int error) {
  MsgBox(cannotSaveText(path, error), vbOKOnly, App::Title());
}

// Passing true writes only the selection. The document keeps its name and its change count even on
// success, because the whole of it has not been saved.
void frmMainForm::mnuSaveSelectedAs_Click() {
  const QString path = ShowDialog(2);
  open.strFilePath = path;
  if (path.isEmpty()) return;
  const int r = editor().Save(path, true, AudioEditor2::ByExtension);
  if (r != 0) showSaveFailure(path, r);
}

void frmMainForm::mnuSaveRightChannel_Click() { saveOneChannel(2); }
void frmMainForm::mnuSaveLeftChannelAs_Click() { saveOneChannel(1); }

// The kept channel is written as a mono file holding exactly that channel, and the document is
// reopened from it. The dropped channel is first made a copy of the kept one (so the mono
// down-mix is the kept channel itself, not half of it); a failed write undoes that and keeps
// the document open.
void frmMainForm::saveOneChannel(int keep) {
  AudioEditor2& ed = editor();
  EditorPosition& p = ed.Position();
  EditorChannelSelection& ch = ed.ChannelSelection();
  // A mono document skips both the channel choice and the mixing below; there is no other channel
  // to drop.
  const bool stereo = ch.Count() == 2;
  QString path;
  try {
    selectAll(p);
    if (stereo) {
      ch.setChannel(1);
      ch.setChannelEnabled(true);
      ch.setRefresh(true);
      ch.setChannel(2);
      // Leaves only the dropped channel enabled. With keep = 2, channel 1 stays on and 2 goes off;
      // with keep = 1, channel 2 is on before 1 is switched off. At no step are both off.
      ch.setChannelEnabled(keep == 1);
      ch.setRefresh(true);
      if (keep == 1) {
        ch.setChannel(1);
        ch.setChannelEnabled(false);
        ch.setRefresh(true);
      }
    }
    path = ShowDialog(4);
    if (path.isEmpty()) return;
    open.strFilePath = path;
    selectAll(p);
  } catch (...) {
    MsgBox("Error: unknown - please contact Nolvaric Software for support!", vbOKOnly);
    return;
  }
  // Remembers whether the mix really was made. Undo after a failed save runs only then; otherwise
  // it would take back an earlier edit of the user's.
  bool copied = false;
  if (stereo) {
    // Only the dropped channel takes the edit: it becomes the kept one.
    copied = keep == 2 ? ed.Transform().MixStereoChannels(0, 0, 100, 100) == 0
                       : ed.Transform().MixStereoChannels(100, 100, 0, 0) == 0;
  }
  // Read while the document is still open; WAV and MP3 files keep this rate.
  const int rate = ed.FileInfo().SampleRate();
  open.strFileExt = path.right(3);
  if (open.strFileExt == "wav") ed.SaveFormat().SetWavFormat(rate, 1, 16);
  else if (open.strFileExt == "mp3") ed.SaveFormat().SetMp3Format(rate, 128, 1);
  else if (open.strFileExt == "ogg") ed.SaveFormat().SetOggFormat(44100, 1, 128, 128, 128, 0);
  const int r = ed.Save(path, false, AudioEditor2::ByExtension);
  if (r != 0) {
    if (copied) ed.Undo();
    return showSaveFailure(path, r);
  }
  // The document is closed only after the write succeeded, then the new file takes its place. The
  // markers are cleared at the end because they belonged to the old document.
  ed.Close();
  const int opened = ed.Open(path);
  documentShown(opened);
  Form::setCaption(kCaptionPrefix + modPath::ExtractFileName(path));
  txtFile_Name.setText(path);
  clearMarkers();
}

// Ends with the selection running from 0 to TotalSamples: a document of 441000 samples gets 0 and
// 441000, so the end is the count itself and not the last index. Any earlier selection is dropped
// first.
void frmMainForm::selectAll(EditorPosition& p) {
  p.setSelected(false);
  p.setStartSelect(0);
  p.setSelected(true);
  p.setEndSelect(p.TotalSamples());
}

void frmMainForm::mnuConvert_sampleRate_Click() { frmConvert_Just->Show(); }

void frmMainForm::mnuSaveAsImage_Click() {
  CommonDialog1.setFileName(QString());
  CommonDialog1.setDialogTitle(QString());
  CommonDialog1.setDialogTitle("Save As ...");
  CommonDialog1.setCancelError(false);
  CommonDialog1.setFilter("Image File (*.bmp)|*.bmp");
  CommonDialog1.setFlags(cdlOFNOverwritePrompt);
  CommonDialog1.ShowSave();
  const QString path = CommonDialog1.FileName();
  // An empty path means the dialog was cancelled, and no image is written.
  if (!path.isEmpty()) AudioEditor1.SaveViewImage(path);
}

}  // namespace quorvel
