#pragma once
// The sound editor engine that a batch window hosts out of sight, with the engine's own user
// interface: its menus (hidden), the playback and position frames, the status label, the
// scrolling waveform strip, the analyser's host picture and the vertical-zoom slider, all placed
// below the window's client area; and what the window does on the engine's events and timers.
// Tessomar's and Kalveth's main windows each hold one, built with their form and progress bar.
#include "batch/engine/BatchRules.h"
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"

#include <QString>
#include <array>

namespace batch {

class EngineWindow {
public:
  EngineWindow(platform::ui::Form* host, platform::ui::ProgressBar& progress);

  ActiveSoundEditor ActiveSoundEditor1;

  // Menus of the engine (every top-level one hidden).
  platform::ui::Menu mnuFile;
  platform::ui::Menu mnuEdit;
  platform::ui::Menu mnuTools;
  platform::ui::Menu mnuToolsWaveformOptions;
  platform::ui::Menu mnuToolsOptions;
  platform::ui::Menu mnuEffects;
  platform::ui::Menu mnuEffectsApplyEqualizer;
  // The effect commands of the chain (EngineWindowEffects.cpp).
  platform::ui::Menu mnuEffectsApplyFlatVolume;
  platform::ui::Menu mnuEffectsApplySlidingVolume;
  platform::ui::Menu mnuEffectsApplyVolumeAutomation;
  platform::ui::Menu mnuEffectsApplyWaveReverb;
  platform::ui::Menu mnuEffectsApplyTempoChange;
  platform::ui::Menu mnuEffectsApplyRateChange;
  platform::ui::Menu mnuEffectsApplyPitchChange;
  platform::ui::Menu mnuEffectsApplyReverse;
  platform::ui::Menu mnuEffectsApplyNormalizationToHighestPeak;
  platform::ui::Menu mnuEffectsApplyDCOffsetRemoval;
  platform::ui::Menu mnuEffectsApplyVocalRemoval;
  // The noise, filter and level commands and the tools (EngineWindowTools.cpp).
  platform::ui::Menu mnuEffectsApplyDelHiss;
  platform::ui::Menu mnuEffectsApplyDeClick;
  platform::ui::Menu mnuEffectsApplyBandPass;
  platform::ui::Menu mnuEffectsApplyHighPass;
  platform::ui::Menu mnuEffectsApplyLowPass;
  platform::ui::Menu mnuEffectsApplyStopBand;
  platform::ui::Menu mnuEffectsApplyNormalizationToTargetLevel;
  platform::ui::Menu mnuToolsRemoveSilence;
  platform::ui::Menu mnuToolsApplyBackground;
  platform::ui::Menu mnuToolsInsertSilence;
  platform::ui::Menu mnuToolsAppendSound;
  platform::ui::Menu mnuToolsInsertSound;
  platform::ui::Menu mnuToolsMixSound;
  platform::ui::Menu mnuToolsOverwriteSound;
  platform::ui::Menu mnuEffectsCustomDsps;  // "Custom DSPs"
  platform::ui::Menu mnuEffectsApplyReverbInternal;
  platform::ui::Menu mnuEffectsApplyReverbExternal;
  platform::ui::Menu mnuEffectsApplyBalanceInternal;
  platform::ui::Menu mnuEffectsApplyBalanceExternal;
  platform::ui::Menu mnuEffectsApplyBassBoostExternal;
  platform::ui::Menu mnuEffectsVst;  // "VST"
  platform::ui::Menu mnuEffectsApplyKarmaFxEq;
  platform::ui::Menu mnuEffectsApplyVstFromDisk;
  platform::ui::Menu mnuZoom;
  platform::ui::Menu mnuMark;
  platform::ui::Menu mnuClear;
  platform::ui::Menu mnuUndo2;
  platform::ui::Menu mnuHelp;
  platform::ui::Menu mnuAbout;
  platform::ui::Menu mnuSupport;
  // The load, export, edit and zoom commands (EngineWindowCommands.cpp).
  platform::ui::Menu mnuFileLoad{mnuFile, "mnuFileLoad"};
  platform::ui::Menu mnuFileLoadRaw{mnuFile, "mnuFileLoadRaw"};
  platform::ui::Menu mnuFileLoadFromMemory{mnuFile, "mnuFileLoadFromMemory"};
  platform::ui::Menu mnuFileRawLoadFromMemory{mnuFile, "mnuFileRawLoadFromMemory"};
  platform::ui::Menu mnuFileExport{mnuFile, "mnuFileExport"};
  platform::ui::Menu mnuFileExit{mnuFile, "mnuFileExit"};
  platform::ui::Menu mnuEditUndo{mnuEdit, "mnuEditUndo"};
  platform::ui::Menu mnuEditCut{mnuEdit, "mnuEditCut"};
  platform::ui::Menu mnuEditCopy{mnuEdit, "mnuEditCopy"};
  platform::ui::Menu mnuEditPaste{mnuEdit, "mnuEditPaste"};
  platform::ui::Menu mnuEditPasteInsert{mnuEdit, "mnuEditPasteInsert"};
  platform::ui::Menu mnuEditPasteMix{mnuEdit, "mnuEditPasteMix"};
  platform::ui::Menu mnuEditDeleteSel{mnuEdit, "mnuEditDeleteSel"};
  platform::ui::Menu mnuEditReduceToSel{mnuEdit, "mnuEditReduceToSel"};
  platform::ui::Menu mnuEditSelectAll{mnuEdit, "mnuEditSelectAll"};
  platform::ui::Menu mnuEditRemoveSel{mnuEdit, "mnuEditRemoveSel"};
  platform::ui::Menu mnuZoomToSelection{mnuZoom, "mnuZoomToSelection"};
  platform::ui::Menu mnuZoomToFullWaveform{mnuZoom, "mnuZoomToFullWaveform"};
  platform::ui::Menu mnuZoomIn{mnuZoom, "mnuZoomIn"};
  platform::ui::Menu mnuZoomOut{mnuZoom, "mnuZoomOut"};

  platform::ui::Frame Frame5;  // "Playback: "
  platform::ui::CommandButton CommandPlay;
  platform::ui::CommandButton Button1;
  platform::ui::CommandButton CommandPlaySelection;
  platform::ui::CommandButton CommandPause;
  platform::ui::CommandButton CommandStop;
  platform::ui::Frame Frame4;  // positions
  platform::ui::Label LabelSelectionBegin;
  platform::ui::Label LabelSelectionEnd;
  platform::ui::Label LabelSelectionDuration;
  platform::ui::Label LabelRangeBegin;
  platform::ui::Label LabelRangeEnd;
  platform::ui::Label LabelRangeDuration;
  platform::ui::Label LabelTotalDuration;
  platform::ui::Frame Frame1;  // the strip
  platform::ui::Label Label13;
  platform::ui::PictureBox PictureWaveformScroll;
  platform::ui::Label LabelStatus;
  platform::ui::PictureBox Picture1;  // the analyser's place
  platform::ui::Slider Slider1;
  platform::ui::Label Label11;
  platform::ui::Timer Timer1;
  platform::ui::Timer TimerHighRes;
  platform::ui::Timer TimerDisplayWaveform;
  platform::ui::Timer TimerReload;
  platform::ui::Timer TimerPlaybackPos;

  // Module-wide state of the engine window.
  bool bPlayFrom = false;
  QString strExportFile;
  int16_t verticalZoom = 100;  // hundredths
  int32_t m_nStripSpan = kStripSpan;
  int32_t m_nStripBegin = 0, m_nStripEnd = 0;
  bool m_bWasPlaying = false;
  int32_t m_nLastMouseX = 0;
  // The id of the next mark; the whole image of the file of the last memory load (one byte
  // longer than the file).
  int16_t intMarkCount = 0;
  QByteArray m_byteBuffer;

  // The custom DSPs and plug-ins of the seven commands (0 = none yet). A DSP, once made, stays
  // for the program's life; the disk plug-in is freed when the next one is chosen.
  int32_t m_idDspReverbInternal = 0;
  int32_t m_idDspReverbExternal = 0;
  int32_t m_idDspBalanceInternal = 0;
  int32_t m_idDspBalanceExternal = 0;
  int32_t m_idDspBassBoostExternal = 0;
  int32_t m_idVstKarmaFxEq = 0;
  int32_t m_idVstFromFile = 0;
  // The parameter blocks handed to the libraries by address.
  int16_t m_balanceBlock = 0;
  std::array<char, 8> m_bassBoostBlock{};

  void mnuEffectsApplyReverbInternal_Click();
  void mnuEffectsApplyReverbExternal_Click();
  void mnuEffectsApplyBalanceInternal_Click();
  void mnuEffectsApplyBalanceExternal_Click();
  void mnuEffectsApplyBassBoostExternal_Click();
  void mnuEffectsApplyKarmaFxEq_Click();
  void mnuEffectsApplyVstFromDisk_Click();

  // Design values of the engine's controls (the host's Design calls it).
  void Design();
  // The window's load steps that concern the engine (start-up steps 1 to 4).
  void StartEngine();
  // The strip.
  void DrawScrollingWaveform();
  // The five editing menus.
  void setEditingMenusEnabled(bool on);
  // The vertical zoom slider's Scroll rule.
  void Slider1_Scroll();
  // The range of a command: the analyser's selection, (0, -1) without one; an empty selection
  // at p gives (p, -1).
  void GetRange(int32_t& begin, int32_t& end);
  // The handler of the effect chain's row (0..17, in chain order); null for rows without one.
  platform::ui::Menu* chainHandler(int row);
  // The main window's effect tick boxes, in chain order: ticking one opens its settings dialog,
  // whose Cancel clears it again.
  void wireEffectBoxes(const std::array<platform::ui::CheckBox*, kChainRows>& boxes);
  // Programs add what their own About and Support entries do.
  std::function<void()> showAbout;
  std::function<void()> openSupport;

private:
  void wireEvents();
  void wireCustomDsps();
  void wireEffects();
  void wireTools();
  void designTools();
  void wireCommands();
  void designCommands();
  // The load commands' shared start: the question, then the sound closed. False on No.
  bool closeForLoad(const QString& question);
  // Reads a file whole into m_byteBuffer; false (after the load message) when it cannot.
  bool readIntoBuffer(const QString& path);
  void loadFailed(const QString& path, int code);
  void mnuFileLoad_Click(bool raw, bool memory);
  void mnuFileExport_Click();
  void pasteConfirmed(bool mix);
  // The filter dialog for one filter type, then the filter over the command range.
  void ApplyFilter(int filterType);
  // A second sound file put into the held one in a load mode (1 append, 2 mix, 3 insert, 4 overwrite).
  void soundFileTool(int loadMode);
  void loadSecondFile(const QString& path);
  void designEffects();
  void openEffectDialog(int row);
  std::array<platform::ui::CheckBox*, kChainRows> boxes_{};
  void designCustomDsps();
  // Applies a DSP over the command range.
  void applyDsp(int32_t handle);
  // Loads a DSP library and binds its exports to slots 0, 1, ...; 0 (after the message) when the
  // library cannot be loaded.
  int32_t loadDspLibrary(const QString& file, const QStringList& exports);
  bool stereoForPlugins();
  void progress(const QString& prefix, int percent);
  void resetPositionLabels();
  QString timeText(int64_t position, int flag) const;
  void LoadStart();
  void LoadDone(int result);
  void EditStart();
  void EditDone(int result);
  void ExportPerc(int percent);
  void WaveAnalysisStart();
  void WaveAnalysisDone();
  void SelectionChanged(int available, int begin, int end);
  void RangeChanged(int begin, int end);
  void AnalyzerNotification(int kind);
  void PlaybackStarted();
  void PlaybackStopped(bool done);
  void Timer1_Timer();
  void TimerReload_Timer();
  void TimerPlaybackPos_Timer();
  void Picture_MouseDown(int button, float x);
  void Picture_MouseMove(int button, float x);
  void Picture_MouseUp(int button);
  void CommandPlay_Click();
  void Button1_Click();
  void CommandPlaySelection_Click();
  void CommandPause_Click();
  void CommandStop_Click();
  int stripWidth();
  int stripHeight();

  platform::ui::Form* host_;
  platform::ui::ProgressBar& bar_;
};

}  // namespace batch
