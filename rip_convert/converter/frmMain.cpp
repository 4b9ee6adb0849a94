/*
 * Lays out the converter window, turns its choices into settings for the sound editor control, and
 * shows the progress that the control reports back. A click on the start button hands over encoder
 * settings, output, format and processing first and the files last; from then on the conversion
 * events drive the status area. The start button's caption doubles as the run state: the start
 * event sets it to STOP, the done event sets it back, and the timer and the click handler read it
 * through running().
 */
#include "rip_convert/converter/frmMain.h"

#include "rip_convert/converter/FormatChoice.h"
#include "shared/FolderUtil.h"

#include <algorithm>

namespace converter {

using namespace platform::ui;

// The handlers are in place before Form_Load runs, which relies on ComboFormats.Click to apply the
// first format's rule.
frmMainForm::frmMainForm() : Form("frmMain") {
  ComboFormats.Click = [this] { ComboFormats_Click(); };
  CommandAddSong1.Click = [this] { CommandAddSong1_Click(); };
  CommandAddFolder.Click = [this] { CommandAddFolder_Click(); };
  CommandRemove1.Click = [this] { CommandRemove1_Click(); };
  Button1.Click = [this] { Button1_Click(); };
  CommandBrowseFolder.Click = [this] { CommandBrowseFolder_Click(); };
  CommandStart.Click = [this] { CommandStart_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

// Positions inside a frame count from that frame, while the frames themselves are stacked by hand:
// Frame1 ends at 120 + 2595 = 2715 and the next one starts at 2760. Making one taller means moving
// those below it and the client height.
void frmMainForm::Design() {
  setCaption("converter");
  setBorderStyle(vbFixedSingle);
  setMinButton(true);
  setMaxButton(false);
  setClientSize(6492, 7800);
  setStartUpPosition(vbStartUpScreen);

  Frame1.Move(120, 120, 6255, 2595);
  Frame1.setCaption("List of audio files to convert: ");
  CommandAddSong1.Move(120, 240, 1332, 252);
  CommandAddSong1.setCaption("Add file...");
  CommandAddFolder.Move(1680, 240, 1332, 252);
  CommandAddFolder.setCaption("Add folder...");
  CommandRemove1.Move(3240, 240, 1332, 252);
  CommandRemove1.setCaption("Remove sel");
  Button1.Move(4800, 240, 1335, 255);
  Button1.setCaption("Remove all");
  List1.Move(120, 600, 6015, 1392);
  CommandStart.Move(360, 2160, 5655, 255);
  CommandStart.setCaption("START Automation");

  FrameResampleSettings.Move(120, 2760, 6255, 3555);
  FrameResampleSettings.setCaption("Conversion settings: ");
  Label1.Move(180, 240, 3255, 255);
  Label1.setCaption("Output format:");
  ComboFormats.setStyle(vbComboDropdownList);
  ComboFormats.Move(1320, 240, 3195, 315);
  CheckKeepTags.Move(120, 600, 1695, 255);
  CheckKeepTags.setCaption("Keep existing tags");
  CheckNormalize.Move(2280, 600, 1695, 255);
  CheckNormalize.setCaption("Normalize 100%");
  CheckRemoveDCOffset.Move(4440, 600, 1695, 255);
  CheckRemoveDCOffset.setCaption("Remove DC Offset");

  FrameFrequencies.Move(180, 960, 1395, 1515);
  FrameFrequencies.setCaption("Frequency");
  // The rows fall at 300, 560, 820 and 1080. The channel and bit options below repeat these
  // numbers by hand, so a new spacing has to be changed there too.
  int top = 300;
  for (auto* o : {&Option48000, &Option44100, &Option22050, &Option11025}) {
    o->Move(120, top, 1155, 255);
    top += 260;
  }
  Option48000.setCaption("48000");
  Option44100.setCaption("44100");
  Option22050.setCaption("22050");
  Option11025.setCaption("11025");
  FrameChannels.Move(2280, 960, 1395, 1515);
  FrameChannels.setCaption("Channels");
  OptionStereo.Move(120, 300, 1155, 255);
  OptionStereo.setCaption("Stereo");
  OptionMono.Move(120, 560, 1155, 255);
  OptionMono.setCaption("Mono");
  FrameBitsPerSample.Move(4440, 960, 1395, 1515);
  FrameBitsPerSample.setCaption("Bits per sample");
  Option8bits.Move(120, 300, 1155, 255);
  Option8bits.setCaption("8 bits");
  Option16bits.Move(120, 560, 1155, 255);
  Option16bits.setCaption("16 bits");
  Option32Bits.Move(120, 820, 1155, 255);
  Option32Bits.setCaption("32 bits");
  Option32BitsFloat.Move(120, 1080, 1155, 255);
  Option32BitsFloat.setCaption("32 bits float");
  Option32BitsFloat.setVisible(false);  // never chosen

  Label4.Move(120, 2520, 6015, 495);
  Label4.setCaption(
      "Output path (leave this field empty if you want converted files to be stored inside the same path of source "
      "files):");
  Label4.setWordWrap(true);
  TextOutputPath.Move(120, 3000, 5415, 375);
  CommandBrowseFolder.Move(5640, 3120, 495, 255);
  CommandBrowseFolder.setCaption("...");

  Frame2.Move(120, 6360, 6255, 1335);
  Frame2.setCaption("Status: ");
  // The status labels and bars stay hidden until ActiveSoundEditor1_ConversionStart shows them.
  for (auto* l : {&LabelStatusFile, &LabelStatusTotal}) {
    l->setAlignment(vbCenter);
    l->setCaption("-");
    l->setVisible(false);
  }
  LabelStatusFile.Move(1320, 240, 3600, 255);
  LabelStatusTotal.Move(1320, 720, 3600, 255);
  for (auto* b : {&ProgressBarFilePerc, &ProgressBarTotalPerc}) {
    // The event handlers clamp to this same 0 to 100 range before setting a value.
    b->setMin(0);
    b->setMax(100);
    b->setVisible(false);
  }
  ProgressBarFilePerc.Move(1320, 480, 3615, 255);
  ProgressBarTotalPerc.Move(1320, 960, 3615, 255);

  Timer1.setInterval(100);
  Timer1.setEnabled(true);
}

// ---- start-up and closing ----

void frmMainForm::Form_Load() {
  ActiveSoundEditor1.InitEditor(this);
  // The control's events are wired only while the window is loaded, so that a report arriving
  // after closing never loads it again.
  ActiveSoundEditor1.ConversionStart = [this](int i) { ActiveSoundEditor1_ConversionStart(i); };
  ActiveSoundEditor1.ConversionPerc = [this](int i, int p) { ActiveSoundEditor1_ConversionPerc(i, p); };
  ActiveSoundEditor1.ConversionDone = [this](int ok, int failed) { ActiveSoundEditor1_ConversionDone(ok, failed); };
  // These three match the fallbacks of chosenRate and chosenBits and the two channels used when
  // Mono is off. They are set before the format is chosen, because that choice may read and change
  // them.
  Option44100.setValue(true);
  OptionStereo.setValue(true);
  Option16bits.setValue(true);
  // Rows must stay in kFormats order, since chosenKind uses the row number as an index into that
  // array.
  for (const FormatEntry& f : kFormats) ComboFormats.AddItem(f.text);
  ComboFormats.setListIndex(0);  // runs the format choice
}

void frmMainForm::Form_Unload(int&) {
  // Cancel is not touched, so a run in progress is stopped rather than keeping the window open.
  ActiveSoundEditor1.StopConversion();
  ActiveSoundEditor1.ConversionStart = nullptr;
  ActiveSoundEditor1.ConversionPerc = nullptr;
  ActiveSoundEditor1.ConversionDone = nullptr;
}

// ---- choices ----

int frmMainForm::chosenKind() {
  // The index is -1 while nothing is selected; that and a row past the table fall back to WAV. Row
  // 2, for example, gives KindWma.
  const int i = ComboFormats.ListIndex();
  return i >= 0 && i < int(kFormats.size()) ? kFormats[size_t(i)].kind : audio::KindWav;
}

// 44100 is the answer when none of the other three is set, so its own button is not asked.
int frmMainForm::chosenRate() {
  if (Option48000.Value()) return 48000;
  if (Option22050.Value()) return 22050;
  if (Option11025.Value()) return 11025;
  return 44100;
}

// The result can be a depth the format does not use: with 32 bits chosen and then MP3, this still
// returns 32, and setEncoder brings it down to 16.
int frmMainForm::chosenBits() {
  if (Option8bits.Value()) return 8;
  if (Option32Bits.Value()) return 32;
  return 16;
}

// Every enabled and visible state is set again from the rule on each choice, so nothing disabled
// for the previous format lingers. Choices forced by WMA are not undone: going back to WAV leaves
// Stereo and 16 bits selected.
void frmMainForm::ComboFormats_Click() {
  const FormatRule r = formatRule(chosenKind());
  Option48000.setEnabled(r.rate48000);
  Option22050.setEnabled(r.rate22050);
  Option11025.setEnabled(r.rate11025);
  OptionMono.setEnabled(r.mono);
  Option8bits.setEnabled(r.bits8);
  FrameFrequencies.setVisible(r.showFrequency);
  FrameChannels.setVisible(r.showChannels);
  FrameBitsPerSample.setVisible(r.showBits);
  if (r.forceWmaChoices) {
    // Only 11025 is moved; a chosen 48000 or 22050 is kept. Setting one option clears the others
    // in its frame.
    if (Option11025.Value()) Option44100.setValue(true);
    OptionStereo.setValue(true);
    Option16bits.setValue(true);
  }
}

// ---- the list ----

void frmMainForm::CommandAddSong1_Click() {
  int filterIndex = 0;
  const QString path = ActiveSoundEditor1.ShowOpenDialog("Choose a sound file to add", "", addFileFilter(), filterIndex);
  // An empty path means nothing was picked. The list is not searched first, so the same file can
  // be added twice.
  if (!path.isEmpty()) List1.AddItem(path);
}

void frmMainForm::CommandAddFolder_Click() {
  const QString picked = FolderUtil::PickFolder("Select the folder to add to the list");
  if (picked.isEmpty()) return;
  // The folder is passed on with exactly one slash added where it lacks one: /music becomes
  // /music/, while / stays as it is.
  const QString folder = picked.endsWith('/') ? picked : picked + '/';
  // The control decides which files of the folder are sounds; the list then mirrors its list.
  auto& ed = ActiveSoundEditor1;
  // The rows already listed go to the control first, so they are part of the list that is read
  // back below.
  for (int i = 0; i < List1.ListCount(); ++i) ed.BatchAddFile(List1.List(i));
  ed.BatchAddFolder(folder, 1);
  // Clearing must wait until the rows have been handed over, or they would be lost.
  List1.Clear();
  for (int i = 0; i < ed.BatchCount(); ++i) List1.AddItem(ed.BatchItem(i));
  ed.BatchClear();
}

void frmMainForm::CommandRemove1_Click() {
  // With nothing selected the index is negative and the click does nothing.
  if (List1.ListIndex() >= 0) List1.RemoveItem(List1.ListIndex());
}

void frmMainForm::Button1_Click() { List1.Clear(); }

void frmMainForm::CommandBrowseFolder_Click() {
  const QString folder = FolderUtil::PickFolder("Choose destination folder for converted files");
  if (!folder.isEmpty()) TextOutputPath.setText(folder);
}

// Polling the count here spares each handler that adds or removes rows from updating the button.
void frmMainForm::Timer1_Timer() {
  // While a run goes, STOP stays usable even when the list has been emptied meanwhile.
  CommandStart.setEnabled(List1.ListCount() > 0 || running());
}

// ---- a run ----

void frmMainForm::CommandStart_Click() {
  auto& ed = ActiveSoundEditor1;
  // The same button stops a run. The caption is not changed here; it returns to START only in
  // ActiveSoundEditor1_ConversionDone.
  if (running()) {
    ed.StopConversion();
    return;
  }
  // The timer disables the button only at its next tick, so a click can still arrive just after
  // the list was emptied.
  if (List1.ListCount() == 0) return;
  const int rate = chosenRate();
  const int channels = OptionMono.Value() ? 1 : 2;
  // This has to come before SetConversionFormat, which needs the depth returned here and not the
  // one chosen in the window.
  const int bits = setEncoder(ed.EncodeFormats(), chosenKind(), rate, chosenBits(), CheckKeepTags.Value() != 0);
  ed.SetConversionOutput("", "", TextOutputPath.Text(), CheckKeepTags.Value() != 0 ? 1 : 0);
  ed.SetConversionFormat(rate, channels, bits);
  ed.SetConversionProcessing(CheckNormalize.Value() != 0 ? 1 : 0, 98.0f, CheckRemoveDCOffset.Value() != 0 ? 1 : 0);
  ed.BatchClear();
  // Two or more files go through the batch, a single one is converted directly. The event handlers
  // use the same limit of two to decide whether the total is shown.
  if (List1.ListCount() >= 2) {
    for (int i = 0; i < List1.ListCount(); ++i) ed.BatchAddFile(List1.List(i));
    ed.BatchStart();
  } else {
    ed.ConvertFile(List1.List(0));
  }
}

// The run counts as started from this event, not from the click, because running() looks at the
// caption set here.
void frmMainForm::ActiveSoundEditor1_ConversionStart(int FileIndex) {
  CommandStart.setCaption("STOP");
  LabelStatusFile.setCaption("Sound file conversion started...");
  LabelStatusFile.setVisible(true);
  ProgressBarFilePerc.setValue(0);
  ProgressBarFilePerc.setVisible(true);
  if (List1.ListCount() >= 2) {
    LabelStatusTotal.setVisible(true);
    ProgressBarTotalPerc.setVisible(true);
    // Only the first file resets the total, so later files do not throw the bar back to 0.
    if (FileIndex == 0) {
      LabelStatusTotal.setCaption("Total automation advancement 0%");
      ProgressBarTotalPerc.setValue(0);
    }
  }
}

void frmMainForm::ActiveSoundEditor1_ConversionPerc(int FileIndex, int Percent) {
  const int count = ActiveSoundEditor1.BatchCount();
  LabelStatusFile.setCaption(QString("Conversion of file %1 of %2 advancement %3%").arg(FileIndex + 1).arg(count).arg(Percent));
  // The bar gets a clamped value, while the label above shows the reported number as it came.
  ProgressBarFilePerc.setValue(std::clamp(Percent, 0, 100));
  if (List1.ListCount() >= 2) {
    // Only finished files count, so the total stands still within a file: during the third of
    // four, index 2 gives 50 throughout.
    const int total = std::clamp(totalPercent(FileIndex, count), 0, 100);
    ProgressBarTotalPerc.setValue(total);
    LabelStatusTotal.setCaption(QString("Total automation advancement %1%").arg(total));
  }
}

void frmMainForm::ActiveSoundEditor1_ConversionDone(int, int Failed) {
  for (auto* l : {&LabelStatusFile, &LabelStatusTotal}) {
    l->setVisible(false);
    l->setCaption("-");
  }
  for (auto* b : {&ProgressBarFilePerc, &ProgressBarTotalPerc}) {
    b->setVisible(false);
    b->setValue(0);
  }
  // The caption is restored before the message box, so running() is already false while the box
  // waits for an answer.
  CommandStart.setCaption("START Automation");
  if (Failed > 0)
    MsgBox("Conversion completed: " + QString::number(Failed) + " file(s) could not be converted.",
           vbOKOnly | vbExclamation);
}

}  // namespace converter
