#pragma once
// Ulbrane, the playlist builder: two playlist panels, each bound to one player of the player
// control (panel 1 to player 0, panel 2 to player 1). The control keeps each player's playlist;
// every edit goes to it and the panel's list view is refilled from it. Panel 2 lies below the
// window's client area: its controls work and stay in the Tab order, but the window shows
// panel 1 only.
#include "components/player/Amp3dj.h"
#include "platform/ui/Ui.h"

#include <memory>

namespace ulbrane {

using namespace platform::ui;

class Form1Form : public Form {
public:
  Form1Form();
  ~Form1Form() override;

  player::Amp3dj& Amp3dj1() { return *amp_; }

  // Panel 1 (player 0).
  Frame Frame1{this, "Frame1"};
  Label Label1{Frame1, "Label1"};
  SMButton CommandLoad1{Frame1, "CommandLoad1"};
  SMButton CommandAddSong1{Frame1, "CommandAddSong1"};
  SMButton CommandRemove1{Frame1, "CommandRemove1"};
  SMButton CommandMoveUp1{Frame1, "CommandMoveUp1"};
  SMButton CommandMoveDown1{Frame1, "CommandMoveDown1"};
  SMButton CommandSave1{Frame1, "CommandSave1"};
  NCTSliderA2 NCTSliderA21{Frame1, "NCTSliderA21"};
  PictureBox PictureWaveform1{Frame1, "PictureWaveform1"};
  ListView ListView1{Frame1, "ListView1"};
  Label LabelPosition1{Frame1, "LabelPosition1"};
  SMButton CommandPlay1{Frame1, "CommandPlay1"};
  SMButton CommandPause1{Frame1, "CommandPause1"};
  SMButton CommandStop1{Frame1, "CommandStop1"};
  SMButton CommandRewind1{Frame1, "CommandRewind1"};
  SMButton CommandForward1{Frame1, "CommandForward1"};
  SMButton CommandPrev1{Frame1, "CommandPrev1"};
  SMButton CommandNext1{Frame1, "CommandNext1"};

  // Panel 2 (player 1), below the client area.
  Frame Frame2{this, "Frame2"};
  Label Label3{Frame2, "Label3"};
  CommandButton CommandLoad2{Frame2, "CommandLoad2"};
  CommandButton CommandAddSong2{Frame2, "CommandAddSong2"};
  CommandButton CommandRemove2{Frame2, "CommandRemove2"};
  CommandButton CommandMoveUp2{Frame2, "CommandMoveUp2"};
  CommandButton CommandMoveDown2{Frame2, "CommandMoveDown2"};
  CommandButton CommandSave2{Frame2, "CommandSave2"};
  Slider SliderVolume2{Frame2, "SliderVolume2"};
  PictureBox PictureWaveform2{Frame2, "PictureWaveform2"};
  ListView ListView2{Frame2, "ListView2"};
  CommandButton CommandPlay2{Frame2, "CommandPlay2"};
  CommandButton CommandPause2{Frame2, "CommandPause2"};
  CommandButton CommandStop2{Frame2, "CommandStop2"};
  CommandButton CommandRewind2{Frame2, "CommandRewind2"};
  CommandButton CommandForward2{Frame2, "CommandForward2"};
  Label LabelPosition2{Frame2, "LabelPosition2"};
  CommandButton CommandPrev2{Frame2, "CommandPrev2"};
  CommandButton CommandNext2{Frame2, "CommandNext2"};

  Timer Timer1{this, "Timer1"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  // The row and file operations, written once for both panels.
  void LoadList(int16_t Player, ListView& List);
  void SaveList(int16_t Player, ListView& List);
  void RefreshList(int16_t Player, ListView& List);
  QString durationText(int16_t Player, int i);
  QString titleText(int16_t Player, int i);
  void AddSong(int16_t Player, ListView& List);
  void RemoveSong(int16_t Player, ListView& List);
  void MoveSong(int16_t Player, ListView& List, int16_t Direction);  // -1 up, 0 down
  void PlaySelected(int16_t Player, ListView& List);
  void PlayPrevious(int16_t Player);
  void PlayNext(int16_t Player);

protected:
  void Design() override;

private:
  void designPanel1();
  void designPanel2();
  void PauseToggle(int16_t Player, CommandButton& Pause);
  void Amp3dj1_SoundLoaded(short Player, int Index);
  void Amp3dj1_SoundPlaying(short Player);
  void Amp3dj1_PlayListItemChanged(int16_t Player, int Index);
  void Timer1_Timer();
  void showPosition(int16_t Player, Label& Position);

  std::unique_ptr<player::Amp3dj> amp_;
};

}  // namespace ulbrane
