#pragma once
// Writes sound files: WAV (8-bit unsigned, 16-bit), VOX ADPCM (libsndfile), MP3, MP2, OGG Vorbis
// and WMA (FFmpeg). Every file is written under a temporary name in the target folder and
// renamed over the target only when complete, so a failed write leaves the old file as it was.
#include "components/audio/SampleStore.h"

#include <QString>
#include <functional>
#include <optional>

namespace audio {

enum class FileKind { Unknown, Wav, Mp3, Mp2, Ogg, Wma, Vox };

// By the path's extension, in any case ("x.MP3" is MP3).
FileKind kindOfPath(const QString& path);

struct EncodeSettings {
  FileKind kind = FileKind::Wav;
  int sampleRate = 0;  // 0 = the source's
  int channels = 0;    // 0 = the source's
  int bits = 16;       // WAV: 8 (unsigned) or 16
  int bitRateKbps = 128;
  int minBitRateKbps = 0;  // OGG managed bit rate limits; 0 = none
  int maxBitRateKbps = 0;
};

struct WmaProfile {
  int sampleRate;
  int channels;
  int bitRateKbps;
};
// Our table of the profile numbers the programs pass (17-24 and 44).
std::optional<WmaProfile> wmaProfile(int number);

// MPEG audio takes only some rates and, per rate, some bit rates. An MP3/MP2 target at any
// other rate is written at the nearest rate it takes, and at the nearest bit rate of that rate.
int legalMpegRate(FileKind kind, int rate);
int legalMpegBitRate(FileKind kind, int rate, int kbps);

// Writes `frames` frames that `source` gives (interleaved float at srcRate/srcChannels) to
// `target`, converting rate and channels to the settings. 0 or a negative Error:
// BadArgument for settings no encoder takes, WriteFailed when the folder or disk refuses.
int encodeFile(const QString& target, const EncodeSettings& settings, int srcRate, int srcChannels,
               int64_t frames, const SourceFn& source, const ProgressFn& progress = {});

// Runs `write` on a temporary name in the target's folder (a name no purge of "*.wav" or "*.tmp"
// matches), flushes it and renames it over `target` when `write` gave 0; removes it otherwise.
int writeAtomically(const QString& target, const std::function<int(const QString& temporary)>& write);

}  // namespace audio
