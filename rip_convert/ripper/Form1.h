#pragma once
// The ripper's one window: CD drives and their tracks, doors, album information and cover art,
// and ripping the selected or every track to WAV or MP3 through the sound recorder control.
#include "components/recorder/ActiveSoundRecorder.h"
#include "platform/ui/Ui.h"

namespace ripper {

class Form1 : public platform::ui::Form {
public:
  Form1();
  ~Form1() override;

  platform::ui::Menu mnuMenu{this, "mnuMenu"};
  platform::ui::Menu mnuPrint{mnuMenu, "mnuPrint"};
  platform::ui::Menu mnuSaveAsBMP{mnuMenu, "mnuSaveAsBMP"};
  platform::ui::Menu mnuSaveASJPG{mnuMenu, "mnuSaveASJPG"};
  platform::ui::SMButton CommandFillTracksList{this, "CommandFillTracksList"};
  platform::ui::SMButton CommandOpenDoor{this, "CommandOpenDoor"};
  platform::ui::SMButton CommandCloseDoor{this, "CommandCloseDoor"};
  platform::ui::SMButton CommandGetCddbInfo{this, "CommandGetCddbInfo"};
  platform::ui::ComboBox ComboCdDrives{this, "ComboCdDrives"};
  platform::ui::ComboBox Combo1{this, "Combo1"};
  platform::ui::ListBox ListCdTracks{this, "ListCdTracks"};
  platform::ui::Label LabelAuthor{this, "LabelAuthor"};
  platform::ui::Label LabelAlbumTitle{this, "LabelAlbumTitle"};
  platform::ui::Label LabelYear{this, "LabelYear"};
  platform::ui::Label LabelGenre{this, "LabelGenre"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::PictureBox Picture1{this, "Picture1"};
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::OptionButton Option1{Frame1, "Option1"};
  platform::ui::OptionButton Option2{Frame1, "Option2"};
  platform::ui::SMButton CommandRipCdTrack{this, "CommandRipCdTrack"};
  platform::ui::SMButton Button2{this, "Button2"};
  platform::ui::SMButton CommandCancelRipping{this, "CommandCancelRipping"};
  platform::ui::Label LabelRippingProgress{this, "LabelRippingProgress"};
  platform::ui::CommonDialog CommonDialog1{this, "CommonDialog1"};

  recorder::ActiveSoundRecorder ActiveSoundRecorder1;

  // Window state.
  bool album_info_ok = false;
  QString dest_folder;  // ends in a separator; "" when none is chosen
  int16_t i = 0;        // position of a rip-all run
  bool rip_all = false;

  void FillTracksList();
  void FillTracksListWithTitles(int16_t drive);

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  void ComboCdDrives_Click();
  void CommandFillTracksList_Click();
  void CommandOpenDoor_Click();
  void CommandCloseDoor_Click();
  void CommandGetCddbInfo_Click();
  void CommandRipCdTrack_Click();
  void Button2_Click();
  void CommandCancelRipping_Click();
  void Picture1_MouseDown(int Button, int Shift, float X, float Y);
  void mnuPrint_Click();
  void mnuSaveAsBMP_Click();
  void mnuSaveASJPG_Click();

  void ActiveSoundRecorder1_CdRipStart();
  void ActiveSoundRecorder1_CdRipProgress(int16_t percent);
  void ActiveSoundRecorder1_CdRipDone(int16_t track, int32_t result);
  void ActiveSoundRecorder1_CddbServersResult(int16_t found);
  void ActiveSoundRecorder1_CddbInfoResult(int16_t drive, int32_t success);
  void ActiveSoundRecorder1_CddbCoverArtResult(int16_t drive, int32_t result);

protected:
  void Design() override;

private:
  int16_t chosenDrive();
  void fillTracks(int16_t drive, bool titles);
  void resetAlbumInfo(const QString& dash);
  bool chooseDestFolder();
  // Sets the format and preset and gives the path of track n; "" when there is no track.
  QString prepareRip(int n);
  void ripAllTracks();
  void endRun();
  void ripFailed(int n, const QString& path);
  void saveCover(const QString& filter, const char* format);

  QImage cover_;      // the whole picture shown (printing uses all of it)
  QString infoDiscId_;  // the disc the album information was for
  QString ripPath_;  // the file of the rip that runs
  int ripTrack_ = 0;
};

}  // namespace ripper
