/*
 * Lays out the equaliser dialog in one of two styles and leaves the work on presets and bands to
 * its EqualizerView. The view is built on the form's own sliders and list, so both sides act on
 * the same controls. Design reads the style and Form_Load passes the engine on, which is why both
 * must be set before the dialog loads.
 */
#include "batch/engine/frmEqualizer.h"

using namespace platform::ui;

namespace batch {

// Entry i labels slider i, so this order must match the slider list given to the view in the
// constructor.
const char* const kBandCaptions[kBandCount] = {"80 Hz", "170 Hz", "310 Hz", "600 Hz", "1 Khz",
                                               "3 Khz", "6 Khz",  "12 Khz", "14 Khz", "16 Khz"};

// Columns are 720 apart: the last one starts at 120 + 9 * 720 = 6600 and ends at 7245, inside the
// framed style's 7335. The caption goes 240 above the presets list.
void placeEqualizerControls(ControlArray<Label>& captions, const EqualizerView::Sliders& sliders, Label& presetsCaption,
                            ComboBox& presets, int presetsTop) {
  for (int i = 0; i < kBandCount; ++i) {
    captions[i].Move(120 + i * 720, 240, 645, 255);
    captions[i].setCaption(kBandCaptions[i]);
    captions[i].setAlignment(vbCenter);
    sliders[size_t(i)]->Move(120 + i * 720, 480, 645, 1995);
  }
  presetsCaption.Move(2400, presetsTop - 240, 2535, 255);
  presetsCaption.setCaption("Apply WinAmp (TM) presets");
  presets.Move(2400, presetsTop, 2535, 315);
  presets.setStyle(vbComboDropdownList);
}

frmEqualizerForm::frmEqualizerForm()
    : Form("frmEqualizer"),
      view({&Slider80Hz, &Slider170Hz, &Slider310Hz, &Slider600Hz, &Slider1000Hz, &Slider3000Hz, &Slider6000Hz,
            &Slider12000Hz, &Slider14000Hz, &Slider16000Hz},
           ComboPresets) {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { CommandCancel_Click(); };
}

void frmEqualizerForm::Design() {
  setCaption("equalizer settings...");
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  // Done for both styles, before either layout moves the sliders.
  view.designSliders();
  CommandCancel.setCaption("Cancel");
  CommandCancel.setCancel(true);
  CommandOK.setCaption("OK");
  if (style == Style::Framed) {
    setClientSize(7590, 4215);
    Frame1.Move(120, 120, 7335, 3495);
    Frame1.setCaption("Equalizer Values: ");
    placeEqualizerControls(LabelBand, view.sliders(), Label17, ComboPresets, 2880);
    CommandCancel.Move(4680, 3720, 1275, 315);
    CommandOK.Move(6120, 3720, 1275, 315);
    return;
  }
  // Plain: the frame is only an unbordered holder over the whole dialog.
  setWidth(7125);
  setHeight(4200);
  Frame1.setBorderStyle(0);
  Frame1.setCaption("");
  Frame1.Move(0, 0, 7125, 3540);
  // Called here for the captions, alignment and list style; the positions it sets are replaced
  // below, because columns reaching 7245 would not fit a width of 7125. The last column now ends
  // at 6262 + 645 = 6907.
  placeEqualizerControls(LabelBand, view.sliders(), Label17, ComboPresets, 2940);
  const int lefts[kBandCount] = {217, 892, 1552, 2227, 2902, 3562, 4237, 4927, 5602, 6262};
  for (int i = 0; i < kBandCount; ++i) {
    LabelBand[i].Move(lefts[i], 180, 645, 255);
    view.sliders()[size_t(i)]->Move(lefts[i], 420, 645, 1995);
  }
  Label17.Move(2295, 2700, 2535, 255);
  ComboPresets.Move(2295, 2940, 2535, 315);
  CommandCancel.Move(4080, 3600, 1275, 315);
  CommandOK.Move(5640, 3600, 1275, 315);
}

// The presets (Plain: "None" chosen, which flattens what bands there are), the upper sliders by
// the sound held now, then the bands.
void frmEqualizerForm::Form_Load() {
  // The view needs the engine before the calls below.
  view.engine = engine;
  view.fillPresets();
  if (style == Style::Plain) ComboPresets.setListIndex(0);
  view.showUpperSlidersByRate();
  view.addOrReadBands();
}

void frmEqualizerForm::CommandOK_Click() {
  m_nUserResponse = 1;
  Hide();
}

void frmEqualizerForm::CommandCancel_Click() {
  m_nUserResponse = 2;
  // The callback is optional; calling an empty std::function would throw.
  if (untickEqualizer) untickEqualizer();
  Hide();
}

}  // namespace batch
