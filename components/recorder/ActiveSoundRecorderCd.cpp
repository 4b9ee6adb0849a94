/*
 * Answers drive queries from the shared drive list and rips one CD track at a time to a WAV or MP3
 * file. A rip is checked and its track opened on the caller's thread, so a refusal comes back as
 * the return value; reading and encoding then run on a worker thread. The worker reports through
 * queued calls, so signals are raised on this object's thread. The two threads share the cancel
 * and running flags.
 */
#include "components/recorder/ActiveSoundRecorderCd.h"

#include "components/audio/Decoder.h"
#include "components/audio/EncodeFormats.h"
#include "components/audio/Encoder.h"
#include "components/audio/PcmConvert.h"
#include "components/cd/CdDrives.h"
#include "components/cd/TrackReader.h"
#include "components/discinfo/DiscInfo.h"

#include <atomic>
#include <thread>
#include <vector>

namespace recorder {

// The flag is set before the join, so the worker stops at its next read instead of finishing the
// track. A std::thread destroyed while joinable would end the program.
struct ActiveSoundRecorderCd::Rip {
  std::thread worker;
  std::atomic<bool> cancel{false};
  std::atomic<bool> running{false};
  ~Rip() {
    cancel = true;
    if (worker.joinable()) worker.join();
  }
};

namespace {

// Our codes for the encoder's results.
int ripResultOf(int encodeResult, int readFailure) {
  if (encodeResult == audio::Ok) return ActiveSoundRecorderCd::RipWritten;
  if (encodeResult == audio::Cancelled) return ActiveSoundRecorderCd::RipCancelled;
  if (readFailure != 0) return readFailure;
  if (encodeResult == audio::WriteFailed) return ActiveSoundRecorderCd::ErrCannotCreateFile;
  if (encodeResult == audio::BadArgument) return ActiveSoundRecorderCd::ErrBadArgument;
  return ActiveSoundRecorderCd::ErrUnknown;
}

}  // namespace

ActiveSoundRecorderCd::ActiveSoundRecorderCd(QObject* parent) : QObject(parent), rip_(std::make_unique<Rip>()) {}

// Rip's destructor cancels and waits: the encoder then removes its temporary file.
ActiveSoundRecorderCd::~ActiveSoundRecorderCd() = default;

int16_t ActiveSoundRecorderCd::CdDriveCount() {
  cd::CdDrives::instance().rescan();
  return int16_t(cd::CdDrives::instance().count());
}

QString ActiveSoundRecorderCd::CdDriveName(int16_t Drive) {
  return cd::CdDrives::instance().name(Drive);
}

int16_t ActiveSoundRecorderCd::CdTrackCount(int16_t Drive) {
  return int16_t(cd::CdDrives::instance().trackCount(Drive));
}

double ActiveSoundRecorderCd::CdTrackDuration(int16_t Drive, int16_t Track) {
  return cd::CdDrives::instance().trackSeconds(Drive, Track);
}

int32_t ActiveSoundRecorderCd::CdDoor(int16_t Drive, int16_t Close) {
  return cd::CdDrives::instance().door(Drive, Close);
}

// Checks everything before storing, so a refused call leaves the earlier choice in place.
int32_t ActiveSoundRecorderCd::SetCdRipResampleFormat(int32_t Rate, int16_t Channels, int16_t Bits) {
  if (Rate < 8000 || Rate > 192000 || Channels < 1 || Channels > 2 || (Bits != 8 && Bits != 16)) return ErrBadArgument;
  resampleRate_ = Rate;
  resampleChannels_ = Channels;
  resampleBits_ = Bits;
  return 0;
}

bool ActiveSoundRecorderCd::CdRipping() const {
  return rip_->running;
}

int32_t ActiveSoundRecorderCd::CdRipTrack(int16_t Drive, int16_t Track, const QString& Path) {
  if (rip_->running) return ErrCdDriveBusy;
  if (rip_->worker.joinable()) rip_->worker.join();  // the last rip has reported; its thread is ending

  if (ripFormat_ != RipWav && ripFormat_ != RipMp3) return ErrBadArgument;
  audio::EncodeFormats formats;
  formats.FormatKind = ripFormat_ == RipMp3 ? audio::KindMp3 : audio::KindWav;
  formats.MP3.EncodeMode = 0;  // rips always encode with a preset
  formats.MP3.Preset = std::clamp<int>(mp3Preset_, audio::PresetMedium, audio::PresetInsane);
  // The resample format is for this rip only; 0 keeps the disc's 44100 Hz stereo.
  if (std::exchange(resampleBits_, 0) == 8) formats.WAV.EncodeMode = 0;
  // The exchanges use the values up here, even if a later check refuses the rip.
  std::optional<audio::EncodeSettings> chosen =
      formats.settingsFor(std::exchange(resampleRate_, 0), std::exchange(resampleChannels_, 0));
  if (!chosen) return ErrBadArgument;
  audio::EncodeSettings settings = *chosen;
  if (ripFormat_ == RipMp3 && useCddb_) settings.tags = cdRipTags(Drive, Track);
  if (Path.isEmpty()) return ErrBadArgument;

  int error = 0;
  std::shared_ptr<cd::TrackReader> reader = cd::TrackReader::open(Drive, Track, &error);
  if (!reader) return error;

  Rip& rip = *rip_;
  rip.cancel = false;
  // Set before the thread exists, so a second call is refused at once. The start event is also
  // queued first and so precedes all progress.
  rip.running = true;
  QMetaObject::invokeMethod(this, [this, Drive, Track] { emit CdRipStart(Drive, Track); }, Qt::QueuedConnection);
  rip.worker = std::thread([this, &rip, reader, settings, Drive, Track, Path]() mutable {
    int readFailure = 0;
    std::vector<int16_t> pcm;
    auto source = [&](float* out, int64_t maxFrames) -> int64_t {
      // Looked at once per block, so a cancel takes effect at the next read.
      if (rip.cancel) return audio::Cancelled;
      pcm.resize(size_t(maxFrames) * 2);
      const int64_t n = reader->read(pcm.data(), maxFrames);
      if (n < 0) {
        readFailure = int(n);
        return audio::FileUnreadable;
      }
      // Counts are in stereo frames: 1000 frames are 2000 samples.
      audio::fromPcm16(pcm.data(), out, n * 2);
      return n;
    };
    int last = -1;
    auto progress = [&](int percent) {
      // Percentages 40, 40, 39, 41 send only 40 and 41; 100 is left to finishRip, once the result
      // is known.
      if (percent >= 100 || percent <= last) return;
      last = percent;
      QMetaObject::invokeMethod(
          this, [this, Drive, Track, percent] { emit CdRipProgress(Drive, Track, short(percent)); }, Qt::QueuedConnection);
    };
    const int rc = audio::encodeFile(Path, settings, 44100, 2, reader->frames(), source, progress);
    reader.reset();  // frees the drive before the report, so the next rip of a run finds it free
    const int result = ripResultOf(rc, readFailure);
    // Cleared before the report is queued, so a CdRipDone handler can start the next track.
    rip.running = false;
    QMetaObject::invokeMethod(this, [this, Drive, Track, result] { finishRip(Drive, Track, result); },
                              Qt::QueuedConnection);
  });
  return 0;
}

void ActiveSoundRecorderCd::finishRip(short drive, short track, int result) {
  if (result == RipWritten) emit CdRipProgress(drive, track, 100);
  emit CdRipDone(drive, track, result);
}

// Returns without waiting; the outcome arrives with CdRipDone. With no rip running it has no
// effect, as the next start clears the flag.
int32_t ActiveSoundRecorderCd::CdRipCancel() {
  rip_->cancel = true;
  return 0;
}

}  // namespace recorder
