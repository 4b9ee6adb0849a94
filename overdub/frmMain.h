#pragma once
// Prundle's main window: two editor decks stacked (deck 1 on top), each with its column of
// command buttons, its transport row, time display, VU meter and BPM label; one player control
// playing deck 1 on player 0 and deck 2 on player 1; the both-deck row, the lyrics pane and the
// link buttons. A deck counts as playing while its 80 ms position timer is enabled.
#include "components/editor/AudioEditorHost.h"
#include "components/player/Amp3dj.h"
#include "overdub/WorkFolders.h"
#include "platform/ui/Ui.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace overdub {

using namespace platform::ui;

class frmMainForm;

// One deck as the transport handlers see it: its editor, player, folder, controls and state.
struct Deck {
  int number;        // 1 or 2
  int16_t player;    // 0 or 1
  AudioEditorHost& editorHost;
  SMButton& rewind;  // "<<"
  SMButton& play;    // ">"
  SMButton& loop;    // "00"
  SMButton& record;  // "O"
  SMButton& stop;    // "X"
  SMButton& toEnd;   // ">>"
  Timer& position;   // 80 ms
  Timer& recordTimer;  // 1000 ms
  NCTTimeDisplay2& time;
  Label& bpm;
  TextBox& path;
  std::vector<Label*> nameLabels;  // the opened file's name
  std::vector<SMButton*> buttonSet;  // locked and unlocked together, in this order
  QString folder;                    // the deck's work folder
  QVariant savedStart, savedEnd;     // s_ss / my_ee (s_ss2 / my_ee2)
  bool flgRecord = false;
  QString handedOver;  // P while the working file carries its ".wav" name

  ::AudioEditor2& editor() { return editorHost.editor(); }
  bool playing() { return position.Enabled(); }
};

class frmMainForm : public Form {
public:
  frmMainForm();
  ~frmMainForm() override;

  // ---- Menus: hidden (no menu bar); the buttons pop them up ----
  Menu mnuFile{this, "mnuFile"};
  Menu mnuOpen{mnuFile, "mnuOpen"};
  Menu mnuNew{mnuFile, "mnuNew"};
  Menu mnuSave{mnuFile, "mnuSave"};
  Menu mnuSaveAs{mnuFile, "mnuSaveAs"};
  Menu mnuSaveSelectedAs{mnuFile, "mnuSaveSelectedAs"};
  Menu mnuConvert_sampleRate{mnuFile, "mnuConvert_sampleRate"};
  Menu mnuExit{mnuFile, "mnuExit"};
  Menu mnuEdit{this, "mnuEdit"};
  Menu mnuCopy{mnuEdit, "mnuCopy"};
  Menu mnuCut{mnuEdit, "mnuCut"};
  Menu mnuDeleteSelected{mnuEdit, "mnuDeleteSelected"};
  Menu mnuPaste{mnuEdit, "mnuPaste"};
  Menu mnuPasteFromFile{mnuEdit, "mnuPasteFromFile"};
  Menu mnuSelectAll{mnuEdit, "mnuSelectAll"};
  Menu mnuSep1{mnuEdit, "mnuSep1"};
  Menu mnuMix{mnuEdit, "mnuMix"};
  Menu mnuMixFromFile{mnuEdit, "mnuMixFromFile"};
  Menu mnuSep2{mnuEdit, "mnuSep2"};
  Menu mnuEffects{this, "mnuEffects"};
  Menu mnuAmplify2{mnuEffects, "mnuAmplify2"};
  Menu mnuAmplify1{mnuEffects, "mnuAmplify1"};
  Menu mnuChorus{mnuEffects, "mnuChorus"};
  Menu mnuEcho{mnuEffects, "mnuEcho"};
  Menu mnuDelSilence{mnuEffects, "mnuDelSilence"};
  Menu mnuFade2{mnuEffects, "mnuFade2"};
  Menu mnuFade1{mnuEffects, "mnuFade1"};
  Menu mnuFadeFunction{mnuEffects, "mnuFadeFunction"};
  Menu mnuFlanger{mnuEffects, "mnuFlanger"};
  Menu mnuInsSilence{mnuEffects, "mnuInsSilence"};
  Menu mnuSilenceSet{mnuInsSilence, "mnuSilenceSet"};
  Menu silence_selected{mnuInsSilence, "silence_selected"};
  Menu noralize{mnuEffects, "noralize"};
  Menu mnuReverb{mnuEffects, "mnuReverb"};
  Menu reverse{mnuEffects, "reverse"};
  Menu mnuTimeShift{mnuEffects, "mnuTimeShift"};
  Menu mnuVibrato{mnuEffects, "mnuVibrato"};
  Menu mnuVocalRemover{mnuEffects, "mnuVocalRemover"};
  Menu mnuFile2{this, "mnuFile2"};
  Menu mnuOpen2{mnuFile2, "mnuOpen2"};
  Menu mnuNew2{mnuFile2, "mnuNew2"};
  Menu mnuSave2{mnuFile2, "mnuSave2"};
  Menu mnuSaveAs2{mnuFile2, "mnuSaveAs2"};
  Menu mnuSaveSelected2{mnuFile2, "mnuSaveSelected2"};
  Menu mnuEdit2{this, "mnuEdit2"};
  Menu mnuCopy2{mnuEdit2, "mnuCopy2"};
  Menu mnuCut2{mnuEdit2, "mnuCut2"};
  Menu mnuDelete2{mnuEdit2, "mnuDelete2"};
  Menu mnuPaste2{mnuEdit2, "mnuPaste2"};
  Menu mnuPasteFile2{mnuEdit2, "mnuPasteFile2"};
  Menu mnuSelectAll2{mnuEdit2, "mnuSelectAll2"};
  Menu mnuSep3{mnuEdit2, "mnuSep3"};
  Menu mnuMix2{mnuEdit2, "mnuMix2"};
  Menu mnuMixeFile2{mnuEdit2, "mnuMixeFile2"};
  Menu mnuSep4{mnuEdit2, "mnuSep4"};
  Menu mnuEffects2{this, "mnuEffects2"};
  Menu mnuAmplify2_2{mnuEffects2, "mnuAmplify2_2"};
  Menu mnuAmplify1_2{mnuEffects2, "mnuAmplify1_2"};
  Menu mnuFade_minus2{mnuEffects2, "mnuFade_minus2"};
  Menu mnuFade_plus2{mnuEffects2, "mnuFade_plus2"};
  Menu mnuInsSilence2{mnuEffects2, "mnuInsSilence2"};
  Menu mnutwo_secs2{mnuInsSilence2, "mnutwo_secs2"};
  Menu mnuDel_sil_within2{mnuInsSilence2, "mnuDel_sil_within2"};
  Menu noralize2{mnuEffects2, "noralize2"};
  Menu mnuTxtFile{this, "mnuTxtFile"};
  Menu mnuLoadLryicsFile{mnuTxtFile, "mnuLoadLryicsFile"};
  Menu mnuLryicsSaveAs{mnuTxtFile, "mnuLryicsSaveAs"};
  Menu mnuCofig{this, "mnuCofig"};
  Menu mnuRecordSource{mnuCofig, "mnuRecordSource"};
  Menu mnuWinsControl{mnuCofig, "mnuWinsControl"};
  Menu mnuThemeColor{mnuCofig, "mnuThemeColor"};

  // ---- Deck 1 ----
  SMButton Button37{this, "Button37"};  // "Deck 1:"
  AudioEditorHost AudioEditor1{this, "AudioEditor1"};
  SMButton BtnEnh3{this, "BtnEnh3"};    // File
  SMButton BtnEnh2{this, "BtnEnh2"};    // Edit
  SMButton BtnEnh6{this, "BtnEnh6"};    // Effects
  SMButton BtnEnh9{this, "BtnEnh9"};    // Zoom +
  SMButton BtnEnh10{this, "BtnEnh10"};  // Zoom -
  SMButton BtnEnh12{this, "BtnEnh12"};  // Undo
  SMButton BtnEnh13{this, "BtnEnh13"};  // Redo
  SMButton Button7{this, "Button7"};    // Mixer
  SMButton BtnEnh19{this, "BtnEnh19"};  // <<
  SMButton BtnEnh20{this, "BtnEnh20"};  // >
  SMButton BtnEnh21{this, "BtnEnh21"};  // 00
  SMButton BtnEnh1{this, "BtnEnh1"};    // O
  SMButton BtnEnh22{this, "BtnEnh22"};  // X
  SMButton BtnEnh23{this, "BtnEnh23"};  // >>
  NCTTimeDisplay2 TimeDisplay{this, "TimeDisplay"};
  PictureBox Picture2{this, "Picture2"};
  Label lblBPM{this, "lblBPM"};
  Label Label1{this, "Label1"};
  TextBox txtFile_Name{this, "txtFile_Name"};
  Timer TimerPosition{this, "TimerPosition"};
  Timer Timer6{this, "Timer6"};

  // ---- Deck 2 ----
  SMButton Button39{this, "Button39"};  // "Deck 2:"
  AudioEditorHost AudioEditor2{this, "AudioEditor2"};
  SMButton Button4{this, "Button4"};    // File
  SMButton Button5{this, "Button5"};    // Edit
  SMButton Button6{this, "Button6"};    // Effects
  SMButton Button8{this, "Button8"};    // Zoom +
  SMButton Button9{this, "Button9"};    // Zoom -
  SMButton Button10{this, "Button10"};  // Undo
  SMButton Button11{this, "Button11"};  // Redo
  SMButton Button34{this, "Button34"};  // Mixer
  SMButton Button20{this, "Button20"};  // <<
  SMButton Button21{this, "Button21"};  // >
  SMButton Button22{this, "Button22"};  // 00
  SMButton Button23{this, "Button23"};  // O
  SMButton Button24{this, "Button24"};  // X
  SMButton Button25{this, "Button25"};  // >>
  NCTTimeDisplay2 TimeDisplay2{this, "TimeDisplay2"};
  PictureBox Picture2b{this, "Picture2b"};
  Label lblBPM2{this, "lblBPM2"};
  Label Label8{this, "Label8"};
  Label Label1b{this, "Label1b"};
  TextBox txtFile_Name2{this, "txtFile_Name2"};
  Timer TimerPosition2{this, "TimerPosition2"};
  Timer Timer6b{this, "Timer6b"};

  // ---- Both decks, links, lyrics ----
  Label Label2{this, "Label2"};
  SMButton Button2{this, "Button2"};    // "> 0" overdub
  SMButton Button3{this, "Button3"};    // its "X"
  Label Label6{this, "Label6"};
  SMButton Button19{this, "Button19"};  // play both
  SMButton Button32{this, "Button32"};  // loop both
  SMButton Button33{this, "Button33"};  // stop both
  ProgressBar Bar{this, "Bar"};
  SMButton BtnEnh4{this, "BtnEnh4"};    // Config
  SMButton Button35{this, "Button35"};  // Share
  SMButton Button36{this, "Button36"};  // About
  SMButton Button43{this, "Button43"};  // Help, never shown
  Frame Frame1{this, "Frame1"};
  SMButton Button1{Frame1, "Button1"};
  SMButton Button41{Frame1, "Button41"};
  RichTextBox Rich{Frame1, "Rich"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};
  NCTSliderA2 SeekBar{this, "SeekBar"};

  // ---- State ----
  QString TempFileName;  // shared by both decks, set right before each use
  int64_t s2 = 0;        // deck 2's selection start or played position (ms), for its time display
  QString FileName;      // the path the file dialog handed on
  int intSaveDeck = 0;   // the deck the save-settings dialog writes
  WorkFolders folders;
  QStringList startupTrace;
  std::function<void()> endProgram;  // how the program ends (main quits its loop)
  bool ended() const { return ended_; }

  player::Amp3dj& Mp3play1() { return *player_; }
  Deck& deck(int n) { return n == 1 ? *deck1_ : *deck2_; }
  QString dummyWav() const;

  // ---- Handlers ----
  void Form_Initialize() override;
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override {}
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override { resizer_.resize(); }

  // Per-deck transport (Click handlers of both decks' buttons call these).
  void cursorToStart(Deck& d);
  void cursorToEnd(Deck& d);
  void playDeck(Deck& d);
  void stopDeck(Deck& d);
  void loopDeck(Deck& d);
  void save_temp(Deck& d);
  void play_temp(Deck& d);
  void play_temp_loop(Deck& d);
  void disable_buttons(Deck& d) { setButtons(d, false); }
  void enable_buttons(Deck& d) { setButtons(d, true); }
  void positionTick(Deck& d);
  void soundDone(Deck& d);
  void bpmAvailable(Deck& d, float bpm);

  // Recording.
  void recordDeck(Deck& d);
  void recordTick(Deck& d);
  void deckStoppedByItself(Deck& d);

  // Both decks.
  void Button2_Click();   // overdub: play deck 1, record deck 2
  void Button3_Click();   // its stop
  void Button19_Click();  // play both
  void Button32_Click();  // loop both
  void Button33_Click();  // stop both

  // Files (frmMainFiles.cpp).
  QString ShowDialog(int TypeF);
  void openDeck(Deck& d);
  void newDeck(Deck& d);
  void saveDeck(Deck& d);
  void saveAsDeck(Deck& d);
  void saveSelectedAsDeck(Deck& d);
  // Writes the deck (or its selection); a failure says so. True when written.
  bool writeDeck(Deck& d, const QString& path, bool selectedOnly);

  // Lyrics, links, about (frmMainLinks.cpp).
  void mnuLoadLryicsFile_Click();
  void mnuLryicsSaveAs_Click();
  void mnuWinsControl_Click();
  void Button35_Click();
  void Button36_Click();
  void Button41_Click();
  static QString shareAddress();
  static QString lyricsSearchAddress();

  // Editing (frmMainEditing.cpp).
  void undoDeck(Deck& d, bool redo);
  void stopActReplay(Deck& d, const std::function<void()>& op, bool selectWhenStopped);
  void insertSilence(Deck& d);
  void silenceWithin(Deck& d);
  void reverseDeck(Deck& d);
  void fadeDeck(Deck& d, bool in);
  void pasteFromFile(Deck& d);
  void mixClipboard(Deck& d);
  void mixFromFile(Deck& d);
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void editorProgress(int percent);
  void selectionChanged(Deck& d);
  static QString selectionTip(int64_t startMs, int64_t endMs);
  void mixerClick();
  void mnuVocal_Reducer_Click();
  void Remove_Vocal();

  void unloadallforms();
  static QString bpmText(float bpm);

protected:
  void Design() override;

private:
  void designDeck(SMButton& title, const char* titleText, int top, AudioEditorHost& editor, int editorHeight,
                  std::initializer_list<SMButton*> column, std::initializer_list<SMButton*> row, Deck& d,
                  PictureBox& vu);
  void designBottom();
  void designMenus();
  void wireMenus();
  void wireDeck(Deck& d);
  void setButtons(Deck& d, bool on);
  void setUpDeck(AudioEditorHost& e, uint32_t waveform, uint32_t contrast);
  void setUpPlayer(int16_t n, PictureBox* vu);
  // Gives the working file its own name back (the deck's file no longer handed to the player).
  void giveBack(Deck& d);
  // Hands the working file to the deck's player; the LoadSound result (or a failure code).
  int32_t handOver(Deck& d);
  void trace(const QString& step) { startupTrace << step; }

  std::unique_ptr<player::Amp3dj> player_;
  std::unique_ptr<Deck> deck1_, deck2_;
  Resizer resizer_{*this};
  bool ended_ = false;
};

inline DefaultForm<frmMainForm> frmMain;

}  // namespace overdub
