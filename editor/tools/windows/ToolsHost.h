#pragma once
// What the tools menu and the tagger need of the main window beyond EffectHost: the windows of
// other parts of the editor that the tools menu opens, and the path of the current file.
// The main window implements it; tests hand in a small host of their own.
#include <QString>

namespace platform::ui {
class Form;
}

namespace quorvel {

// The windows the tools menu shows (modeless, passing nothing).
enum class ToolWindow {
  AlbumMaker,     // frmJoiner
  VisualChopper,  // frmMarkers
  SampleAndLoop,  // frmJoiner2
  TimedRecording, // frmSetup
  CrackleFilter,  // frmCrakleFilter
  ClickRemover,   // frmSpeed
  Effects,        // frmEffects, the one-slider effect window (reads editor::nEffectCode at load)
};

class ToolsHost {
public:
  virtual ~ToolsHost() = default;
  // The form to show, or nullptr when the editor has no such window (then nothing is shown).
  virtual platform::ui::Form* toolWindow(ToolWindow which) = 0;
  // The main window's strFilePath: the file being opened or saved, the saved file after Save As.
  virtual QString strFilePath() const = 0;
};

}  // namespace quorvel
