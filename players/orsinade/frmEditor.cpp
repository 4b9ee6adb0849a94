// The window's frame: design, start-up, the title strip's buttons and the shut-down.
#include "players/orsinade/frmEditor.h"

#include "components/player/Amp3djErrors.h"
#include "platform/core/Paths.h"
#include "platform/ui/Icons.h"
#include "players/orsinade/Declares.h"
#include "shared/UnloadAll.h"
#include "shared/frnAbout.h"

#include <QFile>
#include <QPainter>
#include <algorithm>

namespace orsinade {

namespace {

constexpr uint32_t kGrey = RGB(128, 128, 128);
constexpr uint32_t kLightGrey = RGB(224, 224, 224);
// Design opens the window with the first height; Button4_Click returns from the compact view to
// the second, which is 75 more.
constexpr int kFullHeightAtStart = 9240;
constexpr int kFullHeight = 9315;
constexpr int kCompactHeight = 3740;
// The compact deck ends right under the BPM label, at 2400 + 255 = 2655, so the sliders and the
// equalizer are cut off. The full fader ends level with the equalizer bands: 360 + 5340 = 4320 +
// 1380 = 5700.
constexpr int kDeckFull = 5775, kDeckCompact = 2655;
constexpr int kFaderFull = 5340, kFaderCompact = 2100;
constexpr int kRetries = 3;

void styleLabel(Label& l, const QString& caption, int left, int top, int width, int height = 255) {
  l.Move(left, top, width, height);
  l.setCaption(caption);
  l.setBackStyle(vbTransparent);
  l.setForeColor(kLightGrey);
}

}  // namespace

// Connects the handlers once for the lifetime of the form object; positions, captions and start
// values are left to Design, and the players to Form_Load.
frmEditorForm::frmEditorForm() : Form("frmEditor") {
  Button6.Click = [] {
    // The texts are set before each Show, as the about box is a shared form that knows nothing of
    // this program.
    frnAbout->setTexts(AboutTexts::load(QStringLiteral("Orsinade Tune Player v8.1")));
    frnAbout->Show();
  };
  Button4.Click = [this] { Button4_Click(); };
  Button2a.Click = [this] { setWindowState(vbMinimized); };
  Button1.Click = [this] { Button1_Click(); };

  BtnAddPL1.Click = [this] { BtnAddPL1_Click(); };
  Button2.Click = [this] { BrowseForFolder(hWnd(), QStringLiteral("Please select the folder...")); };
  BtnRemPL1.Click = [this] { BtnRemPL1_Click(); };
  BtnEnh1.Click = [this] { BtnEnh1_Click(); };
  BtnList1Load.Click = [this] { BtnList1Load_Click(); };
  BtnList1Save.Click = [this] { BtnList1Save_Click(); };
  BtnLoadDeckA.Click = [this] { LoadInDeck(0); };
  BtnLoadDeckB.Click = [this] { LoadInDeck(1); };
  BtnStartFading.Click = [this] { BtnStartFading_Click(); };
  Button5.Click = [this] { Button5_Click(); };
  GSlider17.ValueChanged = [this] { setFadeTimes(); };
  // 17 is the value that designLowerPanel gives the fader, so a click on the label restores the
  // default.
  Label20.Click = [this] { GSlider17.setValue(17); };
  GSlider_VolMonitor.ValueChanging = [this](int) { Volume_ValueChanging(2, GSlider_VolMonitor); };
  wireDeck(0);
  wireDeck(1);
  for (int b = 0; b < 7; ++b) {
    // Each band has two stored sliders. Change and Scroll both lead to applyBand with the band b
    // and the index i of the slider that moved, so dragging takes effect as well as setting a
    // value.
    stored(b).bind(&Slider::Change, [this, b](int i) { applyBand(b, i); });
    stored(b).bind(&Slider::Scroll, [this, b](int i) { applyBand(b, i); });
  }
  TimerMasterVolume.Tick = [this] { TimerMasterVolume_Timer(); };
  Timer1.Tick = [this] { setFadeTimes(); };

  // The control outlives every load of the window; its events reach a loaded window only.
  auto on = [this](auto signal, auto handler) {
    // One generic helper fits signals with different arguments, since the lambda forwards whatever
    // the signal carries. Loaded() is asked at each event, not at connection time, so the same
    // connections serve every later load of the window.
    QObject::connect(&DJC, signal, &DJC, [this, handler](auto... args) {
      if (Loaded()) (this->*handler)(args...);
    });
  };
  on(&player::Amp3dj::SoundLoaded, &frmEditorForm::DJC_SoundLoaded);
  on(&player::Amp3dj::DurationAvailable, &frmEditorForm::DJC_DurationAvailable);
  on(&player::Amp3dj::BpmAvailable, &frmEditorForm::DJC_BpmAvailable);
  on(&player::Amp3dj::PlayListItemChanged, &frmEditorForm::DJC_PlayListItemChanged);
  on(&player::Amp3dj::SoundPlaying, &frmEditorForm::DJC_SoundPlaying);
  on(&player::Amp3dj::SoundStopped, &frmEditorForm::DJC_SoundStopped);
  on(&player::Amp3dj::SoundDone, &frmEditorForm::DJC_SoundDone);
  on(&player::Amp3dj::VolumeChanging, &frmEditorForm::DJC_VolumeChanging);
  // Both settled signals share one handler.
  on(&player::Amp3dj::VolumeSettled1, &frmEditorForm::DJC_VolumeSettled);
  on(&player::Amp3dj::VolumeSettled2, &frmEditorForm::DJC_VolumeSettled);
}

frmEditorForm::~frmEditorForm() = default;

// Gathers the controls of one deck under common names, so that code for both decks is written
// once. The result refers to the window's own controls, and what is set through a local Deck
// therefore lasts after it is gone. Index 0 is deck A; any other index gives deck B.
Deck frmEditorForm::deck(int index) {
  if (index == 0)
    return Deck{0, Frame1, Label8, Label9, Label10, LabelBPM1, PictureWaveform1, GSlider1,
                BtnPlay1, BtnPause1, BtnStop1, Command1, BtnRew1, BtnForw1, BtnEffects1,
                LabelTempo1, GSlider_Tempo1, LabelRate1, GSlider_Rate1, Label3, GSlider_Vol1, Label14,
                {&GSlider3, &GSlider4, &GSlider5, &GSlider6, &GSlider7, &GSlider8, &GSlider9}};
  return Deck{1, Frame2, Label8b, Label9b, Label10b, LabelBPM2, PictureWaveform2, GSlider2,
              BtnPlay2, BtnPause2, BtnStop2, Command2, BtnRew2, BtnForw2, BtnEffects2,
              LabelTempo2, GSlider_Tempo2, LabelRate2, GSlider_Rate2, Label4, GSlider_Vol2, Label15,
              {&GSlider10, &GSlider11, &GSlider12, &GSlider13, &GSlider14, &GSlider15, &GSlider16}};
}

// Connects one deck's controls to the handlers that take the deck number. The lambdas capture d
// and not k, because k ends with this method while the handlers live on.
void frmEditorForm::wireDeck(int d) {
  Deck k = deck(d);
  k.play.Click = [this, d] { Play(d); };
  k.pause.Click = [this, d] { Pause(d); };
  k.stop.Click = [this, d] { Stop(d); };
  k.load.Click = [this, d] { LoadInDeck(d); };
  k.rew.Click = [this, d] { Step(d, false); };
  k.forw.Click = [this, d] { Step(d, true); };
  k.effects.Click = [this, d] { BtnEffects_Click(d); };
  k.rate.ValueChanging = [this, d](int value) { Rate_ValueChanging(d, value); };
  k.tempo.ValueChanging = [this, d](int) { Tempo_ValueChanging(d); };
  // The Deck is built again at each event for the same reason. The deck number also serves as the
  // player number, 0 or 1; the monitor volume uses 2.
  k.volume.ValueChanging = [this, d](int) { Volume_ValueChanging(int16_t(d), deck(d).volume); };
  k.bar.ValueCommitted = [this, d] { Bar_ValueCommitted(d); };
  k.rateLabel.Click = [this, d] { resetSlider(d, false); };
  k.tempoLabel.Click = [this, d] { resetSlider(d, true); };
  k.eqLabel.Click = [this, d] { resetBands(d); };
  // The visible bands report to storeBand, whereas applyBand is reached from the stored sliders
  // bound in the constructor. The slider's number b is the same in both.
  for (int b = 0; b < 7; ++b) k.bands[size_t(b)]->ValueChanged = [this, d, b] { storeBand(d, b); };
}

// ---------------------------------------------------------------------------------------------
// Design

void frmEditorForm::Design() {
  setCaption(QStringLiteral("Orsinade Tune Player"));
  setBorderStyle(vbBSNone);
  setClientSize(9036, kFullHeightAtStart);
  setStartUpPosition(vbStartUpScreen);
  setBackColor(kGrey);
  designTitleStrip();
  Frame1f.Move(120, 840, 8775, 8415);
  Frame1f.setCaption(QString());
  Frame1f.setBorderStyle(0);
  Frame1f.setBackColor(kGrey);
  designDeck(0);
  designDeck(1);
  designLowerPanel();
  designHidden();
  TimerMasterVolume.setInterval(500);
  // This timer stays off until Form_Load starts it, while the one that repeats setFadeTimes every
  // 2.5 seconds is enabled right here.
  TimerMasterVolume.setEnabled(false);
  Timer1.setInterval(2500);
  Timer1.setEnabled(true);
}

void frmEditorForm::designTitleStrip() {
  PictureLogo.Move(120, 210, 495, 495);
  PictureLogo.setBackColor(kGrey);
  PictureLogo.setBorderStyle(0);
  styleLabel(Label1, QStringLiteral("Orsinade Tune Player"), 720, 360, 2235);
  Label1.setFontName(QStringLiteral("Arial"));
  Label1.setFontSize(12);
  Label1.setFontBold(true);
  Label1.setFontItalic(true);
  styleLabel(Label7, QStringLiteral("v8.1"), 3000, 435, 495, 195);
  Label7.setFontName(QStringLiteral("Arial"));
  Label7.setFontSize(8.4);
  Label7.setFontBold(true);
  Label7.setFontItalic(true);
  Label2.Move(0, 0, 4695, 105);
  Label2.setCaption(QString());
  Label2.setBackColor(RGB(0, 192, 0));
  Label8a.Move(4560, 0, 4455, 105);
  Label8a.setCaption(QString());
  Label8a.setBackColor(RGB(192, 0, 0));
  const struct {
    SMButton* button;
    const char* caption;
    const char* tip;
    int x;
  } buttons[] = {{&Button6, "?", "About this software", 7440},
                 {&Button4, "-", "Toggle the screen to full (+) or partical (-)", 7800},
                 {&Button2a, "--", "Minimize the screen", 8160},
                 {&Button1, "X", "Quit the program", 8520}};
  for (auto& b : buttons) {
    b.button->Move(b.x, 120, 255, 255);
    // The "-" of Button4 is more than a caption: Button4_Click reads it as the current state. A
    // different text here would make the button do nothing.
    b.button->setCaption(QString::fromLatin1(b.caption));
    b.button->setToolTipText(QString::fromLatin1(b.tip));
    b.button->setBackColor(kGrey);
    b.button->setForeColor(kLightGrey);
    b.button->setBorderColor(vbWhite);
  }
}

// Lays out one deck inside its own frame. Both decks use the same coordinates except for the
// frame's left edge, the transport row and the range of the pitch slider.
void frmEditorForm::designDeck(int d) {
  Deck k = deck(d);
  k.frame.Move(d == 0 ? 0 : 5040, 0, 3615, kDeckFull);
  k.frame.setCaption(d == 0 ? QStringLiteral("Deck A") : QStringLiteral("Deck B"));
  k.frame.setBackColor(kGrey);
  k.frame.setForeColor(kLightGrey);
  styleLabel(k.percent, QStringLiteral("0%"), 120, 240, 735);
  styleLabel(k.length, QStringLiteral("(00:00:000)"), 960, 240, 1695);
  k.length.setAlignment(vbCenter);
  styleLabel(k.title, QStringLiteral("(Empty)"), 120, 480, 3375);
  // Titles can contain an ampersand, which would otherwise be taken as a shortcut mark and not
  // shown.
  k.title.setUseMnemonic(false);
  k.display.Move(240, 720, 3090, 885);
  k.display.setBackColor(vbBlack);
  k.bar.Move(240, 1680, 3180, 180);
  k.bar.setMin(0);
  k.bar.setMax(100);
  k.bar.setValue(0);
  k.bar.setJumpToClick(true);

  // The transport row: deck A play, pause, stop, load (or the steps), effects; deck B mirrored.
  struct Place {
    SMButton* button;
    int a, b, width;
  };
  // a is the left edge in deck A and b the one in deck B, where the groups change sides but play,
  // pause and stop keep their order. The load button and the two step buttons share one space: in
  // deck A load covers 1650 to 2730, rewind starts at 1650 and forward ends at 2220 + 510 = 2730.
  const Place row[] = {{&k.play, 120, 1995, 480},   {&k.pause, 630, 2505, 480}, {&k.stop, 1140, 3015, 480},
                       {&k.load, 1650, 885, 1080},  {&k.rew, 1650, 885, 510},   {&k.forw, 2220, 1455, 510},
                       {&k.effects, 2760, 120, 735}};
  for (const Place& p : row) {
    p.button->Move(d == 0 ? p.a : p.b, 2080, p.width, 255);
    p.button->setBackColor(kLightGrey);
    p.button->setBorderColor(vbWhite);
  }
  k.play.setCaption(QStringLiteral(">"));
  k.pause.setCaption(QStringLiteral("| |"));
  k.stop.setCaption(QStringLiteral("X"));
  k.load.setCaption(QStringLiteral("Load File"));
  k.rew.setCaption(QStringLiteral("<<"));
  k.forw.setCaption(QStringLiteral(">>"));
  k.effects.setCaption(QStringLiteral("Effects"));
  // The step buttons start hidden because the load button occupies their place; the two sets must
  // not be visible together.
  k.rew.setVisible(false);
  k.forw.setVisible(false);
  k.effects.setEnabled(false);

  styleLabel(k.bpm, QStringLiteral(" BPM"), 120, 2400, 3375);
  styleLabel(k.tempoLabel, QStringLiteral("Tempo Rate"), 240, 2640, 3180, 240);
  styleLabel(k.rateLabel, QStringLiteral("Pitch Rate"), 240, 3120, 3180, 240);
  styleLabel(k.volumeLabel, QStringLiteral("Volume"), 240, 3600, 3180, 240);
  for (Label* l : {&k.tempoLabel, &k.rateLabel}) l->setToolTipText(QStringLiteral("click here to return to 0..."));
  const struct {
    NCTSliderB2* slider;
    int top, min, max, value;
  } sliders[] = {{&k.tempo, 2880, -20, 20, 0},
                 {&k.rate, 3360, d == 0 ? -25 : -30, d == 0 ? 25 : 30, 0},
                 {&k.volume, 3840, 0, 100, 50}};
  // The design volume of 50 is only a first value, as Form_Load raises both decks to 100.
  for (auto& s : sliders) {
    s.slider->Move(240, s.top, 3180, 180);
    s.slider->setMin(s.min);
    s.slider->setMax(s.max);
    s.slider->setValue(s.value);
  }

  styleLabel(k.eqLabel, QStringLiteral("Equalizer:"), 240, 4080, 1095, 240);
  k.eqLabel.setToolTipText(QStringLiteral("Click here to set values to default..."));
  for (int b = 0; b < 7; ++b) {
    GSlider& s = *k.bands[size_t(b)];
    // The bands stand 480 apart: the first at 360, the seventh at 360 + 2880 = 3240, ending at
    // 3390 within the frame's width of 3615.
    s.Move(360 + 480 * b, 4320, 150, 1380);
    s.setOrientation(ccOrientationVertical);
    s.setMin(-15);
    s.setMax(15);
    s.setValue(0);
  }
}

void frmEditorForm::designLowerPanel() {
  styleLabel(Label20, QStringLiteral("Fader Setting"), 3675, 120, 1335);
  Label20.setAlignment(vbCenter);
  GSlider17.Move(4320, 360, 375, kFaderFull);
  GSlider17.setOrientation(ccOrientationVertical);
  GSlider17.setMin(5);
  GSlider17.setMax(30);
  GSlider17.setValue(17);

  // Tag panel.
  styleLabel(Label11, QStringLiteral("Embedded Audio ID Tags"), 720, 5880, 2055);
  Label11.setAlignment(vbCenter);
  // The rows do not follow the numbers of the value labels: lblTag4 is in the third row and
  // lblTag3 in the fourth. Code that fills them must go by the caption beside each label.
  const struct {
    Label *caption, *value;
    const char* text;
    int top, width;
  } tags[] = {{&Label13, &lblTag1, "Tittle:", 6120, 2520},
              {&Label16, &lblTag2, "Artist:", 6360, 2520},
              {&Label18, &lblTag4, "Gerne:", 6600, 2520},
              {&Label17, &lblTag3, "Year:", 6840, 2400}};
  for (auto& t : tags) {
    styleLabel(*t.caption, QString::fromLatin1(t.text), 120, t.top, 495);
    styleLabel(*t.value, QString(), 615, t.top, t.width);
    // Tag texts come from the audio files, so an ampersand in them must appear as it is.
    t.value->setUseMnemonic(false);
  }
  styleLabel(Label19, QStringLiteral("Cover Art:"), 120, 7080, 855);
  Image8.Move(1080, 7080, 1455, 1215);
  Image8.setStretch(true);

  // Master playlist.
  styleLabel(Label5, QStringLiteral("Master Playlist "), 3120, 5880, 2595);
  PlayList1.Move(3120, 6120, 2595, 2130);
  PlayList1.setFontName(QStringLiteral("Arial"));
  PlayList1.setFontSize(8.4);
  PlayList1.setBackColor(kLightGrey);
  PlayList1.setForeColor(vbBlack);
  styleLabel(Label6, QStringLiteral("Playlist Actions"), 5880, 5880, 2775);
  // Two columns start at 5880 and 7320. The wide buttons span both, since 7320 + 1335 - 5880 =
  // 2775.
  const struct {
    CommandButton* button;
    const char* caption;
    int x, y, width;
  } buttons[] = {{&BtnAddPL1, "Add File", 5880, 6120, 1335},
                 {&Button2, "Add Folder", 5880, 6480, 1335},
                 {&BtnRemPL1, "Remove", 5880, 6840, 1335},
                 {&BtnList1Load, "Load List", 7320, 6120, 1335},
                 {&BtnEnh1, "Clear List", 7320, 6480, 1335},
                 {&BtnList1Save, "Save List", 7320, 6840, 1335},
                 {&BtnLoadDeckA, "Load in Deck A", 5880, 7200, 1335},
                 {&BtnLoadDeckB, "Load in Deck B", 7320, 7200, 1335},
                 {&BtnStartFading, "<<<- Fade Now ->>>", 5880, 7560, 2775},
                 {&Button5, "<<<- Auto Fade Mode ->>>", 5880, 7920, 2775}};
  for (auto& b : buttons) {
    b.button->Move(b.x, b.y, b.width, 255);
    b.button->setCaption(QString::fromLatin1(b.caption));
    b.button->setBackColor(kLightGrey);
  }
}

// Sets up controls that work without being seen. Their tops, from 9600 down, lie below even the
// full window height of 9315, so a taller window would uncover those that are not hidden as well.
// Form_Load still needs PictureMonitor as the target of the third spectrum.
void frmEditorForm::designHidden() {
  PictureMonitor.Move(0, 9600, 495, 495);
  PictureMonitor.setVisible(false);
  GSlider_VolMonitor.Move(0, 10200, 3180, 180);
  GSlider_VolMonitor.setToolTipText(QStringLiteral("Volume"));
  GSlider_VolMonitor.setMin(0);
  GSlider_VolMonitor.setMax(100);
  GSlider_VolMonitor.setValue(50);
  Frame4.Move(0, 10500, 3600, 1500);
  for (int b = 0; b < 7; ++b)
    for (int i = 0; i < 2; ++i) {
      Slider& s = stored(b)[i];
      // The two sliders of a band stand one above the other; the lower one ends at 120 + 660 + 615
      // = 1395, inside the frame's height of 1500.
      s.Move(120 + 480 * b, 120 + 660 * i, 255, 615);
      s.setOrientation(ccOrientationVertical);
      s.setMin(-15);
      s.setMax(15);
      s.setValue(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

void frmEditorForm::Form_Load() {
  // The title keeps its whole text in whatever face stands in for Arial, the version beside it.
  Label1.setWordWrap(false);
  Label1.setAutoSize(true);
  // The version label moves only when the title needs the room. A title 2235 wide gives 720 + 2235
  // + 60 = 3015, while one 2100 wide gives 2880 and the label stays at 3000.
  Label7.setLeft(std::max(3000, Label1.Left() + Label1.Width() + 60));
  enableDragMove();
  // A window without a border has no title bar to drag, and a press on one of these controls would
  // not reach the window itself, so each is made a handle too.
  for (Control* c : std::initializer_list<Control*>{&Frame1f, &Label1, &Label7, &Label2, &Label8a})
    enableDragMove(*c);
  PictureLogo.Draw([](QPainter& p) { suiteIcon(QStringLiteral("play")).paint(&p, QRect(4, 4, 25, 25)); });

  GSlider_Vol1.setValue(100);
  GSlider_Vol2.setValue(100);
  GSlider_VolMonitor.setValue(100);
  TimerMasterVolume.setEnabled(true);
  m_selOutputMaster = 0;
  // Reset on every load and set only after InitPlayers succeeds, so each early return below leaves
  // it false.
  playersReady_ = false;

  if (DJC.GetOutputDeviceCount() <= 0) {
    MsgBox(QStringLiteral("No sound card detected - the program cannot execute."), vbOKOnly, kProgramTitle);
    // The window unloads itself from within its own load, so nothing after this may run.
    Unload();
    return;
  }
  // A card that is not ready is tried again, at most three times in all; after that the window
  // opens without players.
  for (int attempt = 1;; ++attempt) {
    Screen::setMousePointer(vbHourglass);
    const int16_t made =
        DJC.InitPlayers(7, window(), m_selOutputMaster, m_selOutputMaster, m_selOutputMonitor, 0);
    // The normal pointer returns before any error box appears, and on success as well as on
    // failure.
    Screen::setMousePointer(vbDefault);
    if (made != 0) break;
    const auto code = int16_t(DJC.GetLastErrorCode());
    ShowPlayerError(code);
    // Each failed try shows its message. With ErrSoundCardNotCompatible tries 1 and 2 go round
    // again and try 3 returns; any other code returns after the first. The spectrum, fader and
    // trigger set-up below is then skipped.
    if (code != player::ErrSoundCardNotCompatible || attempt >= kRetries) return;
  }
  playersReady_ = true;

  // Each player draws into a picture of its own: 0 and 1 into the decks' displays, 2 into the
  // hidden monitor picture.
  DJC.Spectrum().Create(0, PictureWaveform1.widget());
  DJC.Spectrum().Create(1, PictureWaveform2.widget());
  DJC.Spectrum().Create(2, PictureMonitor.widget());
  for (int16_t p = 0; p < 3; ++p) DJC.Spectrum().Show(p, -1);
  DJC.PreparePlayer(2);
  DJC.Fader().Init(0, 0, 1);
  // The trigger position follows the control's current unit. It is switched to percent so that 90
  // means 90 percent of a track of whatever length, then put back, because other position calls
  // depend on the same setting.
  const int16_t unit = DJC.PositionUnit();
  DJC.setPositionUnit(player::Amp3dj::UnitPercent);
  DJC.SetPositionTrigger(0, 0, 90);
  DJC.SetPositionTrigger(1, 0, 90);
  DJC.setPositionUnit(unit);
  ActiveSoundEditor1.InitEditor(this);

}

// Used only to clear up the scratch picture. The cancel argument is left untouched, so closing is
// not held up here, and a file that does not exist merely makes remove return false.
void frmEditorForm::Form_QueryUnload(int&, int) {
  QFile::remove(platform::paths::scratchFile(QStringLiteral("mine.bmp")));
}

// The three players are stopped before the fader that works on them is closed.
void frmEditorForm::Form_Unload(int&) {
  DJC.StopSound(0);
  DJC.StopSound(1);
  DJC.StopSound(2);
  DJC.Fader().Close();
  // The effects dialog keeps a plain pointer to a player control, so it is not left open behind
  // the closed window. It is asked first whether it is loaded, as most sessions may never open it.
  if (FormEffects2.Loaded()) FormEffects2.Unload();
}

// Switches between the full and the compact view, with the button's caption as the only record of
// the state: "-" means full now, "+" compact now. Nothing is moved or hidden; the decks and the
// window just become shorter and cut off what lies below. The new caption is set along with the
// heights so that the two stay in step.
void frmEditorForm::Button4_Click() {
  const QString state = Button4.Caption();
  int deckHeight = 0, faderHeight = 0, windowHeight = 0;
  if (state == QLatin1String("-")) {
    deckHeight = kDeckCompact;
    faderHeight = kFaderCompact;
    windowHeight = kCompactHeight;
    Button4.setCaption(QStringLiteral("+"));
  } else if (state == QLatin1String("+")) {
    deckHeight = kDeckFull;
    faderHeight = kFaderFull;
    windowHeight = kFullHeight;
    Button4.setCaption(QStringLiteral("-"));
  } else {
    // With any other caption the heights would still be 0, so nothing is applied.
    return;
  }
  Frame1.setHeight(deckHeight);
  Frame2.setHeight(deckHeight);
  setHeight(windowHeight);
  GSlider17.setHeight(faderHeight);
}

void frmEditorForm::Button1_Click() {
  // Hiding comes first, so the window leaves the screen at once while the forms are still being
  // unloaded.
  Hide();
  unloadAllForms();
}

}  // namespace orsinade
