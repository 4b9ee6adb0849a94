// Loads of the sound editor control: from a file or memory, into a new sound or into the held
// one by the load mode (append, mix, insert, overwrite).
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/editor/ConvertedSource.h"
#include "components/soundeditor/SoundEditorRange.h"
#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

using namespace soundeditor;

namespace {

// Refuses a sound longer than the control's positions reach, before it fills the disk.
class FrameLimit final : public audio::Decoder {
public:
  // Keeps a reference only, so the wrapped decoder must outlive this object.
  FrameLimit(audio::Decoder& inner, int64_t limit) : inner_(inner), left_(limit) {}
  const audio::StreamInfo& info() const override { return inner_.info(); }
  int64_t read(float* out, int64_t frames) override {
    const int64_t n = inner_.read(out, frames);
    // The count goes down with each block, and the block that crosses the limit is turned into an
    // error: with 10 frames left, a block of 6 leaves 4 and the next block of 6 gives TooLarge.
    // End of data and errors from the inner decoder pass through unchanged.
    if (n > 0 && (left_ -= n) < 0) return audio::TooLarge;
    return n;
  }
  bool seek(int64_t frame) override { return inner_.seek(frame); }
  int64_t readPcm16(int16_t* out, int64_t frames) override {
    const int64_t n = inner_.readPcm16(out, frames);
    if (n > 0 && (left_ -= n) < 0) return audio::TooLarge;
    return n;
  }
  int decodeOnThreads(int threads, bool pcm16) override { return inner_.decodeOnThreads(threads, pcm16); }
  // A run of plain samples could be taken without passing through read(), so one longer than the
  // remaining limit is not offered.
  bool plainPcm16(audio::PlainPcm16* run) const override { return inner_.plainPcm16(run) && run->frames <= left_; }

private:
  audio::Decoder& inner_;
  int64_t left_;
};

// Progress of one half of a two-part job: 0-49 or 50-99.
audio::ProgressFn half(const audio::ProgressFn& progress, bool second) {
  // Halves with integer division: 99 becomes 49 in the first half and 99 in the second. A 100 is
  // swallowed, because the end of one half is not the end of the job.
  return [progress, second](int p) {
    if (progress && p < 100) progress(p / 2 + (second ? 50 : 0));
  };
}

// Reads `frames` frames of `clip` from `from`, starting over at its end when it is shorter.
audio::SourceFn clipReader(const audio::SampleStore& clip, int64_t frames) {
  auto pos = std::make_shared<int64_t>(0);
  const audio::SampleStore* c = &clip;
  return [c, pos, frames](float* out, int64_t maxFrames) -> int64_t {
    const int64_t want = std::min(maxFrames, frames - *pos), n = c->frames(), ch = c->channels();
    int64_t got = 0;
    // One request can span several passes over the clip: 10 frames from a clip of 4 are copied as
    // 4, 4 and 2. The modulo finds the place within the clip, and `n - at` stops each read at its
    // end. An empty clip yields 0 instead of dividing by zero.
    while (got < want && n > 0) {
      const int64_t at = (*pos + got) % n;
      got += c->read(at, std::min(want - got, n - at), out + got * ch);
    }
    *pos += got;
    return got;
  };
}

// The sum is clamped to full scale: held 0.8 at gain 0.5 plus loaded 0.9 at gain 1 makes 1.3,
// which becomes 1.0.
float mixed(float held, float loaded, float heldGain, float loadedGain) {
  return std::clamp(held * heldGain + loaded * loadedGain, -1.0f, 1.0f);
}

// 16-bit integer sources are held as they are; everything else (24-bit, 32-bit, float and
// compressed sources) as float, so that exports of more than 16 bits lose nothing.
audio::SampleWidth widthFor(const audio::StreamInfo& info) {
  // The codec name separates integer from float PCM, and the bit count then decides: pcm_s16le
  // with 16 bits is held as Pcm16, pcm_s24le with 24 bits as Float32. An unknown bit count of 0
  // also leads to Float32.
  const bool pcm = info.codec.startsWith("pcm_") && !info.codec.startsWith("pcm_f");
  return pcm && info.bitsPerSample > 0 && info.bitsPerSample <= 16 ? audio::SampleWidth::Pcm16
                                                                     : audio::SampleWidth::Float32;
}

}  // namespace

// The common end of the opening calls. Without a decoder it reports the opener's code, or damaged
// data if the opener gave no reason; otherwise it starts the load with an absolute path, or an
// empty one for sounds from memory.
int ActiveSoundEditor::loadOpened(std::unique_ptr<audio::Decoder> decoder, int rc, const QString& path) {
  if (!decoder) return fail(fromAudioError(rc != audio::Ok ? rc : audio::FileCorrupt));
  return load(std::move(decoder), path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
}

int ActiveSoundEditor::LoadSound(const QString& path) {
  if (busy()) return fail(ErrBusy);
  // A folder is no sound file: callers' tables count it as missing, as an empty path.
  if (QFileInfo(path).isDir()) return fail(ErrFileMissing);
  int rc = audio::Ok;
  auto decoder = audio::Decoder::open(path, &rc);
  return loadOpened(std::move(decoder), rc, path);
}

int ActiveSoundEditor::LoadRawFile(const QString& path, int mode, int bigEndian, int rate, int channels) {
  if (busy()) return fail(ErrBusy);
  int rc = audio::Ok;
  auto decoder = audio::Decoder::openRaw(path, mode, bigEndian != 0, rate, channels, &rc);
  return loadOpened(std::move(decoder), rc, path);
}

int ActiveSoundEditor::LoadRawFromMemory(const void* bytes, int64_t length, int mode, int bigEndian, int rate,
                                         int channels) {
  if (busy()) return fail(ErrBusy);
  if (!bytes || length <= 0) return fail(ErrInvalidArgument);
  int rc = audio::Ok;
  // The samples are copied, so the caller's buffer is not needed once this call has returned.
  const QByteArray copy(static_cast<const char*>(bytes), qsizetype(length));
  auto decoder = audio::Decoder::openRawMemory(copy, mode, bigEndian != 0, rate, channels, &rc);
  return loadOpened(std::move(decoder), rc, QString());
}

int ActiveSoundEditor::LoadFromMemory(const void* bytes, int64_t length) {
  if (busy()) return fail(ErrBusy);
  if (!bytes || length <= 0) return fail(ErrInvalidArgument);
  // The bytes go to a private file that lives as long as the load.
  auto file = std::make_shared<platform::NotedTemporary>(QDir(scratchFolder()).filePath(QStringLiteral("memory")));
  QFile out;
  // The flush matters because the decoder opens the file by its path and must find all bytes
  // there, not in this object's buffer. A short write counts as a failure.
  if (!file->open(out) || out.write(static_cast<const char*>(bytes), length) != length || !out.flush())
    return fail(ErrWriteFailed);
  out.close();
  int rc = audio::Ok;
  std::shared_ptr<audio::Decoder> decoder(audio::Decoder::open(file->path(), &rc));
  if (!decoder) return loadOpened(nullptr, rc, QString());
  // The file goes along as `keepAlive`; the job's capture holds it while the decoder reads from
  // it.
  return load(std::move(decoder), QString(), file);
}

int ActiveSoundEditor::load(std::shared_ptr<audio::Decoder> decoder, const QString& path,
                            std::shared_ptr<void> keepAlive) {
  // Copied now, so that the job and its completion work with the mode in force when the load was
  // asked for.
  const LoadTarget target = target_;
  const bool fresh = target.mode == LoadNew || !hasSound();
  if (!fresh) decoder->decodeOnThreads();  // a fresh load's store asks for it itself
  // The job is a copyable function and cannot capture a unique pointer, hence the shared pointer
  // around it. Through it the completion step can also take the store that the job has filled.
  auto made = std::make_shared<std::unique_ptr<audio::SampleStore>>(newStore());
  if (fresh) (*made)->setSampleWidth(widthFor(decoder->info()));
  Job job = [this, decoder, target, fresh, made, keepAlive](const audio::ProgressFn& progress) {
    FrameLimit limited(*decoder, kMaxFrames);
    // The new sound is decoded beside the held one, which stays until the completion step swaps
    // the stores. A failed load therefore does not cost the user the old sound.
    if (fresh) return fromAudioError((*made)->load(limited, progress));
    audio::SampleStore& held = store();
    // The source is first decoded completely into a clip of the held sound's rate, channels and
    // width. Damaged or overlong data thus fails before the held sound is changed.
    audio::SampleStore clip(held.sampleRate(), held.channels(), held.workFolder());
    clip.setSampleWidth(held.sampleWidth());
    ConvertedSource source = ConvertedSource::fromDecoder(limited, held.sampleRate(), held.channels());
    if (!source.ok()) return int(ErrInvalidArgument);
    int rc = clip.replace(0, 0, source.asSource(), audio::kAllChannels, source.expectedFrames(), half(progress, false));
    if (rc != audio::Ok) return fromAudioError(rc);
    return applyClip(clip, target, half(progress, true));
  };
  const audio::StreamInfo sourceInfo = decoder->info();
  return runOperation(OpKind::Load, 0, std::move(job), [this, made, fresh, path, sourceInfo](int rc) {
    if (rc != ErrNone) return;
    if (fresh) {
      store_ = std::move(*made);
      info_.path = path;
      info_.source = sourceInfo;
    }
    refreshDescription();
    soundChanged();
  });
}

// Works a clip into the held sound by the load mode, in a single replace() on the held store. The
// clip must already have the held sound's rate and channels. PasteFromClipboard shares this path
// with the loads; LoadNew does not belong here and is refused.
int ActiveSoundEditor::applyClip(audio::SampleStore& clip, const LoadTarget& target,
                                 const audio::ProgressFn& progress) {
  audio::SampleStore& held = store();
  const int64_t total = held.frames(), n = clip.frames();
  int rc = audio::Ok;
  switch (target.mode) {
    case LoadAppend:
    case LoadInsert: {
      if (total + n > kMaxFrames) return ErrTooLong;
      // An append is an insert at the end; an insert position outside the sound is moved to its
      // nearest end.
      const int64_t at = target.mode == LoadAppend ? total : std::clamp<int64_t>(target.insertAt, 0, total);
      rc = held.replace(at, 0, clipReader(clip, n), audio::kAllChannels, n, progress);
      break;
    }
    case LoadOverwrite: {
      const FrameRange r = clampRange(target.overwriteBegin, target.overwriteEnd, total);
      // As many frames go out as come in, so the total length stays. For the range 100 to 200, a
      // clip of 30 frames replaces 100 to 130, and a clip of 500 gives only its first 100.
      const int64_t m = std::min(r.length(), n);
      rc = held.replace(r.begin, m, clipReader(clip, m), audio::kAllChannels, m, progress);
      break;
    }
    case LoadMix: return mixClip(clip, target, progress);
    default: return ErrInvalidArgument;
  }
  return fromAudioError(rc);
}

int ActiveSoundEditor::mixClip(audio::SampleStore& clip, const LoadTarget& target, const audio::ProgressFn& progress) {
  audio::SampleStore& held = store();
  const FrameRange r = clampRange(target.mixBegin, target.mixEnd, held.frames());
  // For a range of 10 frames and a clip of 4, looping mixes all 10 and starts the clip over twice;
  // without looping only the first 4 are mixed.
  const int64_t length = target.loop ? r.length() : std::min(r.length(), clip.frames());
  // Nothing to mix counts as success and leaves the held sound unchanged.
  if (length <= 0 || clip.frames() == 0) return ErrNone;
  const float heldGain = target.heldPercent / 100.0f, loadedGain = target.loadedPercent / 100.0f;
  const int ch = held.channels();
  audio::SourceFn loaded = clipReader(clip, length);
  std::vector<float> heldPart;
  int64_t pos = 0;
  return fromAudioError(held.replace(
      r.begin, length,
      [&](float* out, int64_t maxFrames) -> int64_t {
        // The clip's block lands in `out` first and is then mixed in place with the held frames of
        // the same position. These are read from the store under replacement, so it must still
        // deliver the old samples here. `pos` moves on only after that read, which keeps both
        // sides aligned.
        const int64_t got = loaded(out, maxFrames);
        if (got <= 0) return got;
        heldPart.resize(size_t(got * ch));
        held.read(r.begin + pos, got, heldPart.data());
        for (int64_t i = 0; i < got * ch; ++i) out[i] = mixed(heldPart[i], out[i], heldGain, loadedGain);
        pos += got;
        return got;
      },
      audio::kAllChannels, length, progress));
}

// ---- loads made ahead ---------------------------------------------------------------------

struct ActiveSoundEditor::PreparedLoad {
  QString path;    // what the sound reports once loaded
  QString source;  // the file decoded (a temporary of an export, or `path`)
  // The file's identity and times from before the decode, for unchanged() to compare with.
  struct stat seen {};
  std::unique_ptr<audio::SampleStore> store;
  audio::StreamInfo info;
  // Stays false when no decoder could be had; `result` means something only when this is true.
  bool opened = false;
  int openError = audio::Ok;
  int result = ErrNone;
  // Recorded during the decode and replayed by LoadPrepared, so that the operation still reports
  // its progress.
  std::vector<int> percents;
  std::thread worker;

  ~PreparedLoad() {
    // Destroying a load whose decode still runs waits for that decode to end, as the worker uses
    // this object's fields.
    if (worker.joinable()) worker.join();
  }
  // What LoadSound does up to the adoption of the new sound, on the calling thread.
  void decode() {
    if (QFileInfo(source).isDir()) {
      openError = audio::FileMissing;
      return;
    }
    int rc = audio::Ok;
    std::unique_ptr<audio::Decoder> decoder = audio::Decoder::open(source, &rc);
    if (!decoder) {
      openError = rc != audio::Ok ? rc : audio::FileCorrupt;
      return;
    }
    opened = true;
    info = decoder->info();
    // The width is set before load() fills the store, by the same rule as for an ordinary fresh
    // load.
    store->setSampleWidth(widthFor(info));
    FrameLimit limited(*decoder, kMaxFrames);
    result = fromAudioError(store->load(limited, [this](int p) { percents.push_back(p); }));
  }
  // The source is the same file, as it was when the decode began.
  bool unchanged() const {
    // Inode and device reveal a file swapped for another of equal size; size and modification time
    // reveal one rewritten in place. A file that is gone counts as changed.
    struct stat now {};
    return ::stat(QFile::encodeName(source).constData(), &now) == 0 && now.st_ino == seen.st_ino &&
           now.st_dev == seen.st_dev && now.st_size == seen.st_size && now.st_mtim.tv_sec == seen.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == seen.st_mtim.tv_nsec;
  }
};

namespace {

std::shared_ptr<ActiveSoundEditor::PreparedLoad> newPrepared(const QString& path, const QString& source,
                                                             std::unique_ptr<audio::SampleStore> store) {
  auto p = std::make_shared<ActiveSoundEditor::PreparedLoad>();
  p->path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  p->source = source;
  p->store = std::move(store);
  return p;
}

}  // namespace

std::shared_ptr<ActiveSoundEditor::PreparedLoad> ActiveSoundEditor::PrepareLoad(const QString& path) {
  auto p = newPrepared(path, path, newStore());
  ::stat(QFile::encodeName(path).constData(), &p->seen);
  // The status above is taken before the thread starts, so a change made during the decode shows
  // up too. The thread gets a plain pointer, since a shared one could make the worker join itself
  // in the destructor.
  p->worker = std::thread([raw = p.get()] { raw->decode(); });
  return p;
}

// Decodes on the calling thread, which is the export's worker. The sound will report the export's
// target as its path, although its samples are read from the temporary.
std::shared_ptr<ActiveSoundEditor::PreparedLoad> ActiveSoundEditor::prepareReload(const QString& target, const QString& temporary,
                                                                 std::unique_ptr<audio::SampleStore> store) {
  auto p = newPrepared(target, temporary, std::move(store));
  p->decode();
  return p;
}

int ActiveSoundEditor::LoadPrepared(const std::shared_ptr<PreparedLoad>& prepared) {
  // Asked before the join, so a busy control refuses at once instead of waiting for the decode.
  if (busy()) return fail(ErrBusy);
  PreparedLoad& p = *prepared;
  // Once the worker is joined, its results can be read without a lock.
  if (p.worker.joinable()) p.worker.join();
  // Only good new sounds are taken as made; a failure, a source changed meanwhile or another
  // load mode go through LoadSound, so that their events and codes are the usual ones.
  const bool fromTemporary = p.source != p.path;
  // A prepared store can only become the held sound as a whole. Appending, inserting, mixing or
  // overwriting needs the samples in the held sound's format, so those modes decode the file again
  // through LoadSound.
  if (!p.opened || p.result != ErrNone || (target_.mode != LoadNew && hasSound()) ||
      (!fromTemporary && !p.unchanged()))
    return LoadSound(p.path);
  // The store leaves the prepared load here, so one prepared load serves one adoption.
  auto made = std::make_shared<std::unique_ptr<audio::SampleStore>>(std::move(p.store));
  Job job = [prepared](const audio::ProgressFn& progress) {
    for (int percent : prepared->percents) progress(percent);
    return int(ErrNone);
  };
  // The same adoption as after a fresh load: the store, path and source description change
  // together, before the change is reported.
  return runOperation(OpKind::Load, 0, std::move(job), [this, made, prepared](int rc) {
    if (rc != ErrNone) return;
    store_ = std::move(*made);
    info_.path = prepared->path;
    info_.source = prepared->info;
    refreshDescription();
    soundChanged();
  });
}
