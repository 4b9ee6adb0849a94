#pragma once
// The input devices and sources of a recording window, kept in its two hidden lists over the
// capture object: the device list (each device that can record once, its index as item data),
// the source list of the current device (list position = source index), and the input volume
// slider that shows the chosen source's volume. Selecting an entry is what chooses the device
// or makes the source the active input (the lists' Clicks, which setting a position runs).
#include "components/audio/capture/AudioRecord.h"
#include "platform/ui/Ui.h"

#include <QString>
#include <functional>
#include <vector>

namespace InputLists {

// The device listing: every device 0..count-1 that can record, with its index; the entry of the
// current device is selected, else the last entry; -1 when nothing is listed.
struct DeviceEntry {
  QString name;
  int index = 0;
};
struct DeviceListing {
  std::vector<DeviceEntry> entries;
  int selected = -1;  // list position
};
struct DeviceQuery {
  std::function<bool(int)> canRecord;
  std::function<QString(int)> name;
};
DeviceListing listDevices(int count, int currentDevice, const DeviceQuery& query);

class Binding {
public:
  Binding(platform::ui::ComboBox& devices, platform::ui::ComboBox& sources, platform::ui::NCTSliderA2& volume);
  void setRecord(audio::AudioRecord* record) { record_ = record; }
  // Runs after the device list's Click has chosen a device (the editor records from it).
  std::function<void(audio::AudioRecord&)> deviceChosen;

  // Rebuilds the device list and selects a device, whose sources follow. No device: nothing changes.
  void ListInputDevices();
  // Rebuilds the source list of the current device and selects the active source.
  void ListInputSources();
  // The lists' Clicks.
  void deviceClick();
  void sourceClick();
  // The user moved the volume slider: the source takes the value. False (nothing done) while the
  // program puts the source's volume on the slider.
  bool volumeChanging(int value);

private:
  platform::ui::ComboBox& devices_;
  platform::ui::ComboBox& sources_;
  platform::ui::NCTSliderA2& volume_;
  audio::AudioRecord* record_ = nullptr;
  bool settingVolume_ = false;
};

}  // namespace InputLists
