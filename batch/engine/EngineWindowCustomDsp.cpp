// The engine window's seven commands that process the sound with code outside the built-in
// effects: our two callbacks, our two DSP libraries and plug-ins (one fixed, one from disk).
#include "batch/engine/EngineWindow.h"
#include "batch/engine/ModuleCustomDSP.h"
#include "batch/engine/frmBalance.h"
#include "batch/engine/frmBassBoost.h"
#include "batch/engine/frmHostVstEditor.h"
#include "components/soundeditor/effects/Effects.h"

#include <QtEndian>

using namespace platform::ui;

namespace batch {

namespace {
// Runs the sound through custom DSP callbacks, DSP libraries and VST plug-ins. Each command
// obtains its handle, shows a settings dialog where there is one, and applies the effect over the
// range from GetRange. Handles are kept in members, where 0 means not made yet, so a failed load
// is tried again at the next click. Parameters have to be handed over before the effect is
// applied.
const QString kReverbLibrary = QStringLiteral("MyCustomDSP.dll");
const QString kBassBoostLibrary = QStringLiteral("MyCustomDSPWithUI.dll");
const QString kFixedPlugin = QStringLiteral("KarmaFX Equalizer.dll");
const QString kNotStereo = QStringLiteral("The current song is not Stereo so VST effects cannot be applied");
}  // namespace

void EngineWindow::designCustomDsps() {
  mnuEffectsCustomDsps.setCaption("Custom DSPs");
  mnuEffectsApplyReverbInternal.setCaption("Apply &Reverb Custom DSP (internal)...");
  mnuEffectsApplyReverbExternal.setCaption("Apply Reverb &Custom DSP (external)...");
  mnuEffectsApplyBalanceInternal.setCaption("Apply Balance Custom DSP (internal)...");
  mnuEffectsApplyBalanceExternal.setCaption("Apply Balance Custom DSP (external)...");
  mnuEffectsApplyBassBoostExternal.setCaption("Apply &Bass Boost Custom DSP (external)...");
  mnuEffectsVst.setCaption("VST");
  mnuEffectsApplyKarmaFxEq.setCaption("Load and apply KarmaFx Equalizer...");
  mnuEffectsApplyVstFromDisk.setCaption("Load and apply a VST from disk...");
  // Only the two headings and the fixed plug-in's entry are hidden here; the other entries keep
  // their own visible flag.
  for (Menu* m : {&mnuEffectsCustomDsps, &mnuEffectsVst, &mnuEffectsApplyKarmaFxEq}) m->setVisible(false);
}

void EngineWindow::wireCustomDsps() {
  mnuEffectsApplyReverbInternal.Click = [this] { mnuEffectsApplyReverbInternal_Click(); };
  mnuEffectsApplyReverbExternal.Click = [this] { mnuEffectsApplyReverbExternal_Click(); };
  mnuEffectsApplyBalanceInternal.Click = [this] { mnuEffectsApplyBalanceInternal_Click(); };
  mnuEffectsApplyBalanceExternal.Click = [this] { mnuEffectsApplyBalanceExternal_Click(); };
  mnuEffectsApplyBassBoostExternal.Click = [this] { mnuEffectsApplyBassBoostExternal_Click(); };
  mnuEffectsApplyKarmaFxEq.Click = [this] { mnuEffectsApplyKarmaFxEq_Click(); };
  mnuEffectsApplyVstFromDisk.Click = [this] { mnuEffectsApplyVstFromDisk_Click(); };
}

// The shared last step of the DSP commands. A selection from 1000 to 5000 limits the effect to it;
// without one the range is 0 to -1. Custom DSPs are switched on before each use, so callers need
// not do it.
void EngineWindow::applyDsp(int32_t handle) {
  int32_t begin = 0, end = -1;
  GetRange(begin, end);
  auto& fx = ActiveSoundEditor1.Effects();
  fx.CustomDspEnable(1);
  fx.ApplyCustomDsp(begin, end, handle, 0);
}

int32_t EngineWindow::loadDspLibrary(const QString& file, const QStringList& exports) {
  auto& fx = ActiveSoundEditor1.Effects();
  const int32_t handle = fx.CustomDspLoadFromDll(file);
  if (handle == 0) {
    MsgBox("Cannot load " + file, vbOKOnly);
    return 0;
  }
  // A name's place in the list is its slot number: for the balance DSP, fnBalanceCallback goes to
  // 0 and fnBalanceSetParameters to 2. Reordering a caller's list would therefore bind functions
  // to the wrong slots.
  for (int slot = 0; slot < exports.size(); ++slot) fx.CustomDspBindFunction(handle, slot, exports[slot]);
  return handle;
}

void EngineWindow::mnuEffectsApplyReverbInternal_Click() {
  // The DSP is created and given its callback at the first click only; later clicks reuse the
  // handle.
  if (m_idDspReverbInternal == 0) {
    m_idDspReverbInternal = ActiveSoundEditor1.Effects().CustomDspCreateInternal();
    ActiveSoundEditor1.Effects().CustomDspSetCallback(m_idDspReverbInternal, ReverbDspCallback);
  }
  applyDsp(m_idDspReverbInternal);
}

void EngineWindow::mnuEffectsApplyReverbExternal_Click() {
  if (m_idDspReverbExternal == 0) m_idDspReverbExternal = loadDspLibrary(kReverbLibrary, {"fnReverbCallback"});
  // A second test is needed because the load above may have failed and left the id at 0. This
  // effect has no settings dialog, so it is applied at once.
  if (m_idDspReverbExternal != 0) applyDsp(m_idDspReverbExternal);
}

void EngineWindow::mnuEffectsApplyBalanceInternal_Click() {
  if (m_idDspBalanceInternal == 0) {
    m_idDspBalanceInternal = ActiveSoundEditor1.Effects().CustomDspCreateInternal();
    ActiveSoundEditor1.Effects().CustomDspSetCallback(m_idDspBalanceInternal, BalanceDspCallback);
  }
  // The internal and external commands share one dialog, so each sets this flag at every use;
  // otherwise the form would keep the other command's choice.
  frmBalance->m_bUseInternal = true;
  frmBalance->engine = &ActiveSoundEditor1;
  frmBalance->Show(vbModal);
  if (frmBalance->m_nUserResponse == 2) return;
  // The internal DSP gets no parameter block; its percentage is put in nBalancePercent, and that
  // must happen before the effect runs.
  nBalancePercent = frmBalance->m_nBalancePercentage;
  applyDsp(m_idDspBalanceInternal);
}

void EngineWindow::mnuEffectsApplyBalanceExternal_Click() {
  // This is the same library file as the external reverb's, but it is loaded under a handle of its
  // own with its own four slots.
  if (m_idDspBalanceExternal == 0)
    m_idDspBalanceExternal = loadDspLibrary(
        kReverbLibrary, {"fnBalanceCallback", "fnBalanceGetParameters", "fnBalanceSetParameters", "fnBalanceSendCommand"});
  if (m_idDspBalanceExternal == 0) return;
  frmBalance->m_bUseInternal = false;
  frmBalance->engine = &ActiveSoundEditor1;
  frmBalance->m_idDsp = m_idDspBalanceExternal;
  frmBalance->Show(vbModal);
  if (frmBalance->m_nUserResponse == 2) return;
  // The value is stored in a member because the library receives its address, and a local variable
  // would be gone when this method returns. It is kept as two little-endian bytes, so 50 becomes
  // 32 00 in hexadecimal.
  m_balanceBlock = qToLittleEndian(frmBalance->m_nBalancePercentage);
  ActiveSoundEditor1.Effects().CustomDspSetParameters(m_idDspBalanceExternal, &m_balanceBlock);
  applyDsp(m_idDspBalanceExternal);
}

// The block: the sound's rate (refreshed at every use), then 200 and 12 set once at the bind.
void EngineWindow::mnuEffectsApplyBassBoostExternal_Click() {
  if (m_idDspBassBoostExternal == 0) {
    m_idDspBassBoostExternal =
        loadDspLibrary(kBassBoostLibrary, {"fnBassBoostCallback", "fnBassBoostGetParameters", "fnBassBoostSetParameters",
                                           "fnBassBoostSendCommand", "fnBassBoostEditorDisplay", "fnBassBoostEditorGetInfo"});
    if (m_idDspBassBoostExternal == 0) return;
    // The eight bytes hold a 32-bit rate at 0 to 3 and two 16-bit values at 4 and 6. These two are
    // written only after a successful load, and they stay in the member for later clicks.
    qToLittleEndian<int16_t>(200, m_bassBoostBlock.data() + 4);
    qToLittleEndian<int16_t>(12, m_bassBoostBlock.data() + 6);
  }
  // The rate is written at each click because another sound may have been loaded since: 44100
  // becomes 44 AC 00 00 in hexadecimal. Unlike the balance command, this one hands its block over
  // before the dialog opens.
  qToLittleEndian<int32_t>(ActiveSoundEditor1.SampleRate(), m_bassBoostBlock.data());
  ActiveSoundEditor1.Effects().CustomDspSetParameters(m_idDspBassBoostExternal, m_bassBoostBlock.data());
  frmBassBoost->engine = &ActiveSoundEditor1;
  frmBassBoost->m_idDsp = m_idDspBassBoostExternal;
  frmBassBoost->Show(vbModal);
  if (frmBassBoost->m_nUserResponse == 2) return;
  applyDsp(m_idDspBassBoostExternal);
}

bool EngineWindow::stereoForPlugins() {
  // Exactly two channels are required, so mono and multichannel sounds both get the message. Both
  // plug-in commands ask this before they load anything.
  if (ActiveSoundEditor1.Channels() == 2) return true;
  MsgBox(kNotStereo, vbOKOnly);
  return false;
}

void EngineWindow::mnuEffectsApplyKarmaFxEq_Click() {
  if (!stereoForPlugins()) return;
  auto& fx = ActiveSoundEditor1.Effects();
  if (m_idVstKarmaFxEq == 0) {
    // The fixed plug-in is loaded once and its handle kept, even when the user then cancels the
    // dialog.
    m_idVstKarmaFxEq = fx.VstLoad(kFixedPlugin);
    if (m_idVstKarmaFxEq == 0) {
      MsgBox("Cannot load VST effect named '" + kFixedPlugin + "'", vbOKOnly);
      return;
    }
  }
  frmHostVstEditor->engine = &ActiveSoundEditor1;
  frmHostVstEditor->m_idVst = m_idVstKarmaFxEq;
  frmHostVstEditor->Show(vbModal);
  if (frmHostVstEditor->m_nUserResponse == 2) return;
  int32_t begin = 0, end = -1;
  GetRange(begin, end);
  fx.ApplyVst(begin, end, m_idVstKarmaFxEq);
}

void EngineWindow::mnuEffectsApplyVstFromDisk_Click() {
  if (!stereoForPlugins()) return;
  int filterIndex = 0;
  const QString path = ActiveSoundEditor1.ShowOpenDialog("Load a VST effect from disk", "",
                                                         "VST effect files (*.dll)|*.dll|All files (*.*)|*.*", filterIndex);
  // Leaving here on a cancelled dialog, before the free below, keeps the earlier plug-in loaded.
  if (path.isEmpty()) return;
  auto& fx = ActiveSoundEditor1.Effects();
  if (m_idVstFromFile != 0) fx.VstFree(m_idVstFromFile);
  // The id is overwritten even when the load fails. It is then 0, so the next call does not free
  // the old plug-in a second time.
  m_idVstFromFile = fx.VstLoad(path);
  if (m_idVstFromFile == 0) {
    MsgBox("Cannot load VST effect " + path, vbOKOnly);
    return;
  }
  std::array<int16_t, 6> info{};
  fx.VstGetEditorInfo(m_idVstFromFile, info.data());
  // The first of the six words decides whether the editor window is shown; when it is 0 the
  // plug-in is applied straight away, without a chance to cancel.
  if (qFromLittleEndian(info[0]) != 0) {
    frmHostVstEditor->engine = &ActiveSoundEditor1;
    frmHostVstEditor->m_idVst = m_idVstFromFile;
    frmHostVstEditor->Show(vbModal);
    if (frmHostVstEditor->m_nUserResponse == 2) return;
  }
  int32_t begin = 0, end = -1;
  GetRange(begin, end);
  fx.ApplyVst(begin, end, m_idVstFromFile);
}

}  // namespace batch
