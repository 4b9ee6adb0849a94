/*
 * Arranges the shared batch front end as Kalveth's fixed-size window. Design lets the engine
 * window and the base class set up their parts, then puts the controls in two columns: files and
 * progress on the left, effects, tags and formats on the right. Form_Load applies the analyser
 * settings, starts the engine and binds the dialogs, in that order. The about box is given a link
 * that starts the help program.
 */
#include "batch/kalveth/frmMain.h"

#include "batch/engine/frmEqualizer.h"
#include "batch/engine/frmWaveformOptions.h"
#include "shared/frnAbout.h"

using namespace platform::ui;
using namespace batch;

namespace kalveth {

// The wiring is called from this body, not from the base constructor, because only here do Check19
// and the tag labels exist and do virtual calls reach this class's equalizerBox() and tagLabels().
frmMainForm::frmMainForm() : BatchMainForm("Kalveth") { wireFrontEnd(); }

void frmMainForm::Design() {
  engine.Design();  // first: its hidden menus take no room from the client area
  setCaption("Kalveth");
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  // Runs before the moves below, so that this window's own positions are the ones that stand.
  designCommon();
  setWidth(11805);
  setHeight(8805);

  // Left column: the files, the preview, the target folder and the progress.
  Label9.Move(120, 0, 2175, 255);
  Label9.setCaption("Files to perform function(s) to:");
  Label14.Move(2280, 0, 3615, 255);
  Label14.setBackStyle(vbTransparent);
  lstFiles.Move(120, 240, 5775, 6660);
  Button38.Move(6000, 240, 1215, 375);
  Button2.Move(6000, 840, 1215, 375);
  Button3.Move(6000, 1440, 1215, 375);
  Label21.Move(6000, 2040, 1215, 1215);
  Label21.setBackStyle(vbTransparent);
  Label21.setWordWrap(true);
  Label21.setCaption("Option: you can drag and drop any supported audio file directly into the list box   < < < < < < < < <");
  Button9.Move(120, 7080, 3975, 375);
  Button9.setCaption("Preview Selected with Effects and/ or Funtions Added");
  Button10.Move(4440, 7080, 1455, 375);
  Label10.Move(120, 7560, 4575, 255);
  txtPath.Move(120, 7800, 5775, 285);
  Button4.Move(6000, 7800, 1215, 375);
  ProgressBar1.Move(120, 8280, 7185, 375);

  // Right column: the effect boxes in two columns, filters, mixing, tags, format and buttons.
  Frame3.Move(7320, 0, 4335, 2775);
  Check19.setCaption("Apply Equalizer");
  // Each row lists its left and right box, 360 apart: Check19 in row 1 lands at top 240 + 360 =
  // 600, and row 6 at 2400.
  CheckBox* const grid[7][2] = {{&Check1, &Check15},  {&Check19, &Check20}, {&Check9, &Check2},  {&Check18, &Check11},
                                {&Check17, &Check21}, {&Check8, &Check22},  {&Check10, &Check14}};
  for (int row = 0; row < 7; ++row) {
    grid[row][0]->Move(240, 240 + row * 360, 1935, 255);
    grid[row][1]->Move(2280, 240 + row * 360, 1935, 255);
  }
  Frame6.Move(7320, 2880, 4335, 615);
  const std::pair<CheckBox*, int> filters[] = {{&Check44, 240}, {&Check42, 1680}, {&Check43, 3120}};
  for (const auto& [box, left] : filters) box->Move(left, 240, 1140, 255);
  Frame2.Move(7320, 3600, 4335, 615);
  // Check12 covers the places of Check4 and Check6 in the same frame; Check4 is not visible in the
  // started window.
  Check12.Move(240, 240, 3975, 255);
  Check4.Move(240, 240, 1215, 255);
  Check6.Move(1560, 240, 1215, 255);

  Frame8.Move(7320, 4320, 4335, 3135);
  Label18.Move(120, 240, 4095, 255);
  // Each entry gives the label, its left and width, then the box, its left, the top shared by
  // both, and the box's width. The genre box ends at 720 + 2055 = 2775, which leaves room for the
  // year label at 3000 in the same row.
  const std::tuple<Label*, int, int, TextBox*, int, int, int> fields[] = {
      {&Label11, 120, 615, &txtArtist, 720, 600, 3495},
      {&Label12, 120, 615, &txtAlbum, 720, 960, 3495},
      {&Label17, 120, 615, &txtGerne, 720, 1320, 2055},
      {&Label13, 3000, 495, &txtYear, 3480, 1320, 735}};
  for (const auto& [label, labelLeft, labelWidth, box, left, top, width] : fields) {
    label->Move(labelLeft, top, labelWidth, 255);
    box->Move(left, top, width, 285);
  }
  Label19.Move(120, 1440, 4095, 255);
  Label15.Move(120, 1800, 1215, 255);
  Label20.Move(120, 1920, 4095, 255);
  Label16.Move(120, 2040, 975, 495);
  Label16.setBackStyle(vbTransparent);
  Label16.setWordWrap(true);
  List2.Move(120, 2520, 975, 420);
  Shape1.Move(1560, 1800, 1455, 1215);
  // Inset by 30 on every side of Shape1 (1560 + 30 = 1590, 1455 - 60 = 1395), so the frame stays
  // visible around a picture.
  Image1.Move(1590, 1830, 1395, 1155);
  Text2.Move(3120, 1920, 975, 285);
  Button8.Move(3240, 2520, 975, 375);

  Frame7.Move(7320, 7560, 4335, 615);
  const std::pair<OptionButton*, int> options[] = {{&Option1, 360}, {&Option2, 1320}, {&Option3, 2280}, {&Option4, 3240}};
  for (const auto& [option, left] : options) option->Move(left, 240, 855, 255);
  Button5.Move(7320, 8280, 1215, 375);
  Button7.Move(8880, 8280, 1215, 375);
  Button6.Move(10440, 8280, 1215, 375);
}

// Initialise (the analyser without the left and top rulers), then the engine's load steps.
// Nothing here makes equaliser bands: the equaliser dialog adds them when it first loads.
void frmMainForm::Form_Load() {
  // The pointer comes before Load, which reads the settings through it. The rulers are unticked
  // after Load, since loading sets those boxes from the block. Calling the OK handler then applies
  // the result without showing the dialog.
  frmWaveformOptions->engine = &ActiveSoundEditor1;
  frmWaveformOptions->Load();
  frmWaveformOptions->CheckRulerLeft.setValue(vbUnchecked);
  frmWaveformOptions->CheckRulerTop.setValue(vbUnchecked);
  frmWaveformOptions->CommandOK_Click();
  engine.StartEngine();
  // Set while the equaliser dialog is still unloaded, so its first load already finds the plain
  // style.
  frmEqualizer->style = frmEqualizerForm::Style::Plain;
  bindDialogs();
}

// The about box's fourth line starts the editor's help program; a missing one says nothing.
void frmMainForm::Button5_Click() {
  AboutTexts texts = AboutTexts::load("Kalveth");
  // This text becomes the caption of Label4, the line that gets its click handler below.
  texts.productAddress = "HELP FILES...";
  texts.fourthLine = true;
  frnAbout->setTexts(texts);
  frnAbout->Label4.Click = [] {
    StartProgram(kHelpProgram);
    // Closes the about box whether or not the program could be started.
    frnAbout->Unload();
  };
  frnAbout->Show();
}

}  // namespace kalveth
