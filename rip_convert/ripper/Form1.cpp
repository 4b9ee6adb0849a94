/*
 * Runs a window that lists the tracks of a CD, shows album information and cover art, and rips one
 * track or the whole disc to WAV or MP3. Clicks become calls on ActiveSoundRecorder1, and its
 * signals come back to handlers here that update the window. Ripping the whole disc is a chain:
 * each finished track starts the next, with i and the selected list line as the position.
 * album_info_ok decides whether album data goes into the file names. dest_folder holds the chosen
 * folder for one run and is emptied when it ends.
 */
#include "rip_convert/ripper/Form1.h"

#include "rip_convert/ripper/RipNames.h"
#include "components/cd/CdDrives.h"
#include "components/discinfo/Xmcd.h"
#include "platform/ui/Printer.h"
#include "shared/FolderUtil.h"

namespace ripper {

using namespace platform::ui;

Form1::Form1() : Form("Form1") {
  ComboCdDrives.Click = [this] { ComboCdDrives_Click(); };
  CommandFillTracksList.Click = [this] { CommandFillTracksList_Click(); };
  CommandOpenDoor.Click = [this] { CommandOpenDoor_Click(); };
  CommandCloseDoor.Click = [this] { CommandCloseDoor_Click(); };
  CommandRipCdTrack.Click = [this] { CommandRipCdTrack_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  CommandCancelRipping.Click = [this] { CommandCancelRipping_Click(); };
  CommandGetCddbInfo.Click = [this] { CommandGetCddbInfo_Click(); };
  Picture1.MouseDown = [this](int b, int s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
  mnuPrint.Click = [this] { mnuPrint_Click(); };
  mnuSaveAsBMP.Click = [this] { mnuSaveAsBMP_Click(); };
  mnuSaveASJPG.Click = [this] { mnuSaveASJPG_Click(); };
  auto& r = ActiveSoundRecorder1;
  using R = recorder::ActiveSoundRecorder;
  // The lambdas drop the signal arguments that the handlers do not use. No receiver is named, so
  // these connections last as long as the recorder object that sends the signals.
  QObject::connect(&r, &R::CdRipStart, [this](short, short) { ActiveSoundRecorder1_CdRipStart(); });
  QObject::connect(&r, &R::CdRipProgress, [this](short, short, short p) { ActiveSoundRecorder1_CdRipProgress(p); });
  QObject::connect(&r, &R::CdRipDone, [this](short, short t, int result) { ActiveSoundRecorder1_CdRipDone(t, result); });
  QObject::connect(&r, &R::CddbServersResult, [this](short found) { ActiveSoundRecorder1_CddbServersResult(found); });
  QObject::connect(&r, &R::CddbInfoResult, [this](short d, int ok) { ActiveSoundRecorder1_CddbInfoResult(d, ok); });
  QObject::connect(&r, &R::CddbCoverArtResult, [this](short d, int res) { ActiveSoundRecorder1_CddbCoverArtResult(d, res); });
}

Form1::~Form1() = default;

void Form1::Design() {
  setCaption("ripper");
  setBorderStyle(vbFixedSingle);
  setMinButton(true);
  setMaxButton(false);
  setClientSize(7695, 4965);
  setStartUpPosition(vbStartUpScreen);
  mnuMenu.setCaption("mnuMenu");
  // The menu has no place in the window itself; a right click on the picture opens it as a popup.
  mnuMenu.setVisible(false);
  mnuPrint.setCaption("Print Cover Art (image)");
  mnuSaveAsBMP.setCaption("Save Cover Art as BMP file...");
  mnuSaveASJPG.setCaption("Save Cover Art as JPG file...");
  CommandFillTracksList.Move(120, 120, 975, 255);
  CommandFillTracksList.setCaption("Refresh");
  CommandOpenDoor.Move(1320, 120, 975, 255);
  CommandOpenDoor.setCaption("Open door");
  CommandCloseDoor.Move(2520, 120, 975, 255);
  CommandCloseDoor.setCaption("Close door");
  CommandGetCddbInfo.Move(5400, 120, 2055, 255);
  CommandGetCddbInfo.setCaption("Retrieve album info...");
  CommandGetCddbInfo.setToolTipText("Must be connected to the iNet: may take a few minutes...");
  // Stays off until the server query started in Form_Load has found a server.
  CommandGetCddbInfo.setEnabled(false);
  ComboCdDrives.setStyle(vbComboDropdownList);
  ComboCdDrives.Move(120, 480, 4755, 315);
  // This style lets the user type as well as pick, so the text need not match a preset; prepareRip
  // allows for that.
  Combo1.setStyle(vbComboDropdown);
  Combo1.Move(120, 960, 4695, 315);
  ListCdTracks.Move(120, 1440, 4755, 2985);
  LabelAuthor.Move(5160, 480, 2415, 315);
  LabelAuthor.setCaption("Author: - ");
  LabelAlbumTitle.Move(5160, 720, 2415, 255);
  LabelAlbumTitle.setCaption("Album: - ");
  LabelYear.Move(5160, 960, 2415, 315);
  LabelYear.setCaption("Year: - ");
  LabelGenre.Move(5160, 1200, 2355, 315);
  LabelGenre.setCaption("Genre: - ");
  Label3.Move(5160, 1560, 2415, 315);
  Label3.setCaption("Cover art (if any):");
  Picture1.Move(5160, 1800, 2295, 2055);
  Picture1.setBorderStyle(0);
  Picture1.setToolTipText("Right mouse down for cover art menu options...");
  Frame1.Move(5160, 3960, 2295, 615);
  Frame1.setCaption("Format: ");
  Option1.Move(240, 240, 735, 195);
  Option1.setCaption("WAV");
  Option1.setValue(true);
  Option2.Move(1320, 240, 735, 195);
  Option2.setCaption("MP3");
  CommandRipCdTrack.Move(120, 4560, 2115, 255);
  CommandRipCdTrack.setCaption("Rip selected track...");
  Button2.Move(2640, 4560, 2235, 255);
  Button2.setCaption("Rip all tracks...");
  // Lies over both rip buttons: it runs from 120 to 4875, which is where Button2 ends (2640 +
  // 2235). It is shown while a rip is running and hidden again when the rip ends.
  CommandCancelRipping.Move(120, 4560, 4755, 255);
  CommandCancelRipping.setCaption("Cancel Ripping");
  CommandCancelRipping.setVisible(false);
  LabelRippingProgress.Move(5160, 4605, 2295, 255);
  LabelRippingProgress.setAlignment(vbCenter);
  LabelRippingProgress.setForeColor(vbRed);
  LabelRippingProgress.setCaption("Performed: 0%");
  LabelRippingProgress.setVisible(false);
  for (auto* b : {&CommandFillTracksList, &CommandOpenDoor, &CommandCloseDoor, &CommandGetCddbInfo,
                  &CommandRipCdTrack, &Button2, &CommandCancelRipping})
    b->setBackColor(vbWhite);
}

// ---- start-up and closing ----

void Form1::Form_Load() {
  album_info_ok = false;
  ActiveSoundRecorder1.InitRecorder(window(), 0, -1);
  const int16_t n = ActiveSoundRecorder1.CdDriveCount();
  if (n == 0) {
    MsgBox("No CD Drive available, cannot continue.", vbOKOnly);
    // The unload is queued, so the window closes after loading has returned and not in the middle
    // of it.
    QMetaObject::invokeMethod(window(), [this] { Unload(); }, Qt::QueuedConnection);
    return;
  }
  for (int16_t d = 0; d < n; ++d) ComboCdDrives.AddItem(ActiveSoundRecorder1.CdDriveName(d));
  ComboCdDrives.setListIndex(0);  // runs the drive choice
  // The answer comes later through CddbServersResult, which enables the album button or reports
  // the failure.
  ActiveSoundRecorder1.CddbQueryServers();
  for (int p = 0; p < 4; ++p) Combo1.AddItem(presetText(p));
  Combo1.setText(presetText(0));
  enableDragMove();
}

void Form1::Form_Unload(int& Cancel) {
  // A rip still running stops here; the control removes its unfinished file.
  ActiveSoundRecorder1.CdRipCancel();
}

// ---- drives and tracks ----

int16_t Form1::chosenDrive() {
  // The list position serves as the drive number because Form_Load adds the drives in order from
  // 0. With nothing chosen it is -1.
  return int16_t(ComboCdDrives.ListIndex());
}

void Form1::fillTracks(int16_t drive, bool titles) {
  ListCdTracks.Clear();
  const int16_t n = ActiveSoundRecorder1.CdTrackCount(drive);
  if (n <= 0) {
    ListCdTracks.setEnabled(false);
    // The message is a list item too, so a count above 0 does not prove that there are tracks. The
    // list is disabled here, and Button2_Click checks for that. Other results below 1 leave the
    // list empty.
    if (n == -36) ListCdTracks.AddItem("CD Drive not ready");
    return;
  }
  ListCdTracks.setEnabled(true);
  for (int16_t t = 1; t <= n; ++t) {
    // The duration is rounded to whole seconds before it becomes milliseconds: 215.6 gives 216 and
    // then 216000, so the time shown has no fraction.
    const int32_t ms = int32_t(std::lround(ActiveSoundRecorder1.CdTrackDuration(drive, t))) * 1000;
    const QString time = ActiveSoundRecorder1.FormatTime(ms, 0, 0);
    // Without titles the number is padded to two digits, as in Track07.
    const QString name = titles ? ActiveSoundRecorder1.CddbTrackTitle(drive, t)
                                : QString("Track%1").arg(t, 2, 10, QChar('0'));
    ListCdTracks.AddItem("[" + time + "] " + name);
  }
  ListCdTracks.setListIndex(0);
}

void Form1::FillTracksList() {
  fillTracks(chosenDrive(), false);
}

void Form1::FillTracksListWithTitles(int16_t drive) {
  fillTracks(drive, true);
}

void Form1::resetAlbumInfo(const QString& dash) {
  LabelAuthor.setCaption("Author: " + dash);
  LabelAlbumTitle.setCaption("Album: " + dash);
  LabelGenre.setCaption("Genre: " + dash);
  LabelYear.setCaption("Year: " + dash);
  Picture1.ClearPicture();
  // Emptied together with the picture, because printing looks at cover_ and would otherwise print
  // the cover of the earlier disc.
  cover_ = QImage();
}

namespace {
// The identity of the disc in a drive now ("" when there is none).
QString discNow(int16_t drive) {
  cd::Toc toc;
  // A table of contents that cannot be read gives "", which differs from the identity of a real
  // disc. Refreshing with an empty drive therefore drops that disc's album information.
  return cd::CdDrives::instance().readToc(drive, toc) == cd::Ok ? discinfo::discId(toc) : QString();
}
}  // namespace

void Form1::ComboCdDrives_Click() {
  // Another drive means another disc, so the list returns to plain names and the album data is
  // dropped without comparing identities.
  FillTracksList();
  resetAlbumInfo("-");
  album_info_ok = false;
}

void Form1::CommandFillTracksList_Click() {
  // The list gets its plain names back even if the album information is kept; file names go by
  // album_info_ok and still use the titles then.
  FillTracksList();
  // Album information stays only while the same disc is in the drive.
  if (album_info_ok && discNow(chosenDrive()) != infoDiscId_) {
    resetAlbumInfo("-");
    album_info_ok = false;
  }
}

void Form1::CommandOpenDoor_Click() {
  ActiveSoundRecorder1.CdDoor(chosenDrive(), 0);
}

void Form1::CommandCloseDoor_Click() {
  ActiveSoundRecorder1.CdDoor(chosenDrive(), 1);
}

// ---- album information and cover art ----

void Form1::ActiveSoundRecorder1_CddbServersResult(int16_t found) {
  if (found != 0)
    CommandGetCddbInfo.setEnabled(true);
  else
    MsgBox("Sorry: cannot retrieve CDDB servers. Are you connected to the iNet?", vbOKOnly);
}

void Form1::CommandGetCddbInfo_Click() {
  MsgBox("This action may take a couple of minutes: please give it time!", vbOKOnly);
  resetAlbumInfo("");  // blank labels and no picture until the answers come
  ActiveSoundRecorder1.CddbRequestInfo(chosenDrive(), 0);
}

void Form1::ActiveSoundRecorder1_CddbInfoResult(int16_t drive, int32_t success) {
  // The answer belongs to the drive it was asked for, and the user may have chosen another one
  // since. Such an answer is not shown, and file names fall back to plain track numbers.
  if (drive != chosenDrive()) {
    album_info_ok = false;
    return;
  }
  if (success == 0) {
    MsgBox("ERROR: Cannot retrieve CDDB info - are you connected to the iNet?", vbOKOnly);
    return;
  }
  auto& r = ActiveSoundRecorder1;
  // The second argument picks the field: 0 is the album title, 1 the author, 2 the year and 3 the
  // genre.
  LabelAuthor.setCaption("Author: " + r.CddbAlbumInfo(drive, 1));
  LabelAlbumTitle.setCaption("Album: " + r.CddbAlbumInfo(drive, 0));
  LabelGenre.setCaption("Genre: " + r.CddbAlbumInfo(drive, 3));
  const QString year = r.CddbAlbumInfo(drive, 2);
  // A year of "0" stands for an unknown one and is shown in words.
  LabelYear.setCaption("Year: " + (year == "0" ? QString("Not available") : year));
  FillTracksListWithTitles(drive);
  // The identity is kept so that a later refresh can tell whether the same disc is still in the
  // drive.
  infoDiscId_ = discNow(drive);
  album_info_ok = true;
}

void Form1::ActiveSoundRecorder1_CddbCoverArtResult(int16_t drive, int32_t result) {
  if (drive != chosenDrive()) {
    album_info_ok = false;
    return;
  }
  if (result != 1) return;
  const QString path = ActiveSoundRecorder1.CddbCoverArtFile(drive, 1);
  // The file is loaded twice, into an image of its own for printing and into Picture1 for display.
  // cover_ is replaced after both have worked, so a damaged file does not cost the print menu its
  // picture.
  QImage picture(path);
  if (path.isEmpty() || picture.isNull() || !Picture1.LoadPicture(path)) return;  // left as it was
  cover_ = picture;
}

void Form1::Picture1_MouseDown(int Button, int Shift, float X, float Y) {
  if (Button == 2) PopupMenu(mnuMenu);
}

void Form1::mnuPrint_Click() {
  if (cover_.isNull()) {
    MsgBox("There is no cover art to print.", vbOKOnly | vbInformation);
    return;
  }
  Printer::PaintPicture(cover_, 1000, 1000, 7000, 7000);
  // PaintPicture places the image on the page and EndDoc sends it off, so a missing printer is
  // noticed here.
  if (!Printer::EndDoc()) MsgBox("Cannot print the cover art: no printer is available.", vbOKOnly | vbExclamation);
}

void Form1::saveCover(const QString& filter, const char* format) {
  // Both save menus share this dialog, so its settings are written anew each time; otherwise the
  // name from the last save would be offered again.
  CommonDialog1.setFileName("");
  CommonDialog1.setDialogTitle("Save As ...");
  CommonDialog1.setCancelError(false);
  CommonDialog1.setFilter(filter);
  CommonDialog1.setFlags(cdlOFNOverwritePrompt);
  if (!CommonDialog1.ShowSave()) return;
  const QString path = CommonDialog1.FileName();
  // The image saved is the one held by Picture1, while printing uses cover_.
  if (!path.isEmpty()) Picture1.Image().save(path, format);  // a failure ends silently
}

void Form1::mnuSaveAsBMP_Click() {
  saveCover("Image BMP File (*.bmp)|*.bmp", "BMP");
}

void Form1::mnuSaveASJPG_Click() {
  saveCover("Image JPG File (*.jpg)|*.jpg", "JPG");
}

// ---- ripping ----

bool Form1::chooseDestFolder() {
  // The user is asked once per run: the first track fills dest_folder and the later ones go
  // straight on. Whoever ends a run must empty it, or the next run would not ask.
  if (!dest_folder.isEmpty()) return true;
  const QString folder = FolderUtil::PickFolder("Choose destination folder for ripped files");
  if (folder.isEmpty()) return false;
  // The folder is kept with a slash at its end: "/music" becomes "/music/" and "/music/" stays as
  // it is.
  dest_folder = folder.endsWith('/') ? folder : folder + "/";
  return true;
}

QString Form1::prepareRip(int n) {
  // Sets up the recorder for track n and returns the path to write. It needs dest_folder to be
  // filled and must come before CdRipTrack, which starts the rip.
  auto& r = ActiveSoundRecorder1;
  const bool mp3 = Option2.Value();
  if (!mp3) {
    r.setCdRipFormat(recorder::ActiveSoundRecorderCd::RipWav);
  } else {
    r.setCdRipFormat(recorder::ActiveSoundRecorderCd::RipMp3);
    r.setMP3EncodeMode(0);
    // Typed text that matches no preset leaves the recorder's preset as it was.
    if (auto preset = presetOfText(Combo1.Text())) r.setMP3Preset(int16_t(*preset));
  }
  r.setCdRipUseCddb(album_info_ok);
  const int16_t d = chosenDrive();
  const QString path = album_info_ok
                           ? ripFilePath(dest_folder, true, r.CddbAlbumInfo(d, 1), r.CddbTrackTitle(d, int16_t(n)), n, mp3)
                           : ripFilePath(dest_folder, false, {}, {}, n, mp3);
  // The mono preset also asks for one channel, at 44100 Hz and 16 bits.
  if (mp3 && Combo1.Text() == kMonoPresetText) r.SetCdRipResampleFormat(44100, 1, 16);
  return path;
}

void Form1::ripFailed(int n, const QString& path) {
  MsgBox("ERROR: Cannot rip track " + QString::number(n) + " to " + path, vbOKOnly | vbExclamation);
}

void Form1::CommandRipCdTrack_Click() {
  const int n = ListCdTracks.ListIndex() + 1;
  if (n < 1) return;  // no track chosen (no disc, drive not ready): nothing to rip
  if (!chooseDestFolder()) return;
  const QString path = prepareRip(n);
  // These three are set before the rip starts because CdRipDone reads them: rip_all decides
  // whether another track follows, and the other two name the track in the error message.
  rip_all = false;
  ripPath_ = path;
  ripTrack_ = n;
  if (ActiveSoundRecorder1.CdRipTrack(chosenDrive(), int16_t(n), path) != 0) ripFailed(n, path);
  // The path is already built, so the folder can be forgotten at once; the next rip of a single
  // track asks for it again.
  dest_folder.clear();
}

void Form1::Button2_Click() {
  // A run always covers the whole disc, whatever item was selected.
  if (ListCdTracks.ListCount() == 0 || !ListCdTracks.Enabled()) return;
  // The counter and the selected line both go to the first track, since ripAllTracks takes the
  // track from the line and CdRipDone moves on by the counter.
  i = 0;
  ListCdTracks.setListIndex(0);
  ripAllTracks();
}

void Form1::ripAllTracks() {
  const int n = ListCdTracks.ListIndex() + 1;
  // Cancelling the folder question ends the whole run, as does a list with no line selected.
  if (n < 1 || !chooseDestFolder()) {
    endRun();
    return;
  }
  const QString path = prepareRip(n);
  rip_all = true;
  ripPath_ = path;
  ripTrack_ = n;
  if (ActiveSoundRecorder1.CdRipTrack(chosenDrive(), int16_t(n), path) != 0) {
    // The run is reset before the message box opens, so the window is in its idle state while the
    // box waits. The message uses the local n and path, which the reset does not touch.
    endRun();
    ripFailed(n, path);
  }
}

void Form1::endRun() {
  // Puts everything that belongs to a run back to its start: position, selection, folder and the
  // flag for ripping all. Calling it twice does no more than calling it once.
  i = 0;
  if (ListCdTracks.ListCount() > 0) ListCdTracks.setListIndex(0);
  dest_folder.clear();
  rip_all = false;
}

void Form1::CommandCancelRipping_Click() {
  ActiveSoundRecorder1.CdRipCancel();
  // With rip_all off, a report for the cancelled track that arrives afterwards cannot start the
  // next one.
  endRun();
}

void Form1::ActiveSoundRecorder1_CdRipStart() {
  LabelRippingProgress.setCaption("Performed: 0%");
  LabelRippingProgress.setVisible(true);
  CommandCancelRipping.setVisible(true);
  CommandRipCdTrack.setEnabled(false);
  Button2.setEnabled(false);
}

void Form1::ActiveSoundRecorder1_CdRipProgress(int16_t percent) {
  LabelRippingProgress.setCaption("Performed: " + QString::number(percent) + "%");
  // Hidden at 100 %; when ripping the whole disc, the start of the next track shows it again at 0
  // %.
  if (percent == 100) LabelRippingProgress.setVisible(false);
}

void Form1::ActiveSoundRecorder1_CdRipDone(int16_t track, int32_t result) {
  CommandCancelRipping.setVisible(false);
  CommandRipCdTrack.setEnabled(true);
  Button2.setEnabled(true);
  // A negative result is a failure, 0 a cancel and anything above 0 a finished track. A failure
  // ends the run for the remaining tracks too.
  if (result < 0) {
    LabelRippingProgress.setVisible(false);
    endRun();
    ripFailed(ripTrack_, ripPath_);
    return;
  }
  if (rip_all) {
    // On a disc of 12 tracks the last one has i = 11, and 11 + 1 reaches the count, so the run
    // ends. After the first track i is 0 and the run goes on.
    if (result == 0 || i + 1 >= ListCdTracks.ListCount()) {
      endRun();  // the last track is done (a cancel has reset the run already)
    } else {
      ++i;
      // The selection has to move before the call, because ripAllTracks reads the track number
      // from it.
      ListCdTracks.setListIndex(i);
      ripAllTracks();
      return;
    }
  } else if (ListCdTracks.ListCount() > 0) {
    // After a single track the selection returns to the first line.
    ListCdTracks.setListIndex(0);
  }
  if (result == 0) {
    MsgBox("Ripping session has been canceled.", vbOKOnly);
    LabelRippingProgress.setVisible(false);
  }
}

}  // namespace ripper
