// Export of the sound editor control: a range of the held sound written in the catalogue's kind.
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/soundeditor/SoundEditorRange.h"

#include <condition_variable>
#include <mutex>
#include <utility>

using namespace soundeditor;

namespace {

// True when the stored blocks can be written as they are: the target is a 16-bit integer WAV and
// the store has the same rate, channel count and sample width. If one of these differs, the
// samples have to go through the encoder.
bool plainCopy(const audio::SampleStore& s, const audio::EncodeSettings& settings) {
  return settings.kind == audio::FileKind::Wav && settings.bits == 16 && !settings.floatSamples &&
         settings.sampleRate == s.sampleRate() && settings.channels == s.channels() &&
         s.sampleWidth() == audio::SampleWidth::Pcm16;
}

// What both exports refuse before any work: 0 with the range and the settings, else the code.
int checkExport(ActiveSoundEditor& e, int rate, int channels, int32_t begin, int32_t end, const QString& path,
                FrameRange& r, std::optional<audio::EncodeSettings>& settings) {
  if (e.busy()) return ErrBusy;
  if (!e.hasSound()) return ErrNoSound;
  if (rate <= 0 || rate > 384000 || channels < 1 || channels > 2 || path.isEmpty()) return ErrInvalidArgument;
  r = clampRange(begin, end, e.store().frames());
  if (r.length() == 0) return ErrInvalidArgument;
  settings = e.EncodeFormats().settingsFor(rate, channels);
  return settings ? ErrNone : ErrUnsupported;
}

// The range into `temporary`: a 16-bit WAV of a 16-bit sound as its blocks are, else encoded.
int writeRange(const audio::SampleStore& s, const FrameRange& range, const audio::EncodeSettings& settings,
               const QString& temporary, const audio::ProgressFn& progress) {
  if (plainCopy(s, settings)) return s.writeWav16(temporary, range.begin, range.length(), progress, false);
  // The encoder pulls blocks through the callback below, and this frame position carries over from
  // one call to the next.
  int64_t pos = range.begin;
  return audio::encodeTo(
      temporary, settings, s.sampleRate(), s.channels(), range.length(),
      [&](float* out, int64_t maxFrames) {
        const int64_t n = s.read(pos, std::min(maxFrames, range.end - pos), out);
        pos += n;
        return n;
      },
      progress);
}

}  // namespace

int ActiveSoundEditor::ExportToFile(int rate, int channels, int reserved, int32_t begin, int32_t end,
                                    const QString& path) {
  return ExportToFile(rate, channels, reserved, begin, end, path, {});
}

int ActiveSoundEditor::ExportToFile(int rate, int channels, int, int32_t begin, int32_t end, const QString& path,
                                    const ExportFinish& finish) {
  FrameRange r;
  std::optional<audio::EncodeSettings> settings;
  // Refusals are reported here, before an operation starts, so a bad argument creates no temporary
  // file.
  if (const int refused = checkExport(*this, rate, channels, begin, end, path, r, settings)) return fail(refused);
  return runOperation(OpKind::Export, 0, [this, r, settings, path, finish](const audio::ProgressFn& progress) {
    const audio::SampleStore& s = store();
    const int rc = audio::writeAtomically(path, [&](const QString& temporary) {
      const int written = writeRange(s, r, *settings, temporary, progress);
      // The finish step works on the complete temporary, before it takes the final name. Its
      // result replaces the writer's, so a failure there fails the export.
      return written == audio::Ok && finish ? finish(temporary) : written;
    });
    if (rc == audio::Ok && progress && !plainCopy(s, *settings)) progress(100);
    return fromAudioError(rc);
  });
}

// ---- exports handed to a worker -------------------------------------------------------------

struct ActiveSoundEditor::DetachedExport {
  QString path;
  FrameRange range;
  audio::EncodeSettings settings;
  std::unique_ptr<audio::SampleStore> store;
  std::unique_ptr<audio::SampleStore> reloadStore;  // null: no reload
  std::shared_ptr<PreparedLoad> reload;
  ExportFinish finish;
  // Collected by the worker without the lock; FinishExport reads them only after joining it.
  std::vector<int> percents;
  std::mutex lock;
  std::condition_variable changed;
  // Guarded by `lock`, as is the verdict. It means that the worker has no more encoding to do, not
  // that the encoding succeeded.
  bool encoded = false;
  int verdict = 0;  // 1 commit, 2 drop
  int result = ErrNone;
  std::thread worker;

  ~DetachedExport() {
    // The verdict has to come before the join: a worker waiting for it would otherwise never end.
    // After an earlier decision this call changes nothing.
    decide(2);
    if (worker.joinable()) worker.join();
  }
  void decide(int v) {
    std::lock_guard<std::mutex> hold(lock);
    // The first verdict stands, so the destructor's drop cannot undo a commit.
    if (verdict == 0) verdict = v;
    changed.notify_all();
  }
  // The worker: what ExportToFile's job does, but the temporary waits for the verdict before it
  // is renamed into place.
  void run() {
    const audio::ProgressFn progress = [this](int p) { percents.push_back(p); };
    const audio::SampleStore& s = *store;
    const int rc = audio::writeAtomically(path, [&](const QString& temporary) {
      int r = writeRange(s, range, settings, temporary, progress);
      if (r == audio::Ok && finish) r = finish(temporary);
      // The reload is decoded from the temporary while the worker still has it, ahead of the
      // verdict. It is kept only if the export succeeds in the end.
      if (r == audio::Ok && reloadStore) reload = prepareReload(path, temporary, std::move(reloadStore));
      std::unique_lock<std::mutex> hold(lock);
      // Signalled after a failed encoding too, since FinishExport waits for this flag before it
      // gives its verdict.
      encoded = true;
      changed.notify_all();
      changed.wait(hold, [this] { return verdict != 0; });
      // An encoding error outranks the verdict. A drop is returned as a write failure so that the
      // temporary is not put in place, and the reload is then discarded as well.
      return r != audio::Ok ? r : verdict == 1 ? int(audio::Ok) : int(audio::WriteFailed);
    });
    store.reset();  // its blocks go as soon as they are written
    result = fromAudioError(rc);
    if (result != ErrNone) reload.reset();
    std::lock_guard<std::mutex> hold(lock);
    encoded = true;  // also when the folder refused the temporary before any encoding
    changed.notify_all();
  }
};

// Moves the held sound into a job and encodes it on that job's own thread, leaving the control
// with an empty store. The caller ends the job with FinishExport; destroying it without a verdict
// drops the output. A refused export returns null and leaves the sound held.
std::shared_ptr<ActiveSoundEditor::DetachedExport> ActiveSoundEditor::ExportDetached(int rate, int channels,
                                                                                     int32_t begin, int32_t end,
                                                                                     const QString& path, bool reload,
                                                                                     const ExportFinish& finish) {
  FrameRange r;
  std::optional<audio::EncodeSettings> settings;
  if (const int refused = checkExport(*this, rate, channels, begin, end, path, r, settings)) {
    fail(refused);
    return nullptr;
  }
  auto job = std::make_shared<DetachedExport>();
  job->path = path;
  job->range = r;
  job->settings = *settings;
  job->finish = finish;
  if (reload) job->reloadStore = newStore();
  // The held sound goes with the export, as a close would free it.
  stopForChange();
  job->store = std::exchange(store_, newStore());
  info_ = SoundDescription{};
  SoundClosed();
  soundChanged();
  // The thread gets a plain pointer, as a shared one would let the worker hold the last reference
  // and join itself in the destructor. The pointer stays valid because the destructor joins the
  // worker first.
  job->worker = std::thread([raw = job.get()] { raw->run(); });
  return job;
}

// Blocks until the encoding is over, gives the verdict and joins the worker. A commit then runs as
// an ordinary export operation that replays the recorded progress and returns the worker's result;
// a drop returns ErrNone without starting an operation.
int ActiveSoundEditor::FinishExport(DetachedExport& job, bool commit) {
  {
    std::unique_lock<std::mutex> hold(job.lock);
    job.changed.wait(hold, [&] { return job.encoded; });
  }
  job.decide(commit ? 1 : 2);
  if (job.worker.joinable()) job.worker.join();
  if (!commit) return ErrNone;
  return runOperation(OpKind::Export, 0, [&job](const audio::ProgressFn& progress) {
    for (int percent : job.percents) progress(percent);
    return job.result;
  });
}

std::shared_ptr<ActiveSoundEditor::PreparedLoad> ActiveSoundEditor::ReloadOf(const DetachedExport& job) const {
  return job.reload;
}

// Lets a caller ask, without waiting for the encoding, whether FinishExport would still have to
// wait for it.
bool ActiveSoundEditor::ExportEncoded(DetachedExport& job) const {
  std::lock_guard<std::mutex> hold(job.lock);
  return job.encoded;
}
