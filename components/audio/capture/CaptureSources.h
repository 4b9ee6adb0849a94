#pragma once
// The capture devices of the sound server as the capture object shows them: inputs first, then
// the monitors of the sinks (loopback), each group in the server's order; the ports of each
// device, its active port and its volume. The Pulse directory keeps one connection and follows
// the server's events, so reading never waits for the server; changes are sent without waiting.
#include <QString>
#include <memory>
#include <vector>

namespace audio {

struct CapturePort {
  QString name;         // the server's name, e.g. "analog-input-mic"
  QString description;  // e.g. "Microphone"
};

struct CaptureSource {
  uint32_t index = 0;   // the server's index
  QString name;         // e.g. "alsa_input.pci-0000_00_1b.0.analog-stereo", "suite_null.monitor"
  QString description;
  bool isMonitor = false;
  std::vector<CapturePort> ports;  // empty for virtual sources
  int activePort = -1;             // position in ports, -1 = none
  int volume = 0;                  // 0-65535, linear to the loudest channel's volume (65535 = 100 %)
  int balance = 50;                // 0 left only .. 50 centre .. 100 right only
};

// Volume of the object (0-65535) <-> the server's volume (PA_VOLUME_NORM = 100 %); above 100 %
// reads as 65535.
uint32_t serverVolumeOf(int volume);
int volumeOfServer(uint32_t serverVolume);

class CaptureSources {
public:
  virtual ~CaptureSources() = default;
  // What the server has now, in the order above.
  virtual std::vector<CaptureSource> list() const = 0;
  // The server's default source name.
  virtual QString defaultSource() const = 0;
  virtual void setActivePort(const QString& source, const QString& port) = 0;
  // Sets the loudest channel to `volume`, keeping the balance.
  virtual void setVolume(const QString& source, int volume) = 0;
  // 0-100: the other side is turned down, the louder side keeps the volume.
  virtual void setBalance(const QString& source, int balance) = 0;

  // The sound server's directory; nullptr when no server answers.
  static std::shared_ptr<CaptureSources> pulse();
};

}  // namespace audio
