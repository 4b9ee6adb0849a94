/*
 * Runs the window in which files are listed, their titles read and the typed values written to one
 * file or to all. lstFiles shows the paths, and the hidden lstTitle holds a "track:title" entry at
 * the same row number, so both lists must be changed together. clickStep loads the file selected
 * in lstFiles and moves the selection in lstTitle to its row; TagCurrentFile then works from the
 * lstTitle selection. Code that selects a row itself must therefore call clickStep before tagging.
 * The sound editor's Tags object is shared by reading and writing.
 */
#include "tagging/zentova/frmMain.h"

#include "components/soundeditor/tags/Tags.h"
#include "platform/core/Paths.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/VbError.h"
#include "shared/UnloadAll.h"
#include "shared/frnAbout.h"
#include "shared/modPath.h"
#include "tagging/zentova/BatchTagger.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace platform::ui;

namespace zentova {

namespace {

const QString kTitle = QStringLiteral("Zentova");
constexpr int kHiddenLeft = 9600;  // where the kept values wait, past the right edge

// The scratch files the close box deletes (in the private scratch folder, never elsewhere).
const char* const kCloseScratch[] = {"mixer.mp3", "temp.wav", "mine2.bmp"};

}  // namespace

QString filesHelpText() {
  return QStringList{"Info...",
                     "You have the option to add files to the list by the 'drag and drop' method or using the "
                     "'FILE > Add Files(s) to List' menu item.",
                     "", "This software supports import of 'MP3', 'OGG', 'WMA' and/ or 'FLAC' Audio files."}
      .join("\r\n");
}

QString coverHelpText() {
  return QStringList{
      "Info...",
      "This will open up your default web browser to the 'Goggle Image Serach' page.",
      "",
      "For this to work properly: you must be connected to the INTERNET.",
      "* enter in the artist or alblum name as the search term.",
      "* find the image you want to use as the 'Cover Art' ID tag - click to show the complete image.",
      "* select (click on) then press the right mouse button down and select 'Save Image As'",
      "* after the image has downloaded - select it and 'drag' then 'drop' it into the 'cover art' drop field.",
      "* the image will be shown in the 'cover art' picture box and used as the 'cover art ID tag' for your list "
      "of files loaded."}
      .join("\r\n");
}

// Compares the last three characters, so "song.flac" passes through "lac". This test applies to
// drops only: files chosen in the open dialog are not checked here, and HasWriter, which ignores
// case, decides about them when tagging.
bool acceptedDrop(const QString& path) {
  static const QStringList endings{"mp3", "wma", "ogg", "lac"};
  return endings.contains(path.right(3));  // case-sensitive: "a.MP3" is not taken
}

// Connects the controls to their methods. Loading and wave analysis share the same progress
// handlers, so one bar serves both.
frmMainForm::frmMainForm() : Form("frmMain") {
  mnuadd.Click = [this] { mnuadd_Click(); };
  mnuRemove.Click = [this] { mnuRemove_Click(); };
  mnuClear.Click = [this] { mnuClear_Click(); };
  mnuSet4Selected.Click = [this] { mnuSet4Selected_Click(); };
  mnuSet2All.Click = [this] { mnuSet2All_Click(); };
  mnuExit.Click = [this] { mnuExit_Click(); };
  mnuPlay.Click = [this] { mnuPlay_Click(); };
  mnuStopPlay.Click = [this] { ActiveSoundEditor1.StopSound(); };
  mnuAbout.Click = [this] { mnuAbout_Click(); };
  mnuSupport.Click = [this] { openSetting("SupportAddress"); };
  mnuMembership.Click = [this] { openSetting("MembershipAddress"); };
  lstFiles.ItemClick = [this](ListItem) { lstFiles_Click(); };
  lstFiles.OLEDragDrop = [this](const QStringList& f) { lstFiles_OLEDragDrop(f); };
  // The picture takes a dropped cover too: it is where users drop one.
  List2.OLEDragDrop = [this](const QStringList& f) { List2_OLEDragDrop(f); };
  Image1.OLEDragDrop = [this](const QStringList& f) { List2_OLEDragDrop(f); };
  Button8.Click = [this] { Button8_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  Button11.Click = [this] { Button11_Click(); };
  Button13.Click = [this] { Button13_Click(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
  // All four boxes need both handlers: a box that took the keys on focus without giving them back
  // would leave the menus without their shortcuts.
  for (TextBox* box : {&txtArtist, &txtAlbum, &txtGerne, &txtYear}) {
    box->GotFocus = [this] { editKeysToText(true); };
    box->LostFocus = [this] { editKeysToText(false); };
  }
  ActiveSoundEditor1.LoadStart = [this] { progressStart(); };
  ActiveSoundEditor1.WaveAnalysisStart = [this] { progressStart(); };
  ActiveSoundEditor1.LoadPerc = [this](int p) { progressPercent(p); };
  ActiveSoundEditor1.WaveAnalysisPerc = [this](int p) { progressPercent(p); };
  ActiveSoundEditor1.LoadDone = [this](int) { ProgressBar1.setVisible(false); };
  ActiveSoundEditor1.WaveAnalysisDone = [this](int, int, int, int) { ProgressBar1.setVisible(false); };
}

void frmMainForm::Design() {
  setCaption(kTitle);
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);

  mnuFile.setCaption("&File");
  mnuadd.setCaption("Add File(s) to List");
  mnuadd.setShortcut("Ctrl+A");
  mnuRemove.setCaption("Remove Selected File from List");
  mnuRemove.setShortcut("Ctrl+R");
  mnuClear.setCaption("Clear the List");
  mnuClear.setShortcut("Ctrl+C");
  mnuSep1.setCaption("-");
  mnuSet4Selected.setCaption("Set ID Tags to SELECTED");
  mnuSet4Selected.setShortcut("Ctrl+S");
  mnuSet2All.setCaption("Set ID Tags to ALL (Batch Mode)");
  mnuSet2All.setShortcut("Ctrl+B");
  mnuSep2.setCaption("-");
  mnuExit.setCaption("Exit");
  mnuPlayer.setCaption("Player");
  mnuPlay.setCaption("Play Selected");
  mnuPlay.setShortcut("Ctrl+P");
  mnuStopPlay.setCaption("Stop Playing");
  mnuStopPlay.setShortcut("Ctrl+X");
  mnuHelp.setCaption("&Help");
  mnuAbout.setCaption("About");
  mnuSupport.setCaption("On-line Support");
  mnuMembership.setCaption("Membership");
  setClientSize(8925, 5100);  // after the menus: the menu bar takes no room from the client area

  Label9.setCaption("Files to Perform Function to:");
  Label9.Move(120, 120, 2520, 255);
  Label14.setCaption("");
  Label14.Move(2640, 120, 1200, 255);
  lstFiles.Move(120, 420, 5055, 4095);
  lstFiles.AddColumn("File Path", 7200);
  lstFiles.setFullRowSelect(true);
  lstFiles.setHideSelection(false);
  lstFiles.setOLEDropMode(1);
  Label21.setCaption("Option: drag/ drop any supported audio file directly into the list box.");
  Label21.Move(120, 4560, 4560, 435);
  Label21.setWordWrap(true);
  Button13.setCaption("?");
  Button13.Move(4800, 4590, 375, 375);

  Label27.setCaption("ID Tags to Apply:");
  Label27.Move(5280, 120, 2400, 255);
  Frame8.setCaption("");
  Frame8.Move(5280, 360, 3525, 4620);
  Label18.setCaption("Title:      will be derived from the file name.");
  Label18.Move(120, 120, 3285, 255);
  Text3.Move(120, 390, 3285, 315);
  Text3.setText("will be dervived from the file name");
  Text3.setEnabled(false);
  // Labels and boxes are paired by position with the captions below, so both arrays must keep the
  // same order. Each row is 360 lower than the one before: for the year, i is 3, which puts the
  // label at 1900 and the box at 1860.
  const std::pair<Label*, TextBox*> rows[] = {{&Label1, &txtArtist}, {&Label2, &txtAlbum}, {&Label3, &txtGerne}, {&Label4, &txtYear}};
  const char* const captions[] = {"Artist:", "Album:", "Genre:", "Year:"};
  for (int i = 0; i < 4; ++i) {
    rows[i].first->setCaption(captions[i]);
    rows[i].first->Move(120, 820 + i * 360, 720, 255);
    rows[i].second->Move(840, 780 + i * 360, 2565, 315);
  }
  Label15.setCaption("Cover Art:");
  Label15.Move(120, 2250, 900, 255);
  // The doubled & shows as a single one; one alone would mark an access key, as in "&File".
  Label16.setCaption("Drag && Drop Image below:");
  Label16.Move(1020, 2250, 2385, 255);
  Shape1.setBackColor(RGB(128, 128, 128));
  Shape1.Move(120, 2550, 1875, 1875);
  Image1.Move(150, 2580, 1815, 1815);
  Image1.setStretch(true);
  Image1.setOLEDropMode(1);
  List2.Move(2100, 2550, 1305, 855);
  // Text and background share one colour, so whatever the list holds stays unseen and it looks
  // like a plain drop area.
  List2.setBackColor(vbButtonFace);
  List2.setForeColor(vbButtonFace);
  List2.setFontSize(2.25);
  List2.setToolTipText("Drag and Drop audio file to load...");
  List2.setOLEDropMode(1);
  Button11.setCaption("Search");
  Button11.Move(2100, 3510, 915, 375);
  Button3.setCaption("?");
  Button3.Move(3030, 3510, 375, 375);
  Button8.setCaption("Clear");
  Button8.Move(2100, 4050, 1305, 375);

  // Lies along the bottom edge: 5010 plus its height of 90 is the client height of 5100.
  ProgressBar1.Move(0, 5010, 8925, 90);
  ProgressBar1.setMin(0);
  ProgressBar1.setMax(100);
  ProgressBar1.setVisible(false);

  lstTitle.AddColumn("Title", 2880);
  lstTrack.AddColumn("Track", 1440);
  int top = 0;
  // These controls hold working values and are not meant to be seen. They stand at 9600, beyond
  // the client width of 8925, and are hidden as well; the tops run from 0 in steps of 360 to 2520
  // for the eighth.
  for (Control* c : std::initializer_list<Control*>{&lstTitle, &lstTrack, &Text1, &txtTittle, &Text2, &List1, &Text1a, &txtTittle2}) {
    c->Move(kHiddenLeft, top, 1440, 315);
    c->setVisible(false);
    top += 360;
  }

  // Every three seconds Timer2_Timer brings the file count up to date, so the count can lag behind
  // the list by that long.
  Timer2.setInterval(3000);
  Timer2.setEnabled(true);
}

// Start-up: the editor bound to this window, then the player control (its result is not needed).
void frmMainForm::Form_Load() {
  ActiveSoundEditor1.InitEditor(this);
  ActiveSoundEditor1.StartupOptionA(1);
  Amp3dj1.InitPlayers(1, window(), 0, 0, 0, 0);
}

// The close box (not Exit) deletes the scratch files; missing ones are fine.
void frmMainForm::Form_QueryUnload(int&, int UnloadMode) {
  if (UnloadMode != vbFormControlMenu) return;
  for (const char* name : kCloseScratch) QFile::remove(platform::paths::scratchFile(name));
}

// Exit ends the program without the close box's deletions.
void frmMainForm::mnuExit_Click() { Unload(); }

// Playback is stopped before the other forms are unloaded, whichever way the window was closed.
void frmMainForm::Form_Unload(int&) {
  ActiveSoundEditor1.StopSound();
  unloadAllForms(this);
}

// The fields are matched by position. The year goes before the genre here, while SharedValues in
// TagCurrentFile takes the genre first, so the two lists must not be copied from one another.
CoverFields frmMainForm::coverFields() { return {List2, Text2, Image1, txtArtist, txtAlbum, txtYear, txtGerne}; }

void frmMainForm::showPlaceholder() { Image1.LoadPicture(platform::paths::programFile("none.gif")); }

// Rows count from 1, which leaves 0 free to mean that nothing is selected. Callers must test for 0
// before they use the row.
int frmMainForm::selectedRow(ListView& list) {
  const ListItem item = list.SelectedItem();
  return item.valid() ? item.Index() : 0;
}

void frmMainForm::selectRow(ListView& list, int row) {
  // A row outside the list leaves the current selection as it was, so selecting row 1 of an empty
  // list does nothing.
  if (row < 1 || row > list.ItemCount()) return;
  list.setSelectedItem(ListItem());  // one selected row: the one chosen
  list.setSelectedItem(list.Item(row));
}

// ---- the file list ----------------------------------------------------------------------------

void frmMainForm::lstFiles_Click() { clickStep(); }

// Returns true when the file's tags were read and either its title row exists or the file has
// ID3v2 or WMA tags. In the second case no title row may have been selected, so true alone does
// not prove that lstTitle stands on this row; TagAllFiles checks that separately.
bool frmMainForm::clickStep() {
  ActiveSoundEditor1.StopSound();
  const int row = selectedRow(lstFiles);
  // Emptied first, so a file that cannot be read never takes the previous file's track and title.
  Text1.setText("");
  txtTittle.setText("");
  if (row == 0) {
    showPlaceholder();
    return false;
  }
  const QString path = lstFiles.Item(row).Text();
  // Makes this file the current one of the shared Tags object. A failed load ends the step below
  // with both text boxes still empty and the lstTitle selection unmoved.
  const TitleRead read = ReadTitleEntry(ActiveSoundEditor1.Tags(), path);
  if (read.error != 0) {
    showPlaceholder();
    return false;
  }
  const TrackTitle parts = SplitTrackTitle(read.entry);
  Text1.setText(parts.track);
  txtTittle.setText(parts.title);
  const bool ownTags = read.kinds & (soundeditor::TagKindId3v2 | soundeditor::TagKindWma);
  if (ownTags) QFile::remove(platform::paths::scratchFile("mine.bmp"));
  // While rebuildTitleList works on row 3, lstTitle holds just 2 entries, so this is false; once
  // the list is complete, the row with the same number is selected.
  if (row <= lstTitle.ItemCount()) {
    selectRow(lstTitle, row);
  } else if (!ownTags) {
    // While the title list is being rebuilt this row has no entry yet.
    showPlaceholder();
    lstFiles.SetFocus();
    return false;
  }
  lstFiles.SetFocus();
  if (!path.isEmpty()) setCaption(kTitle + " >>> " + modPath::ExtractFileName(path));
  return true;
}

// Reads every listed file afresh, so adding a single file costs a load of all of them. lstTitle is
// emptied first and refilled in the order of lstFiles, which gives both lists the same row
// numbers.
void frmMainForm::rebuildTitleList() {
  lstTrack.ClearItems();
  lstTitle.ClearItems();
  const int rows = lstFiles.ItemCount();
  for (int row = 1; row <= rows; ++row) {
    lstFiles.SetFocus();
    selectRow(lstFiles, row);
    // The result is not needed: the text boxes are filled before clickStep looks for a title row.
    // For a file that cannot be read they are empty and the entry becomes ":", so it still takes
    // up a row and the rows after it stay level.
    clickStep();
    lstTitle.AddItem(Text1.Text() + ":" + txtTittle.Text());
  }
  if (rows == 0) return;
  // Row 1 is stepped through again because its title row did not exist the first time; now
  // clickStep can select it in lstTitle as well.
  selectRow(lstFiles, 1);
  clickStep();
}

// While a text box has the focus, Ctrl+A, Ctrl+C and Ctrl+X select, copy and cut its text: their
// menu items give up the keys until the focus leaves (the menus still run them when chosen).
void frmMainForm::editKeysToText(bool toText) {
  mnuadd.setShortcut(toText ? "" : "Ctrl+A");
  mnuClear.setShortcut(toText ? "" : "Ctrl+C");
  mnuStopPlay.setShortcut(toText ? "" : "Ctrl+X");
}

void frmMainForm::mnuadd_Click() {
  dlg.setFlags(kOpenFlags);
  // Emptied so that the name from an earlier use of the dialog is not offered again.
  dlg.setFileName("");
  // Makes cancelling raise an error, which the catch below turns into a plain return. A false
  // result from ShowOpen ends the same way, with both lists untouched.
  dlg.setCancelError(true);
  dlg.setDialogTitle("Open ...");
  dlg.setFilter(kOpenFilter);
  try {
    if (!dlg.ShowOpen()) return;
  } catch (const platform::VbError&) {
    return;  // cancel: nothing added
  }
  // One dialog result can hold several paths, hence the split. Paths already in the list are not
  // looked for, so choosing a file twice gives it two rows.
  for (const QString& path : modPath::pathsOfOpenResult(dlg.FileName(), QDir::separator())) lstFiles.AddItem(path);
  rebuildTitleList();
}

void frmMainForm::lstFiles_OLEDragDrop(const QStringList& files) {
  for (const QString& path : files)
    if (acceptedDrop(path)) lstFiles.AddItem(path);
  // Paths that were not accepted are passed over without a message, and the rebuild runs even when
  // none was added.
  rebuildTitleList();
}

// Removes the rows whose title rows are selected (the current file's), last first.
void frmMainForm::mnuRemove_Click() {
  ActiveSoundEditor1.StopSound();
  // The rows are chosen first: removing a row moves the list's selection to its neighbour.
  QList<int> chosen;
  // Collected from the last row up, so that removing one leaves the numbers still to come valid:
  // with rows 5 and 2 chosen, taking out 5 does not move row 2.
  for (int row = lstTitle.ItemCount(); row >= 1; --row)
    if (lstTitle.Item(row).Selected()) chosen << row;
  for (int row : chosen) {
    // The same row leaves both lists, which keeps the remaining titles beside their own files
    // without a rebuild.
    lstTitle.RemoveItem(row);
    if (row <= lstFiles.ItemCount()) lstFiles.RemoveItem(row);
  }
  // With rows left, the first one is selected and loaded, so that the text boxes and the title
  // selection no longer belong to a removed file.
  if (lstFiles.ItemCount() == 0) return;
  selectRow(lstFiles, 1);
  clickStep();
}

void frmMainForm::mnuClear_Click() {
  lstFiles.ClearItems();
  lstTitle.ClearItems();
  showPlaceholder();
  // Text2 is the cover path that TagCurrentFile passes on, so emptying it drops the chosen cover
  // along with the picture.
  for (TextBox* t : {&Text2, &txtArtist, &txtYear, &Text1, &txtTittle, &txtAlbum, &txtGerne}) t->setText("");
}

// The methods that change the list do not touch the count themselves. The file name in the caption
// also goes away here, at the first tick that finds the list empty.
void frmMainForm::Timer2_Timer() {
  Label14.setCaption(QString::number(lstFiles.ItemCount()));
  if (Label14.Caption() == "0") setCaption(kTitle);
}

// ---- cover, help and web pages ----------------------------------------------------------------

void frmMainForm::List2_OLEDragDrop(const QStringList& files) { dropCover(coverFields(), files); }

void frmMainForm::Button8_Click() { clearTagFields(coverFields()); }

void frmMainForm::Button13_Click() {
  MsgBox(filesHelpText(), vbOKOnly);
  lstFiles.SetFocus();
}

void frmMainForm::Button3_Click() {
  MsgBox(coverHelpText(), vbOKOnly);
  lstFiles.SetFocus();
}

void frmMainForm::Button11_Click() { openSetting("ImageSearchAddress"); }

void frmMainForm::mnuAbout_Click() {
  frnAbout->setTexts(AboutTexts::load(kTitle));
  frnAbout->Show();
}

// A page that is not set, or cannot be opened, opens nothing and says nothing.
void frmMainForm::openSetting(const QString& name) {
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(kSettingsKey, name, v) != platform::SettingsStore::Status::Ok) return;
  // Trimmed first, so a stored value of nothing but spaces counts as not set.
  const QString address = v.data.trimmed();
  if (!address.isEmpty()) (void)OpenWebAddress(address);
}

// ---- playback ---------------------------------------------------------------------------------

void frmMainForm::mnuPlay_Click() {
  if (lstFiles.ItemCount() == 0) {
    MsgBox("ERROR: there is no file selected to preview.", vbOKOnly);
    return;
  }
  const int row = selectedRow(lstFiles);
  if (row == 0) return;  // rows but none selected: nothing to play
  const QString path = lstFiles.Item(row).Text();
  ActiveSoundEditor1.SetSynchronousMode(-1);
  // The sound loaded before is closed first, so a failed load does not leave the old one open
  // under the newly chosen row.
  ActiveSoundEditor1.CloseSound();
  ActiveSoundEditor1.SetLoadMode(0);
  if (ActiveSoundEditor1.LoadSound(path) == 0) {
    ActiveSoundEditor1.PlaySound();
    return;
  }
  // LoadStart may have shown the bar before the load failed, so it is hidden here without waiting
  // for LoadDone.
  ProgressBar1.setVisible(false);
  MsgBox("Cannot load file " + path + " due to error " + QString::number(ActiveSoundEditor1.LastError()), vbOKOnly);
}

void frmMainForm::progressStart() {
  ProgressBar1.setValue(0);
  ProgressBar1.setVisible(true);
  // Draws the empty bar at once, since the load that follows may keep the window from repainting.
  ProgressBar1.Refresh();
}

// Handlers may run meanwhile: the load yields to the window twice per step.
void frmMainForm::progressPercent(int percent) {
  // A repeated value ends here, which spares the two DoEvents calls and the handlers they could
  // let in.
  if (ProgressBar1.Value() == percent) return;
  ProgressBar1.setVisible(true);
  DoEvents();
  // Kept within the bar's own range from Design: a report of 104 would be shown as 100.
  ProgressBar1.setValue(std::clamp(percent, 0, 100));
  DoEvents();
  ProgressBar1.Refresh();
}

// ---- tagging ----------------------------------------------------------------------------------

int32_t frmMainForm::TagCurrentFile() {
  const int row = selectedRow(lstTitle);
  if (row == 0 || row > lstFiles.ItemCount()) return 0;
  const QString path = lstFiles.Item(row).Text();
  // Filled by position in the order artist, album, genre, year, cover path. Swapping two of them
  // would still compile and write the values into the wrong fields.
  const SharedValues values{txtArtist.Text(), txtAlbum.Text(), txtGerne.Text(), txtYear.Text(), Text2.Text()};
  const QString entry = lstTitle.Item(row).Text();
  const TrackTitle parts = SplitTrackTitle(entry);
  // The hidden controls just receive a copy of the two parts; TagFile gets the entry itself and
  // splits it again.
  List1.Clear();
  List1.AddItem(parts.track);
  List1.AddItem(parts.title);
  Text1a.setText(parts.track);
  txtTittle2.setText(parts.title);
  const int32_t result = TagFile(ActiveSoundEditor1.Tags(), path, entry, values);
  lstFiles.SetFocus();
  return result;
}

void frmMainForm::mnuSet4Selected_Click() {
  if (lstFiles.ItemCount() == 0) {
    MsgBox("ERROR: there is no file selected!", vbOKOnly);
    return;
  }
  // A failure is said, never passed over as if the file were written.
  const int row = selectedRow(lstTitle);
  if (TagCurrentFile() != 0 && row > 0)
    MsgBox("ERROR: " + lstFiles.Item(row).Text() + " could not be tagged.", vbOKOnly);
}

void frmMainForm::mnuSet2All_Click() { TagAllFiles(); }

// Steps through the list and writes a row only after clickStep has read it and lstTitle stands on
// the same number; otherwise the row counts as failed and TagCurrentFile is not called. With 5
// rows, one of them a .wav and one unreadable, 3 are written if all goes well and the message
// reports 1.
void frmMainForm::TagAllFiles() {
  if (lstFiles.ItemCount() == 0) {
    MsgBox("ERROR: there are no files loaded!", vbOKOnly);
    return;
  }
  ActiveSoundEditor1.SetSynchronousMode(1);
  int failed = 0;
  const int rows = lstFiles.ItemCount();
  for (int row = 1; row <= rows; ++row) {
    lstFiles.SetFocus();
    selectRow(lstFiles, row);
    // Tested before clickStep, so a file of another kind is neither loaded nor counted as failed.
    if (!HasWriter(lstFiles.Item(row).Text())) continue;
    // A file whose tags cannot be read is not written (and never with another row's values).
    if (!clickStep() || selectedRow(lstTitle) != row || TagCurrentFile() != 0) ++failed;
  }
  MsgBox(CompletedMessage(failed), vbOKOnly);
  selectRow(lstFiles, 1);
}

}  // namespace zentova
