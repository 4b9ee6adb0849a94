/*
 * Asks for a sample rate and channel count and has the main window's editor convert the open
 * document to them. Loading starts from the document's present values, each click on an option
 * button updates lngSampleRate or Chan, and OK passes the two numbers on. Cancel unloads without
 * touching the document.
 */
#include "editor/main/frmConvert_Just.h"

#include "editor/main/SaveChoices.h"
#include "editor/main/frmMain.h"

namespace quorvel {

frmConvert_JustForm::frmConvert_JustForm() : Form("frmConvert_Just") {
  opFq.bind(&OptionButton::Click, [this](int Index) { lngSampleRate = kRateButtons[size_t(Index)]; });
  opCh.bind(&OptionButton::Click, [this](int Index) { Chan = Index == 0 ? 1 : 2; });
  cmdOk.Click = [this] { cmdOk_Click(); };
  cmdCancel.Click = [this] { Unload(); };
}

void frmConvert_JustForm::Design() {
  setCaption("Convert Sample Type");
  setBorderStyle(vbFixedDialog);
  setShowInTaskbar(false);
  setClientSize(5400, 3900);
  fraFreq.Move(120, 120, 2400, 2800);
  fraFreq.setCaption("Frequency (Hz)");
  for (int i = 0; i < 10; ++i) {
    opFq[i].setCaption(QString::number(kRateButtons[size_t(i)]));
    // Button 1 lands at 240 and button 9 at 240 + 270 * 8 = 2400, inside the frame's 2800. Button
    // 0 would land at -30, so it is hidden and moved away below.
    opFq[i].Move(180, 240 + 270 * (i - 1), 1800, 255);
  }
  opFq[0].setVisible(false);
  opFq[0].Move(-3000, 0, 1800, 255);
  fraCh.Move(2640, 120, 2640, 1000);
  fraCh.setCaption("Channels");
  opCh[0].setCaption("Mono");
  opCh[0].Move(180, 300, 1100, 300);
  opCh[1].setCaption("Stereo");
  opCh[1].Move(1320, 300, 1100, 300);
  cmdCancel.Move(2640, 1320, 1200, 420);
  cmdCancel.setCaption("Cancel");
  cmdOk.Move(4080, 1320, 1200, 420);
  cmdOk.setCaption("OK");
  Label1.Move(120, 3000, 5160, 420);
  Label1.setFontBold(true);
  Label1.setForeColor(RGB(255, 0, 0));
  Label1.setCaption("IMPORTANT: the conversion will be in in a \"temporary state\".");
  Label2.Move(120, 3420, 5160, 420);
  Label2.setCaption("If you plan to save conversion.. select to SAVE AS as opposed to SAVE !");
}

void frmConvert_JustForm::Form_Load() {
  AudioEditor2& ed = frmMain->editor();
  lngSampleRate = ed.FileInfo().SampleRate();
  Chan = ed.FileInfo().Channels();
  // A rate with no button selects none and stays as it is.
  const int button = rateButtonFor(lngSampleRate);
  if (button >= 0) opFq[button].setValue(true);
  // Another channel count selects neither button, and Chan keeps it.
  if (Chan == 1) opCh[0].setValue(true);
  else if (Chan == 2) opCh[1].setValue(true);
}

void frmConvert_JustForm::cmdOk_Click() {
  // Copied before Unload, so the conversion does not depend on the form's state afterwards.
  const int rate = lngSampleRate, channels = Chan;
  Unload();
  frmMain->editor().ConvertFormat(rate, channels);
}

}  // namespace quorvel
