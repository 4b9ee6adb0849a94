#pragma once
// Writes sound files: WAV (8-bit unsigned, 16-bit; 24-bit, 32-bit, float and the companded and
// ADPCM codings through libsndfile), AIFF, AU, PAF, 8SVX, IRCAM, VOC, W64, PVF, CAF, FLAC,
// headerless PCM and VOX ADPCM (libsndfile), MP3, MP2, OGG Vorbis, WMA and AAC in MP4 (FFmpeg). Every file is written under a temporary name in the target folder and
// renamed over the target only when complete, so a failed write leaves the old file as it was.
#include "components/audio/SampleStore.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace audio {

enum class FileKind { Unknown, Wav, Mp3, Mp2, Ogg, Wma, Vox, Aiff, Au, M4a, Paf, Svx, Ircam, Voc, W64, Pvf, Caf, Raw, Flac };
// How the samples of a PCM-family file are stored. Linear: integers of `bits` (8-bit unsigned in
// WAV, signed elsewhere) or float; the others name their coding whatever `bits` says.
enum class SampleCoding { Linear, Unsigned8, Signed8, ULaw, ALaw, ImaAdpcm, MsAdpcm };
// How an MP3/MP2 target settles a bit rate its rate cannot carry (legalMpeg below).
enum class MpegPolicy { MoveBitRate, MoveSampleRate };

// By the path's extension, in any case ("x.MP3" is MP3); the editor's kinds only (WAV, MP3, MP2,
// OGG, WMA, VOX).
FileKind kindOfPath(const QString& path);

struct EncodeSettings {
  FileKind kind = FileKind::Wav;
  int sampleRate = 0;  // 0 = the source's
  int channels = 0;    // 0 = the source's
  int bits = 16;       // WAV, AIFF, AU: 8 (unsigned in WAV), 16, 24, 32
  bool floatSamples = false;  // WAV, AIFF, AU: 32-bit float (bits is then 32)
  SampleCoding coding = SampleCoding::Linear;  // the libsndfile kinds (and WAV)
  int bitRateKbps = 128;
  // MP3: LAME's variable bit rate level 0 (best) .. 9 instead of bitRateKbps; OGG: the Vorbis
  // quality 0..10 instead of bitRateKbps. -1 = by bit rate.
  int quality = -1;
  int minBitRateKbps = 0;  // OGG managed bit rate limits; 0 = none
  int maxBitRateKbps = 0;
  MpegPolicy mpegPolicy = MpegPolicy::MoveBitRate;
  // Text tags the container carries ("artist", "title", "album", "date", "genre", "track");
  // MP3 writes them as an ID3v2.3 tag.
  QList<QPair<QString, QString>> tags;
};

struct WmaProfile {
  int sampleRate;
  int channels;
  int bitRateKbps;
};
// Our table of the profile numbers the programs pass (17-24 and 44).
std::optional<WmaProfile> wmaProfile(int number);

// MPEG audio takes only some rates and, per rate, some bit rates: MPEG-1 (32, 44.1, 48 kHz)
// 32-320 kbit/s, MPEG-2 (16, 22.05, 24 kHz) 8-160, MPEG-2.5 (8, 11.025, 12 kHz) 8-64. A target at
// any other rate is written at the nearest rate MPEG takes. A bit rate that rate cannot carry is
// then settled by the policy: MoveBitRate keeps the rate and takes the nearest bit rate it
// carries (the editor); MoveSampleRate keeps the bit rate and moves to the lowest rate of the same
// family (x1, x2, x4) that carries it, e.g. 128 kbit/s at 11025 Hz -> 22050 Hz (the sound editor's
// exports); a bit rate no rate of the family carries falls back to MoveBitRate.
struct MpegChoice {
  int rate;
  int kbps;
};
MpegChoice legalMpeg(FileKind kind, int rate, int kbps, MpegPolicy policy);
// The bit rates (kbit/s, ascending) MPEG audio carries at a legal rate; empty for other rates.
std::vector<int> mpegBitRates(FileKind kind, int rate);
int legalMpegRate(FileKind kind, int rate);
int legalMpegBitRate(FileKind kind, int rate, int kbps);

// Settles the rate, channels and bit rate of `s` on what its encoder takes (0 = the source's;
// MPEG: the nearest legal rate and bit rate; WMA: at most 48000 Hz, 2 channels, 24 kbit/s or
// more; the libsndfile kinds: fewer channels when the container takes fewer, e.g. 8SVX mono).
// BadArgument for settings no encoder takes.
int resolveEncodeSettings(EncodeSettings& s, int srcRate, int srcChannels);

// Writes a sound file as it comes, for recordings: what write() is given is in the file when it
// returns, in whole frames or pages (WAV: the sizes are rewritten after every write; MP3: no
// leading info frame or tag that a crash would leave wrong). When the disk refuses a write the
// file is cut back to the last whole frame or page, write() gives DiskFull (TooLarge for a WAV
// past 4 GiB) and every later write fails at once; finish() still closes a valid file.
class StreamEncoder {
public:
  // `settings` as resolveEncodeSettings leaves them. nullptr with the reason in *error.
  static std::unique_ptr<StreamEncoder> create(const QString& path, const EncodeSettings& settings, int* error);
  virtual ~StreamEncoder() = default;
  // Interleaved float frames at the settings' rate and channels; 0 or a negative Error.
  virtual int write(const float* interleaved, int64_t frames) = 0;
  // The same from 16-bit samples (a 16-bit WAV takes them as they are).
  virtual int write(const int16_t* interleaved, int64_t frames, int channels);
  // Flushes the encoder and closes the file; 0 or the first error met.
  virtual int finish() = 0;
};

// Writes `frames` frames that `source` gives (interleaved float at srcRate/srcChannels) to
// `target`, converting rate and channels to the settings. 0 or a negative Error:
// BadArgument for settings no encoder takes, WriteFailed when the folder or disk refuses.
int encodeFile(const QString& target, const EncodeSettings& settings, int srcRate, int srcChannels,
               int64_t frames, const SourceFn& source, const ProgressFn& progress = {});

// As encodeFile, but straight into `path` (no temporary name, no rename): for callers that
// finish the file (e.g. its tags) before they move it into place themselves.
int encodeTo(const QString& path, const EncodeSettings& settings, int srcRate, int srcChannels, int64_t frames,
             const SourceFn& source, const ProgressFn& progress = {});

// Runs `write` on a temporary name in the target's folder (a name no purge of "*.wav" or "*.tmp"
// matches), flushes it and renames it over `target` when `write` gave 0; removes it otherwise.
// A temporary left by a killed process is removed at the next start (platform/core/AtomicFile.h).
int writeAtomically(const QString& target, const std::function<int(const QString& temporary)>& write);

}  // namespace audio
