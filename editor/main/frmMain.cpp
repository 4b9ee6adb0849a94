// frmMain: design, start-up, shut-down and the open roads' window side.
#include "editor/main/frmMain.h"

#include "shared/effects/EffectDialogForm.h"
#include "editor/main/Guarded.h"
#include "editor/main/PresetsCopy.h"
#include "editor/main/StartupOptions.h"
#include "shared/UnloadAll.h"
#include "editor/main/WorkFolder.h"
#include "editor/tools/joiner/frmJoiner.h"
#include "editor/tools/joiner/frmJoiner2.h"
#include "editor/tools/markers/frmMarkers.h"
#include "editor/tools/markers/frmMarkersJust.h"
#include "editor/tools/mail/frmSendMail.h"
#include "shared/frnAbout.h"
#include "editor/main/frmPath.h"
#include "editor/main/frmVOX.h"
#include "editor/themes/ThemePalette.h"
#include "editor/themes/ToolbarOptions.h"
#include "platform/core/Paths.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"

#include <QCoreApplication>
#include <QDir>

namespace quorvel {

namespace {

// A registry error gives the same empty result as a missing value, so callers have one case to
// handle for "not set".
QString configValue(const QString& name) {
  try {
    return MRegistry::GetRegString(kAppKey, kConfigSection, name, QString());
  } catch (...) {
    return {};
  }
}

}  // namespace

QString supportPageAddress() {
  QString page = configValue(QStringLiteral("SupportPage"));
  return page.isEmpty() ? QStringLiteral("https://example.org/quorvel/support") : page;
}

frmMainForm::frmMainForm()
    : Form("frmMain"),
      player_(std::make_unique<player::Amp3dj>()),
      road_(*this, open, QString(), platform::paths::programFile(QStringLiteral("dummy.wav"))) {
  // Kept as a replaceable function; startPlayers and unloadallforms check that it is set before
  // calling it.
  endProgram = [] { QCoreApplication::exit(0); };

  mnuOpen.Click = [this] { mnuOpen_Click(); };
  mnu24bitwav.Click = [this] { mnu24bitwav_Click(); };
  mnuRecent1.Click = [this] { mnuRecent_Click(1); };
  mnuRecent2.Click = [this] { mnuRecent_Click(2); };
  mnuRecent3.Click = [this] { mnuRecent_Click(3); };
  mnuExit.Click = [this] { mnuExit_Click(); };
  mnuNew.Click = [this] { mnuNew_Click(); };
  mnuSaveAs.Click = [this] { mnuSaveAs_Click(); };
  mnuSaveSelectedAs.Click = [this] { mnuSaveSelectedAs_Click(); };
  mnuSaveRightChannel.Click = [this] { mnuSaveRightChannel_Click(); };
  mnuSaveLeftChannelAs.Click = [this] { mnuSaveLeftChannelAs_Click(); };
  mnuSaveAsImage.Click = [this] { mnuSaveAsImage_Click(); };
  mnuConvert_sampleRate.Click = [this] { mnuConvert_sampleRate_Click(); };
  mnuSetDrive.Click = [this] { mnuSetDrive_Click(); };
  mnuNotollbar.Click = [this] { mnuNotollbar_Click(); };
  mnuYesToolbar.Click = [this] { mnuYesToolbar_Click(); };
  mnuIDON.Click = [this] { mnuIDON_Click(); };
  mnuIDOff.Click = [this] { mnuIDOff_Click(); };
  mnuWaveForm.Click = [this] { mnuWaveForm_Click(); };
  mnuSpectral.Click = [this] { mnuSpectral_Click(); };
  mnuMeter.Click = [this] { mnuMeter_Click(); };
  mnuHotKeys.Click = [this] { mnuHotKeys_Click(); };
  List1.OLEDragDrop = [this](const QStringList& files) { List1_OLEDragDrop(files); };
  Timer4.Tick = [this] { Timer4_Timer(); };
  // The input lists first: the wiring below touches controls, which loads the window and runs the
  // start-up, whose device listing needs the lists' Clicks to put the source's volume on the slider.
  wireInput();
  wireTransport();
  wireToolbar();
  wireCommands();
  wireEditorEvents();
  wireMarkerAndJoinerWindows();
  wireThemeMenu();

  // Both signals end in road_.decodeDone. The finished file's path is passed along because it
  // tells a current decode from one that has been replaced.
  QObject::connect(player_.get(), &player::Amp3dj::DecodeDone,
                   [this](short, const QString& wav) { MP3Play1_DecodeDone(wav); });
  QObject::connect(player_.get(), &player::Amp3dj::DecodeFailed,
                   [this](short, int code) { MP3Play1_DecodeFailed(code); });
}

// Clears the shared effect host if it still points at this window's host_, which is about to be
// destroyed. A host that someone else has set since is left in place.
frmMainForm::~frmMainForm() {
  if (editor::effectHost() == &host_) editor::setEffectHost(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Design

void frmMainForm::Design() {
  setCaption(kCaptionNoDocument);
  setClientSize(13500, 8700);
  setKeyPreview(true);

  mnuFile.setCaption("&File");
  mnuOpen.setCaption("Open Common Audio Files");
  mnuOpen.setShortcut("Ctrl+O");
  mnu24bitwav.setCaption("Open/ Convert 24 or 32-bit WAV Files");
  mnuOpen_TextFile.setCaption("Open/ Convert TXT or RTF File to Audio");
  mnuNew.setCaption("Close/ New");
  mnuNew.setShortcut("Ctrl+N");
  mnuConvert_sampleRate.setCaption("Convert Sample Rate");
  mnuLoopSample.setCaption("Sample and Loop");
  mnuSaveAs.setCaption("Save As");
  mnuSaveAs.setShortcut("Ctrl+S");
  mnuSaveSelectedAs.setCaption("Save Selected As");
  mnuSaveRightChannel.setCaption("Save Right channel As");
  mnuSaveLeftChannelAs.setCaption("Save Left channel As");
  mnuSaveAsImage.setCaption("Save Wave View as Image");
  mnuSendeMail.setCaption("Send Audio eMail");
  mnuSplit_it.setCaption("Split Loaded File at Marker Points");
  mnuSpacer.setCaption("-------");
  // Hidden until showRecent has a caption for them.
  for (Menu* recent : {&mnuRecent1, &mnuRecent2, &mnuRecent3}) recent->setVisible(false);
  mnuSpacer2.setCaption("-------");
  mnuExit.setCaption("Exit");
  mnuExit.setShortcut("Ctrl+Q");

  mnuEdit.setCaption("&Edit");
  mnuCopy.setCaption("Copy");
  mnuCopy.setShortcut("Ctrl+C");
  mnuCut.setCaption("Cut");
  mnuCut.setShortcut("Ctrl+X");
  mnuDeleteSelected.setCaption("Delete Selected");
  mnuDeleteSelected.setShortcut("Del");
  mnuPaste.setCaption("Paste");
  mnuPaste.setShortcut("Ctrl+V");
  mnuPasteFromWins.setCaption("Paste from Windows Clipboard");
  mnuPasteFromFile.setCaption("Paste from File");
  mnuSelectAll.setCaption("Select All");
  mnuMix.setCaption("Mix");
  mnuMixFromFile.setCaption("Mix from File");
  mnuspacer4.setCaption("----------");
  mnuMarkers2.setCaption("Markers");
  mnuMarkerADD.setCaption("Add a Marker at cursor point");
  mnuMatkerDELETE.setCaption("Delete marker or Clear the marker list");
  mnuSpacer5.setCaption("----------");
  mnuAbout.setCaption("About");
  mnuMarkersSHOW.setCaption("Show Marker List");
  mnuRedo2.setCaption("Redo");
  mnuRedo2.setShortcut("Ctrl+Y");
  mnuUndo2.setCaption("Undo");
  mnuUndo2.setShortcut("Ctrl+Z");

  mnuCofig.setCaption("Confi&g");
  mnuIDOption.setCaption("Alert to edit MP3 ID Tags after SAVE AS");
  mnuIDON.setCaption("On");
  mnuIDOff.setCaption("Off");
  mnuDisplay.setCaption("Audio File Display");
  mnuWaveForm.setCaption("Digital Wave view");
  mnuSpectral.setCaption("Spectral view");
  mnuRecordWizard.setCaption("Pre-Record Wizard");
  mnu_AGC.setCaption("Recording 'Automatic Gain Control'");
  mnuSetDrive.setCaption("Set Temp Path (drive)");
  mnuWinsControl.setCaption("Sound Control - Set Record or Playback Source");
  designThemeMenu();
  mnuViewToolbars.setCaption("View Tool Bars?");
  mnuYesToolbar.setCaption("Yes");
  mnuYesToolbar.setChecked(true);
  mnuNotollbar.setCaption("No");

  mnuViewMenu.setCaption("View");
  mnuView.setCaption("View Markers");
  mnuMeter.setCaption("VU &Meter");
  mnuEffects.setCaption("&Effects");
  mnuFilters.setCaption("Filte&rs");
  mnuZoom.setCaption("&Zoom");
  mnuZoomIn2.setCaption("Zoom In");
  mnuZoomOut2.setCaption("Zoom Out");
  mnuZoomOptions.setCaption("Zoom options");
  mnuZoomNormal.setCaption("Vertical Zoom - normal");
  mnuZoomVert25.setCaption("Vertical Zoom - 25%");
  mnuZoomVertical50.setCaption("Vertical Zoom - 50%");
  mnuZoomVert100.setCaption("Vertical Zoom - 100%");
  mnuPublish.setCaption("Publish Your Audio");
  mnuPublish.setVisible(false);
  mnuHelp.setCaption("&Help");
  mnuHelpBrowser.setCaption("Help Browser - General");
  mnuHotKeys.setCaption("Hot Key(s) && Mouse Function(s) Info...");
  mnuTuts.setCaption("On-line Tutorials");
  mnuTuts.setVisible(false);
  mnuOnlineSupport.setCaption("On-line Contact");
  mnuMembers.setCaption("Membership");
  mnuMembers.setVisible(false);

  Frame2.Move(0, 0, 13500, 5700);
  Frame2.setCaption(QString());
  // Text and background have the same colour, so entries cannot be seen. The list serves as the
  // drop target and carries the dropped path to OpenDrop.
  List1.setBackColor(0xE0E0E0);
  List1.setForeColor(0xE0E0E0);
  List1.setToolTipText("Drag and Drop audio file to load...");
  List1.setMultiSelect(vbMultiSelectSimple);
  List1.setOLEDropMode(1);
  List1.AddItem("List1");
  txtFile_Name.setVisible(false);

  designTransport();
  designInput();
  designCommands();
  designToolbar();

  TimeDisplay.Move(120, kTransportTop, 2640, 420);
  TimeDisplay.setCaption("00:00:00:00");
  TimeDisplay.setFontSize(14);
  TimeDisplay.setTabStop(true);  // cursor to start and to end give it the focus
  Picture4.Move(120, kDisplaysTop, 6600, 780);
  Picture1.Move(6840, kDisplaysTop, 6540, 780);
  AmpBar2.Move(120, 7560, 13260, 240);
  AmpBar2.setMax(100);
  StatusBar1.Move(0, 8340, 13500, 360);
  // Five panels of 2700 fill the design width of 13500.
  const char* panels[] = {"Cursor Positions >>>", "Start: 0", "End: 0", "Position: 0", "Selected: 0"};
  for (const char* text : panels) StatusBar1.AddPanel(text, 2700);

  for (Control* hidden : std::initializer_list<Control*>{&Performed1, &Position1, &prog2, &cmbDevInput, &cmbSrcInput,
                                                          &chkOverwriteFiles})
    hidden->setVisible(false);
  prog2.setMax(100);
  cmbDevInput.setStyle(vbComboDropdownList);
  chkOverwriteFiles.setCaption("Overwrite Files");
  chkOverwriteFiles.setValue(vbChecked);

  // Timer4 fires once: it is enabled here, and its first tick copies the presets and switches it
  // off.
  Timer4.setInterval(kPresetsCopyDelayMs);
  Timer4.setEnabled(true);
  TimerPosition.setInterval(80);
  TimerPosition.setEnabled(false);
  RecTimer.setEnabled(false);
}

// Lays the window out from its design height of 8700. At a height of 9700 extra is 1000, so Frame2
// grows to 6700 and the rows below it move down by 1000. In a lower window extra is 0 and those
// rows keep their design places, while the status bar still follows the bottom edge. A minimized
// window is skipped because its size says nothing about the layout.
void frmMainForm::Form_Resize() {
  if (WindowState() == vbMinimized) return;
  const int w = ScaleWidth();
  const int h = ScaleHeight();
  // The editor takes what the window grows by; the rows below it move down with it.
  const int extra = std::max(0, h - 8700);
  Frame2.setWidth(w);
  Frame2.setHeight(5700 + extra);
  // The floor of 600 keeps the size positive when the window is narrower or lower than the
  // control's own offset.
  AudioEditor1.setWidth(std::max(600, w - AudioEditor1.Left()));
  AudioEditor1.setHeight(std::max(600, Frame2.Height() - AudioEditor1.Top() - 120));
  for (Control* c : std::initializer_list<Control*>{&Image5, &Button6, &Image6, &Image3, &BtnEnh1, &BtnEnh2, &Image8,
                                                     &Image2, &Image54, &Button52, &mainslider, &TimeDisplay})
    c->setTop(kTransportTop + extra);
  Label4.setTop(kTransportTop + 60 + extra);
  mainslider.setWidth(std::max(600, w - mainslider.Left() - 120));
  SeekBar.setTop(kSeekTop + extra);
  SeekBar.setWidth(std::max(600, w - 240));
  Picture4.setTop(kDisplaysTop + extra);
  Picture1.setTop(kDisplaysTop + extra);
  Picture1.setWidth(std::max(600, w - Picture1.Left() - 120));
  AmpBar2.setTop(7560 + extra);
  AmpBar2.setWidth(std::max(600, w - 240));
  Label1.setTop(7905 + extra);
  sldrVolumeInp.setTop(7845 + extra);
  sldrVolumeInp.setWidth(std::max(600, w - sldrVolumeInp.Left() - 120));
  StatusBar1.Move(0, h - 360, w, 360);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void frmMainForm::Form_Initialize() {
  trace("1 resets");
  lngMarkStart = 0;
  bEqualizer1Created = false;
  // The first touch of a control loads the window here: registration and the players come first.
  List1.Clear();
  if (initFailed_) return;
  trace("4 List1 emptied");
  startupSteps();
}

void frmMainForm::Form_Load() {
  trace("2 RegisterComponents");
  RegisterComponents();
  trace("3 InitPlayers");
  startPlayers();
}

// Our components are linked libraries: there is nothing to register, and starting outside
// registration commands would be both meaningless and unsafe here.
void frmMainForm::RegisterComponents() {}

// InitPlayers reports failure with 0. initFailed_ is set before the message appears, so that a
// close from then on finds it and skips the saving and cleaning. Form_Load ignores the returned
// value; the later steps go by initFailed_.
bool frmMainForm::startPlayers() {
  if (player_->InitPlayers(2, window(), 0, 0, 0, 0) != 0) return true;
  initFailed_ = true;
  MsgBox(initErrorText(player_->GetLastErrorCode()), vbOKOnly, App::Title());
  OpenWebAddress(supportPageAddress());
  ended_ = true;
  if (endProgram) endProgram();
  return false;
}

// The work drive must be read first, because the work folder, the editor's temp directory, the
// recent list, the view settings and the removal of stale files are all derived from strTempDrive.
// Each step has a guarded call of its own, which keeps them apart from one another.
void frmMainForm::startupSteps() {
  guarded([&] {
    trace("5 work drive");
    strTempDrive = readWorkDrive();
  });
  guarded([&] {
    trace("6 work folder");
    createWorkFolder(strTempDrive);
  });
  guarded([&] {
    trace("7 TempDirectory");
    road_.setWorkFolder(workFolder());
    editor().setTempDirectory(editorTempDirectory(strTempDrive));
  });
  guarded([&] {
    trace("8 SetToolTips");
    SetToolTips();
  });
  guarded([&] {
    trace("9 accent");
    AudioEditor1.Colors().setAccent(65280);
  });
  guarded([&] {
    trace("10 recent files");
    readRecentFiles();
  });
  guarded([&] {
    trace("11 view settings");
    readViewSettings();
  });
  guarded([&] {
    trace("12 extra info");
    editor().FileInfo().setSaveExtraInfoEnabled(true);
  });
  guarded([&] {
    trace("13 AudioRecord");
    AudioRecord_ = std::make_unique<AudioRecord>();
    // The device is asked for through a function rather than passed as a value, so a recorder
    // device chosen later is seen too.
    editor().MixerDevice().Lines().attach(AudioRecord_->sources(), [this] { return editor().Recorder().Device(); });
    // The lists get a bare pointer while AudioRecord_ keeps ownership. Replacing AudioRecord_
    // means calling setRecord again.
    inputLists.setRecord(AudioRecord_.get());
    // Carries a choice made in the input lists over to the editor's recorder.
    inputLists.deviceChosen = [this](AudioRecord& rec) { editor().Recorder().setDevice(rec.DeviceServerName()); };
  });
  guarded([&] {
    trace("14 stale tmp");
    deleteStaleTemp(strTempDrive);
  });
  guarded([&] {
    trace("15-16 displays");
    prepareDisplays();
  });
  guarded([&] {
    trace("17 player options");
    bPaused = false;
    player_->setPositionUnit(1);
    player_->SetPlayerOption(0, 5.0);
  });
  applyStoredOptions();
  guarded([&] {
    // AudioRecord_ is null if step 13 did not get as far as creating it. With no device, both the
    // listing and the startup option are skipped; the return leaves just this step.
    if (!AudioRecord_ || AudioRecord_->DeviceCount() < 1) return;
    trace("22 input devices");
    ListInputDevices();
    trace("23 StartupOption");
    editor().setStartupOption(0);
  });
}

// A missing or unreadable history file changes nothing, so the three menu items stay hidden as
// Design left them.
void frmMainForm::readRecentFiles() {
  const QString file = workFolderPath(strTempDrive) + "\\" + kHistoryFile;
  if (!FileExists(file)) return;
  // The path is built with a backslash and has to be turned into the platform's own form before
  // the file is read.
  LinesFile f = readLinesFile(platform::paths::toNative(file));
  if (f.status != LinesFile::Read) return;
  open.recent.takeLines(f.lines);
  showRecent();
}

// Two cases differ here: a missing file applies the defaults, while a file that exists but cannot
// be read leaves the controls as they are.
void frmMainForm::readViewSettings() {
  const QString file = workFolderPath(strTempDrive) + "\\" + kViewFile;
  if (!FileExists(file)) return applyViewSettings(missingViewDefaults());
  LinesFile f = readLinesFile(platform::paths::toNative(file));
  if (f.status == LinesFile::Read) applyViewSettings(parseViewLines(f.lines));
}

// Each field is optional, and an empty one leaves its control alone. The check marks follow the
// mode read back from AudioEditor1, not the one asked for, so the menu agrees with what the
// control accepted.
void frmMainForm::applyViewSettings(const ViewSettingsRead& v) {
  if (v.viewMode) {
    AudioEditor1.setViewMode(*v.viewMode);
    switch (viewCheckFor(AudioEditor1.ViewMode())) {
      case ViewCheck::Wave: mnuWaveForm.setChecked(true), mnuSpectral.setChecked(false); break;
      case ViewCheck::Spectral: mnuWaveForm.setChecked(false), mnuSpectral.setChecked(true); break;
      case ViewCheck::Neither: break;
    }
  }
  if (v.verticalScaleType) AudioEditor1.VerticalScale().setScaleType(*v.verticalScaleType);
  if (v.horizontalScaleType) AudioEditor1.HorizontalScale().setScaleType(*v.horizontalScaleType);
  if (v.verticalScale) AudioEditor1.VerticalScale().setEnabled(*v.verticalScale);
  if (v.horizontalScale) AudioEditor1.HorizontalScale().setEnabled(*v.horizontalScale);
}

// Gives the player's waveform and spectrum the widgets of the two picture boxes to draw in. Each
// is created for index 0 before its colours are set and it is shown. Picture4 is hidden at the
// end, while Picture1 is left visible.
void frmMainForm::prepareDisplays() {
  player::Amp3dj& amp = *player_;
  amp.Waveform().Create(0, Picture4.widget());
  amp.Waveform().setForeColor(0, int32_t(RGB(0, 0, 205)));
  static_cast<Control&>(Picture4).setBackColor(BackColor());  // PictureBox keeps its setter protected
  amp.Waveform().setBackColor(0, 16306102);
  amp.Waveform().Show(0, -1);
  Picture4.setVisible(false);
  amp.Spectrum().Create(0, Picture1.widget());
  amp.Spectrum().setForeColor1(0, int32_t(RGB(255, 0, 0)));
  amp.Spectrum().setForeColor2(0, int32_t(RGB(0, 255, 0)));
  amp.Spectrum().Show(0, -1);
  static_cast<Control&>(Picture1).setBackColor(BackColor());
  amp.Spectrum().setBackColor(0, int32_t(BackColor()));
}

void frmMainForm::applyStoredOptions() {
  guarded([&] {
    trace("18 theme");
    themes::applyStartupTheme(themeHost_);
  });
  guarded([&] {
    trace("19 toolbars");
    switch (themes::startToolbars(configValue("ShowToolbars"))) {
      case themes::StartToolbars::Shown: mnuYesToolbar.setEnabled(false); break;
      // Uses the menu's own handler, so starting without toolbars does the same as choosing No.
      // Untouched leaves the menu as Design set it up.
      case themes::StartToolbars::Cover: mnuNotollbar_Click(); break;
      case themes::StartToolbars::Untouched: break;
    }
  });
  guarded([&] {
    trace("20 tag alert");
    // The two check marks and bIDAlert have to change together: the marks are what the user sees,
    // and the flag is what the conversion window reads after saving an MP3.
    switch (themes::startIdAlert(configValue("IDAlert"))) {
      case themes::StartIdAlert::On:
        mnuIDOff.setChecked(false), mnuIDON.setChecked(true), bIDAlert = true;
        break;
      case themes::StartIdAlert::Off:
        mnuIDOff.setChecked(true), mnuIDON.setChecked(false), bIDAlert = false;
        break;
      case themes::StartIdAlert::Untouched: break;
    }
  });
}

void frmMainForm::Timer4_Timer() {
  guarded([&] { copyShippedPresets(App::Path(), strTempDrive); });
  Timer4.setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void frmMainForm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // Tells unloadallforms that this window is already closing, so that it is passed along as the
  // form in progress. A cancelled close has to reset it, or a later Exit from the menu would be
  // taken for such a close.
  unloadingSelf_ = true;
  if (initFailed_) return;  // a failed player start ends the program with nothing written or deleted
  guarded([&] { Image3_Click(); });  // a recording's take goes in first
  // Asks just when the window is closed from its own frame. mnuExit_Click has already asked by the
  // time it calls unloadallforms, so asking for other modes would repeat the question.
  if (UnloadMode == vbFormControlMenu && !askedToSaveBeforeClosing()) {
    Cancel = 1;
    unloadingSelf_ = false;
    return;
  }
  // The document is closed before the folder is cleaned, since on Windows a file that is still
  // open may refuse to be deleted.
  guarded([&] { editor().Close(); });
  // Makes sure the folder is there, then removes its *.wav and *.tmp.
  guarded([&] { cleanWorkFolderAtExit(strTempDrive); });
}

void frmMainForm::mnuExit_Click() {
  // Comes before the question, so that a take still being recorded can count as unsaved work.
  guarded([&] { Image3_Click(); });
  if (askedToSaveBeforeClosing()) unloadallforms();
}

// Unsaved work (edits or a take): Yes starts Save As and keeps the window, No closes, Cancel keeps
// the window. False when the window stays.
bool frmMainForm::askedToSaveBeforeClosing() {
  if (!shouldAskToSave(intChanges)) return true;
  const int answer = MsgBox(kAskSaveOnCloseText, vbYesNoCancel | vbQuestion, kAskSaveTitle);
  if (answer == vbNo) return true;
  if (answer == vbYes) guarded([&] { mnuSaveAs_Click(); });
  // Reached for Yes as well as Cancel, so after saving the user has to close the window again.
  return false;
}

// The settings are written first, while the controls they are read from are still there;
// unloadallforms then ends the program.
void frmMainForm::Form_Unload(int& Cancel) {
  if (!initFailed_) guarded([&] { writeSettingsFiles(); });
  unloadallforms();
}

void frmMainForm::writeSettingsFiles() {
  // Without a work drive there is no folder to write to.
  if (strTempDrive.isEmpty()) return;
  ViewSettings v;
  guarded([&] {
    v.viewMode = AudioEditor1.ViewMode();
    v.horizontalScale = AudioEditor1.HorizontalScale().Enabled();
    v.verticalScale = AudioEditor1.VerticalScale().Enabled();
    v.horizontalScaleType = AudioEditor1.HorizontalScale().ScaleType();
    v.verticalScaleType = AudioEditor1.VerticalScale().ScaleType();
  });
  // Has to come before fileBytes, which would otherwise miss what the menu captions hold.
  takeRecent();
  replaceFile(workFileNative(strTempDrive, kHistoryFile), open.recent.fileBytes());
  replaceFile(workFileNative(strTempDrive, kViewFile), viewFileBytes(v));
}

// Unloading this window leads back here through Form_Unload. closingAll_ stops that second pass,
// which would otherwise unload everything again and end the program twice.
void frmMainForm::unloadallforms() {
  if (closingAll_) return;
  closingAll_ = true;
  unloadAllForms(unloadingSelf_ ? this : nullptr);
  ended_ = true;
  if (endProgram) endProgram();
}

// The namespace prefix picks the free function; without it the member would call itself without
// end.
bool frmMainForm::FileExists(const QString& fname) { return quorvel::FileExists(fname); }

QString frmMainForm::workFolder() const { return workFolderNative(strTempDrive); }

// The work-drive dialog is a placeholder until it is built.
void frmMainForm::mnuSetDrive_Click() { frmPath->Show(); }

// ---------------------------------------------------------------------------------------------
// Recent list and the open roads

// An empty place of the list shows no blank item.
void frmMainForm::showRecent() {
  Menu* items[] = {&mnuRecent1, &mnuRecent2, &mnuRecent3};
  for (int i = 0; i < 3; ++i) {
    // The list counts its places from 1 and the array from 0, so items[0] shows caption(1).
    items[i]->setCaption(open.recent.caption(i + 1));
    items[i]->setVisible(!items[i]->Caption().isEmpty());
  }
}

// Copies the captions from the menu back into the list, the reverse of showRecent.
void frmMainForm::takeRecent() {
  guarded([&] {
    open.recent.setCaption(1, mnuRecent1.Caption());
    open.recent.setCaption(2, mnuRecent2.Caption());
    open.recent.setCaption(3, mnuRecent3.Caption());
  });
}

// Wraps each open in the same three steps: the list is brought in line with the menu, the road may
// change it while opening, and the menu then shows the result. The dropped path is passed for a
// drop; mnuRecent_Click leaves it out.
void frmMainForm::runOpen(OpenRoad::Entry entry, const QString& dropped) {
  takeRecent();
  road_.open(entry, dropped);
  showRecent();
}

void frmMainForm::mnuRecent_Click(int n) {
  runOpen(n == 1 ? OpenRoad::Entry::Recent1 : n == 2 ? OpenRoad::Entry::Recent2 : OpenRoad::Entry::Recent3);
}

void frmMainForm::OpenDrop() { runOpen(OpenRoad::Entry::Drop, List1.Text()); }

// Of several dropped files the first is opened and the rest are ignored. It has to be selected as
// well as added, because OpenDrop takes the path from List1.Text().
void frmMainForm::List1_OLEDragDrop(const QStringList& files) {
  if (files.isEmpty()) return;
  List1.Clear();
  List1.AddItem(files.first());
  List1.setListIndex(0);
  OpenDrop();
}

// Both paths are cleaned before they are compared, so C:/t/./a.wav and C:/t/a.wav count as the
// same file.
void frmMainForm::MP3Play1_DecodeDone(const QString& wav) {
  // A decode that a newer open replaced reports nothing that may load.
  if (!road_.decodePending() || QDir::cleanPath(wav) != QDir::cleanPath(open.tf)) return;
  road_.decodeDone(0);
}

void frmMainForm::MP3Play1_DecodeFailed(int code) {
  // decodeDone takes 0 as success, so a failure that arrives with code 0 is passed on as -1.
  if (road_.decodePending()) road_.decodeDone(code == 0 ? -1 : code);
}

bool frmMainForm::askYesNo(const QString& text, const QString& title) {
  return MsgBox(text, vbYesNo | vbExclamation, title) == vbYes;
}

void frmMainForm::saveAs() { mnuSaveAs_Click(); }

QString frmMainForm::chooseOpenFile() { return ShowDialog(1); }

QString frmMainForm::chooseConvertWav() {
  // Cleared first, because Cancel raises no error here: an empty name is how the caller learns
  // that nothing was chosen, and an old name would look like a choice.
  CommonDialog1.setFileName(QString());
  CommonDialog1.setDialogTitle(kConvertWavTitle);
  CommonDialog1.setCancelError(false);
  CommonDialog1.setFilter(kConvertWavFilter);
  CommonDialog1.ShowOpen();
  return CommonDialog1.FileName();
}

void frmMainForm::showMessage(const QString& text) { MsgBox(text, vbOKOnly, App::Title()); }

void frmMainForm::setBusy(bool hourglass) { setMousePointer(hourglass ? vbHourglass : vbDefault); }

void frmMainForm::showVoxWindow(const QString& path) { frmVOX->showFor(path); }

void frmMainForm::hideVoxWindow() { frmVOX->Hide(); }

int32_t frmMainForm::playerLoad(const QString& path) { return player_->LoadSound(0, path); }

void frmMainForm::playerDecode(const QString& target) { player_->DecodeToWav(0, target, 0, -1); }

// A new load on player 0 cancels a running decode; the cancelled one reports nothing.
void frmMainForm::playerCancelDecode() { player_->LoadSound(0, dummyWav()); }

// documentShown runs after a failed open too, so the window matches whatever the editor then
// holds; the caller still gets the editor's result.
int32_t frmMainForm::editorOpen(const QString& path) {
  int32_t r = editor().Open(path);
  documentShown(r);
  return r;
}

int32_t frmMainForm::editorOpenVox(const QString& path, int rate) {
  // VOX data has no header that states its rate, so the rate must be set before the file is
  // opened.
  editor().SaveFormat().SetVoxFormat(rate);
  int32_t r = editor().Open(path, AudioEditor2::FormatVox);
  documentShown(r);
  return r;
}

bool frmMainForm::editorLoadDamaged() { return editor().LoadDamaged(); }

// A new document: the view, the status line and the seek bar show it.
// Channel limits left by a single-channel save belong to the document they were set on: the
// next document takes edits on every channel. A document without samples shows the empty status.
void frmMainForm::documentShown(int32_t openResult) {
  if (openResult == 0) setChannels(true, true);
  AudioEditor1.sync();
  // A loaded document refreshed the status through the control's SelectionChanged.
  if (editor().Position().TotalSamples() == 0) showEmptyDocument();
}

void frmMainForm::showEmptyDocument() {
  reset_status();
  // Raised around the two SeekBar calls and lowered right after, so that code checking it can tell
  // this reset from a move by the user.
  selectionEcho_ = true;
  SeekBar.setMax(0);
  SeekBar.setValue(0);
  selectionEcho_ = false;
  setTime(0);
}

void frmMainForm::clearMarkers() { frmMarkersJust->Button1_Click(); }

}  // namespace quorvel

namespace quorvel {

// The marker list, the chopper, the album maker and sample-and-loop work on this window's
// document through its host; their menu entries and the right-click pop-up show them.
void frmMainForm::wireMarkerAndJoinerWindows() {
  frmMarkersJust->Attach(host_);
  frmMarkers->Attach(host_);
  // The same host_ fills both parameters, serving the joiner windows in two roles.
  frmJoiner->Attach(host_, host_);
  frmJoiner2->Attach(host_, host_);
  // Runs a step and drops whatever it throws. The menu handlers below copy this helper with [=],
  // since a reference to it would dangle once this function has returned.
  auto ignoringErrors = [](auto step) {
    try {
      step();
    } catch (...) {
    }
  };
  mnuMarkerADD.Click = [=] { ignoringErrors([] { frmMarkersJust->Add(); }); };
  mnuMatkerDELETE.Click = [=] { ignoringErrors([] { frmMarkersJust->Show(); }); };
  mnuMarkersSHOW.Click = [=] { ignoringErrors([] { frmMarkersJust->Show(); }); };
  mnuView.Click = [] { frmMarkersJust->Show(); };
  mnuSplit_it.Click = [] { frmMarkers->Show(); };
  mnuLoopSample.Click = [] { frmJoiner2->Show(); };
  mnuSendeMail.Click = [this] { ShowSendMail(host_); };
  // Opening the About menu shows the about box each time.
  mnuAbout.Click = [] { frnAbout->Show(); };
  QObject::connect(&editor(), &AudioEditor2::MouseClick, [this](int button, int, int, int) {
    // Button 2 is the right mouse button; the other buttons open no menu.
    if (button == 2) PopupMenu(mnuMarkers2);
  });
}

// The qualified name calls the caption setter of Form itself, whatever the main window declares
// under the same name.
void MainWindowHost::setMainCaption(const QString& caption) { w_.Form::setCaption(caption); }
void MainWindowHost::setTxtFile_Name(const QString& path) { w_.txtFile_Name.setText(path); }

}  // namespace quorvel
