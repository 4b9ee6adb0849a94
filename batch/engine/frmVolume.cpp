/*
 * Lays out, fills and reads two volume dialogs: one takes a flat percentage or a start and end
 * pair, the other six points of position and volume. The constructors wire the buttons, Design
 * places the controls, Form_Load prepares a load, and the OK handlers read the boxes before they
 * call standardOK. The first dialog leaves its numbers in its members, while the second writes its
 * points straight into the engine's effects. Both put the channel choice in m_nAffectedChannels,
 * and only once every box has been read.
 */
#include "batch/engine/frmVolume.h"

#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/effects/Effects.h"

#include <limits>

using namespace platform::ui;

namespace batch {

namespace {
// Limits handed to readNumber so that the casts to int16_t in CommandOK_Click stay in range;
// converting a double outside the target's range is undefined in C++.
constexpr double kInt16Min = std::numeric_limits<int16_t>::min(), kInt16Max = std::numeric_limits<int16_t>::max();
// Pairs of position and volume, both in percent: from silence at 0 to full level at 20, level up
// to 60, then down to 20% at 90 and silence at 100.
constexpr int kDesignPoints[6][2] = {{0, 0}, {20, 100}, {40, 100}, {60, 100}, {90, 20}, {100, 0}};
}  // namespace

// ---- frmVolume --------------------------------------------------------------------------------

frmVolumeForm::frmVolumeForm() : EffectDialog("frmVolume") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmVolumeForm::Design() {
  designDialog("volume settings", 4815, 3135);
  Label1.Move(120, 120, 4575, 255);
  Label1.setCaption("NOTE:  50 = apply half the volume, 200 = apply double the volume,, etc...");
  LabelInitialVolume.Move(120, 480, 2895, 255);
  TextInitialVolume.Move(3120, 450, 1575, 285);
  TextInitialVolume.setDigitsOnly(true);
  LabelFinalVolume.Move(120, 840, 2895, 255);
  LabelFinalVolume.setCaption("Final volume (expressed in %)");
  TextFinalVolume.Move(3120, 810, 1575, 285);
  TextFinalVolume.setDigitsOnly(true);
  TextFinalVolume.setText("100");
  channels_.design(120, 1260);
  designButtons(CommandOK, CommandCancel, 3480, 2640, false);
}

void frmVolumeForm::Form_Load() {
  // m_nVolumeMode must be set before the load, since captions, visibility and starting values
  // follow from it here. Any value but 0 counts as sliding.
  const bool sliding = m_nVolumeMode != 0;
  setCaption(sliding ? "Sliding volume settings" : "Flat volume settings");
  LabelInitialVolume.setCaption(sliding ? "Initial volume (expressed in %)" : "Flat volume (expressed in %)");
  LabelFinalVolume.setVisible(sliding);
  TextFinalVolume.setVisible(sliding);
  TextInitialVolume.setText(sliding ? "0" : "200");
  // Flat mode hides the final box but leaves its text alone, normally the 100 from Design.
  // CommandOK_Click still reads that hidden box, so it must go on holding a number.
  if (sliding) TextFinalVolume.setText("100");
  // A load discards the values of an earlier OK; within this class only CommandOK_Click replaces
  // the -1.
  m_nInitialVolume = m_nFinalVolume = -1;
  channels_.load(engine);
}

// Both boxes are read in both modes; a box that holds no 16-bit number keeps the dialog open.
void frmVolumeForm::CommandOK_Click() {
  // Both numbers go into locals first, so a refusal at the second box leaves both members and the
  // channel choice as they were.
  double initial = 0, final = 0;
  if (!readNumber(TextInitialVolume, kInt16Min, kInt16Max, initial)) return;
  if (!readNumber(TextFinalVolume, kInt16Min, kInt16Max, final)) return;
  m_nInitialVolume = int16_t(initial);
  m_nFinalVolume = int16_t(final);
  channels_.store(m_nAffectedChannels);
  standardOK();
}

// ---- frmVolumeAutomation ----------------------------------------------------------------------

frmVolumeAutomationForm::frmVolumeAutomationForm() : EffectDialog("frmVolumeAutomation") {
  // The four vectors grow in step, so index i means the same point in each of them and in
  // FramePoint. Design and CommandOK_Click index all six entries without checking.
  for (int i = 0; i < 6; ++i) {
    LabelPosition.push_back(std::make_unique<Label>(FramePoint[i], QString("LabelPosition%1").arg(i)));
    TextPositionPoint.push_back(std::make_unique<TextBox>(FramePoint[i], QString("TextPositionPoint%1").arg(i)));
    LabelVolume.push_back(std::make_unique<Label>(FramePoint[i], QString("LabelVolume%1").arg(i)));
    TextVolumePoint.push_back(std::make_unique<TextBox>(FramePoint[i], QString("TextVolumePoint%1").arg(i)));
  }
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmVolumeAutomationForm::Design() {
  designDialog("Volume automation settings", 7455, 5655);
  const char* notes[] = {"For each given volume point you can modify both the position's percentage (related to the "
                         "whole loaded sound or to a selected range) and the percentage of volume level using the "
                         "schema below: ",
                         "- 0% means silence", "- Values between 1% and 99% will cause an attenuation of the original sound",
                         "- 100% keeps the original volume level",
                         "- Values higher than 100% will cause an amplification of the original sound"};
  LabelNote[0].Move(120, 120, 7215, 495);
  LabelNote[0].setWordWrap(true);
  for (int i = 0; i < 5; ++i) {
    // The wrapped introduction, note 0, has its own taller place above; notes 1 to 4 follow in
    // rows 240 apart, from 600 down to 600 + 3 * 240 = 1320.
    if (i > 0) LabelNote[i].Move(240, 600 + (i - 1) * 240, 7095, 255);
    LabelNote[i].setCaption(notes[i]);
  }
  for (int i = 0; i < 6; ++i) {
    // Three frames to a row: point 4 is in column 1 of row 1, at left 120 + 2400 = 2520 and top
    // 1680 + 1200 = 2880.
    FramePoint[i].Move(120 + (i % 3) * 2400, 1680 + (i / 3) * 1200, 2295, 1095);
    FramePoint[i].setCaption(QString("Volume point %1").arg(i));
    LabelPosition[size_t(i)]->Move(120, 300, 1335, 255);
    LabelPosition[size_t(i)]->setCaption("Position (%):");
    TextPositionPoint[size_t(i)]->Move(1440, 270, 735, 285);
    LabelVolume[size_t(i)]->Move(120, 660, 1335, 255);
    LabelVolume[size_t(i)]->setCaption("Volume level (%):");
    TextVolumePoint[size_t(i)]->Move(1440, 630, 735, 285);
    for (TextBox* b : {TextPositionPoint[size_t(i)].get(), TextVolumePoint[size_t(i)].get()}) b->setDigitsOnly(true);
    // The starting curve is written here and not in Form_Load, which leaves these twelve boxes
    // alone.
    TextPositionPoint[size_t(i)]->setText(QString::number(kDesignPoints[i][0]));
    TextVolumePoint[size_t(i)]->setText(QString::number(kDesignPoints[i][1]));
  }
  channels_.design(120, 4200);
  designButtons(CommandOK, CommandCancel, 6120, 5160, true);
}

void frmVolumeAutomationForm::Form_Load() { channels_.load(engine); }

// The control's point list is emptied and rebuilt with the six points, point 0 first; a box that
// holds no number keeps the dialog open and the list untouched.
void frmVolumeAutomationForm::CommandOK_Click() {
  double points[6][2];
  for (int i = 0; i < 6; ++i) {
    // Positions are held to 0 to 100 because they are a share of the sound or range; volumes may
    // go far above 100, which amplifies.
    if (!readNumber(*TextPositionPoint[size_t(i)], 0, 100, points[i][0])) return;
    if (!readNumber(*TextVolumePoint[size_t(i)], 0, 10000, points[i][1])) return;
  }
  // With no engine the points go nowhere, yet the channel choice is still stored and the dialog
  // ends as an OK.
  if (engine) {
    auto& fx = engine->Effects();
    fx.VolumeAutomationClear();
    for (const auto& p : points) fx.VolumeAutomationAddPoint(float(p[0]), float(p[1]), 0, 0);
  }
  channels_.store(m_nAffectedChannels);
  standardOK();
}

}  // namespace batch
