/*
 * Implements SoundOut by passing play and stop straight to the audio layer's WAV player, and hides
 * that player behind a factory function.
 */
#include "generator/SoundOut.h"

#include "components/audio/device/WavImagePlayer.h"

namespace morquel {

namespace {

class DeviceSound : public SoundOut {
public:
  void play(const QByteArray& wavImage, bool loop) override { player_.play(wavImage, loop); }
  void stop() override { player_.stop(); }

private:
  audio::WavImagePlayer player_;
};

}  // namespace

std::unique_ptr<SoundOut> makeDeviceSound() { return std::make_unique<DeviceSound>(); }

}  // namespace morquel
