// frmMain: playback of the document. The work file is renamed to P + ".wav", played by player 0
// and renamed back when playback stops or ends; an 80 ms timer moves the cursor along.
// Recording into the editor: Record (the "Rec" button) and the 80 ms recording-position timer.
#include "editor/main/Guarded.h"
#include "editor/main/frmAGC.h"
#include "editor/main/frmSetup.h"
#include "editor/main/frmError.h"
#include "editor/main/frmHotKey.h"
#include "editor/main/frmMain.h"
#include "editor/main/frmUVM.h"
#include "editor/main/OpenRoad.h"
#include "editor/main/WorkFolder.h"
#include "editor/transport/frmEQ.h"

#include "platform/core/Paths.h"
#include "shared/MRegistry.h"
#include "shared/TimeText.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace quorvel {

namespace {

// Samples Play pulls the end of a selection back by when it reaches the end of the sound.
constexpr int64_t kPullBack = 1000;

const QString kCannotLoadCopy =
    QStringLiteral("ERROR: can not load file at this time: you may not have enough RAM or free HD space.") +
    "\r\n\r\n" + QStringLiteral("You might try restarting the system - this should correct the problem if it's a RAM problem");

// Renames over an existing file, as the desktop's rename of the work file does.
bool renameOver(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The end a selection reaching the end of the sound is pulled back to: two steps of kPullBack,
// never before the selection's start.
int64_t pulledBackEnd(int64_t start, int64_t end) { return std::max(start, end - 2 * kPullBack); }

// The gain settings of the AGC window as it stands (loaded hidden, from the registry, when it
// never was): the three levels go only with "Yes".
void applyAgc(EditorRecorder& recorder) {
  frmAGCForm& agc = frmAGC.get();
  agc.ensureLoaded();
  recorder.setAGCEnabled(agc.Option2.Value());
  if (!recorder.AGCEnabled()) return;
  recorder.setAGCLowLevel(agc.NCTSliderB21.Value());
  recorder.setAGCHighLevel(agc.NCTSliderB22.Value());
  recorder.setAGCAttackTime(agc.NCTSliderB23.Value());
}

void setRecordingMenus(frmMainForm& w, bool enabled) {
  for (Control* c : std::initializer_list<Control*>{&w.mnuFile, &w.mnuEdit, &w.mnuEffects, &w.mnuFilters})
    c->setEnabled(enabled);
}

// Record: records from the current input into the document at the cursor, first creating an
// empty 48000 Hz stereo document when none is loaded. Each step that fails is skipped. A press
// while recording is ignored; a recording that cannot start is reported and undone.
void recordIntoEditor(frmMainForm& w) {
  AudioEditor2& ed = w.AudioEditor1.editor();
  if (w.flgRecord || ed.recording()) return;
  guarded([&] {
    if (w.Caption() == kCaptionNoDocument) {
      ed.New(48000, 2);
      static_cast<Form&>(w).setCaption(kCaptionNoDocument + ">>> New File");
    }
  });
  guarded([&] { w.RecTimer.setEnabled(true); });
  guarded([&] { setRecordingMenus(w, false); });
  w.flgRecord = true;
  guarded([&] { ed.setRecordVisualizationType(2); });
  guarded([&] { applyAgc(ed.Recorder()); });
  const int rc = ed.Record(AudioEditor2::RecordInsert);
  if (rc != audio::Ok) {
    w.RecTimer.setEnabled(false);
    setRecordingMenus(w, true);
    w.flgRecord = false;
    MsgBox("Cannot start recording due to error " + QString::number(rc), vbOKOnly | vbCritical, App::Title());
    return;
  }
  w.flgRecord = true;
  guarded([&] { ed.setRecordVisualizationType(2); });
  guarded([&] { w.Image3.SetFocus(); });
}

void showRecordingPosition(frmMainForm& w) {
  guarded([&] {
    EditorPosition& p = w.AudioEditor1.editor().Position();
    const int64_t ms = std::clamp<int64_t>(p.SamplesToSec(p.CurrentPosition()), 0, INT32_MAX);
    w.TimeDisplay.setCaption(TimeText::ConvertMillisecondsToTime(int32_t(ms), true));
  });
}

}  // namespace

// The transport row below the waveform: place (twips from the left) and icon of each button.
void frmMainForm::designTransport() {
  struct Button {
    CommandButton* b;
    int left;
    const char* icon;
  };
  const Button row[] = {{&Image8, 2880, "to-start"}, {&BtnEnh1, 3240, "rewind"}, {&Image5, 3600, "play"},
                        {&Button6, 3960, "loop"},    {&Image6, 4320, "pause"},   {&Image54, 4680, "record"},
                        {&Button52, 5040, "timer"},  {&Image3, 5400, "stop"},    {&BtnEnh2, 5760, "forward"},
                        {&Image2, 6120, "to-end"}};
  for (const Button& b : row) {
    b.b->Move(b.left, kTransportTop, 375, 375);
    b.b->setCaption(QString());
    b.b->setIconName(b.icon);
  }
  SeekBar.Move(120, kSeekTop, 13260, 300);
  SeekBar.setMin(0);
  SeekBar.setMax(0);
  SeekBar.setTickStyle(sldNoTicks);
  SeekBar.setJumpToClick(true);
  Label4.Move(6720, kTransportTop + 60, 1500, 300);
  Label4.setCaption("Output Volume:");
  mainslider.Move(8280, kTransportTop, 5100, 375);
  mainslider.setMin(0);
  mainslider.setMax(100);
  mainslider.setValue(70);
  mainslider.setToolTipText("Set play volume");
  designEqualizer();
}

// The hidden band sliders: state holders the user never sees.
void frmMainForm::designEqualizer() {
  for (int b = 0; b < quorvel::transport::kBands; ++b) {
    Slider& s = bandSlider(b)[0];
    s.setOrientation(ccOrientationVertical);
    s.setMin(-15);
    s.setMax(15);
    s.setValue(0);
    s.setVisible(false);
  }
}

ControlArray<Slider>& frmMainForm::bandSlider(int band) {
  ControlArray<Slider>* s[] = {&Slider300Hz,  &Slider800Hz,  &Slider1500Hz, &Slider2500Hz,
                               &Slider5000Hz, &Slider8000Hz, &Slider12000Hz};
  return *s[band];
}

// The hidden slider's Change and Scroll send its band's gain (minus its value) to player 0.
void frmMainForm::bandSlider_Change(int band) {
  shaping_->EqualizerBandSetGain(int16_t(band), quorvel::transport::gainOfHiddenSlider(bandSlider(band)[0].Value()));
}

// The bands are made once per run, at the first sound any player loads.
void frmMainForm::MP3Play1_SoundLoaded() {
  if (bEqualizer1Created) return;
  bEqualizer1Created = quorvel::transport::createBands(*shaping_, Slider300Hz[0].Value());
}

void frmMainForm::Button22_Click() {
  quorvel::transport::EqualizerLink link{shaping_.get(), {}};
  for (int b = 0; b < quorvel::transport::kBands; ++b) link.hiddenBands[b] = &bandSlider(b)[0];
  quorvel::transport::frmEQ->attach(link);
  quorvel::transport::frmEQ->Show();
}

void frmMainForm::wireTransport() {
  Image5.Click = [this] { Image5_Click(); };
  Button6.Click = [this] { Button6_Click(); };
  Image6.Click = [this] { Image6_Click(); };
  Image3.Click = [this] { Image3_Click(); };
  Image8.Click = [this] { Image8_Click(); };
  Image2.Click = [this] { Image2_Click(); };
  BtnEnh1.Click = [this] { BtnEnh1_Click(); };
  BtnEnh2.Click = [this] { BtnEnh2_Click(); };
  SeekBar.Change = [this] {
    if (!selectionEcho_) SeekBar_ValueCommitted();
  };
  mainslider.Change = [this] { mainslider_ValueCommitted(); };
  TimerPosition.Tick = [this] { TimerPosition_Timer(); };
  Image54.Click = [this] { Image54_Click(); };
  RecTimer.setInterval(80);
  RecTimer.Tick = [this] { showRecordingPosition(*this); };
  QObject::connect(player_.get(), &player::Amp3dj::SoundDone, [this](short) { MP3Play1_SoundDone(); });
  QObject::connect(player_.get(), &player::Amp3dj::BpmAvailable, [this](short, float bpm) { MP3Play1_BpmAvailable(bpm); });
  shaping_ = std::make_unique<quorvel::transport::Amp3djShaping>(*player_);
  QObject::connect(player_.get(), &player::Amp3dj::SoundLoaded, [this](short, int) { MP3Play1_SoundLoaded(); });
  for (int b = 0; b < quorvel::transport::kBands; ++b) {
    bandSlider(b).bind(&Slider::Change, [this, b](int) { bandSlider_Change(b); });
    bandSlider(b).bind(&Slider::Scroll, [this, b](int) { bandSlider_Change(b); });
  }
}

void frmMainForm::setEditingEnabled(bool on) {
  for (Control* c : std::initializer_list<Control*>{&mnuFile, &Image54, &Button52, &mnuEdit, &mnuEffects, &mnuFilters})
    c->setEnabled(on);
}

void frmMainForm::enable_stuff() {
  for (Control* c : std::initializer_list<Control*>{&Image8, &Image5, &Image6, &Image54, &Image2, &Image7, &Image4,
                                                     &Button5, &Button6, &mnuFile, &mnuEdit, &mnuCofig, &mnuViewMenu,
                                                     &mnuEffects, &mnuFilters})
    c->setEnabled(true);
  AmpBar2.setVisible(true);
}

QString frmMainForm::dummyWav() const { return platform::paths::programFile(QStringLiteral("dummy.wav")); }

// Steps 2 and 3 of Play and Loop.
void frmMainForm::rememberSelection() {
  EditorPosition& p = editor().Position();
  setEditingEnabled(false);
  if (!p.Selected()) return;
  s_ss = qlonglong(p.StartSelect());
  my_ee = qlonglong(p.EndSelect());
  if (my_ee.toLongLong() == p.TotalSamples()) p.setEndSelect(pulledBackEnd(p.StartSelect(), my_ee.toLongLong()));
}

void frmMainForm::restoreSelection() {
  if (s_ss.isNull() && my_ee.isNull()) return;
  EditorPosition& p = editor().Position();
  // The sound may have become shorter since the bounds were remembered.
  const int64_t total = p.TotalSamples();
  const int64_t start = std::clamp<int64_t>(s_ss.toLongLong(), 0, total);
  const int64_t end = std::clamp<int64_t>(my_ee.toLongLong(), 0, total);
  p.setSelected(false);
  p.setStartSelect(start);
  p.setSelected(true);
  p.setEndSelect(end);
  s_ss = QVariant();
  my_ee = QVariant();
}

void frmMainForm::Image5_Click() {
  if (editor().Position().TotalSamples() == 0) return;
  rememberSelection();
  Button6.setEnabled(false);
  save_temp();
}

void frmMainForm::save_temp() {
  const QString work = editor().TempDirectory();
  TempFileName = work + ".wav";
  if (!work.isEmpty()) renameOver(work, TempFileName);
  if (player_->LoadSound(0, TempFileName) == 0) return play_temp();
  MsgBox(kCannotLoadCopy, vbOKOnly, App::Title());
  // Nothing plays: the copy goes back under its own name and the menus come back.
  Image3_Click();
}

void frmMainForm::play_temp() {
  Picture4.setVisible(true);
  TimerPosition.setEnabled(true);
  bPlaying = true;
  EditorPosition& p = editor().Position();
  const int64_t from = p.SamplesToSec(p.CurrentPosition());
  int64_t to = p.SamplesToSec(p.EndSelect());
  if (from == to) to = p.SamplesToSec(p.TotalSamples());
  player_->setPositionUnit(0);
  player_->PlaySoundRange(0, int32_t(from), int32_t(to));
  Button6.setEnabled(false);
}

void frmMainForm::Button6_Click() {
  if (editor().Position().TotalSamples() == 0) return;
  rememberSelection();
  Button6.setEnabled(false);
  play_temp_loop();
}

void frmMainForm::play_temp_loop() {
  const QString work = editor().TempDirectory();
  TempFileName = work + ".wav";
  if (!work.isEmpty()) renameOver(work, TempFileName);
  player_->LoadSound(0, TempFileName);
  Picture4.setVisible(true);
  TimerPosition.setEnabled(true);
  bPlaying = true;
  EditorPosition& p = editor().Position();
  const int64_t from = p.SamplesToSec(p.CurrentPosition());
  int64_t to = p.SamplesToSec(p.EndSelect());
  if (from == to) to = p.SamplesToSec(p.TotalSamples());
  player_->setPositionUnit(0);
  if (p.Selected()) player_->PlaySoundRangeLoop(0, int32_t(from), int32_t(to), -1);
  else player_->PlaySoundLoop(0);
  Button6.setEnabled(false);
}

// Player 0 lets go of the copy; the copy goes back under the work file's name. The name
// remembered at the start of playback is used, so the document is not written out again here.
void frmMainForm::letGoOfCopy() { player_->LoadSound(0, dummyWav()); }

void frmMainForm::moveCopyBack() {
  if (TempFileName.isEmpty() || !QFile::exists(TempFileName)) return;
  QString work = TempFileName;
  work.chop(4);
  renameOver(TempFileName, work);
}

void frmMainForm::Image54_Click() { recordIntoEditor(*this); }

void frmMainForm::Image3_Click() {
  bPlaying = false;
  RecTimer.setEnabled(false);
  setEditingEnabled(true);
  flgRecord = false;
  guarded([&] {
    if (frmSetup.exists() && frmSetup->Loaded()) frmSetup->Unload();
  });
  guarded([&] { editor().Stop(); });
  guarded([&] {
    TimerPosition.setEnabled(false);
    player_->StopSound(0);
  });
  // Playback shortened the selection for the player; the user's selection comes back whole.
  guarded([&] { restoreSelection(); });
  guarded([&] { letGoOfCopy(); });
  bPaused = false;
  guarded([&] { moveCopyBack(); });
  guarded([&] {
    Picture4.setVisible(false);
    enable_stuff();
    Button6.setEnabled(true);
  });
  guarded([&] {
    if (!editor().Position().Selected()) Image8_Click();
  });
}

void frmMainForm::space_stop() {
  bPlaying = false;
  guarded([&] { editor().Stop(); });
  flgRecord = false;
  guarded([&] {
    TimerPosition.setEnabled(false);
    player_->StopSound(0);
  });
  guarded([&] { restoreSelection(); });
  guarded([&] { letGoOfCopy(); });
  guarded([&] { moveCopyBack(); });
  guarded([&] { Picture4.setVisible(false); });
  // Stopped is stopped: the menus and buttons that Play turned off come back (the cursor stays
  // where playback was, unlike Stop).
  guarded([&] {
    setEditingEnabled(true);
    enable_stuff();
    Button6.setEnabled(true);
  });
}

void frmMainForm::MP3Play1_SoundDone() {
  TimerPosition.setEnabled(false);
  bPlaying = false;
  setEditingEnabled(true);
  Picture4.setVisible(false);
  restoreSelection();
  guarded([&] { letGoOfCopy(); });
  guarded([&] { moveCopyBack(); });
  guarded([&] {
    enable_stuff();
    Button6.setEnabled(true);
  });
  guarded([&] {
    if (!editor().Position().Selected()) Image8_Click();
  });
}

void frmMainForm::Image6_Click() {
  if (flgRecord) {
    Image3_Click();
    guarded([&] { editor().Stop(); });
    flgRecord = false;
    TimerPosition.setEnabled(false);
    guarded([&] { Image2_Click(); });
    return;
  }
  if (bPaused) {
    player_->ResumeSound(0);
    bPaused = false;
    return;
  }
  player_->PauseSound(0);
  bPaused = true;
  if (!bNoPauseNote) frmError->Show(vbModeless, this);
}

// Cursor to the start or the end, then the time display takes the focus (only the focus on an
// empty document).
void frmMainForm::Image8_Click() {
  EditorPosition& p = editor().Position();
  if (p.TotalSamples() != 0) p.setCurrentPosition(0);
  guarded([&] { TimeDisplay.SetFocus(); });
}

void frmMainForm::Image2_Click() {
  EditorPosition& p = editor().Position();
  if (p.TotalSamples() != 0) p.setCurrentPosition(p.TotalSamples());
  guarded([&] { TimeDisplay.SetFocus(); });
}

void frmMainForm::BtnEnh1_Click() { player_->Rewind(0); }
void frmMainForm::BtnEnh2_Click() { player_->Forward(0); }

void frmMainForm::TimerPosition_Timer() {
  player::Amp3dj& amp = *player_;
  amp.setPositionUnit(4);
  const int16_t percent = int16_t(std::max(0, amp.GetPosition(0)));
  Performed1.setCaption("Performed: " + QString::number(percent) + " %");
  amp.setPositionUnit(0);
  Position1.setCaption("Position: " + amp.GetPositionString(0, 0, 1));
  const int32_t ms = amp.GetPosition(0);
  TimeDisplay.setCaption(TimeText::ConvertMillisecondsToTime(std::max(0, ms), true));
  guarded([&] {
    prog2.setValue(std::clamp<int>(percent, 0, 100));
    EditorPosition& p = editor().Position();
    p.setCurrentPosition(p.SecToSamples(ms));
  });
}

void frmMainForm::SeekBar_ValueCommitted() {
  EditorPosition& p = editor().Position();
  if (p.TotalSamples() == 0) return;
  const int value = SeekBar.Value();
  selectionEcho_ = true;
  SeekBar.setMax(int(p.SamplesToSec(p.TotalSamples())));
  p.setStartSelect(p.SecToSamples(value));
  selectionEcho_ = false;
  if (bPlaying) {
    DoEvents();
    player_->SeekSound(0, value);
    DoEvents();
  }
}

void frmMainForm::mainslider_ValueCommitted() { guarded([&] { player_->SetVolume(0, int16_t(mainslider.Value())); }); }

void frmMainForm::MP3Play1_BpmAvailable(float bpm) {
  if (bpm > 0) the_bpm = "   BPM: " + QLocale().toString(double(bpm), 'g', QLocale::FloatingPointShortest);
  else the_bpm = "  BPM: N/A";
}

void frmMainForm::mnuMeter_Click() { frmUVM->Show(); }
void frmMainForm::mnuHotKeys_Click() { frmHotKey->Show(); }

}  // namespace quorvel
