// frmMain: the decks' file commands (Open, New, Save, Save As, Save Selected As) and ShowDialog,
// the window's one routine for choosing a file.
#include "overdub/DeckFiles.h"
#include "overdub/frmConvert.h"
#include "overdub/frmMain.h"

#include "shared/ConvertForm.h"
#include "shared/Guarded.h"
#include "shared/modPath.h"

namespace overdub {

// Lets the user choose a file, then opens it into a deck or writes the deck out. An empty string
// from ShowDialog means no file, and callers give up on it. A deck's path box is the state that
// links the commands: openDeck fills it, newDeck empties it, and saveDeck reads it to choose
// between overwriting and asking for a name.
QString frmMainForm::ShowDialog(int TypeF) {
  QString result;
  guarded([&] {
    CommonDialog1.setFileName(QString());
    CommonDialog1.setDialogTitle(QString());
    CommonDialog1.setCancelError(false);
    DialogKind k;
    // An unknown TypeF leaves the lambda before a dialog appears, so the caller gets the same
    // empty result as after a cancel.
    if (!dialogKind(TypeF, k)) return;
    CommonDialog1.setDialogTitle(k.title);
    CommonDialog1.setFilter(k.filter);
    CommonDialog1.setFilterIndex(k.filterIndex);
    CommonDialog1.setFlags(k.save ? cdlOFNOverwritePrompt : 0);
    if (k.save)
      CommonDialog1.ShowSave();
    else
      CommonDialog1.ShowOpen();
    if (!CommonDialog1.FileName().isEmpty()) result = CommonDialog1.FileName();
  });
  return result;
}

void frmMainForm::openDeck(Deck& d) {
  FileName = ShowDialog(1);
  if (FileName.isEmpty()) {
    setMousePointer(vbDefault);
    return;
  }
  DoEvents();
  guarded([&] { d.play.SetFocus(); });
  DoEvents();
  setMousePointer(vbHourglass);
  DoEvents();
  const int rc = d.editor().Open(FileName);
  setMousePointer(vbDefault);
  // A failed open returns before the path box and name labels change, so a later Save still aims
  // at the previous path.
  if (rc != 0) {
    MsgBox(kOpenFailedText, vbOKOnly, "Prundle");
    return;
  }
  DoEvents();
  d.path.setText(FileName);
  DoEvents();
  for (Label* l : d.nameLabels) l->setCaption(modPath::ExtractFileName(FileName));
  DoEvents();
}

void frmMainForm::newDeck(Deck& d) {
  if (MsgBox("Sure you want to clear the wave form? All work will be lost.", vbOKCancel | vbExclamation,
             "Confirm") != vbOK)
    return;
  d.editor().New(44100, 2);
  // With the path empty, the next Save goes to Save As instead of overwriting the old file.
  d.path.setText(QString());
}

// Nothing opened into the deck (after New, a mixdown or a recording into an empty deck): there is
// no original to overwrite, so the user chooses a name.
void frmMainForm::saveDeck(Deck& d) {
  const QString path = d.path.Text();
  if (path.isEmpty()) {
    saveAsDeck(d);
    return;
  }
  if (MsgBox("WARNING: You are about to overwrite original file.. continue?", vbOKCancel | vbExclamation,
             "Save...") != vbOK)
    return;
  writeDeck(d, path, false);
}

void frmMainForm::saveAsDeck(Deck& d) {
  FileName = ShowDialog(2);
  // "song.mp3" gives "mp3"; an empty ending means the dialog was cancelled.
  const QString ending = FileName.right(3);
  if (ending.isEmpty()) return;
  // Set before the settings form is shown, because that form writes the deck named here.
  intSaveDeck = d.number;
  switch (saveKindFor(ending)) {
    case SaveKind::Ogg:
      writeDeck(d, FileName, false);
      break;
    case SaveKind::Wav:
    case SaveKind::Mp3:
      frmConvert->txtSaveAs.setText(FileName);
      frmConvert->Show();
      break;
    case SaveKind::Unsupported:
      MsgBox(unsupportedText(FileName), vbOKOnly, "Prundle");
      break;
  }
}

void frmMainForm::saveSelectedAsDeck(Deck& d) {
  FileName = ShowDialog(2);
  // The selection is written at once, without the settings form that Save As shows for WAV and
  // MP3.
  if (!FileName.isEmpty()) writeDeck(d, FileName, true);
}

bool frmMainForm::writeDeck(Deck& d, const QString& path, bool selectedOnly) {
  const int rc = d.editor().Save(path, selectedOnly, ::AudioEditor2::ByExtension);
  if (rc == 0) return true;
  MsgBox(cannotSaveText(path, rc), vbOKOnly, "Prundle");
  return false;
}

}  // namespace overdub
