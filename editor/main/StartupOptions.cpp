#include "editor/main/StartupOptions.h"

namespace quorvel {

QString initErrorText(int32_t lastErrorCode) {
  return "Initialization error " + QString::number(lastErrorCode) +
         "; probably one of the output devices is being locked by another application. The application will "
         "now close.\r\nPlease do us both a favor and report this error (and number) to Nolvaric Software "
         "Solutions!";
}

DeviceListing listInputDevices(int count, int currentDevice, const DeviceQuery& query) {
  DeviceListing out;
  for (int i = 0; i < count; ++i) {
    if (!query.canRecord(i)) continue;
    if (i == currentDevice) out.selected = int(out.entries.size());
    out.entries.push_back({query.name(i), i});
  }
  if (out.selected < 0) out.selected = int(out.entries.size()) - 1;
  return out;
}

}  // namespace quorvel
