// frmMain: the row of common functions above the waveform, the editing commands its buttons share
// with the Edit and Zoom menus, and the window's key table.
#include "editor/main/Guarded.h"
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "editor/tools/markers/frmMarkersJust.h"
#include "platform/core/Paths.h"
#include "shared/MRegistry.h"
#include "shared/TimeText.h"

#include <QFileInfo>
#include <QUrl>

namespace quorvel {

namespace {

// The web items' pages are settings of Config, empty by default (then nothing opens); only web
// addresses go to the desktop's opener.
void openWebPage(const char* setting) {
  QString page;
  try {
    page = MRegistry::GetRegString(kAppKey, kConfigSection, setting, QString()).trimmed();
  } catch (...) {
    return;
  }
  OpenWebAddress(page);
}

// One button of the top row: its place (twips, in Frame2), its icon and what a click does.
struct RowButton {
  CommandButton& button;
  int left;
  const char* icon;
  std::function<void()> click;
};

std::vector<RowButton> topRow(frmMainForm& w) {
  auto* p = &w;
  return {
      {w.Button10, 1680, "open", [p] { p->mnuOpen_Click(); }},
      {w.Button2, 2520, "new", [p] { p->mnuNew_Click(); }},
      {w.Button8, 2880, "save", [p] { p->mnuSaveAs_Click(); }},
      {w.Image18, 3240, "cut", [p] { p->mnuCut_Click(); }},
      {w.Button4, 3600, "copy", [p] { p->mnuCopy_Click(); }},
      {w.Image31, 3960, "paste", [p] { p->mnuPaste_Click(); }},
      {w.Button3, 4320, "delete", [p] { p->mnuDeleteSelected_Click(); }},
      {w.Button22, 4920, "equalizer", [p] { p->Button22_Click(); }},
      {w.Button14, 5280, "marker-add", [p] { p->Button14_Click(); }},
      {w.Button15, 5640, "marker-clear", [p] { p->Button15_Click(); }},
      {w.Button12, 6120, "channel-right", [p] { p->setChannels(false, true); }},
      {w.Button11, 6480, "channel-left", [p] { p->setChannels(true, false); }},
      {w.Button13, 6840, "channel-both", [p] { p->setChannels(true, true); }},
      {w.Button18, 7320, "zoom-in", [p] { p->mnuZoomIn2.Click(); }},
      {w.Button17, 7680, "zoom-out", [p] { p->mnuZoomOut2.Click(); }},
      {w.Button9, 8040, "zoom-full", [p] { guarded([p] { p->editor().ZoomFull(); }); }},
      {w.Button5, 8400, "zoom-vertical", [p] { p->PopupMenu(p->mnuZoomOptions); }},
      {w.Image7, 8880, "undo", [p] { p->Image7_Click(); }},
      {w.Image4, 9240, "redo", [p] { p->Image4_Click(); }},
  };
}

// Narrow separators of the two rows (x positions; the last one is the effects row's).
constexpr int kSpacerLeft[] = {1560, 2760, 4320, 5160, 6000, 7200, 8760, 1560};

// Windows key codes of the key table.
enum Vk : int {
  kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46,
  kA = 65, kB = 66, kC = 67, kE = 69, kM = 77, kN = 78, kO = 79, kP = 80, kQ = 81, kR = 82,
  kS = 83, kV = 86, kX = 88, kY = 89, kZ = 90, kF1 = 112,
};

constexpr int kAny = -1;

// One row of the key table: key, modifier mask (kAny: not tested), condition, action.
struct KeyRow {
  int key;
  int shift;
  std::function<bool()> when;
  std::function<void()> run;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Design and wiring

void frmMainForm::designToolbar() {
  Button7.Move(0, 45, 1455, 375);
  Button7.setCaption("Common Functions:");
  Button1.Move(0, 360, 1575, 375);
  Button1.setCaption("Common Effects:");
  for (int i = 0; i < Spacer.Count(); ++i) {
    Spacer[i].Move(kSpacerLeft[i], i < 7 ? 45 : 360, 135, 375);
    Spacer[i].setCaption(QString());
    Spacer[i].setTabStop(false);
  }
  for (RowButton& b : topRow(*this)) {
    b.button.Move(b.left, 45, 375, 375);
    b.button.setCaption(QString());
    b.button.setIconName(b.icon);
  }
  List1.Move(2160, 85, 255, 225);
  Label2.Move(4680, 45, 255, 375);
  Label2.setCaption("::");
  Label2.setFontBold(true);
  Label2.setFontSize(13.5);
  // The editor lies above every control of the frame, so that it covers the rows when moved up.
  AudioEditor1.Move(0, 720, 9615, 4815);
  AudioEditor1.ZOrder(0);
}

void frmMainForm::wireToolbar() {
  for (RowButton& b : topRow(*this)) b.button.Click = b.click;
  Label2.Click = [this] { PopupMenu(mnuEdit); };

  mnuCopy.Click = [this] { mnuCopy_Click(); };
  mnuCut.Click = [this] { mnuCut_Click(); };
  mnuDeleteSelected.Click = [this] { mnuDeleteSelected_Click(); };
  mnuPaste.Click = [this] { mnuPaste_Click(); };
  mnuPasteFromWins.Click = [this] { mnuPasteFromWins_Click(); };
  mnuPasteFromFile.Click = [this] { mnuPasteFromFile_Click(); };
  mnuMix.Click = [this] { mnuMix_Click(); };
  mnuMixFromFile.Click = [this] { mnuMixFromFile_Click(); };
  mnuUndo2.Click = [this] { Image7_Click(); };
  mnuRedo2.Click = [this] { Image4_Click(); };
  mnuHelpBrowser.Click = [this] { mnuHelpBrowser_Click(); };
  mnuOnlineSupport.Click = [] { openWebPage("SupportPage"); };
  mnuTuts.Click = [] { openWebPage("TutorialsPage"); };
  mnuMembers.Click = [] { openWebPage("MembershipPage"); };
  mnuPublish.Click = [] {
    MsgBox("Publish your audio! Share your recordings with other listeners on our audio-sharing site.",
           vbOKOnly | vbInformation, App::Title());
    openWebPage("PublishPage");
  };

  mnuZoomIn2.Click = [this] { editor().ZoomIn(); };
  mnuZoomOut2.Click = [this] { editor().ZoomOut(); };
  const std::pair<Menu*, int> zooms[] = {
      {&mnuZoomNormal, 100}, {&mnuZoomVert25, 75}, {&mnuZoomVertical50, 50}, {&mnuZoomVert100, 0}};
  for (const auto& [item, level] : zooms) item->Click = [this, level = level] { editor().ZoomVertical(level); };
}

// ---------------------------------------------------------------------------------------------
// Editing commands: one procedure each, run by the menu, its shortcut, the button and the key.

void frmMainForm::mnuCopy_Click() { editor().Copy(); }
void frmMainForm::mnuCut_Click() { editor().Cut(); }
void frmMainForm::mnuDeleteSelected_Click() { guarded([&] { editor().DeleteSelect(); }); }
void frmMainForm::mnuPaste_Click() { editor().Paste(); }
void frmMainForm::mnuPasteFromWins_Click() { editor().PasteFromClipboard(); }

void frmMainForm::mnuPasteFromFile_Click() {
  const QString path = ShowDialog(1);
  DoEvents();
  if (!path.isEmpty()) editor().PasteFromFile(path);
  for (int i = 0; i < 4; ++i) DoEvents();
}

void frmMainForm::mnuMix_Click() {
  select_it();
  editor().Mix(100.0f, 100.0f);
}

void frmMainForm::mnuMixFromFile_Click() {
  CommonDialog1.setFileName(QString());
  CommonDialog1.setCancelError(false);
  CommonDialog1.setDialogTitle("Open ...");
  CommonDialog1.setFilter("Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3");
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  if (!path.isEmpty()) editor().MixFromFile(100.0f, path, 100.0f);
}

// The help program beside the editor; when it is missing nothing happens.
void frmMainForm::mnuHelpBrowser_Click() {
  const QString help = platform::paths::programFile(QStringLiteral("Quorvel_Help.EXE"));
  guarded([&] {
    if (QFileInfo(help).isFile()) StartExecutable(help, {});
  });
}

void frmMainForm::Image7_Click() {
  guarded([&] { editor().Undo(); });
  guarded([&] { editor().Position().setSelected(false); });
}

void frmMainForm::Image4_Click() {
  guarded([&] { editor().Redo(); });
  guarded([&] { editor().Position().setSelected(false); });
}

void frmMainForm::Button14_Click() {
  guarded([] { frmMarkersJust->Load(); });
  guarded([] { frmMarkersJust->Add(); });
}

void frmMainForm::Button15_Click() {
  guarded([] { frmMarkersJust->Load(); });
  guarded([] { frmMarkersJust->Clear(); });
}

void frmMainForm::setChannels(bool left, bool right) {
  EditorChannelSelection& ch = editor().ChannelSelection();
  ch.setChannel(1);
  ch.setChannelEnabled(left);
  ch.setChannel(2);
  ch.setChannelEnabled(right);
  ch.setRefresh(true);
}

void frmMainForm::Command14_Click() {
  EditorPosition& p = editor().Position();
  p.setCurrentPosition(p.CurrentPosition() - 1000);
}

void frmMainForm::Command13_Click() {
  EditorPosition& p = editor().Position();
  p.setCurrentPosition(p.CurrentPosition() + 1000);
}

void frmMainForm::setTime(int64_t ms) {
  TimeDisplay.setCaption(TimeText::ConvertMillisecondsToTime(int32_t(std::clamp<int64_t>(ms, 0, INT32_MAX)), true));
}

// ---------------------------------------------------------------------------------------------
// The key table. Every matching row runs, in order; Ctrl and Alt rows want exactly that modifier.
// The rows whose command changes the document keep the menus' guard: while the document plays or
// records they do nothing (the menus that carry them are disabled then).

void frmMainForm::Form_KeyDown(int& KeyCode, int Shift) {
  EditorPosition& pos = editor().Position();
  auto loaded = [&] { return pos.TotalSamples() != 0; };
  auto idle = [this] { return !bPlaying && !flgRecord; };
  auto always = [] { return true; };
  bool spaceTaken = false;
  const std::vector<KeyRow> rows = {
      {kSpace, kAny, loaded, [&] {
         if (bPlaying) space_stop();
         else Image5_Click();
         spaceTaken = true;
       }},
      {kM, kAny, always, [this] { Button14_Click(); }},
      // C clears the markers, but not when Ctrl or Alt is held: Ctrl+C copies.
      {kC, kAny, [Shift] { return (Shift & (vbCtrlMask | vbAltMask)) == 0; }, [this] { Button15_Click(); }},
      {kR, vbCtrlMask, [this] { return !bPlaying; }, [this] { Image54.Click(); }},
      {kB, vbAltMask, always, [this] { Image6_Click(); }},
      {kDelete, kAny, idle, [this] { mnuDeleteSelected_Click(); }},
      {kF1, kAny, always, [this] { mnuHelpBrowser_Click(); }},
      {kC, vbCtrlMask, always, [this] { mnuCopy_Click(); }},
      {kA, vbCtrlMask, always, [this] { mnuSelectAll_Click(); }},
      {kV, vbCtrlMask, idle, [this] { mnuPaste_Click(); }},
      {kX, vbCtrlMask, idle, [this] { mnuCut_Click(); }},
      {kN, vbCtrlMask, idle, [this] { mnuNew_Click(); }},
      {kO, vbCtrlMask, idle, [this] { mnuOpen_Click(); }},
      {kP, vbCtrlMask, always, [this] { mnuSaveAsImage_Click(); }},
      {kS, vbCtrlMask, idle, [this] { mnuSaveAs_Click(); }},
      {kZ, vbCtrlMask, idle, [this] { Image7_Click(); }},
      {kQ, vbAltMask, always, [this] { mnuExit_Click(); }},
      {kLeft, vbAltMask, always, [this] { Command14_Click(); }},
      {kRight, vbAltMask, always, [this] { Command13_Click(); }},
      {kLeft, vbCtrlMask, always, [&] {
         pos.setSelected(true);
         pos.setCurrentPosition(pos.CurrentPosition() - 1000);
       }},
      {kRight, vbCtrlMask, always, [&] {
         pos.setSelected(true);
         pos.setCurrentPosition(pos.CurrentPosition() + 1000);
       }},
      {kUp, vbCtrlMask, always, [&] { lngMarkStart = int32_t(pos.StartSelect()); }},
      {kDown, vbCtrlMask, always, [&] {
         pos.setSelected(true);
         pos.setEndSelect(pos.CurrentPosition());
         pos.setStartSelect(lngMarkStart);
       }},
      {kY, vbCtrlMask, idle, [this] { Image4_Click(); }},
      {kB, vbCtrlMask, always, [this] { Image8_Click(); }},
      {kE, vbCtrlMask, always, [this] { Image2_Click(); }},
  };
  const int key = KeyCode;
  bool ran = false;
  try {
    for (const KeyRow& r : rows) {
      if (r.key != key || (r.shift != kAny && r.shift != Shift)) continue;
      if (!r.when()) continue;
      ran = true;
      r.run();
      if (!Loaded()) return;  // Exit ended the window
    }
  } catch (...) {
    // A failing row ends this key press without a message.
  }
  // The key goes on to the focused control, except where that would do the row's work a second
  // time: Space pressing a focused button, Ctrl/Alt+arrows moving a focused slider as well.
  if (spaceTaken || (ran && (Shift & (vbCtrlMask | vbAltMask)))) KeyCode = 0;
}

}  // namespace quorvel
