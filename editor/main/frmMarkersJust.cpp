/*
 * Fills a list window with one row per marker of the main window's editor and lets the user clear
 * them. Loading fetches the editor pointer and builds the list, and clearing rebuilds it
 * afterwards. The marker object is read through its current index, so listing has to move that
 * index and put it back.
 */
#include "editor/main/frmMarkersJust.h"

#include "editor/main/frmMain.h"

namespace quorvel {

frmMarkersJustForm::frmMarkersJustForm() : Form("frmMarkersJust") { Button1.Click = [this] { Button1_Click(); }; }

void frmMarkersJustForm::Design() {
  setCaption("Marker list");
  setClientSize(6000, 4200);
  Cue.Move(120, 120, 5760, 3360);
  for (const char* c : {"ID", "Position", "Label", "Milliseconds"}) Cue.AddColumn(c, 1400);
  Button1.Move(4680, 3600, 1200, 420);
  Button1.setCaption("Clear");
}

void frmMarkersJustForm::Form_Load() {
  editor_ = &frmMain->editor();
  ListMarkers();
}

void frmMarkersJustForm::ListMarkers() {
  Cue.ClearItems();
  EditorMarkers& m = editor_->Markers();
  EditorPosition& pos = editor_->Position();
  // The loop below selects each marker in turn to read it, so the user's current marker is saved
  // here and selected again at the end.
  const int keep = m.Current();
  for (int n = 1; n <= m.Count(); ++n) {
    m.setCurrent(n);
    const int64_t start = m.Position(), end = start + m.Length();
    ListItem row = Cue.AddItem("[" + QString::number(n) + "]");
    // A start of 100 with length 50 shows "100 To 150"; with length 0 it shows just "100".
    row.setSubItems(1, m.Length() > 0 ? QString::number(start) + " To " + QString::number(end) : QString::number(start));
    row.setSubItems(2, m.Label());
    row.setSubItems(3, QString::number(pos.SamplesToSec(end)) + " ms");
  }
  if (keep > 0) m.setCurrent(keep);
}

// One Remove per listed entry; a marker the list did not show yet goes too.
void frmMarkersJustForm::Button1_Click() {
  // editor_ is null until Form_Load has run, so a call on an unloaded window must load it first.
  if (!Loaded()) Load();
  EditorMarkers& m = editor_->Markers();
  const int listed = Cue.ItemCount();
  for (int i = 0; i < listed; ++i) m.Remove();
  while (m.Count() > 0 && m.Remove()) {
  }
  ListMarkers();
}

}  // namespace quorvel
