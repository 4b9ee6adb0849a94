/*
 * Fills the device and source lists from the capture object and sends the user's choices back to
 * it. Selecting a device leads to its sources, and selecting a source makes it active and puts its
 * volume on the slider. The capture object has one current device and one current source, which
 * listing moves about, so each listing notes the current one first and sets the chosen one at the
 * end.
 */
#include "shared/InputLists.h"

#include "shared/Guarded.h"

namespace InputLists {

using namespace platform::ui;

// List positions and device indexes differ once a device is left out: if only devices 0 and 2 of 3
// can record and 2 is current, selected is 1 and its entry holds index 2.
DeviceListing listDevices(int count, int currentDevice, const DeviceQuery& query) {
  DeviceListing out;
  for (int i = 0; i < count; ++i) {
    if (!query.canRecord(i)) continue;
    if (i == currentDevice) out.selected = int(out.entries.size());
    out.entries.push_back({query.name(i), i});
  }
  // Falls back to the last entry when the current device is not listed; an empty list gives -1.
  if (out.selected < 0) out.selected = int(out.entries.size()) - 1;
  return out;
}

Binding::Binding(ComboBox& devices, ComboBox& sources, NCTSliderA2& volume)
    : devices_(devices), sources_(sources), volume_(volume) {}

void Binding::ListInputDevices() {
  if (!record_) return;
  audio::AudioRecord& rec = *record_;
  const int count = rec.DeviceCount();
  if (count < 1) return;
  const DeviceQuery query{[&](int i) {
                            rec.setDevice(i);
                            return rec.DeviceCanRecord();
                          },
                          [&](int i) {
                            rec.setDevice(i);
                            return rec.DeviceName();
                          }};
  // Must be read before listDevices runs, since both queries switch the recorder to the device
  // they ask about.
  const int current = rec.Device();
  const DeviceListing listing = listDevices(count, current, query);
  guarded([&] { devices_.Clear(); });
  guarded([&] {
    for (const DeviceEntry& e : listing.entries) {
      devices_.AddItem(e.name);
      devices_.setItemData(devices_.NewIndex(), e.index);
    }
  });
  // With nothing to select no Click will run, so the sources are listed from here.
  if (listing.selected < 0) {
    rec.setDevice(-1);
    ListInputSources();
    return;
  }
  rec.setDevice(listing.entries[size_t(listing.selected)].index);
  guarded([&] { devices_.setListIndex(listing.selected); });  // runs the Click, which lists the sources
}

void Binding::deviceClick() {
  if (!record_) return;
  // Two separate guards: when choosing the device fails, deviceChosen is skipped but the sources
  // are still listed.
  guarded([&] {
    record_->setDevice(devices_.ItemData(devices_.ListIndex()));
    if (deviceChosen) deviceChosen(*record_);
  });
  guarded([&] { ListInputSources(); });
}

// The active source wins (the last one that says so); with none, the current one stays.
void Binding::ListInputSources() {
  sources_.Clear();
  if (!record_) return;
  audio::AudioRecord& rec = *record_;
  const int last = rec.SourceCount();
  if (last < 0) return;
  int active = rec.Source();
  // The count is used as the last position, so a value of 2 lists sources 0, 1 and 2.
  for (int i = 0; i <= last; ++i) {
    rec.setSource(i);
    sources_.AddItem(rec.SourceName());
    if (rec.SourceSelected()) active = i;
  }
  rec.setSource(active);
  if (active >= 0 && active < sources_.ListCount()) sources_.setListIndex(active);
}

void Binding::sourceClick() {
  if (!record_) return;
  audio::AudioRecord& rec = *record_;
  guarded([&] { rec.setSource(sources_.ListIndex()); });
  guarded([&] { rec.setSourceSelected(true); });
  // While the flag is set, volumeChanging ignores the slider, so showing a volume does not write
  // it back to the source. The guard swallows a failure, so the flag is cleared in every case.
  settingVolume_ = true;
  guarded([&] { volume_.setValue(rec.SourceVolume()); });
  settingVolume_ = false;
}

bool Binding::volumeChanging(int value) {
  if (settingVolume_ || !record_) return false;
  record_->setSourceVolume(value);
  return true;
}

}  // namespace InputLists
