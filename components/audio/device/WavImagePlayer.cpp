/*
 * Decodes the whole image before opening a device at its rate and channel count, then lets the
 * device pull blocks through render until the image ends or stop is called. The state object holds
 * samples, position and device together, so it must outlive the device's rendering. The rendering
 * side reports the end to the caller through the atomic finished flag.
 */
#include "components/audio/device/WavImagePlayer.h"

#include "components/audio/device/Devices.h"
#include "components/audio/device/WavImage.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace audio {

struct WavImagePlayer::State : RenderSource {
  WavImage wav;
  bool loop = false;
  std::atomic<int64_t> next{0};  // next frame to play
  std::atomic<bool> finished{false};
  std::unique_ptr<OutputDevice> device;

  void render(float* out, int frames) noexcept override {
    const int ch = wav.channels;
    const int64_t total = wav.frames();
    int64_t pos = next.load(std::memory_order_relaxed);
    int done = 0;
    while (done < frames && total > 0 && !finished.load(std::memory_order_relaxed)) {
      // The end shows when a frame beyond the last is asked for: with 100 frames and blocks of
      // 100, the second call sets finished, after all the sound was handed over.
      if (pos >= total) {
        if (!loop) {
          finished.store(true, std::memory_order_release);
          break;
        }
        pos = 0;
      }
      const int n = int(std::min<int64_t>(frames - done, total - pos));
      std::memcpy(out + size_t(done) * ch, wav.samples.data() + size_t(pos) * ch, size_t(n) * ch * sizeof(float));
      done += n;
      pos += n;
    }
    if (total == 0) finished.store(true, std::memory_order_release);
    std::fill(out + size_t(done) * ch, out + size_t(frames) * ch, 0.0f);
    next.store(pos, std::memory_order_relaxed);
  }
};

WavImagePlayer::WavImagePlayer() = default;

WavImagePlayer::~WavImagePlayer() { stop(); }

bool WavImagePlayer::play(const QByteArray& image, bool loop) {
  stop();
  auto s = std::make_unique<State>();
  if (!parseWavImage(image, s->wav)) return false;
  s->loop = loop && s->wav.frames() > 0;
  s->device = openOutput(0, AudioFormat{s->wav.sampleRate, s->wav.channels});
  if (!s->device || !s->device->start(s.get())) return false;
  s_ = std::move(s);
  return true;
}

void WavImagePlayer::stop() {
  if (!s_) return;
  // The device stops first, as its rendering reads the samples that reset frees.
  s_->device->stop();
  s_.reset();
}

bool WavImagePlayer::isPlaying() const {
  return s_ && !s_->finished.load(std::memory_order_acquire) && !s_->device->lost();
}

}  // namespace audio
