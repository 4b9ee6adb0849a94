/*
 * Fills two linked lists from the engine's encoder: the codecs, and the formats of the chosen
 * codec. Form_Load selects the first codec, whose Click runs ListCodecFormats, and a later choice
 * takes the same path. Set engine before the form loads, or both lists stay empty.
 */
#include "batch/engine/frmACMCodecs.h"

using namespace platform::ui;

namespace batch {

frmACMCodecsForm::frmACMCodecsForm() : Form("frmACMCodecs") {
  ComboCodecs.Click = [this] { ListCodecFormats(int16_t(ComboCodecs.ListIndex())); };
  CommandOK.Click = [this] { Unload(); };
  CommandCancel.Click = [this] { Unload(); };
}

void frmACMCodecsForm::Design() {
  setCaption("choose an encoder and format...");
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(4680, 2850);
  Label3.Move(120, 120, 4440, 255);
  Label3.setCaption("Audio Encoder  (Codec)");
  ComboCodecs.Move(120, 360, 4440, 315);
  ComboCodecs.setStyle(vbComboDropdownList);
  Label5.Move(120, 960, 4440, 255);
  Label5.setCaption("Audio Encoder Format");
  ComboCodecFormats.Move(120, 1200, 4440, 315);
  ComboCodecFormats.setStyle(vbComboDropdownList);
  CommandCancel.Move(1920, 2280, 1215, 375);
  CommandCancel.setCaption("Cancel");
  CommandOK.Move(3345, 2280, 1215, 375);
  CommandOK.setCaption("OK");
}

void frmACMCodecsForm::Form_Load() {
  if (!engine) return;
  auto& acm = engine->EncodeFormats().ACM;
  // The codecs are enumerated before their count and names are asked for.
  acm.EnumerateCodecs();
  for (int i = 0; i < acm.CodecsCount(); ++i) ComboCodecs.AddItem(acm.CodecName(i));
  if (ComboCodecs.ListCount() > 0) ComboCodecs.setListIndex(0);  // its Click lists the formats
}

void frmACMCodecsForm::ListCodecFormats(int16_t codec) {
  // Cleared ahead of the engine test, so formats of the previous codec never remain.
  ComboCodecFormats.Clear();
  if (!engine) return;
  auto& acm = engine->EncodeFormats().ACM;
  for (int j = 0; j < acm.FormatsCount(codec); ++j) ComboCodecFormats.AddItem(acm.FormatName(codec, j));
  // An empty list is left without a selection, since index 0 would not exist.
  if (ComboCodecFormats.ListCount() > 0) ComboCodecFormats.setListIndex(0);
}

}  // namespace batch
