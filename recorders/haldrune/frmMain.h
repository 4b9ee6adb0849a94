#pragma once
// Haldrune's one window: the record display and input volume, the player panel, and the tabs of
// the simple recorder, the timed recorder, the player equaliser and the configuration. The
// capture-to-file engine runs on the window (frmMainRecording.cpp) over the capture object and
// the file writer; the player panel (frmMainPlayer.cpp) plays through player 0.
#include "components/audio/AudioFile.h"
#include "components/audio/capture/AudioRecord.h"
#include "components/player/Amp3dj.h"
#include "components/player/PlayerShaping.h"
#include "platform/ui/AudioVisualization2.h"
#include "platform/ui/NCTAmpBar2.h"
#include "platform/ui/Ui.h"
#include "shared/InputLists.h"

#include <QVariant>
#include <functional>
#include <memory>

namespace haldrune {

using namespace platform::ui;

inline const QString kCaption = QStringLiteral("Haldrune v7.6");

class frmMainForm : public Form {
public:
  frmMainForm();
  ~frmMainForm() override;

  // ---- Recording settings (Configuration tab) and state ----
  int32_t my_rate = 44100;
  int32_t my_channels = 2;
  int32_t my_bits = 16;
  int32_t my_bitrate = 128;
  bool flgPause = false;
  std::vector<int16_t> my_samples;
  bool timed_recording = false;
  int silence_level = 20;
  int32_t my_silence_duration = 0;
  int32_t my_silence_count = 0;
  int16_t final_count = 0;
  int16_t my_count7 = 0;
  QString fName;
  bool bEqualizer1Created = false;
  bool bPlayerPaused = false;
  // How the program ends; main quits its loop, tests only record it.
  std::function<void()> endProgram;
  bool ended() const { return ended_; }

  // ---- Menus ----
  Menu mnuFile{this, "mnuFile"};
  Menu mnuSeklect_File{mnuFile, "mnuSeklect_File"};
  Menu mnuExit{mnuFile, "mnuExit"};
  Menu mnuConfig{this, "mnuConfig"};
  Menu mnuView{this, "mnuView"};
  Menu mnuAnalog{mnuView, "mnuAnalog"};
  Menu mnuFire{mnuView, "mnuFire"};
  Menu mnuGlass{mnuView, "mnuGlass"};
  Menu mnuNormal{mnuView, "mnuNormal"};

  // ---- Record display ----
  Frame Frame4{this, "Frame4"};
  NCTTimeDisplay2 TimeDisplay3{Frame4, "TimeDisplay3"};
  AudioVisualization2 AV3{Frame4, "AV3"};
  OptionButton Option4{Frame4, "Option4"};  // Analog
  OptionButton Option7{Frame4, "Option7"};  // Fire
  OptionButton Option8{Frame4, "Option8"};  // Glass
  OptionButton Option6{Frame4, "Option6"};  // Normal
  OptionButton Option5{Frame4, "Option5"};  // Linear (out of reach)
  OptionButton Option9{Frame4, "Option9"};  // Kryptonite (out of reach)

  // ---- Player panel ----
  Frame Frame1{this, "Frame1"};
  CommandButton Button4{Frame1, "Button4"};  // open
  CommandButton Button1{Frame1, "Button1"};  // play
  CommandButton Button2{Frame1, "Button2"};  // pause / continue
  CommandButton Button3{Frame1, "Button3"};  // stop
  NCTTimeDisplay2 TimeDisplay{Frame1, "TimeDisplay"};
  PictureBox Picture2{Frame1, "Picture2"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};

  Label Label20{this, "Label20"};  // "Input Volume:"
  NCTSliderA2 sldrVolumeInp{this, "sldrVolumeInp"};

  TabControl SSTab1{this, "SSTab1", 4};

  // ---- Simple Recorder ----
  Frame Frame2{SSTab1.Page(0), "Frame2"};
  Label Command1{Frame2, "Command1"};  // "Selected Folder:", picks the folder
  TextBox Text2{Frame2, "Text2"};
  Label Label1{Frame2, "Label1"};
  TextBox Text1{Frame2, "Text1"};
  Frame Frame5{SSTab1.Page(0), "Frame5"};
  Label Label9{Frame5, "Label9"};
  ComboBox List4{Frame5, "List4"};
  Label Label10{Frame5, "Label10"};
  NCTAmpBar2 meter2{Frame5, "meter2"};
  Label Label13{Frame5, "Label13"};
  TextBox Text12{Frame5, "Text12"};
  NCTSliderA2 B22{Frame5, "B22"};
  CommandButton BtnEnh17{SSTab1.Page(0), "BtnEnh17"};  // Record
  CommandButton Button12{SSTab1.Page(0), "Button12"};  // Pause/ Continue
  CommandButton BtnEnh20{SSTab1.Page(0), "BtnEnh20"};  // Stop Recording

  // ---- Timed Recorder ----
  Frame Frame9{SSTab1.Page(1), "Frame9"};
  Label Label3{Frame9, "Label3"};  // "Selected Folder:", picks the folder
  TextBox Text6{Frame9, "Text6"};
  Label Label4{Frame9, "Label4"};
  TextBox Text5{Frame9, "Text5"};
  Label Label5{Frame9, "Label5"};
  ComboBox List2{Frame9, "List2"};
  Frame Frame13{SSTab1.Page(1), "Frame13"};
  Label Label11{Frame13, "Label11"};
  ComboBox List3{Frame13, "List3"};
  Label Label12{Frame13, "Label12"};
  NCTAmpBar2 meter{Frame13, "meter"};
  Label Label15{Frame13, "Label15"};
  TextBox Text13{Frame13, "Text13"};
  NCTSliderA2 B21{Frame13, "B21"};
  CommandButton Button8{SSTab1.Page(1), "Button8"};  // Record
  CommandButton Button9{SSTab1.Page(1), "Button9"};  // Stop Recording

  // ---- Player Equalizer ----
  Label Label14{SSTab1.Page(2), "Label14"};
  ControlArray<Slider> Slider300Hz{SSTab1.Page(2), "Slider300Hz", 1};
  ControlArray<Slider> Slider800Hz{SSTab1.Page(2), "Slider800Hz", 1};
  ControlArray<Slider> Slider1500Hz{SSTab1.Page(2), "Slider1500Hz", 1};
  ControlArray<Slider> Slider2500Hz{SSTab1.Page(2), "Slider2500Hz", 1};
  ControlArray<Slider> Slider5000Hz{SSTab1.Page(2), "Slider5000Hz", 1};
  ControlArray<Slider> Slider8000Hz{SSTab1.Page(2), "Slider8000Hz", 1};
  ControlArray<Slider> Slider12000Hz{SSTab1.Page(2), "Slider12000Hz", 1};
  ControlArray<Label> BandLabel{SSTab1.Page(2), "BandLabel", 7};
  Label Label19{SSTab1.Page(2), "Label19"};
  Slider SliderVolume1{SSTab1.Page(2), "SliderVolume1"};
  Label LabelPlus{SSTab1.Page(2), "LabelPlus"};
  Label LabelMinus{SSTab1.Page(2), "LabelMinus"};
  Label LabelTempo1{SSTab1.Page(2), "LabelTempo1"};
  ControlArray<Slider> sldTempo{SSTab1.Page(2), "sldTempo", {0}};
  Label LabelRate1{SSTab1.Page(2), "LabelRate1"};
  ControlArray<Slider> sldRate{SSTab1.Page(2), "sldRate", {1}};
  Label LabelPitch1{SSTab1.Page(2), "LabelPitch1"};
  ControlArray<Slider> sldPitch{SSTab1.Page(2), "sldPitch", {0}};

  // ---- Configuration ----
  Frame Frame6{SSTab1.Page(3), "Frame6"};  // "File format/ sample rate: "
  Frame Frame7{Frame6, "Frame7"};          // "File format: "
  OptionButton Option10{Frame7, "Option10"};  // WAV
  OptionButton Option14{Frame7, "Option14"};  // MP3
  Frame Frame10{Frame6, "Frame10"};  // "Frequency: "
  OptionButton F1{Frame10, "F1"};
  OptionButton F5{Frame10, "F5"};
  OptionButton F2{Frame10, "F2"};
  OptionButton F6{Frame10, "F6"};
  OptionButton F3{Frame10, "F3"};
  OptionButton F4{Frame10, "F4"};
  OptionButton F7{Frame10, "F7"};
  OptionButton F8{Frame10, "F8"};
  Frame Frame11{Frame6, "Frame11"};  // "Channels: "
  OptionButton P1{Frame11, "P1"};
  OptionButton P2{Frame11, "P2"};
  Frame Frame12{Frame6, "Frame12"};  // "Sample Rate - WAV only:"
  Label Label16{Frame12, "Label16"};
  TextBox Text4{Frame12, "Text4"};
  Slider Slider4{Frame12, "Slider4"};
  Frame frmBitrate{Frame6, "frmBitrate"};  // "Bitrate - MP3 only:"
  Label Label17{frmBitrate, "Label17"};
  TextBox Text3{frmBitrate, "Text3"};
  Slider sldrBitrate{frmBitrate, "sldrBitrate"};
  CommandButton Button11{SSTab1.Page(3), "Button11"};

  // ---- Out of reach (beyond the window's width, or hidden) ----
  Frame Frame8{this, "Frame8"};  // "Enable AGC?"
  OptionButton Option1{Frame8, "Option1"};  // No
  OptionButton Option2{Frame8, "Option2"};  // Yes
  NCTSliderA2 NCTSliderB21{Frame8, "NCTSliderB21"};
  TextBox Text7{Frame8, "Text7"};
  NCTSliderA2 NCTSliderB22{Frame8, "NCTSliderB22"};
  TextBox Text8{Frame8, "Text8"};
  NCTSliderA2 NCTSliderB23{Frame8, "NCTSliderB23"};
  TextBox Text9{Frame8, "Text9"};
  Frame Frame14{this, "Frame14"};  // "Record device: "
  ComboBox cmbDevInput{Frame14, "cmbDevInput"};
  ComboBox cmbSrcInput{Frame14, "cmbSrcInput"};
  Frame Frame3{this, "Frame3"};  // a third target frame no recording uses
  CommandButton Button6{Frame3, "Button6"};
  CommandButton Button7{Frame3, "Button7"};
  TextBox FileName{this, "FileName"};

  Timer Timer3{this, "Timer3"};  // delayed stop
  Timer Timer4{this, "Timer4"};  // countdown of a timed recording
  Timer Timer6{this, "Timer6"};  // silence countdown
  Timer Timer7{this, "Timer7"};  // input refresh
  Timer TimerPosition{this, "TimerPosition"};

  InputLists::Binding inputLists{cmbDevInput, cmbSrcInput, sldrVolumeInp};

  // ---- The outside objects ----
  audio::AudioRecord& AudioRecord() { return *record_; }
  audio::AudioFile& AudioFile() { return file_; }
  player::Amp3dj& Mp3play1() { return *player_; }
  // Tests: where the capture object records from (before start-up).
  void setRecordFactory(std::function<std::unique_ptr<audio::AudioRecord>()> make) { makeRecord_ = std::move(make); }

  // ---- Engine (frmMainRecording.cpp) ----
  void just_record();
  void BtnEnh17_Click();
  void Button12_Click() { flgPause = !flgPause; }
  void BtnEnh20_Click();
  void Button8_Click();
  void Button9_Click();
  void List3_Click() { silenceListClick(List3, List4); }
  void List4_Click() { silenceListClick(List4, List3); }
  void B21_ValueChanging() { silenceSliderChange(B21, Label15, B22); }
  void B22_ValueChanging() { silenceSliderChange(B22, Label13, B21); }
  void sldrVolumeInp_ValueChanging(int value);
  void Timer3_Timer();
  void Timer4_Timer();
  void Timer6_Timer();
  void AudioRecord_Timer(qint64 CurrentSamples, int LevelLeft, int LevelRight);
  void AudioRecord_EndArrayRecord(int nBlock);
  // The capture ended by itself: the sound server or the input went away.
  void AudioRecord_Ended(int Result);
  // A file is open or a delayed stop is pending: no new start.
  bool busy() { return file_.IsOpen() || Timer3.Enabled(); }

  // ---- Window (frmMain.cpp) ----
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void unloadallforms();
  void setFrequency(int option);  // F1..F8 as 0..7
  void Option10_Click();
  void Option14_Click();
  void Slider4_Scroll();
  void sldrBitrate_Scroll();
  void setStyle(int style);
  void chooseStyle(Menu& item, OptionButton& option);
  void Command1_Click();
  void Label3_Click();
  void Button11_Click();
  void Timer7_Timer() { inputLists.ListInputSources(); }

  // ---- Player panel (frmMainPlayer.cpp) ----
  void Button4_Click();
  void Button1_Click();
  void Button2_Click();
  void Button3_Click();
  void TimerPosition_Timer();
  void Mp3play1_SoundLoaded(short Player, int Index);
  void Mp3play1_SoundDone(short Player);
  ControlArray<Slider>& bandSlider(int band);
  void bandSlider_Change(int band);
  void Label14_Click();
  void SliderVolume1_Scroll();

protected:
  void Design() override;

private:
  void designDisplay();
  void designRecorders();
  void designEqualizer();
  void designConfiguration();
  void designOutOfReach();
  void wirePlayer();
  void wireRecorders();
  void startup();
  bool startPlayer();
  void enable_record_buttons();
  void disable_record_buttons();
  void silenceListClick(ComboBox& own, ComboBox& other);
  void silenceSliderChange(NCTSliderA2& own, Label& label, NCTSliderA2& other);
  void endCountdown();
  QString finishRecording();

  std::unique_ptr<audio::AudioRecord> record_;
  audio::AudioFile file_;
  std::unique_ptr<player::Amp3dj> player_;
  std::unique_ptr<player::PlayerShaping> shaping_;
  std::function<std::unique_ptr<audio::AudioRecord>()> makeRecord_;
  bool ended_ = false;
  bool closingAll_ = false;
};

inline DefaultForm<frmMainForm> frmMain;

}  // namespace haldrune
