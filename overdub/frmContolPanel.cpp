/*
 * Lets the user mix one whole deck into the other at a chosen balance. The timer turns the two
 * tick boxes into a single choice by disabling frames, and the button handler reads frames and
 * boxes together to pick the target. The slider value becomes two percentages, kept in the form
 * for mixInto to read, so they must be set before it is called. The decks' editors do the work and
 * report failure by a nonzero code.
 */
#include "overdub/frmContolPanel.h"

#include "components/audio/Decoder.h"
#include "components/editor/AudioEditor2.h"
#include "components/editor/BuiltInEffects.h"
#include "overdub/frmMain.h"
#include "shared/Guarded.h"

namespace overdub {

namespace {

// Why the editor refused, in words.
QString mixFailureText(int rc) {
  switch (rc) {
    case audio::Busy: return "the deck is busy (recording or working)";
    case audio::WriteFailed: return "the work folder cannot be written";
    case audio::BadArgument: return "the decks' sounds do not fit together";
    default: return "error " + QString::number(rc);
  }
}

}  // namespace

// Slider 30 gives master 30 and source 60, a pair that adds up to 90. Two values are special: 90
// would leave source 0 and gets 10 instead, and the middle, 50, gives 100 and 100 rather than 50
// and 40.
MixLevels mixLevels(int v) {
  int16_t master = int16_t(v);
  int16_t source = int16_t(90 - master);
  if (source == 0) source = 10;
  if (master == 50) master = source = 100;
  return {master, source};
}

frmContolPanelForm::frmContolPanelForm() : Form("frmContolPanel") {
  BtnEnh2.Click = [this] { BtnEnh2_Click(); };
  BtnEnh18.Click = [this] { Unload(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmContolPanelForm::Design() {
  setCaption("Form1");
  setBorderStyle(vbBSNone);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(5910, 2700);
  Button1.Move(960, 120, 4155, 300);
  Button1.setCaption("Mixer Control");
  Button1.setFontBold(true);
  BtnEnh18.Move(5520, 120, 315, 300);
  BtnEnh18.setCaption("X");
  BtnEnh18.setToolTipText("Exit");
  Frame1.Move(120, 600, 2655, 735);
  Frame1.setCaption("Deck 1 (Master File):");
  Check1.Move(240, 360, 2295, 255);
  Check1.setCaption("Mix Deck2 (file) into Deck1");
  Frame2.Move(3120, 600, 2655, 735);
  Frame2.setCaption("Deck 2  (Master File):");
  Check4.Move(240, 360, 2295, 255);
  Check4.setCaption("Mix Deck1 (file) into Deck2");
  Label1.Move(600, 1440, 4575, 255);
  Label1.setCaption("What % of Volume do you want the Master file to have?");
  Label1.setAlignment(vbCenter);
  Label2.Move(120, 1800, 375, 255);
  Label2.setCaption("10%");
  Value_Slider.Move(720, 1800, 4455, 150);
  Value_Slider.setMin(10);
  Value_Slider.setMax(90);
  Value_Slider.setValue(50);
  Label3.Move(5280, 1800, 375, 255);
  Label3.setCaption("90%");
  BtnEnh2.Move(960, 2160, 3915, 300);
  BtnEnh2.setCaption("Mix'em...");
  BtnEnh2.setToolTipText("Mix selected...");
  Timer1.setInterval(100);
  Timer1.setEnabled(true);
}

void frmContolPanelForm::Form_Load() {
  enableDragMove(Button1);
  KeepOnTop(*this, true);
}

// With Check1 ticked Frame2 is disabled, with Check4 ticked Frame1 is, and with neither ticked
// both are enabled. Check1 is tested first, so it wins should both be ticked within one interval.
void frmContolPanelForm::Timer1_Timer() {
  if (Check1.Value() == vbChecked) {
    Frame1.setEnabled(true);
    Frame2.setEnabled(false);
  } else if (Check4.Value() == vbChecked) {
    Frame1.setEnabled(false);
  } else {
    Frame1.setEnabled(true);
    Frame2.setEnabled(true);
  }
}

bool frmContolPanelForm::mixInto(int target, int source) {
  frmMainForm& w = *frmMain;
  ::AudioEditor2& from = w.deck(source).editor();
  ::AudioEditor2& to = w.deck(target).editor();
  // Tested before anything is copied, so an empty source leaves the target as it was.
  if (from.Position().TotalSamples() == 0) {
    MsgBox("Cannot mix: the source deck is empty", vbOKOnly, "Prundle");
    return false;
  }
  builtin::selectAll(from.Position());
  int rc = from.Copy();
  if (rc == 0) {
    builtin::selectAll(to.Position());
    if (to.Position().TotalSamples() == 0) {
      // An empty target has nothing to mix with, so it gets a new 44100 Hz stereo sound and the
      // copy is pasted in; the two percentages play no part here.
      to.New(44100, 2);
      w.deck(target).path.setText(QString());
      rc = to.Paste();
    } else {
      rc = to.Mix(nMasterPercent, nSourcePercent);
    }
  }
  if (rc == 0) return true;
  MsgBox("Cannot mix: " + mixFailureText(rc), vbOKOnly, "Prundle");
  return false;
}

// Nothing ticked says so and the panel stays; a mix that happened is reported, then both decks'
// selections are cleared and the panel goes.
void frmContolPanelForm::BtnEnh2_Click() {
  // A tick counts only while its frame is enabled. Should both count because the timer has not
  // ticked yet, deck 1 is the target.
  const bool toDeck1 = Frame1.Enabled() && Check1.Value() == vbChecked;
  const bool toDeck2 = Frame2.Enabled() && Check4.Value() == vbChecked;
  if (!toDeck1 && !toDeck2) {
    MsgBox("Please tick the deck to mix into.", vbOKOnly, "Prundle");
    return;
  }
  const MixLevels l = mixLevels(Value_Slider.Value());
  nMasterPercent = l.master;
  nSourcePercent = l.source;
  Timer1.setEnabled(false);
  const bool mixed = toDeck1 ? mixInto(1, 2) : mixInto(2, 1);
  if (mixed)
    MsgBox("You can now 'Play', 'Refine' or 'Save As' the mixed file in the Deck you selected...", vbOKOnly,
           "Prundle");
  frmMainForm& w = *frmMain;
  // Reached after a failed mix too, since mixInto may have selected whole decks by then.
  guarded([&] { w.deck(1).editor().Position().setSelected(false); });
  guarded([&] { w.deck(2).editor().Position().setSelected(false); });
  Unload();
}

}  // namespace overdub
