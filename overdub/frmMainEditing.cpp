// frmMain: the decks' command columns and Edit and Effects pop-ups: zoom, undo, redo, clipboard,
// paste and mix from a file, select all, insert silence, silence, reverse, fades; deck 1's keys;
// the editors' Progress and SelectionChanged events.
#include "overdub/frmMain.h"

#include "components/editor/BuiltInEffects.h"
#include "components/editor/Transform.h"
#include "shared/Guarded.h"
#include "shared/TimeText.h"

namespace overdub {

// Runs the edit commands on the chosen deck's AudioEditor2, in many cases by setting a selection
// through its EditorPosition first and then calling the editor or its Transform. Undo, redo, the
// silence commands and reverse can stop a playing deck, change the sound and start it again; fades
// are refused during play. The editors' events come back through editorProgress, which drives the
// one bar both decks share, and selectionChanged, which refreshes the tooltip, the time display
// and, for deck 1, the seek bar.
void frmMainForm::undoDeck(Deck& d, bool redo) {
  ::AudioEditor2& e = d.editor();
  auto step = [&] { guarded([&] { redo ? e.Redo() : e.Undo(); }); };
  // Deck 1 plays the changed sound again; deck 2 goes on playing what it was given.
  if (d.number == 1 && d.playing()) {
    stopDeck(d);
    step();
    guarded([&] { playDeck(d); });
  } else {
    step();
  }
  guarded([&] { e.Position().setSelected(false); });
}

// While the deck plays, the selection step runs whatever selectWhenStopped says; the flag counts
// only for a stopped deck. op is called before this method returns, so callers may capture their
// deck by reference.
void frmMainForm::stopActReplay(Deck& d, const std::function<void()>& op, bool selectWhenStopped) {
  ::AudioEditor2& e = d.editor();
  if (d.playing()) {
    stopDeck(d);
    guarded([&] { builtin::selectIt(e.Position()); });
    guarded(op);
    guarded([&] { playDeck(d); });
  } else {
    // The silence commands pass false and so work on the selection as it stands; reverse passes
    // true.
    if (selectWhenStopped) builtin::selectIt(e.Position());
    guarded(op);
  }
  guarded([&] { e.Position().setSelected(false); });
}

void frmMainForm::insertSilence(Deck& d) {
  stopActReplay(d, [&] { d.editor().Transform().InsertSilence(2000); }, false);
}

void frmMainForm::silenceWithin(Deck& d) {
  stopActReplay(d, [&] { d.editor().Transform().Silence(); }, false);
}

void frmMainForm::reverseDeck(Deck& d) {
  stopActReplay(d, [&] { d.editor().Transform().Reverse(); }, true);
}

void frmMainForm::fadeDeck(Deck& d, bool in) {
  ::AudioEditor2& e = d.editor();
  // The check comes before the selection and the fade, so a refused fade leaves the sound
  // unchanged.
  if (d.playing()) {
    MsgBox("Can not apply this effect while playing.", vbOKOnly, "Prundle");
    e.Position().setSelected(false);
    return;
  }
  builtin::selectIt(e.Position());
  // The numbers are start and end level: 0 to 100 is the soft-to-loud entry, 100 to 0 the
  // loud-to-soft one.
  if (in)
    e.Transform().Fade(0, 100);
  else
    e.Transform().Fade(100, 0);
}

// A cancelled dialog pastes nothing.
void frmMainForm::pasteFromFile(Deck& d) {
  const QString path = ShowDialog(1);
  if (!path.isEmpty()) d.editor().PasteFromFile(path);
}

void frmMainForm::mixClipboard(Deck& d) {
  EditorPosition& p = d.editor().Position();
  if (d.number == 1)
    builtin::selectIt(p);
  else
    builtin::selectAll(p);
  d.editor().Mix(50, 50);
}

void frmMainForm::mixFromFile(Deck& d) {
  // This dialog object is shared with ShowDialog, so the earlier name is cleared first; a cancel
  // then leaves it empty and nothing is mixed.
  CommonDialog1.setFileName(QString());
  CommonDialog1.setDialogTitle("Open ...");
  CommonDialog1.setCancelError(false);
  CommonDialog1.setFilter("Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|WMA Files (*.wma)|*.wma");
  CommonDialog1.setFilterIndex(1);
  CommonDialog1.setFlags(0);
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  if (!path.isEmpty()) d.editor().MixFromFile(50, path, 50);
}

// The vocal reducer: a notice, a question, then Remove_Vocal on the whole of deck 1.
void frmMainForm::mnuVocal_Reducer_Click() {
  MsgBox("Notice:\r\n\r\nYour results of this effect/ function will vary GREATLY depending on several factors:\r\n"
         " but you can always try then use the 'Undo' function if it doesn't turn out OK!\r\n\r\n"
         "The original file should be of WAV format and stereo for best results.\r\n"
         "Results will depend greatly on how the file was recorded and mixed.\r\n\r\n"
         "Our testing has determined that only approx. 15% of files will be of good quality.",
         vbOKOnly, "Prundle");
  if (MsgBox("Proceed with function?  ", vbYesNo | vbQuestion, "Conformation...") != vbYes) return;
  Remove_Vocal();
}

void frmMainForm::Remove_Vocal() {
  ::AudioEditor2& e = deck(1).editor();
  guarded([&] { builtin::selectIt(e.Position()); });
  builtin::removeVocal(e);
}

// Deck 1's keys, whatever control has the focus.
void frmMainForm::Form_KeyDown(int& KeyCode, int Shift) {
  ::AudioEditor2& e = deck(1).editor();
  try {
    // 46 is the Delete key, tested before Shift so that it works with or without a modifier.
    if (KeyCode == 46) {
      e.DeleteSelect();
      return;
    }
    // 2 means Ctrl alone; Ctrl+Shift arrives as 3 and is ignored.
    if (Shift != 2) return;
    switch (KeyCode) {
      case 'C': e.Copy(); break;
      case 'A': builtin::selectAll(e.Position()); break;
      case 'V': e.Paste(); break;
      case 'X': e.Cut(); break;
      case 'O': openDeck(deck(1)); break;
      case 'S': saveAsDeck(deck(1)); break;
      default: break;
    }
  } catch (...) {
  }
}

void frmMainForm::editorProgress(int percent) {
  guarded([&] { Bar.setValue(std::clamp(percent, 0, 100)); });
  setMousePointer(vbHourglass);
  DoEvents();
  // The unclamped value is tested: 99 keeps the hourglass, and only exactly 100 empties the bar
  // and restores the pointer.
  if (percent != 100) return;
  Bar.setValue(0);
  DoEvents();
  setMousePointer(vbDefault);
}

QString frmMainForm::selectionTip(int64_t startMs, int64_t endMs) {
  return "Start: " + TimeText::ConvertMillisecondsToTime(int32_t(startMs), true) + " -  End: " +
         TimeText::ConvertMillisecondsToTime(int32_t(endMs), true) +
         "  - Duration(hh:mm:ss): " + TimeText::Milli2HMS(int32_t(endMs - startMs));
}

void frmMainForm::selectionChanged(Deck& d) {
  EditorPosition& p = d.editor().Position();
  if (p.TotalSamples() == 0) return;
  int64_t start = 0;
  if (!d.flgRecord) {
    // Despite its name, SamplesToSec is used here as milliseconds, the unit selectionTip and s2
    // work in.
    start = p.SamplesToSec(p.StartSelect());
    const int64_t end = p.SamplesToSec(p.EndSelect());
    d.editorHost->setToolTipText(QString());
    d.editorHost->setToolTipText(selectionTip(start, end));
    if (d.number == 1) {
      // The range is set before the value, so the new start is not measured against the previous
      // sound's length.
      SeekBar.setMax(int(p.SamplesToSec(p.TotalSamples())));
      SeekBar.setValue(int(start));
    }
  }
  if (d.number == 1) {
    d.time.SetTime(d.flgRecord ? 0 : start);
  } else {
    // During recording s2 keeps its last value and deck 2 shows that, whereas deck 1 shows 0.
    if (!d.flgRecord) s2 = start;
    d.time.SetTime(s2);
  }
}

}  // namespace overdub
