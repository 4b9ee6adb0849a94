#pragma once
// Decoding a sound file into a 16-bit PCM WAV at the file's own rate and channels. The WAV is
// written under a temporary name in the target folder and renamed over the target only when
// complete, so a failed or cancelled decode leaves nothing half-written (and the target may be
// the source itself).
#include <QString>
#include <atomic>
#include <cstdint>

namespace player {

// fromMs..toMs of the source (toMs < 0 = to the end). 0 on success, else an Amp3djError
// (ErrInvalidFile: the source cannot be read; ErrCannotCreateFile: the target cannot be written;
// ErrUnknown: cancelled).
int decodeToWav(const QString& source, const QString& target, int64_t fromMs, int64_t toMs,
                const std::atomic<bool>& cancel);

}  // namespace player
