// The engine's hidden load, export, edit, zoom and mark commands. Every menu of the engine is
// hidden in both batch programs; the commands work all the same.
#include "batch/engine/EngineWindow.h"
#include "batch/engine/frmExport.h"
#include "batch/engine/frmRawCodecSettings.h"
#include "components/soundeditor/SoundEditorErrors.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

using namespace platform::ui;

namespace batch {

namespace {
// Gives the engine's menus their captions and click actions, and carries out the loads, pastes and
// exports that need more than one call. The edit and zoom actions read or set the analyser's
// selection and pass ranges to the sound editor. A load closes the held sound, asks for a file,
// reads it into m_byteBuffer for the memory variants, asks for codec settings for raw data, and
// then calls the matching engine loader. Loads and pastes share the engine's load mode, so each
// one sets it before its call.
const QString kRawFilter = QStringLiteral("Raw formats (*.raw;*.vox)|*.raw;*.vox");
const QString kReplaceQuestion = QStringLiteral("A file is currently loaded: do you want to clear the wave form and replace?");
const QString kNewSessionQuestion = QStringLiteral("An editing session is actually in memory: do you want to create a new one?");
}  // namespace

void EngineWindow::designCommands() {
  const std::pair<Menu*, const char*> items[] = {
      {&mnuFileLoad, "&Load..."},
      {&mnuFileLoadRaw, "Load &raw file..."},
      {&mnuFileLoadFromMemory, "Load from &memory buffer (test)..."},
      {&mnuFileRawLoadFromMemory, "Load raw file from memory buffer (test)..."},
      {&mnuFileExport, "Resample and &export..."},
      {&mnuFileExit, "E&xit"},
      {&mnuEditUndo, "&Undo"},
      {&mnuEditCut, "Cu&t"},
      {&mnuEditCopy, "&Copy"},
      {&mnuEditPaste, "&Paste"},
      {&mnuEditPasteInsert, "Paste in '&Insert mode'"},
      {&mnuEditPasteMix, "Paste in '&Mix mode'"},
      {&mnuEditDeleteSel, "&Delete selection"},
      {&mnuEditReduceToSel, "&Reduce to selection"},
      {&mnuEditSelectAll, "Select &all"},
      {&mnuEditRemoveSel, "Re&move selection"},
      {&mnuZoomToSelection, "Zoom to &selection"},
      {&mnuZoomToFullWaveform, "Zoom to full &waveform"},
      {&mnuZoomIn, "Zoom &in"},
      {&mnuZoomOut, "Zoom &out"}};
  // No shortcut keys: the menus are never shown, and Ctrl+C, Ctrl+V or Del belong to the
  // window's text boxes.
  for (const auto& [menu, caption] : items) menu->setCaption(caption);
}

void EngineWindow::wireCommands() {
  auto& e = ActiveSoundEditor1;
  // The analyser is fetched at each click, not once here. The captured e refers to the window's
  // own member, so the handlers stay valid after this method returns, for as long as the window
  // lives.
  auto analyzer = [&e]() -> soundeditor::WaveAnalyzer& { return e.WaveAnalyzer(); };
  mnuFileLoad.Click = [this] { mnuFileLoad_Click(false, false); };
  mnuFileLoadRaw.Click = [this] { mnuFileLoad_Click(true, false); };
  mnuFileLoadFromMemory.Click = [this] { mnuFileLoad_Click(false, true); };
  mnuFileRawLoadFromMemory.Click = [this] { mnuFileLoad_Click(true, true); };
  mnuFileExport.Click = [this] { mnuFileExport_Click(); };
  mnuFileExit.Click = [this] { host_->Unload(); };
  mnuEditUndo.Click = [&e] { e.Undo(); };
  mnuUndo2.Click = [&e] { e.Undo(); };

  mnuEditCopy.Click = [&e, analyzer] {
    int32_t available = 0, begin = 0, end = 0;
    analyzer().GetSelection(available, begin, end);
    // Copying needs a selection with some length: with one at 500 to 500 nothing is copied and the
    // clipboard keeps what it had.
    if (available != 0 && begin != end) e.CopyRange(begin, end);
  };
  mnuEditCut.Click = [this, analyzer] {
    int32_t available = 0, begin = 0, end = 0;
    analyzer().GetSelection(available, begin, end);
    // The empty selection is refused here as well because the delete command tests only available:
    // at 500 to 500 the copy would do nothing, yet DeleteRange would still be called.
    if (available == 0 || begin == end) return;
    // Copy has to run first, since both commands read the selection afresh and the delete command
    // clears it.
    mnuEditCopy.Click();
    mnuEditDeleteSel.Click();
  };
  mnuEditDeleteSel.Click = [&e, analyzer] {
    int32_t available = 0, begin = 0, end = 0;
    analyzer().GetSelection(available, begin, end);
    if (available == 0) return;
    e.DeleteRange(begin, end);
    // The old selection would point at samples that are gone, so it is cleared once the range is
    // deleted.
    analyzer().SetSelection(0, 0, 0);
  };
  mnuEditReduceToSel.Click = [&e, analyzer] {
    int32_t available = 0, begin = 0, end = 0;
    analyzer().GetSelection(available, begin, end);
    if (available == 0) return;
    // Clearing the selection first is harmless to the call below, because begin and end are
    // already local copies.
    analyzer().SetSelection(0, 0, 0);
    e.ReduceToRange(begin, end);
  };
  mnuEditSelectAll.Click = [analyzer] {
    analyzer().SetSelection(0, 0, 0);
    // The pair 0 and -1 is the same one GetRange gives for a command when nothing is selected.
    analyzer().SetSelection(1, 0, -1);
  };
  mnuEditRemoveSel.Click = [analyzer] { analyzer().SetSelection(0, 0, -1); };
  mnuEditPaste.Click = [&e] {
    // Paste adds to a held sound and starts a new one when the length is 0. PasteFromClipboard
    // takes no arguments, so the mode must be set before it.
    e.SetLoadMode(e.SoundLength() > 0 ? ActiveSoundEditor::LoadAppend : ActiveSoundEditor::LoadNew);
    if (e.PasteFromClipboard() != 0) MsgBox("Cannot load from system clipboard", vbOKOnly);
  };
  mnuEditPasteInsert.Click = [this] { pasteConfirmed(false); };
  mnuEditPasteMix.Click = [this] { pasteConfirmed(true); };

  mnuZoomToSelection.Click = [analyzer] { analyzer().ZoomToSelection(1); };
  mnuZoomToFullWaveform.Click = [analyzer] { analyzer().ZoomToFull(); };
  mnuZoomIn.Click = [analyzer] { analyzer().ZoomIn(); };
  mnuZoomOut.Click = [analyzer] { analyzer().ZoomOut(); };

  // A mark at the playing position (none at 0); Clear Marks redraws only when nothing plays.
  mnuMark.Click = [this, &e, analyzer] {
    const int32_t position = e.PlaybackPosition();
    if (position == 0) return;
    analyzer().AddVerticalLine(intMarkCount, position, 255, 2, 2);
    // The id stops at 32767, the top of int16_t, instead of wrapping to a negative number; marks
    // added after that all carry 32767.
    if (intMarkCount < std::numeric_limits<int16_t>::max()) ++intMarkCount;
  };
  mnuClear.Click = [this, analyzer] {
    analyzer().RemoveVerticalLine(-1);
    // With the old lines removed, numbering can start at 0 again without meeting an id in use.
    intMarkCount = 0;
    if (mnuFile.Enabled()) analyzer().Analyze();
  };
}

// Both special pastes ask first, and any answer but Yes, Cancel included, returns before the
// engine is touched.
void EngineWindow::pasteConfirmed(bool mix) {
  const QString text = QString("This function inserts/ %1 a section (at cursor point of the loaded file)").arg(mix ? "mixes" : "pastes") +
                       "\r\n that you have previsously copied into the Wins clipboard.\r\n\r\nDo you have a portion copied?";
  if (MsgBox(text, vbYesNoCancel | vbExclamation, "Conformation...") != vbYes) return;
  auto& e = ActiveSoundEditor1;
  if (mix) {
    int32_t begin = 0, end = 0;
    // A mix covers a range, so it uses the common command range, which exists even without a
    // selection.
    GetRange(begin, end);
    e.SetMixRange(begin, end);
    e.SetLoadMode(ActiveSoundEditor::LoadMix);
  } else {
    int32_t available = 0, begin = 0, end = 0;
    e.WaveAnalyzer().GetSelection(available, begin, end);
    // An insert needs a single point: a selection from 500 to 900 inserts at 500, and without one
    // the paste goes in at 0, the start of the sound.
    e.SetInsertPosition(available == 1 ? begin : 0);
    e.SetLoadMode(ActiveSoundEditor::LoadInsert);
  }
  if (e.PasteFromClipboard() != 0) MsgBox("Cannot paste from system clipboard", vbOKOnly);
}

// The question appears only when a sound is held; No returns false with that sound untouched.
// Otherwise the sound is closed here, before the caller opens its file dialog, so cancelling that
// dialog does not bring it back.
bool EngineWindow::closeForLoad(const QString& question) {
  auto& e = ActiveSoundEditor1;
  if (e.SoundLength() > 0 && MsgBox(question, vbYesNo) == vbNo) return false;
  e.CloseSound();
  // The strip and the labels are refreshed after the close, so that they no longer show the old
  // sound.
  DrawScrollingWaveform();
  resetPositionLabels();
  return true;
}

void EngineWindow::loadFailed(const QString& path, int code) {
  MsgBox("Cannot load file " + path + " due to error " + QString::number(code), vbOKOnly);
}

// The whole file, one byte more than its length. A file of 2 GiB or more is refused unread (the
// engine takes lengths that fit its 32-bit counts); one that vanished or cannot be read is
// reported like a failed load.
bool EngineWindow::readIntoBuffer(const QString& path) {
  m_byteBuffer.clear();
  auto fail = [&](int code) {
    loadFailed(path, code);
    return false;
  };
  QFile file(path);
  if (!file.exists()) return fail(soundeditor::ErrFileMissing);
  if (file.size() > std::numeric_limits<int32_t>::max()) return fail(soundeditor::ErrTooLong);
  if (!file.open(QIODevice::ReadOnly)) return fail(soundeditor::ErrFileUnreadable);
  const qint64 length = file.size();
  // A file of 1000 bytes gives a buffer of 1001, whose last byte is set to 0 by hand because
  // resize does not promise a value for new bytes. The caller takes the 1 off again. An empty file
  // passes too, with a buffer of one byte.
  m_byteBuffer.resize(length + 1);
  m_byteBuffer[length] = 0;
  // A short read counts as a failure, so a partly filled buffer does not reach the engine.
  if (file.read(m_byteBuffer.data(), length) != length) return fail(soundeditor::ErrFileUnreadable);
  return true;
}

void EngineWindow::mnuFileLoad_Click(bool raw, bool memory) {
  if (!closeForLoad(memory ? kNewSessionQuestion : kReplaceQuestion)) return;
  auto& e = ActiveSoundEditor1;
  const QString title = raw ? (memory ? "Load a raw file in memory" : "Load a raw file")
                            : (memory ? "Choose a sound file to load" : "Load a sound file");
  int index = 0;
  const QString path = e.ShowOpenDialog(title, QString(), raw ? kRawFilter : soundFileFilter(memory), index);
  if (path.isEmpty()) return;
  // The file is read before the codec dialog opens, so an unreadable one ends the command without
  // asking for settings.
  if (memory && !readIntoBuffer(path)) return;
  if (raw) {
    frmRawCodecSettings->engine = &e;
    frmRawCodecSettings->Show(vbModal);
    // Response 2 ends the command before any loader is called.
    if (frmRawCodecSettings->m_nUserResponse == 2) return;
  }
  const auto& r = frmRawCodecSettings.get();
  // A paste may have left the append, insert or mix mode set, so the mode is put back to a new
  // sound for each load.
  e.SetLoadMode(ActiveSoundEditor::LoadNew);
  // Takes off the extra byte that readIntoBuffer adds: 1001 gives 1000. Only the two memory
  // loaders use this length; for the others the buffer may be empty and the value -1.
  const int64_t length = m_byteBuffer.size() - 1;
  int result = 0;
  if (!raw && !memory) result = e.LoadSound(path);
  else if (!raw) result = e.LoadFromMemory(m_byteBuffer.constData(), length);
  else if (!memory) result = e.LoadRawFile(path, r.m_nEncodeMode, r.m_bIsBigEndian, r.m_nSamplerate, r.m_nChannels);
  else result = e.LoadRawFromMemory(m_byteBuffer.constData(), length, r.m_nEncodeMode, r.m_bIsBigEndian, r.m_nSamplerate, r.m_nChannels);
  // The result tells only that the load failed; the number shown to the user comes from LastError.
  if (result != 0) loadFailed(path, e.LastError());
}

// Index 1 names an MP3 and shows its dialog; 2, 3, 4 fill the export dialog's path and choose
// WAV, OGG or WMA. The dialogs' OK runs the batch over the list, which names the outputs itself.
void EngineWindow::mnuFileExport_Click() {
  strExportFile.clear();
  int index = 0;
  strExportFile = ActiveSoundEditor1.ShowSaveDialog("Select name and target path...", QString(),
                                                    "MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav|OGG Vorbis  (*.ogg)|*.ogg|Windows Media (*.wma)|*.wma",
                                                    index);
  if (strExportFile.isEmpty()) return;
  switch (int16_t(index)) {
    case 1:
      // The dialog gives a name typed without an extension the type's own already.
      if (!strExportFile.endsWith(".mp3", Qt::CaseInsensitive)) strExportFile += ".mp3";
      frmMP3_Export->engine = &ActiveSoundEditor1;
      frmMP3_Export->Show();
      break;
    case 2:
    case 3:
    case 4:
      frmExport->engine = &ActiveSoundEditor1;
      // Load comes before the path and the format are filled in, so those are the last values
      // written before the dialog shows.
      frmExport->Load();
      frmExport->txtFullPath.setText(strExportFile);
      // The file filter and the format list are ordered differently: filter 2 (WAV) picks row 0, 3
      // (OGG) row 3 and 4 (WMA) row 2.
      frmExport->ComboFormats.setListIndex(index == 2 ? 0 : index == 3 ? 3 : 2);
      frmExport->Show();
      break;
    default:
      break;
  }
}

}  // namespace batch
