// The engine window's effect commands of the chain and the tick boxes that open their settings
// dialogs. Each command reads its dialog's members afresh at every call.
#include "batch/engine/EngineWindow.h"
#include "batch/engine/frmChooseBackgroundFile.h"
#include "batch/engine/frmDeClick.h"
#include "batch/engine/frmEqualizer.h"
#include "batch/engine/frmSilenceRemove.h"
#include "batch/engine/frmTempoRate.h"
#include "batch/engine/frmVocalRemoval.h"
#include "batch/engine/frmVolume.h"
#include "batch/engine/frmWavesReverb.h"
#include "components/soundeditor/effects/Effects.h"

using namespace platform::ui;

namespace batch {

namespace {
// Each value is a row's place in the chain: it indexes boxes_ and selects the case in chainHandler
// and openEffectDialog. Counting from RowVocal = 0 gives RowEqualizer 4 and RowBackground 17, so a
// reordering here has to go with the order of the boxes handed to wireEffectBoxes.
enum ChainRow : int {
  RowVocal = 0, RowRemoveSilence, RowReverse, RowAmplify, RowEqualizer, RowDcOffset, RowNormalize, RowReverb,
  RowFadeAll, RowPitch, RowAutomation, RowTempo, RowHiss, RowClicks, RowBandPass, RowHighPass, RowLowPass, RowBackground
};
// Ties the list to the header's constants: a row added or removed stops the build, but two other
// rows changing places would go unnoticed.
static_assert(RowEqualizer == kChainEqualizer && RowBackground == kChainRows - 1);
}  // namespace

// The ampersand in a caption marks the letter that becomes the menu's access key.
void EngineWindow::designEffects() {
  const std::pair<Menu*, const char*> captions[] = {
      {&mnuEffectsApplyFlatVolume, "Apply flat &volume(change + or -)..."},
      {&mnuEffectsApplySlidingVolume, "Apply &sliding volume (fade)..."},
      {&mnuEffectsApplyVolumeAutomation, "Apply volume &automation..."},
      {&mnuEffectsApplyWaveReverb, "Apply &WavesReverb DirectX effect..."},
      {&mnuEffectsApplyTempoChange, "Change Tempo..."},
      {&mnuEffectsApplyRateChange, "Change Playback rate..."},
      {&mnuEffectsApplyPitchChange, "Change Pitch..."},
      {&mnuEffectsApplyReverse, "Reverse sound"},
      {&mnuEffectsApplyNormalizationToHighestPeak, "To highest peak in sound"},
      {&mnuEffectsApplyDCOffsetRemoval, "DC Offset removal"},
      {&mnuEffectsApplyVocalRemoval, "Vocal removal"}};
  for (const auto& [menu, caption] : captions) menu->setCaption(caption);
}

void EngineWindow::wireEffects() {
  // Asks the editor for its effects object at each call instead of keeping a reference. The
  // written return type matters: without it the lambda would return by value.
  auto fx = [this]() -> soundeditor::Effects& { return ActiveSoundEditor1.Effects(); };
  // Each command over the command range, with its dialog's members of now.
  auto ranged = [this](Menu& menu, std::function<void(int32_t, int32_t)> apply) {
    // The handler runs long after wireEffects has returned, so it takes its own copy of apply; a
    // reference to the parameter would dangle.
    menu.Click = [this, apply] {
      // 0 to -1 stands for the whole sound, and GetRange gets the pair to adjust before the effect
      // runs.
      int32_t begin = 0, end = -1;
      GetRange(begin, end);
      apply(begin, end);
    };
  };
  ranged(mnuEffectsApplyEqualizer, [fx](int32_t b, int32_t e) { fx().ApplyEqualizer(b, e); });
  // Uses only the initial volume of the dialog; the final volume matters to the sliding command
  // alone.
  ranged(mnuEffectsApplyFlatVolume, [fx](int32_t b, int32_t e) {
    fx().ApplyFlatVolume(b, e, frmVolume->m_nAffectedChannels, float(frmVolume->m_nInitialVolume), 0);
  });
  // Reads the same dialog as the flat volume, so if both rows are ticked they share the channels
  // and the initial volume.
  ranged(mnuEffectsApplySlidingVolume, [fx](int32_t b, int32_t e) {
    fx().ApplySlidingVolume(b, e, frmVolume->m_nAffectedChannels, float(frmVolume->m_nInitialVolume),
                            float(frmVolume->m_nFinalVolume), 0);
  });
  ranged(mnuEffectsApplyVolumeAutomation,
         [fx](int32_t b, int32_t e) { fx().ApplyVolumeAutomation(b, e, frmVolumeAutomation->m_nAffectedChannels); });
  ranged(mnuEffectsApplyWaveReverb, [fx](int32_t b, int32_t e) {
    // The effect receives four bare floats, so their order is their only meaning: in gain, reverb
    // mix, reverb time, high frequency ratio.
    const float block[4] = {frmWavesReverb->m_fInGain, frmWavesReverb->m_fReverbMix, frmWavesReverb->m_fReverbTime,
                            frmWavesReverb->m_fHighFreqRTRatio};
    fx().ApplyDmoEffect(b, e, soundeditor::Effects::kDmoReverb, block);
  });
  // Takes the percentage from the dialog that the rate command also uses, so the last value
  // entered there counts for both.
  ranged(mnuEffectsApplyTempoChange, [fx](int32_t b, int32_t e) { fx().ApplyTempoChange(b, e, frmTempoRate->m_fChangePercentage); });
  // Unlike the tempo command, this one shows its dialog itself, since the rate has no row in the
  // chain and so no box to open it. The mode flag and the engine are set before Show because the
  // modal call returns only after the user has finished.
  mnuEffectsApplyRateChange.Click = [this, fx] {
    frmTempoRate->m_bIsChangingTempo = false;
    frmTempoRate->engine = &ActiveSoundEditor1;
    frmTempoRate->Show(vbModal);
    // Response 2 ends the command before the range is read, so the sound stays as it was.
    if (frmTempoRate->m_nUserResponse == 2) return;
    int32_t b = 0, e = -1;
    GetRange(b, e);
    fx().ApplyRateChange(b, e, frmTempoRate->m_fChangePercentage);
  };
  ranged(mnuEffectsApplyPitchChange, [fx](int32_t b, int32_t e) { fx().ApplyPitchChange(b, e, frmPitch->m_fChangeValue); });
  ranged(mnuEffectsApplyReverse, [fx](int32_t b, int32_t e) { fx().ApplyReverse(b, e); });
  ranged(mnuEffectsApplyNormalizationToHighestPeak, [fx](int32_t b, int32_t e) { fx().ApplyNormalizeToPeak(b, e); });
  // Takes no range, so the selection plays no part here.
  mnuEffectsApplyDCOffsetRemoval.Click = [fx] { fx().ApplyDcOffsetRemoval(); };
  ranged(mnuEffectsApplyVocalRemoval, [fx](int32_t b, int32_t e) {
    fx().ApplyVocalRemoval(b, e, frmVocalRemoval->m_nAttenuation, frmVocalRemoval->m_nGain, frmVocalRemoval->m_nCutoffFreq);
  });
}

// Turns a chain row into the menu whose Click does the work, so a chain and a menu choice run the
// same code. The pointer refers to a member of this window and is not the caller's to delete. A
// row outside the list gives null, which the caller has to test for.
Menu* EngineWindow::chainHandler(int row) {
  switch (row) {
    case RowVocal: return &mnuEffectsApplyVocalRemoval;
    case RowReverse: return &mnuEffectsApplyReverse;
    case RowAmplify: return &mnuEffectsApplyFlatVolume;
    case RowEqualizer: return &mnuEffectsApplyEqualizer;
    case RowDcOffset: return &mnuEffectsApplyDCOffsetRemoval;
    case RowNormalize: return &mnuEffectsApplyNormalizationToHighestPeak;
    case RowReverb: return &mnuEffectsApplyWaveReverb;
    case RowFadeAll: return &mnuEffectsApplySlidingVolume;
    case RowPitch: return &mnuEffectsApplyPitchChange;
    case RowAutomation: return &mnuEffectsApplyVolumeAutomation;
    case RowTempo: return &mnuEffectsApplyTempoChange;
    // This command, hiss, clicks, the three filters and the background get their Click in
    // wireTools, so both wireEffects and wireTools must have run before the chain uses these
    // handlers.
    case RowRemoveSilence: return &mnuToolsRemoveSilence;
    case RowHiss: return &mnuEffectsApplyDelHiss;
    case RowClicks: return &mnuEffectsApplyDeClick;
    case RowBandPass: return &mnuEffectsApplyBandPass;
    case RowHighPass: return &mnuEffectsApplyHighPass;
    case RowLowPass: return &mnuEffectsApplyLowPass;
    case RowBackground: return &mnuToolsApplyBackground;
    default: return nullptr;
  }
}

void EngineWindow::wireEffectBoxes(const std::array<CheckBox*, kChainRows>& boxes) {
  // Kept for openEffectDialog, which clears boxes by row. Only pointers are stored, so the boxes
  // must live as long as these handlers can run.
  boxes_ = boxes;
  for (int row = 0; row < kChainRows; ++row) {
    CheckBox* box = boxes[size_t(row)];
    box->Click = [this, row, box] {
      // Only ticking opens the dialog. A Click raised by clearing the box, by the user or by a
      // cancelled dialog, passes through without effect.
      if (box->Value() == vbChecked) openEffectDialog(row);
    };
  }
}

// The dialog of a ticked box, modal; its Cancel clears the box (both volume boxes for the volume
// dialog). Reverse, DC offset, normalise and the filters open nothing here (the filter command
// shows its dialog for every file).
void EngineWindow::openEffectDialog(int row) {
  auto untick = [this](std::initializer_list<int> rows) {
    // The rows are copied into a vector because the array behind an initializer_list is gone once
    // the calling expression ends, while the returned function runs later, from the dialog.
    return [this, rows = std::vector<int>(rows)] {
      for (int r : rows) boxes_[size_t(r)]->setValue(vbUnchecked);
    };
  };
  auto show = [this](EffectDialog& dialog, std::function<void()> clear) {
    // Engine and untick are in place before Show, since the modal dialog needs them while it is
    // open.
    dialog.engine = &ActiveSoundEditor1;
    dialog.untick = std::move(clear);
    dialog.Show(vbModal);
  };
  switch (row) {
    case RowAmplify:
    case RowFadeAll:
      // One dialog serves both volume rows: mode 1 for the fade, 0 for the flat change. Its
      // settings feed both commands, so cancelling clears both boxes.
      frmVolume->m_nVolumeMode = row == RowFadeAll ? 1 : 0;
      show(frmVolume, untick({RowAmplify, RowFadeAll}));
      break;
    case RowAutomation: show(frmVolumeAutomation, untick({RowAutomation})); break;
    case RowReverb: show(frmWavesReverb, untick({RowReverb})); break;
    case RowTempo:
      // The rate command sets this flag to false on the same dialog, so it has to be set again
      // here or the dialog would open for the rate.
      frmTempoRate->m_bIsChangingTempo = true;
      show(frmTempoRate, untick({RowTempo}));
      break;
    case RowPitch: show(frmPitch, untick({RowPitch})); break;
    case RowVocal: show(frmVocalRemoval, untick({RowVocal})); break;
    case RowRemoveSilence: show(frmSilenceRemove, untick({RowRemoveSilence})); break;
    case RowHiss: show(frmDeHiss, untick({RowHiss})); break;
    case RowClicks: show(frmDeClick, untick({RowClicks})); break;
    // An empty function is passed as untick; calling one throws std::bad_function_call, so the
    // dialog has to test it first.
    case RowBackground: show(frmChooseBackgroundFile, {}); break;  // its Cancel leaves the box ticked
    // This dialog has a hook of its own, untickEqualizer, in place of untick, so it is set up by
    // hand and not through show.
    case RowEqualizer:
      frmEqualizer->engine = &ActiveSoundEditor1;
      frmEqualizer->untickEqualizer = untick({RowEqualizer});
      frmEqualizer->Show(vbModal);
      break;
    default: break;
  }
}

}  // namespace batch
