/*
 * Hands out one audio track as PCM from a buffer refilled in batches of sectors. Opening checks
 * the track, reserves the drive and then opens the source; Impl undoes whatever was reached when a
 * later step fails or the reader goes. Reading copies samples out and calls fill when the buffer
 * is used up, while seeking empties the buffer and sets where the next fill starts. Sector
 * positions are LSNs; buffer positions count single samples, two to a frame.
 */
#include "components/cd/TrackReader.h"

#include "components/cd/CdDrives.h"
#include "components/cd/Cdio.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>


namespace cd {

namespace {
constexpr int kSectorBytes = CDIO_CD_FRAMESIZE_RAW;  // 2352
// 27 * 2352 = 63504 bytes, just under 64 KiB.
constexpr int kBatchSectors = 27;                     // what one MMC read carries comfortably
}  // namespace

struct TrackReader::Impl {
  int drive = -1;
  bool image = false;
  const Cdio* lib = nullptr;  // loaded once a source opened
  CdIo_t* cdio = nullptr;
  cdrom_drive_t* cdda = nullptr;
  cdrom_paranoia_t* paranoia = nullptr;
  int retries = 20;
  int32_t start = 0;  // the track's first sector (LSN)
  int32_t next = 0;  // next sector to read (LSN)
  size_t skip = 0;   // samples of the next fill to drop (a seek inside a sector)
  int32_t end = 0;   // one past the last sector
  std::vector<int16_t> pending;  // read but not yet handed out
  size_t pendingAt = 0;

  // Runs for half-built readers too, hence the null checks. The paranoia object works on cdda and
  // cdda on cdio, so they go in this order; the drive is released last, when this reader no longer
  // has it open.
  ~Impl() {
    if (paranoia) lib->paranoia_free(paranoia);
    if (cdda) lib->cddap_close_no_free_cdio(cdda);
    if (cdio) lib->destroy(cdio);
    if (drive >= 0) CdDrives::instance().releaseReader(drive);
  }

  int fill() {
    // Asked once per batch, so samples already buffered are still handed out after a removal.
    if (image && CdDrives::instance().discRemoved(drive)) return ReadFailed;
    const int n = std::min<int32_t>(kBatchSectors, end - next);
    pending.resize(size_t(n) * kSectorBytes / 2);
    pendingAt = 0;
    if (paranoia) {
      for (int i = 0; i < n; ++i) {
        // Paranoia keeps its own position and moves on one sector per call, so seek has to move it
        // along with next.
        int16_t* got = lib->paranoia_read_limited(paranoia, nullptr, retries);
        if (!got) return ReadFailed;
        std::memcpy(pending.data() + size_t(i) * kSectorBytes / 2, got, kSectorBytes);
      }
    } else {
      if (lib->read_audio_sectors(cdio, pending.data(), next, unsigned(n)) != DRIVER_OP_SUCCESS) return ReadFailed;
      for (int16_t& s : pending) s = qFromLittleEndian(s);  // CD-DA in an image is little-endian
    }
    next += n;
    // The exchange clears skip, so only the first batch after a seek starts past its first sample.
    pendingAt = std::min(std::exchange(skip, 0), pending.size());
    return Ok;
  }
};

TrackReader::TrackReader(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {
  // next still equals start here, so this is the length of the whole track.
  sectors_ = d_->end - d_->next;
}

TrackReader::~TrackReader() = default;

std::unique_ptr<TrackReader> TrackReader::open(int drive, int track, int* error) {
  auto& drives = CdDrives::instance();
  Toc toc;
  int rc = drives.readToc(drive, toc);
  if (rc == Ok && (track < 1 || track > toc.audio.size())) rc = toc.audio.isEmpty() ? NoAudioTrack : InvalidTrack;
  if (rc == Ok) rc = drives.acquireReader(drive);
  if (rc != Ok) {
    *error = rc;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Set only after acquireReader succeeded; from here on, an early return releases the drive
  // through ~Impl.
  impl->drive = drive;
  impl->image = drives.isImage(drive);
  const AudioTrack& t = toc.audio[track - 1];
  impl->start = impl->next = t.startLsn;
  impl->end = t.startLsn + t.sectors;
  impl->cdio = drives.openSource(drive);
  if (!impl->cdio) {
    *error = NotReady;
    return nullptr;
  }
  impl->lib = cdio();
  if (!impl->image) {
    impl->cdda = impl->lib->cddap_identify_cdio(impl->cdio, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!impl->cdda || impl->lib->cddap_open(impl->cdda) != 0) {
      *error = NotReady;
      return nullptr;
    }
    impl->paranoia = impl->lib->paranoia_init(impl->cdda);
    impl->lib->paranoia_modeset(impl->paranoia, drives.paranoiaMode());
    impl->lib->paranoia_seek(impl->paranoia, impl->next, SEEK_SET);
    impl->retries = drives.paranoiaRetries();
  }
  *error = Ok;
  return std::unique_ptr<TrackReader>(new TrackReader(std::move(impl)));
}

int64_t TrackReader::read(int16_t* out, int64_t maxFrames) {
  int64_t done = 0;
  while (done < maxFrames) {
    if (d_->pendingAt >= d_->pending.size()) {
      if (d_->next >= d_->end) break;
      if (int e = d_->fill()) return e;
    }
    const size_t want = size_t(maxFrames - done) * 2;
    const size_t n = std::min(want, d_->pending.size() - d_->pendingAt);
    std::memcpy(out + done * 2, d_->pending.data() + d_->pendingAt, n * sizeof(int16_t));
    d_->pendingAt += n;
    done += int64_t(n / 2);
  }
  return done;
}

// Frame 1000 lies in sector 1 of the track (1000 / 588) at frame 412, so 824 samples are skipped.
// Seeking to the track's end gives next == end, and read then returns 0.
void TrackReader::seek(int64_t frame) {
  frame = std::clamp<int64_t>(frame, 0, frames());
  d_->next = d_->start + int32_t(frame / kFramesPerSector);
  d_->skip = size_t(frame % kFramesPerSector) * 2;
  d_->pending.clear();
  d_->pendingAt = 0;
  if (d_->paranoia) d_->lib->paranoia_seek(d_->paranoia, d_->next, SEEK_SET);
}

}  // namespace cd
