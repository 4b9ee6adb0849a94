/*
 * Repeats one loop file in the editor's document and lets the user hear the result beforehand.
 * BtnEnh2 loads the file into player 0, whose measured duration gives the displayed total and, in
 * mix mode, the spacing of the copies. Button1 repeats the loop through SoundDone events, with
 * play_loop and number_plays as the state between them. Button3 hands over to insertLoop or
 * mixLoop by loop_mode and unloads the window on success. Attach must come before Button3 or the
 * mix option can work, and Form_Load before anything that uses the player.
 */
#include "editor/tools/joiner/frmJoiner2.h"

#include "components/editor/AudioEditor2.h"
#include "components/player/Amp3dj.h"
#include "editor/tools/joiner/LoopCount.h"
#include "editor/tools/joiner/frmJoiner.h"

#include <QObject>
#include <cmath>
#include <exception>
#include <limits>

namespace quorvel {

namespace {
const QString kUnknownError = QStringLiteral("Unknown ERROR - action cancelled.");
const QString kNeedsSound =
    QStringLiteral("For this function to work - a file must be loaded within the waveform - none is detected.");
const QString kInsertHelp =
    QStringLiteral("This will clear the waveform and create a new file (loop the number of times selected).");
const QString kMixHelp =
    QStringLiteral("This will mix the file (number of times selected) into the file that is loaded within the waveform.");
const QString kNoLoopFile = QStringLiteral("Select the file to loop first.");
const QString kNewDocumentCaption = QStringLiteral("Quorvel PRO v2018.1");
constexpr int kNewRate = 44100;
constexpr int kNewChannels = 2;
constexpr float kFullLevel = 100.0f;

// n plays of a loop of `ms`, kept inside the player's 32-bit time range.
int32_t totalLength(int32_t ms, double n) {
  // A negative count gives 0, and 60 plays of 2000 ms give 120000. An hour played 1000 times would
  // be 3600000000, past the 32-bit limit of 2147483647, so it is held there; converting it
  // directly would be undefined.
  const double total = std::max(0.0, double(ms) * n);
  return total >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(total);
}
}  // namespace

frmJoiner2Form::frmJoiner2Form() : Form("frmJoiner2") {
  BtnEnh2.Click = [this] { BtnEnh2_Click(); };
  Combo1.Click = [this] { Combo1_Click(); };
  Option1.Click = [this] { Option1_Click(); };
  Option2.Click = [this] { Option2_Click(); };
  Label5.Click = [this] { Label5_Click(); };
  Label6.Click = [this] { Label6_Click(); };
  Image5.Click = [this] { Image5_Click(); };
  Image3.Click = [this] { Image3_Click(); };
  Button1.Click = [this] { Button1_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  Button4.Click = [this] { Button4_Click(); };
}

// Defined here, where Amp3dj is a complete type: the header merely declares it, and unique_ptr
// needs the full type to delete it.
frmJoiner2Form::~frmJoiner2Form() = default;

void frmJoiner2Form::Design() {
  setCaption("Sample & Loop");
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(4695, 4455);
  Label1.Move(120, 180, 2535, 255);
  Label1.setCaption("Select File to Loop:");
  BtnEnh2.Move(2760, 120, 495, 315);
  BtnEnh2.setCaption("...");
  Label2.Move(120, 600, 2535, 255);
  Label2.setCaption("Number of Times to Loop:");
  Combo1.Move(2760, 540, 1215, 315);
  Combo1.setStyle(vbComboDropdown);
  Frame2.Move(120, 1020, 4455, 735);
  Frame2.setCaption("Play File to Test: ");
  Image5.Move(120, 300, 375, 375);
  Image5.setToolTipText("Play the file");
  Image5.setIconName("play");
  Image3.Move(600, 300, 375, 375);
  Image3.setToolTipText("Stop");
  Image3.setIconName("stop");
  Label3.Move(1200, 360, 3015, 255);
  Frame3.Move(120, 1860, 4455, 735);
  Frame3.setCaption("Play Loop to Test: ");
  Button1.Move(120, 300, 375, 375);
  Button1.setToolTipText("Play the loop");
  Button1.setIconName("loop");
  Button2.Move(600, 300, 375, 375);
  Button2.setToolTipText("Stop");
  Button2.setIconName("stop");
  Label4.Move(1200, 360, 3015, 255);
  Frame1.Move(120, 2700, 4455, 855);
  Frame1.setCaption("Method: ");
  Option1.Move(120, 300, 1215, 255);
  Option1.setCaption("Insert");
  Label5.Move(1380, 300, 255, 255);
  Label5.setCaption("?");
  Option2.Move(2160, 300, 1215, 255);
  Option2.setCaption("Mix");
  Label6.Move(3420, 300, 255, 255);
  Label6.setCaption("?");
  Button3.Move(1920, 3720, 1215, 495);
  Button3.setCaption("Do it!");
  Button4.Move(3240, 3720, 1215, 495);
  Button4.setCaption("Cancel");
}

void frmJoiner2Form::Form_Load() {
  // Cleared before the list is filled: with no file name Combo1_Click does nothing, so it cannot
  // reach the player, which is created further down.
  LoopFileName.clear();
  loop_mode = "insert";
  play_loop = false;
  number_plays = 0;
  Option1.setValue(true);
  for (const QString& entry : LoopCountEntries()) Combo1.AddItem(entry);
  Combo1.setText("60");
  KeepOnTop(*this, true);
  mp3player_ = std::make_unique<player::Amp3dj>();
  QObject::connect(mp3player_.get(), &player::Amp3dj::SoundDone, [this](short p) { mp3player_SoundDone(p); });
  mp3player_->InitPlayers(1, window(), 0, 0, 0, 0);
}

void frmJoiner2Form::Form_Unload(int&) {
  // Cleared first because reset empties the pointer before deleting the player; a SoundDone
  // arriving then returns early instead of restarting playback through a null pointer.
  play_loop = false;
  mp3player_.reset();
}

double frmJoiner2Form::RepeatCount() { return LeadingNumber(Combo1.Text()); }

// ---- the loop file ----

void frmJoiner2Form::BtnEnh2_Click() {
  try {
    CommonDialog1.setFileName("");
    CommonDialog1.setDialogTitle("Open ...");
    CommonDialog1.setCancelError(false);
    CommonDialog1.setFilter(JoinerOpenFilter());
    CommonDialog1.setFilterIndex(1);
    CommonDialog1.ShowOpen();
    const QString path = CommonDialog1.FileName();
    if (path.isEmpty()) return;
    chooseLoopFile(path);
  } catch (const std::exception&) {
    MsgBox(kUnknownError, vbOKOnly);
  }
}

void frmJoiner2Form::chooseLoopFile(const QString& path) {
  LoopFileName = path;
  // The load has to come before both captions, as they show the duration of whatever player 0
  // holds.
  mp3player_->StopSound(0);
  mp3player_->LoadSound(0, LoopFileName);
  Label3.setCaption(mp3player_->GetDurationString(0));
  showTotalLength();
}

void frmJoiner2Form::showTotalLength() {
  const int32_t total = totalLength(mp3player_->GetDuration(0), RepeatCount());
  Label4.setCaption(mp3player_->FormatTimeSeparated(total, 1, 1, ":", ":", 3));
}

void frmJoiner2Form::Combo1_Click() {
  if (!LoopFileName.isEmpty()) showTotalLength();
}

// ---- method ----

bool frmJoiner2Form::soundLoaded() { return host_ && host_->AudioEditor1().Position().TotalSamples() != 0; }

void frmJoiner2Form::Option1_Click() { loop_mode = "insert"; }

void frmJoiner2Form::Option2_Click() {
  if (soundLoaded())
    loop_mode = "mix";
  else
    MsgBox(kNeedsSound, vbOKOnly);
}

void frmJoiner2Form::Label5_Click() { MsgBox(kInsertHelp, vbOKOnly); }
void frmJoiner2Form::Label6_Click() { MsgBox(kMixHelp, vbOKOnly); }

// ---- listening ----

void frmJoiner2Form::Image5_Click() {
  // Shared by the single play, the start of the loop test and the restarts between passes. It
  // leaves play_loop alone, so that flag decides in SoundDone whether another pass follows.
  mp3player_->StopSound(0);
  mp3player_->LoadSound(0, LoopFileName);
  mp3player_->PlaySound(0);
}

void frmJoiner2Form::Image3_Click() { mp3player_->StopSound(0); }

void frmJoiner2Form::Button1_Click() {
  number_plays = 0;
  play_loop = true;
  Image5_Click();
}

void frmJoiner2Form::Button2_Click() {
  // Cleared before the stop, so a SoundDone caused by stopping does not start the next pass.
  play_loop = false;
  Image3_Click();
}

void frmJoiner2Form::mp3player_SoundDone(short) {
  if (!play_loop) return;
  // An endless test (n never reached) keeps playing with the counter held at its top.
  if (number_plays < std::numeric_limits<int16_t>::max()) ++number_plays;
  // The count is read afresh after each pass. With 3 in the box the file restarts after passes 1
  // and 2 and ends after the third; 0 or 2.5 never equals a whole count from 1 up, so the test
  // runs until stopped.
  if (double(number_plays) != RepeatCount()) {
    Image5_Click();
  } else {
    number_plays = 0;
    play_loop = false;
  }
}

// ---- Do it! ----

void frmJoiner2Form::Button3_Click() {
  if (!host_) return;
  if (LoopFileName.isEmpty()) {
    MsgBox(kNoLoopFile, vbOKOnly);
    return;
  }
  bool done = false;
  if (loop_mode == "mix") {
    // Checked again, as the document may have been emptied since Mix was chosen.
    if (!soundLoaded()) {
      MsgBox(kNeedsSound, vbOKOnly);
      return;
    }
    done = mixLoop();
  } else {
    done = insertLoop();
  }
  if (!done) {
    MsgBox(kUnknownError, vbOKOnly);
    return;
  }
  Unload();
}

void frmJoiner2Form::Button4_Click() { Unload(); }

void frmJoiner2Form::announceNewDocument() {
  if (!main_) return;
  main_->setMainCaption(kNewDocumentCaption);
  // Clears the old file's path so that it does not stay attached to the new content.
  main_->setTxtFile_Name("");
}

// The first copy is opened before the old document goes, so a loop file the editor cannot read
// leaves the user's sound as it was.
bool frmJoiner2Form::insertLoop() {
  AudioEditor2& ed = host_->AudioEditor1();
  const int passes = LoopPasses(RepeatCount());
  // A count below 1 asks for an empty document: the old sound is replaced and the result is
  // success.
  if (passes == 0) {
    ed.New(kNewRate, kNewChannels);
    announceNewDocument();
    return true;
  }
  DoEvents();
  if (ed.Open(LoopFileName) < 0) return false;
  announceNewDocument();
  // Starts at 1 because Open already supplied the first copy: a count of 4 means one open and
  // three pastes. A paste that fails returns false with the earlier copies left in place.
  for (int i = 1; i < passes; ++i) {
    DoEvents();
    if (ed.PasteFromFile(LoopFileName) < 0) return false;
    DoEvents();
  }
  return true;
}

// Copy k starts at k × L, L being the loop's length as the player measured it.
bool frmJoiner2Form::mixLoop() {
  AudioEditor2& ed = host_->AudioEditor1();
  EditorPosition& pos = ed.Position();
  DoEvents();
  const int64_t L = pos.SecToSamples(mp3player_->GetDuration(0));
  // Without a positive length the copies could not be spaced out, so nothing is mixed.
  if (L <= 0) return false;
  pos.setSelected(false);  // the mix starts at the cursor only with nothing selected
  // A count below 1 gives no passes: nothing is mixed and the result is still success.
  const int passes = LoopPasses(RepeatCount());
  for (int i = 0; i < passes; ++i) {
    DoEvents();
    if (i == 0) {
      pos.setCurrentPosition(0);
      if (ed.MixFromFile(kFullLevel, LoopFileName, kFullLevel) < 0) return false;
    } else {
      // With L at 22050 samples the copies start at 0, 22050, 44100 and so on.
      pos.setCurrentPosition(int64_t(i) * L);
      DoEvents();
      if (ed.MixFromFile(kFullLevel, LoopFileName, kFullLevel) < 0) return false;
      DoEvents();
    }
  }
  DoEvents();
  return true;
}

}  // namespace quorvel
