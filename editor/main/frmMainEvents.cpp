// frmMain: the editor control's events — progress, the status line and seek bar, the change
// count, the control's own stop and the right-click menu.
#include "components/audio/Decoder.h"
#include "editor/main/Guarded.h"
#include "editor/main/frmMain.h"
#include "shared/TimeText.h"

namespace quorvel {

void frmMainForm::wireEditorEvents() {
  AudioEditor2* ed = &editor();
  QObject::connect(ed, &AudioEditor2::Progress, [this](int percent) { AudioEditor1_Progress(percent); });
  QObject::connect(ed, &AudioEditor2::SelectionChanged, [this] { AudioEditor1_SelectionChanged(); });
  QObject::connect(ed, &AudioEditor2::Modified, [this] { AudioEditor1_Modified(); });
  QObject::connect(ed, &AudioEditor2::Stopped, [this] { AudioEditor1_Stopped(); });
  // A take is the user's work like any edit: closing or opening asks to save it.
  QObject::connect(ed, &AudioEditor2::TakeInserted, [this] { intChanges = changesAfterTake(intChanges); });
}

void frmMainForm::AudioEditor1_Progress(int percent) {
  guarded([&] { AmpBar2.setValue(std::clamp(percent, 0, 100)); });
  guarded([&] { setMousePointer(vbHourglass); });
  guarded([&] { DoEvents(); });
  if (percent != 100) return;
  guarded([&] { AmpBar2.setValue(0); });
  guarded([&] { DoEvents(); });
  guarded([&] { setMousePointer(vbDefault); });
}

void frmMainForm::AudioEditor1_SelectionChanged() {
  if (!Loaded()) return;
  EditorPosition& p = editor().Position();
  if (p.TotalSamples() == 0) {
    // Nothing loaded: nothing to show, but a document that just became empty (everything
    // deleted, an empty file opened) no longer shows its old length.
    if (statusShowsDocument_) showEmptyDocument();
    return;
  }
  if (!flgRecord) statusShowsDocument_ = true;
  int64_t start = 0;
  if (!flgRecord) {
    start = p.SamplesToSec(p.StartSelect());
    const int64_t end = p.SamplesToSec(p.EndSelect());
    const QString startText = TimeText::ConvertMillisecondsToTime(int32_t(start), true);
    const int64_t total = p.SamplesToSec(p.TotalSamples());
    StatusBar1.setPanelText(1, "Length: " + TimeText::Milli2HMS(int32_t(total)) + the_bpm);
    StatusBar1.setPanelText(2, "Start: " + startText);
    StatusBar1.setPanelText(3, "End: " + TimeText::ConvertMillisecondsToTime(int32_t(end), true));
    StatusBar1.setPanelText(4, "Position: " + startText);
    StatusBar1.setPanelText(5, "Selected: " + TimeText::Milli2HMS(int32_t(end - start)));
    // Code moving the seek bar is not the user committing a seek.
    selectionEcho_ = true;
    SeekBar.setMax(int(total));
    SeekBar.setValue(int(start));
    selectionEcho_ = false;
  }
  TimeDisplay.setCaption(TimeText::ConvertMillisecondsToTime(int32_t(start), true));
}

void frmMainForm::AudioEditor1_Modified() {
  // The count stops at its largest value; it only has to stay above 2.
  if (intChanges < INT16_MAX) ++intChanges;
  guarded([&] { SetFocus(); });
  guarded([&] { AmpBar2.setValue(0); });
}

namespace {
// A recording into the editor that ended by itself, by its reason.
QString recordingEndedText(int why) {
  const QString kept = QStringLiteral(" The document keeps what was recorded until then.");
  if (why == audio::DiskFull) return QStringLiteral("Recording stopped: the disk of the work folder is full.") + kept;
  if (why == audio::DeviceLost) return QStringLiteral("Recording stopped: the sound server or the input went away.") + kept;
  return QStringLiteral("Recording stopped due to error %1.").arg(why) + kept;
}
}  // namespace

// The editor raises Stopped only when a recording ended by itself: after the stop the user is told
// why; the take up to then is in the document.
void frmMainForm::AudioEditor1_Stopped() {
  const int why = editor().LastError();
  bPlaying = false;
  AmpBar2.setValue(0);
  TimeDisplay.setCaption(TimeText::ConvertMillisecondsToTime(0, true));
  Image3_Click();
  MsgBox(recordingEndedText(why), vbOKOnly | vbExclamation, App::Title());
}

void frmMainForm::reset_status() {
  statusShowsDocument_ = false;
  const char* texts[] = {"Cursor Postions >>>", "Start: 0", "End: 0", "Position: 0", "Selected: 0"};
  for (int i = 0; i < 5; ++i) StatusBar1.setPanelText(i + 1, texts[i]);
}

}  // namespace quorvel
