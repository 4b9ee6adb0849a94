// frmMain: recording into a deck (its "O"), the recording tick, the overdub ("> 0") and its stop.
// The deck's editor records at its cursor into its document; only a deck stop ends a recording.
#include "overdub/frmMain.h"

#include "components/audio/Decoder.h"
#include "shared/Guarded.h"

namespace overdub {

// A Record that fails says so and leaves the flag, the timer and the buttons as they were.
void frmMainForm::recordDeck(Deck& d) {
  ::AudioEditor2& e = d.editor();
  if (e.Position().TotalSamples() == 0) e.New(44100, 2);
  e.setRecordVisualizationType(2);
  const int rc = e.Record(::AudioEditor2::RecordInsert);
  if (rc != 0) {
    MsgBox("Cannot start recording due to error " + QString::number(rc), vbOKOnly, "Prundle");
    return;
  }
  d.flgRecord = true;
  e.setRecordVisualizationType(2);
  d.recordTimer.setEnabled(true);
  guarded([&] { d.stop.SetFocus(); });
  if (d.number == 1) disable_buttons(d);
}

// The deck's recording ended by itself: the user is told why, what came in before stays in the
// deck (a full work area lets none in, so the deck's sound is as it was), and the deck's controls
// are as after its stop.
void frmMainForm::deckStoppedByItself(Deck& d) {
  if (!d.flgRecord || d.editor().recording()) return;
  const int why = d.editor().LastError();
  stopDeck(d);
  const QString deck = QString::number(d.number);
  if (why == audio::DiskFull)
    MsgBox("Recording into deck " + deck + " stopped: the disk of the work folder is full. The deck keeps what it held.",
           vbOKOnly | vbExclamation, "Prundle");
  else if (why == audio::DeviceLost)
    MsgBox("Recording into deck " + deck +
               " stopped: the sound server or the input went away. The deck keeps what was recorded until then.",
           vbOKOnly | vbExclamation, "Prundle");
  else
    MsgBox("Recording into deck " + deck + " stopped due to error " + QString::number(why) +
               ". The deck keeps what was recorded until then.",
           vbOKOnly | vbExclamation, "Prundle");
}

void frmMainForm::recordTick(Deck& d) {
  int64_t ms = -1;
  guarded([&] {
    ::AudioEditor2& e = d.editor();
    e.setRecordVisualizationType(2);
    ms = e.Position().SamplesToSec(e.Position().CurrentPosition());
  });
  DoEvents();
  if (ms < 0) return;
  guarded([&] { d.time.SetTime(ms); });
  DoEvents();
  DoEvents();
}

// Overdub: deck 1 from its start while deck 2 records from its start, back to back.
void frmMainForm::Button2_Click() {
  cursorToStart(deck(1));
  cursorToStart(deck(2));
  playDeck(deck(1));
  recordDeck(deck(2));
}

void frmMainForm::Button3_Click() {
  stopDeck(deck(1));
  stopDeck(deck(2));
}

}  // namespace overdub
