/*
 * Declares the window with its controls and handlers as public members, so that tests can drive
 * and read them directly. The constructor ties control events to the handlers, Design() places the
 * controls, and Form_Load() creates the player, whose signals arrive in the Amp3dj1_ methods. The
 * private helpers do the work behind the handlers.
 */
#pragma once
// Festoran, the disc player: one window over player 0 of the player control, which reads the CD
// itself. Drives and their tracks, doors, transport with loop play, and the disc-information
// lookup that fills the album labels, the titles and the cover.
#include "components/player/Amp3dj.h"
#include "platform/ui/Ui.h"

#include <memory>

namespace festoran {

using namespace platform::ui;

class Form1Form : public Form {
public:
  Form1Form();
  ~Form1Form() override;

  // Dereferences amp_ without a check, so it may be called only between Form_Load() and
  // Form_Unload().
  player::Amp3dj& Amp3dj1() { return *amp_; }

  Slider SliderVolume1{this, "SliderVolume1"};
  PictureBox Picture2{this, "Picture2"};
  Label Label2{this, "Label2"};
  ComboBox ComboFestorans{this, "ComboFestorans"};
  SMButton CommandOpenDoor{this, "CommandOpenDoor"};
  SMButton CommandCloseDoor{this, "CommandCloseDoor"};
  Label LabelAuthor{this, "LabelAuthor"};
  Label LabelAlbumTitle{this, "LabelAlbumTitle"};
  Label LabelGenre{this, "LabelGenre"};
  Label LabelYear{this, "LabelYear"};
  Label LabelPosition{this, "LabelPosition"};
  SMButton CommandFillTracksList{this, "CommandFillTracksList"};
  SMButton CommandGetCddbInfo{this, "CommandGetCddbInfo"};
  ListView ListView1{this, "ListView1"};
  PictureBox Picture1{this, "Picture1"};
  CheckBox Check1{this, "Check1"};
  SMButton CommandPlay{this, "CommandPlay"};
  SMButton CommandPause{this, "CommandPause"};
  SMButton CommandStop{this, "CommandStop"};
  SMButton CommandRewind{this, "CommandRewind"};
  SMButton CommandForward{this, "CommandForward"};
  CommandButton CommandPrev{this, "CommandPrev"};
  CommandButton CommandNext{this, "CommandNext"};
  PictureBox PictureVUMeter{this, "PictureVUMeter"};
  Label Label3{this, "Label3"};
  Label Label1{this, "Label1"};
  Timer Timer1{this, "Timer1"};

  // The track Play loaded last (0 before the first).
  int16_t CurrentTrack = 0;

  // The two fills differ in the title column: this one takes the names the drive reports, the
  // other the titles from the lookup.
  void FillTrackList();
  void FillTrackListFromDiscInfo(int16_t drive);

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  void ComboFestorans_Click();
  void CommandFillTracksList_Click();
  void CommandOpenDoor_Click();
  void CommandCloseDoor_Click();
  void CommandPlay_Click();
  void CommandPause_Click();
  void CommandStop_Click();
  void CommandRewind_Click();
  void CommandForward_Click();
  void CommandPrev_Click();
  void CommandNext_Click();
  void SliderVolume1_Scroll();
  void Timer1_Timer();
  void CommandGetCddbInfo_Click();

  void Amp3dj1_SoundPlaying();
  void Amp3dj1_CdDriveStateChanged(int state);
  void Amp3dj1_DiscInfoServersReady(int16_t ok);
  void Amp3dj1_DiscInfoReady(int16_t drive, int32_t ok);
  void Amp3dj1_DiscInfoPictureReady(int16_t drive, int32_t kind);

protected:
  void Design() override;

private:
  int16_t chosenDrive();
  int selectedTrack();
  void fillRows(int16_t drive, bool lookedUp);
  void clearAlbum();
  void showCover(const QString& path);
  void play(bool again);
  void step(int16_t to);

  // Empty until Form_Load(). Declared after the controls, it is destroyed before them, so a player
  // still alive when the form is destroyed goes while the picture boxes it was given still exist.
  std::unique_ptr<player::Amp3dj> amp_;
};

}  // namespace festoran
