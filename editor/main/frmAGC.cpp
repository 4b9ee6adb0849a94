/*
 * Lets the user switch automatic gain control for recording on or off and set two levels and a
 * time with sliders. Loading fills the option buttons and sliders from the registry, and OK writes
 * them back; in between, the controls themselves hold the settings. Each slider copies its value
 * into the text box beside it as it moves. OK hides the window instead of unloading it, so its
 * controls can still be read afterwards. The help text lies in the lower part of the window, which
 * a change of height covers or reveals.
 */
#include "editor/main/frmAGC.h"

#include "editor/main/LeadingNumber.h"
#include "editor/main/OpenRoad.h"
#include "editor/main/WorkFolder.h"
#include "shared/MRegistry.h"

#include <cstdlib>

namespace quorvel {

namespace {

QString stored(const char* name) { return MRegistry::GetRegString(kAppKey, kConfigSection, name, QString()); }
void store(const char* name, const QString& value) { MRegistry::SaveRegString(kAppKey, kConfigSection, name, value); }

}  // namespace

frmAGCForm::frmAGCForm() : Form("frmAGC") {
  Button1.Click = [this] { Button1_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  NCTSliderB21.ValueChanging = [this](int v) { Text1.setText(QString::number(v)); };
  NCTSliderB22.ValueChanging = [this](int v) { Text2.setText(QString::number(v)); };
  NCTSliderB23.ValueChanging = [this](int v) { Text3.setText(QString::number(v)); };
}

void frmAGCForm::Design() {
  setCaption("           Recording  'Automatic Gain Control' Configuration...");
  setBorderStyle(vbFixedToolWindow);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(5400, 5400);

  Frame2.Move(120, 60, 5160, 540);
  Frame2.setCaption("Enable AGC?");
  Option1.Move(240, 240, 1200, 240);
  Option1.setCaption("No");
  Option1.setValue(true);
  Option2.Move(1680, 240, 1200, 240);
  Option2.setCaption("Yes");

  struct Row {
    Label& label;
    NCTSliderA2& slider;
    TextBox& box;
    const char *caption, *text;
    int min, max, top;
  };
  // Each row ties a label, slider and text box to one setting, with its start text, slider range
  // and top edge. The start texts -40, -10 and 4 match the numbers in Form_Load and Button3_Click,
  // so change the three places together.
  const Row rows[] = {{Label3, NCTSliderB21, Text1, "Low Level:", "-40", -92, 0, 720},
                      {Label2, NCTSliderB22, Text2, "High Level:", "-10", -92, 0, 1080},
                      {Label4, NCTSliderB23, Text3, "Attack Time:", "4", 2, 10, 1440}};
  for (const Row& r : rows) {
    r.label.Move(120, r.top + 30, 1200, 255);
    r.label.setCaption(r.caption);
    r.slider.Move(1380, r.top, 3000, 300);
    r.slider.setMin(r.min);
    r.slider.setMax(r.max);
    r.slider.setTickStyle(sldNoTicks);
    r.box.Move(4500, r.top + 30, 780, 255);
    r.box.setAlignment(2);
    r.box.setBackColor(vbButtonFace);
    r.box.setText(r.text);
  }

  Button2.Move(120, 1800, 1200, 360);
  Button2.setCaption("Help");
  Button3.Move(1440, 1800, 2520, 360);
  Button3.setCaption("Set Values to Default");
  Button1.Move(4080, 1800, 1200, 360);
  Button1.setCaption("OK");

  Label1.Move(120, 2400, 5160, 255);
  Label1.setCaption("Recording AGC Help...");
  Label1.setFontBold(true);
  Label5.Move(120, 2700, 5160, 1320);
  Label5.setWordWrap(true);
  Label5.setCaption(
      "To produce the least noisy recording, the recording volume should be set as high as possible without being so "
      "high as to clip or seriously distort the signal." +
      QString(170, QLatin1Char(' ')) +
      "In professional high-fidelity recording the level is set manually using a peak-reading meter (or in this case "
      "- the Low and High Level settings). These settings are used to set the recording level.");
  const std::pair<Label*, const char*> help[] = {
      {&Label6, "Low Level setting: sets a low level of AGC. The level is in db. Varies from -92 to 0. The default "
                "value is -40."},
      {&Label7, "High Level setting: sets a high level of AGC. The level is in db. Varies from -92 to 0. The default "
                "value is -10."},
      {&Label8, "Attack Time setting: sets the time during which the level changes by 20 db. The time for the level "
                "to change by 20 db, in ms. The default value is 4."}};
  // The tops run 4080, 4530 and 4980. The last label ends at 4980 + 420 = 5400, exactly the client
  // height set above, so another help entry needs a taller window and a larger kHelpShown.
  int top = 4080;
  for (const auto& [label, text] : help) {
    label->Move(120, top, 5160, 420);
    label->setWordWrap(true);
    label->setCaption(text);
    top += 450;
  }
}

void frmAGCForm::Form_Load() {
  // Just the exact text "True" selects Yes; a missing value or another spelling selects No.
  if (stored("AGC") == QLatin1String("True")) Option2.setValue(true);
  else Option1.setValue(true);
  NCTSliderB21.setValue(roundedLeadingNumber(stored("Low_Level"), -40));
  NCTSliderB22.setValue(roundedLeadingNumber(stored("High_Level"), -10));
  NCTSliderB23.setValue(roundedLeadingNumber(stored("Attack_Level"), 4));
  // The boxes show what the sliders hold, also when a loaded value equals the design's.
  Text1.setText(QString::number(NCTSliderB21.Value()));
  Text2.setText(QString::number(NCTSliderB22.Value()));
  Text3.setText(QString::number(NCTSliderB23.Value()));
}

// Runs on each activation, so help that was left open is folded away when the window becomes
// active again.
void frmAGCForm::Form_Activate() { setHeight(kHelpHidden); }

// Stores the slider values, not the text of the boxes, which merely mirror the sliders.
void frmAGCForm::Button1_Click() {
  store("AGC", Option2.Value() ? "True" : "False");
  store("Low_Level", QString::number(NCTSliderB21.Value()));
  store("High_Level", QString::number(NCTSliderB22.Value()));
  store("Attack_Level", QString::number(NCTSliderB23.Value()));
  Hide();
}

// The height is kept in whole pixels, so "2706" is whatever that became.
void frmAGCForm::Button2_Click() {
  // At 15 units to a pixel, 2706 becomes 180 pixels, or 2700. The difference of 6 is below 15 and
  // counts as hidden, while kHelpShown lies 3099 away.
  const bool hidden = std::abs(Height() - kHelpHidden) < 15;
  setHeight(hidden ? kHelpShown : kHelpHidden);
}

// Changes the controls and leaves the registry alone; the defaults are stored when OK is clicked.
void frmAGCForm::Button3_Click() {
  Option1.setValue(true);
  Option2.setValue(false);
  NCTSliderB21.setValue(-40);
  NCTSliderB22.setValue(-10);
  NCTSliderB23.setValue(4);
}

}  // namespace quorvel
