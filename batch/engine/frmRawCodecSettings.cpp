/*
 * Collects the format of raw sound data and leaves it in the form's members. Form_Load fills the
 * lists, taking the encode modes from the engine, and OK turns the list positions back into
 * values. The caller sets engine before loading and reads m_nUserResponse afterwards, 1 for OK and
 * 2 for Cancel.
 */
#include "batch/engine/frmRawCodecSettings.h"

#include "components/soundeditor/ActiveSoundEditor.h"

using namespace platform::ui;

namespace batch {

frmRawCodecSettingsForm::frmRawCodecSettingsForm() : EffectDialog("frmRawCodecSettings") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { CommandCancel_Click(); };
}

void frmRawCodecSettingsForm::Design() {
  designDialog("Codec settings", 4680, 3030);
  const std::tuple<Label*, const char*, ComboBox*, int> lists[] = {{&Label1, "Encode mode", &ComboEncodeModes, 120},
                                                                   {&Label2, "Sample rate", &ComboSampleRates, 720},
                                                                   {&Label3, "Channels", &ComboChannels, 1320}};
  for (const auto& [label, caption, combo, top] : lists) {
    label->Move(120, top + 30, 1335, 255);
    label->setCaption(caption);
    combo->Move(1560, top, 3000, 315);
    combo->setStyle(vbComboDropdownList);
  }
  CheckBigEndian.Move(1560, 1920, 3000, 255);
  CheckBigEndian.setCaption("Is Big Endian");
  designButtons(CommandOK, CommandCancel, 3240, 2520, true);
}

// The raw encoder's modes, the fixed rates and channels; the first entry of each chosen.
void frmRawCodecSettingsForm::Form_Load() {
  if (engine) {
    auto& raw = engine->EncodeFormats().RAW;
    for (int i = 0; i < raw.EncodeModesCount(); ++i) ComboEncodeModes.AddItem(raw.EncodeModeName(i));
  }
  // The order must stay that of kRawRates, since OK uses the list position as an index into that
  // array.
  for (int rate : kRawRates) ComboSampleRates.AddItem(QString::number(rate));
  ComboChannels.AddItem("1 - Mono");
  ComboChannels.AddItem("2 - Stereo");
  // An empty list is skipped, as the encode modes are when there is no engine.
  for (ComboBox* c : {&ComboEncodeModes, &ComboSampleRates, &ComboChannels})
    if (c->ListCount() > 0) c->setListIndex(0);
}

void frmRawCodecSettingsForm::CommandOK_Click() {
  m_nEncodeMode = ComboEncodeModes.ListIndex();
  const int rate = ComboSampleRates.ListIndex();
  // Position 6 gives 44100; with nothing selected the first rate, 6000, is used.
  m_nSamplerate = rate >= 0 ? kRawRates[rate] : kRawRates[0];
  m_nChannels = ComboChannels.ListIndex() == 1 ? 2 : 1;
  m_bIsBigEndian = CheckBigEndian.Value() == vbChecked ? 1 : 0;
  m_nUserResponse = 1;
  Unload();
}

// The four answers keep their earlier values here, so they count only when the response is 1.
void frmRawCodecSettingsForm::CommandCancel_Click() {
  m_nUserResponse = 2;
  Unload();
}

}  // namespace batch
