/*
 * Implements an MP3 recorder window on top of the shared session form. Record builds a
 * time-stamped file name in the target folder, prepares the session and starts it; the recorder's
 * signals then move the buttons, the status and the size and duration texts from state to state.
 * The caption of the Pause button doubles as state, since a click reads it to choose between
 * pausing and resuming. At start-up WAV is marked first, and the shared one-second timer then
 * switches the choice to MP3 through ChooseMp3.
 */
#include "recorders/sorvanne/Form1.h"

#include "shared/TimeText.h"
#include "shared/frnAbout.h"

namespace sorvanne {

using namespace platform::ui;
using R = recorder::ActiveSoundRecorder;

namespace {
constexpr int kRate = 44100, kChannels = 2, kBits = 16, kBitrate = 128000;
const QString kNoSize = QStringLiteral("Recording size in bytes: -");
}  // namespace

Form1::Form1() : RecorderSessionForm(kCompactHeight, kFullHeight) {
  CommandStartNewRecording.Click = [this] { CommandStartNewRecording_Click(); };
  CommandPauseRecording.Click = [this] { CommandPauseRecording_Click(); };
  CommandStopRecording.Click = [this] { CommandStopRecording_Click(); };
  Button1.Click = [this] { Button1_Click(); };
  Button6.Click = [this] { Button6_Click(); };
  OptionMp3.Click = [this] { OptionMp3_Click(); };
  OptionWav.Click = [this] { OptionWav_Click(); };
  auto* r = &ActiveSoundRecorder1;
  QObject::connect(r, &R::RecordingStarted, [this] { ActiveSoundRecorder1_RecordingStarted(); });
  QObject::connect(r, &R::RecordingResumed, [this] { ActiveSoundRecorder1_RecordingResumed(); });
  QObject::connect(r, &R::RecordingPaused, [this] { ActiveSoundRecorder1_RecordingPaused(); });
  QObject::connect(r, &R::RecordingFinalizing, [this] { ActiveSoundRecorder1_RecordingFinalizing(); });
  QObject::connect(r, &R::RecordingStopped, [this](int result) { ActiveSoundRecorder1_RecordingStopped(result); });
  QObject::connect(r, &R::RecordingSize, [this](qint64 b) { ActiveSoundRecorder1_RecordingSize(b); });
  QObject::connect(r, &R::RecordingDuration, [this](qint64 ms) { ActiveSoundRecorder1_RecordingDuration(ms); });
}

Form1::~Form1() = default;

void Form1::Design() {
  DesignSessionCore();
  setCaption("Sorvanne");
  setClientSize(3825, kFullHeight);
  Label11.Move(120, 90, 2295, 255);
  Label11.setCaption("Sorvanne ");
  Button6.Move(2640, 60, 375, 255);
  Button6.setCaption("?");
  Button6.setToolTipText("About");
  Button3.Move(3030, 60, 375, 255);
  Button3.setToolTipText("Min screen");
  Button1.Move(3420, 60, 375, 255);
  Button1.setCaption("X");
  Button1.setToolTipText("Exit");
  Picture2.Move(120, 420, 3585, 735);
  Picture2.setBackColor(vbBlack);
  Label6.Move(120, 1260, 3585, 255);
  Label6.setAlignment(vbCenter);
  Label6.setCaption("");
  CommandStartNewRecording.Move(120, 1620, 855, 375);
  CommandStartNewRecording.setCaption("Record");
  CommandStartNewRecording.setToolTipText("Start recording");
  CommandPauseRecording.Move(1020, 1620, 855, 375);
  CommandPauseRecording.setCaption("Pause");
  CommandPauseRecording.setToolTipText("Pause/ Resume recording");
  CommandPauseRecording.setEnabled(false);
  CommandStopRecording.Move(1920, 1620, 855, 375);
  CommandStopRecording.setCaption("Stop");
  CommandStopRecording.setToolTipText("Stop recording");
  Button2.Move(2820, 1620, 885, 375);
  Button2.setCaption("Toggle");
  Button2.setToolTipText("Toggle up/ down");
  // The groups stand behind the shared controls placed over them.
  Frame1.Move(120, 2340, 3585, 855);
  Frame1.setCaption("Target folder: ");
  Frame1.ZOrder(1);
  Label1.Move(240, 2580, 3000, 195);
  Label1.setCaption("Target folder:");
  Text1.Move(240, 2790, 2895, 285);
  Command2.Move(3195, 2790, 375, 285);
  Frame2.Move(120, 3300, 3585, 1875);
  Frame2.setCaption("Input settings: ");
  Frame2.ZOrder(1);
  Label2.Move(240, 3540, 3300, 195);
  Label2.setCaption("Input devices:");
  ComboInputDevices.Move(240, 3750, 3330, 315);
  Label3.Move(240, 4140, 3300, 195);
  Label3.setCaption("Input channels for selected input device:");
  ComboInputChannels.Move(240, 4350, 3330, 315);
  Label4.Move(240, 4740, 1215, 195);
  Label4.setCaption("Record Volume:");
  SliderVolume1.Move(1440, 4680, 2130, 375);
  // These options and the two labels after them start at 4200 twips, beyond the client width of
  // 3825, so they lie out of view while still holding the choice and the texts.
  OptionMp3.Move(4200, 240, 1215, 255);
  OptionMp3.setCaption("MP3");
  OptionWav.Move(4200, 600, 1215, 255);
  OptionWav.setCaption("WAV");
  LabelStatus.Move(4200, 960, 3000, 255);
  LabelStatus.setCaption("Status: Idle");
  LabelSize.Move(4200, 1320, 3000, 255);
  LabelSize.setCaption(kNoSize);
}

// ---- start-up and closing ----

// The MP3 choice resets the session; its first touch of a control loads the window, so Load
// runs inside it.
void Form1::Form_Initialize() { OptionMp3_Click(); }

void Form1::Form_Load() {
  ActiveSoundRecorder1.InitRecorder(window(), 0, -1);
  const int n = ActiveSoundRecorder1.InputDeviceCount();
  // Entries go in by device index, because the shared handlers pass ListIndex() straight to the
  // recorder as the device.
  for (int i = 0; i < n; ++i) ComboInputDevices.AddItem(ActiveSoundRecorder1.InputDeviceName(i));
  nLastInputDevice = 0;
  // With no capture device the lists stay empty; Record then says that it cannot start.
  if (n > 0) ComboInputDevices.setListIndex(0);
  // The Click above lists channels only if the recorder accepts device 0. This call fills the list
  // for a refused device too.
  ListInputChannels();
  nSessionFormat = 1;
  OptionWav.setValue(true);
  auto& live = ActiveSoundRecorder1.liveDisplay();
  live.Attach(Picture2.widget());
  live.setColor1(0, RGB(255, 0, 0));
  live.setColor2(0, RGB(0, 255, 0));
  live.Show(1);
}

void Form1::Form_Unload(int&) {
  // Closed by the window system while recording: the file is finished before the window goes.
  ActiveSoundRecorder1.StopRecording();
}

void Form1::ChooseMp3() {
  // An MP3 option that is marked already needs the reset called directly; the other branch relies
  // on setting the option to raise Click. After Form_Load has marked WAV, the timer step takes the
  // second branch.
  if (OptionMp3.Value()) ResetSession(2);
  else OptionMp3.setValue(true);  // its Click resets the session
}

void Form1::SessionReset() {
  CommandPauseRecording.setEnabled(false);
  // ResetSession runs this hook. The caption must go back too, or the next click on Pause would
  // take the resume branch.
  CommandPauseRecording.setCaption("Pause");
}

// ---- recording ----

int Form1::startRecording() {
  // Serves both a new recording and a resume, with the same rate, channels, bits and file. The
  // caller must set strRecordFile and call PrepareSession beforehand, with 0 for a new recording
  // or 1 to resume.
  return ActiveSoundRecorder1.StartRecording(kRate, kChannels, kBits, strRecordFile);
}

void Form1::CommandStartNewRecording_Click() {
  if (Text1.Text().isEmpty()) {
    MsgBox("ERROR: please set the target folder/ path for your recording(s).", vbOKOnly);
    return;
  }
  // Disabled until the start is known, so a double click starts one recording.
  CommandStartNewRecording.setEnabled(false);
  auto& r = ActiveSoundRecorder1;
  r.PrepareSession(0);
  r.setSessionEncodeFormat(2);
  r.setMP3EncodeMode(1);
  r.setMP3CBRBitrate(kBitrate);
  QString folder = Text1.Text();
  // FreeName joins folder and name without a separator, so /music becomes /music/ here.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  // A start at 21:05:09 ends the name in 21_05_09.mp3, or in 21_05_09_2.mp3 if that file exists.
  strRecordFile = FreeName(folder, Stamp(QStringLiteral("HH_mm_ss")), QStringLiteral(".mp3"));
  // Always MP3: in the first second after start the session format is still WAV's.
  r.setEncodeFormat(2);
  if (startRecording() != 0) {
    MsgBox(QStringLiteral("Cannot start recording due to error %1").arg(r.LastError()), vbOKOnly);
    // A refused start does not count on RecordingStopped, so Record is enabled here. After a good
    // start it stays disabled until that event.
    CommandStartNewRecording.setEnabled(true);
  }
}

void Form1::CommandPauseRecording_Click() {
  auto& r = ActiveSoundRecorder1;
  // RecordingPaused sets Resume, and RecordingStarted and RecordingResumed set Pause again, so the
  // click follows the state last reported.
  if (CommandPauseRecording.Caption() == "Pause") {
    r.PauseRecording();
  } else {
    r.PrepareSession(1);
    startRecording();
  }
}

void Form1::CommandStopRecording_Click() {
  ActiveSoundRecorder1.StopRecording();
  // Record is not enabled here: that waits for RecordingStopped, so the button stays off while the
  // file is being finalised.
  CommandPauseRecording.setCaption("Pause");
  CommandPauseRecording.setEnabled(false);
}

void Form1::Button1_Click() {
  ActiveSoundRecorder1.StopRecording();
  Unload();
}

void Form1::Button6_Click() {
  frnAbout->setTexts(AboutTexts::load("Sorvanne"));
  frnAbout->Show();
}

// ---- events of the recorder ----

void Form1::setStatus(const QString& text) {
  LabelStatus.setCaption(text);
  LabelStatus.Refresh();
}

void Form1::ActiveSoundRecorder1_RecordingStarted() {
  CommandStartNewRecording.setEnabled(false);
  CommandPauseRecording.setEnabled(true);
  CommandPauseRecording.setCaption("Pause");
  CommandStopRecording.setEnabled(true);
  setStatus("Status: Recording...");
  // A new recording drops the size left by the previous one. RecordingResumed leaves the label
  // alone, because the same recording goes on.
  LabelSize.setCaption(kNoSize);
}

void Form1::ActiveSoundRecorder1_RecordingResumed() {
  CommandStartNewRecording.setEnabled(false);
  CommandPauseRecording.setEnabled(true);
  CommandPauseRecording.setCaption("Pause");
  CommandStopRecording.setEnabled(true);
  setStatus("Status: Recording...");
}

void Form1::ActiveSoundRecorder1_RecordingPaused() {
  CommandPauseRecording.setCaption("Resume");
  setStatus("Status: Paused");
}

void Form1::ActiveSoundRecorder1_RecordingFinalizing() { setStatus("Status: Finalizing recording session..."); }

// 1 is the result of a normal end; another value counts as a failure and gets a message. Buttons
// and status are put back before that message box opens, so the window is already idle behind it.
void Form1::ActiveSoundRecorder1_RecordingStopped(int Result) {
  CommandStartNewRecording.setEnabled(true);
  CommandStopRecording.setEnabled(false);
  CommandPauseRecording.setCaption("Pause");
  // A session that ended by itself leaves the buttons as Stop does: nothing to pause.
  if (Result != 1) CommandPauseRecording.setEnabled(false);
  setStatus("Status: Idle");
  // A session that failed (full disk, device gone) says so; its file keeps what was written.
  if (Result != 1)
    MsgBox(SessionFailedText(), vbOKOnly);
}

void Form1::ActiveSoundRecorder1_RecordingSize(qint64 Bytes) {
  LabelSize.setCaption(QStringLiteral("Recording size in bytes: %1").arg(Bytes));
}

void Form1::ActiveSoundRecorder1_RecordingDuration(qint64 Milliseconds) {
  // The cast to 32 bits holds just under 25 days of milliseconds.
  Label6.setCaption("Recording duration: " + TimeText::Milli2HMS(int32_t(Milliseconds)));
  Label6.Refresh();
}

}  // namespace sorvanne
