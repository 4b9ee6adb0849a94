// Haldrune's player panel: open, play, pause/continue and stop of player 0 with its position,
// and the Player Equalizer tab (seven bands, tempo, rate, pitch, volume).
#include "recorders/haldrune/frmMain.h"

#include "shared/Guarded.h"

namespace haldrune {

// player_ must already hold its object here, since the SoundLoaded and SoundDone connections are
// made on it directly, whereas the slider lambdas look it up only when they run.
void frmMainForm::wirePlayer() {
  Button4.Click = [this] { Button4_Click(); };
  Button1.Click = [this] { Button1_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  TimerPosition.Tick = [this] { TimerPosition_Timer(); };
  QObject::connect(player_.get(), &player::Amp3dj::SoundLoaded, [this](short p, int i) { Mp3play1_SoundLoaded(p, i); });
  QObject::connect(player_.get(), &player::Amp3dj::SoundDone, [this](short p) { Mp3play1_SoundDone(p); });
  for (int b = 0; b < player::kBands; ++b) {
    // Change and Scroll share one handler. It reads the slider itself and sets an absolute gain,
    // so running twice for the same position does not add up.
    bandSlider(b).bind(&Slider::Change, [this, b](int) { bandSlider_Change(b); });
    bandSlider(b).bind(&Slider::Scroll, [this, b](int) { bandSlider_Change(b); });
  }
  Label14.Click = [this] { Label14_Click(); };
  SliderVolume1.Scroll = [this] { SliderVolume1_Scroll(); };
  sldTempo.bind(&Slider::Change, [this](int) { player_->SetTempo(0, double(sldTempo[0].Value())); });
  // The rate slider's array starts at index 1, while those of tempo and pitch start at 0.
  sldRate.bind(&Slider::Change, [this](int) { player_->SetPlaybackRate(0, double(sldRate[1].Value())); });
  sldPitch.bind(&Slider::Change, [this](int) { player_->SetPitch(0, sldPitch[0].Value()); });
  // These three clicks only move their slider; the player hears of the reset through that slider's
  // Change handler.
  LabelTempo1.Click = [this] { sldTempo[0].setValue(0); };
  LabelRate1.Click = [this] { sldRate[1].setValue(0); };
  LabelPitch1.Click = [this] { sldPitch[0].setValue(0); };
}

// The position in this table is the band number passed to EqualizerBandSetGain and the index into
// the starting gains, so the order must not change. band is not checked and must be 0 to 6.
ControlArray<Slider>& frmMainForm::bandSlider(int band) {
  ControlArray<Slider>* bands[] = {&Slider300Hz,  &Slider800Hz,  &Slider1500Hz, &Slider2500Hz,
                                   &Slider5000Hz, &Slider8000Hz, &Slider12000Hz};
  return *bands[band];
}

void frmMainForm::Button4_Click() {
  guarded([&] {
    // With CancelError off, a cancelled dialog raises no error. Clearing the old name first is
    // what lets the empty path below mean "nothing chosen".
    CommonDialog1.setFileName(QString());
    CommonDialog1.setDialogTitle("Open");
    CommonDialog1.setCancelError(false);
    CommonDialog1.setFilter("Music Files |*.wav;*.mp3; *.mp2; *.ogg; *.wma");
    CommonDialog1.ShowOpen();
    const QString path = CommonDialog1.FileName();
    if (path.isEmpty()) return;
    fName = path;
    if (player_->LoadSound(0, fName) != 0) MsgBox("ERROR: please restart the software!", vbOKOnly, App::Title());
  });
}

void frmMainForm::Button1_Click() {
  player_->setPositionUnit(0);
  player_->PlaySound(0);
  TimerPosition.setEnabled(true);
}

void frmMainForm::Button2_Click() {
  if (!bPlayerPaused) player_->PauseSound(0);
  else player_->ResumeSound(0);
  bPlayerPaused = !bPlayerPaused;
}

// Each step has its own guarded call, so an exception caught in one does not keep the later ones,
// StopSound last, from running.
void frmMainForm::Button3_Click() {
  guarded([&] { Timer6.setEnabled(false); });
  guarded([&] { TimeDisplay.SetTime(0); });
  guarded([&] { TimerPosition.setEnabled(false); });
  guarded([&] { player_->StopSound(0); });
}

void frmMainForm::TimerPosition_Timer() {
  guarded([&] {
    player_->setPositionUnit(0);
    TimeDisplay.SetTime(player_->GetPosition(0));
  });
}

void frmMainForm::Mp3play1_SoundDone(short) {
  TimerPosition.setEnabled(false);
  TimeDisplay.SetTime(0);
}

// The first load creates the bands with every slider's gain; later loads keep them.
void frmMainForm::Mp3play1_SoundLoaded(short Player, int) {
  // Sounds on other players never touch the equaliser.
  if (Player != 0 || bEqualizer1Created) return;
  std::array<std::optional<double>, player::kBands> gains;
  // Reading the sliders now carries over positions set before a sound was loaded.
  for (int b = 0; b < player::kBands; ++b) gains[size_t(b)] = player::gainOfBandSlider(bandSlider(b)[0].Value());
  // The flag takes the result, so if createBands returns false the next load tries again.
  bEqualizer1Created = player::createBands(*shaping_, gains);
}

void frmMainForm::bandSlider_Change(int band) {
  Slider& s = bandSlider(band)[0];
  const double gain = player::gainOfBandSlider(s.Value());
  s.setToolTipText(QString::number(gain));
  shaping_->EqualizerBandSetGain(int16_t(band), gain);
}

void frmMainForm::Label14_Click() {
  for (int b = 0; b < player::kBands; ++b) bandSlider(b)[0].setValue(0);
}

void frmMainForm::SliderVolume1_Scroll() {
  // The slider runs upside down: value 0 gives volume 100, value 30 gives 70.
  const int volume = 100 - SliderVolume1.Value();
  SliderVolume1.setToolTipText(QString::number(volume));
  player_->SetVolume(0, int16_t(volume));
}

}  // namespace haldrune
