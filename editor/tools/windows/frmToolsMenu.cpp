/*
 * Connects the entries of the tools menu to their actions. The constructor gives each entry a
 * click handler of one of three kinds: start a program by its file name, show a tool window
 * obtained from tools_, or run a handler that asks a question, prepares an effect or changes the
 * speed of the loaded sound. Starting programs works without Attach, while the window and speed
 * entries do nothing until it has supplied tools_ and host_. Handlers read these pointers at the
 * click, so Attach may follow construction.
 */
#include "editor/tools/windows/frmToolsMenu.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "editor/tools/windows/ToolsLauncher.h"

namespace quorvel {

namespace {
// Defined before the texts below because they are built from it, and initialisation runs from top
// to bottom.
const QString kCrLf = QStringLiteral("\r\n");

const QString kAlbumMakerText = QStringLiteral("This tool uses the editor to load selected files.") + kCrLf +
                                "If any file is currently loaded - it will be included as the first file." +
                                kCrLf + kCrLf + "Ready?  ";

const QString kClickRemovalText =
    QStringLiteral("This function requires some action and understanding on your part.") + kCrLf + kCrLf +
    "Have you read the Help (or reviewed the tutorial video) and ready to begin?  ";

const QString kHalfSpeedText =
    QStringLiteral("This function requies LOT'S of computer power!") + kCrLf + kCrLf +
    "If you are working on a file that is more then approx. 15 mins long this action may crash the "
    "software and all work will be lost." +
    kCrLf + kCrLf + "A 'work a round' would be to split the file before proceeding." + kCrLf + kCrLf +
    "Proceed?  ";
}  // namespace

frmToolsMenuForm::frmToolsMenuForm() : Form("frmToolsMenu") {
  // The file names are independent of the captions set in Design: mnuUlbrane, for example, reads
  // "Playlist Player and Manager" but starts Ulbrane.exe.
  startOn(mnuKalveth, "Kalveth.exe");
  startOn(mnuTessomar, "Tessomar.exe");
  startOn(mnuConverter, "converter.exe");
  startOn(mnuDiscBurner, "DiscBurner.exe");
  startOn(mnuRipper, "ripper.exe");
  startOn(mnuLabelMaker, "DiscLabeler.exe");
  startOn(mnuCoverMaker, "DiscCoverDesigner.exe");
  startOn(mnuTrellic, "Trellic.exe");
  startOn(mnuZentova, "Zentova.exe");
  startOn(mnuFestoran, "Festoran.exe");
  startOn(mnuOrsinade, "Orsinade.exe");
  startOn(mnuUlbrane, "Ulbrane.exe");
  startOn(mnuPlenvic, "Plenvic.exe");
  startOn(mnuPrundle, "Prundle.exe");
  startOn(mnuSorvanne, "Sorvanne.exe");
  startOn(mnuHaldrune, "Haldrune.exe");
  startOn(mnuWembrick, "Wembrick.exe");
  startOn(mnuMorquel, "Morquel.exe");
  // These entries open a window of the editor without asking first.
  showOn(mnuFileChopper, ToolWindow::VisualChopper);
  showOn(mnuSampleLoop, ToolWindow::SampleAndLoop);
  showOn(mnuTimedRecording, ToolWindow::TimedRecording);
  showOn(mnuCrackle, ToolWindow::CrackleFilter);
  // These entries need more than one fixed action, so each has its own method.
  mnuAlbumMaker.Click = [this] { mnuAlbumMaker_Click(); };
  mnuClickRemoval.Click = [this] { mnuClickRemoval_Click(); };
  mnuNormalize.Click = [this] { mnuNormalize_Click(); };
  mnuHalfSpeed.Click = [this] { mnuHalfSpeed_Click(); };
  mnu78Convert.Click = [this] { mnu78Convert_Click(); };
  mnuDoubleSpeed.Click = [this] { mnuDoubleSpeed_Click(); };
}

// Sets texts only. The nesting of the menus comes from the parent given to each Menu member in the
// class, so moving an entry means changing it there. An ampersand marks the access key, as the p
// in "Cho&ppers".
void frmToolsMenuForm::Design() {
  setCaption("frmToolsMenu");
  mnuTools.setCaption("&Tools");
  mnuConversion.setCaption("Audio File Conversion");
  mnuKalveth.setCaption("Kalveth");
  mnuTessomar.setCaption("Tessomar");
  mnuConverter.setCaption("converter");
  mnuCDTools.setCaption("CD Tools");
  mnuDiscBurner.setCaption("Disc Burner");
  mnuRipper.setCaption("ripper");
  mnuDiscArt.setCaption("Disc Labels and Covers");
  mnuLabelMaker.setCaption("Disc Label Maker");
  mnuCoverMaker.setCaption("Disc Cover Designer");
  mnuChoppers.setCaption("File Cho&ppers / Combining");
  mnuAlbumMaker.setCaption("Album maker");
  mnuFileChopper.setCaption("File Chopper (visual method  to split audio files: uses the Editor)");
  mnuSampleLoop.setCaption("Sample and Loop (uses the editor)");
  mnuTagging.setCaption("ID Tagging");
  mnuTrellic.setCaption("Trellic");
  mnuZentova.setCaption("Zentova");
  mnuPlayers.setCaption("Players/ Playlist Managment");
  mnuFestoran.setCaption("Festoran");
  mnuOrsinade.setCaption("Orsinade");
  mnuUlbrane.setCaption("Playlist Player and Manager");
  mnuPlenvic.setCaption("Plenvic");
  mnuRecorders.setCaption("Recorders - Specialized ");
  mnuPrundle.setCaption("Prundle");
  mnuSorvanne.setCaption("Sorvanne");
  mnuHaldrune.setCaption("Haldrune");
  mnuTimedRecording.setCaption("Timed Recording (within the editor)");
  mnuWembrick.setCaption("Wembrick Recorder (Wins Vista, 7, 8 and 10 only!)");
  mnuVinyl.setCaption("Vinyl Stuff");
  mnuCrackle.setCaption("Minimize crackle and hiss");
  mnuNormalize.setCaption("Normalize volume");
  mnuBigClicks.setCaption("Remove big clicks");
  mnuClickRemoval.setCaption("Start 'big click' removal scrolling ");
  mnuSpeedDecode.setCaption("Speed Decode");
  mnuHalfSpeed.setCaption("1/2 speed Convert - 50% of original speed");
  mnu78Convert.setCaption("78 Convert - use to convert to 78 RPM if recorded as 45");
  mnuDoubleSpeed.setCaption("2X speed Convert - doubles current speed");
  mnuMorquel.setCaption("Morquel");
}

void frmToolsMenuForm::startOn(Menu& item, const QString& exeName) {
  // The name is captured by value: the parameter refers to a temporary QString made from the
  // literal, which is gone long before the click.
  item.Click = [exeName] { tools::StartProgramQuietly(exeName); };
}

void frmToolsMenuForm::showOn(Menu& item, ToolWindow which) {
  // Captures the form and not tools_, which is still null when the constructor runs; showTool
  // looks it up at the click.
  item.Click = [this, which] { showTool(which); };
}

void frmToolsMenuForm::showTool(ToolWindow which) {
  if (!tools_) return;
  // The host may return no window for a tool, in which case the click has no effect.
  if (Form* f = tools_->toolWindow(which)) f->Show();
}

void frmToolsMenuForm::mnuAlbumMaker_Click() {
  // The second button is the default, so pressing Enter answers No and the loaded file is not
  // drawn into an album by accident.
  if (MsgBox(kAlbumMakerText, vbYesNo | vbExclamation | vbDefaultButton2, "Conformation") == vbYes)
    showTool(ToolWindow::AlbumMaker);
}

void frmToolsMenuForm::mnuClickRemoval_Click() {
  // No default button is named here, so Yes, the first one, has the focus.
  if (MsgBox(kClickRemovalText, vbYesNo | vbQuestion, "Ready?") == vbYes) showTool(ToolWindow::ClickRemover);
}

void frmToolsMenuForm::mnuNormalize_Click() {
  // The effect code is a global shared with the rest of the editor. It is set before the effects
  // window is requested and shown, so that code running at that point already finds the new value.
  editor::nEffectCode = 4;
  if (!tools_) return;
  Form* effects = tools_->toolWindow(ToolWindow::Effects);
  if (!effects) return;
  effects->Show();
  // Puts the word in front of the caption the window has after Show; "Effects" would become
  // "Normalize Effects".
  effects->setCaption("Normalize " + effects->Caption());
}

void frmToolsMenuForm::mnuHalfSpeed_Click() {
  // The only speed entry that asks first. Anything but OK, including closing the box, leaves the
  // sound unchanged.
  if (MsgBox(kHalfSpeedText, vbOKCancel | vbExclamation, "CAUTION!") != vbOK) return;
  speedConvert(tools::kHalfSpeedPercent);
}

void frmToolsMenuForm::mnu78Convert_Click() { speedConvert(tools::k45To78Percent); }

void frmToolsMenuForm::mnuDoubleSpeed_Click() { speedConvert(tools::kDoubleSpeedPercent); }

// Shared path of the three speed entries, which differ only in the percentage they pass. Without a
// host there is no editor to work on, and the call returns silently.
void frmToolsMenuForm::speedConvert(double percent) {
  if (!host_) return;
  AudioEditor2& editor = host_->AudioEditor1();
  // Gives ChangeRate a range to work on: an existing selection is kept, and only without one is
  // the whole sound selected.
  tools::SelectWholeSoundIfNone(editor);
  // Lets waiting window messages run, so the new selection can be drawn before the long work
  // starts. Other handlers of the program may run here too.
  DoEvents();
  editor.Transform().ChangeRate(percent);
  DoEvents();
}

}  // namespace quorvel
