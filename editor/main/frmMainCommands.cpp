// frmMain: the effect, filter and tools menus, the effects row of the toolbar and the effects
// that need no settings window. One table gives every menu item its caption and its command; the
// toolbar's buttons run their menu item's Click.
#include "editor/effects/EffectCommands.h"
#include "shared/effects/EffectDialogForm.h"
#include "shared/effects/frmEffects.h"
#include "components/editor/BuiltInEffects.h"
#include "editor/main/Guarded.h"
#include "editor/main/frmMain.h"
#include "editor/main/frmSetup.h"
#include "editor/tools/joiner/frmJoiner.h"
#include "editor/tools/joiner/frmJoiner2.h"
#include "editor/tools/markers/frmMarkers.h"
#include "editor/tools/windows/frmT2A.h"
#include "editor/tools/windows/frmToolsMenu.h"

namespace quorvel {

namespace {

// One row of the menu table. The rows are temporary and hold a reference to the window's menu
// item, so a row must not outlive the window, but the item outlives the row.
struct MenuCommand {
  Menu& item;
  const char* caption;
  std::function<void()> run;  // empty: a submenu
};

// One button of the effects row, tied to the menu item whose command it shares. It has no command
// of its own, so changing the menu item's Click changes the button too.
struct ToolbarButton {
  CommandButton& button;
  Menu& item;
  // Only the left edge varies; top, width and height are the same for the row and are set in
  // designCommands.
  int left;
  const char* caption;
  const char* icon;  // "" for the buttons that show their caption
};

const QString kTimeShiftText = QStringLiteral("This function requires LOT'S of computer power!") + "\r\n\r\n" +
                               "If you are working on a file that is more then approx. 15 mins long this action may "
                               "crash the software and all work will be lost." +
                               "\r\n\r\n" + "A 'work a round' would be to split the file before proceeding." +
                               "\r\n\r\n" + "Proceed?  ";

const QString kTrimText = QStringLiteral("This function will do the opposite of 'Delete Selected'.") + "\r\n\r\n" +
                          "It saves the highlighted portion as a new file." + "\r\n\r\n" + "Ready?  ";

// The paragraphs are joined with a blank line between them. The one holding a typographic
// apostrophe is decoded explicitly as UTF-8.
const QString kVocalText =
    QStringList{
        "Notes:",
        "* The loaded file MUST be a stereo (2 channels) file, for this function to possibly work!",
        "* It is advisable that the file is of WAV format (you can convert by using the SAVE AS function then "
        "reloading the new file in the editor)",
        QString::fromUtf8("* Your final results will vary GREATLY - depending on how the original file was mixed. Most "
                          "of the time the vocal will just be reduced but in a few cases the program may completely "
                          "remove the vocal portion or it might cause extreme distortion. It all depends on the file "
                          "you\u2019ve loaded."),
        "After the process is completed, play the file to see if you like the results. If the results are "
        "acceptable, use the SAVE AS function to save it as a new file.",
        "Click OK to continue.",
    }
        .join("\r\n\r\n");

const char* const kTextFileTitle = "Select txt or rtf file to convert and load into the editor...";
// A filter is a label and its patterns, parted by a bar; the patterns are parted by semicolons.
// This one is a single entry that shows both file types.
const char* const kTextFileFilter = "All (*.txt; *.rtf)|*.txt; *.rtf";

// Builds the table afresh for each caller: wireCommands takes the commands from it, designCommands
// the captions. The commands are copied into the menu items and run long after this function has
// returned, so they capture pointers and numbers by value, never a local by reference.
std::vector<MenuCommand> commandTable(frmMainForm& w) {
  // Makes a command out of an effect code, so slider(1) on mnuAmplify2 later calls
  // showOneSliderEffect(1). The codes are an agreement with that function and cannot be renumbered
  // here alone.
  auto slider = [](int code) { return [code] { editor::showOneSliderEffect(code); }; };
  // The same for the filter window, with codes 101 to 107. The window is fetched when the command
  // runs, not when the table is built, so building the table does not create it.
  auto filter = [&w](int code) { return [wp = &w, code] { wp->frmFilter().ShowFilter(code); }; };
  // The editor's address is taken while the table is built, so editor() has to work before both
  // wireCommands and designCommands, and the commands stay valid only as long as that same editor
  // object lives.
  AudioEditor2& ed = w.editor();
  return {
      {w.mnuSelectAll, "Select All", [wp = &w] { wp->mnuSelectAll_Click(); }},
      {w.mnuTrim, "Trim - opposite of delete selected", [wp = &w] { wp->mnuTrim_Click(); }},

      {w.mnuGasNoice, "Add Noise - Gaussian", slider(19)},
      {w.mnuWhiteNioce, "Add Noise - White", slider(20)},
      {w.mnuAmplify2, "Amplify -", slider(1)},
      {w.mnuAmplify1, "Amplify +", slider(2)},
      {w.mnuChorus, "Chorus", editor::showChorusEffect},
      {w.mnuCompressor, "Compressor", editor::showCompressorEffect},
      {w.mnuDelay, "Delay", editor::showDelayEffect},
      {w.mnuDelSilence, "Delete Silence", [wp = &w] { wp->mnuTrim2_Click(); }},
      {w.mnuEcho, "Echo", editor::showEchoEffect},
      {w.mnuEqualizer, "Equalizer", [wp = &w] { wp->frmWme().Show(); }},
      {w.mnuExpander, "Expander", editor::showExpanderEffect},
      {w.mnuFade2, "Fade - (loud to soft)", editor::showFadeOutEffect},
      {w.mnuFade1, "Fade + (soft to loud)", editor::showFadeInEffect},
      {w.mnuFadeFunction, "Fade + and - / automatic", [wp = &w] { wp->mnuFadeFunction_Click(); }},
      {w.mnuFlanger, "Flanger", editor::showFlangerEffect},
      {w.mnuInsSilence, "Insert Silence", {}},
      {w.mnuSilenceSet, "Set value...", slider(11)},
      {w.silence_selected, "Within selected ", [e = &ed] { builtin::silenceSelected(*e); }},
      {w.mnuInvert, "Invert", [e = &ed] { builtin::invert(*e); }},
      {w.mix_chans, "Mix stereo channels", editor::showMixChannelsEffect},
      {w.noralize, "Normalize", slider(4)},
      {w.pitch_shift, "Pitch shift -", slider(14)},
      {w.mnuPich_Plus, "Pitch shift +", slider(15)},
      {w.mnuReverb, "Reverb", editor::showReverbEffect},
      {w.reverse, "Reverse", [e = &ed] { builtin::reverse(*e); }},
      {w.mnuStrech_wo, "Speed/ tempo (w/o freq change)", {}},
      {w.mnuStretch1, "Speed/ tempo + (w/o freq change)", slider(6)},
      {w.mnuStretch2, "Speed/ tempo -  (w/o freq change)", slider(7)},
      {w.mnuStrech_with, "Speed/ tempo (w/freq change)", {}},
      {w.rsp, "Speed/ tempo + (w/ freq change)", slider(8)},
      {w.rsm, "Speed/ tempo - (w/ freq change)", slider(9)},
      {w.mnuTimeShift, "Time Shift", [wp = &w] { wp->mnuTimeShift_Click(); }},
      {w.mnuTrim2, "Trim Silence (from front and back of file)", [wp = &w] { wp->mnuTrim2_Click(); }},
      {w.mnuVibrato, "Vibrato", editor::showVibratoEffect},
      {w.mnuVinyl, "Vinyl Stuff", [wp = &w] { wp->mnuVinyl_Click(); }},
      {w.mnuVocalRemover, "Vocal Reducer/ Remover ", [wp = &w] { wp->mnuVocalRemover_Click(); }},

      {w.mnuBandPass, "Band Pass", filter(101)},
      {w.mnuLowPass, "Low Pass", filter(102)},
      {w.mnuHighPass, "High Pass", filter(103)},
      {w.mnuLowShelf, "Low Shelf", filter(104)},
      {w.mnuHighShelf, "High Shelf", filter(105)},
      {w.mnuNotch, "Notch", filter(106)},
      {w.mnuPeakEQ, "Peak EQ", filter(107)},

      {w.mnuTools_Real, "&Tools", [wp = &w] { wp->mnuTools_Real_Click(); }},
      {w.mnuOpen_TextFile, "Open/ Convert TXT or RTF File to Audio", [wp = &w] { wp->mnuOpen_TextFile_Click(); }},
  };
}

// The order is that on the screen and not that of the button numbers: Button36 stands before
// Button35, and Button44 before Button43. Left edges rise by 360, from 1680 for the first of the
// 22 buttons to 1680 + 21 * 360 = 9240 for the last. A row has either an icon or a caption, with
// the other left empty.
std::vector<ToolbarButton> effectsRow(frmMainForm& w) {
  return {
      {w.Button29, w.mnuAmplify2, 1680, "", "amplify-down"},
      {w.Button31, w.mnuAmplify1, 2040, "", "amplify-up"},
      {w.Button32, w.mnuChorus, 2400, "", "chorus"},
      {w.Button33, w.mnuDelay, 2760, "", "delay"},
      {w.Button34, w.mnuEcho, 3120, "", "echo"},
      {w.Button36, w.mnuFade1, 3480, "", "fade-in"},
      {w.Button35, w.mnuFade2, 3840, "", "fade-out"},
      {w.Button37, w.mnuFadeFunction, 4200, "", "fade-auto"},
      {w.Button38, w.mnuInvert, 4560, "", "invert"},
      {w.Button39, w.noralize, 4920, "", "normalize"},
      {w.Button40, w.mnuReverb, 5280, "", "reverb"},
      {w.Button41, w.reverse, 5640, "", "reverse"},
      {w.Button42, w.mnuTimeShift, 6000, "", "time-shift"},
      {w.Button44, w.mnuVibrato, 6360, "Vib", ""},
      {w.Button43, w.mnuVocalRemover, 6720, "VR", ""},
      {w.Button45, w.mnuBandPass, 7080, "BP", ""},
      {w.Button46, w.mnuLowPass, 7440, "LP", ""},
      {w.Button47, w.mnuHighPass, 7800, "HP", ""},
      {w.Button48, w.mnuLowShelf, 8160, "LS", ""},
      {w.Button49, w.mnuHighShelf, 8520, "HS", ""},
      {w.Button50, w.mnuNotch, 8880, "N", ""},
      {w.Button51, w.mnuPeakEQ, 9240, "PEq", ""},
  };
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window as its helper windows see it

AudioEditor2& MainWindowHost::AudioEditor1() { return w_.editor(); }
// Stopping goes through the window's own Image3 handler, so helper windows and the button take the
// same path.
void MainWindowHost::Stop() { w_.Image3_Click(); }
void MainWindowHost::select_it() { w_.select_it(); }
// Gives only the first character of the stored drive text. The check comes first because at(0)
// needs a string that is not empty; without a stored drive the answer is C.
QChar MainWindowHost::strTempDrive() const { return w_.strTempDrive.isEmpty() ? QChar('C') : w_.strTempDrive.at(0); }
QString MainWindowHost::txtFile_Name() const { return w_.txtFile_Name.Text(); }
// This can differ from txtFile_Name: the save commands put the path from the dialog here before
// anything is written, and an empty one after a cancel, while the text box changes only once a
// file was written.
QString MainWindowHost::strFilePath() const { return w_.open.strFilePath; }

// The caller gets a pointer it does not own. The first two windows belong to the main window and
// are made on first use; the others come from their own shared holders.
Form* MainWindowHost::toolWindow(ToolWindow which) {
  switch (which) {
    case ToolWindow::CrackleFilter: return &w_.frmCrakleFilter();
    case ToolWindow::ClickRemover: return &w_.frmSpeed();
    case ToolWindow::Effects: return &editor::frmEffects.get();
    case ToolWindow::AlbumMaker: return &frmJoiner.get();
    case ToolWindow::VisualChopper: return &frmMarkers.get();
    case ToolWindow::SampleAndLoop: return &frmJoiner2.get();
    case ToolWindow::TimedRecording: return &frmSetup.get();
  }
  // Reached only by a value that is none of the cases above, so a new enumerator without a case
  // ends up here as null.
  return nullptr;
}

// Creates a helper window the first time it is asked for and returns the same one afterwards. The
// slot owns it, so the reference is good until the slot is reset or the main window goes away.
template <class F>
static F& once(std::unique_ptr<F>& slot, MainWindowHost& host) {
  if (!slot) slot = std::make_unique<F>(host);
  return *slot;
}

editor::filters::frmFilterForm& frmMainForm::frmFilter() { return once(frmFilter_, host_); }
editor::filters::frmWmeForm& frmMainForm::frmWme() { return once(frmWme_, host_); }
editor::filters::frmCrakleFilterForm& frmMainForm::frmCrakleFilter() { return once(frmCrakleFilter_, host_); }
editor::filters::frmSpeedForm& frmMainForm::frmSpeed() { return once(frmSpeed_, host_); }

// ---------------------------------------------------------------------------------------------
// Wiring and design

void frmMainForm::wireCommands() {
  // Before any effect window is touched.
  editor::setEffectHost(&host_);
  // A row with an empty command opens a submenu, and its Click is left alone. Three rows are like
  // that: mnuInsSilence, mnuStrech_wo and mnuStrech_with.
  for (MenuCommand& c : commandTable(*this))
    if (c.run) c.item.Click = c.run;
  for (ToolbarButton& b : effectsRow(*this)) {
    // The row is gone after the loop, so the handler captures the address of the menu item itself.
    // Click is looked up when the button is pressed, so a handler assigned to the item later is
    // used by the button as well.
    Menu* item = &b.item;
    b.button.Click = [item] { item->Click(); };
  }
}

void frmMainForm::designCommands() {
  for (MenuCommand& c : commandTable(*this)) c.item.setCaption(c.caption);
  mnuSelectAll.setShortcut("Ctrl+A");
  // These two items are hidden but still have a caption and a command from the table, so making
  // them visible is enough to bring them back.
  mnuDelSilence.setVisible(false);
  mnuVinyl.setVisible(false);
  for (ToolbarButton& b : effectsRow(*this)) {
    // The buttons are 375 wide and set 360 apart, so neighbours share 15 units: the first covers
    // 1680 to 2055 and the second starts at 2040. A change of width has to go with the left edges
    // in effectsRow.
    b.button.Move(b.left, 360, 375, 375);
    b.button.setCaption(b.caption);
    b.button.setIconName(b.icon);
  }
}

// ---------------------------------------------------------------------------------------------
// Commands

void frmMainForm::select_it() { builtin::selectIt(editor().Position()); }

void frmMainForm::mnuSelectAll_Click() { builtin::selectAll(editor().Position()); }

// Uses the one-slider window like many table entries, with code 30, but is a method of its own
// because the user must agree first. Any answer other than OK leaves without opening the window.
void frmMainForm::mnuTimeShift_Click() {
  if (MsgBox(kTimeShiftText, vbOKCancel | vbExclamation, "CAUTION!") != vbOK) return;
  editor::showOneSliderEffect(30);
}

void frmMainForm::mnuFadeFunction_Click() { builtin::autoFade(editor()); }

void frmMainForm::mnuTrim_Click() {
  AudioEditor2& ed = editor();
  // Checked before the question, so the user is not asked to confirm a trim that has nothing to
  // keep.
  if (!ed.Position().Selected()) {
    MsgBox("ERROR: Nothing selected.", vbOKOnly, App::Title());
    return;
  }
  if (MsgBox(kTrimText, vbOKCancel | vbInformation, "You sure?") != vbOK) return;
  // Copy, then a new 44100 Hz stereo document holding the copy: one step, so Undo brings back
  // the document as it was.
  if (ed.Copy() == 0) ed.ReplaceWithClipboard(44100, 2);
  AudioEditor1.sync();
}

// Stops first, then trims, so the samples are not cut while the editor is still running. Both
// mnuTrim2 and the hidden mnuDelSilence come here.
void frmMainForm::mnuTrim2_Click() {
  Image3_Click();
  builtin::trimSilence(editor());
}

void frmMainForm::mnuVocalRemover_Click() {
  if (MsgBox(kVocalText, vbOKCancel | vbInformation, "Vocal Reducer Info...") != vbOK) return;
  select_it();
  guarded([&] { Remove_Vocal(); });
  // Drops the selection once the removal is over, in a guarded call of its own.
  guarded([&] { editor().Position().setSelected(false); });
}

void frmMainForm::Remove_Vocal() { builtin::removeVocal(editor()); }

void frmMainForm::mnuOpen_TextFile_Click() {
  // The dialog object is shared with the open and save commands. Clearing the name matters because
  // a cancel raises no error here: an empty name afterwards is the only sign that nothing was
  // chosen.
  CommonDialog1.setFileName(QString());
  CommonDialog1.setDialogTitle(kTextFileTitle);
  CommonDialog1.setCancelError(false);
  CommonDialog1.setFilter(kTextFileFilter);
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  if (!path.isEmpty()) OpenTextForSpeech(host_, path);
}

void frmMainForm::mnuTools_Real_Click() {
  // The tools window is given its hosts on every click, before its menu is shown. It takes two
  // arguments, and this window's host_ serves as both.
  frmToolsMenu->Attach(host_, host_);
  PopupMenu(frmToolsMenu->mnuTools);
}

void frmMainForm::mnuVinyl_Click() {
  frmToolsMenu->Attach(host_, host_);
  // Shows the menu of the same name that belongs to the tools window, not this form's own mnuVinyl
  // item.
  PopupMenu(frmToolsMenu->mnuVinyl);
}

}  // namespace quorvel
