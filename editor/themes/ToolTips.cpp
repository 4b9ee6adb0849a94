// Tool tips of the main window's buttons.
#include "editor/themes/ToolTips.h"

#include "platform/ui/Ui.h"

namespace themes {

// Pairs control names with tips. The names must equal the controls' Name() exactly, and they
// include Image and BtnEnh controls beside the Button ones. Order affects only the sequence in
// which applyToolTips hands the tips out, so a new entry can go in its visual place without
// changing any other. If two entries had the same name, the later tip would replace the earlier
// one on a form.
const std::vector<ToolTip>& mainToolTips() {
  // A function static is filled once, on the first call, and later calls reuse it. The entries
  // hold pointers to string literals, which live as long as the program, so nothing has to be
  // freed or copied.
  static const std::vector<ToolTip> tips = {
      // Row 1.
      {"Button10", "Select and open/ load file..."},
      {"Button2", "New file - clears the wave form display."},
      {"Button8", "Save file as - you'll have an option to save in any supported format..."},
      {"Image18", "Cut selected"},
      {"Button4", "Copy selected"},
      {"Image31", "Paste - will paste, at the cursor point, anything you have copied."},
      {"Button3", "Delete selected..."},
      {"Button22", "Activate the Equalizer screen..."},
      {"Button14", "Set a marker at any point the cusor is at. Use for future reference. HotKey = M"},
      {"Button15", "Clear all markers. HotKey = C"},
      {"Button12", "Make the right channel active."},
      {"Button11", "Make the left channel active."},
      {"Button13", "Make both channels active."},
      {"Button18", "Highlight a section of the file and Click to Zoom In."},
      {"Button17", "Zoom Out from a zoomed in file."},
      {"Button9", "Zoom full"},
      {"Button5", "Displays the Vertical Zoom options."},
      {"Image7", "Undo action(s) so you can experiment and undo anything you don\u2019t like."},
      {"Image4", "Redo anything you\u2019ve undone if you decide you want to keep it."},
      // Row 2.
      {"Button29", "Applies Amplify - effect to the selected part of the audio file."},
      {"Button31", "Applies Amplify + effect to the selected part of the audio file."},
      {"Button32", "The chorus effect is so named because it makes the recording of a vocal track sound like it "
                   "was sung by two or more people singing in chorus."},
      {"Button33", "Delay is an echo effect that replays what you have played one or more times after a period of "
                   "time. It's something like the echoes you might hear shouting against a wall."},
      {"Button34", "Echo effect that replays what you have played one or more times after a period of time. It's "
                   "something like the echoes you might hear shouting against a wall."},
      {"Button36", "Creates a fading in (soft to loud) effect in the selected part of an audio file. "},
      {"Button35", "Creates a fading out (loud to soft) effect in the selected part of an audio file. "},
      {"Button37", "Creates a fading in (soft to loud) and fading out (loud to soft) effect to the audio file "
                   "automatically."},
      {"Button38", "Inverts the selected part of an audio file."},
      {"Button39", "Amplifies the selection part to within the "
                   "specified percentage of the maximum level."},
      {"Button40", "Reverb - It is the sound you hear in a room with hard surfaces where sound bounces around the "
                   "room for a while after the initial sound stops."},
      {"Button41", "Reverses the selected part of an audio file."},
      {"Button42", "Changes the tempo, but keeps the pitch the same throughout."},
      {"Button44", "Vibrato equals a cyclical changing of certain frequency of input signal."},
      {"Button43", "Attempts to remove or reduce the vocal of a stereo file."},
      {"Button45", "The Band Pass filter consists in a Low Pass and a High Pass combined together, so it allows the "
                   "frequencies falling within a certain range."},
      {"Button46", "The Low Pass filter allows only the lower frequencies to be present into the output signal."},
      {"Button47", "Applies High Pass Filter to the selected part of an audio file."},
      {"Button48", "Applies Low Shelf Filter to the selected part of an audio file."},
      {"Button49", "Applies High Shelf Filter to the selected part of an audio file."},
      {"Button50", "Applies Notch Filter to the selected part of an audio file."},
      {"Button51", "Applies Peak EQ filter to the selected part of an audio file."},
      // Transport row.
      {"Image8", "Moves cursor to the beginning of the file."},
      {"BtnEnh1", "Rewinds playback in steps."},
      {"Image5", "Plays the loaded file."},
      {"Button6", "Loop the playing..."},
      {"Image6", "Pauses and continues play of loaded file Or Pauses recording."},
      {"Image54", "Starts Recording within the Editor at cursor position."},
      {"Button52", "Activate the editor's timed recording screen..."},
      {"Image3", "Stops Play or Recording within the Editor."},
      {"BtnEnh2", "Skips forward playback in steps."},
      {"Image2", "Moves cursor to the end of the file."},
  };
  // Returned by const reference: callers share the one table and cannot change it.
  return tips;
}

// Walks the table and leaves the actual setting to the callback, so this part needs no form. Names
// are converted as Latin-1 but texts as UTF-8, because the undo and redo tips contain a
// typographic apostrophe that takes several bytes; read as Latin-1 it would show as several wrong
// characters.
void applyToolTips(const std::function<void(const QString&, const QString&)>& set) {
  for (const ToolTip& t : mainToolTips()) {
    // The try sits inside the loop, so an exception costs one tip and the walk goes on; around the
    // loop it would drop all the tips after the failing one. An empty std::function raises on each
    // call and is swallowed too, which leaves the window without tips and without an error.
    try {
      set(QString::fromLatin1(t.button), QString::fromUtf8(t.text));
    } catch (...) {
    }
  }
}

// Supplies the lookup by name as the callback and lets the overload above do the walking and the
// guarding. A lambda converts to std::function but not to Form&, so the inner call picks that
// overload and does not recurse.
void applyToolTips(platform::ui::Form& form) {
  // Capturing the form by reference is enough because the callback is used only during this call
  // and is not kept.
  applyToolTips([&form](const QString& button, const QString& text) {
    // Searches the controls from the start for each tip. The comparison is case-sensitive, so
    // "button10" would not find "Button10"; a search without a match simply ends, and the tip is
    // dropped without an exception.
    for (platform::ui::Control* c : form.controls())
      if (c->Name() == button) {
        c->setToolTipText(text);
        // Leaves only the lambda, so the first control with the name gets the tip and the outer
        // walk continues with the next entry.
        return;
      }
  });
}

}  // namespace themes
