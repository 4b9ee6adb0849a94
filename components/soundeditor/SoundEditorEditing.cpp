// Edits of the sound editor control: the desktop clipboard, deletions, undo and the silence tools.
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/audio/PcmConvert.h"
#include "components/audio/WavWriter.h"
#include "components/audio/device/WavImage.h"
#include "components/editor/ConvertedSource.h"
#include "components/editor/DesktopClipboard.h"
#include "components/soundeditor/SilenceRemover.h"
#include "components/soundeditor/SoundEditorRange.h"

#include <cmath>
#include <cstring>

using namespace soundeditor;

namespace {

// Feeds interleaved samples to a consumer in whole frames. The position counts samples, not
// frames: with 6 samples, 2 channels and position 2, (6 - 2) / 2 = 2 frames remain. It sits behind
// a shared pointer so that copies of the function go on from the same place. Only the vector's
// address is kept, so the vector must outlive the reader.
audio::SourceFn samplesReader(const std::vector<float>& samples, int channels) {
  auto pos = std::make_shared<size_t>(0);
  const std::vector<float>* s = &samples;
  return [s, pos, channels](float* out, int64_t maxFrames) -> int64_t {
    const int64_t n = std::min<int64_t>(maxFrames, int64_t(s->size() - *pos) / channels);
    std::memcpy(out, s->data() + *pos, size_t(n * channels) * sizeof(float));
    *pos += size_t(n * channels);
    return n;
  };
}

// Hands out zero samples until `frames` is used up, then returns 0 as the end. With 0 frames it
// ends at once, which DeleteRange uses as an empty replacement.
audio::SourceFn silenceReader(int64_t frames, int channels) {
  auto left = std::make_shared<int64_t>(frames);
  return [left, channels](float* out, int64_t maxFrames) -> int64_t {
    const int64_t n = std::min(maxFrames, *left);
    std::fill_n(out, n * channels, 0.0f);
    *left -= n;
    return n;
  };
}

// Reads the range from the store block by block, so the store must outlive the reader.
// ReduceToRange and RemoveSilence hand it to replace() on that same store, so they rely on the old
// frames staying readable until the replacement is complete.
audio::SourceFn rangeReader(const audio::SampleStore& store, FrameRange r) {
  auto pos = std::make_shared<int64_t>(r.begin);
  const audio::SampleStore* s = &store;
  return [s, pos, r](float* out, int64_t maxFrames) -> int64_t {
    const int64_t n = s->read(*pos, std::min(maxFrames, r.end - *pos), out);
    *pos += n;
    return n;
  };
}

// The range as a WAV file: 16-bit samples from a 16-bit sound, float ones otherwise.
QByteArray wavOfRange(const audio::SampleStore& store, FrameRange r) {
  const int ch = store.channels();
  // The whole range is held in memory as floats; a 16-bit sound needs a second buffer below for
  // the converted samples.
  std::vector<float> samples(size_t(r.length() * ch));
  store.read(r.begin, r.length(), samples.data());
  if (store.sampleWidth() == audio::SampleWidth::Float32) {
    const uint64_t bytes = samples.size() * sizeof(float);
    QByteArray image = audio::wavHeader(store.sampleRate(), ch, 32, bytes, true);
    image.append(reinterpret_cast<const char*>(samples.data()), qsizetype(bytes));
    return image;
  }
  std::vector<int16_t> pcm(samples.size());
  audio::toPcm16(samples.data(), pcm.data(), int64_t(samples.size()));
  const uint64_t bytes = pcm.size() * sizeof(int16_t);
  QByteArray image = audio::wavHeader(store.sampleRate(), ch, 16, bytes);
  image.append(reinterpret_cast<const char*>(pcm.data()), qsizetype(bytes));
  return image;
}

}  // namespace

// The common frame of the edits that need a sound. The job returns a control code, and only
// ErrNone refreshes the description and reports the change. Jobs clamp their positions themselves,
// against the frame count they find when they run.
int ActiveSoundEditor::runEdit(int op, std::function<int(const audio::ProgressFn&)> job) {
  if (busy()) return fail(ErrBusy);
  if (!hasSound()) return fail(ErrNoSound);
  return runOperation(OpKind::Edit, op, std::move(job), [this](int rc) {
    if (rc != ErrNone) return;
    refreshDescription();
    soundChanged();
  });
}

int ActiveSoundEditor::CopyRange(int32_t begin, int32_t end) {
  if (busy()) return fail(ErrBusy);
  if (!hasSound()) return fail(ErrNoSound);
  const FrameRange r = clampRange(begin, end, store().frames());
  // An empty range is refused before the clipboard is touched, so its present content stays.
  if (r.length() == 0) return fail(ErrInvalidArgument);
  return desktopclipboard::setWav(wavOfRange(store(), r)) ? ErrNone : fail(ErrWriteFailed);
}

int ActiveSoundEditor::PasteFromClipboard() {
  if (busy()) return fail(ErrBusy);
  const QByteArray image = desktopclipboard::wav();
  if (image.isEmpty()) return fail(ErrNoClipboardAudio);
  auto wav = std::make_shared<audio::WavImage>();
  // A channel count below 1 would make samplesReader divide by zero.
  if (!audio::parseWavImage(image, *wav) || wav->channels < 1) return fail(ErrDamaged);
  if (wav->frames() > kMaxFrames) return fail(ErrTooLong);
  // A copy, so that a load mode set while the job is under way does not alter this paste.
  const LoadTarget target = target_;
  const bool fresh = target.mode == LoadNew || !hasSound();
  // A fresh paste fills this store apart from the held one, which is replaced only after success;
  // a failed paste leaves the held sound in place.
  auto made = std::make_shared<std::unique_ptr<audio::SampleStore>>(newStore());
  (*made)->setSampleWidth(audio::SampleWidth::Float32);
  Job job = [this, wav, target, fresh, made](const audio::ProgressFn& progress) -> int {
    audio::SampleStore& into = fresh ? **made : store();
    const int rate = fresh ? wav->sampleRate : into.sampleRate(), ch = fresh ? wav->channels : into.channels();
    audio::SampleStore clip(rate, ch, into.workFolder());
    clip.setSampleWidth(into.sampleWidth());
    ConvertedSource source(samplesReader(wav->samples, wav->channels), wav->sampleRate, wav->channels, wav->frames(),
                           rate, ch);
    if (!source.ok()) return ErrInvalidArgument;
    // A fresh paste converts straight into the new store. Otherwise the samples go into a clip
    // with the held sound's rate, channels and width, since applyClip copies frames without
    // converting them.
    audio::SampleStore& first = fresh ? into : clip;
    first.reset(rate, ch);
    int rc = first.replace(0, 0, source.asSource(), audio::kAllChannels, source.expectedFrames(), progress);
    if (rc != audio::Ok || fresh) return fromAudioError(rc);
    return applyClip(clip, target, progress);
  };
  return runOperation(OpKind::Edit, OpPaste, std::move(job), [this, made, fresh](int rc) {
    if (rc != ErrNone) return;
    if (fresh) {
      store_ = std::move(*made);
      // A pasted sound comes from no file, so it has no path, and its source is described as
      // 32-bit float to match the width set on the new store.
      info_.path.clear();
      info_.source = audio::StreamInfo{store_->sampleRate(), store_->channels(), store_->frames(),
                                       QStringLiteral("pcm_f32le"), QStringLiteral("wav"), 32, 0};
    }
    refreshDescription();
    soundChanged();
  });
}

int ActiveSoundEditor::DeleteRange(int32_t begin, int32_t end) {
  return runEdit(OpDeleteRange, [this, begin, end](const audio::ProgressFn& progress) {
    const FrameRange r = clampRange(begin, end, store().frames());
    return fromAudioError(store().replace(r.begin, r.length(), silenceReader(0, 1), audio::kAllChannels, 0, progress));
  });
}

int ActiveSoundEditor::ReduceToRange(int32_t begin, int32_t end) {
  return runEdit(OpReduceToRange, [this, begin, end](const audio::ProgressFn& progress) {
    audio::SampleStore& s = store();
    const FrameRange r = clampRange(begin, end, s.frames());
    // One step, so that one Undo brings the whole sound back.
    return fromAudioError(s.replace(0, s.frames(), rangeReader(s, r), audio::kAllChannels, r.length(), progress));
  });
}

int ActiveSoundEditor::Undo() {
  if (busy()) return fail(ErrBusy);
  // Having nothing to undo is a success while a sound is held. The history is asked before
  // hasSound(), so a store that can still undo is served in either case.
  if (!store().canUndo()) return hasSound() ? ErrNone : fail(ErrNoSound);
  return runOperation(OpKind::Edit, OpUndo, [this](const audio::ProgressFn&) {
    return store().undo() ? int(ErrNone) : int(ErrBusy);
  }, [this](int rc) {
    if (rc != ErrNone) return;
    refreshDescription();
    soundChanged();
  });
}

int ActiveSoundEditor::InsertSilence(int32_t position, int32_t milliseconds) {
  if (milliseconds < 0) return fail(ErrInvalidArgument);
  return runEdit(OpInsertSilence, [this, position, milliseconds](const audio::ProgressFn& progress) {
    audio::SampleStore& s = store();
    // Rounded to the nearest frame: 500 ms at 44100 Hz gives 22050 frames, 1 ms gives 44 (from
    // 44.1). The length is checked next, before the store changes.
    const int64_t frames = std::llround(double(milliseconds) * s.sampleRate() / 1000.0);
    if (s.frames() + frames > kMaxFrames) return int(ErrTooLong);
    const int64_t at = std::clamp<int64_t>(position, 0, s.frames());
    return fromAudioError(s.replace(at, 0, silenceReader(frames, s.channels()), audio::kAllChannels, frames, progress));
  });
}

int ActiveSoundEditor::RemoveSilence(int32_t begin, int32_t end, int threshold, int32_t minMilliseconds) {
  if (threshold < 1 || threshold > 32767 || minMilliseconds < 0) return fail(ErrInvalidArgument);
  return runEdit(OpRemoveSilence, [this, begin, end, threshold, minMilliseconds](const audio::ProgressFn& progress) {
    audio::SampleStore& s = store();
    const FrameRange r = clampRange(begin, end, s.frames());
    // Rounded down, but at least one frame: 100 ms at 8000 Hz gives 800 frames, and 0 ms gives 1.
    const int64_t minFrames = std::max<int64_t>(1, int64_t(minMilliseconds) * s.sampleRate() / 1000);
    SilenceRemover remover(rangeReader(s, r), s.channels(), threshold, minFrames);
    // How many frames will remain is not known before the remover has run, so the length of the
    // untouched range is passed as the expected count.
    return fromAudioError(s.replace(r.begin, r.length(), remover.asSource(), audio::kAllChannels, r.length(), progress));
  });
}
