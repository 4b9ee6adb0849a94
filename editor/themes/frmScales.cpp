// frmScales: the scale view window.
#include "editor/themes/frmScales.h"

#include "components/editor/AudioEditor2.h"

using namespace platform::ui;

namespace themes {

// The index bound here is the control's own, starting at 1, and is passed on unchanged as the
// scale type.
frmScalesForm::frmScalesForm() : Form("frmScales") {
  opHStype.bind(&OptionButton::Click, [this](int Index) { opHStype_Click(Index); });
  opVStype.bind(&OptionButton::Click, [this](int Index) { opVStype_Click(Index); });
}

void frmScalesForm::Design() {
  setCaption(" - Scale View/ Type...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(5805, 2115);
  Frame5.Move(120, 120, 2685, 1875);
  Frame5.setCaption("Horizontal scale");
  Frame4.Move(3000, 120, 2685, 1875);
  Frame4.setCaption("Vertical scale");
  // Captions count from 0 but the option buttons from 1, hence h[i - 1]. The button index doubles
  // as the ruler's type number, so reordering captions alone would mislabel the types.
  const char* h[] = {"Samples", "Millisecond"};
  for (int i = 1; i <= 2; ++i) {
    opHStype[i].Move(480, 360 + 360 * i, 1935, 255);
    opHStype[i].setCaption(h[i - 1]);
  }
  const char* v[] = {"Samples", "Normal Value", "dB Value"};
  for (int i = 1; i <= 3; ++i) {
    opVStype[i].Move(360, 360 + 360 * i, 2055, 255);
    opVStype[i].setCaption(v[i - 1]);
  }
  for (Control* c : std::initializer_list<Control*>{&Frame5, &Frame4, &opHStype[1], &opHStype[2], &opVStype[1],
                                                     &opVStype[2], &opVStype[3]})
    c->setForeColor(0);
}

void frmScalesForm::open(editor::EffectHost& host) {
  // Set before Show because Form_Load reads the editor through it and returns early while it is
  // null.
  host_ = &host;
  if (Loaded()) Form_Load();  // already open: show the editor's types again
  Show();
}

// Shows the rulers' types; a type the window does not offer selects nothing.
void frmScalesForm::Form_Load() {
  if (!host_) return;
  // While this is set the click handlers do nothing, so a Click raised by setValue cannot write a
  // type back to the ruler being read.
  loading_ = true;
  AudioEditor2& ed = host_->AudioEditor1();
  const int h = ed.HorizontalScale().ScaleType(), v = ed.VerticalScale().ScaleType();
  // Sets both buttons, so a type of 2 clears the first and selects the second.
  for (int i = 1; i <= 2; ++i) opHStype[i].setValue(i == h);
  for (int i = 1; i <= 3; ++i) opVStype[i].setValue(i == v);
  loading_ = false;
}

void frmScalesForm::Form_Activate() { SetWindowTopMost(hWnd(), -1); }

// Writes straight to the ruler, so there is nothing to confirm or undo when the window closes.
void frmScalesForm::opHStype_Click(int Index) {
  if (!loading_ && host_) host_->AudioEditor1().HorizontalScale().setScaleType(Index);
}

void frmScalesForm::opVStype_Click(int Index) {
  if (!loading_ && host_) host_->AudioEditor1().VerticalScale().setScaleType(Index);
}

}  // namespace themes
