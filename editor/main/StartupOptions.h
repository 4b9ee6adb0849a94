#pragma once
// Start-up decisions of the main window that need no window: the player-start failure text and
// the input-device listing. (Theme, toolbar and tag-alert options are in editor/themes.)
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace quorvel {

// The box shown when the players cannot start; the program then ends.
QString initErrorText(int32_t lastErrorCode);

// The input-device listing: every device 0..count-1 that can record is listed with its index
// as the entry's data; the entry whose data is the current device is selected, else the last
// entry; -1 when nothing is listed.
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
DeviceListing listInputDevices(int count, int currentDevice, const DeviceQuery& query);

}  // namespace quorvel
