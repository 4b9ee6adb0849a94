// frmMain: design, start-up and shut-down of the two-deck window.
#include "overdub/frmMain.h"

#include "shared/Guarded.h"
#include "platform/core/Paths.h"
#include "shared/UnloadAll.h"

#include <QDir>

namespace overdub {

namespace {

// Colours are held as blue, green, red from the high byte down, so 255 is full red.
constexpr uint32_t kRed = 255;
constexpr uint32_t kGreen = 0x00FF00;
// Positions and sizes are in twips. A column button is 300 high on a step of 360, which leaves 60
// between neighbours; the row buttons step by 600 and are 435 wide, leaving 165.
constexpr int kColumnX = 120, kColumnStep = 360, kColumnW = 780, kButtonH = 300;
constexpr int kRowX[6] = {3960, 4560, 5160, 5760, 6360, 6960};
constexpr int kRowW = 435;

void caption(SMButton& b, const char* text, const char* tip) {
  b.setCaption(QString::fromUtf8(text));
  b.setToolTipText(QString::fromUtf8(tip));
}

}  // namespace

frmMainForm::frmMainForm() : Form("frmMain"), player_(std::make_unique<player::Amp3dj>()) {
  // The values go in by position, so their order must follow Deck's members. The first two are the
  // deck number and the value one below it, which matches the player index in the signals below.
  // The stop button, BtnEnh22, is left out of the long button list, as Button24 is for deck 2.
  deck1_.reset(new Deck{1, 0, AudioEditor1, BtnEnh19, BtnEnh20, BtnEnh21, BtnEnh1, BtnEnh22, BtnEnh23,
                        TimerPosition, Timer6, TimeDisplay, lblBPM, txtFile_Name, {&Label1},
                        {&BtnEnh2, &BtnEnh3, &BtnEnh6, &BtnEnh9, &BtnEnh10, &BtnEnh12, &BtnEnh13, &BtnEnh19,
                         &BtnEnh20, &BtnEnh21, &BtnEnh23, &BtnEnh1},
                        {}, {}, {}, false, {}});
  deck2_.reset(new Deck{2, 1, AudioEditor2, Button20, Button21, Button22, Button23, Button24, Button25,
                        TimerPosition2, Timer6b, TimeDisplay2, lblBPM2, txtFile_Name2, {&Label8, &Label1b},
                        {&Button4, &Button5, &Button8, &Button9, &Button10, &Button11, &Button20, &Button21,
                         &Button22, &Button23, &Button25, &Button6},
                        {}, {}, {}, false, {}});
  // The handlers keep a reference to the Deck, so both decks must exist by now and must not be
  // replaced later.
  wireDeck(*deck1_);
  wireDeck(*deck2_);
  wireMenus();
  Button2.Click = [this] { Button2_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  Button19.Click = [this] { Button19_Click(); };
  Button32.Click = [this] { Button32_Click(); };
  Button33.Click = [this] { Button33_Click(); };
  // Players count from 0 and decks from 1, so player 1 reports for deck 2. Player 2 belongs to no
  // deck and its signals are dropped, here and for the BPM.
  QObject::connect(player_.get(), &player::Amp3dj::SoundDone, [this](short p) {
    if (p == 0 || p == 1) soundDone(deck(p + 1));
  });
  QObject::connect(player_.get(), &player::Amp3dj::BpmAvailable, [this](short p, float bpm) {
    if (p == 0 || p == 1) bpmAvailable(deck(p + 1), bpm);
  });
}

frmMainForm::~frmMainForm() = default;

// One set of handlers serves both decks; only the captured Deck differs. DeckEffectHost calls
// play.Click and stop.Click itself, so a change here also changes what the effect windows do.
void frmMainForm::wireDeck(Deck& d) {
  d.rewind.Click = [this, &d] { cursorToStart(d); };
  d.toEnd.Click = [this, &d] { cursorToEnd(d); };
  d.play.Click = [this, &d] { playDeck(d); };
  d.stop.Click = [this, &d] { stopDeck(d); };
  d.loop.Click = [this, &d] { loopDeck(d); };
  d.position.Tick = [this, &d] { positionTick(d); };
  d.record.Click = [this, &d] { recordDeck(d); };
  d.recordTimer.Tick = [this, &d] { recordTick(d); };
}

QString frmMainForm::dummyWav() const { return platform::paths::programFile(QStringLiteral("dummy.wav")); }

// ---------------------------------------------------------------------------------------------
// Design

void frmMainForm::Design() {
  setCaption("Prundle");
  setBorderStyle(vbSizable);
  // The design width of 16305 twips cuts the About button; the client area is widened to show it.
  setClientSize(16455, 8895);
  setStartUpPosition(vbStartUpScreen);
  setKeyPreview(true);
  designMenus();
  // The order of each list decides the captions: the first column button becomes File, the second
  // Edit and so on, by place in designDeck's tables.
  designDeck(Button37, "Deck 1:", 240, AudioEditor1, 2895,
             {&BtnEnh3, &BtnEnh2, &BtnEnh6, &BtnEnh9, &BtnEnh10, &BtnEnh12, &BtnEnh13, &Button7},
             {&BtnEnh19, &BtnEnh20, &BtnEnh21, &BtnEnh1, &BtnEnh22, &BtnEnh23}, *deck1_, Picture2);
  Label1.Move(1920, 240, 8145, 240);
  // Deck 2's title at 3960 shares its height with deck 1's transport row, which starts at 240 +
  // 240 + 3360 = 3840 and is 300 high. Label8 therefore runs from 1920 to 3855 and ends before the
  // row's first button at 3960.
  designDeck(Button39, "Deck 2:", 3960, AudioEditor2, 2875,
             {&Button4, &Button5, &Button6, &Button8, &Button9, &Button10, &Button11, &Button34},
             {&Button20, &Button21, &Button22, &Button23, &Button24, &Button25}, *deck2_, Picture2b);
  // Between deck 2's title and deck 1's transport row, which shares its height.
  Label8.Move(1920, 3960, 1935, 240);
  Label1b.Move(1920, 3720, 8145, 240);
  Label1b.setVisible(false);
  for (Label* l : {&Label1, &Label8, &Label1b}) {
    l->setForeColor(kGreen);
    l->setBackStyle(vbTransparent);
  }
  designBottom();
}

// Column, transport row, time display, VU picture, BPM label, path box and timers of one deck;
// `top` is the y of its title, the editor and the column start 240 below it.
void frmMainForm::designDeck(SMButton& title, const char* titleText, int top, AudioEditorHost& editor,
                             int editorHeight, std::initializer_list<SMButton*> column,
                             std::initializer_list<SMButton*> row, Deck& d, PictureBox& vu) {
  // For deck 1, top 240 gives y 480, so the editor ends at 3375 and the row starts at 3840. For
  // deck 2, top 3960 gives 4200, 7075 and 7560.
  const int y = top + 240;
  title.Move(960, top, 795, 300);
  title.setCaption(titleText);
  title.setFontBold(true);
  title.setForeColor(kRed);
  editor.Move(960, y, 9105, editorHeight);
  static const char* const kColumn[8][2] = {
      {"File", "File options..."},  {"Edit", "Edit options..."},
      {"Effects", "Effects menu..."}, {"Zoom +", "Zoom in on selected portion"},
      {"Zoom -", "Zoom back to normal"}, {"Undo", "Undo last action..."},
      {"Redo", "Redo last action..."}, {"Mixer", "Mixer configuration..."}};
  int i = 0;
  // Takes at most eight buttons, one per entry of kColumn; the row loop likewise takes at most
  // six.
  for (SMButton* b : column) {
    b->Move(kColumnX, y + i * kColumnStep, kColumnW, kButtonH);
    caption(*b, kColumn[i][0], kColumn[i][1]);
    ++i;
  }
  static const char* const kRow[6][2] = {{"<<", "Set cursor to the start"}, {">", "Play loaded"},
                                         {"00", "Play in loop mode"},      {"O", "Record"},
                                         {"X", "Stop playing or recording"}, {">>", "Set cursor to the end"}};
  const int rowY = y + 3360;
  i = 0;
  for (SMButton* b : row) {
    b->Move(kRowX[i], rowY, kRowW, kButtonH);
    caption(*b, kRow[i][0], kRow[i][1]);
    ++i;
  }
  d.record.setForeColor(kRed);
  // Fits the gap between editor and row: 3375 + 450 = 3825, above the row at 3840 for deck 1, and
  // 7080 + 450 = 7530, above 7560 for deck 2.
  d.time.Move(5040, d.number == 1 ? 3375 : 7080, 1410, 450);
  vu.Move(10200, y, 675, 2895);
  vu.setBackColor(0);
  d.bpm.Move(7560, rowY, 1935, 300);
  d.bpm.setForeColor(kGreen);
  d.bpm.setCaption("");
  d.path.Move(120, y + 2880, 675, 285);
  // The hidden box serves as storage for the deck's file path, which DeckEffectHost reads and the
  // mix panel clears when it fills an empty deck.
  d.path.setVisible(false);
  // Both timers begin switched off; while they run, positionTick is called every 80 ms and
  // recordTick every second.
  d.position.setInterval(80);
  d.position.setEnabled(false);
  d.recordTimer.setInterval(1000);
  d.recordTimer.setEnabled(false);
}

void frmMainForm::designBottom() {
  constexpr int y = 8280;
  Label2.Move(960, y + 30, 2415, 300);
  Label2.setCaption("Play Deck1 - Record in Deck2:");
  Button2.Move(3480, y, kRowW, kButtonH);
  caption(Button2, "> 0", "Play Deck1 and Record to Deck2 - Overdub");
  Button2.setForeColor(kRed);
  Button3.Move(4080, y, kRowW, kButtonH);
  caption(Button3, "X", "Stop playing/ recording");
  Label6.Move(4800, y + 30, 1455, 300);
  Label6.setCaption("Play Both Decks:");
  Button19.Move(6360, y, kRowW, kButtonH);
  caption(Button19, ">", "Play both decks");
  Button32.Move(6960, y, kRowW, kButtonH);
  caption(Button32, "00", "Play both decks in loop mode");
  Button33.Move(7560, y, kRowW, kButtonH);
  caption(Button33, "X", "Stop playing/ recording both decks");
  Bar.Move(2040, 7980, 6945, 135);
  Bar.setMin(0);
  Bar.setMax(100);
  BtnEnh4.Move(13920, 120, 675, 300);
  caption(BtnEnh4, "Config", "Set Record Source...");
  Button35.Move(14880, 120, 675, 300);
  caption(Button35, "Share", "Link to share your audio with the world - FREE!");
  // Ends at 15720 + 675 = 16395, which is 60 inside the client width of 16455.
  Button36.Move(15720, 120, 675, 300);
  caption(Button36, "About", "Link to support...");
  Button43.Move(13080, 120, 675, 300);
  Button43.setCaption("Help");
  Button43.setVisible(false);
  Frame1.Move(11040, 430, 5175, 8175);
  Frame1.setCaption("Lyrics Display:   ");
  Button1.Move(120, 240, 2400, 300);
  Button1.setCaption("Load Lyrics File");
  Button1.setToolTipText("Load lyrics file...");
  Button41.Move(2640, 240, 2400, 300);
  Button41.setCaption("On-line Lyrics Search");
  Button41.setToolTipText("Search for lyrics (on-line)...");
  Rich.Move(120, 660, 4935, 7395);
  Rich.setFontBold(true);
  for (SMButton* b : {&BtnEnh4, &Button35, &Button36}) b->setFontUnderline(true);
  SeekBar.Move(960, 8040, 1000, 100);
  SeekBar.setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

// The load step: the work folders, before any deck is set up. Failures pass silently.
void frmMainForm::Form_Load() {
  trace("Load: work folders");
  // The result is not used: the folder paths are set even when no set could be claimed, so the
  // decks get a path either way.
  folders.create();
  // Form_Initialize hands these paths to the editors as temp directories, so they have to be
  // stored during the load.
  deck1_->folder = folders.deck1();
  deck2_->folder = folders.deck2();
}

// The initialise step; its first statement touches a control, which loads the window first.
void frmMainForm::Form_Initialize() {
  setUpDeck(AudioEditor1, RGB(0, 255, 0), RGB(255, 0, 0));
  trace("Deck 1 look");
  setUpDeck(AudioEditor2, RGB(255, 0, 0), RGB(0, 255, 0));
  trace("Deck 2 look");
  guarded([&] { AudioEditor1->setTempDirectory(deck1_->folder); });
  guarded([&] { AudioEditor2->setTempDirectory(deck2_->folder); });
  trace("TempDirectory");
  // Comes before the setUpPlayer calls, which address players 0 to 2 of the three set up here.
  guarded([&] { player_->InitPlayers(3, window(), 0, 0, 0, 0); });
  trace("InitPlayers 3");
  setUpPlayer(0, &Picture2);
  setUpPlayer(1, &Picture2b);
  setUpPlayer(2, nullptr);
  trace("Players 0 1 2");
  resizer_.capture();
}

void frmMainForm::setUpDeck(AudioEditorHost& e, uint32_t waveform, uint32_t contrast) {
  e.Colors().setWaveform(waveform);
  e.Colors().setContrast(contrast);
  e.VerticalScale().setScaleType(3);
  e.HorizontalScale().setScaleType(3);
  e.VerticalScale().setEnabled(false);
  e.HorizontalScale().setEnabled(true);
  e->FileInfo().setSaveExtraInfoEnabled(true);
}

void frmMainForm::setUpPlayer(int16_t n, PictureBox* vu) {
  // Player 2 comes with a null picture and gets no meter, but its option is still set below.
  if (vu) {
    guarded([&] { player_->VuMeter().Create(n, vu->widget()); });
    guarded([&] { player_->VuMeter().setColorLine(n, int32_t(RGB(255, 0, 0))); });
    guarded([&] { player_->VuMeter().Show(n, -1); });
  }
  // Takes no player number, so the three calls of this method set the same value again.
  guarded([&] { player_->setPositionUnit(1); });
  guarded([&] { player_->SetPlayerOption(n, 5.0); });
}

// Shut-down: the decks close, the work folders are emptied and removed, every window goes.
// Nothing is stopped first and nothing asks to save.
void frmMainForm::Form_Unload(int&) {
  // The editors close before the folders go: they use them as temp directories, and a file still
  // open there could resist deletion, which would leave its folder behind since rmdir needs it
  // empty.
  guarded([&] { AudioEditor1->Close(); });
  guarded([&] { AudioEditor2->Close(); });
  guarded([&] { folders.removeAll(); });
  unloadallforms();
}

void frmMainForm::unloadallforms() {
  // Unloading this window leads here through Form_Unload. The flag is set before the windows go,
  // so a call made while they unload returns at once and endProgram runs no more than once.
  if (ended_) return;
  ended_ = true;
  unloadAllForms(this);
  if (endProgram) endProgram();
}

}  // namespace overdub
