/*
 * Holds the window's controls as direct members, which are built in the order written here and
 * destroyed in reverse. Their events are bound in the constructor, while the player they act on
 * exists only between Form_Load and Form_Unload. The selection in List2 leads, and
 * SelectPathOfName copies it to List1 before a path is played.
 */
#pragma once
// Plenvic, the simple player: one window over player 0 of the player control. The playlist is
// two parallel list boxes, the names (List2, shown) and their paths (List1, below the client
// area): entry i of one belongs to entry i of the other. Transport, the seven-band equaliser,
// four effects, tempo, rate and pitch, and named equaliser presets (PVX.dat).
#include "components/player/Amp3dj.h"
#include "platform/ui/Ui.h"

#include <array>
#include <memory>

namespace plenvic {

using namespace platform::ui;

// The event lambdas capture this, so the object must stay at one address for as long as its
// controls and player live.
class frmMain3Form : public Form {
public:
  frmMain3Form();
  ~frmMain3Form() override;

  // Valid only after Form_Load and before Form_Unload; outside that span amp_ is null and this
  // would dereference it.
  player::Amp3dj& Amp3dj1() { return *amp_; }

  SMButton CommandAddSong1{this, "CommandAddSong1"};
  SMButton CommandAddFolder{this, "CommandAddFolder"};
  SMButton CommandRemove1{this, "CommandRemove1"};
  SMButton Button2{this, "Button2"};
  SMButton Button4{this, "Button4"};
  SMButton Button3{this, "Button3"};
  SMButton Button5{this, "Button5"};
  CheckBox Check1{this, "Check1"};
  Label Label9{this, "Label9"};
  ListBox List2{this, "List2"};
  SMButton Button7{this, "Button7"};
  SMButton Button8{this, "Button8"};
  Label Label12{this, "Label12"};
  PictureBox Picture1{this, "Picture1"};

  // The frame must be declared before the controls that name it as parent, because members are
  // built in declaration order.
  Frame Frame1{this, "Frame1"};
  Label Label2{Frame1, "Label2"};
  Slider SliderVolume2{Frame1, "SliderVolume2"};
  Label Label3{Frame1, "Label3"};
  Label LabelPlus{Frame1, "LabelPlus"};
  Label LabelN{Frame1, "LabelN"};
  Label LabelMinus{Frame1, "LabelMinus"};
  // Each band is a control array with the single index 0, reached through band(k).
  ControlArray<Slider> Slider300Hz{Frame1, "Slider300Hz", {0}};
  ControlArray<Slider> Slider800Hz{Frame1, "Slider800Hz", {0}};
  ControlArray<Slider> Slider1500Hz{Frame1, "Slider1500Hz", {0}};
  ControlArray<Slider> Slider2500Hz{Frame1, "Slider2500Hz", {0}};
  ControlArray<Slider> Slider5000Hz{Frame1, "Slider5000Hz", {0}};
  ControlArray<Slider> Slider8000Hz{Frame1, "Slider8000Hz", {0}};
  ControlArray<Slider> Slider12000Hz{Frame1, "Slider12000Hz", {0}};
  CheckBox Check14{Frame1, "Check14"};
  CheckBox Check15{Frame1, "Check15"};
  CheckBox Check13{Frame1, "Check13"};
  CheckBox Check16{Frame1, "Check16"};
  Label Label10{Frame1, "Label10"};
  ComboBox Combo{Frame1, "Combo"};
  SMButton Button9{Frame1, "Button9"};
  SMButton Button10{Frame1, "Button10"};
  Label LabelTempo2{Frame1, "LabelTempo2"};
  Label LabelRate2{Frame1, "LabelRate2"};
  Label LabelPitch2{Frame1, "LabelPitch2"};
  // These three arrays have the single index 1, so sldTempo[0] does not exist.
  ControlArray<Slider> sldTempo{Frame1, "sldTempo", {1}};
  ControlArray<Slider> sldRate{Frame1, "sldRate", {1}};
  ControlArray<Slider> sldPitch{Frame1, "sldPitch", {1}};
  Label LabelDuration{Frame1, "LabelDuration"};
  Label Performed{Frame1, "Performed"};
  Label Position{Frame1, "Position"};
  Label LabelBPM{Frame1, "LabelBPM"};

  Label Label8{this, "Label8"};
  SMButton Button11{this, "Button11"};
  SMButton Button1{this, "Button1"};
  SMButton CommandPause{this, "CommandPause"};
  SMButton CommandStop{this, "CommandStop"};
  SMButton Button16{this, "Button16"};
  // Entry i is the full path of name i in List2. Code that adds, removes or moves an entry must do
  // so in both lists.
  ListBox List1{this, "List1"};
  Timer TimerPosition{this, "TimerPosition"};
  // This dialog serves the playlist files and dlg the sound files, so the filter and flags of one
  // do not carry over to the other.
  CommonDialog CommonDialog1{this, "CommonDialog1"};
  CommonDialog dlg{this, "dlg"};

  // Set once the player has its bands, so that later sounds do not create them again.
  bool bEqualizer1Created = false;

  void Form_Initialize() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  // The seven band sliders in frequency order, and their centre frequencies.
  static constexpr std::array<float, 7> kBandHz = {300, 800, 1500, 2500, 5000, 8000, 12000};
  // k runs from 0 to 6 in the order of kBandHz and is not checked.
  Slider& band(int k);

  // Plays the path selected in List1 and shows it in Label8; the selection in List2 is not looked
  // at.
  void PlaySelectedPath();
  void PlayPrevious();
  void PlayNext();
  void FillPresetList();
  // Differs from FillPresetList in the entry selected at the end: the last one here, NONE there.
  void RefreshPresetList();

protected:
  void Design() override;

private:
  ControlArray<Slider>& bandArray(int k);
  void designList();
  void designShaping();
  void designStatus();

  // Transport and events (Part of the window).
  void Button1_Click();
  void List2_KeyPress(int& KeyAscii);
  void CommandPause_Click();
  void CommandStop_Click();
  void Amp3dj1_SoundDone();
  void Amp3dj1_SoundLoaded();
  void setListEditing(bool on);
  void Amp3dj1_BpmAvailable(float Bpm);
  void TimerPosition_Timer();
  void SliderVolume2_Scroll();
  void Label3_Click();
  void Button5_Click();

  // Lists.
  void SelectPathOfName();
  void AddSongFiles();
  void AddFolderFiles();
  void addEntry(const QString& path);
  void selectFirstName();
  void CommandRemove1_Click();
  void Button2_Click();
  void Button7_Click();
  void Button8_Click();
  // Moves the entry in both lists; to is the index it has afterwards.
  void moveName(int from, int to);
  void List2_Click();
  void SavePlayListFile();
  void LoadPlayListFile();

  // Shaping.
  void band_Change(int k);
  void effect_Click(CheckBox& box, int effect);
  void sldTempo_Change();
  void sldRate_Change();
  void sldPitch_Change();

  // Presets.
  void Combo_Click();
  void ApplyPreset();
  void AddPreset();
  void RemovePreset();
  // Takes seven slider positions from -15 to 15, lowest frequency first, where negative values
  // raise a band.
  void setBands(const std::array<int, 7>& positions);

  // Declared last and so destroyed first, before Picture1, whose widget the spectrum draws into.
  std::unique_ptr<player::Amp3dj> amp_;
};

}  // namespace plenvic
