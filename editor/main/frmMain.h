#pragma once
// The editor's main window: the document in the editor control `AudioEditor1`, its playback
// through the player control `MP3Play1`, the menus, the transport and the status line.
// Start-up and shut-down run the steps of the window's life cycle in their order; the open roads
// are decided by OpenRoad, which calls back here one step at a time.
#include "components/player/Amp3dj.h"
#include "components/editor/AudioEditorHost.h"
#include "editor/main/AudioRecord.h"
#include "editor/main/OpenRoad.h"
#include "editor/main/SettingsFiles.h"
#include "shared/effects/EffectHost.h"
#include "editor/filters/frmCrakleFilter.h"
#include "editor/filters/frmFilter.h"
#include "editor/filters/frmSpeed.h"
#include "editor/filters/frmWme.h"
#include "editor/tools/joiner/JoinerHost.h"
#include "editor/themes/ThemeTarget.h"
#include "editor/transport/PlayerShaping.h"
#include "editor/tools/windows/ToolsHost.h"
#include "platform/ui/NCTSliderA2.h"
#include "platform/ui/Ui.h"
#include "shared/InputLists.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quorvel {

using namespace platform::ui;

// The address opened after a failed player start (a setting: value "SupportPage" of Config).
QString supportPageAddress();

class frmMainForm;

// The main window as the effect, filter and tool windows see it. The window's own members carry
// the names these interfaces use (AudioEditor1, strTempDrive, txtFile_Name), so it answers them
// through this small object, which it owns.
class MainWindowHost : public editor::EffectHost, public ToolsHost, public JoinerHost {
public:
  explicit MainWindowHost(frmMainForm& w) : w_(w) {}
  AudioEditor2& AudioEditor1() override;
  void Stop() override;
  void select_it() override;
  QChar strTempDrive() const override;
  QString txtFile_Name() const override;
  Form* toolWindow(ToolWindow which) override;
  QString strFilePath() const override;
  void setMainCaption(const QString& caption) override;
  void setTxtFile_Name(const QString& path) override;

private:
  frmMainForm& w_;
};

// The main window as the themes and the own-theme window paint it. Some of the painted members
// have no control on this window yet (the time display's frame, the sliders' thumbs and tracks, the progress bar's bars 2 to 4, the buttons'
// alternate colour): those are held here so that what reads them back gets what was painted.
class MainThemeHost : public themes::ThemeHost {
public:
  explicit MainThemeHost(frmMainForm& w) : w_(w) {}
  QString myTheme() const override;
  void setMyTheme(const QString& name) override;
  void set_theme() override;

  uint32_t formBackColor() override;
  void setFormBackColor(uint32_t c) override;
  void setFrame2BackColor(uint32_t c) override;
  void setPicturesBackColor(uint32_t c) override;
  void setTimeFrameColor(uint32_t c) override { timeFrame_ = c; }
  void setTimeDisplayColor(uint32_t c) override;
  void setTimeDigitColor(uint32_t c) override;
  void setSeekBackgroundColor(uint32_t c) override;
  void setSeekTrackColor(uint32_t c) override;
  void setSeekThumbColor(uint32_t c) override;
  void setPlaySliderBackgroundColor(uint32_t c) override;
  void setPlaySliderThumbColor(uint32_t c) override;
  void setInputSliderBackgroundColor(uint32_t c) override { inputBack_ = c; }
  void setInputSliderThumbColor(uint32_t c) override { inputThumb_ = c; }
  uint32_t inputSliderThumbColor() override { return inputThumb_; }
  uint32_t label1ForeColor() override { return label1Fore_; }
  void setLabel1ForeColor(uint32_t c) override { label1Fore_ = c; }
  void setLabel4ForeColor(uint32_t c) override;
  ViewColors& editorColors() override;
  void setAmpBarBackgroundColor(uint32_t c) override;
  void setAmpBarColor(int bar, uint32_t c) override;
  int themedButtonCount() override;
  void setButtonBackColor(int i, uint32_t c) override;
  void setButtonBackColorAlt(int i, uint32_t c) override;
  uint32_t openButtonBackColor() override;
  void setPlayerSpectrumBackColor(int player, uint32_t c) override;
  void setPlayerWaveformBackColor(int player, uint32_t c) override;
  void setPlayerWaveformForeColor(int player, uint32_t c) override;

  // The held colours of the members the window lacks.
  uint32_t timeFrameColor() const { return timeFrame_; }
  uint32_t inputSliderBackgroundColor() const { return inputBack_; }
  uint32_t ampBarColor(int bar) const { return bar >= 1 && bar <= 4 ? ampBars_[bar - 1] : 0; }
  uint32_t buttonBackColorAlt(int i) const;

private:
  frmMainForm& w_;
  uint32_t timeFrame_ = 0, inputBack_ = 0, inputThumb_ = 0, label1Fore_ = 0;
  uint32_t ampBars_[4] = {};
  uint32_t seek_[3] = {0xFFFFFF, 0, 0x808080};  // the seek bar's background, track, thumb
  std::vector<uint32_t> buttonAlt_;
};

// Rows of the window below the editor's frame (twips from the window's top at the design size).
constexpr int kSeekTop = 5760;
constexpr int kTransportTop = 6240;
constexpr int kDisplaysTop = 6720;

class frmMainForm : public Form, private OpenHost {
public:
  frmMainForm();
  ~frmMainForm() override;

  // ---- State shared with the editor's other windows ----
  QString strTempDrive;
  int32_t lngMarkStart = 0;
  bool bEqualizer1Created = false;
  bool bPaused = false;
  bool bIDAlert = false;
  bool bPlaying = false;
  bool flgRecord = false;
  bool bNoPauseNote = false;
  int& nEffectCode = editor::nEffectCode;  // shared with the effect and filter windows
  QString my_theme;
  QString the_bpm;
  OpenState open;  // intChanges, strFilePath, strFileExt, tf, the recent list
  int16_t& intChanges = open.intChanges;
  std::unique_ptr<AudioRecord> AudioRecord_;

  // Start-up steps in the order they ran (for the trace a test reads).
  QStringList startupTrace;
  // True once the program was ended (unloadallforms, or a failed player start).
  bool ended() const { return ended_; }
  // How the program ends; the program's main quits its loop, tests only record it.
  std::function<void()> endProgram;

  // ---- Public procedures ----
  bool FileExists(const QString& fname);
  void unloadallforms();
  void set_theme();
  void reset_status();
  void OpenDrop();
  void enable_stuff();
  void space_stop();
  // The work folder's path ("<drive>:\Quorvel_PRO") in native form.
  QString workFolder() const;

  // ---- Menus ----
  Menu mnuFile{this, "mnuFile"};
  Menu mnuOpen{mnuFile, "mnuOpen"};
  Menu mnu24bitwav{mnuFile, "mnu24bitwav"};
  Menu mnuOpen_TextFile{mnuFile, "mnuOpen_TextFile"};
  Menu mnuNew{mnuFile, "mnuNew"};
  Menu mnuConvert_sampleRate{mnuFile, "mnuConvert_sampleRate"};
  Menu mnuLoopSample{mnuFile, "mnuLoopSample"};
  Menu mnuSaveAs{mnuFile, "mnuSaveAs"};
  Menu mnuSaveSelectedAs{mnuFile, "mnuSaveSelectedAs"};
  Menu mnuSaveRightChannel{mnuFile, "mnuSaveRightChannel"};
  Menu mnuSaveLeftChannelAs{mnuFile, "mnuSaveLeftChannelAs"};
  Menu mnuSaveAsImage{mnuFile, "mnuSaveAsImage"};
  Menu mnuSendeMail{mnuFile, "mnuSendeMail"};
  Menu mnuSplit_it{mnuFile, "mnuSplit_it"};
  Menu mnuSpacer{mnuFile, "mnuSpacer"};
  Menu mnuRecent1{mnuFile, "mnuRecent1"};
  Menu mnuRecent2{mnuFile, "mnuRecent2"};
  Menu mnuRecent3{mnuFile, "mnuRecent3"};
  Menu mnuSpacer2{mnuFile, "mnuSpacer2"};
  Menu mnuExit{mnuFile, "mnuExit"};

  Menu mnuEdit{this, "mnuEdit"};
  Menu mnuCopy{mnuEdit, "mnuCopy"};
  Menu mnuCut{mnuEdit, "mnuCut"};
  Menu mnuDeleteSelected{mnuEdit, "mnuDeleteSelected"};
  Menu mnuPaste{mnuEdit, "mnuPaste"};
  Menu mnuPasteFromWins{mnuEdit, "mnuPasteFromWins"};
  Menu mnuPasteFromFile{mnuEdit, "mnuPasteFromFile"};
  Menu mnuSelectAll{mnuEdit, "mnuSelectAll"};
  Menu mnuTrim{mnuEdit, "mnuTrim"};
  Menu mnuMix{mnuEdit, "mnuMix"};
  Menu mnuMixFromFile{mnuEdit, "mnuMixFromFile"};
  Menu mnuspacer4{mnuEdit, "mnuspacer4"};
  Menu mnuMarkers2{mnuEdit, "mnuMarkers2"};
  Menu mnuMarkerADD{mnuMarkers2, "mnuMarkerADD"};
  Menu mnuMatkerDELETE{mnuMarkers2, "mnuMatkerDELETE"};
  Menu mnuSpacer5{mnuEdit, "mnuSpacer5"};
  Menu mnuRedo2{mnuEdit, "mnuRedo2"};
  Menu mnuUndo2{mnuEdit, "mnuUndo2"};

  Menu mnuCofig{this, "mnuCofig"};
  Menu mnuIDOption{mnuCofig, "mnuIDOption"};
  Menu mnuIDON{mnuIDOption, "mnuIDON"};
  Menu mnuIDOff{mnuIDOption, "mnuIDOff"};
  Menu mnuDisplay{mnuCofig, "mnuDisplay"};
  Menu mnuWaveForm{mnuDisplay, "mnuWaveForm"};
  Menu mnuSpectral{mnuDisplay, "mnuSpectral"};
  Menu mnuRecordWizard{mnuCofig, "mnuRecordWizard"};
  Menu mnu_AGC{mnuCofig, "mnu_AGC"};
  Menu mnuScales{mnuCofig, "mnuScales"};
  Menu mnuSetDrive{mnuCofig, "mnuSetDrive"};
  Menu mnuWinsControl{mnuCofig, "mnuWinsControl"};
  Menu mnuColors{mnuCofig, "mnuColors"};
  Menu mnuDefaultColors{mnuColors, "mnuDefaultColors"};
  Menu mnuBackColor{mnuColors, "mnuBackColor"};
  Menu mnuColorWaveForm{mnuColors, "mnuColorWaveForm"};
  Menu mnuHarley_Theme{mnuColors, "mnuHarley_Theme"};
  Menu mnuYourOwn{mnuColors, "mnuYourOwn"};
  Menu mnuGirl2{mnuColors, "mnuGirl2"};
  Menu mnuGirlyTheme{mnuColors, "mnuGirlyTheme"};
  Menu mnuSelectedBackColor{mnuColors, "mnuSelectedBackColor"};
  Menu mnuTealColor{mnuColors, "mnuTealColor"};
  Menu mnuViewToolbars{mnuCofig, "mnuViewToolbars"};
  Menu mnuYesToolbar{mnuViewToolbars, "mnuYesToolbar"};
  Menu mnuNotollbar{mnuViewToolbars, "mnuNotollbar"};

  Menu mnuViewMenu{this, "mnuViewMenu"};
  Menu mnuView{mnuViewMenu, "mnuView"};
  Menu mnuMeter{mnuViewMenu, "mnuMeter"};

  Menu mnuEffects{this, "mnuEffects"};
  Menu mnuGasNoice{mnuEffects, "mnuGasNoice"};
  Menu mnuWhiteNioce{mnuEffects, "mnuWhiteNioce"};
  Menu mnuAmplify2{mnuEffects, "mnuAmplify2"};
  Menu mnuAmplify1{mnuEffects, "mnuAmplify1"};
  Menu mnuChorus{mnuEffects, "mnuChorus"};
  Menu mnuCompressor{mnuEffects, "mnuCompressor"};
  Menu mnuDelay{mnuEffects, "mnuDelay"};
  Menu mnuDelSilence{mnuEffects, "mnuDelSilence"};
  Menu mnuEcho{mnuEffects, "mnuEcho"};
  Menu mnuEqualizer{mnuEffects, "mnuEqualizer"};
  Menu mnuExpander{mnuEffects, "mnuExpander"};
  Menu mnuFade2{mnuEffects, "mnuFade2"};
  Menu mnuFade1{mnuEffects, "mnuFade1"};
  Menu mnuFadeFunction{mnuEffects, "mnuFadeFunction"};
  Menu mnuFlanger{mnuEffects, "mnuFlanger"};
  Menu mnuInsSilence{mnuEffects, "mnuInsSilence"};
  Menu mnuSilenceSet{mnuInsSilence, "mnuSilenceSet"};
  Menu silence_selected{mnuInsSilence, "silence_selected"};
  Menu mnuInvert{mnuEffects, "mnuInvert"};
  Menu mix_chans{mnuEffects, "mix_chans"};
  Menu noralize{mnuEffects, "noralize"};
  Menu pitch_shift{mnuEffects, "pitch_shift"};
  Menu mnuPich_Plus{mnuEffects, "mnuPich_Plus"};
  Menu mnuReverb{mnuEffects, "mnuReverb"};
  Menu reverse{mnuEffects, "reverse"};
  Menu mnuStrech_wo{mnuEffects, "mnuStrech_wo"};
  Menu mnuStretch1{mnuStrech_wo, "mnuStretch1"};
  Menu mnuStretch2{mnuStrech_wo, "mnuStretch2"};
  Menu mnuStrech_with{mnuEffects, "mnuStrech_with"};
  Menu rsp{mnuStrech_with, "rsp"};
  Menu rsm{mnuStrech_with, "rsm"};
  Menu mnuTimeShift{mnuEffects, "mnuTimeShift"};
  Menu mnuTrim2{mnuEffects, "mnuTrim2"};
  Menu mnuVibrato{mnuEffects, "mnuVibrato"};
  Menu mnuVinyl{mnuEffects, "mnuVinyl"};
  Menu mnuVocalRemover{mnuEffects, "mnuVocalRemover"};

  Menu mnuFilters{this, "mnuFilters"};
  Menu mnuBandPass{mnuFilters, "mnuBandPass"};
  Menu mnuLowPass{mnuFilters, "mnuLowPass"};
  Menu mnuHighPass{mnuFilters, "mnuHighPass"};
  Menu mnuLowShelf{mnuFilters, "mnuLowShelf"};
  Menu mnuHighShelf{mnuFilters, "mnuHighShelf"};
  Menu mnuNotch{mnuFilters, "mnuNotch"};
  Menu mnuPeakEQ{mnuFilters, "mnuPeakEQ"};

  Menu mnuZoom{this, "mnuZoom"};
  Menu mnuZoomIn2{mnuZoom, "mnuZoomIn2"};
  Menu mnuZoomOut2{mnuZoom, "mnuZoomOut2"};
  Menu mnuZoomOptions{mnuZoom, "mnuZoomOptions"};
  Menu mnuZoomNormal{mnuZoomOptions, "mnuZoomNormal"};
  Menu mnuZoomVert25{mnuZoomOptions, "mnuZoomVert25"};
  Menu mnuZoomVertical50{mnuZoomOptions, "mnuZoomVertical50"};
  Menu mnuZoomVert100{mnuZoomOptions, "mnuZoomVert100"};

  Menu mnuTools_Real{this, "mnuTools_Real"};
  Menu mnuPublish{this, "mnuPublish"};

  Menu mnuHelp{this, "mnuHelp"};
  Menu mnuHelpBrowser{mnuHelp, "mnuHelpBrowser"};
  Menu mnuHotKeys{mnuHelp, "mnuHotKeys"};
  Menu mnuTuts{mnuHelp, "mnuTuts"};
  Menu mnuOnlineSupport{mnuHelp, "mnuOnlineSupport"};
  Menu mnuMembers{this, "mnuMembers"};

  Menu mnuAbout{this, "mnuAbout"};
  Menu mnuMarkersSHOW{mnuAbout, "mnuMarkersSHOW"};

  // ---- Controls ----
  Frame Frame2{this, "Frame2"};
  // The two rows above the waveform (their table is in frmMainToolbar.cpp). The editor is made
  // after them so that it lies above them when it moves up over the band.
  CommandButton Button7{Frame2, "Button7"};  // "Common Functions:"
  CommandButton Button1{Frame2, "Button1"};  // "Common Effects:"
  ControlArray<CommandButton> Spacer{Frame2, "Spacer", 8};  // narrow separators, no action
  CommandButton Button10{Frame2, "Button10"};
  ListBox List1{Frame2, "List1"};
  CommandButton Button2{Frame2, "Button2"};
  CommandButton Button8{Frame2, "Button8"};
  CommandButton Image18{Frame2, "Image18"};
  CommandButton Button4{Frame2, "Button4"};
  CommandButton Image31{Frame2, "Image31"};
  CommandButton Button3{Frame2, "Button3"};
  Label Label2{Frame2, "Label2"};
  CommandButton Button22{Frame2, "Button22"};  // the equaliser panel
  CommandButton Button14{Frame2, "Button14"};
  CommandButton Button15{Frame2, "Button15"};
  CommandButton Button12{Frame2, "Button12"};
  CommandButton Button11{Frame2, "Button11"};
  CommandButton Button13{Frame2, "Button13"};
  CommandButton Button18{Frame2, "Button18"};
  CommandButton Button17{Frame2, "Button17"};
  CommandButton Button9{Frame2, "Button9"};
  CommandButton Button5{Frame2, "Button5"};
  CommandButton Image7{Frame2, "Image7"};  // undo
  CommandButton Image4{Frame2, "Image4"};  // redo
  TextBox txtFile_Name{this, "txtFile_Name"};

  // The effects row: each button runs the Click of its menu item.
  CommandButton Button29{Frame2, "Button29"};
  CommandButton Button31{Frame2, "Button31"};
  CommandButton Button32{Frame2, "Button32"};
  CommandButton Button33{Frame2, "Button33"};
  CommandButton Button34{Frame2, "Button34"};
  CommandButton Button36{Frame2, "Button36"};
  CommandButton Button35{Frame2, "Button35"};
  CommandButton Button37{Frame2, "Button37"};
  CommandButton Button38{Frame2, "Button38"};
  CommandButton Button39{Frame2, "Button39"};
  CommandButton Button40{Frame2, "Button40"};
  CommandButton Button41{Frame2, "Button41"};
  CommandButton Button42{Frame2, "Button42"};
  CommandButton Button44{Frame2, "Button44"};
  CommandButton Button43{Frame2, "Button43"};
  CommandButton Button45{Frame2, "Button45"};
  CommandButton Button46{Frame2, "Button46"};
  CommandButton Button47{Frame2, "Button47"};
  CommandButton Button48{Frame2, "Button48"};
  CommandButton Button49{Frame2, "Button49"};
  CommandButton Button50{Frame2, "Button50"};
  CommandButton Button51{Frame2, "Button51"};
  AudioEditorHost AudioEditor1{Frame2, "AudioEditor1"};

  CommandButton Image5{this, "Image5"};    // Play
  CommandButton Button6{this, "Button6"};  // Loop
  CommandButton Image6{this, "Image6"};    // Pause
  CommandButton Image3{this, "Image3"};    // Stop
  CommandButton BtnEnh1{this, "BtnEnh1"};  // step back
  CommandButton BtnEnh2{this, "BtnEnh2"};  // step forward
  CommandButton Image8{this, "Image8"};    // cursor to the start
  CommandButton Image2{this, "Image2"};    // cursor to the end
  CommandButton Image54{this, "Image54"};  // record
  CommandButton Button52{this, "Button52"};  // timed recording
  Label Label4{this, "Label4"};
  Slider mainslider{this, "mainslider"};
  Label Label1{this, "Label1"};  // "Input Volume:"
  NCTSliderA2 sldrVolumeInp{this, "sldrVolumeInp"};
  Slider SeekBar{this, "SeekBar"};
  Label TimeDisplay{this, "TimeDisplay"};
  PictureBox Picture4{this, "Picture4"};
  PictureBox Picture1{this, "Picture1"};
  ProgressBar AmpBar2{this, "AmpBar2"};
  StatusBar StatusBar1{this, "StatusBar1"};

  // Hidden state holders.
  Label Performed1{this, "Performed1"};
  Label Position1{this, "Position1"};
  ProgressBar prog2{this, "prog2"};
  ComboBox cmbDevInput{this, "cmbDevInput"};
  ComboBox cmbSrcInput{this, "cmbSrcInput"};
  CheckBox chkOverwriteFiles{this, "chkOverwriteFiles"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};

  Timer Timer4{this, "Timer4"};
  Timer TimerPosition{this, "TimerPosition"};
  Timer RecTimer{this, "RecTimer"};
  Timer Timer3{this, "Timer3"};  // rebuilds the input lists once a second (set going by the wizard)
  InputLists::Binding inputLists{cmbDevInput, cmbSrcInput, sldrVolumeInp};

  // The player equaliser: the toolbar button that shows its panel, and the hidden band sliders
  // that hold each band's negated gain (one element each).
  ControlArray<Slider> Slider300Hz{this, "Slider300Hz", 1};
  ControlArray<Slider> Slider800Hz{this, "Slider800Hz", 1};
  ControlArray<Slider> Slider1500Hz{this, "Slider1500Hz", 1};
  ControlArray<Slider> Slider2500Hz{this, "Slider2500Hz", 1};
  ControlArray<Slider> Slider5000Hz{this, "Slider5000Hz", 1};
  ControlArray<Slider> Slider8000Hz{this, "Slider8000Hz", 1};
  ControlArray<Slider> Slider12000Hz{this, "Slider12000Hz", 1};
  ControlArray<Slider>& bandSlider(int band);
  void Button22_Click();
  void MP3Play1_SoundLoaded();
  void bandSlider_Change(int band);

  // ---- The outside controls ----
  player::Amp3dj& MP3Play1() { return *player_; }
  AudioEditor2& editor() { return AudioEditor1.editor(); }
  OpenRoad& openRoad() { return road_; }
  // What the effect, filter and tool windows reach the window through.
  MainWindowHost& host() { return host_; }
  // What the themes and the own-theme window paint the window through.
  MainThemeHost& themeHost() { return themeHost_; }
  // The themed buttons in the order the themes paint them (all but `Button16`).
  std::vector<CommandButton*> themedButtons();
  // The filter and equaliser windows, created once with this window as their host.
  editor::filters::frmFilterForm& frmFilter();
  editor::filters::frmWmeForm& frmWme();
  editor::filters::frmCrakleFilterForm& frmCrakleFilter();
  editor::filters::frmSpeedForm& frmSpeed();
  // The VOX window's Set Value.
  void voxConfirmed(const QString& path, int rate) { road_.confirmVox(path, rate); }

  // ---- Commands shared by menus, buttons and keys (frmMainToolbar.cpp) ----
  void mnuCopy_Click();
  void mnuCut_Click();
  void mnuDeleteSelected_Click();
  void mnuPaste_Click();
  void mnuPasteFromWins_Click();
  void mnuPasteFromFile_Click();
  void mnuMix_Click();
  void mnuMixFromFile_Click();
  void mnuHelpBrowser_Click();
  void Image7_Click();   // undo
  void Image4_Click();   // redo
  void Button14_Click();  // add a marker
  void Button15_Click();  // clear all markers
  void setChannels(bool left, bool right);
  void Command14_Click();  // cursor 1000 samples back
  void Command13_Click();  // cursor 1000 samples forward
  void Form_KeyDown(int& KeyCode, int Shift) override;
  // The time display shows this many milliseconds.
  void setTime(int64_t ms);

  // ---- Handlers ----
  void Form_Initialize() override;
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override;

  void mnuOpen_Click() { runOpen(OpenRoad::Entry::Menu); }
  void mnu24bitwav_Click() { road_.openConvertWav(); }
  void mnuRecent_Click(int n);
  void mnuExit_Click();
  bool askedToSaveBeforeClosing();
  void mnuSetDrive_Click();
  void mnuNotollbar_Click();
  void mnuYesToolbar_Click();
  void mnuIDON_Click();
  void mnuIDOff_Click();
  void mnuWaveForm_Click();
  void mnuSpectral_Click();
  void mnuMeter_Click();
  void mnuHotKeys_Click();
  void mnuYourOwn_Click();
  void mnuScales_Click();
  void wireMarkerAndJoinerWindows();
  // Saving (file dialogs, Save As by format, single channels, the view image, Close/New).
  QString ShowDialog(int TypeF);
  void mnuNew_Click();
  void mnuSaveAs_Click();
  void mnuSaveSelectedAs_Click();
  void mnuSaveRightChannel_Click();
  void mnuSaveLeftChannelAs_Click();
  void mnuSaveAsImage_Click();
  void mnuConvert_sampleRate_Click();
  // The document now has this file: txtFile_Name, caption, no changes.
  void markSaved(const QString& path);
  void List1_OLEDragDrop(const QStringList& files);
  void Timer4_Timer();
  void MP3Play1_DecodeDone(const QString& wav);
  void MP3Play1_DecodeFailed(int code);

  // Input devices and volume, recording windows (frmMainInput.cpp).
  void ListInputDevices();
  void ListInputSources();
  void cmbDevInput_Click();
  void cmbSrcInput_Click();
  void sldrVolumeInp_ValueChanging(int value);
  void Label1_DblClick() { ListInputDevices(); }
  void Timer3_Timer() { ListInputDevices(); }
  // The note on refreshing the sliders, then the desktop's sound settings.
  void soundControl();
  void mnuWinsControl_Click() { soundControl(); }
  void Button52_Click();
  void mnu_AGC_Click();
  void mnuRecordWizard_Click();
  void Image54_Click();  // Record

  // Transport.
  void Image5_Click();   // Play
  void Button6_Click();  // Loop
  void Image6_Click();   // Pause
  void Image3_Click();   // Stop
  void Image8_Click();   // cursor to the start
  void Image2_Click();   // cursor to the end
  void BtnEnh1_Click();
  void BtnEnh2_Click();
  void SeekBar_ValueCommitted();
  void mainslider_ValueCommitted();
  void TimerPosition_Timer();
  void MP3Play1_SoundDone();
  void MP3Play1_BpmAvailable(float bpm);
  QString TempFileName;
  QVariant s_ss, my_ee;

  // Effects and filters (the menu items' table is in frmMainCommands.cpp).
  void select_it();
  void mnuSelectAll_Click();
  void mnuTrim_Click();
  void mnuTimeShift_Click();
  void mnuFadeFunction_Click();
  void mnuTrim2_Click();
  void mnuVocalRemover_Click();
  void Remove_Vocal();
  void mnuOpen_TextFile_Click();
  void mnuTools_Real_Click();
  void mnuVinyl_Click();

  // Editor events.
  void AudioEditor1_Progress(int percent);
  void AudioEditor1_SelectionChanged();
  void AudioEditor1_Modified();
  void AudioEditor1_Stopped();

protected:
  void Design() override;

private:
  void wireTransport();
  void wireToolbar();
  void designToolbar();
  void wireCommands();
  void designCommands();
  void wireEditorEvents();
  void designTransport();
  void designEqualizer();
  void SetToolTips();
  void designThemeMenu();
  void wireThemeMenu();
  // Start-up and shut-down steps.
  void RegisterComponents();
  bool startPlayers();
  void startupSteps();
  void readRecentFiles();
  void readViewSettings();
  void applyViewSettings(const ViewSettingsRead& v);
  void prepareDisplays();
  void applyStoredOptions();
  void designInput();
  void wireInput();
  void writeSettingsFiles();
  void trace(const QString& step) { startupTrace << step; }
  void showRecent();
  // The open road with the recent list taken from the menu and shown there again afterwards.
  void runOpen(OpenRoad::Entry entry, const QString& dropped = {});
  void takeRecent();

  // Playback.
  void setEditingEnabled(bool on);
  void rememberSelection();
  void restoreSelection();
  void save_temp();
  void play_temp();
  void play_temp_loop();
  void letGoOfCopy();
  void moveCopyBack();
  QString dummyWav() const;
  bool selectionEcho_ = false;
  bool statusShowsDocument_ = false;  // the status line shows a loaded document's texts

  // OpenHost.
  void stopTransport() override { Image3_Click(); }
  bool askYesNo(const QString& text, const QString& title) override;
  void saveAs() override;
  QString chooseOpenFile() override;
  QString chooseConvertWav() override;
  void showMessage(const QString& text) override;
  void setBusy(bool hourglass) override;
  void doEvents() override { DoEvents(); }
  void showVoxWindow(const QString& path) override;
  void hideVoxWindow() override;
  int32_t playerLoad(const QString& path) override;
  void playerDecode(const QString& target) override;
  void playerCancelDecode() override;
  int32_t editorOpen(const QString& path) override;
  int32_t editorOpenVox(const QString& path, int rate) override;
  bool editorLoadDamaged() override;
  void setCaption(const QString& caption) override { Form::setCaption(caption); }
  void setFileName(const QString& path) override { txtFile_Name.setText(path); }
  void clearMarkers() override;
  void documentShown(int32_t openResult);
  void showEmptyDocument();
  void showSaveFailure(const QString& path, int error);
  void saveOneChannel(int keep);
  void selectAll(EditorPosition& p);
  void cursorToStart() override { editor().Position().setCurrentPosition(0); }

  std::unique_ptr<player::Amp3dj> player_;
  std::unique_ptr<quorvel::transport::PlayerShaping> shaping_;  // player 0's live shaping
  OpenRoad road_;
  bool ended_ = false;
  bool closingAll_ = false;
  bool unloadingSelf_ = false;
  bool initFailed_ = false;
  // Last, so that they go first: their unload steps may still use the window.
  MainWindowHost host_{*this};
  MainThemeHost themeHost_{*this};
  std::unique_ptr<editor::filters::frmFilterForm> frmFilter_;
  std::unique_ptr<editor::filters::frmWmeForm> frmWme_;
  std::unique_ptr<editor::filters::frmCrakleFilterForm> frmCrakleFilter_;
  std::unique_ptr<editor::filters::frmSpeedForm> frmSpeed_;
};

inline DefaultForm<frmMainForm> frmMain;

}  // namespace quorvel
