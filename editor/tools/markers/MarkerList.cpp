/*
 * Fills the list rows from the document's marker collection and turns a selected row back into a
 * marker number. Bind fetches the collection and position objects that Delete, Clear and Locate
 * work with, so until it has run those do nothing; Add asks for the document afresh. Row n stands
 * for marker n, and the refresh after a change renumbers both.
 */
#include "editor/tools/markers/MarkerList.h"

#include "components/editor/AudioEditor2.h"

namespace quorvel {

using namespace platform::ui;

namespace {
constexpr int kDeleteKey = 46;
}

QString MarkerPositionText(int64_t start, int64_t length) {
  if (length == 0) return QString::number(start);
  return QString::number(start) + " To " + QString::number(start + length);
}

void MarkerList::addColumns() {
  Cue.ClearColumns();
  Cue.AddColumn("ID", 700);
  Cue.AddColumn("Position", 1900);
  Cue.AddColumn("Label", 1500);
  Cue.AddColumn("Milliseconds", 1400);
  Cue.setFullRowSelect(true);
  Cue.setHideSelection(false);
}

void MarkerList::Bind() {
  AudioEditor2* editor = document_ ? document_() : nullptr;
  markers_ = editor ? &editor->Markers() : nullptr;
  position_ = editor ? &editor->Position() : nullptr;
  ListMarkers();
}

void MarkerList::ListMarkers() {
  Cue.ClearItems();
  if (!markers_) return;
  for (int n = 1; n <= markers_->Count(); ++n) {
    // The readers below answer for the current marker, so a refresh leaves the last marker
    // current; Delete and Locate therefore set their own again.
    markers_->setCurrent(n);
    const int64_t start = markers_->Position(), length = markers_->Length();
    ListItem row = Cue.AddItem("[" + QString::number(n) + "]");
    row.setSubItems(1, MarkerPositionText(start, length));
    row.setSubItems(2, markers_->Label());
    // The time of the marker's end, not its start: 1000 + 500 samples at 44100 Hz show as 34 ms.
    row.setSubItems(3, QString::number(position_->SamplesToSec(length + start)) + " ms");
  }
}

void MarkerList::Add() {
  AudioEditor2* editor = document_ ? document_() : nullptr;
  if (!editor) return;
  const int64_t start = editor->Position().StartSelect(), end = editor->Position().EndSelect();
  const QString label = "Marker " + QString::number(Cue.ItemCount() + 1);
  editor->Markers().Add(start, end - start, label, QString(), QString(), 0, 0, 0, 0);
  ListMarkers();
}

// Rows count from 1, which leaves 0 free to mean that no row is selected.
int MarkerList::selectedRow() {
  ListItem row = Cue.SelectedItem();
  return row.valid() ? row.Index() : 0;
}

void MarkerList::Delete() {
  const int row = selectedRow();
  if (!markers_ || row == 0) return;
  markers_->setCurrent(row);
  markers_->Remove();
  ListMarkers();
}

void MarkerList::Clear() {
  if (!markers_) return;
  const int rows = Cue.ItemCount();
  for (int i = 0; i < rows; ++i) markers_->Remove();
  // Markers added since the last refresh (by the other marker window) go as well.
  while (markers_->Count() > 0 && markers_->Remove()) {
  }
  ListMarkers();
}

void MarkerList::Locate() {
  const int row = selectedRow();
  if (!markers_ || row == 0) return;
  markers_->setCurrent(row);
  position_->Locate(markers_->Current());
}

void MarkerList::KeyDown(int& KeyCode) {
  if (KeyCode == kDeleteKey) Delete();
}

}  // namespace quorvel
