/*
 * Turns clicks, drops and tick boxes into a file list, a target folder, tag texts and an effect
 * chain, which the batch loop reads back through the BatchWindow overrides. wireFrontEnd connects
 * the controls, and bindDialogs points the export and equaliser dialogs at this window's engine
 * and loop. GO checks the input and opens a dialog; it does not call the run itself. During a run
 * the loop selects each file, applies the ticked rows and reads folder and tags from the live
 * controls, so edits reach later files. A close asked during a run waits until the loop enables
 * the preview buttons again.
 */
#include "batch/engine/BatchMainForm.h"

#include "batch/engine/frmEqualizer.h"
#include "batch/engine/frmExport.h"
#include "platform/core/Paths.h"
#include "platform/core/VbError.h"
#include "shared/CoverFields.h"
#include "shared/UnloadAll.h"
#include "shared/modPath.h"

#include <QDir>
#include <QFile>

using namespace platform::ui;

namespace batch {

// The loop keeps references to the engine and to this window, so it has to stay declared after
// `engine` and `ActiveSoundEditor1` in the class. Wiring is left out here because it needs
// equalizerBox(), which is pure virtual until the program's own class is under construction.
BatchMainForm::BatchMainForm(const QString& product)
    : Form("frmMain"), loop(ActiveSoundEditor1, *this, {product + " - WORKING...", product}) {}

void BatchMainForm::wireFrontEnd() {
  Button38.Click = [this] { Button38_Click(); };
  lstFiles.OLEDragDrop = [this](const QStringList& f) { lstFiles_OLEDragDrop(f); };
  Button2.Click = [this] { Button2_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
  Button4.Click = [this] { Button4_Click(); };
  Option1.Click = [this] { showFieldsFor(TargetMp3); };
  Option2.Click = [this] { showFieldsFor(TargetOgg); };
  Option3.Click = [this] { showFieldsFor(TargetWav); };
  Option4.Click = [this] { showFieldsFor(TargetWma); };
  List2.OLEDragDrop = [this](const QStringList& f) { List2_OLEDragDrop(f); };
  Button8.Click = [this] { Button8_Click(); };
  Button9.Click = [this] { Button9_Click(); };
  Button10.Click = [this] { ActiveSoundEditor1.StopSound(); };
  Button6.Click = [this] { Button6_Click(); };
  Button7.Click = [this] { Button7_Click(); };
  Button5.Click = [this] { Button5_Click(); };
  engine.wireEffectBoxes(chainBoxes());
  engine.showAbout = [this] { Button5_Click(); };
}

// The position in this array is the row number that chainHandler and chainRowAsks are asked about,
// so moving a box pairs it with another row's handler. The equaliser's box is row 4, for example.
// An entry left out would put a null pointer at the end, which the loops over the rows would
// dereference.
std::array<CheckBox*, kChainRows> BatchMainForm::chainBoxes() {
  return {&Check14, &Check2,  &Check21, &Check1,  &equalizerBox(), &Check9,  &Check8,  &Check11, &Check18,
          &Check10, &Check17, &Check22, &Check15, &Check20,        &Check44, &Check42, &Check43, &Check12};
}

void BatchMainForm::designCommon() {
  Button38.setCaption("Add");
  Button2.setCaption("Remove");
  Button3.setCaption("Clear");
  Label14.setCaption("");
  lstFiles.setOLEDropMode(1);
  Button10.setCaption("Stop Preview");
  Label10.setCaption("Target path/ folder for transformed files to reside:");
  txtPath.setEnabled(false);
  Button4.setCaption("Set Path");
  Frame8.setCaption("ID Tags to apply:  ");
  Label18.setCaption("Title:     will be automatically derived from the file name.");
  const std::vector<Control*> labels = tagLabels();
  const char* const tagCaptions[] = {"Artist:", "Album:", "Genre:", "Year:"};
  // The captions go by position, so tagLabels() must give Artist, Album, Genre, Year in that
  // order, and the cast requires each of them to be a Label. Labels after the fourth keep their
  // caption.
  for (size_t i = 0; i < labels.size() && i < 4; ++i) static_cast<Label*>(labels[i])->setCaption(tagCaptions[i]);
  Label19.setCaption("WAV format does not support embedded ID tags.");
  Label19.setVisible(false);
  Label15.setCaption("Cover Art:  > > >");
  Label20.setCaption("OGG format does not support embedded Cover Art.");
  Label20.setVisible(false);
  Label16.setCaption("Drag && Drop Image here:");
  List2.setBackColor(vbWhite);
  // White on white keeps the list's entries unreadable, so the box looks like an empty drop area.
  List2.setForeColor(vbWhite);
  List2.setToolTipText("Drag and Drop audio file to load...");
  List2.setOLEDropMode(1);
  Shape1.setBorderColor(RGB(128, 128, 128));
  Shape1.setBorderWidth(2);
  Image1.setStretch(true);
  Button8.setCaption("Clear");
  // Hidden, but in use: its text is the cover path that tagTexts() hands to the tag writers.
  Text2.setVisible(false);
  Frame7.setCaption("Target Format:  ");
  const std::pair<OptionButton*, const char*> options[] = {{&Option1, "MP3"}, {&Option2, "OGG"}, {&Option3, "WAV"}, {&Option4, "WMA"}};
  for (const auto& [option, caption] : options) option->setCaption(caption);
  // Agrees with the MP3 fields that bindDialogs shows and with the format targetFormat falls back
  // to.
  Option1.setValue(true);
  Button5.setCaption("Help");
  Button7.setCaption("Cancel");
  Button6.setCaption("GO!");
  ProgressBar1.setMin(0);
  ProgressBar1.setMax(100);
  Timer2.setInterval(3000);
  Timer2.setEnabled(true);

  const std::pair<CheckBox*, const char*> boxes[] = {
      {&Check1, "Amplify (+ or -)"},      {&Check18, "Fade All"},
      {&Check17, "Fade (Automation)"},    {&Check2, "Remove Silence"},
      {&Check8, "Normalize"},             {&Check9, "DC Offset Removal"},
      {&Check10, "Pitch Shift (+ or -)"}, {&Check11, "Reverb"},
      {&Check14, "Vocal Reducer"},        {&Check15, "Remove Hiss"},
      {&Check20, "Remove Pops && Clicks"}, {&Check21, "Reverse"},
      {&Check22, "Tempo (+ or -)"},       {&Check44, "Band Pass"},
      {&Check42, "High Pass"},            {&Check43, "Low Pass"},
      {&Check12, "Mix Background Sound (Loop Option)"}, {&Check4, "Append 2 End"},
      {&Check6, "Append 2 Front"}};
  for (const auto& [box, caption] : boxes) box->setCaption(caption);
  Frame3.setCaption("Effect(s) to apply: ");
  Frame6.setCaption("Filter(s) to apply: ");
  Frame2.setCaption("Mixing to apply: ");
  Check4.setVisible(false);
  Check6.setVisible(false);
}

// The dialogs receive plain pointers to members of this window, and the callback captures `this`,
// so none of them may be used once the window is destroyed.
void BatchMainForm::bindDialogs() {
  showFieldsFor(TargetMp3);
  frmExport->engine = &ActiveSoundEditor1;
  frmExport->loop = &loop;
  frmMP3_Export->engine = &ActiveSoundEditor1;
  frmMP3_Export->loop = &loop;
  frmEqualizer->engine = &ActiveSoundEditor1;
  frmEqualizer->untickEqualizer = [this] { equalizerBox().setValue(vbUnchecked); };
}

// A close during a run asks the loop to stop; the window closes once the loop has returned.
void BatchMainForm::Form_QueryUnload(int& Cancel, int) {
  // The loop handles events while it works, so a close can arrive with run() still on the stack.
  // Setting Cancel refuses that close and keeps the window and engine in place for the loop.
  if (!loop.running()) return;
  loop.requestStop();
  closeAfterRun_ = true;
  Cancel = 1;
}

void BatchMainForm::closeAfterRun() {
  if (!closeAfterRun_) return;
  closeAfterRun_ = false;
  // Queued, because this is reached from inside run(), where running() is still true: a direct
  // Unload would be turned away by Form_QueryUnload. By the time the event loop delivers the call,
  // run() has returned and released its flag.
  QMetaObject::invokeMethod(window(), [this] { Unload(); }, Qt::QueuedConnection);
}

// Shut-down: the two scratch files (missing ones are fine), then every other window, the most
// recent first.
void BatchMainForm::Form_Unload(int&) {
  for (const char* name : {"mixer.mp3", "temp.wav"}) QFile::remove(platform::paths::scratchFile(name));
  unloadAllForms(this);
}

// ---- the batch loop's view of the window ------------------------------------------------------

QString BatchMainForm::selectItem(int index) {
  // Text() gives the selected row, so the index has to be set before it is read.
  lstFiles.setListIndex(index);
  return lstFiles.Text();
}

TagTexts BatchMainForm::tagTexts() {
  // The order follows TagTexts: artist, album, year, genre, cover. All are strings, so a swap
  // would compile and write the wrong tags.
  return {txtArtist.Text(), txtAlbum.Text(), txtYear.Text(), txtGerne.Text(), Text2.Text()};
}

// The run's end is where a close asked during it takes place.
void BatchMainForm::enablePreview(bool on) {
  Button9.setEnabled(on);
  Button10.setEnabled(on);
  if (on) closeAfterRun();
}

// One ticked row that asks is enough to make the loop finish all outputs in work before the next
// file. It is evaluated per file, so a tick changed during a run counts from the next one.
bool BatchMainForm::chainAsks() {
  const auto boxes = chainBoxes();
  for (int row = 0; row < kChainRows; ++row)
    if (chainRowAsks(row) && boxes[size_t(row)]->Value() == vbChecked) return true;
  return false;
}

// Rows run in index order, whatever order they were ticked in: with Check9 and Check14 ticked,
// Check14 (row 0) goes before Check9 (row 5). A row without a handler is passed over.
void BatchMainForm::applyEffectChain() {
  const auto boxes = chainBoxes();
  for (int row = 0; row < kChainRows; ++row) {
    Menu* handler = engine.chainHandler(row);
    if (handler && boxes[size_t(row)]->Value() == vbChecked) handler->Click();
  }
}

// ---- the file list ----------------------------------------------------------------------------

void BatchMainForm::Button38_Click() {
  dlg.setFileName("");
  dlg.setCancelError(true);
  dlg.setDialogTitle("Open ...");
  dlg.setFlags(kAddDialogFlags);
  dlg.setFilter(addDialogFilter());
  try {
    if (!dlg.ShowOpen()) return;
    // One dialog result may name several files, so it is split into full paths before they are
    // added.
    for (const QString& path : modPath::pathsOfOpenResult(dlg.FileName(), QDir::separator())) lstFiles.AddItem(path);
    if (lstFiles.ListCount() > 0) lstFiles.setListIndex(0);
  } catch (const platform::VbError&) {
    // Cancel, or any failure: what was added stays.
  }
}

// Paths that are not accepted are skipped without a message. Nothing here looks for a path already
// listed, so a file dropped twice is processed twice.
void BatchMainForm::lstFiles_OLEDragDrop(const QStringList& files) {
  for (const QString& path : files)
    if (acceptedDropPath(path)) lstFiles.AddItem(path);
  if (lstFiles.ListCount() > 0) lstFiles.setListIndex(0);
}

void BatchMainForm::Button2_Click() {
  // Runs backwards because a removal shifts the rows below it up. With rows 1 and 2 selected, a
  // forward loop would remove row 1, find the old row 2 in its place and step past it.
  for (int i = lstFiles.ListCount() - 1; i >= 0; --i)
    if (lstFiles.Selected(i)) lstFiles.RemoveItem(i);
}

void BatchMainForm::Button3_Click() { lstFiles.Clear(); }

// The count is polled, not updated by the list handlers, so it can trail a change by up to one
// timer interval.
void BatchMainForm::Timer2_Timer() { Label14.setCaption(QString::number(lstFiles.ListCount())); }

// A cancelled browser leaves the target empty, so GO asks for one instead of writing to the root.
void BatchMainForm::Button4_Click() {
  // outputPathOf joins folder and title with nothing between them, so the text stored here has to
  // carry its trailing separator.
  txtPath.setText(targetPathOf(BrowseForFolder(hWnd(), "Select Target Folder..."), QDir::separator()));
}

// ---- format, tags and cover -------------------------------------------------------------------

TargetFormat BatchMainForm::targetFormat() {
  if (Option2.Value()) return TargetOgg;
  if (Option3.Value()) return TargetWav;
  if (Option4.Value()) return TargetWma;
  return TargetMp3;
}

void BatchMainForm::showFieldsFor(TargetFormat format) {
  const FormatFields f = fieldsFor(format);
  for (Control* c : std::initializer_list<Control*>{&Label15, &Label16, &List2, &Shape1, &Image1}) c->setVisible(f.cover);
  std::vector<Control*> tags = tagLabels();
  tags.insert(tags.end(), {&Label18, &txtArtist, &txtAlbum, &txtYear, &txtGerne, &Button8});
  for (Control* c : tags) c->setVisible(f.tags);
  Label19.setVisible(f.wavNote);
  Label20.setVisible(f.oggNote);
  // Clearing Text2 matters most: a path left in the hidden box would still be passed on by
  // tagTexts(). Switching back to a format with cover art does not restore the picture.
  if (f.dropsCover) {
    List2.Clear();
    Text2.setText("");
    Image1.ClearPicture();
  }
}

void BatchMainForm::List2_OLEDragDrop(const QStringList& files) { dropCover(coverFields(), files); }

void BatchMainForm::Button8_Click() { clearTagFields(coverFields()); }

CoverFields BatchMainForm::coverFields() { return {List2, Text2, Image1, txtArtist, txtAlbum, txtYear, txtGerne}; }

// ---- GO ---------------------------------------------------------------------------------------

// During a run GO does nothing.
void BatchMainForm::Button6_Click() {
  if (loop.running()) return;
  const QString problem = goCheck(txtPath.Text(), lstFiles.ListCount());
  if (!problem.isEmpty()) {
    MsgBox(problem, vbOKOnly);
    return;
  }
  const TargetFormat format = targetFormat();
  // The option buttons and the dialog's list number the formats differently, hence the conversion.
  // The index is set before either dialog opens, for MP3 as well, although MP3 has its own dialog.
  frmExport->ComboFormats.setListIndex(exportFormatIndex(format));
  if (format == TargetMp3) frmMP3_Export->Show();
  else frmExport->Show();
}

}  // namespace batch
