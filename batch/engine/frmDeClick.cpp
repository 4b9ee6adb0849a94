/*
 * Collects and checks the settings of two sound clean-up dialogs. Each OK handler takes its boxes
 * in a fixed order through readNumber, tests the range, stores the number in a member and hides
 * the dialog at the very end. A return on the way therefore leaves the dialog open and the later
 * members as they were.
 */
#include "batch/engine/frmDeClick.h"

#include <limits>

using namespace platform::ui;

namespace batch {

namespace {
// The limits of int32_t as doubles, which hold them exactly; they are handed to readNumber because
// its result is cast to int32_t afterwards.
constexpr double kInt32Min = std::numeric_limits<int32_t>::min(), kInt32Max = std::numeric_limits<int32_t>::max();
const QString kPositive = QStringLiteral("Please, enter a positive numerical value");
}  // namespace

// ---- frmDeClick -------------------------------------------------------------------------------

frmDeClickForm::frmDeClickForm() : EffectDialog("frmDeClick") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmDeClickForm::Design() {
  designDialog("remove pops and clicks...", 3975, 1935);
  setStartUpPosition(vbStartUpOwner);
  Label1.Move(120, 150, 2055, 255);
  Label1.setCaption("Sensitivity");
  TextSensitivity.Move(2280, 120, 1575, 285);
  TextSensitivity.setDigitsOnly(true);
  TextSensitivity.setText("99");
  Label2.Move(120, 570, 2055, 255);
  Label2.setCaption("Group sensitivity");
  TextGroupSensitivity.Move(2280, 540, 1575, 285);
  TextGroupSensitivity.setDigitsOnly(true);
  TextGroupSensitivity.setText("0");
  CheckRecoverPitch.Move(120, 960, 2055, 255);
  CheckRecoverPitch.setCaption("Recover pitch");
  CheckRecoverPitch.setValue(vbChecked);
  designButtons(CommandOK, CommandCancel, 2640, 1440, true);
}

void frmDeClickForm::CommandOK_Click() {
  m_nUserResponse = 1;
  // Sensitivity comes first; if it is refused, the group value is not even read.
  for (auto [box, member] : {std::pair{&TextSensitivity, &m_nSensitivity}, {&TextGroupSensitivity, &m_nGroupSensitivity}}) {
    double v = 0;
    if (!readNumber(*box, kInt32Min, kInt32Max, v)) return;
    *member = int32_t(v);
    // Both ends pass: 0 and 100 are accepted, 101 is refused with its box selected.
    if (v < 0 || v > 100) {
      selectBox(*box);
      MsgBox("Please, enter a value between 0 and 100", vbOKOnly);
      return;
    }
  }
  m_bRecoverPitch = CheckRecoverPitch.Value() == vbChecked ? 1 : 0;
  Hide();
}

// ---- frmDeHiss --------------------------------------------------------------------------------

frmDeHissForm::frmDeHissForm() : EffectDialog("frmDeHiss") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmDeHissForm::Design() {
  designDialog("remove hiss noise...", 4455, 2775);
  setStartUpPosition(vbStartUpOwner);
  // Lets the form see keys before the focused box does; Form_KeyPress depends on it.
  setKeyPreview(true);
  const char* names[] = {"Window type", "Window size", "Noise gain", "Attack/Decay time", "Frequency smoothing"};
  for (int i = 0; i < 5; ++i) {
    LabelName[i].Move(120, 150 + i * 420, 1935, 255);
    LabelName[i].setCaption(names[i]);
  }
  ComboWindowType.Move(2160, 120, 1575, 315);
  ComboWindowType.setStyle(vbComboDropdownList);
  // The order matters, since the list index itself becomes m_nWindowType: BARTLETT is 0 and WELCH
  // is 6.
  for (const char* w : {"BARTLETT", "BLACKMAN", "GAUSSIAN", "HAMMING", "HANNING", "HARRIS", "WELCH"}) ComboWindowType.AddItem(w);
  const std::tuple<TextBox*, const char*, const char*> boxes[] = {{&TextWindowSize, "1024", "Samples"},
                                                                  {&TextNoiseGain, "-40", "dB"},
                                                                  {&TextAttackDecayTime, "200", "ms"},
                                                                  {&TextFreqSmoothing, "370", "Hz"}};
  // The boxes start one row (420) below the combo box, at 540; each unit label sits 30 lower,
  // level with the name label of its row.
  for (int i = 0; i < 4; ++i) {
    const auto& [box, text, unit] = boxes[i];
    box->Move(2160, 540 + i * 420, 1575, 285);
    box->setText(text);
    // The noise gain is negative, "-40" to begin with, so its box must accept a minus sign.
    box->setDigitsOnly(box != &TextNoiseGain);
    LabelUnit[i].Move(3840, 570 + i * 420, 615, 255);
    LabelUnit[i].setCaption(unit);
  }
  designButtons(CommandOK, CommandCancel, 3120, 2280, true);
}

void frmDeHissForm::Form_KeyPress(int& KeyAscii) {
  // Digits, the minus sign and Backspace (8) pass; setting the code to 0 swallows the key.
  if (!((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-' || KeyAscii == 8)) KeyAscii = 0;
}

// Each box is read and checked before the next; the first failure keeps the dialog open on it.
void frmDeHissForm::CommandOK_Click() {
  m_nUserResponse = 1;
  m_nWindowType = ComboWindowType.ListIndex();
  double v = 0;
  // On success v holds the number just read, so each call must be followed by its store before the
  // next call overwrites v. Both limits are inclusive.
  auto read = [&](TextBox& box, double low, double high, const QString& message) {
    if (!readNumber(box, kInt32Min, kInt32Max, v)) return false;
    if (v >= low && v <= high) return true;
    selectBox(box);
    MsgBox(message, vbOKOnly);
    return false;
  };
  if (!read(TextWindowSize, 0, kInt32Max, kPositive)) return;
  m_nWindowSize = int32_t(v);
  if (!read(TextNoiseGain, -100, 0, "Please, enter a value between 0 and -100")) return;
  m_nNoiseGain = int32_t(v);
  if (!read(TextAttackDecayTime, 0, kInt32Max, kPositive)) return;
  // Typed in milliseconds, kept in seconds: 200 becomes 0.2.
  m_fAttackDecayTimeInSec = float(v / 1000.0);
  if (!read(TextFreqSmoothing, 0, kInt32Max, kPositive)) return;
  m_nFrequencySmoothing = int32_t(v);
  Hide();
}

}  // namespace batch
