/*
 * Edits the waveform analyser's settings through a private copy of its block. The table from
 * squares() ties each colour label to its block offset and picker title, and the constructor,
 * Design, Form_Load and CommandOK_Click all walk it. Edits live in the controls alone until
 * CommandOK_Click gathers them into block_ and passes that to the engine. The engine pointer has
 * to be set before the load, or the controls show whatever block_ already held. The outcome is
 * left in m_nUserResponse: 1 for OK, 2 for Cancel.
 */
#include "batch/engine/frmWaveformOptions.h"

#include "components/soundeditor/analyzer/WaveAnalyzer.h"

#include <QLocale>

using namespace platform::ui;
using namespace soundeditor;

namespace batch {

frmWaveformOptionsForm::frmWaveformOptionsForm() : Form("frmWaveformOptions") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { CommandCancel_Click(); };
  for (const Square& s : squares()) {
    // The handler holds its own Square, because the vector from squares() is gone once the loop
    // ends and a reference into it would dangle at the first click. The label pointer inside stays
    // good, as it points to a member of this form.
    Square copy = s;
    s.label->Click = [this, copy] { pickColour(copy); };
  }
}

// The order matters: Design pairs entry i with names[i] and ColorNames[i]. A further colour needs
// an entry here, a name there, a larger ColorNames array and a higher loop count.
std::vector<frmWaveformOptionsForm::Square> frmWaveformOptionsForm::squares() {
  return {{&LabelWaveformLine, SetWaveformLine, "Change waveform line color"},
          {&LabelWaveformBackground, SetWaveformBackground, "Change waveform background color"},
          {&LabelPositionLine, SetPositionLine, "Change position line color"},
          {&LabelPlaybackLine, SetPlaybackLine, "Change playback line color"},
          {&LabelRulersBackground, SetRulersBackground, "Change rulers background color"},
          {&LabelRulersLines, SetRulersLines, "Change rulers line color"},
          {&LabelRulersText, SetRulersText, "Change rulers text color"},
          {&LabelScrollbarsBackground, SetScrollbarsBackground, "Change scrollbars background color"},
          {&LabelScrollbarsThumb, SetScrollbarsThumb, "Change scrollbars thumb color"}};
}

void frmWaveformOptionsForm::Design() {
  setCaption("configuration of the waveform analyzer settings...");
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(9510, 5430);
  Frame1.Move(120, 120, 4335, 4575);
  Frame1.setCaption("Colors (click color rectangle to edit)");
  const char* names[] = {"Waveform line",   "Waveform background", "Position line",
                         "Playback line",   "Rulers background",   "Rulers lines",
                         "Rulers text",     "Scrollbars background", "Scrollbars thumb"};
  const auto sq = squares();
  for (int i = 0; i < 9; ++i) {
    // Rows are 450 apart, so the last square, i = 8, starts at 360 + 3600 = 3960 and ends at 4275,
    // inside the frame's height of 4575.
    sq[size_t(i)].label->Move(240, 360 + i * 450, 495, 315);
    sq[size_t(i)].label->setBorderStyle(1);
    ColorNames[i].Move(840, 390 + i * 450, 3255, 255);
    ColorNames[i].setCaption(names[i]);
  }
  Frame2.Move(4560, 120, 4815, 2895);
  Frame2.setCaption("Visualization");
  CheckAppearance3d.Move(120, 300, 2535, 255);
  CheckAppearance3d.setCaption("Appearance 3D");
  Label1.Move(120, 660, 2295, 255);
  Label1.setCaption("Horizontal zoom factor");
  TextZoom.Move(2520, 630, 1095, 285);
  // The order of the entries is data: Form_Load and CommandOK_Click turn list positions into
  // stored settings and back, so reordering a list changes what a saved number means. Clearing
  // first keeps a repeated layout from doubling the entries.
  auto combo = [](Label& l, ComboBox& c, const char* caption, int top, const QStringList& entries) {
    l.Move(120, top + 30, 2295, 255);
    l.setCaption(caption);
    c.Move(2520, top, 2175, 315);
    c.setStyle(vbComboDropdownList);
    c.Clear();
    for (const QString& e : entries) c.AddItem(e);
  };
  combo(Label2, ComboResolution, "Resolution", 1020,
        {"Minimum", "Very low", "Low", "Middle", "High", "Very high", "Maximum"});
  combo(Label3, ComboStereoMode, "Stereo visualziation mode", 1440,
        {"Both channels", "Left channel", "Right channel", "Mixed channels"});
  combo(Label4, ComboPositionLineType, "Type of selection position line", 1860, {"Dotted", "Dashed", "Solid"});
  combo(Label5, ComboPlaybackLineType, "Type of playback position line", 2280, {"Dotted", "Dashed", "Solid"});
  Frame3.Move(4560, 3120, 4815, 1575);
  Frame3.setCaption("Visibility");
  const std::pair<CheckBox*, const char*> checks[] = {
      {&CheckRulerLeft, "Display amplitude ruler left"}, {&CheckRulerRight, "Display amplitude ruler right"},
      {&CheckRulerTop, "Display time ruler top"},        {&CheckRulerBottom, "Display time ruler bottom"},
      {&CheckScrollbarTop, "Display scrollbar top"},     {&CheckScrollbarBottom, "Display scrollbar bottom"},
      {&CheckPlaybackLine, "Display playback line"},     {&CheckUseHalfColor, "Use half color for peaks"}};
  for (int i = 0; i < 8; ++i) {
    // Two columns filled row by row: box 5 goes to left 120 + 2340 = 2460 and top 280 + 2 * 300 =
    // 880.
    checks[i].first->Move(120 + (i % 2) * 2340, 280 + (i / 2) * 300, 2295, 255);
    checks[i].first->setCaption(checks[i].second);
  }
  CommandOK.Move(8160, 4920, 1215, 375);
  CommandOK.setCaption("OK");
  CommandCancel.Move(6840, 4920, 1215, 375);
  CommandCancel.setCaption("Cancel");
  CommandCancel.setCancel(true);
}

void frmWaveformOptionsForm::Form_Load() {
  if (engine) engine->WaveAnalyzer().GetSettings(block_);
  // Only the low 24 bits are shown as a colour; a stored 0xFF336699 becomes 0x336699.
  for (const Square& s : squares()) s.label->setBackColor(uint32_t(blockInt32(block_, s.offset)) & 0xFFFFFF);
  auto tick = [this](CheckBox& c, int offset) { c.setValue(blockFlag(block_, offset) ? vbChecked : vbUnchecked); };
  tick(CheckAppearance3d, SetAppearance3d);
  tick(CheckRulerLeft, SetRulerLeft);
  tick(CheckRulerRight, SetRulerRight);
  tick(CheckRulerTop, SetRulerTop);
  tick(CheckRulerBottom, SetRulerBottom);
  tick(CheckScrollbarTop, SetScrollbarTop);
  tick(CheckScrollbarBottom, SetScrollbarBottom);
  tick(CheckPlaybackLine, SetPlaybackLineShown);
  tick(CheckUseHalfColor, SetHalfColourPeaks);
  TextZoom.setText(QString::number(double(blockFloat(block_, SetHorizontalZoom))));
  const ViewLook look = lookOf(block_);
  // Taken raw from the block, while the combo shows the value from lookOf. Should the two differ,
  // an OK without any edit counts as a change of resolution and analyses again.
  loadResolution_ = blockInt32(block_, SetResolution);
  // Resolutions are numbered from 100 and list entries from 0, so 103 selects entry 3, "Middle".
  // CommandOK_Click adds the 100 back.
  ComboResolution.setListIndex(look.resolution - 100);
  ComboStereoMode.setListIndex(look.stereoView);
  // The line type lists have three entries, so a stored number outside 0 to 2 is pulled to the
  // nearest end: 7 shows as "Solid", and an OK then stores 2.
  ComboPositionLineType.setListIndex(std::clamp(blockInt32(block_, SetPositionLineType), 0, 2));
  ComboPlaybackLineType.setListIndex(std::clamp(blockInt32(block_, SetPlaybackLineType), 0, 2));
}

void frmWaveformOptionsForm::pickColour(const Square& s) {
  dlgColorDialog.setDialogTitle(s.title);
  dlgColorDialog.setColor(s.label->BackColor());
  // A dismissed picker leaves the label as it was. A chosen colour is held only as the label's
  // background until CommandOK_Click copies it to the block.
  if (dlgColorDialog.ShowColor()) s.label->setBackColor(dlgColorDialog.Color());
}

// Also called directly by the main window at start-up, on a form that is loaded but not shown, so
// it must not depend on the dialog being visible.
void frmWaveformOptionsForm::CommandOK_Click() {
  for (const Square& s : squares()) setBlockInt32(block_, s.offset, int32_t(s.label->BackColor()));
  auto flag = [this](CheckBox& c, int offset) { setBlockFlag(block_, offset, c.Value() == vbChecked); };
  flag(CheckAppearance3d, SetAppearance3d);
  flag(CheckRulerLeft, SetRulerLeft);
  flag(CheckRulerRight, SetRulerRight);
  flag(CheckRulerTop, SetRulerTop);
  flag(CheckRulerBottom, SetRulerBottom);
  flag(CheckScrollbarTop, SetScrollbarTop);
  flag(CheckScrollbarBottom, SetScrollbarBottom);
  flag(CheckPlaybackLine, SetPlaybackLineShown);
  flag(CheckUseHalfColor, SetHalfColourPeaks);
  // A text that is not a number keeps the zoom the block has.
  bool number = false;
  // toFloat reads the C locale's format, as QString::number writes it in Form_Load: "2.5" is taken
  // in every locale, "2,5" is not.
  const float zoom = TextZoom.Text().trimmed().toFloat(&number);
  if (number) setBlockFloat(block_, SetHorizontalZoom, zoom);
  const int resolution = ComboResolution.ListIndex() + 100;
  setBlockInt32(block_, SetResolution, resolution);
  setBlockInt32(block_, SetStereoView, ComboStereoMode.ListIndex());
  setBlockInt32(block_, SetPositionLineType, ComboPositionLineType.ListIndex());
  setBlockInt32(block_, SetPlaybackLineType, ComboPlaybackLineType.ListIndex());
  if (engine) {
    // The block goes in first, so that the refresh and the analysis work from the new settings.
    // loadResolution_ is not updated, so a second OK after the same load still compares with the
    // value read then.
    engine->WaveAnalyzer().SetSettings(block_);
    engine->WaveAnalyzer().Refresh();
    if (resolution != loadResolution_) engine->WaveAnalyzer().Analyze();
  }
  m_nUserResponse = 1;
  // Hidden but not unloaded here, so the controls and block() can still be read afterwards.
  Hide();
}

void frmWaveformOptionsForm::CommandCancel_Click() {
  // block_ and the engine are not touched; edits already made merely stay in the controls.
  m_nUserResponse = 2;
  Hide();
}

}  // namespace batch
