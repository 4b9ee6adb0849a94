/*
 * Runs the filter and the normalize dialogs, whose OK only checks that every box holds a number
 * and then hides. The numbers are not copied into members: they stay in the text boxes, and
 * m_nUserResponse tells OK (1) from Cancel (2). One filter dialog serves four filter types;
 * m_nFilterType picks the title and whether the second frequency can be edited, and the chosen
 * window goes to m_nFilterName.
 */
#include "batch/engine/frmFilters.h"

using namespace platform::ui;

namespace batch {

// Type 3 has no case of its own: it and every other value get the band-stop title.
QString filterCaption(int type) {
  switch (type) {
    case 0: return "LOW-PASS Filter";
    case 1: return "HIGH-PASS Filter";
    case 2: return "BAND-PASS Filter";
    default: return "BAND-STOP Filter";
  }
}

// ---- frmFilters -------------------------------------------------------------------------------

frmFiltersForm::frmFiltersForm() : EffectDialog("frmFilters") {
  const auto w = windows();
  // The index is captured by value, since the loop variable is gone by the time a click arrives.
  for (int i = 0; i < 7; ++i)
    w[size_t(i)]->Click = [this, i] {
      TextGain.setEnabled(i >= 2);  // the five FIR windows take gain and width
      TextCutoffWidth.setEnabled(i >= 2);
    };
  CommandOK.Click = [this] { CommandOK_Click(); };
  // Cancel hides without resetting the boxes, so edits remain in them.
  CommandCancel.Click = [this] {
    m_nUserResponse = 2;
    Hide();
  };
}

// This order is the numbering stored in m_nFilterName. It must match the captions in Design, and
// the two IIR windows must stay first because the click handler tests i >= 2.
std::array<OptionButton*, 7> frmFiltersForm::windows() {
  return {&OptionBessel, &OptionButterworth, &OptionHamming, &OptionHanning, &OptionBlackman, &OptionRectangular, &OptionKaiser};
}

void frmFiltersForm::Design() {
  designDialog("filter settings...", 5775, 3255);
  setKeyPreview(true);
  Frame1.Move(120, 120, 2415, 2535);
  Frame1.setCaption("Filter name");
  const char* names[] = {"Bessel (IIR)",   "Butterworth (IIR)", "Hamming (FIR)", "Hanning (FIR)",
                         "Blackman (FIR)", "Rectangular (FIR)", "Kaiser (FIR)"};
  const auto w = windows();
  for (int i = 0; i < 7; ++i) {
    w[size_t(i)]->Move(120, 270 + i * 300, 2175, 255);
    w[size_t(i)]->setCaption(names[i]);
  }
  Frame2.Move(2640, 120, 3015, 1095);
  Frame2.setCaption("Cut-off frequencies");
  Frame3.Move(2640, 1320, 3015, 1095);
  Frame3.setCaption("Settings for FIR filters");
  // Each row gives label, caption, box, starting text and the top of the box; the label goes 30
  // lower, so 270 puts it at 300.
  const std::tuple<Label*, const char*, TextBox*, const char*, int> boxes[] = {
      {&Label1, "Frequency 1 (Hz)", &TextFrequency1, "1000", 270},
      {&Label2, "Frequency 2 (Hz)", &TextFrequency2, "4000", 630},
      {&Label3, "Gain (%)", &TextGain, "100", 270},
      {&Label4, "Cut-off transition width (ms)", &TextCutoffWidth, "1000", 630}};
  for (const auto& [label, caption, box, text, top] : boxes) {
    label->Move(120, top + 30, 1815, 255);
    label->setCaption(caption);
    box->Move(1980, top, 915, 285);
    box->setText(text);
    box->setDigitsOnly(true);
  }
  designButtons(CommandOK, CommandCancel, 4440, 2760, true);
}

// Done at each activation rather than at load, so a type changed between two showings takes
// effect. Only the band filters, 2 and 3, have a second edge frequency.
void frmFiltersForm::Form_Activate() {
  setCaption(filterCaption(m_nFilterType));
  TextFrequency2.setEnabled(m_nFilterType == 2 || m_nFilterType == 3);
}

// Only digits can be typed into the boxes (Delete and typing over a selection still edit).
void frmFiltersForm::Form_KeyPress(int& KeyAscii) {
  // Backspace (8) lies below '0' and is swallowed too.
  if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
}

// The four boxes must hold numbers; the command reads them when the dialog has hidden.
void frmFiltersForm::CommandOK_Click() {
  double v = 0;
  // Only the success of the read matters here; v is overwritten by each box and then dropped. The
  // first box that fails ends the click with the dialog still open.
  for (TextBox* b : {&TextFrequency1, &TextFrequency2, &TextGain, &TextCutoffWidth})
    if (!readNumber(*b, -1e9, 1e9, v)) return;
  // Set after all four boxes have passed, so a refused OK does not change the response.
  m_nUserResponse = 1;
  const auto w = windows();
  // With no window chosen, m_nFilterName keeps its earlier value.
  for (int i = 0; i < 7; ++i)
    if (w[size_t(i)]->Value()) m_nFilterName = i;
  Hide();
}

// ---- frmNormalize -----------------------------------------------------------------------------

frmNormalizeForm::frmNormalizeForm() : EffectDialog("frmNormalize") {
  CommandOK.Click = [this] {
    double v = 0;
    // The same check as in the filter dialog: all three boxes must hold numbers before the
    // response becomes 1.
    for (TextBox* b : {&TextNormalizeTarget, &TextNormalizeBelow, &TextNormalizeAbove})
      if (!readNumber(*b, -1e9, 1e9, v)) return;
    m_nUserResponse = 1;
    Hide();
  };
  CommandCancel.Click = [this] {
    m_nUserResponse = 2;
    Hide();
  };
}

void frmNormalizeForm::Design() {
  designDialog("normalize to target level...", 5175, 2175);
  const std::pair<Label*, const char*> labels[] = {{&Label1, "Normalize to"}, {&Label2, "%"},
                                                   {&Label3, "only if Peak Level is"}, {&Label4, "below"},
                                                   {&Label5, "%"}, {&Label6, "or above"}, {&Label7, "%"}};
  // places[i] belongs to labels[i]. The tops 150, 570 and 930 are three rows, each 30 below the
  // top of its text box.
  const int places[][2] = {{120, 150}, {2760, 150}, {120, 570}, {1800, 570}, {3480, 570}, {1800, 930}, {3480, 930}};
  for (int i = 0; i < 7; ++i) {
    labels[i].first->Move(places[i][0], places[i][1], 1575, 255);
    labels[i].first->setCaption(labels[i].second);
  }
  TextNormalizeTarget.Move(1800, 120, 855, 285);
  // With these starting texts the dialog reads: normalize to 98 %, only if the peak level is below
  // 85 % or above 99 %. By that wording a peak of 90 % is left alone.
  TextNormalizeTarget.setText("98");
  TextNormalizeBelow.Move(2520, 540, 855, 285);
  TextNormalizeBelow.setText("85");
  TextNormalizeAbove.Move(2520, 900, 855, 285);
  TextNormalizeAbove.setText("99");
  CheckRemoveDC.Move(120, 1320, 2295, 255);
  CheckRemoveDC.setCaption("Remove DC Offset");
  designButtons(CommandOK, CommandCancel, 3840, 1680, true);
}

}  // namespace batch
