// frmYourOwnTheme: the own-theme window.
#include "editor/themes/frmYourOwnTheme.h"

#include "platform/core/VbError.h"
#include "shared/MRegistry.h"

using namespace platform::ui;

namespace themes {

namespace {
constexpr uint32_t kDialogGrey = 0xC0C0C0;
constexpr uint32_t kButtonBorder = 7617536;  // #003C74
}  // namespace

frmYourOwnThemeForm::frmYourOwnThemeForm() : Form("frmYourOwnTheme") {
  SMButton* select[] = {&Button4, &Button5, &Button6, &Button7, &Button8};
  for (int row = 0; row < OwnRowCount; ++row) select[row]->Click = [this, row] { Select_Click(row); };
  Button1.Click = [this] { Button1_Click(); };
  Button3.Click = [this] { Button3_Click(); };
}

void frmYourOwnThemeForm::Design() {
  setCaption("'I Did It My Way' Theme...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(3780, 4080);
  setBackColor(kDialogGrey);
  const char* captions[] = {"Skin Background Color", "Skin Foreground Color", "Buttons Back Color",
                            "Waveform  Back Color", "Waveform  Fore Color"};
  SMButton* select[] = {&Button4, &Button5, &Button6, &Button7, &Button8};
  for (int row = 0; row < OwnRowCount; ++row) {
    const int top = 360 + 360 * row;
    Label& l = swatch(row);
    l.Move(240, top, 2295, 255);
    l.setCaption(captions[row]);
    l.setFontBold(true);
    l.setBackStyle(vbTransparent);
    select[row]->Move(2640, top, 975, 255);
    select[row]->setCaption("Select");
  }
  Label6.Move(240, 2280, 3375, 1095);
  Label6.setBackStyle(vbTransparent);
  Label6.setWordWrap(true);
  Label6.setCaption("Select each color wanted then when/ if the complete theme suits your taste - set as your "
                    "custom theme." +
                    QString(119, ' ') + "Cancel to retain current theme.");
  Button3.Move(1440, 3600, 975, 255);
  Button3.setCaption("CANCEL");
  Button1.Move(2640, 3600, 975, 255);
  Button1.setCaption("OK - SET");
  for (SMButton* b : {&Button4, &Button5, &Button6, &Button7, &Button8, &Button3, &Button1}) {
    b->setBackColor(vbWhite);
    b->setBorderColor(kButtonBorder);
  }
}

void frmYourOwnThemeForm::open(ThemeHost& host) {
  host_ = &host;
  Show();
}

Label& frmYourOwnThemeForm::swatch(int row) {
  Label* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  return *labels[row];
}

OwnColours frmYourOwnThemeForm::swatches() {
  OwnColours c{};
  for (int row = 0; row < OwnRowCount; ++row) c[row] = swatch(row).ForeColor();
  return c;
}

// Each activation takes the colours the main window shows now (a preview or a theme chosen
// from its menu meanwhile) and keeps the window on top.
void frmYourOwnThemeForm::Form_Activate() {
  if (host_) {
    const OwnColours c = readOwnColours(*host_);
    for (int row = 0; row < OwnRowCount; ++row) swatch(row).setForeColor(c[row]);
  }
  KeepOnTop(*this, true);
}

// The close box does nothing: the window ends through "OK - SET" or "CANCEL".
void frmYourOwnThemeForm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode == vbFormControlMenu) Cancel = 1;
}

void frmYourOwnThemeForm::Select_Click(int row) {
  Comm.setCancelError(true);
  try {
    Comm.ShowColor();
  } catch (const platform::VbError& e) {
    if (e.number() == cdlCancel) MsgBox("Action cancelled!", vbOKOnly);
    return;
  } catch (...) {
    return;
  }
  swatch(row).setForeColor(Comm.Color());
  PreviewTheme();
}

void frmYourOwnThemeForm::PreviewTheme() {
  if (host_) previewOwnTheme(*host_, swatches());
}

// A store that fails says so and keeps the window open with its colours.
void frmYourOwnThemeForm::Button1_Click() {
  try {
    storeOwnTheme(swatches());
  } catch (const platform::VbError& e) {
    MsgBox("The theme could not be stored: " + e.description(), vbOKOnly | vbExclamation);
    return;
  }
  Unload();
}

void frmYourOwnThemeForm::Button3_Click() {
  // A failing read or repaint still closes the window; the main window keeps what was painted.
  if (host_) {
    try {
      host_->setMyTheme(MRegistry::GetRegString(kAppKey, kSection, "Theme", ""));
      host_->set_theme();
    } catch (...) {
    }
  }
  Unload();
}

}  // namespace themes
