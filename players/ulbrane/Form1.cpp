/*
 * Drives two playlist players from one window, each with its own list, buttons, volume slider,
 * level picture and position label. The buttons call shared methods that take a player number, 0
 * or 1, and mostly that player's ListView. The playlist itself lives in amp_: an edit changes it
 * there first, then RefreshList rebuilds the rows from it and the row to keep is selected again.
 * News comes back as events from amp_, which move the selection, fill in titles and durations and
 * reset the Pause caption. amp_ exists only between Form_Load and Form_Unload.
 */
#include "players/ulbrane/Form1.h"

#include "components/player/PlaylistFile.h"

namespace ulbrane {

namespace {

constexpr uint32_t kButtonBorder = 7617536;
// Entries are pairs of shown text and patterns, all divided by "|", and the dialog counts the
// pairs from 1.
const QString kListFilter = QStringLiteral(
    "Playlist formats (*.m3u;*.pls)|*.m3u;*.pls|M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls|"
    "All files (*.*)|*.*");
// The order of these two pairs matters: SaveList turns the chosen pair's number into the format it
// saves.
const QString kSaveFilter = QStringLiteral("M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls");

// The first pair gathers the extensions of the pairs below it, once in the shown text and once as
// patterns. A new extension therefore goes into both halves as well as into a pair of its own.
QString songFilter() {
  return QStringLiteral(
      "Supported sound formats (*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;"
      "*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv;"
      "*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3;*.cda)|"
      "*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;"
      "*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv;"
      "*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3;*.cda|"
      "MP3 and MP2 sounds (*.mp3;*.mp2)|*.mp3;*.mp2|"
      "AAC and MP4 sounds (*.aac;*.mp4)|*.aac;*.mp4|"
      "WAV sounds (*.wav)|*.wav|"
      "OGG Vorbis sounds (*.ogg)|*.ogg|"
      "AIFF sounds (*.aiff)|*.aiff|"
      "Windows Media sounds (*.wma;*.wmv;*.asx;*.asf)|*.wma;*.wmv;*.asx;*.asf|"
      "AC3 sounds (*.ac3)|*.ac3|"
      "ALAC sounds (*.m4a)|*.m4a|"
      "FLAC sounds (*.flac)|*.flac|"
      "WavPack sounds (*.wv)|*.wv|"
      "MOD music (*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3)|*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3|"
      "CD tracks (*.cda)|*.cda|"
      "All files (*.*)|*.*");
}

// The selected row's item index (rows count from 1, items from 0); -1 with none selected.
int selectedIndex(ListView& list) {
  ListItem row = list.SelectedItem();
  return row.valid() ? row.Index() - 1 : -1;
}

// Takes an item index counted from 0, so index 2 selects row 3. An index outside the list leaves
// the selection as it was, which lets callers pass on an event's index unchecked.
void selectItem(ListView& list, int index) {
  if (index < 0 || index >= list.ItemCount()) return;
  ListItem row = list.Item(index + 1);
  list.setSelectedItem(row);
  row.EnsureVisible();
}

// The lefts are matched to the controls by order. There must be at least as many lefts as
// controls, since the loop steps through them without checking for their end.
void placeRow(std::initializer_list<Control*> row, const std::initializer_list<int>& lefts, int top, int width,
              int height) {
  auto left = lefts.begin();
  for (Control* c : row) c->Move(*left++, top, width, height);
}

}  // namespace

// Only wires the controls. The handlers look amp_ up when they run, not here, because Form_Load
// creates it later.
Form1Form::Form1Form() : Form("Form1") {
  CommandLoad1.Click = [this] { LoadList(0, ListView1); };
  CommandAddSong1.Click = [this] { AddSong(0, ListView1); };
  CommandRemove1.Click = [this] { RemoveSong(0, ListView1); };
  CommandMoveUp1.Click = [this] { MoveSong(0, ListView1, -1); };
  CommandMoveDown1.Click = [this] { MoveSong(0, ListView1, 0); };
  CommandSave1.Click = [this] { SaveList(0, ListView1); };
  CommandPlay1.Click = [this] { PlaySelected(0, ListView1); };
  ListView1.DblClick = [this] { PlaySelected(0, ListView1); };
  CommandPause1.Click = [this] { PauseToggle(0, CommandPause1); };
  CommandStop1.Click = [this] { amp_->StopSound(0); };
  CommandRewind1.Click = [this] { amp_->Rewind(0); };
  CommandForward1.Click = [this] { amp_->Forward(0); };
  CommandPrev1.Click = [this] { PlayPrevious(0); };
  CommandNext1.Click = [this] { PlayNext(0); };
  // This slider's value is the volume itself, with no reversal as for the second player.
  NCTSliderA21.ValueChanging = [this](int) { amp_->SetVolume(0, int16_t(NCTSliderA21.Value())); };

  CommandLoad2.Click = [this] { LoadList(1, ListView2); };
  CommandAddSong2.Click = [this] { AddSong(1, ListView2); };
  CommandRemove2.Click = [this] { RemoveSong(1, ListView2); };
  CommandMoveUp2.Click = [this] { MoveSong(1, ListView2, -1); };
  CommandMoveDown2.Click = [this] { MoveSong(1, ListView2, 0); };
  CommandSave2.Click = [this] { SaveList(1, ListView2); };
  CommandPlay2.Click = [this] { PlaySelected(1, ListView2); };
  CommandPause2.Click = [this] { PauseToggle(1, CommandPause2); };
  CommandStop2.Click = [this] { amp_->StopSound(1); };
  CommandRewind2.Click = [this] { amp_->Rewind(1); };
  CommandForward2.Click = [this] { amp_->Forward(1); };
  CommandPrev2.Click = [this] { PlayPrevious(1); };
  CommandNext2.Click = [this] { PlayNext(1); };
  // The slider's moves by mouse, key or click all count: the top (0) is full volume.
  auto volume2 = [this] {
    // With the slider at 30, for example, the volume sent and shown in the tooltip is 70.
    const int v = 100 - SliderVolume2.Value();
    SliderVolume2.setToolTipText(QString::number(v));
    amp_->SetVolume(1, int16_t(v));
  };
  SliderVolume2.Scroll = volume2;
  SliderVolume2.Change = volume2;

  Timer1.Tick = [this] { Timer1_Timer(); };
}

Form1Form::~Form1Form() = default;

// ---------------------------------------------------------------------------------------------
// Design

void Form1Form::Design() {
  setCaption(QStringLiteral("Ulbrane"));
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  // The client area is 4530 high while designPanel2 puts Frame2 at 6960, so the second panel lies
  // below the visible part. With a fixed border and no maximize button the user can't enlarge the
  // window to reach it.
  setClientSize(9675, 4530);
  setStartUpPosition(vbStartUpScreen);
  designPanel1();
  designPanel2();
  // Two position updates a second. Each tick uses amp_, so Form_Load has to run before the first
  // one.
  Timer1.setInterval(500);
  Timer1.setEnabled(true);
}

void Form1Form::designPanel1() {
  Frame1.Move(120, 120, 9435, 4275);
  Frame1.setCaption(QString());
  Label1.Move(90, 240, 1215, 255);
  Label1.setCaption(QStringLiteral("Volume"));
  // Columns are 1320 apart and 1215 wide, leaving gaps of 105. The last button ends at 8040 + 1215
  // = 9255, the same right edge as ListView1 (1440 + 7815) and the ">" button (8760 + 495), so a
  // change of width affects all three.
  placeRow({&CommandLoad1, &CommandAddSong1, &CommandRemove1, &CommandMoveUp1, &CommandMoveDown1, &CommandSave1},
           {1440, 2760, 4080, 5400, 6720, 8040}, 240, 1215, 255);
  placeRow({&CommandPlay1, &CommandPause1, &CommandStop1, &CommandRewind1, &CommandForward1},
           {1440, 2760, 4080, 5400, 6720}, 3720, 1215, 255);
  placeRow({&CommandPrev1, &CommandNext1}, {8160, 8760}, 3720, 495, 255);
  const std::pair<SMButton*, const char*> captions[] = {
      {&CommandLoad1, "Load List"}, {&CommandAddSong1, "Add Song"}, {&CommandRemove1, "Remove"},
      {&CommandMoveUp1, "Move Up"}, {&CommandMoveDown1, "Move Down"}, {&CommandSave1, "Save List"},
      {&CommandPlay1, "Play"}, {&CommandPause1, "Pause"}, {&CommandStop1, "Stop"},
      {&CommandRewind1, "Rewind"}, {&CommandForward1, "Forward"}, {&CommandPrev1, "<"}, {&CommandNext1, ">"}};
  for (auto [button, caption] : captions) {
    button->setCaption(QString::fromLatin1(caption));
    button->setBackColor(vbWhite);
    button->setBorderColor(kButtonBorder);
    button->setFontName(QStringLiteral("MS Sans Serif"));
    button->setFontSize(8.25);
  }
  NCTSliderA21.Move(120, 600, 150, 3015);
  NCTSliderA21.setOrientation(ccOrientationVertical);
  NCTSliderA21.setMin(0);
  NCTSliderA21.setMax(100);
  NCTSliderA21.setValue(100);
  PictureWaveform1.Move(360, 600, 975, 3015);
  PictureWaveform1.setBackColor(vbBlack);
  ListView1.Move(1440, 600, 7815, 3015);
  LabelPosition1.Move(600, 3720, 495, 255);
  LabelPosition1.setCaption(QStringLiteral("."));
  LabelPosition1.setAlignment(vbCenter);
}

void Form1Form::designPanel2() {
  Frame2.Move(120, 6960, 8835, 2835);
  Frame2.setCaption(QStringLiteral("Playlist for Player 2"));
  Label3.Move(90, 300, 1215, 255);
  Label3.setCaption(QStringLiteral("Volume"));
  placeRow({&CommandLoad2, &CommandAddSong2, &CommandRemove2, &CommandMoveUp2, &CommandMoveDown2, &CommandSave2},
           {1380, 2604, 3828, 5052, 6276, 7500}, 300, 1155, 255);
  placeRow({&CommandPlay2, &CommandPause2, &CommandStop2, &CommandRewind2, &CommandForward2},
           {1380, 2604, 3828, 5052, 6276}, 2280, 1155, 255);
  placeRow({&CommandPrev2, &CommandNext2}, {7920, 8340}, 2280, 375, 255);
  const std::pair<CommandButton*, const char*> captions[] = {
      {&CommandLoad2, "Load"}, {&CommandAddSong2, "Add song"}, {&CommandRemove2, "Remove"},
      {&CommandMoveUp2, "Move up"}, {&CommandMoveDown2, "Move down"}, {&CommandSave2, "Save"},
      {&CommandPlay2, "Play"}, {&CommandPause2, "Pause"}, {&CommandStop2, "Stop"},
      {&CommandRewind2, "Rewind"}, {&CommandForward2, "Forward"}, {&CommandPrev2, "<"}, {&CommandNext2, ">"}};
  for (auto [button, caption] : captions) button->setCaption(QString::fromLatin1(caption));
  SliderVolume2.Move(60, 600, 555, 2055);
  SliderVolume2.setOrientation(ccOrientationVertical);
  SliderVolume2.setMin(0);
  SliderVolume2.setMax(100);
  // Zero is full volume here because the handler subtracts the value from 100; NCTSliderA21 starts
  // at 100 for the same loudness.
  SliderVolume2.setValue(0);
  PictureWaveform2.Move(720, 600, 495, 1935);
  PictureWaveform2.setBackColor(vbBlack);
  ListView2.Move(1380, 600, 7335, 1575);
  LabelPosition2.Move(7440, 2280, 495, 255);
  LabelPosition2.setCaption(QStringLiteral("."));
  LabelPosition2.setAlignment(vbCenter);
  // Both lists get their columns here, ListView1 included, so it depends on designPanel2 as well.
  // RefreshList fills rows in this column order, and Amp3dj1_PlayListItemChanged addresses
  // Duration as 1 and Title as 2.
  for (ListView* list : {&ListView1, &ListView2}) {
    list->AddColumn(QStringLiteral("Index"), 800);
    list->AddColumn(QStringLiteral("Duration"), 1300);
    list->AddColumn(QStringLiteral("Title"), 4350);
    list->setFullRowSelect(true);
    // Keeps the chosen row visible when focus moves to a button, since the buttons act on that
    // row.
    list->setHideSelection(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Form1Form::Form_Load() {
  amp_ = std::make_unique<player::Amp3dj>();
  // Connected before InitPlayers, so that no event raised from there on is missed.
  QObject::connect(amp_.get(), &player::Amp3dj::SoundLoaded, [this](short p, int i) { Amp3dj1_SoundLoaded(p, i); });
  QObject::connect(amp_.get(), &player::Amp3dj::SoundPlaying, [this](short p) { Amp3dj1_SoundPlaying(p); });
  QObject::connect(amp_.get(), &player::Amp3dj::PlayListItemChanged,
                   [this](short p, int i) { Amp3dj1_PlayListItemChanged(p, i); });
  amp_->InitPlayers(2, nullptr, 0, 0, 0, 0);
  amp_->VuMeter().Create(0, PictureWaveform1.widget());
  amp_->VuMeter().Show(0, 1);
  amp_->VuMeter().Create(1, PictureWaveform2.widget());
  amp_->VuMeter().Show(1, 1);
  amp_->PlayListSetOption(0, -1);
  amp_->PlayListSetOption(1, -1);
}

// Destroying amp_ also ends its signal connections, so none of its events can reach the form
// afterwards.
void Form1Form::Form_Unload(int&) { amp_.reset(); }

// ---------------------------------------------------------------------------------------------
// Row and file operations

void Form1Form::LoadList(int16_t Player, ListView& List) {
  // The name is emptied first so that a cancelled dialog can be told from a choice: it leaves the
  // name empty.
  CommonDialog1.setFileName(QString());
  CommonDialog1.setFilter(kListFilter);
  CommonDialog1.setFilterIndex(1);
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  // A failed load returns with the rows untouched. A cancelled one still goes on to RefreshList,
  // which shows the same items but clears the selection.
  if (!path.isEmpty() && amp_->PlayListLoad(Player, path, 1) != 0) {
    MsgBox(QStringLiteral("Error loading playlist"), vbOKOnly);
    return;
  }
  RefreshList(Player, List);
}

void Form1Form::SaveList(int16_t Player, ListView&) {
  CommonDialog1.setFileName(QString());
  CommonDialog1.setFilter(kSaveFilter);
  CommonDialog1.setFilterIndex(1);
  // An existing file is replaced only when the user says so.
  CommonDialog1.setFlags(cdlOFNOverwritePrompt);
  if (!CommonDialog1.ShowSave()) return;
  const QString path = CommonDialog1.FileName();
  if (path.isEmpty()) return;
  // The chosen filter decides the format, not the extension typed: filter 1 (M3U) gives 0 and
  // filter 2 (PLS) gives 1.
  const int format = CommonDialog1.FilterIndex() - 1;
  if (amp_->PlayListSave(Player, path, format) != 0) MsgBox(QStringLiteral("Error saving playlist"), vbOKOnly);
}

// Rebuilds all rows from the player's playlist and leaves none selected. AddSong and MoveSong
// select a row again afterwards; LoadList and RemoveSong don't.
void Form1Form::RefreshList(int16_t Player, ListView& List) {
  List.ClearItems();
  const int n = amp_->PlayListGetCount(Player);
  QList<QStringList> rows;
  rows.reserve(n);
  for (int i = 0; i < n; ++i) rows << QStringList{QString::number(i + 1), durationText(Player, i), titleText(Player, i)};
  List.AddRows(rows);
  List.setSelectedItem(ListItem());
}

QString Form1Form::durationText(int16_t Player, int i) {
  return amp_->PlayListGetItemString(Player, int16_t(i), player::FieldDuration);
}

// An item with no title shows its name instead, so the Title column is not left blank just because
// a file carries no title.
QString Form1Form::titleText(int16_t Player, int i) {
  const QString title = amp_->PlayListGetItemString(Player, int16_t(i), player::FieldTitle);
  return title.isEmpty() ? amp_->PlayListGetItemString(Player, int16_t(i), player::FieldName) : title;
}

// A loaded list's item got its file's title and duration: its row shows them.
void Form1Form::Amp3dj1_PlayListItemChanged(int16_t Player, int Index) {
  ListView& list = Player == 0 ? ListView1 : ListView2;
  // An item that has no row yet is skipped. Nothing is lost, as RefreshList reads the same texts
  // when it makes the row.
  if (Index >= list.ItemCount()) return;
  ListItem row = list.Item(Index + 1);
  row.setSubItems(1, durationText(Player, Index));
  row.setSubItems(2, titleText(Player, Index));
}

void Form1Form::AddSong(int16_t Player, ListView& List) {
  CommonDialog1.setFileName(QString());
  CommonDialog1.setFilter(songFilter());
  CommonDialog1.setFilterIndex(1);
  // The dialog is shared, and SaveList leaves its overwrite prompt flag set, which has no place
  // when opening a song.
  CommonDialog1.setFlags(0);
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  if (!path.isEmpty()) {
    // At the selected row's place; with rows but none selected, at the end.
    const int selected = selectedIndex(List);
    // With five rows and the third selected, the position is 2 and the old third row moves down;
    // with none selected it is 5, the end. The new row is then selected, so a second song added
    // straight away lands above the first.
    const int position = List.ItemCount() == 0 ? 0 : selected >= 0 ? selected : List.ItemCount();
    amp_->PlayListInsertItem(Player, path, int16_t(position));
    RefreshList(Player, List);
    selectItem(List, position);
  }
  List.SetFocus();
}

void Form1Form::RemoveSong(int16_t Player, ListView& List) {
  const int p = selectedIndex(List);
  // RefreshList clears the selection after a removal, so a second click on Remove stops here until
  // the user picks another row.
  if (List.ItemCount() == 0 || p < 0) return;
  amp_->PlayListRemoveItem(Player, int16_t(p));
  RefreshList(Player, List);
  List.SetFocus();
}

// A Direction of -1 moves up and any other value moves down; the Move Down buttons pass 0. The
// selection follows the song, so repeated clicks carry it along until it reaches the first or last
// row, where only the focus changes.
void Form1Form::MoveSong(int16_t Player, ListView& List, int16_t Direction) {
  const int p = selectedIndex(List);
  if (List.ItemCount() == 0 || p < 0) return;
  const bool up = Direction == -1;
  if ((up && p == 0) || (!up && p == List.ItemCount() - 1)) {
    List.SetFocus();
    return;
  }
  const int to = up ? p - 1 : p + 1;
  amp_->PlayListMoveItem(Player, int16_t(p), int16_t(to));
  RefreshList(Player, List);
  selectItem(List, to);
  List.SetFocus();
}

// Does not touch the rows itself: the highlight follows from Amp3dj1_SoundLoaded.
void Form1Form::PlaySelected(int16_t Player, ListView& List) {
  const int p = selectedIndex(List);
  if (List.ItemCount() > 0 && p >= 0) amp_->PlayListPlayItem(Player, int16_t(p));
}

// Previous and next are left to the player and ignore the selected row.
void Form1Form::PlayPrevious(int16_t Player) { amp_->PlayListPrevious(Player); }

void Form1Form::PlayNext(int16_t Player) { amp_->PlayListNext(Player); }

// ---------------------------------------------------------------------------------------------
// Transport, events and the position timer

void Form1Form::PauseToggle(int16_t Player, CommandButton& Pause) {
  // Status 0 has nothing to pause, and 2 means paused, so the click resumes.
  const int s = amp_->GetPlayerStatus(Player);
  if (s == 0) return;
  if (s == 2) {
    amp_->ResumeSound(Player);  // the playing event puts the caption back
    return;
  }
  amp_->PauseSound(Player);
  Pause.setCaption(QStringLiteral("Resume"));
}

// Keeps the selection on the loaded item. A change of song therefore also changes the row that
// Remove and the Move buttons act on.
void Form1Form::Amp3dj1_SoundLoaded(short Player, int Index) {
  ListView& list = Player == 0 ? ListView1 : ListView2;
  selectItem(list, Index);
  list.SetFocus();
}

// Resets the caption however playing began, so a song started while another was paused doesn't
// leave "Resume" on the button.
void Form1Form::Amp3dj1_SoundPlaying(short Player) {
  (Player == 0 ? static_cast<CommandButton&>(CommandPause1) : CommandPause2).setCaption(QStringLiteral("Pause"));
}

void Form1Form::showPosition(int16_t Player, Label& Position) {
  // The narrowing to 16 bits suits percentages only; in milliseconds a position past 32767, about
  // 33 seconds, would not fit. Call this only while Timer1_Timer has the unit set to percent. A
  // negative position shows as "0%".
  const auto p = int16_t(amp_->GetPosition(Player));
  Position.setCaption(p < 0 ? QStringLiteral("0%") : QString::number(p) + QLatin1Char('%'));
}

void Form1Form::Timer1_Timer() {
  // The unit belongs to amp_ as a whole, not to one player, so it is switched once around both
  // labels and then set to milliseconds. Without that last step, later position calls would work
  // in percent.
  amp_->setPositionUnit(player::Amp3dj::UnitPercent);
  showPosition(0, LabelPosition1);
  showPosition(1, LabelPosition2);
  amp_->setPositionUnit(player::Amp3dj::UnitMilliseconds);
}

}  // namespace ulbrane
