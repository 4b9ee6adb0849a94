// The engine window's noise, filter and level commands and its tools: silence removal, hiss and
// click removal, the four filters, normalise to a target level, the background sound, inserted
// silence and the four sound-file tools.
#include "batch/engine/EngineWindow.h"
#include "batch/engine/frmChooseBackgroundFile.h"
#include "batch/engine/frmDeClick.h"
#include "batch/engine/frmFilters.h"
#include "batch/engine/frmSilenceRemove.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "components/soundeditor/effects/Effects.h"

using namespace platform::ui;

namespace batch {

namespace {
// The 800 in this text repeats the range given to NoiseProfileFromRange below; change both
// together.
const QString kHissNote =
    QStringLiteral("In this sample the noise profile is taken from the first 800 milliseconds of the file under editing");

// Reads the text by the user's locale, so the decimal sign follows the system's settings. The
// reader's result is not looked at: v starts at 0, and that is what comes back if the reader
// leaves it alone.
float boxNumber(TextBox& box) {
  double v = 0;
  readLocaleNumber(box.Text(), v);
  return float(v);
}
}  // namespace

void EngineWindow::designTools() {
  const std::pair<Menu*, const char*> captions[] = {
      {&mnuEffectsApplyDelHiss, "Remove hiss..."},
      {&mnuEffectsApplyDeClick, "Remove pops and clicks..."},
      {&mnuEffectsApplyBandPass, "Band pass filter..."},
      {&mnuEffectsApplyHighPass, "High pass filter..."},
      {&mnuEffectsApplyLowPass, "Low pass filter..."},
      {&mnuEffectsApplyStopBand, "Stop band filter..."},
      {&mnuEffectsApplyNormalizationToTargetLevel, "To target level..."},
      {&mnuToolsRemoveSilence, "Remove silence..."},
      {&mnuToolsApplyBackground, "Apply &background sound..."},
      {&mnuToolsInsertSilence, "Insert &silence..."},
      {&mnuToolsAppendSound, "&Append sound file..."},
      {&mnuToolsInsertSound, "&Insert sound file..."},
      {&mnuToolsMixSound, "&Mix sound file..."},
      {&mnuToolsOverwriteSound, "Over&write with sound file..."}};
  for (const auto& [menu, caption] : captions) menu->setCaption(caption);
  // Hidden from the menu, though wireTools still gives it a handler.
  mnuToolsOverwriteSound.setVisible(false);
}

// There are two kinds of command here. Silence removal, hiss, clicks and the background use
// settings left by dialogs that openEffectDialog shows when a box is ticked; the filters, target
// level and inserted silence show their dialog at each call.
void EngineWindow::wireTools() {
  auto fx = [this]() -> soundeditor::Effects& { return ActiveSoundEditor1.Effects(); };
  // Shows no dialog: threshold and minimum length are whatever frmSilenceRemove holds at this
  // moment.
  mnuToolsRemoveSilence.Click = [this] {
    int32_t b = 0, e = -1;
    GetRange(b, e);
    ActiveSoundEditor1.RemoveSilence(b, e, frmSilenceRemove->m_nSilenceThreshold, frmSilenceRemove->m_nSilenceMinLengthInMs);
  };
  // The profile always comes from the first 800 ms and the removal covers the whole sound.
  mnuEffectsApplyDelHiss.Click = [fx] {
    // The message box waits for an answer, so each run of the command stops here until it is
    // closed.
    MsgBox(kHissNote, vbOKOnly);
    // The profile has to be taken before ApplyDeHiss, which subtracts the noise described by it.
    fx().NoiseProfileFromRange(0, 800);
    fx().ApplyDeHiss(0, -1, frmDeHiss->m_nWindowType, frmDeHiss->m_nWindowSize, float(frmDeHiss->m_nNoiseGain),
                     float(frmDeHiss->m_nFrequencySmoothing), frmDeHiss->m_fAttackDecayTimeInSec);
  };
  mnuEffectsApplyDeClick.Click = [this, fx] {
    int32_t b = 0, e = -1;
    GetRange(b, e);
    fx().ApplyDeClick(b, e, frmDeClick->m_nSensitivity, frmDeClick->m_nGroupSensitivity, frmDeClick->m_bRecoverPitch);
  };
  mnuEffectsApplyLowPass.Click = [this] { ApplyFilter(0); };
  mnuEffectsApplyHighPass.Click = [this] { ApplyFilter(1); };
  mnuEffectsApplyBandPass.Click = [this] { ApplyFilter(2); };
  mnuEffectsApplyStopBand.Click = [this] { ApplyFilter(3); };
  mnuEffectsApplyNormalizationToTargetLevel.Click = [this, fx] {
    frmNormalize->Show(vbModal);
    // Response 2 leaves the sound as it was. Otherwise the boxes are read after Show has returned,
    // so the form must keep their texts once it is closed.
    if (frmNormalize->m_nUserResponse == 2) return;
    int32_t b = 0, e = -1;
    GetRange(b, e);
    fx().ApplyNormalizeToLevel(b, e, boxNumber(frmNormalize->TextNormalizeTarget), boxNumber(frmNormalize->TextNormalizeBelow),
                               boxNumber(frmNormalize->TextNormalizeAbove), frmNormalize->CheckRemoveDC.Value());
  };
  mnuToolsApplyBackground.Click = [this] {
    int32_t b = 0, e = -1;
    GetRange(b, e);
    // Range, parameters and load mode all come before the load, because LoadSound receives nothing
    // but the path and goes by what was set earlier.
    ActiveSoundEditor1.SetMixRange(b, e);
    // The second argument is -1 when m_bLoop is set and 0 when it is not.
    ActiveSoundEditor1.SetMixParameters(0, frmChooseBackgroundFile->m_bLoop ? -1 : 0, 100.0f, 100.0f, 0);
    ActiveSoundEditor1.SetLoadMode(ActiveSoundEditor::LoadMix);
    loadSecondFile(frmChooseBackgroundFile->m_strPathname);
  };
  mnuToolsInsertSilence.Click = [this] {
    frmSilence->Show(vbModal);
    // A length of -1 is this dialog's sign for inserting nothing; the other dialogs here use
    // response 2.
    if (frmSilence->m_nSilenceLengthInMs == -1) return;
    int32_t available = 0, b = 0, e = 0;
    // The selection is read before it is cleared, because its start gives the insert position.
    // With a selection from 2000 to 5000 the silence goes in at 2000; if available is not 1 it
    // goes in at 0.
    ActiveSoundEditor1.WaveAnalyzer().GetSelection(available, b, e);
    ActiveSoundEditor1.WaveAnalyzer().SetSelection(0, 0, 0);
    ActiveSoundEditor1.InsertSilence(available == 1 ? b : 0, frmSilence->m_nSilenceLengthInMs);
  };
  mnuToolsAppendSound.Click = [this] { soundFileTool(ActiveSoundEditor::LoadAppend); };
  mnuToolsInsertSound.Click = [this] { soundFileTool(ActiveSoundEditor::LoadInsert); };
  mnuToolsMixSound.Click = [this] { soundFileTool(ActiveSoundEditor::LoadMix); };
  mnuToolsOverwriteSound.Click = [this] { soundFileTool(ActiveSoundEditor::LoadOverwrite); };
}

// Shown for every call: Cancel skips this filter for this sound only.
void EngineWindow::ApplyFilter(int filterType) {
  // The four filter commands share this one form, so the type is set before each Show: 0 low pass,
  // 1 high pass, 2 band pass, 3 stop band.
  auto& d = frmFilters.get();
  d.m_nFilterType = filterType;
  d.Show(vbModal);
  if (d.m_nUserResponse == 2) return;
  int32_t b = 0, e = -1;
  GetRange(b, e);
  // The type passed on is the form's member as it stands after the dialog, not the argument. The
  // result is cut to 16 bits before it is compared.
  const int16_t result = int16_t(ActiveSoundEditor1.Effects().ApplyFilter(
      b, e, d.m_nFilterName, d.m_nFilterType, boxNumber(d.TextFrequency1), boxNumber(d.TextFrequency2),
      boxNumber(d.TextGain), boxNumber(d.TextCutoffWidth)));
  // The range error is tested first because it is also non-zero and would otherwise get the
  // general message.
  if (result == soundeditor::Effects::kFilterOutOfRange) MsgBox("Parameter out of range", vbOKOnly);
  else if (result != 0) MsgBox("Error applying filter", vbOKOnly);
}

void EngineWindow::loadSecondFile(const QString& path) {
  // Zero means success. What the load does with the file depends on the mode the caller has set,
  // so SetLoadMode must come first; LastError is read at once, before another engine call.
  if (ActiveSoundEditor1.LoadSound(path) != 0)
    MsgBox("Cannot load file " + path + " due to error " + QString::number(ActiveSoundEditor1.LastError()), vbOKOnly);
}

// Asks for the file first and touches the engine only once there is a path, so a cancelled dialog
// leaves mode, range and insert position as they were. Append matches none of the branches, as it
// needs no position.
void EngineWindow::soundFileTool(int loadMode) {
  int filterIndex = 0;
  const QString path = ActiveSoundEditor1.ShowOpenDialog("Load a sound file", "", soundFileFilter(), filterIndex);
  if (path.isEmpty()) return;
  int32_t b = 0, e = -1;
  if (loadMode == ActiveSoundEditor::LoadInsert) {
    int32_t available = 0, end = 0;
    ActiveSoundEditor1.WaveAnalyzer().GetSelection(available, b, end);
    // A selection from 2000 to 5000 puts the file in at 2000; without one it goes to the start of
    // the sound.
    ActiveSoundEditor1.SetInsertPosition(available == 1 ? b : 0);
  } else if (loadMode == ActiveSoundEditor::LoadMix) {
    // GetRange narrows the whole-sound pair 0 to -1, as it does for the effects.
    GetRange(b, e);
    ActiveSoundEditor1.SetMixRange(b, e);
  } else if (loadMode == ActiveSoundEditor::LoadOverwrite) {
    GetRange(b, e);
    ActiveSoundEditor1.SetOverwriteRange(b, e);
  }
  // Set directly before the load, as the mode decides whether the file is appended, inserted,
  // mixed or written over.
  ActiveSoundEditor1.SetLoadMode(loadMode);
  loadSecondFile(path);
}

}  // namespace batch
