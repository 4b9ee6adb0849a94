#pragma once
// The record object the main window keeps for the input devices: the capture sources of the
// sound server, numbered from 0. With no server there is no device.
#include <QString>
#include <vector>

namespace quorvel {

class AudioRecord {
public:
  // Reads the server's capture sources now.
  AudioRecord();
  int DeviceCount() const { return int(names_.size()); }
  int Device() const { return device_; }
  void setDevice(int index) { device_ = index; }
  // The current device exists and can record.
  bool DeviceCanRecord() const { return device_ >= 0 && device_ < DeviceCount(); }
  QString DeviceName() const { return DeviceCanRecord() ? names_[size_t(device_)] : QString(); }
  // The server's name of the current device, for opening it.
  QString SourceName() const { return DeviceCanRecord() ? sources_[size_t(device_)] : QString(); }

private:
  std::vector<QString> names_, sources_;
  int device_ = 0;
};

}  // namespace quorvel
