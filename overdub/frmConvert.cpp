#include "overdub/frmConvert.h"

#include "components/editor/AudioEditor2.h"
#include "overdub/DeckFiles.h"
#include "overdub/frmMain.h"

namespace overdub {

namespace {

AudioEditor2& savedDeck() { return frmMain->deck(frmMain->intSaveDeck == 1 ? 1 : 2).editor(); }

}  // namespace

void frmConvertForm::Form_Load() {
  AudioEditor2& ed = savedDeck();
  Freq = ed.FileInfo().SampleRate();
  Chan = ed.FileInfo().Channels();
  // A rate with no option marks none and stays the rate written.
  markRateAndChannels();
}

void frmConvertForm::Form_Activate() {
  my_ext = txtSaveAs.Text().right(3);
  showFrameFor(my_ext);
  Text2.setText("128");
  sldrBitrate.setValue(9);
  Slider1.setValue(2);
  Text3.setText("16");
  vBitsPerSample = 16;
}

// Endings compare without regard to case; one the dialog cannot write, or a failed write, says
// so and leaves the dialog open.
void frmConvertForm::cmdOk_Click() {
  const QString path = txtSaveAs.Text();
  if (path.isEmpty()) return;
  my_ext = path.right(3);
  AudioEditor2& ed = savedDeck();
  int rc = 0;
  switch (saveKindFor(my_ext)) {
    case SaveKind::Mp3: {
      Mp3Settings settings;
      settings.setSampleRate(Freq.toInt());
      settings.setChannels(Chan);
      if (mp3PositionFor(Text2.Text()) >= 0) settings.setBitrate(Text2.Text().toInt());
      ed.SaveFormat().UseMp3Settings(settings);
      rc = ed.Save(path, false, AudioEditor2::ByExtension);
      break;
    }
    case SaveKind::Wav:
      vBitsPerSample = wavBitsAt(Slider1.Value());
      ed.SaveFormat().SetWavFormat(Freq.toInt(), Chan, vBitsPerSample);
      rc = ed.Save(path, false, AudioEditor2::ByExtension);
      break;
    default:
      platform::ui::MsgBox(unsupportedText(path), platform::ui::vbOKOnly, "Prundle");
      return;
  }
  if (rc != 0) {
    platform::ui::MsgBox(cannotSaveText(path, rc), platform::ui::vbOKOnly, "Prundle");
    return;
  }
  platform::ui::DoEvents();
  frmMain->intSaveDeck = 0;
  Unload();
}

}  // namespace overdub
