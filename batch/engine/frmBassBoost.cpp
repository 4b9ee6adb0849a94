/*
 * Hosts the editor that an external bass boost DSP brings along, placed inside this form.
 * Form_Load asks the engine to show it at the spot of a hidden label, and the buttons record 1 for
 * OK or 2 for Cancel. Set engine and m_idDsp before the form loads, or no editor appears.
 */
#include "batch/engine/frmBassBoost.h"

#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/effects/Effects.h"

using namespace platform::ui;

namespace batch {

frmBassBoostForm::frmBassBoostForm() : Form("frmBassBoost") {
  CommandAboutBoxUI.Click = [this] {
    if (engine) engine->Effects().CustomDspSendCommand(m_idDsp, hWnd(), "AboutBox");
  };
  CommandOK.Click = [this] {
    m_nUserResponse = 1;
    // Hide keeps the form loaded, unlike the Unload in frmBalance.
    Hide();
  };
  CommandCancel.Click = [this] {
    m_nUserResponse = 2;
    Hide();
  };
}

void frmBassBoostForm::Design() {
  setCaption("Bass Boost settings");
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(5205, 3510);
  Label1.Move(120, 120, 4965, 735);
  Label1.setAlignment(vbCenter);
  Label1.setWordWrap(true);
  Label1.setCaption("This sample demonstrates how to apply a custom DSP (Bass Boost), contained inside an external DLL, "
                    "which comes with its own User Interface");
  LabelDspUIPosition.Move(240, 1080, 3255, 255);
  LabelDspUIPosition.setCaption("Reference label for DSP's editor placement");
  // Never seen by the user; only its position is used, by Form_Load.
  LabelDspUIPosition.setVisible(false);
  CommandAboutBoxUI.Move(120, 2940, 2175, 375);
  CommandAboutBoxUI.setCaption("Display DSP's About box");
  CommandOK.Move(3840, 2940, 1215, 375);
  CommandOK.setCaption("OK");
  CommandCancel.Move(2520, 2940, 1215, 375);
  CommandCancel.setCaption("Cancel");
  CommandCancel.setCancel(true);
}

void frmBassBoostForm::Form_Load() {
  const int tp = TwipsPerPixelX();
  // Form positions are in twips, the editor's in pixels: at 15 twips per pixel the label's 240,
  // 1080 becomes 16, 72.
  const auto px = [tp](int twips) { return int32_t(roundHalfEven(double(twips) / tp)); };
  if (engine)
    engine->Effects().CustomDspEditorShow(m_idDsp, 1, hWnd(), px(LabelDspUIPosition.Left()), px(LabelDspUIPosition.Top()));
}

}  // namespace batch
