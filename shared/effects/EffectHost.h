#pragma once
// What the effect, filter and tool windows need of the window that owns the document. The main window
// implements it; tests hand the windows a small host around a real editor control.
#include <QChar>
#include <QString>

class AudioEditor2;

namespace editor {

class EffectHost {
public:
  virtual ~EffectHost() = default;
  // The document (`frmMain.AudioEditor1`).
  virtual AudioEditor2& AudioEditor1() = 0;
  // The main window's Stop (ends playback or recording before the document is touched).
  virtual void Stop() = 0;
  // Selects the whole sound when nothing is selected.
  virtual void select_it() = 0;
  // The one letter of the drive that holds the work folder.
  virtual QChar strTempDrive() const = 0;
  // The main window's caption and document path box, for windows that report the file.
  virtual QString txtFile_Name() const = 0;
  // Whether the document is playing, and its play command: the deck program's dialogs stop a
  // playing deck, apply, and start it again.
  virtual bool Playing() { return false; }
  virtual void Play() {}
};

// How an effect window looks and acts: the editor's with the preset box and the in-place apply
// button; the deck program's without them, stopping and restarting a playing deck around Apply.
enum class EffectDialogStyle { Editor, Deck };

// The effect code set by the effect, filter and tools menus before they show the one-slider
// effect window or the filter window; 0 = none, 101..107 = the filters.
inline int nEffectCode = 0;

}  // namespace editor
