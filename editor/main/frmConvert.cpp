#include "editor/main/frmConvert.h"

#include "editor/main/SaveChoices.h"
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "editor/tools/windows/frmIDMain.h"
#include "shared/MRegistry.h"
#include "shared/modPath.h"

namespace quorvel {

namespace {

QString stored(const char* name) { return MRegistry::GetRegString(kAppKey, kConfigSection, name, QString()); }
void store(const char* name, const QString& value) { MRegistry::SaveRegString(kAppKey, kConfigSection, name, value); }

}  // namespace

frmConvertForm::frmConvertForm() : Form("frmConvert") {
  opFq.bind(&OptionButton::Click, [this](int Index) { Freq = kRateButtons[size_t(Index)]; });
  opCh.bind(&OptionButton::Click, [this](int Index) { Chan = Index == 0 ? 1 : 2; });
  sldrBitrate.Change = [this] { showBitRate(); };
  sldrBitrate.Scroll = [this] { showBitRate(); };
  Slider1.Change = [this] { showWavBits(); };
  Slider1.Scroll = [this] { showWavBits(); };
  cmdOk.Click = [this] { cmdOk_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmConvertForm::Design() {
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
    opFq[i].Move(180, 240 + 280 * (i - 1), 1800, 270);
  }
  opFq[0].setVisible(false);
  opFq[0].Move(-3000, 0, 1800, 270);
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
  }
  sldrBitrate.Move(120, 720, 3600, 450);
  sldrBitrate.setMin(0);
  sldrBitrate.setMax(14);
  sldrBitrate.setLargeChange(2);
  Slider1.Move(120, 720, 3600, 450);
  Slider1.setMin(1);
  Slider1.setMax(2);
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
}

void frmConvertForm::Form_Load() {
  AudioEditor2& ed = frmMain->editor();
  const QString freq = stored("Freq");
  Freq = freq.isEmpty() ? ed.FileInfo().SampleRate() : freq.toInt();
  const QString chans = stored("Chans");
  Chan = channelsFromStored(chans);
  // A rate with no button selects none and stays the rate written.
  const int button = rateButtonFor(Freq.toInt());
  if (button >= 0) opFq[button].setValue(true);
  opCh[Chan == 1 ? 0 : 1].setValue(true);
  KeepOnTop(*this, true);
}

void frmConvertForm::Form_Activate() {
  my_ext = txtSaveAs.Text().right(3);
  if (my_ext == "wav") {
    fraMp3.setVisible(false);
    fraWav.setVisible(true);
  } else if (my_ext == "mp3") {
    fraWav.setVisible(false);
    fraMp3.setVisible(true);
  }
  if (fraMp3.Visible()) {
    const QString kbps = stored("MP3_BitRate");
    Text2.setText(kbps.isEmpty() ? QStringLiteral("128") : kbps);
    const int at = mp3PositionFor(Text2.Text());
    if (at >= 0) sldrBitrate.setValue(at);
  }
  if (fraWav.Visible()) {
    const int position = wavPositionFromStored(stored("WAV_BitRate"));
    Text3.setText(QString::number(wavBitsAt(position)));
    vBitsPerSample = wavBitsAt(position);
    Slider1.setValue(position);
  }
}

void frmConvertForm::showBitRate() {
  const int kbps = kMp3BitRates[size_t(std::clamp(sldrBitrate.Value(), 0, 14))];
  Text2.setText(QString::number(kbps));
  sldrBitrate.setToolTipText(bitTip(kbps));
}

void frmConvertForm::showWavBits() {
  vBitsPerSample = wavBitsAt(Slider1.Value());
  Text3.setText(QString::number(vBitsPerSample));
  Slider1.setToolTipText(bitTip(vBitsPerSample));
}

int frmConvertForm::writeTarget() {
  AudioEditor2& ed = frmMain->editor();
  ed.FileInfo().setSaveExtraInfoEnabled(true);
  const QString path = frmMain->open.strFilePath;
  const int rate = Freq.toInt();
  switch (convertKindFor(my_ext)) {
    case ConvertKind::Mp3: {
      Mp3Settings settings;
      settings.setSampleRate(rate);
      settings.setChannels(Chan);
      if (mp3PositionFor(Text2.Text()) >= 0) settings.setBitrate(Text2.Text().toInt());
      ed.SaveFormat().UseMp3Settings(settings);
      return ed.Save(path, false, my_ext.toLower() == "mp2" ? AudioEditor2::FormatMp2 : AudioEditor2::FormatMp3);
    }
    case ConvertKind::Wav:
      vBitsPerSample = wavBitsAt(Slider1.Value());
      ed.SaveFormat().SetWavFormat(rate, Chan, vBitsPerSample);
      return ed.Save(path, false, AudioEditor2::FormatWav);
    case ConvertKind::ByExtension:
      // No format of this window: the ending decides, and an unknown one fails.
      return ed.Save(path, false, AudioEditor2::ByExtension);
  }
  return -1;
}

void frmConvertForm::cmdOk_Click() {
  frmMainForm& main = *frmMain;
  main.open.strFilePath = txtSaveAs.Text();
  my_ext = main.open.strFilePath.right(3);
  const QString path = main.open.strFilePath;
  const int result = writeTarget();
  DoEvents();
  if (result != 0) {
    // Nothing is marked saved and no choice is remembered; the window stays for another try.
    MsgBox(cannotSaveText(path, result), vbOKOnly, App::Title());
    return;
  }
  main.markSaved(path);
  Chan = opCh[0].Value() ? 1 : 2;
  store("Chans", QString::number(Chan));
  store("Freq", Freq.toString());
  store("Wav_BitRate", QString::number(Slider1.Value()));
  store("MP3_BitRate", Text2.Text());
  Unload();
  if (main.bIDAlert && convertKindFor(my_ext) == ConvertKind::Mp3 &&
      MsgBox("Would you like to edit the MP3 ID Tags?  ", vbOKCancel | vbQuestion, "Edit MP3 ID Tags?") == vbOK) {
    // The tagger opens the file just saved (strFilePath).
    OpenTagger(main.host());
  }
}

}  // namespace quorvel
