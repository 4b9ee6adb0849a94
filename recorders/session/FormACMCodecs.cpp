/*
 * Fills two linked drop-down lists from the recorder's installed codecs and hands the chosen pair
 * back to the owner window as list positions. Form_Load selects the first codec, that selection
 * raises Click, and Click lists the codec's formats. OK copies both positions before Unload.
 */
#include "recorders/session/FormACMCodecs.h"

#include "recorders/session/RecorderSessionForm.h"

namespace recorders {

using namespace platform::ui;

FormACMCodecsForm::FormACMCodecsForm(RecorderSessionForm& owner) : Form("FormACMCodecs"), owner_(owner) {
  ComboCodecs.Click = [this] { ListCodecFormats(ComboCodecs.ListIndex()); };
  CommandOK.Click = [this] {
    owner_.m_ACMCodec = int16_t(ComboCodecs.ListIndex());
    owner_.m_ACMCodecFormat = int16_t(ComboCodecFormats.ListIndex());
    Unload();
  };
  CommandCancel.Click = [this] { Unload(); };
}

void FormACMCodecsForm::Design() {
  setCaption("Choose an encoder and a format");
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(4800, 2100);
  Label1.Move(120, 120, 4560, 255);
  Label1.setCaption("Audio Encoder  (Codec)");
  ComboCodecs.setStyle(vbComboDropdownList);
  ComboCodecs.Move(120, 360, 4560, 315);
  Label2.Move(120, 840, 4560, 255);
  Label2.setCaption("Audio Encoder Format");
  ComboCodecFormats.setStyle(vbComboDropdownList);
  ComboCodecFormats.Move(120, 1080, 4560, 315);
  CommandOK.Move(2160, 1620, 1215, 375);
  CommandOK.setCaption("OK");
  CommandCancel.Move(3465, 1620, 1215, 375);
  CommandCancel.setCaption("Cancel");
}

void FormACMCodecsForm::Form_Load() {
  auto& codecs = owner_.ActiveSoundRecorder1.ACMCodecs();
  // Entries go in by ascending codec index, so a list position can serve directly as the codec
  // argument of ListCodecFormats.
  for (int i = 0; i < codecs.CodecsCount(); ++i) ComboCodecs.AddItem(codecs.CodecName(i));
  if (ComboCodecs.ListCount() > 0) ComboCodecs.setListIndex(0);  // lists its formats
}

void FormACMCodecsForm::ListCodecFormats(int codec) {
  auto& codecs = owner_.ActiveSoundRecorder1.ACMCodecs();
  // The previous codec's formats must go first, or the new ones would be appended and a format
  // position would no longer match FormatName's index.
  ComboCodecFormats.Clear();
  for (int i = 0; i < codecs.FormatsCount(codec); ++i) ComboCodecFormats.AddItem(codecs.FormatName(codec, i));
  if (ComboCodecFormats.ListCount() > 0) ComboCodecFormats.setListIndex(0);
}

}  // namespace recorders
