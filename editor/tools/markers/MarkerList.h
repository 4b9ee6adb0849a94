#pragma once
// The marker list both marker windows carry: a report list `Cue` ("ID", "Position", "Label",
// "Milliseconds") rebuilt from the document's marker collection after every change it makes.
// The windows keep no marker data; a row's index is its marker's number at the last refresh.
#include "platform/ui/Ui.h"

#include <functional>

class AudioEditor2;
class EditorMarkers;
class EditorPosition;

namespace quorvel {

class MarkerList {
public:
  // The document whose markers are listed (the main window's AudioEditor1, or a deck's editor).
  using Document = std::function<AudioEditor2*()>;

  explicit MarkerList(platform::ui::ListView& cue) : Cue(cue) {}

  void setDocument(Document document) { document_ = std::move(document); }
  bool hasDocument() const { return document_ && document_(); }

  // The list's four columns (design time).
  void addColumns();
  // At load: take the Markers and Position objects of the document, then list.
  void Bind();
  void ListMarkers();
  // A marker over the selection (a point marker when nothing is selected), labelled by row count.
  void Add();
  // Removes the marker of the selected row.
  void Delete();
  // Removes every marker of the document.
  void Clear();
  // Moves the editor's cursor to the marker of the selected row.
  void Locate();
  // The Delete key (46) pressed in the list deletes.
  void KeyDown(int& KeyCode);

private:
  int selectedRow();
  platform::ui::ListView& Cue;
  Document document_;
  EditorMarkers* markers_ = nullptr;
  EditorPosition* position_ = nullptr;
};

// The "Position" cell: the start, or "start To end" for a ranged marker.
QString MarkerPositionText(int64_t start, int64_t length);

}  // namespace quorvel
