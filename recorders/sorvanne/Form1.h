#pragma once
// Sorvanne's one window: records an input of the sound card into MP3 files of 128 kbit/s,
// 44100 Hz stereo named by the date and time of their start, with pause and resume.
#include "recorders/session/RecorderSessionForm.h"

namespace sorvanne {

class Form1 : public recorders::RecorderSessionForm {
public:
  static constexpr int kCompactHeight = 2265, kFullHeight = 5310;

  Form1();
  ~Form1() override;

  platform::ui::SMButton Button6{this, "Button6"};
  platform::ui::SMButton Button1{this, "Button1"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::SMButton CommandStartNewRecording{this, "CommandStartNewRecording"};
  platform::ui::SMButton CommandPauseRecording{this, "CommandPauseRecording"};
  platform::ui::SMButton CommandStopRecording{this, "CommandStopRecording"};
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Frame Frame2{this, "Frame2"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label4{this, "Label4"};
  // Beyond the window's width: the format options and the status and size lines.
  platform::ui::OptionButton OptionMp3{this, "OptionMp3"};
  platform::ui::OptionButton OptionWav{this, "OptionWav"};
  platform::ui::Label LabelStatus{this, "LabelStatus"};
  platform::ui::Label LabelSize{this, "LabelSize"};

  void Form_Initialize() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  void CommandStartNewRecording_Click();
  void CommandPauseRecording_Click();
  void CommandStopRecording_Click();
  void Button1_Click();
  void Button6_Click();
  void OptionMp3_Click() { ResetSession(2); }
  void OptionWav_Click() { ResetSession(1); }

  void ActiveSoundRecorder1_RecordingStarted();
  void ActiveSoundRecorder1_RecordingResumed();
  void ActiveSoundRecorder1_RecordingPaused();
  void ActiveSoundRecorder1_RecordingFinalizing();
  void ActiveSoundRecorder1_RecordingStopped(int Result);
  void ActiveSoundRecorder1_RecordingSize(qint64 Bytes);
  void ActiveSoundRecorder1_RecordingDuration(qint64 Milliseconds);

protected:
  void Design() override;
  void ChooseMp3() override;
  void SessionReset() override;

private:
  void setStatus(const QString& text);
  int startRecording();
};

}  // namespace sorvanne
