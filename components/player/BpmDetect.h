#pragma once
// Tempo of a sound file in beats per minute, by SoundTouch's detector over its first minutes.
#include <QString>
#include <atomic>

namespace player {

// <= 0 when no tempo was found (a sound without a beat: a tone, noise, silence), on cancel, or
// when the file cannot be read.
float detectBpm(const QString& path, const std::atomic<bool>& cancel);

}  // namespace player
