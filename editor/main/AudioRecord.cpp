/*
 * Lists the input devices at construction as parallel display and device names; an empty
 * description falls back to the name.
 */
#include "editor/main/AudioRecord.h"

#include "components/audio/device/Devices.h"

namespace quorvel {

AudioRecord::AudioRecord() {
  for (const audio::DeviceInfo& d : audio::listInputDevices()) {
    names_.push_back(d.description.isEmpty() ? d.name : d.description);
    sources_.push_back(d.name);
  }
}

}  // namespace quorvel
