/*
 * Moves a selection through the document in a loop on the window's own thread, pumping events so
 * that the buttons and slider keep working. The click handlers therefore run inside the loop of
 * Command1_Click and speak to it through position_ and stopRequested_. Whichever way the loop
 * ends, endSweep takes the selection away.
 */
#include "editor/filters/frmSpeed.h"

#include "components/editor/AudioEditor2.h"

namespace editor::filters {

frmSpeedForm::frmSpeedForm(EffectHost& host) : Form("frmSpeed"), host_(host) {
  Slider1.Change = [this] { Slider1_Change(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

void frmSpeedForm::Design() {
  setCaption("Click remover...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(4680, 2130);
  lblSlower.Move(120, 180, 600, 255);
  lblSlower.setCaption("Slower");
  Slider1.Move(720, 120, 3240, 375);
  Slider1.setMin(10);
  Slider1.setMax(1000);
  Slider1.setValue(500);
  Slider1.setSmallChange(1);
  Slider1.setLargeChange(5);
  Slider1.setTickStyle(sldNoTicks);
  lblFaster.Move(3990, 180, 600, 255);
  lblFaster.setCaption("Faster");
  Text1.Move(1920, 600, 840, 285);
  Text1.setText("500");
  Text1.setEnabled(false);
  Text1.setAlignment(vbCenter);
  Text1.setBackColor(vbButtonFace);
  Command1.Move(120, 1020, 1335, 375);
  Command1.setCaption("Start");
  Command3.Move(1560, 1020, 1695, 375);
  Command3.setCaption("Delete Selected Click");
  Command2.Move(3360, 1020, 1215, 375);
  Command2.setCaption("Stop");
  lblNote.Move(120, 1560, 4455, 435);
  lblNote.setCaption("Note: to change the cursor speed - stop then adjust the slider then restart.");
  lblNote.setWordWrap(true);
}

void frmSpeedForm::Form_Load() { KeepOnTop(*this, true); }

// Closing the window during a sweep raises the same flag as Stop, so the loop ends. Cancel is left
// alone and the close goes ahead.
void frmSpeedForm::Form_Unload(int&) { stopRequested_ = true; }

void frmSpeedForm::readStep() { my_step = Slider1.Value(); }

void frmSpeedForm::Slider1_Change() {
  readStep();
  Text1.setText(QString::number(my_step));
}

// Position 20000 selects 20000 to 30000. At a step of 500, neighbouring selections overlap by 9500
// samples, so a click stays inside for several passes.
void frmSpeedForm::selectAt(AudioEditor2& editor, int64_t position) {
  EditorPosition& p = editor.Position();
  p.setSelected(true);
  p.setStartSelect(position);
  p.setEndSelect(position + kSweptSamples);
}

void frmSpeedForm::endSweep(AudioEditor2& editor) {
  editor.Position().setSelected(false);
  editor.Position().setStartSelect(0);
  position_ = 0;
}

// One sweep runs at a time: Start while it runs is passed over.
void frmSpeedForm::Command1_Click() {
  // DoEvents can deliver a second Start click while the loop is still running; a nested sweep
  // would share position_ and the flags with it.
  if (sweeping_) return;
  readStep();
  // The stride is fixed for the whole sweep. Moving the slider later changes my_step and the box
  // only, which is why the note asks for a restart.
  const int64_t step = my_step;
  AudioEditor2& editor = host_.AudioEditor1();
  const int64_t last = editor.Position().TotalSamples();
  sweeping_ = true;
  stopRequested_ = false;
  // With 44100 samples and a step of 500 the positions run from 0 to 44000, 89 passes. The
  // slider's minimum of 10 keeps the step above zero, so the loop advances.
  for (position_ = 0; position_ <= last && !stopRequested_; position_ += step) {
    readStep();
    DoEvents();
    if (!Loaded()) break;  // the window was closed meanwhile
    selectAt(editor, position_);
    DoEvents();
    // The second DoEvents can close the window too, so this is checked again before Slider1_Change
    // touches the controls.
    if (!Loaded()) break;
    Slider1_Change();
  }
  sweeping_ = false;
  endSweep(editor);
}

// Moves the position to the end and raises the flag; the loop tests both once its current pass is
// over.
void frmSpeedForm::Command2_Click() {
  if (!sweeping_) return;
  position_ = host_.AudioEditor1().Position().TotalSamples();
  stopRequested_ = true;
}

void frmSpeedForm::Command3_Click() {
  AudioEditor2& editor = host_.AudioEditor1();
  editor.SetFocus();
  editor.DeleteSelect();
}

}  // namespace editor::filters
