// frmMain: the least of the appearance options that start-up and the Config menu need now —
// the themes, the tool tips, the toolbar and tag-alert entries and the view mode. The themes
// work completes these (the own-theme window, the scale window).
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "shared/MRegistry.h"

namespace quorvel {

namespace {

struct ThemeColours {
  uint32_t back, fore, buttons, waveBack, waveFore;
};

bool themeColours(const QString& name, ThemeColours& out) {
  struct Named {
    const char* name;
    ThemeColours c;
  };
  static const Named table[] = {
      {"Girl2", {RGB(255, 192, 224), RGB(96, 0, 64), RGB(255, 160, 208), RGB(64, 0, 48), RGB(255, 128, 192)}},
      {"Sky", {RGB(182, 207, 248), RGB(0, 0, 128), RGB(214, 228, 252), RGB(0, 0, 255), RGB(182, 207, 248)}},
      {"Earth", {RGB(204, 187, 153), RGB(64, 48, 16), RGB(224, 212, 184), RGB(72, 56, 32), RGB(232, 200, 120)}},
      {"Silver", {RGB(192, 192, 192), RGB(0, 0, 0), RGB(224, 224, 224), RGB(64, 64, 64), RGB(220, 220, 220)}},
      {"Green", {RGB(160, 208, 160), RGB(0, 64, 0), RGB(200, 232, 200), RGB(0, 48, 0), RGB(0, 255, 0)}},
      {"Girly", {RGB(200, 160, 232), RGB(64, 0, 96), RGB(224, 200, 248), RGB(48, 0, 72), RGB(216, 168, 255)}},
      {"Teal", {RGB(128, 200, 200), RGB(0, 64, 64), RGB(176, 224, 224), RGB(0, 64, 64), RGB(128, 255, 255)}},
      {"Harley", {RGB(32, 32, 32), RGB(255, 128, 0), RGB(64, 64, 64), RGB(0, 0, 0), RGB(255, 128, 0)}},
  };
  for (const Named& t : table)
    if (name == QLatin1String(t.name)) {
      out = t.c;
      return true;
    }
  return false;
}

uint32_t storedColour(const char* name) {
  return MRegistry::GetRegString(kAppKey, kConfigSection, name, "0").toUInt();
}

}  // namespace

// Applies my_theme: a name that matches none of the themes changes nothing. Failures go to
// the caller.
void frmMainForm::set_theme() {
  ThemeColours c{};
  if (my_theme == "Custom") {
    c = {storedColour("Custom_SkinBack"), storedColour("Custom_Skin_Fore"), storedColour("Custom_Buttons_Back"),
         storedColour("Custom_WaveBack"), storedColour("Custom_WaveFore")};
  } else if (!themeColours(my_theme, c)) {
    return;
  }
  setBackColor(c.back);
  for (Control* ctl : std::initializer_list<Control*>{&Frame2, &Picture1, &Picture4, &TimeDisplay, &Label4})
    ctl->setBackColor(c.back);
  TimeDisplay.setForeColor(c.fore);
  Label4.setForeColor(c.fore);
  for (CommandButton* b : {&Image1, &Image5, &Button6, &Image6, &Image3, &BtnEnh1, &BtnEnh2, &Image8, &Image2, &Image7,
                           &Image4, &Button5, &Image54, &Button52})
    b->setBackColor(c.buttons);
  player_->Spectrum().setBackColor(0, int32_t(c.back));
  ViewColors& view = AudioEditor1.Colors();
  view.setBackground(c.waveBack);
  view.setBackgroundAlt(c.waveBack);
  view.setWaveform(c.waveFore);
  view.setScales(c.waveFore);
  if (my_theme == "Custom") AudioEditor1.setTop(720);
}

void frmMainForm::SetToolTips() {
  struct Tip {
    Control* c;
    const char* text;
  };
  const Tip tips[] = {
      {&Image1, "Open file"},         {&Image5, "Play"},          {&Button6, "Loop play"},
      {&Image6, "Pause"},             {&Image3, "Stop"},          {&BtnEnh1, "Step back"},
      {&BtnEnh2, "Step forward"},     {&Image8, "Go to start"},   {&Image2, "Go to end"},
      {&Image7, "Zoom in"},           {&Image4, "Zoom out"},      {&Button5, "Zoom full"},
      {&Image54, "Record"},           {&Button52, "Timed recording"}, {&mainslider, "Set play volume"},
  };
  for (const Tip& t : tips) {
    try {
      t.c->setToolTipText(t.text);
    } catch (...) {
    }
  }
  effectsRowToolTips();
}

void frmMainForm::mnuNotollbar_Click() {
  const int h = AudioEditor1.Height();
  AudioEditor1.setTop(0);
  AudioEditor1.setHeight(h + 720);
  mnuNotollbar.setChecked(true);
  mnuNotollbar.setEnabled(false);
  mnuYesToolbar.setChecked(false);
  mnuYesToolbar.setEnabled(true);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "ShowToolbars", "No");
}

void frmMainForm::mnuYesToolbar_Click() {
  const int h = AudioEditor1.Height();
  AudioEditor1.setTop(720);
  AudioEditor1.setHeight(h - 720);
  mnuYesToolbar.setChecked(true);
  mnuYesToolbar.setEnabled(false);
  mnuNotollbar.setChecked(false);
  mnuNotollbar.setEnabled(true);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "ShowToolbars", "Yes");
}

void frmMainForm::mnuIDON_Click() {
  mnuIDON.setChecked(true);
  mnuIDOff.setChecked(false);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "IDAlert", "On");
  bIDAlert = true;
}

void frmMainForm::mnuIDOff_Click() {
  mnuIDON.setChecked(false);
  mnuIDOff.setChecked(true);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "IDAlert", "Off");
  bIDAlert = false;
}

void frmMainForm::mnuWaveForm_Click() {
  AudioEditor1.setViewMode(0);
  mnuWaveForm.setChecked(true);
  mnuSpectral.setChecked(false);
}

void frmMainForm::mnuSpectral_Click() {
  AudioEditor1.setViewMode(1);
  mnuWaveForm.setChecked(false);
  mnuSpectral.setChecked(true);
}

}  // namespace quorvel
