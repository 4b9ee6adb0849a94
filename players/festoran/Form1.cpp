/*
 * Lays out one window, turns its events into calls on a player control, and refreshes the window
 * from the signals that come back. The constructor wires the window's controls, Form_Load()
 * creates the player and Form_Unload() destroys it, so handlers that use amp_ need the time in
 * between. Choosing a drive fills the track list, the selected row feeds play(), and play() acts
 * on the player's status. A timer shows the position and, with looping on, starts the following
 * row. Album lookups are answered later by signals, which are matched against the drive chosen by
 * then.
 */
#include "players/festoran/Form1.h"

#include "components/player/Amp3djErrors.h"
#include "platform/core/VbError.h"
#include "platform/ui/TextFit.h"

namespace festoran {

using player::Amp3dj;

namespace {
constexpr uint32_t kButtonBorder = 7617536;
}

Form1Form::Form1Form() : Form("Form1") {
  ComboFestorans.Click = [this] { ComboFestorans_Click(); };
  CommandFillTracksList.Click = [this] { CommandFillTracksList_Click(); };
  CommandOpenDoor.Click = [this] { CommandOpenDoor_Click(); };
  CommandCloseDoor.Click = [this] { CommandCloseDoor_Click(); };
  CommandGetCddbInfo.Click = [this] { CommandGetCddbInfo_Click(); };
  CommandPlay.Click = [this] { CommandPlay_Click(); };
  ListView1.DblClick = [this] { CommandPlay_Click(); };
  CommandPause.Click = [this] { CommandPause_Click(); };
  CommandStop.Click = [this] { CommandStop_Click(); };
  CommandRewind.Click = [this] { CommandRewind_Click(); };
  CommandForward.Click = [this] { CommandForward_Click(); };
  CommandPrev.Click = [this] { CommandPrev_Click(); };
  CommandNext.Click = [this] { CommandNext_Click(); };
  // Both events share one handler, so the volume follows the slider during a drag as well as when
  // its value changes in another way.
  SliderVolume1.Scroll = [this] { SliderVolume1_Scroll(); };
  SliderVolume1.Change = [this] { SliderVolume1_Scroll(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

Form1Form::~Form1Form() = default;

void Form1Form::Design() {
  setCaption("Festoran");
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  // Sizes are in twips, 15 to the pixel here: 8340 by 7290 gives a client area of 556 by 486
  // pixels.
  setClientSize(8340, 7290);
  setStartUpPosition(vbStartUpScreen);

  SliderVolume1.Move(120, 120, 615, 3135);
  SliderVolume1.setOrientation(ccOrientationVertical);
  SliderVolume1.setMin(0);
  SliderVolume1.setMax(100);
  SliderVolume1.setTickFrequency(10);
  // Zero means full volume, because the handler sends 100 minus the slider's value.
  SliderVolume1.setValue(0);
  Picture2.Move(960, 120, 3375, 3135);
  Picture2.setBackColor(vbBlack);
  Label2.Move(4440, 120, 855, 255);
  Label2.setCaption("CD Drive:");
  ComboFestorans.Move(4440, 360, 3735, 315);
  ComboFestorans.setStyle(vbComboDropdownList);
  CommandOpenDoor.Move(4560, 840, 1095, 315);
  CommandOpenDoor.setCaption("Open door");
  CommandCloseDoor.Move(6960, 840, 1095, 315);
  CommandCloseDoor.setCaption("Close door");
  LabelAuthor.Move(4440, 1320, 3915, 315);
  LabelAuthor.setCaption("Author: - ");
  LabelAlbumTitle.Move(4440, 1680, 3915, 375);
  LabelAlbumTitle.setCaption("Album: - ");
  LabelGenre.Move(4440, 2040, 3915, 315);
  LabelGenre.setCaption("Genre: - ");
  LabelYear.Move(4440, 2400, 3915, 315);
  LabelYear.setCaption("Year: - ");
  LabelPosition.Move(4320, 2760, 975, 495);
  LabelPosition.setAlignment(vbCenter);
  LabelPosition.setFontName("MS Sans Serif");
  LabelPosition.setFontSize(13.5);
  LabelPosition.setCaption(".");
  CommandFillTracksList.Move(5520, 2880, 1215, 315);
  CommandFillTracksList.setCaption("Refresh list");
  CommandGetCddbInfo.Move(6960, 2880, 1215, 315);
  CommandGetCddbInfo.setCaption("Get album info");
  ListView1.Move(120, 3360, 8055, 3375);
  ListView1.setFullRowSelect(true);
  // Keeps the selected row marked while a button has the focus; Play and loop play both work from
  // that row.
  ListView1.setHideSelection(false);
  ListView1.AddColumn("Track", 800);
  ListView1.AddColumn("Duration", 1300);
  ListView1.AddColumn("Title", 5790);
  // The cover lies over the list's right part: shown only while it holds a picture.
  Picture1.Move(5040, 3720, 3015, 2895);
  Picture1.setBackColor(vbWhite);
  Picture1.setVisible(false);
  Check1.Move(240, 6840, 1095, 255);
  Check1.setCaption("Loop play?");
  CommandPlay.Move(1560, 6840, 1215, 315);
  CommandPlay.setCaption("Play");
  CommandPause.Move(2880, 6840, 1215, 315);
  CommandPause.setCaption("Pause");
  CommandStop.Move(4200, 6840, 1215, 315);
  CommandStop.setCaption("Stop");
  CommandRewind.Move(5520, 6840, 1215, 315);
  CommandRewind.setCaption("Rewind");
  CommandForward.Move(6840, 6840, 1215, 315);
  CommandForward.setCaption("Forward");
  // CommandPrev and CommandNext are plain CommandButtons, not SMButtons, and so cannot join this
  // list.
  for (SMButton* b : {&CommandOpenDoor, &CommandCloseDoor, &CommandFillTracksList, &CommandGetCddbInfo, &CommandPlay,
                      &CommandPause, &CommandStop, &CommandRewind, &CommandForward}) {
    b->setBackColor(vbWhite);
    b->setBorderColor(kButtonBorder);
    b->setFontName("MS Sans Serif");
    b->setFontSize(8.25);
  }
  // Below the client area: never seen, the two buttons still in the Tab order.
  CommandPrev.Move(8640, 7320, 495, 435);
  CommandPrev.setCaption("<");
  CommandNext.Move(9240, 7320, 495, 435);
  CommandNext.setCaption(">");
  PictureVUMeter.Move(840, 8280, 3375, 495);
  PictureVUMeter.setBackColor(vbBlack);
  Label3.Move(2160, 7800, 2055, 255);
  Label3.setCaption("CD Tracks:");
  Label1.Move(5040, 7800, 795, 315);
  Label1.setAlignment(vbCenter);
  Label1.setCaption("Volume");
  // Ten ticks a second, from before any track is loaded; Timer1_Timer() shows a negative position
  // as 0%.
  Timer1.setInterval(100);
  Timer1.setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

void Form1Form::Form_Load() {
  fitTexts(window());  // the captions in the font this machine has
  // Has to come before the drive choice at the end of this method, which already asks the player
  // for tracks.
  amp_ = std::make_unique<Amp3dj>();
  // These connections name no receiver object. They last until the sender, amp_, is destroyed, and
  // the form owns it, so the captured this stays valid for them.
  QObject::connect(amp_.get(), &Amp3dj::SoundPlaying, [this](short) { Amp3dj1_SoundPlaying(); });
  QObject::connect(amp_.get(), &Amp3dj::CdDriveStateChanged, [this](short, int state) { Amp3dj1_CdDriveStateChanged(state); });
  QObject::connect(amp_.get(), &Amp3dj::DiscInfoServersReady, [this](short ok) { Amp3dj1_DiscInfoServersReady(ok); });
  QObject::connect(amp_.get(), &Amp3dj::DiscInfoReady, [this](short d, int ok) { Amp3dj1_DiscInfoReady(d, ok); });
  QObject::connect(amp_.get(), &Amp3dj::DiscInfoPictureReady, [this](short d, int k) { Amp3dj1_DiscInfoPictureReady(d, k); });
  amp_->InitPlayers(1, window(), 0, 0, 0, 0);
  amp_->SetGlobalOption(1);
  amp_->VuMeter().Create(0, PictureVUMeter.widget());
  amp_->VuMeter().Show(0, 1);
  amp_->Spectrum().Create(0, Picture2.widget());
  amp_->Spectrum().Show(0, 1);

  const int16_t n = amp_->CdGetDriveCount();
  if (n == 0) {
    MsgBox("No CD drive available, cannot continue", vbOKOnly);
    // Queued because Form_Load() is still running: the form unloads from the event loop once this
    // method has returned, and the player stays alive until then.
    QMetaObject::invokeMethod(window(), [this] { Unload(); }, Qt::QueuedConnection);
    return;
  }
  // Drives are added in order from 0, so a list position is also the drive number. chosenDrive()
  // depends on this; sorting the list or adding a heading entry would break it.
  for (int16_t d = 0; d < n; ++d) ComboFestorans.AddItem(amp_->CdGetDriveLetter(d) + ":\\> " + amp_->CdGetDriveName(d));
  ComboFestorans.setListIndex(0);  // runs the drive choice
  amp_->SetGlobalOption(1);
  CurrentTrack = 0;
  // The outcome arrives through DiscInfoServersReady, which enables the lookup button or shows a
  // message.
  amp_->DiscInfoFetchServers();
}

// Destroying the player also ends its connections, so none of its signals reaches the form after
// this.
void Form1Form::Form_Unload(int&) { amp_.reset(); }

// ---------------------------------------------------------------------------------------------
// Drives, tracks and doors

int16_t Form1Form::chosenDrive() { return int16_t(ComboFestorans.ListIndex()); }

// Reads the track number from the row's first column. Tracks count from 1, which leaves 0 free to
// mean that no row is selected.
int Form1Form::selectedTrack() {
  const ListItem row = ListView1.SelectedItem();
  return row.valid() ? row.Text().toInt() : 0;
}

// Count and lengths come from the chosen drive, names and titles from the drive passed in. The
// callers here keep the two equal: one passes chosenDrive(), the other is reached only after
// comparing against it.
void Form1Form::fillRows(int16_t drive, bool lookedUp) {
  ListView1.ClearItems();
  const int16_t n = amp_->CdGetTrackCount(chosenDrive());
  // The count doubles as an error code, so it is tested before the loop. The list is already empty
  // by then; only a fill after a lookup reports the drive, while a drive choice or a refresh stays
  // silent.
  if (n == player::ErrCdDriveNotReady) {
    if (lookedUp) MsgBox("CD drive not ready", vbOKOnly);
    return;
  }
  for (int16_t t = 1; t <= n; ++t) {
    ListItem row = ListView1.AddItem(QString::number(t));
    // Lengths are scaled by 1000 before formatting: a length of 2 goes in as 2000 and is shown as
    // 00:02.
    row.setSubItems(1, amp_->FormatTime(0, amp_->CdGetTrackLength(chosenDrive(), t) * 1000, -1, 0));
    row.setSubItems(2, lookedUp ? amp_->DiscInfoGetTrackTitle(drive, t) : amp_->CdGetTrackName(drive, t));
  }
}

void Form1Form::FillTrackList() { fillRows(chosenDrive(), false); }

void Form1Form::FillTrackListFromDiscInfo(int16_t drive) { fillRows(drive, true); }

void Form1Form::clearAlbum() {
  LabelAuthor.setCaption("Author: -");
  LabelAlbumTitle.setCaption("Album: -");
  LabelGenre.setCaption("Genre: -");
  LabelYear.setCaption("Year: -");
  Picture1.ClearPicture();
  Picture1.setVisible(false);
}

// The labels and the cover belong to the disc shown before, so a new choice blanks them. Refresh
// calls FillTrackList() alone and keeps them.
void Form1Form::ComboFestorans_Click() {
  FillTrackList();
  clearAlbum();
}

void Form1Form::CommandFillTracksList_Click() { FillTrackList(); }

// The second argument selects the movement: 0 opens the door, 1 closes it.
void Form1Form::CommandOpenDoor_Click() { amp_->CdSetDoor(chosenDrive(), 0); }

void Form1Form::CommandCloseDoor_Click() { amp_->CdSetDoor(chosenDrive(), 1); }

// ---------------------------------------------------------------------------------------------
// Transport

void Form1Form::CommandPlay_Click() { play(false); }

// `again` is the one pass after closing the track that played: should the player still hold a
// sound then, Play ends there with the read error rather than closing and trying forever.
void Form1Form::play(bool again) {
  const int16_t status = amp_->GetPlayerStatus(0);
  const int row = selectedTrack();
  if (row == 0 && status != 2) return;  // no row chosen: nothing to load
  // Timer1_Timer() switches the timer off before it calls here, and this line brings it back. It
  // stands ahead of the message boxes and returns below, so those paths keep the timer running
  // too.
  Timer1.setEnabled(true);
  if (again && status != 0) {
    MsgBox("Error reading CD track", vbOKOnly);
    return;
  }
  // Status 0 loads and plays the selected row, 2 resumes what is paused, and 1 or 3 closes the
  // sound and tries once more. With row 3 selected while track 2 has status 1, the first pass
  // closes track 2 and the second finds status 0 and loads track 3.
  switch (status) {
    case 0: {
      // Set before the load is tried, so Next and Previous count from this row even if loading
      // fails.
      CurrentTrack = int16_t(row);
      const int32_t result = amp_->CdLoadTrack(0, chosenDrive(), int16_t(row));
      if (result == player::ErrCdDriveBusy)
        MsgBox("CD drive is busy", vbOKOnly);
      else if (result != 0)
        MsgBox("Error reading CD track", vbOKOnly);
      amp_->PlaySound(0);
      break;
    }
    case 2:
      amp_->ResumeSound(0);
      break;
    case 1:
    case 3:
      amp_->CloseSound(0);
      // Lets waiting events run after the close. The second pass then reads both the status and
      // the selected row afresh.
      DoEvents();
      play(true);
      break;
    default:
      break;
  }
}

// The caption names what the next click will do. With status 0 there is nothing to pause, and the
// caption stays as it is.
void Form1Form::CommandPause_Click() {
  const int16_t status = amp_->GetPlayerStatus(0);
  if (status == 0) return;
  if (status == 2) {
    amp_->ResumeSound(0);
    CommandPause.setCaption("Pause");
  } else {
    amp_->PauseSound(0);
    CommandPause.setCaption("Resume");
  }
}

void Form1Form::CommandStop_Click() { amp_->StopSound(0); }

void Form1Form::CommandRewind_Click() { amp_->Rewind(0); }

void Form1Form::CommandForward_Click() { amp_->Forward(0); }

// play() takes its track from the selection, so the new row must be selected first. Both
// CurrentTrack and the target need a row in the list; the two callers check that against
// ItemCount().
void Form1Form::step(int16_t to) {
  ListView1.Item(CurrentTrack).setSelected(false);
  ListItem row = ListView1.Item(to);
  ListView1.setSelectedItem(row);
  row.EnsureVisible();
  play(false);
}

// The neighbours of the track played last; nothing when that track has no row here.
void Form1Form::CommandNext_Click() {
  const int16_t n = amp_->CdGetTrackCount(chosenDrive());
  const int16_t c = CurrentTrack;
  // No wrap-around: with 4 tracks, 2 leads to 3, but 4 fails the test c < n. Before the first play
  // c is 0 and nothing happens.
  if (c >= 1 && c < n && c + 1 <= ListView1.ItemCount()) step(int16_t(c + 1));
}

void Form1Form::CommandPrev_Click() {
  const int16_t c = CurrentTrack;
  if (c > 1 && c <= ListView1.ItemCount()) step(int16_t(c - 1));
}

void Form1Form::SliderVolume1_Scroll() {
  // Turns the scale over: slider 0 gives volume 100, slider 30 gives 70.
  const int volume = 100 - SliderVolume1.Value();
  SliderVolume1.setToolTipText(QString::number(volume));
  amp_->SetVolume(0, int16_t(volume));
}

void Form1Form::Timer1_Timer() {
  try {
    // The unit is a setting of the player, not of the single call, so it is put back to
    // milliseconds before any of the returns below.
    amp_->setPositionUnit(Amp3dj::UnitPercent);
    const int16_t p = int16_t(amp_->GetPosition(0));
    LabelPosition.setCaption(p < 0 ? QStringLiteral("0%") : QString::number(p) + "%");
    amp_->setPositionUnit(Amp3dj::UnitMilliseconds);
    // The end of a track is recognised by the text just written to the label, so a change to the
    // label's format must be made here as well.
    if (Check1.Value() != vbChecked || LabelPosition.Caption() != "100%") return;
    const int n = ListView1.ItemCount();
    if (n == 0) return;
    // The row after the selected one decides, so a row chosen during playback plays next.
    const int s = selectedTrack();
    // With 4 rows, 2 leads to 3, 4 wraps to 1, and no selection (0) also gives 1.
    const int next = s >= 1 && s < n ? s + 1 : 1;
    ListItem row = ListView1.Item(next);
    ListView1.setSelectedItem(row);
    row.EnsureVisible();
    // play() switches the timer on again, but it can return before that when no row is selected;
    // the selection above therefore has to come first.
    Timer1.setEnabled(false);
    play(false);
  } catch (const ::platform::VbError&) {
    // a failed tick ends quietly; the next one starts afresh
  }
}

// Also covers a paused track resumed with Play, where CommandPause_Click() does not get to reset
// the caption.
void Form1Form::Amp3dj1_SoundPlaying() { CommandPause.setCaption("Pause"); }

// Any drive's disc going away clears the window, as the chosen drive's would.
void Form1Form::Amp3dj1_CdDriveStateChanged(int state) {
  if (state != 0) return;
  ListView1.ClearItems();
  clearAlbum();
}

// ---------------------------------------------------------------------------------------------
// Disc-information lookup

void Form1Form::Amp3dj1_DiscInfoServersReady(int16_t ok) {
  if (ok != 0)
    CommandGetCddbInfo.setEnabled(true);
  else
    MsgBox("Cannot actually retrieve CDDB servers", vbOKOnly);
}

void Form1Form::CommandGetCddbInfo_Click() { amp_->DiscInfoQuery(chosenDrive(), 0); }

void Form1Form::Amp3dj1_DiscInfoReady(int16_t drive, int32_t ok) {
  // Another drive may have been chosen while the lookup was under way; an answer for the former
  // one is dropped.
  if (drive != chosenDrive()) return;
  if (ok == 0) {
    MsgBox("Cannot actually retrieve CDDB info", vbOKOnly);
    return;
  }
  // Fields are fetched by number, not in label order: 0 is the album, 1 the author, 2 the year and
  // 3 the genre.
  LabelAuthor.setCaption("Author: " + amp_->DiscInfoGetField(drive, 1));
  LabelAlbumTitle.setCaption("Album: " + amp_->DiscInfoGetField(drive, 0));
  LabelGenre.setCaption("Genre: " + amp_->DiscInfoGetField(drive, 3));
  const QString year = amp_->DiscInfoGetField(drive, 2);
  LabelYear.setCaption("Year: " + (year == "0" ? QStringLiteral("Not available") : year));
  // Rebuilds the rows rather than editing them, this time with the titles that were looked up.
  FillTrackListFromDiscInfo(drive);
}

void Form1Form::Amp3dj1_DiscInfoPictureReady(int16_t drive, int32_t kind) {
  if (drive != chosenDrive() || kind != 1) return;
  showCover(amp_->DiscInfoGetPicturePath(drive, kind));
}

// A file that cannot be loaded leaves the cover box as it was.
void Form1Form::showCover(const QString& path) {
  if (path.isEmpty() || !Picture1.LoadPicture(path)) return;
  Picture1.setVisible(true);
}

}  // namespace festoran
