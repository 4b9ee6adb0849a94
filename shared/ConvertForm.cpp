/*
 * Builds the shared conversion dialog and keeps its choices in step with its controls. The
 * constructor ties the controls to handlers that store the rate, channels and WAV bits, while
 * Design lays everything out. A derived window sets Freq and Chan, then has them marked and the
 * frame for its file ending shown. The lookup functions at the top work on the same tables as the
 * controls, so a table position is also a control position.
 */
#include "shared/ConvertForm.h"

#include <algorithm>

using namespace platform::ui;

// The index found is also the index in opFq: 44100 gives 8, and 44000 gives -1, as no nearest rate
// is looked for.
int rateButtonFor(int rate) {
  for (size_t i = 0; i < kRateButtons.size(); ++i)
    if (kRateButtons[i] == rate) return int(i);
  return -1;
}

// Compares whole texts, so "128" gives 9 while "128 bit" or "0128" gives -1.
int mp3PositionFor(const QString& text) {
  for (size_t i = 0; i < kMp3BitRates.size(); ++i)
    if (QString::number(kMp3BitRates[i]) == text) return int(i);
  return -1;
}

QString bitTip(int value) { return QString::number(value) + " bit"; }

QString cannotSaveText(const QString& path, int error) {
  return "Cannot save file " + path + " due to error " + QString::number(error);
}

ConvertFormBase::ConvertFormBase() : Form("frmConvert") {
  opFq.bind(&OptionButton::Click, [this](int Index) { Freq = kRateButtons[size_t(Index)]; });
  opCh.bind(&OptionButton::Click, [this](int Index) { Chan = Index == 0 ? 1 : 2; });
  // Change and Scroll share one handler, so the value text also follows the slider while it is
  // being dragged.
  sldrBitrate.Change = [this] { showBitRate(); };
  sldrBitrate.Scroll = [this] { showBitRate(); };
  Slider1.Change = [this] { showWavBits(); };
  Slider1.Scroll = [this] { showWavBits(); };
  // The call is virtual and is made at the click, so it reaches the OK of the derived window.
  cmdOk.Click = [this] { cmdOk_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void ConvertFormBase::Design() {
  setCaption("Save As - current sample type or convert...");
  setBorderStyle(vbFixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setClientSize(6600, 4200);
  fraFreq.Move(120, 120, 2400, 3000);
  fraFreq.setCaption("Frequency (Hz)");
  for (int i = 0; i < 10; ++i) {
    opFq[i].setCaption(QString::number(kRateButtons[size_t(i)]));
    // Option 1 sits at 240 and each next one 280 lower, down to 2480 for option 9. Option 0 would
    // land at -40, so it is hidden and moved away after the loop.
    opFq[i].Move(180, 240 + 280 * (i - 1), 1800, 270);
  }
  opFq[0].setVisible(false);
  opFq[0].Move(-3000, 0, 1800, 270);
  // Both bit-rate frames take the same place, so at most one may be visible; they start hidden
  // until showFrameFor picks one.
  fraMp3.Move(2640, 120, 3840, 1500);
  fraMp3.setCaption("Bitrate / Kbps (MP3 only):");
  fraWav.Move(2640, 120, 3840, 1500);
  fraWav.setCaption("Audio Sample Rate/ Bitrate (WAV only):");
  for (Label* l : {&lblMp3, &lblWav}) {
    l->Move(120, 300, 1300, 270);
    l->setCaption("Set bit-rate: ");
  }
  for (TextBox* t : {&Text2, &Text3}) {
    t->Move(1440, 270, 900, 300);
    t->setLocked(true);
    t->setFontBold(true);
  }
  sldrBitrate.Move(120, 720, 3600, 450);
  sldrBitrate.setMin(0);
  sldrBitrate.setMax(14);
  sldrBitrate.setLargeChange(2);
  Slider1.Move(120, 720, 3600, 450);
  Slider1.setMin(1);
  Slider1.setMax(2);
  // Position 2 means 16 bits, which matches the starting value of vBitsPerSample.
  Slider1.setValue(2);
  fraMp3.setVisible(false);
  fraWav.setVisible(false);
  fraCh.Move(2640, 1740, 3840, 900);
  fraCh.setCaption("Channels");
  opCh[0].setCaption("Mono");
  opCh[0].Move(180, 360, 1400, 300);
  opCh[1].setCaption("Stereo");
  opCh[1].Move(1800, 360, 1400, 300);
  cmdCancel.Move(2640, 2760, 1500, 420);
  cmdCancel.setCaption("Cancel");
  cmdOk.Move(4980, 2760, 1500, 420);
  cmdOk.setCaption("OK");
  lblSaveAs.Move(120, 3360, 900, 300);
  lblSaveAs.setCaption("Save As:");
  txtSaveAs.Move(1020, 3330, 5460, 300);
  txtSaveAs.setLocked(true);
  txtSaveAs.setFontBold(true);
}

void ConvertFormBase::Form_Unload(int&) { txtSaveAs.setText(QString()); }

// A Freq that holds no number reads as 0 and marks nothing, and a Chan of 0 leaves both channel
// options as they are.
void ConvertFormBase::markRateAndChannels() {
  const int button = rateButtonFor(Freq.toInt());
  if (button >= 0) opFq[button].setValue(true);
  if (Chan == 1) opCh[0].setValue(true);
  if (Chan == 2) opCh[1].setValue(true);
}

void ConvertFormBase::showFrameFor(const QString& ext) {
  if (ext == "wav") {
    fraMp3.setVisible(false);
    fraWav.setVisible(true);
  } else if (ext == "mp3") {
    fraWav.setVisible(false);
    fraMp3.setVisible(true);
  }
}

void ConvertFormBase::showBitRate() {
  // The clamp keeps the index inside the 15 entries whatever the slider reports.
  const int kbps = kMp3BitRates[size_t(std::clamp(sldrBitrate.Value(), 0, 14))];
  Text2.setText(QString::number(kbps));
  sldrBitrate.setToolTipText(bitTip(kbps));
}

// Besides showing the value this stores it in vBitsPerSample; showBitRate only shows its own.
void ConvertFormBase::showWavBits() {
  vBitsPerSample = wavBitsAt(Slider1.Value());
  Text3.setText(QString::number(vBitsPerSample));
  Slider1.setToolTipText(bitTip(vBitsPerSample));
}
