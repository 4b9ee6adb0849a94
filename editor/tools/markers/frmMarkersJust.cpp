/*
 * Runs the marker list window by passing its buttons, double click and keys to a MarkerList.
 * Attach names the document and has to come before the window loads, because Form_Load binds the
 * list to that document's markers.
 */
#include "editor/tools/markers/frmMarkersJust.h"

#include "components/editor/AudioEditor2.h"

namespace quorvel {

frmMarkersJustForm::frmMarkersJustForm() : Form("frmMarkersJust") {
  Button1.Click = [this] { Button1_Click(); };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  cmdAdd.Click = [this] { cmdAdd_Click(); };
  Cue.DblClick = [this] { Cue_DblClick(); };
  Cue.KeyDown = [this](int& KeyCode, int Shift) { Cue_KeyDown(KeyCode, Shift); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmMarkersJustForm::Attach(editor::EffectHost& host) {
  // Holds the host by reference, so the host must outlive the list's use of it; the editor is
  // asked for at each call.
  list_.setDocument([&host] { return &host.AudioEditor1(); });
}

void frmMarkersJustForm::Attach(AudioEditor2& editor) {
  list_.setDocument([&editor] { return &editor; });
}

void frmMarkersJustForm::Design() {
  setCaption("Marker list");
  setBorderStyle(vbFixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(5880, 3600);
  Cue.Move(120, 120, 5640, 2760);
  list_.addColumns();
  Button1.Move(120, 3000, 1215, 435);
  Button1.setCaption("Clear");
  cmdDelete.Move(1455, 3000, 1215, 435);
  cmdDelete.setCaption("Delete");
  cmdAdd.Move(2790, 3000, 1215, 435);
  cmdAdd.setCaption("Add");
  // Ticks once a second, but stays off until Form_Activate starts it; Form_Deactivate stops it
  // again.
  Timer1.setInterval(1000);
  Timer1.setEnabled(false);
}

void frmMarkersJustForm::Form_Load() { list_.Bind(); }

void frmMarkersJustForm::Add() {
  Load();
  list_.Add();
}

void frmMarkersJustForm::Clear() {
  // Loading binds the list. Without it MarkerList::Clear would find no collection and return,
  // leaving the document's markers in place.
  Load();
  list_.Clear();
}

void frmMarkersJustForm::cmdDelete_Click() { list_.Delete(); }

void frmMarkersJustForm::Cue_DblClick() { list_.Locate(); }

void frmMarkersJustForm::Cue_KeyDown(int& KeyCode, int) { list_.KeyDown(KeyCode); }

// Above every other window while it is the active one.
void frmMarkersJustForm::Form_Activate() { Timer1.setEnabled(true); }
void frmMarkersJustForm::Form_Deactivate() { Timer1.setEnabled(false); }
void frmMarkersJustForm::Timer1_Timer() { KeepOnTop(*this, true); }

}  // namespace quorvel
