// The editing members of AudioEditor2: clipboard, paste and mix, delete, undo and redo.
#include "components/editor/AudioEditor2.h"

#include "components/audio/Decoder.h"
#include "components/editor/ConvertedSource.h"
#include "components/editor/DesktopClipboard.h"
#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {

// Progress of one half of a two-part call: 0-49 or 50-99.
audio::ProgressFn half(const audio::ProgressFn& progress, bool second) {
  // The 100 of either half is dropped, because inside a two-part call it would announce the end
  // too early; runLong raises the single 100. Integer division keeps the halves apart: p = 99
  // gives 49 in the first and 99 in the second.
  return [progress, second](int p) {
    if (progress && p < 100) progress(p / 2 + (second ? 50 : 0));
  };
}

// Factors are fractions, 1.0 for 100 percent. The sum is limited, not wrapped: 0.8 and 0.5 at full
// factors make 1.3, stored as 1.0.
float mixSample(float doc, float clip, float master, float other) {
  return std::clamp(doc * master + clip * other, -1.0f, 1.0f);
}

}  // namespace

// A history step can change length and format, so the channel count, markers and positions are
// brought within the document before the view redraws and handlers run. Undo and Redo bypass
// runLong, so Modified is raised here.
void AudioEditor2::afterHistoryStep() {
  channels_.setCount(document_->channels());
  markers_.clampTo(document_->frames());
  position_.clampToDocument();
  syncView();
  Q_EMIT Modified();
  Q_EMIT SelectionChanged();
}

bool AudioEditor2::Undo() {
  // The order matters: undo() itself changes the document, so it is tried only after a long call
  // and a recording are ruled out. False means either refused or nothing to undo.
  if (busy_ || recording() || !document_->undo()) return false;
  afterHistoryStep();
  return true;
}

bool AudioEditor2::Redo() {
  if (busy_ || recording() || !document_->redo()) return false;
  afterHistoryStep();
  return true;
}

// --- clipboard ---------------------------------------------------------------------------

int AudioEditor2::copySelection(const audio::ProgressFn& progress) {
  if (!position_.Selected()) return audio::Ok;
  const int64_t start = position_.StartSelect(), frames = position_.EndSelect() - start;
  audio::SampleStore& clip = clipboard();
  // busy_ covers only this editor, while the clipboard is shared; another editor may be in the
  // middle of using it when a handler yields.
  if (clip.busy()) return audio::Busy;
  // The clip keeps the format of the document it came from; conversion waits until it is pasted or
  // mixed.
  clip.reset(document_->sampleRate(), document_->channels());
  int64_t pos = start;
  return clip.replace(
      0, 0,
      [&](float* out, int64_t maxFrames) {
        // Each request is limited to what is left of the selection. With 500 frames selected and
        // requests of 400, full reads give 400, then 100, then 0.
        int64_t n = document_->read(pos, std::min(maxFrames, start + frames - pos), out);
        pos += n;
        return n;
      },
      audio::kAllChannels, frames, progress);
}

int AudioEditor2::Copy() {
  return lastError_ = runLong([&](const audio::ProgressFn& progress) { return copySelection(progress); });
}

int AudioEditor2::deleteSelection(const audio::ProgressFn& progress) {
  if (!position_.Selected()) return audio::Ok;
  const int64_t start = position_.StartSelect(), frames = position_.EndSelect() - start;
  const audio::ChannelMask mask = channelMask();
  if (mask == document_->allChannelsMask()) {
    // The source delivers nothing and the new length is 0, so the range is taken out and later
    // sound moves up.
    int rc = document_->replace(start, frames, [](float*, int64_t) -> int64_t { return 0; }, audio::kAllChannels,
                                0, progress);
    // Only a successful removal moves the cursor and drops the selection; after a failure both
    // still fit the unchanged sound.
    if (rc == audio::Ok) {
      position_.setSelected(false);
      position_.setCurrentPosition(start);
    }
    return rc;
  }
  const int ch = document_->channels();
  // With some channels disabled the range is silenced in place. The length stays, so cursor and
  // selection remain valid and are left alone.
  return document_->process(
      start, frames, mask,
      [ch](const audio::Chunk& c) {
        std::fill_n(c.samples, c.frames * ch, 0.0f);
        return true;
      },
      progress);
}

int AudioEditor2::DeleteSelect() {
  return lastError_ = runLong([&](const audio::ProgressFn& progress) { return deleteSelection(progress); });
}

int AudioEditor2::Cut() {
  return lastError_ = runLong([&](const audio::ProgressFn& progress) {
    // A failed copy returns before the deletion, so sound is not removed without being on the
    // clipboard. The helpers are called rather than Copy and DeleteSelect, whose own runLong would
    // be refused as Busy.
    if (int rc = copySelection(half(progress, false))) return rc;
    return deleteSelection(half(progress, true));
  });
}

// --- paste and mix -----------------------------------------------------------------------

int AudioEditor2::prepareClip(ConvertedSource& source, audio::SampleStore& out, const audio::ProgressFn& progress) {
  if (!source.ok()) return audio::BadArgument;
  // Taking the document's rate and channels here lets insertClip and mixClip pull frames from the
  // clip without further conversion.
  out.reset(document_->sampleRate(), document_->channels());
  return out.replace(0, 0, source.asSource(), audio::kAllChannels, source.expectedFrames(), progress);
}

int AudioEditor2::openClipFile(const QString& path, audio::SampleStore& out, const audio::ProgressFn& progress) {
  if (path.isEmpty()) return audio::FileMissing;
  int rc = audio::Ok;
  auto decoder = audio::Decoder::open(path, &rc);
  if (!decoder) return rc;
  decoder->decodeOnThreads();
  ConvertedSource source = ConvertedSource::fromDecoder(*decoder, document_->sampleRate(), document_->channels());
  return prepareClip(source, out, progress);
}

int AudioEditor2::insertClip(audio::SampleStore& clip, const audio::ProgressFn& progress) {
  const int64_t n = clip.frames();
  // An empty clip leaves before the selection would be replaced by nothing.
  if (n == 0) return audio::Ok;
  const bool selected = position_.Selected();
  const int64_t at = selected ? position_.StartSelect() : position_.CurrentPosition();
  const int64_t total = document_->frames();
  const audio::ChannelMask mask = channelMask();
  const bool whole = mask == document_->allChannelsMask();
  // Take a document of 1000 frames, the cursor at 900 and a clip of 300. With all channels, 0
  // frames are replaced by 300 and the document grows to 1300. With only some, min(300, 100) = 100
  // frames are overwritten and the rest of the clip is dropped; a selection then gives only the
  // start, not the end.
  const int64_t replaced = whole ? (selected ? position_.EndSelect() - at : 0) : std::min(n, total - at);
  int64_t pos = 0;
  const int64_t length = whole ? n : replaced;
  int rc = document_->replace(
      at, replaced,
      [&](float* out, int64_t maxFrames) {
        int64_t got = clip.read(pos, std::min(maxFrames, length - pos), out);
        pos += got;
        return got;
      },
      whole ? audio::kAllChannels : mask, length, progress);
  if (rc == audio::Ok) {
    position_.setSelected(false);
    position_.setCurrentPosition(at + length);
  }
  return rc;
}

int AudioEditor2::mixClip(audio::SampleStore& clip, float master, float other, const audio::ProgressFn& progress) {
  const int64_t n = clip.frames();
  if (n == 0) return audio::Ok;
  const int64_t at = position_.Selected() ? position_.StartSelect() : position_.CurrentPosition();
  // For a clip of 300 at 900 in a document of 1000, the overlap is 100. With all channels those
  // 100 are replaced by 300 mixed frames; otherwise the mix stops at the document's end.
  const int64_t overlap = std::min(n, document_->frames() - at);
  const audio::ChannelMask mask = channelMask();
  const bool whole = mask == document_->allChannelsMask();
  const int64_t length = whole ? n : overlap;
  const int ch = document_->channels();
  std::vector<float> docPart;
  int64_t pos = 0;
  return document_->replace(
      at, overlap,
      [&](float* out, int64_t maxFrames) -> int64_t {
        const int64_t got = clip.read(pos, std::min(maxFrames, length - pos), out);
        // Beyond the document's end it counts as silence.
        const int64_t withDoc = std::clamp<int64_t>(overlap - pos, 0, got);
        docPart.resize(size_t(got * ch));
        // The buffer is reused between calls, so old samples must be cleared; whatever lies past
        // withDoc then mixes as silence.
        std::fill(docPart.begin(), docPart.end(), 0.0f);
        // This reads the document while its own replace is running, using the old positions, so it
        // relies on replace not altering the readable sound until the source is used up.
        document_->read(at + pos, withDoc, docPart.data());
        for (int64_t i = 0; i < got * ch; ++i) out[i] = mixSample(docPart[i], out[i], master, other);
        pos += got;
        return got;
      },
      whole ? audio::kAllChannels : mask, length, progress);
}

int AudioEditor2::Paste() {
  return lastError_ = runLong([&](const audio::ProgressFn& progress) {
    audio::SampleStore& cb = clipboard();
    if (cb.frames() == 0) return int(audio::Ok);
    // The clip is converted completely into its own store first, so a failed conversion returns
    // before the document is touched.
    audio::SampleStore clip(document_->sampleRate(), document_->channels(), document_->workFolder());
    ConvertedSource source = ConvertedSource::fromStore(cb, document_->sampleRate(), document_->channels());
    if (int rc = prepareClip(source, clip, half(progress, false))) return rc;
    return insertClip(clip, half(progress, true));
  });
}

int AudioEditor2::ReplaceWithClipboard(int sampleRate, int channels) {
  // Arguments are checked before Stop, so a bad call does not end a running recording.
  if (sampleRate <= 0 || channels < 1 || channels > 8) return lastError_ = audio::BadArgument;
  // This must come before runLong, since putting the take in is a long call of its own. The take
  // becomes a separate undo step.
  if (recording()) Stop();
  const int rc = runLong([&](const audio::ProgressFn& progress) {
    ConvertedSource source = ConvertedSource::fromStore(clipboard(), sampleRate, channels);
    if (!source.ok()) return int(audio::BadArgument);
    return document_->replaceAll(sampleRate, channels, source.asSource(), source.expectedFrames(), progress);
  });
  if (rc == audio::Ok) {
    documentReplaced();
    // Set after documentReplaced, so that the cursor ends up behind the new sound.
    position_.setCurrentPosition(document_->frames());
  }
  return lastError_ = rc;
}

int AudioEditor2::PasteFromFile(const QString& path) {
  return lastError_ = runLong([&](const audio::ProgressFn& progress) {
    audio::SampleStore clip(document_->sampleRate(), document_->channels(), document_->workFolder());
    if (int rc = openClipFile(path, clip, half(progress, false))) return rc;
    return insertClip(clip, half(progress, true));
  });
}

int AudioEditor2::PasteFromClipboard() {
  const QByteArray wav = desktopclipboard::wav();
  if (wav.isEmpty()) return lastError_ = audio::FileMissing;
  // Decoded from a private file; its name matches no purge of the work folder.
  platform::NotedTemporary name(QDir(document_->workFolder()).filePath("clip"));
  QFile file;
  // A short write counts as a failure, and the data is flushed and closed before the decoder opens
  // the file by its path.
  if (!name.open(file) || file.write(wav) != wav.size() || !file.flush()) return lastError_ = audio::WriteFailed;
  file.close();
  return PasteFromFile(name.path());
}

int AudioEditor2::Mix(float masterPercent, float clipboardPercent) {
  return lastError_ = runLong([&](const audio::ProgressFn& progress) {
    audio::SampleStore& cb = clipboard();
    if (cb.frames() == 0) return int(audio::Ok);
    audio::SampleStore clip(document_->sampleRate(), document_->channels(), document_->workFolder());
    ConvertedSource source = ConvertedSource::fromStore(cb, document_->sampleRate(), document_->channels());
    if (int rc = prepareClip(source, clip, half(progress, false))) return rc;
    // Percentages become factors here: 150 and 50 give 1.5 and 0.5, so samples 0.4 and 0.6 mix to
    // 0.9. Cursor and selection are not moved by a mix.
    return mixClip(clip, masterPercent / 100.0f, clipboardPercent / 100.0f, half(progress, true));
  });
}

int AudioEditor2::MixFromFile(float masterPercent, const QString& path, float filePercent) {
  return lastError_ = runLong([&](const audio::ProgressFn& progress) {
    audio::SampleStore clip(document_->sampleRate(), document_->channels(), document_->workFolder());
    // A file that fails to open or decode returns its error here, before mixClip changes anything.
    if (int rc = openClipFile(path, clip, half(progress, false))) return rc;
    return mixClip(clip, masterPercent / 100.0f, filePercent / 100.0f, half(progress, true));
  });
}
