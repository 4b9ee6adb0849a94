// Haldrune's capture-to-file engine: starting a recording into the named WAV or MP3 file, the
// capture object's two events (blocks to the file; display, meters and the silence test),
// pause, the immediate and the delayed stop, the silence stop and the timed countdown.
#include "recorders/haldrune/frmMain.h"

#include "components/audio/Decoder.h"
#include "recorders/haldrune/RecorderRules.h"
#include "shared/Guarded.h"

#include <QFileInfo>

namespace haldrune {

void frmMainForm::wireRecorders() {
  BtnEnh17.Click = [this] { BtnEnh17_Click(); };
  Button12.Click = [this] { Button12_Click(); };
  BtnEnh20.Click = [this] { BtnEnh20_Click(); };
  Button8.Click = [this] { Button8_Click(); };
  Button9.Click = [this] { Button9_Click(); };
  List3.Click = [this] { List3_Click(); };
  List4.Click = [this] { List4_Click(); };
  B21.ValueChanging = [this](int) { B21_ValueChanging(); };
  B22.ValueChanging = [this](int) { B22_ValueChanging(); };
  sldrVolumeInp.ValueChanging = [this](int v) { sldrVolumeInp_ValueChanging(v); };
  Timer3.Tick = [this] { Timer3_Timer(); };
  Timer4.Tick = [this] { Timer4_Timer(); };
  Timer6.Tick = [this] { Timer6_Timer(); };
}

// The Record buttons come back only once no file is open and no delayed stop is pending, so a
// new start is never cut off and closed by the stop of the one before.
void frmMainForm::enable_record_buttons() {
  for (Control* c : std::initializer_list<Control*>{&Frame9, &Frame2, &Frame3, &Frame13, &Button9, &Button6, &Button7,
                                                    &BtnEnh20, &Button11})
    c->setEnabled(true);
  const bool idle = !busy();
  Button8.setEnabled(idle);
  BtnEnh17.setEnabled(idle);
}

void frmMainForm::disable_record_buttons() {
  BtnEnh17.setEnabled(false);
  Button8.setEnabled(false);
}

void frmMainForm::endCountdown() {
  Timer4.setEnabled(false);
  my_count7 = 0;
  final_count = 0;
}

void frmMainForm::just_record() {
  guarded([&] {
    if (P1.Value()) {
      Option4.setValue(true);
      AV3.setStyle(0);
    }
  });
  const bool mp3 = Option14.Value();
  const QString folder = timed_recording ? Text6.Text() : Text2.Text();
  const QString name = timed_recording ? Text5.Text() : Text1.Text();
  // A start refused before anything opened: the buttons come back, no countdown runs.
  auto refuse = [&] {
    timed_recording = false;
    endCountdown();
    enable_record_buttons();
    List3.setEnabled(true);
  };
  if (folder.isEmpty()) {
    MsgBox("You must set a path for the recorded file!", vbOKOnly, App::Title());
    return refuse();
  }
  const QString path = outputPath(folder, name, mp3);
  FileName.setText(path);
  if (!validFileName(name)) {
    MsgBox("ERROR: Please enter a valid file name for the recorded file!", vbOKOnly | vbExclamation, App::Title());
    return refuse();
  }
  if (QFileInfo::exists(path) &&
      MsgBox("The file " + path + " already exists. Overwrite it?", vbYesNo | vbQuestion, App::Title()) != vbYes)
    return refuse();
  if (timed_recording) Timer4.setEnabled(true);
  guarded([&] {
    if (mp3) file_.SetMp3Format(my_rate, my_bitrate, my_channels);
    else file_.SetWavFormat(my_rate, my_channels, my_bits);
    record_->SetFormat(my_rate, my_channels);
  });
  guarded([&] {
    record_->setAGCEnabled(Option2.Value());
    if (!Option2.Value()) return;
    record_->setAGCLowLevel(NCTSliderB21.Value());
    record_->setAGCHighLevel(NCTSliderB22.Value());
    record_->setAGCAttackTime(NCTSliderB23.Value());
  });
  // The capture starts before the file is created, so a capture that cannot start leaves an
  // existing file as it was; no event reaches the window before the file is open.
  guarded([&] { record_->SetFormat(file_.SampleRate(), file_.Channels()); });
  // Blocks of a second: what a crash or a lost server can take from the file is at most that.
  guarded([&] { record_->setArraySize(record_->MsToSamples(1000)); });
  if (record_->StartRecord() < 0) {
    const int code = record_->LastError();
    refuse();
    MsgBox("Cannot start recording due to error " + QString::number(code), vbOKOnly | vbExclamation, App::Title());
    return;
  }
  if (file_.Create(path, 0) < 0) {
    const int code = file_.LastError();
    guarded([&] { record_->StopRecord(); });
    refuse();
    MsgBox("Cannot create file " + path + " due to error " + QString::number(code), vbOKOnly | vbExclamation,
           App::Title());
  }
}

void frmMainForm::BtnEnh17_Click() {
  if (Text2.Text().isEmpty()) {
    MsgBox("ERROR: Path must be set for the recorded files!", vbOKOnly, App::Title());
    return;
  }
  if (busy()) return;
  flgPause = false;
  disable_record_buttons();
  Button11.setEnabled(false);
  just_record();
}

// The recording goes on for four more seconds; the Record buttons come back when the file is
// closed.
void frmMainForm::BtnEnh20_Click() {
  Timer3.setEnabled(true);
  disable_record_buttons();
  Button11.setEnabled(true);
}

void frmMainForm::Timer3_Timer() {
  Timer3.setEnabled(false);
  timed_recording = false;
  endCountdown();
  guarded([&] { TimeDisplay3.SetTime(0); });
  const QString notice = finishRecording();
  enable_record_buttons();
  if (!notice.isEmpty()) MsgBox(notice, vbOKOnly | vbExclamation, App::Title());
}

// Capture stops first and hands over its last, partial block; then the file is closed. A file
// removed while it was written is copied out as it closes: the text that says where, else "".
QString frmMainForm::finishRecording() {
  guarded([&] { record_->StopRecord(); });
  const bool open = file_.IsOpen();
  guarded([&] { file_.Close(); });
  if (!open || file_.LastError() != audio::FileRemoved) return {};
  return audio::RemovalWatch::message(FileName.Text(), file_.RescuedFile());
}

void frmMainForm::Button8_Click() {
  if (Text6.Text().isEmpty()) {
    MsgBox("ERROR: Path must be set for the recorded file!", vbOKOnly, App::Title());
    return;
  }
  if (List2.Text() == "Select duration...") {
    MsgBox("ERROR: Time duration must be set for the recorded file!", vbOKOnly, App::Title());
    return;
  }
  if (busy()) return;
  flgPause = false;
  timed_recording = true;
  List3.setEnabled(false);
  disable_record_buttons();
  Button11.setEnabled(false);
  just_record();
}

void frmMainForm::Button9_Click() {
  try {
    meter.setValue(0);
    const QString notice = finishRecording();
    timed_recording = false;
    enable_record_buttons();
    TimeDisplay3.SetTime(0);
    endCountdown();
    B21.setEnabled(true);
    List3.setEnabled(true);
    Button11.setEnabled(true);
    my_silence_count = 0;
    if (!notice.isEmpty()) MsgBox(notice, vbOKOnly | vbExclamation, App::Title());
  } catch (...) {
  }
}

void frmMainForm::Timer4_Timer() {
  const int seconds = durationSeconds(List2.Text());
  if (seconds >= 0) {
    final_count = int16_t(seconds);
  } else {
    MsgBox("ERROR: Please select time to record!", vbOKOnly, App::Title());
    Timer4.setEnabled(false);
    BtnEnh20_Click();
    my_count7 = 0;
  }
  ++my_count7;
  if (my_count7 != final_count + 4) return;
  Timer4.setEnabled(false);
  BtnEnh20_Click();
  my_count7 = 0;
  final_count = 0;
}

void frmMainForm::Timer6_Timer() {
  ++my_silence_count;
  if (!silenceStops(my_silence_duration, my_silence_count)) return;
  Button9_Click();
  BtnEnh20_Click();
  Timer6.setEnabled(false);
  my_silence_count = 0;
}

void frmMainForm::silenceListClick(ComboBox& own, ComboBox& other) {
  if (const int ms = silenceMilliseconds(own.Text())) my_silence_duration = ms;
  other.setText(own.Text());
}

void frmMainForm::silenceSliderChange(NCTSliderA2& own, Label& label, NCTSliderA2& other) {
  silence_level = own.Value();
  label.setCaption("Silence level: " + QString::number(own.Value()));
  meter.setThreshold(100 - own.Value());
  meter2.setThreshold(100 - own.Value());
  if (other.Value() != own.Value()) other.setValue(own.Value());
}

void frmMainForm::sldrVolumeInp_ValueChanging(int value) {
  if (inputLists.volumeChanging(value)) sldrVolumeInp.setToolTipText(QString::number(value));
}

void frmMainForm::AudioRecord_EndArrayRecord(int) {
  guarded([&] { record_->GetRecordedArray(my_samples); });
  if (!flgPause && file_.IsOpen() && file_.WriteArray(my_samples) < 0) {
    // The file keeps what was written and closes first, so the last block the stop hands over
    // finds no file; the recording stops as the Timed Recorder's Stop does.
    const int code = file_.LastError();
    const QString path = FileName.Text();
    guarded([&] { file_.Close(); });
    Button9_Click();
    MsgBox(code == audio::FileRemoved
               ? audio::RemovalWatch::message(path, file_.RescuedFile())
               : "Recording stopped: cannot write file " + path + " due to error " + QString::number(code),
           vbOKOnly | vbExclamation, App::Title());
    return;
  }
  DoEvents();
}

// The last block is in the file; it is closed with its true sizes and the window is as after
// the Timed Recorder's Stop (a pending delayed stop has nothing left to do).
void frmMainForm::AudioRecord_Ended(int Result) {
  if (!file_.IsOpen()) return;
  const QString path = FileName.Text();
  Timer3.setEnabled(false);
  Button9_Click();
  MsgBox("Recording stopped: the sound server or the input device went away (error " + QString::number(Result) +
             "). The file " + path + " keeps what was recorded.",
         vbOKOnly | vbExclamation, App::Title());
}

void frmMainForm::AudioRecord_Timer(qint64 CurrentSamples, int, int LevelRight) {
  if (!flgPause) {
    guarded([&] {
      record_->GetLastSamples(file_.Channels() * AV3.SampleCount(), my_samples);
      AV3.DrawSamples(my_samples);
    });
    guarded([&] { TimeDisplay3.SetTime(record_->SamplesToMs(CurrentSamples)); });
  }
  if (List3.Text() == kNotSelected) return;
  const int level = meterLevel(LevelRight);
  meter.setValue(level);
  meter2.setValue(level);
  silence_level = B21.Value();
  if (level < silence_level) {
    Text13.setText("below set level - stop");
    Text12.setText("below set level - stop");
    Timer6.setEnabled(true);
  } else {
    Text13.setText("above set level - record");
    Text12.setText("above set level - record");
    Timer6.setEnabled(false);
    my_silence_count = 0;
  }
}

}  // namespace haldrune
