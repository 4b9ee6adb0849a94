#pragma once
// Orsinade, the two-deck player: one borderless window with its own title strip, two decks
// (player 0 = deck A, player 1 = deck B of the player control DJC), the fade slider between them,
// the tag panel, the master playlist (player 2's playlist) and the fading buttons. A sound editor
// control that is never shown serves the tag panel's picture export.
#include "components/player/Amp3dj.h"
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"
#include "players/orsinade/FormEffects2.h"

#include <array>
#include <cstdint>

namespace orsinade {

using namespace platform::ui;

// The controls of one deck, so that the twin handlers are written once.
struct Deck {
  int16_t player;
  Frame& frame;
  Label &percent, &length, &title, &bpm;
  PictureBox& display;
  NCTSliderB2& bar;
  SMButton &play, &pause, &stop, &load, &rew, &forw, &effects;
  Label& tempoLabel;
  NCTSliderB2& tempo;
  Label& rateLabel;
  NCTSliderB2& rate;
  Label& volumeLabel;
  NCTSliderB2& volume;
  Label& eqLabel;
  std::array<GSlider*, 7> bands;
};

class frmEditorForm : public Form {
public:
  frmEditorForm();
  ~frmEditorForm() override;

  // The player control and the hidden sound editor.
  player::Amp3dj DJC;
  ActiveSoundEditor ActiveSoundEditor1;

  // ---- Title strip ----
  PictureBox PictureLogo{this, "PictureLogo"};
  Label Label2{this, "Label2"};
  Label Label8a{this, "Label8a"};
  Label Label1{this, "Label1"};
  Label Label7{this, "Label7"};
  SMButton Button6{this, "Button6"};
  SMButton Button4{this, "Button4"};
  SMButton Button2a{this, "Button2a"};
  SMButton Button1{this, "Button1"};

  // ---- Content area ----
  Frame Frame1f{this, "Frame1f"};

  // Deck A (player 0).
  Frame Frame1{Frame1f, "Frame1"};
  Label Label8{Frame1, "Label8"};
  Label Label9{Frame1, "Label9"};
  Label Label10{Frame1, "Label10"};
  PictureBox PictureWaveform1{Frame1, "PictureWaveform1"};
  NCTSliderB2 GSlider1{Frame1, "GSlider1"};
  SMButton BtnPlay1{Frame1, "BtnPlay1"};
  SMButton BtnPause1{Frame1, "BtnPause1"};
  SMButton BtnStop1{Frame1, "BtnStop1"};
  SMButton Command1{Frame1, "Command1"};
  SMButton BtnRew1{Frame1, "BtnRew1"};
  SMButton BtnForw1{Frame1, "BtnForw1"};
  SMButton BtnEffects1{Frame1, "BtnEffects1"};
  Label LabelBPM1{Frame1, "LabelBPM1"};
  Label LabelTempo1{Frame1, "LabelTempo1"};
  NCTSliderB2 GSlider_Tempo1{Frame1, "GSlider_Tempo1"};
  Label LabelRate1{Frame1, "LabelRate1"};
  NCTSliderB2 GSlider_Rate1{Frame1, "GSlider_Rate1"};
  Label Label3{Frame1, "Label3"};
  NCTSliderB2 GSlider_Vol1{Frame1, "GSlider_Vol1"};
  Label Label14{Frame1, "Label14"};
  GSlider GSlider3{Frame1, "GSlider3"};
  GSlider GSlider4{Frame1, "GSlider4"};
  GSlider GSlider5{Frame1, "GSlider5"};
  GSlider GSlider6{Frame1, "GSlider6"};
  GSlider GSlider7{Frame1, "GSlider7"};
  GSlider GSlider8{Frame1, "GSlider8"};
  GSlider GSlider9{Frame1, "GSlider9"};

  // Deck B (player 1).
  Frame Frame2{Frame1f, "Frame2"};
  Label Label8b{Frame2, "Label8b"};
  Label Label9b{Frame2, "Label9b"};
  Label Label10b{Frame2, "Label10b"};
  PictureBox PictureWaveform2{Frame2, "PictureWaveform2"};
  NCTSliderB2 GSlider2{Frame2, "GSlider2"};
  SMButton BtnEffects2{Frame2, "BtnEffects2"};
  SMButton Command2{Frame2, "Command2"};
  SMButton BtnRew2{Frame2, "BtnRew2"};
  SMButton BtnForw2{Frame2, "BtnForw2"};
  SMButton BtnPlay2{Frame2, "BtnPlay2"};
  SMButton BtnPause2{Frame2, "BtnPause2"};
  SMButton BtnStop2{Frame2, "BtnStop2"};
  Label LabelBPM2{Frame2, "LabelBPM2"};
  Label LabelTempo2{Frame2, "LabelTempo2"};
  NCTSliderB2 GSlider_Tempo2{Frame2, "GSlider_Tempo2"};
  Label LabelRate2{Frame2, "LabelRate2"};
  NCTSliderB2 GSlider_Rate2{Frame2, "GSlider_Rate2"};
  Label Label4{Frame2, "Label4"};
  NCTSliderB2 GSlider_Vol2{Frame2, "GSlider_Vol2"};
  Label Label15{Frame2, "Label15"};
  GSlider GSlider10{Frame2, "GSlider10"};
  GSlider GSlider11{Frame2, "GSlider11"};
  GSlider GSlider12{Frame2, "GSlider12"};
  GSlider GSlider13{Frame2, "GSlider13"};
  GSlider GSlider14{Frame2, "GSlider14"};
  GSlider GSlider15{Frame2, "GSlider15"};
  GSlider GSlider16{Frame2, "GSlider16"};

  // The fade time between the decks.
  Label Label20{Frame1f, "Label20"};
  GSlider GSlider17{Frame1f, "GSlider17"};

  // Tag panel.
  Label Label11{Frame1f, "Label11"};
  Label Label13{Frame1f, "Label13"};
  Label lblTag1{Frame1f, "lblTag1"};
  Label Label16{Frame1f, "Label16"};
  Label lblTag2{Frame1f, "lblTag2"};
  Label Label18{Frame1f, "Label18"};
  Label lblTag4{Frame1f, "lblTag4"};
  Label Label17{Frame1f, "Label17"};
  Label lblTag3{Frame1f, "lblTag3"};
  Label Label19{Frame1f, "Label19"};
  Image Image8{Frame1f, "Image8"};

  // Master playlist and its buttons.
  Label Label5{Frame1f, "Label5"};
  ListBox PlayList1{Frame1f, "PlayList1"};
  Label Label6{Frame1f, "Label6"};
  CommandButton BtnAddPL1{Frame1f, "BtnAddPL1"};
  CommandButton Button2{Frame1f, "Button2"};
  CommandButton BtnRemPL1{Frame1f, "BtnRemPL1"};
  CommandButton BtnList1Load{Frame1f, "BtnList1Load"};
  CommandButton BtnEnh1{Frame1f, "BtnEnh1"};
  CommandButton BtnList1Save{Frame1f, "BtnList1Save"};
  CommandButton BtnLoadDeckA{Frame1f, "BtnLoadDeckA"};
  CommandButton BtnLoadDeckB{Frame1f, "BtnLoadDeckB"};
  CommandButton BtnStartFading{Frame1f, "BtnStartFading"};
  CommandButton Button5{Frame1f, "Button5"};

  // Never seen: player 2's spectrum, its volume, and the stored band values (element 0 deck A,
  // element 1 deck B), all outside the window's visible area.
  PictureBox PictureMonitor{this, "PictureMonitor"};
  NCTSliderB2 GSlider_VolMonitor{this, "GSlider_VolMonitor"};
  Frame Frame4{this, "Frame4"};
  ControlArray<Slider> Slider300Hz{Frame4, "Slider300Hz", 2};
  ControlArray<Slider> Slider800Hz{Frame4, "Slider800Hz", 2};
  ControlArray<Slider> Slider1500Hz{Frame4, "Slider1500Hz", 2};
  ControlArray<Slider> Slider2500Hz{Frame4, "Slider2500Hz", 2};
  ControlArray<Slider> Slider5000Hz{Frame4, "Slider5000Hz", 2};
  ControlArray<Slider> Slider8000Hz{Frame4, "Slider8000Hz", 2};
  ControlArray<Slider> Slider12000Hz{Frame4, "Slider12000Hz", 2};

  Timer TimerMasterVolume{this, "TimerMasterVolume"};
  Timer Timer1{this, "Timer1"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};

  // The effects dialog of the decks.
  FormEffects2Form FormEffects2;

  // ---- Window state ----
  int16_t m_selOutputMaster = 0;
  int16_t m_selOutputMonitor = 0;
  bool wants_auto = false;
  int16_t where_am_i = 0;
  bool bEqualizer1Created = false;
  bool bEqualizer2Created = false;

  // ---- Form events ----
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

  // ---- Operations (the buttons run these; tests call them too) ----
  Deck deck(int index);  // 0 = A, 1 = B
  void PlayListAddItem(int16_t& Player);
  QString playlistLine(int16_t Player, int i);
  int insertPosition();
  // The folder browser owned by the window; lists the chosen folder's audio files into the
  // playlist. "" when cancelled.
  QString BrowseForFolder(Form* hWnd, const QString& prompt);
  void list_them(const QString& folder);
  void LoadInDeck(int d);
  void check_tags(int16_t& Player);
  // The file each deck loaded last ("" before its first load).
  QString deckPath(int d) const { return deckPath_[size_t(d & 1)]; }

protected:
  void Design() override;

private:
  void designTitleStrip();
  void designDeck(int d);
  void designLowerPanel();
  void designHidden();
  void wireDeck(int d);

  // Title strip.
  void Button4_Click();
  void Button1_Click();

  // Playlist.
  void BtnAddPL1_Click();
  void BtnRemPL1_Click();
  void BtnEnh1_Click();
  void BtnList1Load_Click();
  void BtnList1Save_Click();
  void showPlaylist(bool on);

  // Decks.
  void Play(int d);
  void Pause(int d);
  void Stop(int d);
  void Step(int d, bool forward);
  void TimerMasterVolume_Timer();
  void DJC_SoundLoaded(short Player, int Index);
  void DJC_DurationAvailable(short Player, int Seconds);
  void DJC_BpmAvailable(short Player, float Bpm);
  void DJC_PlayListItemChanged(short Player, int Index);
  void DJC_SoundPlaying(short Player);
  void DJC_SoundStopped(short Player);
  void DJC_SoundDone(short Player);
  void DJC_VolumeChanging(short Player, float Volume);
  void DJC_VolumeSettled(short Player);

  // Fading.
  void setFadeTimes();
  void BtnStartFading_Click();
  void Button5_Click();
  void startAutoFading();
  void stopAutoFading();
  void lockManualControls(bool locked);

  // Deck sliders.
  void Rate_ValueChanging(int d, int value);
  void Tempo_ValueChanging(int d);
  void Volume_ValueChanging(int16_t player, NCTSliderB2& slider);
  void Bar_ValueCommitted(int d);
  void resetSlider(int d, bool tempo);

  // Equalisers.
  ControlArray<Slider>& stored(int band);
  void storeBand(int d, int band);
  void applyBand(int band, int index);
  void createBands(int d);
  void resetBands(int d);

  // Effects.
  void BtnEffects_Click(int d);

  std::array<QString, 2> deckPath_;
  bool playersReady_ = false;
};

}  // namespace orsinade
