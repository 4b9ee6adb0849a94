// frmMain: recording into a deck (its "O"), the recording tick, the overdub ("> 0") and its stop.
// The deck's editor records at its cursor into its document; only a deck stop ends a recording.
#include "overdub/frmMain.h"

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
