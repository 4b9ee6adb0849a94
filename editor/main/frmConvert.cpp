/*
 * Collects the rate, channels and bit settings for a Save As and writes the document with them.
 * Loading takes the remembered choices, and activation picks the WAV or MP3 frame from the ending
 * in txtSaveAs, so the path must be in that box before the window is shown. OK passes the choices
 * to the editor through writeTarget and stores them for next time when the result is 0.
 */
#include "editor/main/frmConvert.h"

#include "editor/main/SaveChoices.h"
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "editor/tools/windows/frmRename.h"
#include "shared/MRegistry.h"
#include "shared/modPath.h"

namespace quorvel {

namespace {

QString stored(const char* name) { return MRegistry::GetRegString(kAppKey, kConfigSection, name, QString()); }
void store(const char* name, const QString& value) { MRegistry::SaveRegString(kAppKey, kConfigSection, name, value); }

}  // namespace

void frmConvertForm::Form_Load() {
  AudioEditor2& ed = frmMain->editor();
  const QString freq = stored("Freq");
  // Without a stored rate the document's own sample rate is taken.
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
    // A bit rate that has no slider position stays in the text box and leaves the slider where it
    // was; writeTarget then sets no bit rate.
    const int at = mp3PositionFor(Text2.Text());
    if (at >= 0) sldrBitrate.setValue(at);
  }
  if (fraWav.Visible()) {
    // The stored number is a slider position, not a bit count; wavBitsAt turns it into bits.
    const int position = wavPositionFromStored(stored("WAV_BitRate"));
    Text3.setText(QString::number(wavBitsAt(position)));
    vBitsPerSample = wavBitsAt(position);
    Slider1.setValue(position);
  }
}

// Relies on cmdOk_Click having set my_ext and open.strFilePath first.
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
      // Read again here because the slider may have moved since activation.
      vBitsPerSample = wavBitsAt(Slider1.Value());
      ed.SaveFormat().SetWavFormat(rate, Chan, vBitsPerSample);
      return ed.Save(path, false, AudioEditor2::FormatWav);
    case ConvertKind::ByExtension:
      // No format of this window: the ending decides, and an unknown one fails.
      return ed.Save(path, false, AudioEditor2::ByExtension);
  }
  // Reached when the kind matches no case; being non-zero, it counts as a failed save.
  return -1;
}

void frmConvertForm::cmdOk_Click() {
  frmMainForm& main = *frmMain;
  main.open.strFilePath = txtSaveAs.Text();
  my_ext = main.open.strFilePath.right(3);
  // A copy, so the message, markSaved and the tag window keep this path even if DoEvents lets
  // something else change open.strFilePath.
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
    // The tag window writes into the file just saved; each showing starts empty.
    if (frmRename.exists() && frmRename->Loaded()) frmRename->Unload();
    frmRename->Text1.setText(path);
    frmRename->Show(vbModeless, &main);
  }
}

}  // namespace quorvel
