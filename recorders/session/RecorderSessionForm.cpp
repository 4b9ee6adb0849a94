/*
 * Drives the parts that the recorder windows have in common around one recorder control. The
 * device list feeds the channel list, and device and channel together address the input whose
 * volume the slider shows and sets. DesignSessionCore starts Timer1, whose single tick calls the
 * virtual ChooseMp3 to reset the session and then reads the volume. Stamp and FreeName together
 * supply the names of recordings.
 */
#include "recorders/session/RecorderSessionForm.h"

#include "components/audio/Decoder.h"

#include <QFileInfo>

namespace recorders {

using namespace platform::ui;

RecorderSessionForm::RecorderSessionForm(int compactHeight, int fullHeight)
    : Form("Form1"), compactHeight_(compactHeight), fullHeight_(fullHeight) {
  ComboInputDevices.Click = [this] { ComboInputDevices_Click(); };
  ComboInputChannels.Click = [this] { ComboInputChannels_Click(); };
  SliderVolume1.Scroll = [this] { SliderVolume1_Scroll(); };
  // Keys and clicks on the track move the slider without a Scroll: the volume follows them too.
  SliderVolume1.Change = [this] { SliderVolume1_Scroll(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
  Button3.Click = [this] { Button3_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

RecorderSessionForm::~RecorderSessionForm() = default;

void RecorderSessionForm::DesignSessionCore() {
  setBorderStyle(vbBSNone);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  Button3.setCaption("-");
  ComboInputDevices.setStyle(vbComboDropdownList);
  ComboInputChannels.setStyle(vbComboDropdownList);
  SliderVolume1.setMin(0);
  SliderVolume1.setMax(100);
  SliderVolume1.setTickFrequency(10);
  Text1.setLocked(true);
  Command2.setCaption("...");
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
  Timer2.setInterval(1000);
  Timer2.setEnabled(false);
  // Dragged by the title line and the background with the left button.
  enableDragMove();
  enableDragMove(Label11);
}

// ---- the input panel ----

void RecorderSessionForm::ListInputChannels() {
  const int device = ComboInputDevices.ListIndex();
  const int count = ActiveSoundRecorder1.InputChannelCount(device);
  ComboInputChannels.Clear();
  for (int i = 0; i < count; ++i) ComboInputChannels.AddItem(ActiveSoundRecorder1.InputChannelName(device, i));
  const int current = ActiveSoundRecorder1.InputChannelCurrent(device);
  if (current >= 0 && current < count) ComboInputChannels.setListIndex(current);
}

void RecorderSessionForm::ComboInputDevices_Click() {
  const int index = ComboInputDevices.ListIndex();
  // With device 0 in use, picking a refused device 2 shows the message and sets the list back to
  // 0. That nested Click either succeeds and relists device 0's channels, or fails, shows a second
  // message and stops at restoringDevice_.
  if (ActiveSoundRecorder1.SelectInputDevice(index) != 0) {
    MsgBox("The selected device is not accessible", vbOKOnly);
    // Putting the list back runs this Click for the last device once; it does not go round again.
    if (restoringDevice_ || nLastInputDevice == index || nLastInputDevice >= ComboInputDevices.ListCount()) return;
    restoringDevice_ = true;
    ComboInputDevices.setListIndex(nLastInputDevice);
    restoringDevice_ = false;
    return;
  }
  // Moved only after the recorder accepted the device, so a later refusal has a device to go back
  // to.
  nLastInputDevice = int16_t(index);
  ListInputChannels();
}

void RecorderSessionForm::ComboInputChannels_Click() {
  ActiveSoundRecorder1.SelectInputChannel(ComboInputDevices.ListIndex(), ComboInputChannels.ListIndex());
}

// A value the input has already (the slider set from it) is not sent back: its percent is rounded.
void RecorderSessionForm::SliderVolume1_Scroll() {
  const int device = ComboInputDevices.ListIndex(), channel = ComboInputChannels.ListIndex();
  if (ActiveSoundRecorder1.InputChannelVolume(device, channel) == SliderVolume1.Value()) return;
  ActiveSoundRecorder1.SetInputChannelVolume(device, channel, SliderVolume1.Value());
}

// ---- session ----

void RecorderSessionForm::ResetSession(int16_t format) {
  nSessionFormat = format;
  strRecordFile.clear();
  SessionReset();
  ActiveSoundRecorder1.session().Free();
}

void RecorderSessionForm::Timer1_Timer() {
  const int device = ComboInputDevices.ListIndex();
  const int channel = ComboInputChannels.ListIndex();
  ChooseMp3();
  SliderVolume1.setValue(ActiveSoundRecorder1.InputChannelVolume(device, channel));
  // One tick is enough: left enabled, the timer would run ResetSession every second, clearing
  // strRecordFile and freeing the session during a recording.
  Timer1.setEnabled(false);
}

// ---- meters and display ----

int32_t RecorderSessionForm::CreateVuMeter(Control& placeholder) {
  auto& meters = ActiveSoundRecorder1.vuMeters();
  // Forms measure in twips and the meters in pixels: at 15 twips to the pixel, a placeholder 1500
  // twips wide gives a meter 100 pixels wide.
  const int32_t id = meters.Create(clientArea(), placeholder.Left() / TwipsPerPixelX(),
                                   placeholder.Top() / TwipsPerPixelY(), placeholder.Width() / TwipsPerPixelX(),
                                   placeholder.Height() / TwipsPerPixelY());
  meters.SetRange(id, 0, 32767);
  recorder::VuMeterSettings settings;
  // Read first, so that writing the settings back changes Segmented and keeps the rest.
  meters.GetSettings(id, &settings);
  settings.Segmented = 1;
  meters.SetSettings(id, &settings);
  return id;
}

void RecorderSessionForm::AttachLiveDisplay() {
  ActiveSoundRecorder1.liveDisplay().Attach(Picture2.widget());
  ActiveSoundRecorder1.liveDisplay().Show(1);
}

// ---- chrome ----

void RecorderSessionForm::Button3_Click() { setWindowState(vbMinimized); }

// Any height other than the compact one collapses to compact, so with 2265 and 5310 a window at
// 4000 goes to 2265 first.
void RecorderSessionForm::Button2_Click() { setHeight(Height() == compactHeight_ ? fullHeight_ : compactHeight_); }

void RecorderSessionForm::Command2_Click() { Text1.setText(BrowseForFolder(this, "Select target folder...")); }

// ---- names ----

QString RecorderSessionForm::SessionFailedText() const {
  const int code = ActiveSoundRecorder1.LastError();
  const recorder::RecorderSession* s = ActiveSoundRecorder1.currentSession();
  // The removal text needs the session's path and rescued state, so without a session even
  // FileRemoved falls through to the numbered message.
  if (code == audio::FileRemoved && s) return audio::RemovalWatch::message(s->path(), s->rescued());
  return QStringLiteral("Recording session failed due to error %1").arg(code);
}

QString RecorderSessionForm::Stamp(const QString& timeFormat) const {
  // The clock is read once, so date and time belong to the same instant even across midnight.
  const QDateTime t = now();
  return t.toString(QStringLiteral("MM_dd_yyyy_")) + t.toString(timeFormat);
}

QString RecorderSessionForm::FreeName(const QString& folder, const QString& name, const QString& ext) {
  QString path = folder + name + ext;
  // exists() follows links and is false for a dangling one, hence the isSymLink test. With a.mp3
  // and a_2.mp3 present the result is a_3.mp3.
  for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
    path = folder + name + QStringLiteral("_%1").arg(n) + ext;
  return path;
}

}  // namespace recorders
