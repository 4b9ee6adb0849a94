#pragma once
// Start-up decisions of the main window that need no window: the player-start failure text, the
// theme, toolbar and tag-alert options as stored, and the input-device listing.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace quorvel {

// The box shown when the players cannot start; the program then ends.
QString initErrorText(int32_t lastErrorCode);

// The stored `Theme` when it is exactly one of the theme names, else "Sky" (which start-up
// then writes back).
QString themeToApply(const QString& stored);
const QStringList& themeNames();

// `ShowToolbars`: "" or "Yes" -> disable the menu's "Yes" entry; "No" -> run the "No" entry's
// handler; anything else (also "yes") -> nothing.
enum class ToolbarStart { DisableYesEntry, RunNoEntry, Untouched };
ToolbarStart toolbarStart(const QString& stored);

// `IDAlert`: "" or "On" -> On checked and bIDAlert True; "Off" -> Off checked, bIDAlert False;
// anything else -> neither entry checked, bIDAlert stays False.
enum class TagAlertStart { On, Off, Untouched };
TagAlertStart tagAlertStart(const QString& stored);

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
