/*
 * Connects the sound engine to the controls a batch window hosts: status text, progress bar,
 * transport buttons, time labels and the scrolling strip. A finished load or edit starts
 * TimerReload, whose tick runs the waveform analysis; the end of that analysis enables the
 * transport and starts the timers that show and redraw the waveform. Design has to run before
 * StartEngine, which reads Picture1's place. The strip window saved by the last drawing is what
 * the mouse handlers use to turn pixels into positions, and bPlayFrom selects how playback
 * progress is measured.
 */
#include "batch/engine/EngineWindow.h"

#include "batch/engine/frmOptions.h"
#include "batch/engine/frmWaveformOptions.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "components/soundeditor/effects/Effects.h"

#include <QPainter>
#include <cmath>

using namespace platform::ui;

namespace batch {

namespace {
const QString kZeroTime = QStringLiteral("00:00:00.000");
constexpr int kStripTop = 11400;  // below the client area of both batch windows
}  // namespace

// Many controls receive an earlier member as their parent, such as mnuTools or Frame5. Members are
// initialised in the order the class declares them, not in the order of this list, so a parent has
// to be declared before its children. The events are wired in the body, once every control exists.
EngineWindow::EngineWindow(Form* host, ProgressBar& progress)
    : mnuFile{host, "mnuFile"},
      mnuEdit{host, "mnuEdit"},
      mnuTools{host, "mnuTools"},
      mnuToolsWaveformOptions{mnuTools, "mnuToolsWaveformOptions"},
      mnuToolsOptions{mnuTools, "mnuToolsOptions"},
      mnuEffects{host, "mnuEffects"},
      mnuEffectsApplyEqualizer{mnuEffects, "mnuEffectsApplyEqualizer"},
      mnuEffectsApplyFlatVolume{mnuEffects, "mnuEffectsApplyFlatVolume"},
      mnuEffectsApplySlidingVolume{mnuEffects, "mnuEffectsApplySlidingVolume"},
      mnuEffectsApplyVolumeAutomation{mnuEffects, "mnuEffectsApplyVolumeAutomation"},
      mnuEffectsApplyWaveReverb{mnuEffects, "mnuEffectsApplyWaveReverb"},
      mnuEffectsApplyTempoChange{mnuEffects, "mnuEffectsApplyTempoChange"},
      mnuEffectsApplyRateChange{mnuEffects, "mnuEffectsApplyRateChange"},
      mnuEffectsApplyPitchChange{mnuEffects, "mnuEffectsApplyPitchChange"},
      mnuEffectsApplyReverse{mnuEffects, "mnuEffectsApplyReverse"},
      mnuEffectsApplyNormalizationToHighestPeak{mnuEffects, "mnuEffectsApplyNormalizationToHighestPeak"},
      mnuEffectsApplyDCOffsetRemoval{mnuEffects, "mnuEffectsApplyDCOffsetRemoval"},
      mnuEffectsApplyVocalRemoval{mnuEffects, "mnuEffectsApplyVocalRemoval"},
      mnuEffectsApplyDelHiss{mnuEffects, "mnuEffectsApplyDelHiss"},
      mnuEffectsApplyDeClick{mnuEffects, "mnuEffectsApplyDeClick"},
      mnuEffectsApplyBandPass{mnuEffects, "mnuEffectsApplyBandPass"},
      mnuEffectsApplyHighPass{mnuEffects, "mnuEffectsApplyHighPass"},
      mnuEffectsApplyLowPass{mnuEffects, "mnuEffectsApplyLowPass"},
      mnuEffectsApplyStopBand{mnuEffects, "mnuEffectsApplyStopBand"},
      mnuEffectsApplyNormalizationToTargetLevel{mnuEffects, "mnuEffectsApplyNormalizationToTargetLevel"},
      mnuToolsRemoveSilence{mnuTools, "mnuToolsRemoveSilence"},
      mnuToolsApplyBackground{mnuTools, "mnuToolsApplyBackground"},
      mnuToolsInsertSilence{mnuTools, "mnuToolsInsertSilence"},
      mnuToolsAppendSound{mnuTools, "mnuToolsAppendSound"},
      mnuToolsInsertSound{mnuTools, "mnuToolsInsertSound"},
      mnuToolsMixSound{mnuTools, "mnuToolsMixSound"},
      mnuToolsOverwriteSound{mnuTools, "mnuToolsOverwriteSound"},
      mnuEffectsCustomDsps{mnuEffects, "mnuEffectsCustomDsps"},
      mnuEffectsApplyReverbInternal{mnuEffectsCustomDsps, "mnuEffectsApplyReverbInternal"},
      mnuEffectsApplyReverbExternal{mnuEffectsCustomDsps, "mnuEffectsApplyReverbExternal"},
      mnuEffectsApplyBalanceInternal{mnuEffectsCustomDsps, "mnuEffectsApplyBalanceInternal"},
      mnuEffectsApplyBalanceExternal{mnuEffectsCustomDsps, "mnuEffectsApplyBalanceExternal"},
      mnuEffectsApplyBassBoostExternal{mnuEffectsCustomDsps, "mnuEffectsApplyBassBoostExternal"},
      mnuEffectsVst{mnuEffects, "mnuEffectsVst"},
      mnuEffectsApplyKarmaFxEq{mnuEffectsVst, "mnuEffectsApplyKarmaFxEq"},
      mnuEffectsApplyVstFromDisk{mnuEffectsVst, "mnuEffectsApplyVstFromDisk"},
      mnuZoom{host, "mnuZoom"},
      mnuMark{host, "mnuMark"},
      mnuClear{host, "mnuClear"},
      mnuUndo2{host, "mnuUndo2"},
      mnuHelp{host, "mnuHelp"},
      mnuAbout{mnuHelp, "mnuAbout"},
      mnuSupport{mnuHelp, "mnuSupport"},
      Frame5{host, "Frame5"},
      CommandPlay{Frame5, "CommandPlay"},
      Button1{Frame5, "Button1"},
      CommandPlaySelection{Frame5, "CommandPlaySelection"},
      CommandPause{Frame5, "CommandPause"},
      CommandStop{Frame5, "CommandStop"},
      Frame4{host, "Frame4"},
      LabelSelectionBegin{Frame4, "LabelSelectionBegin"},
      LabelSelectionEnd{Frame4, "LabelSelectionEnd"},
      LabelSelectionDuration{Frame4, "LabelSelectionDuration"},
      LabelRangeBegin{Frame4, "LabelRangeBegin"},
      LabelRangeEnd{Frame4, "LabelRangeEnd"},
      LabelRangeDuration{Frame4, "LabelRangeDuration"},
      LabelTotalDuration{Frame4, "LabelTotalDuration"},
      Frame1{host, "Frame1"},
      Label13{Frame1, "Label13"},
      PictureWaveformScroll{Frame1, "PictureWaveformScroll"},
      LabelStatus{Frame1, "LabelStatus"},
      Picture1{host, "Picture1"},
      Slider1{host, "Slider1"},
      Label11{host, "Label11"},
      Timer1{host, "Timer1"},
      TimerHighRes{host, "TimerHighRes"},
      TimerDisplayWaveform{host, "TimerDisplayWaveform"},
      TimerReload{host, "TimerReload"},
      TimerPlaybackPos{host, "TimerPlaybackPos"},
      host_(host),
      bar_(progress) {
  wireEvents();
}

// The handlers capture this, so the object has to stay at its address for as long as the engine, a
// timer or a control can call them.
void EngineWindow::wireEvents() {
  auto& e = ActiveSoundEditor1;
  e.LoadStart = [this] { LoadStart(); };
  e.LoadPerc = [this](int p) { progress("Status: Loading... ", p); };
  // Load and edit reports carry a result that decides what follows; the export handler below
  // ignores its result and only returns the display to idle.
  e.LoadDone = [this](int r) { LoadDone(r); };
  e.EditStart = [this](int) { EditStart(); };
  e.EditPerc = [this](int, int p) { progress("Status: Editing... ", p); };
  e.EditDone = [this](int, int r) { EditDone(r); };
  e.ExportStart = [this] {
    LabelStatus.setCaption("Status: Exporting... 0%");
    LabelStatus.Refresh();
    bar_.setVisible(true);
  };
  e.ExportPerc = [this](int p) { ExportPerc(p); };
  e.ExportDone = [this](int) {
    LabelStatus.setCaption("Status: Idle");
    bar_.setVisible(false);
    LabelStatus.Refresh();
  };
  e.WaveAnalysisStart = [this] { WaveAnalysisStart(); };
  e.WaveAnalysisPerc = [this](int p) { progress("Status: Analyzing waveform... ", p); };
  e.WaveAnalysisDone = [this](int, int, int, int) { WaveAnalysisDone(); };
  e.SelectionChanged = [this](int a, int b, int end) { SelectionChanged(a, b, end); };
  e.RangeChanged = [this](int b, int end) { RangeChanged(b, end); };
  e.AnalyzerNotification = [this](int kind, int, int, int, int, int) { AnalyzerNotification(kind); };
  // Closing ends the strip redraws that WaveAnalysisDone switched on, and unlocks the menus that a
  // playback may have locked.
  e.SoundClosed = [this] {
    TimerHighRes.setEnabled(false);
    setEditingMenusEnabled(true);
  };
  e.PlaybackStarted = [this] { PlaybackStarted(); };
  // The button's caption doubles as the paused state: CommandPause_Click reads it to choose
  // between pause and resume, and TimerPlaybackPos_Timer to choose the status text. Changing or
  // translating it means changing those comparisons too.
  e.PlaybackPaused = [this] {
    LabelStatus.setCaption("Status: Playback paused");
    CommandPause.setCaption("Resume");
    LabelStatus.Refresh();
  };
  // Both endings share one method; the flag tells a stop (false) from the sound reaching its
  // natural end (true).
  e.PlaybackStopped = [this] { PlaybackStopped(false); };
  e.PlaybackDone = [this] { PlaybackStopped(true); };

  Timer1.Tick = [this] { Timer1_Timer(); };
  TimerHighRes.Tick = [this] { DrawScrollingWaveform(); };
  // Switches itself off first, so the waveform is shown once for each finished analysis and not
  // every 100 ms.
  TimerDisplayWaveform.Tick = [this] {
    TimerDisplayWaveform.setEnabled(false);
    ActiveSoundEditor1.WaveAnalyzer().ShowRange(0, -1);
  };
  TimerReload.Tick = [this] { TimerReload_Timer(); };
  TimerPlaybackPos.Tick = [this] { TimerPlaybackPos_Timer(); };
  PictureWaveformScroll.MouseDown = [this](int b, int, float x, float) { Picture_MouseDown(b, x); };
  PictureWaveformScroll.MouseMove = [this](int b, int, float x, float) { Picture_MouseMove(b, x); };
  PictureWaveformScroll.MouseUp = [this](int b, int, float, float) { Picture_MouseUp(b); };
  CommandPlay.Click = [this] { CommandPlay_Click(); };
  Button1.Click = [this] { Button1_Click(); };
  CommandPlaySelection.Click = [this] { CommandPlaySelection_Click(); };
  CommandPause.Click = [this] { CommandPause_Click(); };
  CommandStop.Click = [this] { CommandStop_Click(); };
  Slider1.Scroll = [this] { Slider1_Scroll(); };
  mnuToolsWaveformOptions.Click = [] { frmWaveformOptions->Show(vbModal); };
  mnuToolsOptions.Click = [] { frmOptions->Show(vbModal); };
  wireCustomDsps();
  wireEffects();
  wireTools();
  wireCommands();
  // The program supplies this hook; while it is not set, the click does nothing.
  mnuAbout.Click = [this] {
    if (showAbout) showAbout();
  };
  mnuSupport.Click = [this] {
    if (openSupport) openSupport();
  };
}

// Sets captions, places and starting states only; the engine is not touched here. Places are in
// twips, and the playback, time and strip groups are all laid out relative to kStripTop.
void EngineWindow::Design() {
  mnuFile.setCaption("&File");
  mnuEdit.setCaption("&Edit");
  mnuTools.setCaption("&Tools");
  mnuToolsWaveformOptions.setCaption("&Waveform analyzer settings...");
  mnuToolsOptions.setCaption("&Options...");
  mnuEffects.setCaption("Effects");
  mnuEffectsApplyEqualizer.setCaption("Apply &Equalizer...");
  designEffects();
  designTools();
  designCustomDsps();
  designCommands();
  mnuZoom.setCaption("&Zoom");
  mnuMark.setCaption("Mark");
  mnuClear.setCaption("Clear Marks");
  mnuUndo2.setCaption("Undo");
  mnuHelp.setCaption("&Help");
  mnuAbout.setCaption("About");
  mnuSupport.setCaption("On-line Support");
  for (Menu* m : {&mnuFile, &mnuEdit, &mnuTools, &mnuEffects, &mnuZoom, &mnuMark, &mnuClear, &mnuUndo2, &mnuHelp})
    m->setVisible(false);
  mnuEffects.setEnabled(false);  // the start-up timer enables it

  Frame5.Move(120, kStripTop, 7335, 735);
  Frame5.setCaption("Playback: ");
  const QString captions[] = {"Play Full", "Play From", "Play Selected", "Pause", "Stop"};
  CommandButton* buttons[] = {&CommandPlay, &Button1, &CommandPlaySelection, &CommandPause, &CommandStop};
  for (int i = 0; i < 5; ++i) {
    buttons[i]->Move(120 + i * 1440, 240, 1335, 375);
    buttons[i]->setCaption(captions[i]);
  }
  // WaveAnalysisDone enables Play, Pause and Stop; CommandPlaySelection waits for SelectionChanged
  // to report a selection that is not empty.
  for (CommandButton* b : {&CommandPlay, &CommandPlaySelection, &CommandPause, &CommandStop}) b->setEnabled(false);

  Frame4.Move(120, kStripTop + 840, 7335, 1215);
  Label* labels[] = {&LabelSelectionBegin, &LabelSelectionEnd, &LabelSelectionDuration, &LabelRangeBegin,
                     &LabelRangeEnd,       &LabelRangeDuration, &LabelTotalDuration};
  // Fills a grid of three columns row by row: index 4 is column 1 of row 1, at left 2520 and top
  // 540.
  for (int i = 0; i < 7; ++i) {
    labels[i]->Move(120 + (i % 3) * 2400, 240 + (i / 3) * 300, 1695, 255);
    labels[i]->setCaption(kZeroTime);
  }

  Frame1.Move(120, kStripTop + 2160, 7335, 1095);
  Label13.Move(120, 120, 7095, 255);
  Label13.setCaption("Use the mouse to manually scroll the waveform below or to pause playback");
  PictureWaveformScroll.Move(120, 360, 3315, 375);
  PictureWaveformScroll.setBackColor(RGB(0, 0, 0));
  PictureWaveformScroll.setBorderStyle(0);
  // ScaleWidth and ScaleHeight answer in pixels because of this, which stripWidth and stripHeight
  // rely on. The mouse handlers still convert their x from twips themselves.
  PictureWaveformScroll.setScaleMode(vbPixels);
  PictureWaveformScroll.setMousePointer(vbCustom);
  LabelStatus.Move(3600, 360, 3615, 255);
  LabelStatus.setCaption("Status: Idle");

  Picture1.Move(120, kStripTop + 3360, 7335, 2415);
  Picture1.setVisible(false);
  Slider1.Move(7560, kStripTop, 495, 3255);
  Slider1.setOrientation(ccOrientationVertical);
  Slider1.setMin(50);
  Slider1.setMax(500);
  Slider1.setTickFrequency(10);
  Slider1.setValue(400);
  Label11.Move(8160, kStripTop, 1575, 495);
  Label11.setCaption("Waveform Vertical Zoom");

  // Timer1 is the one timer that runs from the start. The others are switched on by engine events,
  // and the two with 100 ms that display and reload act once per start.
  Timer1.setInterval(3000);
  Timer1.setEnabled(true);
  TimerHighRes.setInterval(50);
  TimerDisplayWaveform.setInterval(100);
  TimerReload.setInterval(100);
  TimerPlaybackPos.setInterval(100);
  for (Timer* t : {&TimerHighRes, &TimerDisplayWaveform, &TimerReload, &TimerPlaybackPos}) t->setEnabled(false);
}

// Start-up steps 1 to 4: binding, the analyser view on Picture1's place, its settings block,
// and the engine's own state.
void EngineWindow::StartEngine() {
  auto& e = ActiveSoundEditor1;
  e.InitEditor(host_);
  e.StartupOptionA(1);
  const int tp = TwipsPerPixelX();
  // Controls are placed in twips while the view is created in pixels: at 15 twips per pixel,
  // Picture1's width of 7335 becomes 489.
  auto px = [tp](int twips) { return int(roundHalfEven(double(twips) / tp)); };
  e.WaveAnalyzer().Create(host_, px(Picture1.Left()), px(Picture1.Top()), px(Picture1.Width()), px(Picture1.Height()));
  e.WaveAnalyzer().StartupOptionC(0);
  // The block is read, changed and written back, so the settings not named here keep their present
  // values.
  soundeditor::SettingsBlock block;
  e.WaveAnalyzer().GetSettings(block);
  for (int o : {soundeditor::SetAppearance3d, soundeditor::SetRulerLeft, soundeditor::SetRulerRight,
                soundeditor::SetRulerBottom, soundeditor::SetScrollbarTop, soundeditor::SetScrollbarBottom})
    soundeditor::setBlockFlag(block, o, false);
  e.WaveAnalyzer().SetSettings(block);
  m_idDspReverbInternal = m_idDspBalanceInternal = m_idDspReverbExternal = m_idDspBalanceExternal = 0;
  m_idDspBassBoostExternal = m_idVstKarmaFxEq = 0;
  verticalZoom = 100;
  // Slider position 450 stands for zoom 100 (550 - 450), so slider and verticalZoom start in
  // agreement and replace the 400 from Design.
  Slider1.setValue(450);
  e.StartupOptionB(1);
  // Begin and end both 0 give a strip ratio of 0, so a right press before the first drawing would
  // aim at position 0.
  m_nStripSpan = kStripSpan;
  m_nStripBegin = m_nStripEnd = 0;
  m_bWasPlaying = false;
  m_nLastMouseX = 0;
}

// Yields a range that is never empty: without a selection it is 0 to -1, and a bare cursor at 500
// becomes 500 to -1. The end value -1 is the same marker that ShowRange is given for the display
// after an analysis.
void EngineWindow::GetRange(int32_t& begin, int32_t& end) {
  int32_t available = 0;
  ActiveSoundEditor1.WaveAnalyzer().GetSelection(available, begin, end);
  if (available == 0) {
    begin = 0;
    end = -1;
  }
  if (begin == end) end = -1;
}

// Playback locks these five menus and its end unlocks them. Zoom, Mark, Clear and Help are left
// out, and mnuMark is switched separately because it works the other way round: on during
// playback.
void EngineWindow::setEditingMenusEnabled(bool on) {
  for (Menu* m : {&mnuFile, &mnuEdit, &mnuEffects, &mnuUndo2, &mnuTools}) m->setEnabled(on);
}

QString EngineWindow::timeText(int64_t position, int flag) const {
  return ActiveSoundEditor1.FormatPosition(position, flag, 1);
}

void EngineWindow::resetPositionLabels() {
  for (Label* l : {&LabelSelectionBegin, &LabelSelectionEnd, &LabelSelectionDuration, &LabelRangeBegin, &LabelRangeEnd,
                   &LabelRangeDuration, &LabelTotalDuration})
    l->setCaption(kZeroTime);
}

// ---- engine events --------------------------------------------------------------------------

// A percentage the bar shows already changes nothing, so a repeating engine costs no redraw.
void EngineWindow::progress(const QString& prefix, int percent) {
  // The start handlers set the bar to 0, so a first report of 0 stops here; that is why they write
  // their own "0%" caption.
  if (!progressChanges(bar_.Value(), percent)) return;
  bar_.setVisible(true);
  // DoEvents runs waiting events, so other handlers may execute in the middle of this method.
  DoEvents();
  // The bar gets the clamped number, while the caption shows the percentage as reported.
  bar_.setValue(std::clamp(percent, 0, 100));
  DoEvents();
  LabelStatus.setCaption(prefix + QString::number(percent) + "%");
  bar_.Refresh();
  LabelStatus.Refresh();
}

void EngineWindow::LoadStart() {
  LabelStatus.setCaption("Status: Loading... 0%");
  bar_.setValue(0);
  bar_.setVisible(true);
  LabelStatus.Refresh();
  bar_.Refresh();
}

// Result 0 is a failure. TimerReload is started in either case: after a good load its tick begins
// the analysis, and when the sound has no length it resets the time labels instead.
void EngineWindow::LoadDone(int result) {
  LabelStatus.setCaption("Status: Idle");
  LabelStatus.Refresh();
  bar_.setVisible(false);
  if (result == 0) {
    // The error number is read before CloseSound, since a further engine call might replace it.
    MsgBox("Cannot complete the operation due to the following error: " + QString::number(ActiveSoundEditor1.LastError()),
           vbOKOnly);
    ActiveSoundEditor1.CloseSound();
    DrawScrollingWaveform();
  }
  TimerReload.setEnabled(true);
  mnuMark.setEnabled(false);
}

void EngineWindow::EditStart() {
  LabelStatus.setCaption("Status: Editing...  0%");
  bar_.setValue(0);
  bar_.setVisible(true);
  LabelStatus.Refresh();
  bar_.Refresh();
}

// Here only result 1 counts as success. An edit changes the sound, so success goes through
// TimerReload for a new total duration and a new analysis; a failure shows the error and starts no
// analysis.
void EngineWindow::EditDone(int result) {
  LabelStatus.setCaption("Status: Idle");
  bar_.setVisible(false);
  if (result == 1) TimerReload.setEnabled(true);
  else MsgBox("Editing failed due to error " + QString::number(ActiveSoundEditor1.LastError()), vbOKOnly);
}

// Export percentages always rewrite: no comparison with the bar.
void EngineWindow::ExportPerc(int percent) {
  LabelStatus.setCaption("Status: Exporting... " + QString::number(percent) + "%");
  LabelStatus.Refresh();
  bar_.setVisible(true);
  DoEvents();
  bar_.setValue(std::clamp(percent, 0, 100));
  DoEvents();
  bar_.Refresh();
}

void EngineWindow::WaveAnalysisStart() {
  LabelStatus.setCaption("Status: Analyzing waveform...");
  bar_.setValue(0);
  bar_.setVisible(true);
  LabelStatus.Refresh();
  bar_.Refresh();
}

// The waveform is not shown from inside this event but by TimerDisplayWaveform about 100 ms later.
// TimerHighRes then redraws the strip every 50 ms until the sound is closed.
void EngineWindow::WaveAnalysisDone() {
  TimerDisplayWaveform.setEnabled(true);
  bar_.setVisible(false);
  LabelStatus.setCaption("Status: Idle");
  for (CommandButton* b : {&CommandPlay, &CommandPause, &CommandStop}) b->setEnabled(true);
  TimerHighRes.setEnabled(true);
}

void EngineWindow::SelectionChanged(int available, int begin, int end) {
  if (available == 1) {
    // With begin and end both 500 the selection counts as available but empty: the labels show its
    // times and the button stays off.
    CommandPlaySelection.setEnabled(end > begin);
    LabelSelectionBegin.setCaption(timeText(begin, 1));
    LabelSelectionEnd.setCaption(timeText(end, 1));
    // Widened to 64 bits before subtracting, so the difference of two 32-bit positions cannot
    // overflow.
    LabelSelectionDuration.setCaption(timeText(int64_t(end) - begin, 1));
  } else {
    CommandPlaySelection.setEnabled(false);
    for (Label* l : {&LabelSelectionBegin, &LabelSelectionEnd, &LabelSelectionDuration}) l->setCaption(kZeroTime);
  }
}

void EngineWindow::RangeChanged(int begin, int end) {
  LabelRangeBegin.setCaption(timeText(begin, 1));
  LabelRangeEnd.setCaption(timeText(end, 1));
  LabelRangeDuration.setCaption(timeText(int64_t(end) - begin, 1));
}

void EngineWindow::AnalyzerNotification(int kind) {
  int32_t available, begin, end;
  ActiveSoundEditor1.WaveAnalyzer().GetSelection(available, begin, end);
  // Acts on notification kind 3 alone, and only while a selection is available.
  if (available == 1 && kind == 3) ActiveSoundEditor1.WaveAnalyzer().SetSelection(0, 0, 0);
}

void EngineWindow::PlaybackStarted() {
  mnuMark.setEnabled(true);
  // Locked here as well as in the click handlers, so a playback started by another route also
  // locks the menus.
  setEditingMenusEnabled(false);
  DoEvents();
  LabelStatus.setCaption("Status: Playing..." + timeText(ActiveSoundEditor1.PlaybackPosition(), 0));
  bar_.setValue(0);
  bar_.setVisible(true);
  // Puts the caption back after a pause, because the next click on the button is decided by it.
  CommandPause.setCaption("Pause");
  LabelStatus.Refresh();
  TimerPlaybackPos.setEnabled(true);
}

void EngineWindow::PlaybackStopped(bool done) {
  // Stopped before the caption is written, so that no later tick replaces "Status: Idle" with a
  // playing position.
  TimerPlaybackPos.setEnabled(false);
  LabelStatus.setCaption("Status: Idle");
  CommandPause.setCaption("Pause");
  bar_.setVisible(false);
  LabelStatus.Refresh();
  setEditingMenusEnabled(true);
  if (done) return;  // the natural end leaves the strip, the Mark menu and bPlayFrom as they are
  DrawScrollingWaveform();
  mnuMark.setEnabled(false);
  bPlayFrom = false;
}

// ---- timers ---------------------------------------------------------------------------------

void EngineWindow::Timer1_Timer() {
  Timer1.setEnabled(false);
  frmOptions->engine = &ActiveSoundEditor1;
  frmOptions->Load();
  frmOptions->OptionTempFile.setValue(true);
  frmOptions->OptionMemoryBuffer.setValue(false);
  mnuEffects.setEnabled(true);
}

// Runs once per start and moves the analysis out of the engine's own load or edit event. A length
// of 0 is treated as having no sound: the engine is closed, the strip cleared and the labels set
// back to zero.
void EngineWindow::TimerReload_Timer() {
  TimerReload.setEnabled(false);
  const int64_t length = ActiveSoundEditor1.SoundLength();
  if (length > 0) {
    LabelTotalDuration.setCaption(timeText(length, 1));
    LabelTotalDuration.Refresh();
    DoEvents();
    ActiveSoundEditor1.WaveAnalyzer().Analyze();
    DoEvents();
    return;
  }
  ActiveSoundEditor1.CloseSound();
  DrawScrollingWaveform();
  resetPositionLabels();
}

// Ticks every 100 ms from the start of playback until PlaybackStopped.
void EngineWindow::TimerPlaybackPos_Timer() {
  int64_t position = ActiveSoundEditor1.PlaybackPosition();
  // A reload still waiting is cancelled, so its analysis does not begin during playback.
  TimerReload.setEnabled(false);
  DoEvents();
  int32_t available, begin, end;
  ActiveSoundEditor1.WaveAnalyzer().GetSelection(available, begin, end);
  // With a selection, its end is the 100% mark, and the position still counts from the start of
  // the sound: for a selection of 1000 to 3000, position 2000 shows 67%. A base of 0 leaves the
  // display untouched.
  const int64_t base = available == 1 ? int64_t(end) : int64_t(ActiveSoundEditor1.SoundLength());
  if (base == 0) return;
  int percent;
  if (bPlayFrom) {
    // Read again because DoEvents ran since the first reading, so percentage and time text both
    // use the fresher position.
    position = ActiveSoundEditor1.PlaybackPosition();
    percent = playbackPercent(position, ActiveSoundEditor1.SoundLength(), true);
  } else {
    percent = playbackPercent(position, base, false);
  }
  DoEvents();
  // In the play-from case playbackPercent puts no cap on its result, so the bar's own limits are
  // applied here.
  bar_.setValue(std::clamp(percent, bar_.Min(), bar_.Max()));
  DoEvents();
  LabelStatus.setCaption((CommandPause.Caption() == "Resume" ? "Status: Paused at " : "Status: Playing...") +
                         timeText(position, 0));
  bar_.Refresh();
  LabelStatus.Refresh();
}

// ---- the strip ------------------------------------------------------------------------------

int EngineWindow::stripWidth() { return int(roundHalfEven(PictureWaveformScroll.ScaleWidth())); }
int EngineWindow::stripHeight() { return int(roundHalfEven(PictureWaveformScroll.ScaleHeight())); }

// Drawn for the current position whenever the player status is not 0; at 0 the strip is just
// cleared and the saved window stays as it was.
void EngineWindow::DrawScrollingWaveform() {
  if (ActiveSoundEditor1.PlayerStatus() == 0) {
    PictureWaveformScroll.Cls();
    return;
  }
  const StripWindow w = stripWindow(ActiveSoundEditor1.PlaybackPosition(), m_nStripSpan);
  // Saved because the mouse handlers must convert pixels with the very window that is on screen,
  // not with one computed for a later position.
  m_nStripBegin = w.begin;
  m_nStripEnd = w.end;
  const int width = stripWidth(), height = stripHeight();
  PictureWaveformScroll.Draw([&](QPainter& p) {
    ActiveSoundEditor1.WaveAnalyzer().DrawToDC(&p, 0, 0, width, height, 3, 1, 1, m_nStripBegin, m_nStripEnd);
    // Painted after the waveform so that the centre line, which marks the playback position, lies
    // on top of it.
    p.setPen(QPen(QColor(255, 255, 255), 2));
    const int x = stripCentreX(width);
    p.drawLine(x, 0, x, height);
  });
}

// Either button pauses a playing sound and records that in m_bWasPlaying, so that the release
// resumes only what this press paused. The left button then waits for a drag; the right one seeks
// at once.
void EngineWindow::Picture_MouseDown(int button, float xTwips) {
  if (button != 1 && button != 2) return;
  if (ActiveSoundEditor1.PlayerStatus() == 1) {
    ActiveSoundEditor1.PauseSound();
    m_bWasPlaying = true;
  } else {
    m_bWasPlaying = false;
  }
  m_nLastMouseX = int32_t(roundHalfEven(xTwips / TwipsPerPixelX()));
  if (button != 2) return;
  const int64_t target = rightPressTarget({m_nStripBegin, m_nStripEnd}, stripWidth(), m_nLastMouseX);
  // The target is 64-bit and has no upper limit from rightPressTarget, so it is cut to the 32-bit
  // range before the cast. It is already 0 or more.
  ActiveSoundEditor1.SeekPlayback(int32_t(std::min<int64_t>(target, INT32_MAX)), 0);
  DrawScrollingWaveform();
}

// Drags with the left button only. Status 1, in which MouseDown pauses the sound, is not accepted,
// so nothing is sought while the sound still plays.
void EngineWindow::Picture_MouseMove(int button, float xTwips) {
  const int status = ActiveSoundEditor1.PlayerStatus();
  if (button != 1 || (status != 2 && status != 3)) return;
  const int x = int(roundHalfEven(xTwips / TwipsPerPixelX()));
  const int64_t target = dragTarget({m_nStripBegin, m_nStripEnd}, stripWidth(), m_nLastMouseX, x,
                                    ActiveSoundEditor1.PlaybackPosition(), ActiveSoundEditor1.SoundLength());
  // Each move is measured from the previous one and added to the position already reached. Keeping
  // the x of the press instead would count the earlier travel again on every move.
  m_nLastMouseX = x;
  ActiveSoundEditor1.SeekPlayback(int32_t(target), 0);
  DrawScrollingWaveform();
}

void EngineWindow::Picture_MouseUp(int button) {
  // The flag is not cleared here, because the next press with either button sets it afresh.
  if ((button == 1 || button == 2) && m_bWasPlaying) ActiveSoundEditor1.ResumeSound();
}

// ---- transport ------------------------------------------------------------------------------

void EngineWindow::CommandPlay_Click() {
  setEditingMenusEnabled(false);
  ActiveSoundEditor1.PlaySound();
  TimerPlaybackPos.setEnabled(true);
}

void EngineWindow::Button1_Click() {
  setEditingMenusEnabled(false);
  // Set before PlayRange so that the first progress tick already measures against the whole
  // length. It stays set until a stop; a natural end does not clear it.
  bPlayFrom = true;
  int32_t available = 0, begin = 0, end = ActiveSoundEditor1.SoundLength();
  ActiveSoundEditor1.WaveAnalyzer().GetSelection(available, begin, end);
  ActiveSoundEditor1.PlayRange(begin, end);
}

void EngineWindow::CommandPlaySelection_Click() {
  setEditingMenusEnabled(false);
  int32_t available, begin, end;
  ActiveSoundEditor1.WaveAnalyzer().GetSelection(available, begin, end);
  if (available == 1) ActiveSoundEditor1.PlayRange(begin, end);
}

void EngineWindow::CommandPause_Click() {
  // The caption is not changed here: the engine's paused and started events do that, so it follows
  // what the engine reports and not the click.
  if (CommandPause.Caption() == "Pause") ActiveSoundEditor1.PauseSound();
  else ActiveSoundEditor1.ResumeSound();
}

// Repeats the resets of PlaybackStopped for a stop, so the menus, Mark and bPlayFrom are put right
// here without depending on the engine's event.
void EngineWindow::CommandStop_Click() {
  ActiveSoundEditor1.StopSound();
  setEditingMenusEnabled(true);
  mnuMark.setEnabled(false);
  bPlayFrom = false;
}

// ---- vertical zoom --------------------------------------------------------------------------

void EngineWindow::Slider1_Scroll() {
  // Reads the whole settings block and changes just the zoom, so flags such as those set in
  // StartEngine survive. Slider 50 gives 500, stored as 5.0; slider 500 gives 50, stored as 0.5.
  soundeditor::SettingsBlock block;
  ActiveSoundEditor1.WaveAnalyzer().GetSettings(block);
  verticalZoom = int16_t(verticalZoomValue(Slider1.Value()));
  Slider1.setToolTipText(QString::number(verticalZoom));
  soundeditor::setBlockFloat(block, soundeditor::SetVerticalZoom, float(verticalZoom / 100.0));
  ActiveSoundEditor1.WaveAnalyzer().SetSettings(block);
}

}  // namespace batch
