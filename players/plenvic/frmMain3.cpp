/*
 * Runs a one-window sound player: control events become calls on player 0, and the player's
 * signals change the controls. The constructor ties events to handlers, the design methods place
 * the controls, and Form_Load creates the player, so handlers that use amp_ need a loaded window.
 * Playing starts from the name selected in List2, takes the entry of the same number in List1 and
 * hands it to PlaySelectedPath. Presets and resets just move the band sliders; band_Change sends
 * the negated position on as the gain.
 */
#include "players/plenvic/frmMain3.h"

#include "platform/core/SettingsStore.h"
#include "players/plenvic/ListFile.h"
#include "players/plenvic/PresetsFile.h"
#include "shared/FolderUtil.h"
#include "shared/modPath.h"

#include <QLocale>
#include <QPixmap>

namespace plenvic {

namespace {

// With these flags a choice of several files comes back as one string, the folder and then the
// bare names with a NUL between them. AddSongFiles depends on that form when it splits the result.
constexpr int kListEditingFlags = 0x280200;  // several files, explorer style, long names
const QString kSettingsKey = QStringLiteral("SOFTWARE\\AudioSuite\\Plenvic");
// Filters are pairs of a description and its patterns, parted by bars. FilterIndex counts the
// pairs from 1, so SavePlayListFile starts on M3U.
const QString kListSaveFilter = QStringLiteral("M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls");
const QString kListOpenFilter = QStringLiteral(
    "Playlist formats (*.m3u;*.pls)|*.m3u;*.pls|M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls|"
    "All files (*.*)|*.*");
// Six filters, joined exactly as the window always had them.
const QString kSongFilter = QStringLiteral(
    "Supported sound formats (*.mp3;*.mp2;*.wav;*.ogg;*.wma;*.flac)|"
    "*.mp3;*.mp2;*.wav;*.ogg;*.wma;*.flac|"
    "MP3 and MP2 sounds (*.mp3;*.mp2)|*.mp3;*.mp2|"
    "WAV sounds (*.wav)|*.wav|"
    "OGG Vorbis sounds (*.ogg)|*.ogg|"
    "Windows Media sounds (*.wma|*.wma|"
    "FLAC (*.flac|*.flac");

// A folder such as C:/Music gets its slash, while a drive root such as C:/ already ends in one and
// is returned as it is.
QString withSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// An empty tip leaves the button's tooltip untouched, so the caption-only buttons of designList
// can omit it.
void styleButton(SMButton& b, const QString& caption, const QString& tip = {}) {
  b.setCaption(caption);
  if (!tip.isEmpty()) b.setToolTipText(tip);
  b.setFontName(QStringLiteral("MS Sans Serif"));
  b.setFontSize(8.25);
}

}  // namespace

frmMain3Form::frmMain3Form() : Form("frmMain3") {
  // Transport.
  Button1.Click = [this] { Button1_Click(); };
  // A double click plays by the same route as Button1, including the step that selects the
  // matching path.
  List2.DblClick = [this] { Button1_Click(); };
  Button11.Click = [this] { PlayPrevious(); };
  Button16.Click = [this] { PlayNext(); };
  List2.KeyPress = [this](int& KeyAscii) { List2_KeyPress(KeyAscii); };
  CommandPause.Click = [this] { CommandPause_Click(); };
  CommandStop.Click = [this] { CommandStop_Click(); };
  TimerPosition.Tick = [this] { TimerPosition_Timer(); };
  // The slider's moves by mouse, key or click all count.
  SliderVolume2.Scroll = [this] { SliderVolume2_Scroll(); };
  SliderVolume2.Change = [this] { SliderVolume2_Scroll(); };
  Label3.Click = [this] { Label3_Click(); };
  Button5.Click = [this] { Button5_Click(); };

  // Lists.
  CommandAddSong1.Click = [this] { AddSongFiles(); };
  CommandAddFolder.Click = [this] { AddFolderFiles(); };
  CommandRemove1.Click = [this] { CommandRemove1_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  Button7.Click = [this] { Button7_Click(); };
  Button8.Click = [this] { Button8_Click(); };
  List2.Click = [this] { List2_Click(); };
  Button3.Click = [this] { SavePlayListFile(); };
  Button4.Click = [this] { LoadPlayListFile(); };

  // Shaping: the bands follow a drag; tempo, rate and pitch only its end.
  for (int k = 0; k < 7; ++k) {
    // k is captured by value, so each handler keeps its own band number after the loop ends. The
    // int argument is the index inside the control array and is ignored, as each band's array has
    // the single element 0.
    bandArray(k).bind(&Slider::Change, [this, k](int) { band_Change(k); });
    bandArray(k).bind(&Slider::Scroll, [this, k](int) { band_Change(k); });
  }
  // The number goes unchanged to DmoEffectEnable. Together with the captions set in designShaping
  // it makes 0 chorus, 3 echo, 4 flanger and 8 reverb, so a caption and its number must be changed
  // together.
  Check14.Click = [this] { effect_Click(Check14, 0); };
  Check15.Click = [this] { effect_Click(Check15, 3); };
  Check13.Click = [this] { effect_Click(Check13, 4); };
  Check16.Click = [this] { effect_Click(Check16, 8); };
  sldTempo.bind(&Slider::Change, [this](int) { sldTempo_Change(); });
  sldRate.bind(&Slider::Change, [this](int) { sldRate_Change(); });
  sldPitch.bind(&Slider::Change, [this](int) { sldPitch_Change(); });
  // A click on the label just moves the slider to zero; the player hears of it through the
  // slider's Change handler.
  LabelTempo2.Click = [this] { sldTempo[1].setValue(0); };
  LabelRate2.Click = [this] { sldRate[1].setValue(0); };
  LabelPitch2.Click = [this] { sldPitch[1].setValue(0); };

  // Presets.
  Combo.Click = [this] { Combo_Click(); };
  Button9.Click = [this] { AddPreset(); };
  Button10.Click = [this] { RemovePreset(); };
}

frmMain3Form::~frmMain3Form() = default;

ControlArray<Slider>& frmMain3Form::bandArray(int k) {
  // The order must match kBandHz and the order of positions in a preset record, because all three
  // are indexed by the same k. There is no range check: k must be 0 to 6.
  ControlArray<Slider>* arrays[] = {&Slider300Hz, &Slider800Hz, &Slider1500Hz, &Slider2500Hz,
                                    &Slider5000Hz, &Slider8000Hz, &Slider12000Hz};
  return *arrays[k];
}

Slider& frmMain3Form::band(int k) { return bandArray(k)[0]; }

// ---------------------------------------------------------------------------------------------
// Design

void frmMain3Form::Design() {
  setCaption(QStringLiteral("Plenvic v2.9"));
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  setMinButton(true);
  // The height of 7155 is what hides List1, which designList places at 7800. A taller window would
  // bring the path pool into view.
  setClientSize(11910, 7155);
  setStartUpPosition(vbStartUpScreen);
  designList();
  designShaping();
  designStatus();
}

void frmMain3Form::designList() {
  styleButton(CommandAddSong1, QStringLiteral("Add File(s)"));
  styleButton(CommandAddFolder, QStringLiteral("Add Folder"));
  styleButton(CommandRemove1, QStringLiteral("Remove File"));
  styleButton(Button2, QStringLiteral("Clear List"));
  styleButton(Button4, QStringLiteral("Load Playlist"));
  styleButton(Button3, QStringLiteral("Save Playlist"));
  styleButton(Button5, QStringLiteral("Membership"), QStringLiteral("Check it out!"));
  // The array order is the order on screen from top to bottom. The last button starts at 480 + 480
  // * 6 = 3360 and ends at 3735, just above Check1 at 3840.
  SMButton* column[] = {&CommandAddSong1, &CommandAddFolder, &CommandRemove1, &Button2, &Button4, &Button3, &Button5};
  for (int i = 0; i < 7; ++i) column[i]->Move(120, 480 + 480 * i, 1335, 375);
  Check1.Move(120, 3840, 1215, 255);
  Check1.setCaption(QStringLiteral("Loop play?"));
  Label9.Move(1560, 240, 2415, 255);
  Label9.setCaption(QStringLiteral("Master Play List: "));
  List2.Move(1560, 480, 5055, 1785);
  List2.setBackColor(vbButtonFace);
  styleButton(Button7, QStringLiteral("\u25B2"), QStringLiteral("Move selected file up..."));
  Button7.Move(6720, 480, 495, 615);
  styleButton(Button8, QStringLiteral("\u25BC"), QStringLiteral("Move selected file down..."));
  Button8.Move(6720, 1680, 495, 615);
  Label12.Move(7320, 240, 2415, 255);
  Label12.setCaption(QStringLiteral("Spectrum Display: "));
  Picture1.Move(7320, 480, 4335, 1815);
  Picture1.setBackColor(vbWindowBackground);
  List1.Move(480, 7800, 1215, 450);  // the path pool, below the client area
}

void frmMain3Form::designShaping() {
  Frame1.Move(1560, 2400, 10215, 3735);
  Frame1.setCaption(QStringLiteral("Effects && Status: "));
  Label2.Move(120, 240, 855, 255);
  Label2.setCaption(QStringLiteral("Volume"));
  SliderVolume2.Move(240, 480, 615, 2715);
  SliderVolume2.setOrientation(ccOrientationVertical);
  SliderVolume2.setMin(0);
  SliderVolume2.setMax(100);
  SliderVolume2.setTickFrequency(10);
  // Position 20 stands for volume 80, since SliderVolume2_Scroll sends 100 minus the position.
  SliderVolume2.setValue(20);
  Label3.Move(1320, 960, 855, 255);
  Label3.setCaption(QStringLiteral("Equalizer"));
  Label3.setToolTipText(QStringLiteral("Click to set equalizer slider values to zero..."));
  LabelPlus.Move(1080, 1260, 255, 255);
  LabelPlus.setCaption(QStringLiteral("+"));
  LabelN.Move(1080, 2160, 255, 255);
  LabelN.setCaption(QStringLiteral("N"));
  LabelMinus.Move(1080, 3060, 255, 255);
  LabelMinus.setCaption(QStringLiteral("-"));
  for (int k = 0; k < 7; ++k) {
    Slider& s = band(k);
    // The seventh slider starts at 1320 + 450 * 6 = 4020 and ends at 4395, which leaves it clear
    // of the effect boxes at 4560.
    s.Move(1320 + 450 * k, 1260, 375, 2055);
    s.setOrientation(ccOrientationVertical);
    // The minimum lies at the top of a vertical slider, beside LabelPlus, so a negative position
    // means a raised band. The range of -15 to 15 is also the one preset positions are clamped to.
    s.setMin(-15);
    s.setMax(15);
    s.setSmallChange(1);
    s.setLargeChange(5);
    s.setTickStyle(sldBoth);
    s.setTickFrequency(3);
    s.setValue(0);
    s.setToolTipText(QStringLiteral("%1 Hz").arg(double(kBandHz[size_t(k)])));
  }
  const std::pair<CheckBox*, const char*> effects[] = {
      {&Check14, "Chorus"}, {&Check15, "Echo"}, {&Check13, "Flanger"}, {&Check16, "Reverb"}};
  for (int i = 0; i < 4; ++i) {
    effects[i].first->Move(4560, 480 + 300 * i, 1215, 255);
    effects[i].first->setCaption(QString::fromLatin1(effects[i].second));
  }
  Label10.Move(5880, 480, 855, 255);
  Label10.setCaption(QStringLiteral("Presets:"));
  Combo.Move(5880, 720, 2295, 315);
  Combo.setStyle(vbComboDropdownList);
  styleButton(Button9, QStringLiteral("Add"), QStringLiteral("Add current EQ values to 'Preset' list..."));
  Button9.Move(5880, 1140, 1095, 315);
  styleButton(Button10, QStringLiteral("Remove"), QStringLiteral("Remove selected ''Preset' from  list..."));
  Button10.Move(7080, 1140, 1095, 315);
  struct Speed { Label* label; const char* caption; Slider* slider; int min, max, ticks; };
  // The arrays sldTempo, sldRate and sldPitch hold one slider each, under index 1 and not 0.
  const Speed speeds[] = {{&LabelTempo2, "Tempo", &sldTempo[1], -90, 90, 10},
                          {&LabelRate2, "Rate", &sldRate[1], -90, 90, 10},
                          {&LabelPitch2, "Pitch", &sldPitch[1], -50, 50, 5}};
  for (int i = 0; i < 3; ++i) {
    const Speed& s = speeds[i];
    s.label->Move(4560 + 1260 * i, 2520, 1215, 255);
    s.label->setCaption(QString::fromLatin1(s.caption));
    s.label->setToolTipText(QStringLiteral("Click to set slider value to zero..."));
    // The third slider starts at 4560 + 1260 * 2 = 7080 and ends at 8295, short of the status
    // labels at 8400.
    s.slider->Move(4560 + 1260 * i, 2760, 1215, 495);
    s.slider->setMin(s.min);
    s.slider->setMax(s.max);
    s.slider->setSmallChange(1);
    s.slider->setLargeChange(1);
    s.slider->setTickFrequency(s.ticks);
    s.slider->setValue(0);
  }
}

void frmMain3Form::designStatus() {
  LabelDuration.Move(8400, 1320, 1575, 255);
  LabelDuration.setCaption(QStringLiteral("Duration: "));
  Performed.Move(8400, 1800, 1575, 255);
  Performed.setCaption(QStringLiteral("Performed:"));
  Position.Move(8400, 2280, 1695, 255);
  Position.setCaption(QStringLiteral("Position:"));
  LabelBPM.Move(8400, 2760, 1215, 255);
  LabelBPM.setCaption(QStringLiteral("BPM: "));
  Label8.Move(1560, 6240, 9015, 255);
  Label8.setBackColor(0x000000FF);
  Label8.setAlignment(vbCenter);
  const std::tuple<SMButton*, const char*, const char*, int> transport[] = {
      {&Button11, "\u25C0\u25C0", "Move selection back one file then play...", 3840},
      {&Button1, "\u25B6", "Play selected...", 4800},
      {&CommandPause, "\u275A\u275A", "Pause/ Continue Playing", 5760},
      {&CommandStop, "\u25A0", "Stop Playing", 6720},
      {&Button16, "\u25B6\u25B6", "Move selection forward one file then play...", 7680}};
  for (const auto& [button, caption, tip, left] : transport) {
    // The captions hold symbols outside Latin-1 and must be read as UTF-8; the tips are plain
    // ASCII.
    styleButton(*button, QString::fromUtf8(caption), QString::fromLatin1(tip));
    button->Move(left, 6480, 735, 615);
  }
  TimerPosition.setInterval(80);
  // The timer stays off until Form_Load has made the player, because its handler uses amp_ without
  // a null check.
  TimerPosition.setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Start-up: the fill of the preset list loads the window first.

void frmMain3Form::Form_Initialize() { FillPresetList(); }

void frmMain3Form::Form_Load() {
  amp_ = std::make_unique<player::Amp3dj>();
  // These connections have no context object, so they last as long as the player itself. They
  // capture this, which is why the player must not outlive the window. They are made before
  // InitPlayers, so signals sent from there on are handled.
  QObject::connect(amp_.get(), &player::Amp3dj::SoundDone, [this](short) { Amp3dj1_SoundDone(); });
  // The list buttons are locked while a sound plays and released when it stops, which keeps the
  // entry numbers steady for Amp3dj1_SoundDone to step through.
  QObject::connect(amp_.get(), &player::Amp3dj::SoundPlaying, [this](short) { setListEditing(false); });
  QObject::connect(amp_.get(), &player::Amp3dj::SoundStopped, [this](short) { setListEditing(true); });
  QObject::connect(amp_.get(), &player::Amp3dj::BpmAvailable, [this](short, float bpm) { Amp3dj1_BpmAvailable(bpm); });
  QObject::connect(amp_.get(), &player::Amp3dj::SoundLoaded, [this](short, int) { Amp3dj1_SoundLoaded(); });
  amp_->InitPlayers(1, nullptr, 0, 0, 0, 0);
  // The spectrum draws into the widget of Picture1, so that control has to exist for as long as
  // the player does.
  amp_->Spectrum().Create(0, Picture1.widget());
  amp_->Spectrum().Show(0, 1);
  amp_->Spectrum().SetBackPicture(0, QPixmap());  // the picture box holds no picture
  amp_->Spectrum().setBackColor(0, int32_t(BackColor()));
  TimerPosition.setEnabled(true);
  // A new player has no equaliser bands yet; clearing the flag makes the first SoundLoaded create
  // them.
  bEqualizer1Created = false;
}

// Destroying the player also drops its signal connections. After this amp_ is null, and Amp3dj1()
// and the handlers that use the player must not be called.
void frmMain3Form::Form_Unload(int&) { amp_.reset(); }

// ---------------------------------------------------------------------------------------------
// Transport

void frmMain3Form::PlaySelectedPath() {
  // The path is taken from the selection of List1, not of List2, so a caller that has just moved
  // the selection in List2 must run SelectPathOfName first.
  const QString path = List1.ListIndex() >= 0 ? List1.Text() : QString();
  amp_->StopSound(0);
  amp_->LoadSound(0, path);
  amp_->PlaySound(0);
  Label8.setCaption(path);
}

// Each name is bound to its own path; with no name selected there is nothing to play.
void frmMain3Form::Button1_Click() {
  if (List2.ListIndex() < 0) return;
  SelectPathOfName();
  PlaySelectedPath();
}

void frmMain3Form::PlayPrevious() {
  const int i = List2.ListIndex();
  if (i < 0) return;
  // The first entry does not wrap to the last: from index 3 it goes to 2, and from 0 it stays at 0
  // and plays that entry again.
  List2.setListIndex(i == 0 ? 0 : i - 1);
  SelectPathOfName();
  PlaySelectedPath();
}

void frmMain3Form::PlayNext() {
  const int n = List2.ListCount();
  if (n == 0) return;
  const int i = List2.ListIndex();
  // The last entry wraps to the first: with five names, index 4 goes to 0. With nothing selected
  // the index is -1, and -1 + 1 also starts at the first name.
  List2.setListIndex(i == n - 1 ? 0 : i + 1);
  SelectPathOfName();
  PlaySelectedPath();
}

void frmMain3Form::Amp3dj1_SoundDone() {
  const int n = List2.ListCount();
  const int i = List2.ListIndex();
  // With three names, index 1 moves on to 2, while at index 2 the test 3 < 3 fails and the end of
  // the list is handled below.
  if (i + 1 < n) {
    List2.setListIndex(i + 1);
    SelectPathOfName();
    PlaySelectedPath();
    return;
  }
  // The list has ended: back to its first name, and again only when "Loop play?" is ticked.
  if (n > 0) {
    List2.setListIndex(0);
    List2.setSelected(0, true);
  }
  amp_->StopSound(0);
  // The test of n keeps an empty list from starting a sound even when the box is ticked.
  if (Check1.Value() == vbChecked && n > 0) {
    SelectPathOfName();
    PlaySelectedPath();
  }
}

void frmMain3Form::List2_KeyPress(int& KeyAscii) {
  // Code 13 is Enter. It plays the path already selected in List1, which List2_Click sets to match
  // the clicked name.
  if (KeyAscii == 13) PlaySelectedPath();
}

void frmMain3Form::CommandPause_Click() {
  // One button serves both ways: status 2 is resumed and status 1 is paused. With other values,
  // such as the 0 that TimerPosition_Timer treats as idle, the click does nothing.
  const int s = amp_->GetPlayerStatus(0);
  if (s == 2)
    amp_->ResumeSound(0);
  else if (s == 1)
    amp_->PauseSound(0);
}

void frmMain3Form::CommandStop_Click() {
  amp_->StopSound(0);
  Label8.setCaption(QString());
}

// Button3 is left out, so the playlist can still be saved during playing. Button7 and Button8 are
// switched on here whatever row is selected, so their handlers check the row themselves.
void frmMain3Form::setListEditing(bool on) {
  for (SMButton* b : {&CommandAddSong1, &CommandAddFolder, &CommandRemove1, &Button2, &Button4, &Button7, &Button8})
    b->setEnabled(on);
}

void frmMain3Form::Amp3dj1_BpmAvailable(float Bpm) {
  // The number has up to seven significant digits and the decimal sign of the default locale, so
  // 128.5 may appear as 128,5.
  LabelBPM.setCaption(QStringLiteral("BPM: ") + QLocale().toString(double(Bpm), 'g', 7));
}

void frmMain3Form::TimerPosition_Timer() {
  // Status 0 blanks the four readings. The tempo reading returns only with the next BpmAvailable
  // signal, as the rest of this handler does not write it.
  if (amp_->GetPlayerStatus(0) == 0) {
    for (Label* l : {&Performed, &Position, &LabelDuration, &LabelBPM}) l->setCaption(QString());
    return;
  }
  // The position unit is a setting of the player, not an argument of the reads. It must be set
  // just ahead of each read: percent for GetPositionFloat here, milliseconds for
  // GetPositionSeparated below.
  amp_->setPositionUnit(player::Amp3dj::UnitPercent);
  if (amp_->GetPlayerStatus(0) != 0) {
    double p = 0;
    amp_->GetPositionFloat(0, p, 0);
    Performed.setCaption(QStringLiteral("Performed: ") + QLocale().toString(p, 'g', 15) + QStringLiteral(" %"));
  }
  LabelDuration.setCaption(QStringLiteral("Duration: ") + amp_->GetDurationString(0));
  amp_->setPositionUnit(player::Amp3dj::UnitMilliseconds);
  Position.setCaption(QStringLiteral("Position: ") +
                      amp_->GetPositionSeparated(0, 1, 1, QStringLiteral(":"), QStringLiteral("."), 3, 1));
}

// The top of the slider (value 0) is full volume.
void frmMain3Form::SliderVolume2_Scroll() {
  // Position 20 gives volume 80 and position 100 gives 0. Scroll and Change both lead here, so the
  // same volume may be sent twice for one move.
  const int v = 100 - SliderVolume2.Value();
  SliderVolume2.setToolTipText(QString::number(v));
  amp_->SetVolumeFloat(0, float(v), 0);
}

void frmMain3Form::Label3_Click() { setBands({0, 0, 0, 0, 0, 0, 0}); }

void frmMain3Form::Button5_Click() {
  platform::SettingsStore::Value address;
  // The page opens only when the setting is read with status Ok and holds more than blanks;
  // otherwise the click does nothing and shows no message.
  if (platform::SettingsStore::instance().value(kSettingsKey, QStringLiteral("MembershipAddress"), address) ==
          platform::SettingsStore::Status::Ok &&
      !address.data.trimmed().isEmpty())
    OpenWebAddress(address.data.trimmed());
}

// ---------------------------------------------------------------------------------------------
// Lists: the names (List2) and their paths (List1) stay parallel.

void frmMain3Form::SelectPathOfName() {
  const int i = List2.ListIndex();
  // A name without a partner in List1 leaves the selection there unchanged.
  if (i >= 0 && i < List1.ListCount()) List1.setListIndex(i);
}

// Both lists must grow together, since nothing but the equal entry number links a name to its
// path. Two files of the same name in different folders therefore stay distinct.
void frmMain3Form::addEntry(const QString& path) {
  List2.AddItem(modPath::ExtractFileName(path));
  List1.AddItem(path);
}

void frmMain3Form::selectFirstName() {
  // An empty list has no entry 0 to select. Otherwise the selection goes back to the top after
  // each addition, even when the list already had entries.
  if (List1.ListCount() == 0) return;
  List1.setListIndex(0);
  List2.setListIndex(0);
}

void frmMain3Form::AddSongFiles() {
  dlg.setFlags(kListEditingFlags);
  // The dialog object is reused, so the name of an earlier choice is cleared first. A cancelled
  // dialog raises no error and is recognised by the empty name below.
  dlg.setFileName(QString());
  dlg.setCancelError(false);
  dlg.setDialogTitle(QStringLiteral("Open ..."));
  dlg.setFilter(kSongFilter);
  dlg.ShowOpen();
  const QString s = dlg.FileName();
  if (s.isEmpty()) return;
  // A string without a NUL is the full path of a single file and goes in as it is.
  if (!s.contains(QChar(0))) {
    addEntry(s);
  } else {
    // The first piece is the folder and the rest are bare names: C:/Music, a.mp3 and b.mp3 add
    // C:/Music/a.mp3 and C:/Music/b.mp3.
    const QStringList pieces = s.split(QChar(0));
    const QString folder = withSeparator(pieces.first());
    for (int i = 1; i < pieces.size(); ++i) addEntry(folder + pieces[i]);
  }
  selectFirstName();
}

void frmMain3Form::AddFolderFiles() {
  const QString folder = FolderUtil::PickFolder(QStringLiteral("Select the folder to add to the list"));
  if (folder.isEmpty()) return;
  for (const QString& path : folderSoundFiles(folder)) addEntry(path);
  selectFirstName();
}

void frmMain3Form::CommandRemove1_Click() {
  // The index is read once, before anything is removed, so that the same entry leaves both lists.
  const int i = List2.ListIndex();
  if (i < 0) return;
  List2.RemoveItem(i);
  if (i < List1.ListCount()) List1.RemoveItem(i);
  // Clearing the selection makes a second click on the button do nothing until another name is
  // chosen.
  List2.setListIndex(-1);
}

void frmMain3Form::Button2_Click() {
  List1.Clear();
  List2.Clear();
}

// The target counts in the list after the entry has been taken out. Moving 0 to 1 in a, b, c
// leaves b, c and puts a back at 1, giving b, a, c. The callers make sure that both indexes are in
// range.
void frmMain3Form::moveName(int from, int to) {
  for (ListBox* list : {&List2, &List1}) {
    const QString t = list->List(from);
    list->RemoveItem(from);
    list->AddItem(t, to);
  }
  // The selection follows the moved name, so repeated clicks carry the same entry further.
  List2.setListIndex(to);
}

void frmMain3Form::Button7_Click() {
  const int i = List2.ListIndex();
  // The first entry, and the -1 of no selection, cannot move up.
  if (i > 0) moveName(i, i - 1);
}

void frmMain3Form::Button8_Click() {
  const int i = List2.ListIndex();
  if (i >= 0 && i < List2.ListCount() - 1) moveName(i, i + 1);
}

void frmMain3Form::List2_Click() {
  SelectPathOfName();
  const int i = List2.ListIndex();
  // In a list of three, row 0 can only go down, row 2 can only go up and row 1 can go both ways.
  Button7.setEnabled(i > 0);
  Button8.setEnabled(i >= 0 && i < List2.ListCount() - 1);
}

void frmMain3Form::SavePlayListFile() {
  // Clearing the old name lets the empty test below recognise a cancelled dialog.
  CommonDialog1.setFileName(QString());
  CommonDialog1.setFilter(kListSaveFilter);
  CommonDialog1.setFilterIndex(1);
  CommonDialog1.setFlags(cdlOFNOverwritePrompt);  // an existing file is replaced only when confirmed
  CommonDialog1.ShowSave();
  const QString path = CommonDialog1.FileName();
  if (path.isEmpty()) return;
  Screen::setMousePointer(vbHourglass);
  QStringList paths;
  for (int i = 0; i < List2.ListCount(); ++i) {
    List2.setListIndex(i);
    paths << (i < List1.ListCount() ? List1.List(i) : QString());
  }
  const bool written = writeListFile(path, paths);
  // The pointer is restored before any message appears, so the hourglass does not stay up while
  // the message waits for an answer.
  Screen::setMousePointer(vbDefault);
  if (!written) MsgBox(QStringLiteral("Cannot write playlist file ") + path, vbOKOnly);
}

void frmMain3Form::LoadPlayListFile() {
  CommonDialog1.setFileName(QString());
  CommonDialog1.setFilter(kListOpenFilter);
  CommonDialog1.setFilterIndex(1);
  CommonDialog1.setFlags(0);
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  if (path.isEmpty()) return;
  Screen::setMousePointer(vbHourglass);
  QStringList lines;
  const bool read = readListFile(path, &lines);
  // The entries go after those already listed; loading a playlist does not clear the list first.
  for (const QString& line : lines) addEntry(line);
  Screen::setMousePointer(vbDefault);
  if (!read) {
    MsgBox(QStringLiteral("Cannot read playlist file ") + path, vbOKOnly);
    return;
  }
  selectFirstName();
}

// ---------------------------------------------------------------------------------------------
// Equaliser, effects, tempo, rate and pitch

void frmMain3Form::band_Change(int k) {
  Slider& s = band(k);
  // The sign turns because the top of the slider is its minimum: position -6 shows and sends a
  // gain of 6. Before the first sound is loaded the bands do not exist yet; Amp3dj1_SoundLoaded
  // then takes the gains from the sliders.
  const int gain = -s.Value();
  s.setToolTipText(QString::number(gain));
  amp_->EqualizerBandSetGainAtFrequency(0, kBandHz[size_t(k)], float(gain));
}

// The bands exist from the first sound loaded on; they start at the gains their sliders show.
void frmMain3Form::Amp3dj1_SoundLoaded() {
  // The bands belong to the player and not to the sound, so later loads must not create them
  // again.
  if (bEqualizer1Created) return;
  for (float hz : kBandHz) amp_->EqualizerBandCreateAtFrequency(0, hz, 12.0f, 0.0f);
  // This carries over a preset or slider move made before the first sound was loaded. The gain is
  // negated just as in band_Change.
  for (int k = 0; k < 7; ++k) amp_->EqualizerBandSetGainAtFrequency(0, kBandHz[size_t(k)], float(-band(k).Value()));
  bEqualizer1Created = true;
}

void frmMain3Form::effect_Click(CheckBox& box, int effect) {
  amp_->DmoEffectEnable(0, int16_t(effect), box.Value() == vbChecked ? 1 : 0);
}

void frmMain3Form::sldTempo_Change() { amp_->SetTempo(0, float(sldTempo[1].Value())); }
void frmMain3Form::sldRate_Change() { amp_->SetPlaybackRate(0, float(sldRate[1].Value())); }
void frmMain3Form::sldPitch_Change() { amp_->SetPitch(0, int16_t(sldPitch[1].Value())); }

// ---------------------------------------------------------------------------------------------
// Presets

void frmMain3Form::setBands(const std::array<int, 7>& positions) {
  // The values are slider positions, not gains. The player is not called here: the gains reach it
  // through the Change handlers of the sliders.
  for (int k = 0; k < 7; ++k) band(k).setValue(positions[size_t(k)]);
}

void frmMain3Form::FillPresetList() {
  const PresetsFile file;
  Combo.Clear();
  // NONE always takes index 0, ahead of the records, so the list is not empty even when the file
  // is missing. Selecting it at the end puts the choice back to no preset.
  Combo.AddItem(QStringLiteral("NONE"));
  for (const PresetRecord& r : file.records()) Combo.AddItem(r.name);
  Combo.setListIndex(0);
}

void frmMain3Form::RefreshPresetList() {
  const PresetsFile file;
  Combo.Clear();
  Combo.AddItem(QStringLiteral("NONE"));
  for (const PresetRecord& r : file.records()) Combo.AddItem(r.name);
  // The file grows at its end, so the last entry is the new one: three records and NONE make four
  // entries, and index 3 is selected.
  Combo.setListIndex(Combo.ListCount() - 1);  // the newest record, the one just added
}

void frmMain3Form::Combo_Click() {
  // NONE is recognised by its text and sets the bands flat; other names are looked up in the file.
  if (Combo.Text() == QLatin1String("NONE"))
    setBands({0, 0, 0, 0, 0, 0, 0});
  else
    ApplyPreset();
}

// Every record of the name is applied in file order: the last one stays.
void frmMain3Form::ApplyPreset() {
  // The file is read again on each use, so the positions are those on disk now and not those from
  // when the list was filled. A missing file or an unknown name leaves the sliders where they are.
  const PresetsFile file;
  if (!file.exists()) return;
  const QString name = Combo.Text();
  for (const PresetRecord& r : file.records())
    if (r.name == name) setBands(r.positions);
}

void frmMain3Form::AddPreset() {
  const QString name = InputBox(QStringLiteral("Enter your preferred name for the Preset..."),
                                QStringLiteral("Preset Name"), QString());
  if (name.isEmpty()) {
    MsgBox(QStringLiteral("Error: no name was entered!"), vbOKOnly);
    return;
  }
  // The record form cannot carry a double quotation mark inside the name.
  if (name.contains(QLatin1Char('"'))) {
    MsgBox(QStringLiteral("Error: the preset name may not contain a double quotation mark!"), vbOKOnly);
    return;
  }
  BandPositions positions{};
  // The raw positions are stored without turning the sign, so setBands can put them back
  // unchanged.
  for (int k = 0; k < 7; ++k) positions[size_t(k)] = band(k).Value();
  const PresetsFile file;
  // Names are not checked for duplicates. A second record of the same name is added at the end;
  // ApplyPreset lets the later one win, and removing the name drops both.
  if (!file.append(name, positions)) {
    MsgBox(QStringLiteral("Cannot write presets file ") + PresetsFile::path(), vbOKOnly);
    return;
  }
  RefreshPresetList();
}

void frmMain3Form::RemovePreset() {
  const QString name = Combo.Text();
  if (MsgBox(QStringLiteral("Are you sure you want to remove the Selected Preset: ") + name + QStringLiteral("?"),
             vbQuestion | vbYesNo, QStringLiteral("Really?")) == vbNo)
    return;
  const PresetsFile file;
  // A missing file counts as nothing to remove and not as a failure.
  if (file.exists() && !file.remove(name))
    MsgBox(QStringLiteral("Cannot write presets file ") + PresetsFile::path(), vbOKOnly);
  // The list is read again even after a failed removal, so it shows what the file really holds,
  // and the choice returns to NONE.
  FillPresetList();
}

}  // namespace plenvic
