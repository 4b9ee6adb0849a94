/*
 * Builds the Tessomar window on the shared batch form and ties its equaliser sliders to the sound
 * engine's bands. The constructor only connects handlers and gives the panel its engine; Design
 * places the controls, and Form_Load starts the engine before anything that asks it for bands. The
 * panel and the hidden engine controls work on the same ActiveSoundEditor1, so a slider move is
 * heard in the preview and in a run. Web addresses are read from the settings key at the moment
 * they are needed.
 */
#include "batch/tessomar/frmMain.h"

#include "batch/engine/frmEqualizer.h"
#include "batch/engine/frmExport.h"
#include "batch/engine/frmWaveformOptions.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "platform/core/Paths.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/VbError.h"
#include "shared/UnloadAll.h"
#include "shared/frnAbout.h"

#include <QDir>
#include <QFile>

using namespace platform::ui;
using namespace batch;

namespace tessomar {

namespace {

const QString kProduct = QStringLiteral("Tessomar v2.1");
constexpr int kHiddenLeft = 17760;  // where the tick boxes wait, past the right edge


// Any status but Ok gives an empty string, so callers cannot tell a missing setting from a blank
// one.
QString settingText(const QString& name) {
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(kSettingsKey, name, v) != platform::SettingsStore::Status::Ok) return {};
  return v.data.trimmed();
}

}  // namespace

// The sliders go in from the lowest frequency up, since position i stands for band i of the
// engine. The panel keeps to controls declared before it in the class, which are therefore already
// constructed here.
frmMainForm::frmMainForm()
    : BatchMainForm(kProduct),
      eqPanel({&Slider80Hz, &Slider170Hz, &Slider310Hz, &Slider600Hz, &Slider1000Hz, &Slider3000Hz, &Slider6000Hz,
               &Slider12000Hz, &Slider14000Hz, &Slider16000Hz},
              ComboPresets) {
  eqPanel.engine = &ActiveSoundEditor1;
  wireFrontEnd();
  Button12.Click = [this] { Button12_Click(); };
  engine.openSupport = [this] { mnuSupport_Click(); };
}

void frmMainForm::Design() {
  engine.Design();  // first: its hidden menus take no room from the client area
  setCaption("Tessomar");
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  designCommon();
  setClientSize(7620, 10590);

  Button38.Move(120, 120, 2175, 375);
  Button2.Move(2580, 120, 2295, 375);
  Button3.Move(5160, 120, 2295, 375);
  Label9.Move(120, 600, 2040, 255);
  Label9.setCaption("Files to perform function to:");
  Label14.Move(2160, 600, 1335, 255);
  lstFiles.Move(120, 840, 7335, 1395);
  Label21.Move(120, 2280, 7335, 255);
  Label21.setCaption("TIP: you can drag and drop any supported audio file directly into the list box.");

  Frame9.Move(120, 2520, 7335, 3375);
  Frame9.setCaption("Equalizer Values: ");
  eqPanel.designSliders();
  placeEqualizerControls(LabelBand, eqPanel.sliders(), Label17, ComboPresets, 2760);

  Button9.Move(120, 6000, 5535, 375);
  Button9.setCaption("Preview Selected with Equalizer Values Added");
  Button10.Move(6000, 6000, 1455, 375);
  Label10.Move(120, 6480, 7335, 255);
  txtPath.Move(120, 6720, 6015, 285);
  Button4.Move(6240, 6720, 1215, 375);

  Frame8.Move(120, 7080, 4335, 3135);
  Label18.Move(120, 240, 4095, 255);
  // Each row places a caption and its box, 720 to the right and 30 higher than the caption.
  // Artist's box runs from 840 to 4215 and Year's from 3120 to 4215, so the right edges line up
  // inside the 4335 wide frame.
  const std::tuple<Label*, TextBox*, int, int, int> fields[] = {{&Label1, &txtArtist, 120, 540, 3375},
                                                                 {&Label2, &txtAlbum, 120, 900, 3375},
                                                                 {&Label3, &txtGerne, 120, 1260, 1575},
                                                                 {&Label4, &txtYear, 2400, 1260, 1095}};
  for (const auto& [label, box, left, top, width] : fields) {
    label->Move(left, top + 30, 735, 255);
    box->Move(left + 720, top, width, 285);
  }
  Label19.Move(120, 1620, 4095, 255);
  Label15.Move(120, 1920, 1455, 255);
  Label20.Move(120, 1620, 4095, 255);
  Label16.Move(120, 2220, 1935, 255);
  List2.Move(120, 2520, 975, 420);
  Shape1.Move(1800, 1800, 1515, 1275);
  // Inset by 30 on each side of Shape1 (1515 - 60 = 1455, 1275 - 60 = 1215), so the shape's
  // outline stays visible round the picture.
  Image1.Move(1830, 1830, 1455, 1215);
  Button8.Move(3480, 2640, 735, 375);
  Text2.Move(3480, 2160, 735, 285);

  Frame7.Move(4560, 7080, 2895, 1095);
  OptionButton* const options[] = {&Option1, &Option2, &Option3, &Option4};
  // Two columns by two rows: option 3 lands at 120 + 1320 = 1440, 300 + 360 = 660.
  for (int i = 0; i < 4; ++i) options[i]->Move(120 + (i % 2) * 1320, 300 + (i / 2) * 360, 1215, 255);
  Button12.Move(4560, 8400, 2895, 375);
  Button12.setCaption("Membership");
  Button5.Move(4560, 8880, 2895, 375);
  Button7.Move(4560, 9360, 2895, 375);
  Button6.Move(4560, 9840, 2895, 375);
  ProgressBar1.Move(120, 10320, 7305, 255);

  // The client area is 7620 wide, so frames from 17760 on are out of sight while their boxes still
  // exist and hold values.
  Frame3.Move(kHiddenLeft, 120, 3495, 4335);
  CheckBox* const effects[] = {&Check1,  &Check18, &Check17, &Check2,  &Check8,  &Check9, &Check10,
                               &Check11, &Check14, &Check15, &Check20, &Check21, &Check22};
  // The bound repeats the array's length, so a new box needs both changed. The last one ends at
  // 240 + 3600 + 255 = 4095, within the frame's 4335.
  for (int i = 0; i < 13; ++i) effects[i]->Move(120, 240 + i * 300, 3255, 255);
  Frame6.Move(kHiddenLeft + 3600, 120, 2295, 1215);
  for (int i = 0; i < 3; ++i) std::array{&Check44, &Check42, &Check43}[size_t(i)]->Move(120, 240 + i * 300, 2055, 255);
  Frame2.Move(kHiddenLeft + 3600, 1440, 3495, 1215);
  Check12.Move(120, 240, 3255, 255);
  Check4.Move(120, 540, 3255, 255);
  Check6.Move(120, 840, 3255, 255);
  // equalizerBox() hands this box to the shared form, so it must exist and be ticked although the
  // user cannot reach it.
  Check19.Move(9000, 2520, 3255, 255);
  Check19.setCaption("Check to Set Equalizer Values");
  Check19.setVisible(false);
  Check19.setValue(vbChecked);
  Button11.Move(8880, 2880, 1215, 375);
  Button11.setCaption("show EQ");
  Button11.setVisible(false);

}

// Start-up, in the order the window has always run it: the engine first (steps 1 to 4), then the
// equaliser panel, the analyser settings dialog and the bands.
void frmMainForm::Form_Load() {
  engine.StartEngine();
  eqPanel.fillPresets();
  // Entry 0 is "None" and exists only after fillPresets.
  ComboPresets.setListIndex(0);
  Check19.setValue(vbChecked);
  // The dialog is loaded but not shown: its rulers are unticked and its OK handler called
  // directly, as if the user had done it. It needs its engine before that.
  frmWaveformOptions->engine = &ActiveSoundEditor1;
  frmWaveformOptions->Load();
  frmWaveformOptions->CheckRulerLeft.setValue(vbUnchecked);
  frmWaveformOptions->CheckRulerTop.setValue(vbUnchecked);
  frmWaveformOptions->CommandOK_Click();
  eqPanel.showUpperSlidersByRate();
  // From here the engine holds the ten bands that the equaliser dialog reads later instead of
  // adding its own.
  eqPanel.addOrReadBands();
  bindDialogs();
}

// ---- help and the web pages ------------------------------------------------------------------

void frmMainForm::Button5_Click() {
  AboutTexts texts = AboutTexts::load(kProduct);
  const QString membership = settingText("MembershipAddress");
  // A blank setting must not wipe out the address that AboutTexts already loaded.
  if (!membership.isEmpty()) texts.productAddress = membership;
  texts.fourthLine = true;
  frnAbout->setTexts(texts);
  // The slogan opens the maker's site and the membership line its page; each closes the box.
  frnAbout->Label2.Click = [] {
    OpenWebAddress(frnAbout->texts().makerAddress);
    frnAbout->Unload();
  };
  frnAbout->Label4.Click = [this] {
    openSetting("MembershipAddress");
    frnAbout->Unload();
  };
  frnAbout->Show();
}

void frmMainForm::openSetting(const QString& name) {
  const QString address = settingText(name);
  OpenWebAddress(address);
}

void frmMainForm::Button12_Click() { openSetting("MembershipAddress"); }
void frmMainForm::mnuSupport_Click() { openSetting("SupportAddress"); }

}  // namespace tessomar
