#pragma once
// Choosing and opening sound devices. The back end is a setting (value "Output" under
// SOFTWARE\AudioSuite\Audio: "Pulse", "Null" or "File"; $SUITE_AUDIO_OUTPUT overrides it) and
// falls back to the clocked null device whenever no PulseAudio server answers, so every program
// starts and plays (silently, in real time) on a machine without sound.
// The file device writes to the value "OutputFile" ($SUITE_AUDIO_FILE); with "OutputClock" set to
// "Stepped" ($SUITE_AUDIO_CLOCK) its clock is advanced by the caller instead of running in real time.
#include "components/audio/device/OutputDevice.h"
#include <QString>
#include <memory>
#include <vector>

namespace audio {

enum class Backend { Pulse, Null, File };

struct DeviceSettings {
  Backend backend = Backend::Pulse;
  QString filePath;      // file device only
  bool stepped = false;  // file device only
};

// The settings in force (environment first, then the settings store, then Pulse).
DeviceSettings currentDeviceSettings();

// A sink (output) or source (input) of the sound server.
struct DeviceInfo {
  uint32_t index = 0;      // the server's index
  QString name;            // e.g. "suite_null", "suite_null.monitor"
  QString description;     // human-readable
  bool isMonitor = false;  // a source that records what a sink plays (loopback)
  QString monitorOf;       // for a monitor: the sink's name
};

// Sinks of the server; empty when there is no server.
std::vector<DeviceInfo> listOutputDevices();
// Capture sources of the server (inputs and sink monitors); empty when there is none or no server.
std::vector<DeviceInfo> listInputDevices();
// Number of outputs the programs may choose from: the server's sinks, or 1 for the null device.
int outputDeviceCount();
// True when a PulseAudio server answers.
bool soundServerAvailable();

// Opens output number `output` (0 = the default; n > 0 = the n-th sink of listOutputDevices(),
// counted from 1) in `format`. nullptr with an Error code in *error when it cannot be opened.
std::unique_ptr<OutputDevice> openOutput(int output, const AudioFormat& format, int* error = nullptr);

// Test hook: while set, openOutput fails as if the device were locked by another program.
void forceOpenFailure(bool fail);
// Test hook: while set, outputDeviceCount() is 0, as on a machine without a sound card.
void forceNoOutputDevices(bool none);
// Test hook: the file device on the stepped clock (settings "Output", "OutputFile",
// "OutputClock"), writing what would be heard to `wavPath`.
void useSteppedFileOutput(const QString& wavPath);

}  // namespace audio
