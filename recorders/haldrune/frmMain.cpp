// Haldrune's window: layout and tabs, start-up and shut-down, the Configuration tab, the record
// display styles with the View menu, the folder labels and the input refresh.
#include "recorders/haldrune/frmMain.h"

#include "recorders/haldrune/RecorderRules.h"
#include "shared/ConvertChoices.h"
#include "shared/Guarded.h"
#include "shared/UnloadAll.h"
#include "shared/frnAbout.h"

#include <QCoreApplication>

namespace haldrune {

namespace {

const QString kInitError = QStringLiteral(
    "Initialization error; probably one of the output devices is being locked by another application. The "
    "application will now close.");

}  // namespace

// Makes the player and wires the handlers. The recording object is not made here but in startup().
// shaping_ is built on *player_, so the player has to exist first.
frmMainForm::frmMainForm() : Form("frmMain"), player_(std::make_unique<player::Amp3dj>()) {
  // The default way to end the program. Both places in this file that call it test it for empty
  // first, so it can be replaced or cleared.
  endProgram = [] { QCoreApplication::exit(0); };
  shaping_ = std::make_unique<player::Amp3djShaping>(*player_);
  mnuExit.Click = [this] {
    guarded([] {
      if (frnAbout.exists()) frnAbout->Unload();
    });
    Unload();
  };
  mnuConfig.Click = [this] { Button11_Click(); };
  mnuSeklect_File.Click = [this] { Button4_Click(); };
  // The View menu goes through the option buttons: chooseStyle marks the matching option, and the
  // display's style is set by that option's Click handler.
  mnuAnalog.Click = [this] { chooseStyle(mnuAnalog, Option4); };
  mnuFire.Click = [this] { chooseStyle(mnuFire, Option7); };
  mnuGlass.Click = [this] { chooseStyle(mnuGlass, Option8); };
  mnuNormal.Click = [this] { chooseStyle(mnuNormal, Option6); };
  // Style numbers follow the option numbers (Option4 is 0, Option9 is 5), not the order on screen,
  // where Fire stands second but is style 3.
  const std::pair<OptionButton*, int> styles[] = {{&Option4, 0}, {&Option5, 1}, {&Option6, 2},
                                                  {&Option7, 3}, {&Option8, 4}, {&Option9, 5}};
  // The style is copied into the lambda under a new name: C++17 does not allow a structured
  // binding to be captured directly, and the loop variable is gone when the click comes.
  for (const auto& [option, style] : styles) option->Click = [this, s = style] { setStyle(s); };
  // The order must match kOptionRates, since the position in this array is the index handed to
  // setFrequency: F7 is index 6, which is 44100.
  OptionButton* rates[] = {&F1, &F2, &F3, &F4, &F5, &F6, &F7, &F8};
  for (int i = 0; i < 8; ++i) rates[i]->Click = [this, i] { setFrequency(i); };
  P1.Click = [this] { my_channels = 1; };
  P2.Click = [this] { my_channels = 2; };
  Option10.Click = [this] { Option10_Click(); };
  Option14.Click = [this] { Option14_Click(); };
  // Scroll and Change share one handler, which works from the slider's current value, so running
  // it twice for one movement does no harm.
  Slider4.Scroll = [this] { Slider4_Scroll(); };
  Slider4.Change = [this] { Slider4_Scroll(); };
  sldrBitrate.Scroll = [this] { sldrBitrate_Scroll(); };
  sldrBitrate.Change = [this] { sldrBitrate_Scroll(); };
  Command1.Click = [this] { Command1_Click(); };
  Label3.Click = [this] { Label3_Click(); };
  Button11.Click = [this] { Button11_Click(); };
  Timer7.Tick = [this] { Timer7_Timer(); };
  NCTSliderB21.ValueChanging = [this](int v) { Text7.setText(QString::number(v)); };
  NCTSliderB22.ValueChanging = [this](int v) { Text8.setText(QString::number(v)); };
  NCTSliderB23.ValueChanging = [this](int v) { Text9.setText(QString::number(v)); };
  cmbDevInput.Click = [this] { inputLists.deviceClick(); };
  cmbSrcInput.Click = [this] { inputLists.sourceClick(); };
  wireRecorders();
  wirePlayer();
}

frmMainForm::~frmMainForm() = default;

void frmMainForm::Design() {
  setCaption(kCaption);
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  mnuFile.setCaption("File");
  mnuSeklect_File.setCaption("Select file to Play");
  mnuExit.setCaption("Exit");
  mnuConfig.setCaption("Config");
  mnuView.setCaption("View");
  mnuAnalog.setCaption("Analog");
  mnuFire.setCaption("Fire");
  // Agrees with the style that startup() chooses once the player runs.
  mnuFire.setChecked(true);
  mnuGlass.setCaption("Glass");
  mnuNormal.setCaption("Normal");
  setClientSize(7815, 6960);  // after the menus: the menu bar comes on top of it
  designDisplay();
  SSTab1.Move(120, 3000, 7605, 3855);  // its pages place their controls from below the tab row
  // The index counts from 0; startup() opens tab 3, Configuration, by this number, so a reordering
  // here has to be followed there.
  const char* tabs[] = {"Simple Recorder", "Timed Recorder", "Player Equalizer", "Configuration"};
  for (int i = 0; i < 4; ++i) SSTab1.setTabCaption(i, tabs[i]);
  designRecorders();
  designEqualizer();
  designConfiguration();
  designOutOfReach();
  Timer3.setInterval(4000);
  Timer4.setInterval(1000);
  Timer6.setInterval(1000);
  Timer7.setInterval(2000);
  TimerPosition.setInterval(1);
  // Timer7 is the one timer that ticks from the start; the other four have their intervals ready
  // but stay off until they are enabled.
  for (Timer* t : {&Timer3, &Timer4, &Timer6, &TimerPosition}) t->setEnabled(false);
  Timer7.setEnabled(true);
}

void frmMainForm::designDisplay() {
  // The two frames stand side by side: this one ends at 120 + 3615 = 3735, and Frame1 runs from
  // 4080 to 7695, leaving the same margin of 120 to the client width of 7815.
  Frame4.Move(120, 0, 3615, 2625);
  Frame4.setCaption("Record Display: ");
  TimeDisplay3.Move(120, 240, 3375, 360);
  AV3.Move(120, 660, 3375, 1560);
  const std::pair<OptionButton*, const char*> row[] = {
      {&Option4, "Analog"}, {&Option7, "Fire"}, {&Option8, "Glass"}, {&Option6, "Normal"}};
  int left = 120;
  // Steps of 855 put the options at 120, 975, 1830 and 2685; the last ends at 3525, still inside
  // the frame's width of 3615.
  for (const auto& [o, caption] : row) {
    o->Move(left, 2280, 840, 255);
    o->setCaption(caption);
    left += 855;
  }
  Option5.Move(4000, 2280, 840, 255);  // beyond the frame's edge
  Option5.setCaption("Linear");
  // Shares Option5's place outside the frame. Both options keep their Click handlers, and
  // chooseStyle clears them with the rest.
  Option9.Move(4000, 2280, 840, 255);
  Option9.setCaption("Kryptonite");

  Frame1.Move(4080, 0, 3615, 2625);
  Frame1.setCaption("Player: ");
  TimeDisplay.Move(120, 240, 3375, 360);
  Picture2.Move(120, 660, 3375, 1320);
  Picture2.setBackColor(RGB(0, 0, 0));
  const std::tuple<CommandButton*, const char*, const char*> buttons[] = {{&Button4, "Open file", "open"},
                                                                          {&Button1, "Play", "play"},
                                                                          {&Button2, "Pause/ Continue", "pause"},
                                                                          {&Button3, "Stop", "stop"}};
  left = 120;
  // The buttons carry an icon and no caption, so the tooltip is the only text that tells the user
  // what each one does.
  for (const auto& [b, tip, icon] : buttons) {
    b->Move(left, 2100, 450, 375);
    b->setCaption(QString());
    b->setIconName(icon);
    b->setToolTipText(tip);
    left += 540;
  }
  Label20.Move(120, 2700, 1200, 255);
  Label20.setCaption("Input Volume:");
  // Fits the strip between the frames, which end at 2625, and the tabs, which start at 3000: the
  // slider covers 2670 to 2970.
  sldrVolumeInp.Move(1320, 2670, 6300, 300);
  sldrVolumeInp.setMin(0);
  sldrVolumeInp.setMax(65535);
  sldrVolumeInp.setTickStyle(sldNoTicks);
  sldrVolumeInp.setToolTipText("Set input volume");
}

// Lays out both recorder pages from tables, one row per recorder. The two rows get identical
// coordinates, so a change to a number moves the controls of both recorders.
void frmMainForm::designRecorders() {
  struct Target {
    Frame& frame;
    Label& pick;
    TextBox& folder;
    Label& nameLabel;
    TextBox& name;
    const char *tip, *initial;
  };
  // The rows are filled by position, so their order must follow the struct's fields. The initial
  // names differ, which keeps the two recorders from starting with the same file name.
  const Target targets[] = {{Frame2, Command1, Text2, Label1, Text1, "Selexct target folder", "My_Simple_Recording"},
                            {Frame9, Label3, Text6, Label4, Text5, "Select target folder", "My_Timed_Recording"}};
  for (const Target& t : targets) {
    t.frame.Move(120, 60, 5880, 1260);
    t.frame.setCaption("Target path for recording:  ");
    t.pick.Move(120, 300, 1320, 255);
    t.pick.setCaption("Selected Folder:");
    t.pick.setToolTipText(t.tip);
    // Blue marks the label as something to click: its Click handler opens the folder dialog and
    // puts the result into the folder box.
    t.pick.setForeColor(RGB(0, 0, 255));
    t.folder.Move(1440, 270, 4320, 300);
    // The path is not typed here; it comes from the dialog behind the label on the left.
    t.folder.setLocked(true);
    t.folder.setFontBold(true);
    t.nameLabel.Move(120, 660, 1320, 255);
    t.nameLabel.setCaption("File Name:");
    t.name.Move(1440, 630, 4320, 300);
    t.name.setText(t.initial);
  }
  Label5.Move(120, 990, 1320, 255);
  Label5.setCaption("Set time duration:");
  List2.Move(1440, 960, 2040, 315);
  List2.setToolTipText("Set duration of timed recording");

  struct Auto {
    Frame& frame;
    Label &before, &after;
    ComboBox& list;
    NCTAmpBar2& bar;
    Label& level;
    TextBox& status;
    NCTSliderA2& slider;
  };
  // Each row ties one recorder's silence list, meter, level label, status box and slider together;
  // swapping a control between rows would mix up the two recorders.
  const Auto autos[] = {{Frame5, Label9, Label10, List4, meter2, Label13, Text12, B22},
                        {Frame13, Label11, Label12, List3, meter, Label15, Text13, B21}};
  for (const Auto& a : autos) {
    a.frame.Move(120, 1380, 5880, 1920);
    a.frame.setCaption("Auto Stop Function: ");
    a.before.Move(120, 300, 1320, 255);
    a.before.setCaption("Auto stop after:");
    a.list.Move(1440, 270, 1800, 315);
    a.after.Move(3360, 300, 2400, 255);
    a.after.setCaption("of silence detected.");
    a.bar.Move(120, 720, 5640, 240);
    a.bar.setThreshold(80);
    a.level.Move(120, 1080, 1800, 255);
    // The 20 in this caption and the slider's starting value below are separate literals and have
    // to be changed together.
    a.level.setCaption("Silence level: 20");
    a.status.Move(2040, 1050, 3720, 300);
    a.status.setLocked(true);
    a.slider.Move(120, 1440, 5640, 300);
    // The range is set before the value, so that 20 already lies within it when it is assigned.
    a.slider.setMin(0);
    a.slider.setMax(100);
    a.slider.setValue(20);
    a.slider.setTickStyle(sldNoTicks);
    a.slider.setToolTipText("Set silence level");
  }
  const std::tuple<CommandButton*, const char*, int> simple[] = {
      {&BtnEnh17, "Record", 120}, {&Button12, "Pause/ Continue", 960}, {&BtnEnh20, "Stop Recording", 1800}};
  // A step of 840 with a height of 720 leaves a gap of 120 between the buttons.
  for (const auto& [b, tip, top] : simple) {
    b->Move(6240, top, 1200, 720);
    b->setCaption(tip);
    b->setToolTipText(tip);
  }
  // These two take the first two places of the set above; there is no pause button here, so Stop
  // stands at 960.
  Button8.Move(6240, 120, 1200, 720);
  Button8.setCaption("Record");
  Button9.Move(6240, 960, 1200, 720);
  Button9.setCaption("Stop Recording");
}

void frmMainForm::designEqualizer() {
  Label14.Move(120, 60, 1200, 255);
  Label14.setCaption("Equalizer:");
  Label14.setToolTipText("Click here to set EQ values to default...");
  const char* names[] = {"300", "800", "1.5K", "2.5K", "5K", "8K", "12K"};
  // There are seven captions, so kBands must not exceed 7. The last slider starts at 120 + 6 * 480
  // = 3000 and ends at 3420, clear of the volume column at 3600.
  for (int b = 0; b < player::kBands; ++b) {
    Slider& s = bandSlider(b)[0];
    s.Move(120 + b * 480, 360, 420, 2280);
    s.setOrientation(1);
    s.setMin(-15);
    s.setMax(15);
    s.setValue(0);
    s.setTickStyle(sldNoTicks);
    BandLabel[b].Move(120 + b * 480, 2700, 420, 255);
    BandLabel[b].setCaption(names[b]);
  }
  Label19.Move(3600, 60, 840, 255);
  Label19.setCaption("Volume:");
  LabelPlus.Move(3720, 360, 240, 255);
  LabelPlus.setCaption("+");
  SliderVolume1.Move(3600, 600, 420, 1800);
  SliderVolume1.setOrientation(1);
  SliderVolume1.setMin(0);
  SliderVolume1.setMax(100);
  SliderVolume1.setValue(0);
  SliderVolume1.setTickStyle(sldNoTicks);
  LabelMinus.Move(3720, 2460, 240, 255);
  LabelMinus.setCaption("-");
  struct Shaping {
    Label& label;
    Slider& slider;
    const char* caption;
    int range, top;
  };
  // Ranges are symmetric about the starting value 0: tempo and rate run from -90 to 90, pitch from
  // -50 to 50. Note the index: the rate slider is element 1 of its array, the other two are
  // element 0.
  const Shaping rows[] = {{LabelTempo1, sldTempo[0], "Tempo", 90, 120},
                          {LabelRate1, sldRate[1], "Rate", 90, 900},
                          {LabelPitch1, sldPitch[0], "Pitch", 50, 1680}};
  // Each block is 675 high (the slider starts 300 down and is 375 tall), so tops 780 apart leave
  // 105 between blocks.
  for (const Shaping& r : rows) {
    r.label.Move(4440, r.top, 2880, 255);
    r.label.setCaption(r.caption);
    r.label.setToolTipText("Click here to set value to default...");
    r.slider.Move(4440, r.top + 300, 2880, 375);
    r.slider.setMin(-r.range);
    r.slider.setMax(r.range);
    r.slider.setValue(0);
    r.slider.setTickStyle(sldNoTicks);
  }
}

// The choices preset here must agree with the my_ fields that startup() fills: 44100, stereo, 16
// bits and a bit rate of 128. Change a default in both places.
void frmMainForm::designConfiguration() {
  Frame6.Move(120, 60, 5400, 3240);
  Frame6.setCaption("File format/ sample rate: ");
  Frame7.Move(120, 240, 1560, 960);
  Frame7.setCaption("File format: ");
  Option10.Move(120, 300, 1200, 255);
  Option10.setCaption("WAV");
  Option10.setValue(true);
  Option14.Move(120, 600, 1200, 255);
  Option14.setCaption("MP3");
  Frame10.Move(1800, 240, 2040, 1440);
  Frame10.setCaption("Frequency: ");
  // The captions are for display only; the rate comes from the option's index in kOptionRates. The
  // columns are filled row by row, so the F numbers do not run in order on screen.
  const std::pair<OptionButton*, const char*> left[] = {{&F1, "8000"}, {&F5, "11025 "}, {&F2, "16000"}, {&F6, "22050"}};
  const std::pair<OptionButton*, const char*> right[] = {{&F3, "24000"}, {&F4, "32000"}, {&F7, "44100"}, {&F8, "48000"}};
  for (int i = 0; i < 4; ++i) {
    left[i].first->Move(120, 240 + i * 285, 900, 255);
    left[i].first->setCaption(left[i].second);
    right[i].first->Move(1080, 240 + i * 285, 900, 255);
    right[i].first->setCaption(right[i].second);
  }
  F7.setValue(true);
  Frame11.Move(3960, 240, 1320, 960);
  Frame11.setCaption("Channels: ");
  P1.Move(120, 300, 1080, 255);
  P1.setCaption("Mono");
  P2.Move(120, 600, 1080, 255);
  P2.setCaption("Stereo");
  P2.setValue(true);
  // Both frames take the same place, so just one may be visible at a time. WAV is preselected,
  // hence frmBitrate starts hidden; the format options' Click handlers swap them.
  for (Frame* f : {&Frame12, &frmBitrate}) f->Move(120, 1800, 5160, 1320);
  Frame12.setCaption("Sample Rate - WAV only:");
  frmBitrate.setCaption("Bitrate - MP3 only:");
  frmBitrate.setVisible(false);
  Label16.Move(120, 330, 1200, 255);
  Label16.setCaption("Set bit-rate: ");
  Text4.Move(1320, 300, 840, 300);
  Text4.setLocked(true);
  Text4.setFontBold(true);
  Text4.setText("16");
  Slider4.Move(120, 720, 4920, 375);
  Slider4.setMin(1);
  Slider4.setMax(2);
  Slider4.setValue(2);
  Slider4.setToolTipText("Set bit-rate");
  Label17.Move(120, 330, 1200, 255);
  Label17.setCaption("Set bit-rate: ");
  Text3.Move(1320, 300, 840, 300);
  Text3.setLocked(true);
  Text3.setFontBold(true);
  Text3.setText("128");
  sldrBitrate.Move(120, 720, 4920, 375);
  // The slider's value is a position in kMp3BitRates, not a bit rate.
  sldrBitrate.setMin(0);
  sldrBitrate.setMax(14);
  sldrBitrate.setValue(9);
  sldrBitrate.setToolTipText("Set bit-rate");
  Button11.Move(5640, 120, 1800, 720);
  Button11.setCaption("Set Record/ Play Source");
  Button11.setToolTipText("Set record or play source...");
}

// Controls the user cannot reach: beyond the window's right edge, or hidden.
void frmMainForm::designOutOfReach() {
  // Starts at 8400, past the client width of 7815. The controls in this function still work:
  // startup() sets two of the sliders and has the input lists filled.
  Frame8.Move(8400, 120, 3600, 1800);
  Frame8.setCaption("Enable AGC?");
  Option1.Move(120, 240, 840, 255);
  Option1.setCaption("No");
  Option1.setValue(true);
  Option2.Move(1080, 240, 840, 255);
  Option2.setCaption("Yes");
  // Each row gives a slider, the box that mirrors it, its lowest and highest value and its top.
  // The first two sliders get their starting values in startup(), the third gets its value below.
  const std::tuple<NCTSliderA2*, TextBox*, int, int, int> agc[] = {
      {&NCTSliderB21, &Text7, -92, 0, 540}, {&NCTSliderB22, &Text8, -92, 0, 960}, {&NCTSliderB23, &Text9, 2, 10, 1380}};
  for (const auto& [s, box, lo, hi, top] : agc) {
    s->Move(120, top, 2400, 300);
    s->setMin(lo);
    s->setMax(hi);
    box->Move(2640, top, 840, 300);
  }
  NCTSliderB23.setValue(4);
  Frame14.Move(8400, 2040, 3600, 960);
  Frame14.setCaption("Record device: ");
  Frame14.setVisible(false);
  cmbDevInput.setStyle(vbComboDropdownList);
  cmbSrcInput.setStyle(vbComboDropdownList);
  Frame3.Move(8400, 3120, 3600, 960);
  Frame3.setCaption("Target path for recording:  ");
  FileName.setVisible(false);
}

// ---- Start-up and shut-down ----

void frmMainForm::Form_Load() { startup(); }

// Order matters: the recording object comes first, then the defaults and lists, then the player,
// and last the steps that need an input device. A failed player start ends the sequence early.
void frmMainForm::startup() {
  guarded([&] {
    // makeRecord_, when set, supplies the recording object in place of the real one.
    record_ = makeRecord_ ? makeRecord_() : std::make_unique<audio::AudioRecord>();
    // window() is the connection's context: the handler runs in the window's thread, and Qt drops
    // the connection when the window is destroyed.
    QObject::connect(record_.get(), &audio::AudioRecord::Timer, window(),
            [this](qint64 n, int l, int r) { AudioRecord_Timer(n, l, r); });
    QObject::connect(record_.get(), &audio::AudioRecord::EndArrayRecord, window(),
                     [this](int n) { AudioRecord_EndArrayRecord(n); });
    QObject::connect(record_.get(), &audio::AudioRecord::Ended, window(), [this](int r) { AudioRecord_Ended(r); });
    // A plain pointer is passed; record_ stays the owner.
    inputLists.setRecord(record_.get());
  });
  // my_rate is set explicitly next to the option, so it does not depend on setValue raising Click.
  // Index 6 is 44100.
  guarded([&] { F7.setValue(true), setFrequency(6); });
  guarded([&] { P2.setValue(true), my_channels = 2; });
  guarded([&] { SSTab1.setTab(3); });
  guarded([&] {
    List2.Clear();
    for (const QString& d : durationEntries()) List2.AddItem(d);
    // This text is no entry of the list, so durationSeconds gives -1 for it until the user picks a
    // duration.
    List2.setText("Select duration...");
    my_bitrate = 128;
    my_bits = 16;
    for (ComboBox* list : {&List3, &List4}) {
      list->Clear();
      for (const QString& s : silenceEntries()) list->AddItem(s);
      // This is also the list's first entry. silenceMilliseconds turns it into 0, for which
      // silenceStops is false at any count.
      list->setText(kNotSelected);
    }
  });
  // The program has already been told to end, so nothing more is set up.
  if (!startPlayer()) return;
  guarded([&] { chooseStyle(mnuFire, Option7); });
  guarded([&] { SSTab1.setTab(3); });
  // Without a recording object or an input device the rest is skipped; the player is already
  // running by then.
  if (!record_ || record_->DeviceCount() < 1) return;
  guarded([&] { inputLists.ListInputDevices(); });
  guarded([&] { inputLists.ListInputSources(); });
  guarded([&] {
    // Both values lie within the range of -92 to 0 that designOutOfReach() gave these sliders.
    NCTSliderB21.setValue(-40);
    NCTSliderB22.setValue(-10);
  });
}

// Returns false when the players cannot be set up, after telling the user and asking the program
// to end. The default endProgram merely asks the event loop to stop and then returns, so the
// caller has to leave by itself.
bool frmMainForm::startPlayer() {
  if (player_->InitPlayers(2, window(), 0, 0, 0, 0) == 0) {
    MsgBox(kInitError, vbOKOnly | vbCritical, App::Title());
    ended_ = true;
    if (endProgram) endProgram();
    return false;
  }
  guarded([&] {
    player::DisplayObject& spectrum = player_->Spectrum();
    // Created first, since this ties the display of player 0 to Picture2; the colours and Show
    // then refer to the same player number.
    spectrum.Create(0, Picture2.widget());
    spectrum.setForeColor1(0, int32_t(RGB(255, 0, 0)));
    spectrum.setForeColor2(0, int32_t(RGB(0, 255, 0)));
    spectrum.Show(0, -1);
  });
  bPlayerPaused = false;
  player_->setPositionUnit(1);
  player_->SetPlayerOption(0, 5.0);
  bEqualizer1Created = false;
  return true;
}

// Closing stops a running recording first, so that the file is complete.
void frmMainForm::Form_QueryUnload(int&, int) {
  QString notice;
  guarded([&] {
    // An open file counts even when the recorder is not running, and a running recorder even
    // without an open file.
    if (file_.IsOpen() || (record_ && record_->Recording())) notice = finishRecording();
  });
  // Shown after the recording has been finished, because the box waits for the user.
  if (!notice.isEmpty()) MsgBox(notice, vbOKOnly | vbExclamation, App::Title());
  guarded([&] { player_->StopSound(0); });
}

void frmMainForm::Form_Unload(int&) { unloadallforms(); }

void frmMainForm::unloadallforms() {
  // Form_Unload leads here, so unloading the forms could come back to this function. The flag is
  // set before that starts and makes a second call return at once, so endProgram runs once.
  if (closingAll_) return;
  closingAll_ = true;
  // The forms go first; ended_ is set before endProgram is called, as in startPlayer().
  unloadAllForms(this);
  ended_ = true;
  if (endProgram) endProgram();
}

// ---- Configuration ----

void frmMainForm::setFrequency(int option) { my_rate = kOptionRates[size_t(option)]; }

// Swaps which of the two overlapping frames is visible. my_bits and my_bitrate are left alone, so
// each format keeps its setting while its frame is hidden.
void frmMainForm::Option10_Click() {
  frmBitrate.setVisible(false);
  Frame12.setVisible(true);
}

void frmMainForm::Option14_Click() {
  frmBitrate.setVisible(true);
  Frame12.setVisible(false);
}

void frmMainForm::Slider4_Scroll() {
  // my_bits is the value that counts; the tooltip and the locked box are both written from it, so
  // the three cannot drift apart.
  my_bits = wavBitsAt(Slider4.Value());
  Slider4.setToolTipText(bitTip(my_bits));
  Text4.setText(QString::number(my_bits));
}

void frmMainForm::sldrBitrate_Scroll() {
  // The clamp keeps the index within the 15 positions of the slider; a negative value cast to
  // size_t would otherwise become a huge index.
  my_bitrate = kMp3BitRates[size_t(std::clamp(sldrBitrate.Value(), 0, 14))];
  sldrBitrate.setToolTipText(bitTip(my_bitrate));
  Text3.setText(QString::number(my_bitrate));
}

void frmMainForm::setStyle(int style) { AV3.setStyle(style); }

void frmMainForm::chooseStyle(Menu& item, OptionButton& option) {
  // All six options are cleared, including the two outside the frame, before the chosen one is
  // set; the other way round the choice would be wiped again.
  for (OptionButton* o : {&Option4, &Option5, &Option6, &Option7, &Option8, &Option9}) o->setValue(false);
  option.setValue(true);
  // Comparing addresses leaves exactly the given item checked.
  for (Menu* m : {&mnuAnalog, &mnuFire, &mnuGlass, &mnuNormal}) m->setChecked(m == &item);
}

void frmMainForm::Command1_Click() { Text2.setText(BrowseForFolder(this, "Select Target Folder...")); }
void frmMainForm::Label3_Click() { Text6.setText(BrowseForFolder(this, "Select Target Folder...")); }

// Serves both the Config menu and the button on the Configuration tab.
void frmMainForm::Button11_Click() {
  guarded([] { StartDesktopTool(DesktopTool::SoundSettings); });
}

}  // namespace haldrune
