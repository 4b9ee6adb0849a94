/*
 * Runs two small dialogs that turn typed numbers into settings, one for removing silence and one
 * for inserting it. OK checks the boxes through readNumber and stores and unloads only when they
 * pass; otherwise the dialog stays open.
 */
#include "batch/engine/frmSilenceRemove.h"

#include <limits>

using namespace platform::ui;

namespace batch {

namespace {
// A double holds this limit exactly, so it can bound the lengths before they are cast to int32_t.
constexpr double kInt32Max = std::numeric_limits<int32_t>::max();

void designBox(Label& label, const char* caption, TextBox& box, const char* text, int top) {
  label.Move(120, top + 30, 3255, 255);
  label.setCaption(caption);
  box.Move(3480, top, 1215, 285);
  box.setDigitsOnly(true);
  box.setText(text);
}
}  // namespace

frmSilenceRemoveForm::frmSilenceRemoveForm() : EffectDialog("frmSilenceRemove") {
  CommandOK.Click = [this] {
    double threshold = 0, length = 0;
    // Both boxes are read before a member is set, so a refused length leaves the earlier threshold
    // in place too.
    if (!readNumber(TextSilenceThreshold, 0, std::numeric_limits<int16_t>::max(), threshold)) return;
    if (!readNumber(TextSilenceMinLength, 0, kInt32Max, length)) return;
    m_nUserResponse = 1;
    m_nSilenceThreshold = int16_t(threshold);
    m_nSilenceMinLengthInMs = int32_t(length);
    Unload();
  };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmSilenceRemoveForm::Design() {
  designDialog("configure silence removal...", 4815, 1575);
  designBox(Label1, "Silence threshold (value range 1-32767)", TextSilenceThreshold, "1000", 120);
  designBox(Label2, "Silence minimal length in milliseconds", TextSilenceMinLength, "500", 540);
  designButtons(CommandOK, CommandCancel, 3480, 1080, true);
}

frmSilenceForm::frmSilenceForm() : EffectDialog("frmSilence") {
  CommandOK.Click = [this] {
    double length = 0;
    if (!readNumber(TextSilenceLength, 0, kInt32Max, length)) return;
    m_nSilenceLengthInMs = int32_t(length);
    Unload();
  };
  // Nothing is stored: Form_Load has already set the length to -1, and only an accepted OK
  // replaces it.
  CommandCancel.Click = [this] { Unload(); };
}

void frmSilenceForm::Design() {
  designDialog("silence length", 4815, 1095);
  designBox(Label1, "Enter silence length in milliseconds", TextSilenceLength, "1000", 120);
  designButtons(CommandOK, CommandCancel, 3480, 600, true);
}

}  // namespace batch
