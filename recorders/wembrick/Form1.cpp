/*
 * Records what a playback device plays into a file of the chosen format, and can split the
 * recording into tracks and tag each one. A start picks a free name, starts the device and then
 * the recording; the stop steps end it, rename the file by its title and queue it for tagging.
 * Split is those stop steps followed by a new start. The tag queue is worked off by Timer3, so a
 * track can be tagged while the next is being recorded. The path of the started track is the state
 * that links recording and tagging.
 */
#include "recorders/wembrick/Form1.h"

#include "components/soundeditor/tags/Tags.h"
#include "recorders/session/OutputFormats.h"
#include "recorders/wembrick/frnAbout.h"
#include "shared/FolderUtil.h"
#include "shared/MRegistry.h"
#include "shared/modPath.h"

#include <QFile>
#include <QFileInfo>

namespace wembrick {

using namespace platform::ui;
using R = recorder::ActiveSoundRecorder;

namespace {
constexpr int kTagTickMs = 100;  // the tag timer's step; a job waits kTagDelayMs in these steps
constexpr uint32_t kSeparatorGrey = 0x808080;
}  // namespace

// The handlers are set before the window is designed or loaded, so selections made in Form_Load
// already reach them.
Form1::Form1() : RecorderSessionForm(kCompactHeight, kFullHeight) {
  CommandStartRecordingLoopback.Click = [this] { CommandStartRecordingLoopback_Click(); };
  Button11.Click = [this] { Button11_Click(); };
  Button6.Click = [this] { Button6_Click(); };
  Button1.Click = [this] { Button1_Click(); };
  Button8.Click = [this] { Button8_Click(); };
  Button9.Click = [this] { Button9_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Timer3.Tick = [this] { Timer3_Timer(); };
  // Click and Change share one handler, so the encode modes follow the format whichever of the two
  // is raised.
  ComboOutputFormats.Click = [this] { ListEncodeModes(); };
  ComboOutputFormats.Change = [this] { ListEncodeModes(); };
  auto* r = &ActiveSoundRecorder1;
  QObject::connect(r, &R::RecordingDuration, [this](qint64 ms) {
    LabelDuration.setCaption("Recording duration: " + ActiveSoundRecorder1.FormatTimeEx(ms, 0, 1, ":", ".", 3));
  });
  QObject::connect(r, &R::RecordingSize, [this](qint64 bytes) {
    Label14.setCaption(QStringLiteral("Recording size in bytes: %1").arg(bytes));
  });
  // The button follows the recorder's events and not the click, so a start that fails leaves
  // Record usable.
  QObject::connect(r, &R::RecordingStarted, [this] { CommandStartRecordingLoopback.setEnabled(false); });
  QObject::connect(r, &R::RecordingStopped, [this](int result) {
    CommandStartRecordingLoopback.setEnabled(true);
    // 1 is the normal end of a recording; other results bring up the failure text.
    if (result != 1)
      MsgBox(SessionFailedText(), vbOKOnly);
  });
  QObject::connect(r, &R::VuLevels, [this](int left, int right) {
    ActiveSoundRecorder1.vuMeters().SetLevel(lngMeterLeft, left);
    ActiveSoundRecorder1.vuMeters().SetLevel(lngMeterRight, right);
  });
  QObject::connect(r, &R::LoopbackNoticeA, [this] { Timer1.setEnabled(false); });
  QObject::connect(r, &R::LoopbackNoticeB, [this] { Timer1.setEnabled(true); });
  QObject::connect(r, &R::LoopbackNoticeC, [this] { Timer1.setEnabled(false); });
}

Form1::~Form1() = default;

// The shared design comes first and this window's positions replace it. Sizes are in twips, 15 to
// a pixel. The shared controls without a use here are pushed 6000 to the right, past the width of
// 4515, and not removed, because the base class still owns them.
void Form1::Design() {
  DesignSessionCore();
  setCaption("Wembrick");
  setClientSize(4515, kFullHeight);
  Button8.Move(0, 0, 375, 255);
  Button8.setCaption("?");
  Button8.setToolTipText("About");
  Label11.Move(720, 120, 2775, 255);
  Label11.setCaption("Wembrick v3.5");
  Button3.Move(3675, 0, 375, 255);
  Button3.setToolTipText("Min screen");
  Button1.Move(4080, 0, 375, 255);
  Button1.setCaption("X");
  Button1.setToolTipText("Exit");
  Picture2.Move(600, 480, 3255, 735);
  Picture2.setBackColor(vbBlack);
  PictureVuMeterRight.Move(600, 1200, 3255, 135);
  PictureVuMeterRight.setVisible(false);
  PictureVuMeterLeft.Move(600, 1320, 3255, 135);
  PictureVuMeterLeft.setVisible(false);
  Label14.Move(120, 1560, 4275, 255);
  Label14.setCaption("Recording size in bytes: -");
  LabelDuration.Move(120, 1860, 4275, 255);
  LabelDuration.setCaption("Recording duration: -");
  Label13.Move(120, 2160, 4275, 255);
  Label13.setCaption("Recording (temp) saved as:");
  CommandStartRecordingLoopback.Move(120, 2520, 975, 315);
  CommandStartRecordingLoopback.setCaption("Record");
  CommandStartRecordingLoopback.setToolTipText("Start recording");
  Button11.Move(1200, 2520, 975, 315);
  Button11.setCaption("Split Now!");
  Button11.setToolTipText("Split the recording - continue recording the next track...");
  Button6.Move(2280, 2520, 975, 315);
  Button6.setCaption("Stop");
  Button6.setToolTipText("Stop recording");
  Button2.Move(3360, 2520, 1035, 315);
  Button2.setCaption("Toggle");
  Button2.setToolTipText("Configure recording values...");
  // 15 twips make a line one pixel thick; the three lines part the recording, tag and output
  // sections.
  for (auto [line, top] : {std::pair{&Line1, 3120}, {&Line2, 5280}, {&Line3, 7560}}) {
    line->Move(0, top, 4515, 15);
    line->setBackStyle(1);
    line->setBackColor(kSeparatorGrey);
    line->setCaption("");
  }
  Check1.Move(120, 3240, 4275, 315);
  Check1.setCaption("Apply ID Tags when Track is Split or Stopped");
  int top = 3720;
  for (auto [label, box, caption] : {std::tuple{&Label5, &txtTitle, "Title:"}, {&Label7, &txtArtist, "Artist:"},
                                     {&Label8, &txtAlbum, "Album:"}, {&Label9, &txtGenre, "Genre:"}}) {
    // Rows start at 3720, 4080, 4440 and 4800, and the last box ends at 5085, above the line at
    // 5280. The 45 extra lowers the label to the text in its box.
    label->Move(120, top + 45, 600, 255);
    label->setCaption(caption);
    box->Move(720, top, 3675, 285);
    top += 360;
  }
  Label10.Move(120, 5520, 4275, 255);
  Label10.setCaption("Target path/ folder for recording:");
  TextOutputPath.Move(120, 5760, 3615, 285);
  // Locked against typing, so the folder comes from the browse button or the saved setting.
  TextOutputPath.setLocked(true);
  Button9.Move(3840, 5760, 555, 285);
  Button9.setCaption("...");
  Button9.setToolTipText("Set path/ folder for recording...");
  Label12.Move(120, 6120, 4275, 255);
  Label12.setCaption("Loopback device:");
  ComboLoopbackDevices.setStyle(vbComboDropdownList);
  ComboLoopbackDevices.Move(120, 6360, 4275, 315);
  Label15.Move(120, 6840, 2175, 255);
  Label15.setCaption("Sound format:");
  ComboOutputFormats.setStyle(vbComboDropdownList);
  ComboOutputFormats.Move(120, 7080, 2235, 315);
  Label16.Move(2460, 6840, 1935, 255);
  Label16.setCaption("Encode mode:");
  ComboEncodeModes.setStyle(vbComboDropdownList);
  ComboEncodeModes.Move(2460, 7080, 1935, 315);
  // The input panel and the folder box of the shared design: this window lists no inputs.
  for (Control* c : std::initializer_list<Control*>{&ComboInputDevices, &ComboInputChannels, &SliderVolume1, &Text1,
                                                    &Command2})
    c->Move(c->Left() + 6000, c->Top());
  Timer3.setInterval(kTagTickMs);
  // Stays off until apply_tags queues a track.
  Timer3.setEnabled(false);
}

// ---- start-up and closing ----

void Form1::Form_Initialize() {
  // Its first step reads the window's handle, which loads the window.
  window();
  // Comes after window(), since it needs the handle; Form_Load has run by then.
  ActiveSoundEditor1.InitEditor(hWnd());
  ActiveSoundEditor1.SetSynchronousMode(1);
  const QString path = MRegistry::GetRegString("ZOPH", "Config", "Path", "");
  // An empty setting, as on a first run, leaves the box as it is, and Record then asks for a
  // folder.
  if (!path.isEmpty()) TextOutputPath.setText(path);
}

// Fills the lists in an order that matters: the devices before one is selected, the formats before
// their default, and the meters before the live display is attached.
void Form1::Form_Load() {
  auto& r = ActiveSoundRecorder1;
  if (r.CheckSystemSupport(4) == recorder::NotSupported) {
    MsgBox("This software can only work on Windows Vista or higher versions. The program will now close.", vbOKOnly);
    // Queued, because the window is still loading here: it is unloaded once control is back in the
    // event loop.
    QMetaObject::invokeMethod(window(), [this] { Unload(); }, Qt::QueuedConnection);
    return;
  }
  int n = 0;
  r.loopbackDevices().DeviceCount(recorder::KindPlayback, n);
  // Entries are added in device order, so a position in this list is also the device number that
  // start and stop pass on.
  for (int i = 0; i < n; ++i) ComboLoopbackDevices.AddItem(r.loopbackDevices().DeviceName(i, recorder::KindPlayback));
  r.InitLoopback(window());
  // Without a playback device nothing is selected.
  if (n > 0) ComboLoopbackDevices.setListIndex(0);
  // The order counts: GetOutputFormatKind turns the position in this list into the format, so a
  // new entry needs its match in OutputFormatKind.
  for (const char* caption : {"Microsoft WAV (WAV)", "MP3 (MP3)", "Windows Media Audio (WMA)", "OGG Vorbis (OGG)"})
    ComboOutputFormats.AddItem(caption);
  ComboOutputFormats.setListIndex(1);  // its Click builds the encode-mode list
  r.auxSettings().SetOption(0);
  lngMeterLeft = CreateVuMeter(PictureVuMeterLeft);
  lngMeterRight = CreateVuMeter(PictureVuMeterRight);
  AttachLiveDisplay();
}

void Form1::Form_Unload(int&) {
  // A track still recording is finished before the window goes (without the tag step).
  ActiveSoundRecorder1.StopRecording();
  // The same key that Form_Initialize reads, so the folder is there again at the next start.
  MRegistry::SaveRegString("ZOPH", "Config", "Path", TextOutputPath.Text());
  FormACMCodecs.reset();
  // The About window exists only if it was opened once.
  if (frnAbout) frnAbout->Unload();
}

// ---- output formats ----

int Form1::GetOutputFormatKind() { return recorders::OutputFormatKind(ComboOutputFormats.ListIndex()); }

// Rebuilds the second list from the first and sets the extension for the next track. The list is
// cleared first, so modes of the former format cannot remain.
void Form1::ListEncodeModes() {
  const int kind = GetOutputFormatKind();
  ComboEncodeModes.Clear();
  const recorders::EncodeModeChoice modes = recorders::EncodeModesOf(kind);
  for (const QString& name : modes.names) ComboEncodeModes.AddItem(name);
  // With no known format the list stays empty and the extension keeps its former value.
  if (kind == 0) return;
  strFileExt = modes.extension;
  // A negative position means the format has no default, and nothing is selected.
  if (modes.defaultPosition >= 0) ComboEncodeModes.setListIndex(modes.defaultPosition);
}

// Reads both lists at the moment of the call. Each start calls it, so a changed choice takes
// effect with the next track.
void Form1::ApplyEncoderSettings() {
  recorders::ApplyEncoderSettings(ActiveSoundRecorder1.EncodeFormats(), GetOutputFormatKind(),
                                  ComboEncodeModes.ListIndex());
}

// ---- recording ----

void Form1::CommandStartRecordingLoopback_Click() {
  // Checked before anything is changed, so this return leaves the settings and controls as they
  // were.
  if (TextOutputPath.Text().isEmpty()) {
    MsgBox("Please select the folder path for recording to reside!", vbOKOnly);
    return;
  }
  auto& r = ActiveSoundRecorder1;
  ApplyEncoderSettings();
  // The encoder is set up before the recording starts: each track is resampled to 44100 Hz stereo,
  // whatever the device runs at.
  r.EncodeFormats().ResampleMode = 0;
  r.EncodeFormats().ResampleFrequency = 44100;
  r.EncodeFormats().ResampleChannels = 2;
  // Hours and minutes, without a date: a track started at 21:05 gets 21_05.
  const QString stamp = Stamp(QStringLiteral("HH_mm"));
  // A track of the same minute gets "_2", "_3", ...: an earlier track is never replaced.
  strRecordFile = FreeName(TextOutputPath.Text(), stamp, strFileExt);
  // Cuts off as many characters as the folder text has: with a folder of 7 characters the label
  // starts at the 8th character of the path.
  Label13.setCaption("Recording (temp) saved as: " + strRecordFile.mid(TextOutputPath.Text().size()));
  for (Control* c : std::initializer_list<Control*>{&ComboOutputFormats, &ComboLoopbackDevices, &ComboEncodeModes,
                                                    &Button9})
    c->setEnabled(false);
  // The lists are disabled during a recording, so stopSteps finds the same position and stops the
  // device started here.
  const int endpoint = ComboLoopbackDevices.ListIndex();
  // The device has to run before its sound can be recorded, so this comes before
  // StartLoopbackRecording.
  const int rc = r.loopbackDevices().StartDevice(endpoint, recorder::KindPlayback, 1, 0, 0);
  if (rc != 0) {
    const QString name = r.loopbackDevices().DeviceName(endpoint, recorder::KindPlayback);
    if (rc == recorder::ExclusiveUse)
      MsgBox("Device " + name + " failed to start because already started in exclusive mode by another process",
             vbOKOnly);
    else
      MsgBox(QStringLiteral("Device %1 failed to start due to error %2").arg(name).arg(rc), vbOKOnly);
    return;
  }
  bLoopbackStarted = true;
  if (r.StartLoopbackRecording(endpoint, strRecordFile) != 0) {
    MsgBox("Cannot start recording: probably a parameter is not compatible with the current resample format", vbOKOnly);
    return;
  }
  // Set only after a successful start, so apply_tags never takes the name of a track that did not
  // begin.
  track_ = strRecordFile;
}

// The recording ends before apply_tags, which looks for the file and renames it. The device is
// stopped last, after nothing records from it any more.
void Form1::stopSteps() {
  auto& r = ActiveSoundRecorder1;
  r.StopLoopbackRecording();
  apply_tags();
  for (Control* c : std::initializer_list<Control*>{&ComboOutputFormats, &ComboLoopbackDevices, &ComboEncodeModes,
                                                    &Button9})
    c->setEnabled(true);
  if (bLoopbackStarted) r.loopbackDevices().StopDevice(ComboLoopbackDevices.ListIndex(), recorder::KindPlayback, 1);
  else r.loopbackDevices().StopDevice(ComboInputDevices.ListIndex(), recorder::KindCapture, 1);
}

void Form1::Button6_Click() { stopSteps(); }

// The order is needed: the finished track is queued and track_ taken over before the new start
// sets it again. A split within the same minute gets a numbered name. The fields are read when the
// tag is written, so for about a second changes to them still go into the finished track.
void Form1::Button11_Click() {
  stopSteps();
  CommandStartRecordingLoopback_Click();
}

// Ends a running recording without the tag step, and closes the helper windows before this one.
void Form1::Button1_Click() {
  ActiveSoundRecorder1.StopRecording();
  Timer2.setEnabled(false);
  FormACMCodecs.reset();
  if (frnAbout) frnAbout->Unload();
  Unload();
}

void Form1::Button8_Click() {
  // Made at the first click and kept, so later clicks show the same window again.
  if (!frnAbout) frnAbout = std::make_unique<frnAboutForm>();
  frnAbout->Show();
}

void Form1::Button9_Click() {
  strPath = FolderUtil::PickFolder("Choose destination folder for converted files");
  // A cancelled dialog keeps the folder chosen before.
  if (strPath.isEmpty()) return;
  // The slash at the end is part of the stored folder text, and so of the saved setting.
  TextOutputPath.setText(strPath + "/");
}

// ---- tags after recording ----

void Form1::Check1_Click() {
  // Looks at the title at the moment of the click; one emptied later is handled in apply_tags,
  // which then keeps the dated name. Clearing the box cannot bring the message twice, because the
  // test asks for a checked box.
  if (Check1.Value() == vbChecked && txtTitle.Text().isEmpty()) {
    MsgBox("It is required that you have at least the 'Title' text field entered!", vbOKOnly);
    Check1.setValue(vbUnchecked);
  }
}

// Renames the finished track by its title and queues it for its tags. The tags are written later
// by Timer3, so this returns without waiting.
void Form1::apply_tags() {
  if (Check1.Value() != vbChecked) return;
  // Only a track recorded since the last tag step, and only while its file is there.
  const QString track = track_;
  // Cleared before the file is checked, so a second Stop does not queue the same track again.
  track_.clear();
  if (track.isEmpty() || !QFileInfo(track).isFile()) return;
  // Copied into the job because the format list is enabled again right after this, and a new
  // choice there changes strFileExt.
  const QString ext = strFileExt;
  // The title names one file in the track's folder; one that names no file keeps the dated name.
  QString title = txtTitle.Text();
  // A slash would otherwise point into another folder: "AC/DC" becomes "AC_DC".
  title.replace(QLatin1Char('/'), QLatin1Char('_'));
  QString tagged = track;
  if (!title.isEmpty() && title != "." && title != "..") {
    // Joined without a separator, so it relies on ExtractFolder ending with one. The link test
    // below is needed because exists() follows links and is false for one whose target is gone.
    const QString renamed = modPath::ExtractFolder(track) + title + ext;
    // Never over another file; a failed rename leaves the track (and its tags) under its dated name.
    if (!QFileInfo::exists(renamed) && !QFileInfo(renamed).isSymLink() && QFile::rename(track, renamed))
      tagged = renamed;
  }
  // The delay is counted in timer steps: one second in steps of 100 ms is 10 ticks. The job holds
  // the name the file has after the rename.
  tagJobs_.push_back({tagged, ext, kTagDelayMs / kTagTickMs});
  Timer3.setEnabled(true);
}

void Form1::Timer3_Timer() {
  // Each finished track is tagged one second after its tag step, with the fields of that moment.
  for (TagJob& job : tagJobs_) --job.ticksLeft;
  // Jobs are added at the back with equal delays, so the front one is due first and the loop can
  // stop at the first that still waits.
  while (!tagJobs_.empty() && tagJobs_.front().ticksLeft <= 0) {
    // Copied before pop_front, which destroys the entry. It also means the queue no longer holds
    // the job while its file is written.
    const TagJob job = tagJobs_.front();
    tagJobs_.pop_front();
    if (job.ext == ".mp3") SaveId3v2Tag(job.file);
    else if (job.ext == ".ogg") SaveOggTags(job.file);
    else if (job.ext == ".wma") SaveWmaTags(job.file);
  }
  // The timer rests while the queue is empty; the next apply_tags starts it again.
  if (tagJobs_.empty()) Timer3.setEnabled(false);
}

// The tag object is shared by the three formats, so each save loads its own file first. The frames
// are those of ID3v2 for artist, title, album and genre; an empty field is passed on as empty
// text.
void Form1::SaveId3v2Tag(const QString& file) {
  auto& tags = ActiveSoundEditor1.Tags();
  tags.LoadFromFile(file);
  tags.ID3V2_TextFrameSet("TPE1", txtArtist.Text());
  tags.ID3V2_TextFrameSet("TIT2", txtTitle.Text());
  tags.ID3V2_TextFrameSet("TALB", txtAlbum.Text());
  tags.ID3V2_TextFrameSet("TCON", txtGenre.Text());
  tags.ID3V2_SaveChanges(2, 0);
}

// The same four fields under the attribute names of Windows Media; the names must match exactly,
// "WM/" included.
void Form1::SaveWmaTags(const QString& file) {
  auto& tags = ActiveSoundEditor1.Tags();
  tags.LoadFromFile(file);
  tags.WMA_AttributeSet("Author", txtArtist.Text());
  tags.WMA_AttributeSet("Title", txtTitle.Text());
  tags.WMA_AttributeSet("WM/AlbumTitle", txtAlbum.Text());
  tags.WMA_AttributeSet("WM/Genre", txtGenre.Text());
  tags.WMA_SaveChanges();
}

// Here the fields are chosen by number: 1 takes the artist, 13 the title, 0 the album and 7 the
// genre. Nothing reaches the file before OGG_SaveChanges.
void Form1::SaveOggTags(const QString& file) {
  auto& tags = ActiveSoundEditor1.Tags();
  tags.LoadFromFile(file);
  tags.OGG_FieldSet(1, txtArtist.Text());
  tags.OGG_FieldSet(13, txtTitle.Text());
  tags.OGG_FieldSet(0, txtAlbum.Text());
  tags.OGG_FieldSet(7, txtGenre.Text());
  tags.OGG_SaveChanges();
}

}  // namespace wembrick
