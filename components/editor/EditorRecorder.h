#pragma once
// The editor control's Recorder object: the input to record from and the automatic gain control
// settings, which Record reads when it starts.
#include <QString>

class EditorRecorder {
public:
  bool AGCEnabled() const { return agc_; }
  void setAGCEnabled(bool on) { agc_ = on; }
  // dBFS, -92..0: the recorded level is kept between these two.
  int AGCLowLevel() const { return low_; }
  void setAGCLowLevel(int db) { low_ = db; }
  int AGCHighLevel() const { return high_; }
  void setAGCHighLevel(int db) { high_ = db; }
  // Milliseconds the gain takes to change by 20 dB.
  int AGCAttackTime() const { return attack_; }
  void setAGCAttackTime(int ms) { attack_ = ms; }

  // A capture source name of the sound server (inputs and sink monitors); empty = the default.
  QString Device() const { return device_; }
  void setDevice(const QString& name) { device_ = name; }

private:
  bool agc_ = false;
  int low_ = -40, high_ = -10, attack_ = 4;
  QString device_;
};
