/*
 * Joins the sample store, work file, selection, markers, channel switches, save settings and
 * waveform view into one editor. Saving and format conversion go through runLong, which refuses to
 * overlap other work, passes progress on and fits the selection and markers to a changed document.
 * Open guards itself in the same way but ends in documentReplaced, as New does, because nothing
 * tied to the old sound may stay. State flows to the view through syncView, and edits made in the
 * view come back by signals into the position object.
 */
#include "components/editor/AudioEditor2.h"

#include "components/audio/Decoder.h"
#include "components/audio/Encoder.h"
#include "components/audio/FormatConverter.h"
#include "components/editor/ConvertedSource.h"
#include "components/editor/EditorClipboard.h"
#include "components/editor/Transform.h"
#include "components/editor/WorkFile.h"
#include "components/editor/view/WaveformView.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// Programs may hand over drive paths ("C:\Quorvel_PRO\"); native paths pass unchanged.
QString nativePath(const QString& path) {
  // Needs a letter, a colon and a slash of either kind, so "C:/x" is converted while "C:x" and
  // relative paths pass as they are. Static, so the pattern is built once.
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
  return drive.match(path).hasMatch() ? platform::paths::toNative(path) : path;
}

// A number outside the list gives Unknown, which Save refuses before any work starts.
audio::FileKind kindOfFormat(int format, const QString& path) {
  switch (format) {
    case AudioEditor2::ByExtension: return audio::kindOfPath(path);
    case AudioEditor2::FormatWav: return audio::FileKind::Wav;
    case AudioEditor2::FormatMp3: return audio::FileKind::Mp3;
    case AudioEditor2::FormatVox: return audio::FileKind::Vox;
    case AudioEditor2::FormatOgg: return audio::FileKind::Ogg;
    case AudioEditor2::FormatMp2: return audio::FileKind::Mp2;
    case AudioEditor2::FormatWma: return audio::FileKind::Wma;
    default: return audio::FileKind::Unknown;
  }
}

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
  // The end of the scope sets false, not the earlier value, so callers must make sure the flag is
  // clear before they enter.
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
  bool& flag;
};

}  // namespace

// -------------------------------------------------------------------------------------------

int EditorFileInfo::SampleRate() const { return editor_.document().sampleRate(); }
int EditorFileInfo::Channels() const { return editor_.document().channels(); }

// -------------------------------------------------------------------------------------------

AudioEditor2::AudioEditor2(QObject* parent)
    : QObject(parent),
      document_(std::make_unique<audio::SampleStore>(44100, 2)),
      workFile_(std::make_unique<WorkFile>()),
      position_(*this),
      fileInfo_(*this),
      transform_(std::make_unique<EditorTransform>(*this)),
      view_(new WaveformView) {
  // The store is given the work file's folder before anything is loaded.
  document_->setWorkFolder(workFile_->folder());
  // The view gets a plain pointer to the document, so it has to go before the document does.
  view_->setDocument(document_.get());
  markers_.setOnChange([this] { syncView(); });
  // The way back from the view: what the user drags arrives here as a whole and becomes the
  // editor's own position.
  connect(view_, &WaveformView::selectionEdited, this, [this](const ViewSelection& s) {
    position_.setFromView(s.cursor, s.start, s.end, s.selected);
  });
  connect(view_, &WaveformView::rangeChanged, this,
          [this](int64_t start, int64_t end) { position_.storeRange(start, end); });
  connect(view_, &WaveformView::mouseClicked, this, &AudioEditor2::MouseClick);
}

// The form re-parents the view; it may already have deleted it.
AudioEditor2::~AudioEditor2() {
  recording_.reset();  // the input stops before anything it writes into goes
  // Deleting null does nothing, which covers a view that is already gone. Done here because the
  // members, and with them the document the view points to, are destroyed only after this body.
  delete view_.data();
}

// --- view --------------------------------------------------------------------------------

void AudioEditor2::syncView() {
  if (!view_) return;
  view_->setSelection({position_.CurrentPosition(), position_.StartSelect(), position_.EndSelect(),
                       position_.Selected()});
  std::vector<ViewMarker> marks;
  // Markers are numbered from 1, so Count() itself is the last valid index.
  for (int i = 1; i <= markers_.Count(); ++i) marks.push_back({markers_.positionOf(i), markers_.lengthOf(i)});
  view_->setMarkers(std::move(marks));
}

void AudioEditor2::showRange(int64_t start, int64_t end) {
  // An empty or reversed range leaves the view as it is.
  if (view_ && end > start) view_->showRange(start, end);
}

// Without a view the getters give a neutral value and the setters do nothing, so programs may go
// on calling them.
int AudioEditor2::ViewMode() const { return view_ ? view_->ViewMode() : 0; }
void AudioEditor2::setViewMode(int mode) {
  if (view_) view_->setViewMode(mode);
}
void AudioEditor2::ZoomIn() {
  if (view_) view_->ZoomIn();
}
void AudioEditor2::ZoomOut() {
  if (view_) view_->ZoomOut();
}
void AudioEditor2::ZoomFull() {
  if (view_) view_->ZoomFull();
}
void AudioEditor2::ZoomVertical(int level) {
  if (view_) view_->ZoomVertical(level);
}
// These three hand out references that live in the view, so they need it to exist and must not be
// kept beyond it.
ViewColors& AudioEditor2::Colors() { return view_->Colors(); }
ViewScale& AudioEditor2::HorizontalScale() { return view_->HorizontalScale(); }
ViewScale& AudioEditor2::VerticalScale() { return view_->VerticalScale(); }
QString AudioEditor2::ToolTipText() const { return view_ ? view_->toolTip() : QString(); }
void AudioEditor2::setToolTipText(const QString& text) {
  if (view_) view_->setToolTip(text);
}
void AudioEditor2::SetFocus() {
  if (view_) view_->setFocus();
}
int AudioEditor2::Top() const { return view_ ? view_->topTwips() : 0; }
void AudioEditor2::setTop(int twips) {
  if (view_) view_->setTopTwips(twips);
}
int AudioEditor2::Height() const { return view_ ? view_->heightTwips() : 0; }
void AudioEditor2::setHeight(int twips) {
  if (view_) view_->setHeightTwips(twips);
}
int AudioEditor2::SaveViewImage(const QString& path) {
  return view_ ? view_->SaveViewImage(nativePath(path)) : audio::BadArgument;
}

// One store shared through a single instance, so what is copied in one editor can be pasted in
// another.
audio::SampleStore& AudioEditor2::clipboard() { return EditorClipboard::instance().store(); }

// Drops switches for channels the document doesn't have: on a mono sound, 0b11 becomes 0b01.
audio::ChannelMask AudioEditor2::channelMask() const { return channels_.mask() & document_->allChannelsMask(); }

// A selection counts even when it is empty: with start equal to end the result is 0 frames, not
// the whole document. Only without a selection is everything taken.
void AudioEditor2::actionRange(int64_t& start, int64_t& frames) const {
  if (position_.Selected()) {
    start = position_.StartSelect();
    frames = position_.EndSelect() - start;
  } else {
    start = 0;
    frames = document_->frames();
  }
}

// Returns Busy without any event when something else is running; otherwise Progress(100) comes
// exactly once, also after a failure.
int AudioEditor2::runLong(const std::function<int(const audio::ProgressFn&)>& job) {
  if (busy_ || document_->busy() || recording()) return audio::Busy;
  // Changes are recognised by the revision and not by rc, so a job that fails after altering
  // something still gets its clean-up and Modified.
  const uint64_t before = document_->revision();
  int rc;
  {
    // The flag falls before Modified and the last Progress go out, so their handlers may start the
    // next job.
    FlagScope scope(busy_);
    rc = job([this](int percent) {
      // The job's own 100 is held back, because markers and selection are not yet fitted to the
      // document at that point.
      if (percent < 100) Q_EMIT Progress(percent);
    });
  }
  if (document_->revision() != before) {
    // All three are adjusted before Modified, so handlers never see positions beyond the new end.
    channels_.setCount(document_->channels());
    markers_.clampTo(document_->frames());
    position_.clampToDocument();
    Q_EMIT Modified();
    // The length may have changed without the cursor moving: the status shows it again.
    Q_EMIT SelectionChanged();
  }
  Q_EMIT Progress(100);
  return rc;
}

void AudioEditor2::documentReplaced() {
  // Clearing may already redraw through the marker callback, with the old position; the syncView()
  // below shows the final state.
  markers_.clear();
  channels_.setCount(document_->channels());
  position_.reset();
  if (view_) {
    view_->refresh();
    view_->ZoomFull();
  }
  syncView();
  // Every road that replaces the document (open, new, conversion) shows it through one event.
  Q_EMIT SelectionChanged();
}

// --- documents ---------------------------------------------------------------------------

int AudioEditor2::openInto(const QString& path, int format, const audio::ProgressFn& progress) {
  int rc = audio::Ok;
  // The VOX format has to be named by the caller to use the VOX rate from the save settings;
  // otherwise the decoder is chosen from the file.
  const QString native = nativePath(path);
  std::unique_ptr<audio::Decoder> decoder = format == FormatVox
                                                ? audio::Decoder::openVox(native, saveFormat_.VoxRate(), &rc)
                                                : audio::Decoder::open(native, &rc);
  if (!decoder) return rc;
  rc = document_->load(*decoder, progress);
  // Kept only after a complete load; Open has cleared it before, so a failure doesn't leave an old
  // mark.
  if (rc == audio::Ok) loadDamaged_ = decoder->damaged();
  return rc;
}

int AudioEditor2::Open(const QString& path, int format) {
  if (recording()) Stop();  // the user asked for another sound: the take goes in first
  // Asks for recording() once more, since Stop() may not have ended it.
  if (busy_ || document_->busy() || recording()) return lastError_ = audio::Busy;
  int rc;
  loadDamaged_ = false;
  {
    FlagScope scope(busy_);
    rc = openInto(path, format, [this](int percent) {
      if (percent < 100) Q_EMIT Progress(percent);
    });
  }
  // After a failure the markers and the selection stay as they were.
  if (rc == audio::Ok) documentReplaced();
  Q_EMIT Progress(100);
  return lastError_ = rc;
}

void AudioEditor2::New(int sampleRate, int channels) {
  if (recording()) Stop();
  // Refuses without a word: there is no return value, and lastError_ is left alone.
  if (busy_ || document_->busy() || recording()) return;
  document_->reset(sampleRate, channels);
  documentReplaced();
}

// Nothing is kept: a recording running now is dropped, not put in.
void AudioEditor2::Close() {
  // The poll stops before the recording it looks at goes. Both must happen before New, which would
  // otherwise call Stop() and put the take in.
  if (recordPoll_) recordPoll_->stop();
  recording_.reset();
  New(document_->sampleRate(), document_->channels());
}

int AudioEditor2::saveRange(const QString& path, audio::FileKind kind, int64_t start, int64_t frames,
                            const audio::ProgressFn& progress) {
  const int rate = document_->sampleRate(), ch = document_->channels();
  audio::EncodeSettings settings = saveFormat_.settingsFor(kind, rate, ch);
  // Bits, rate and channels must all match; any difference sends the samples through the encoder
  // below.
  if (kind == audio::FileKind::Wav && settings.bits == 16 && settings.sampleRate == rate && settings.channels == ch)
    // The document's own format: its samples go to the file as they are.
    return audio::writeAtomically(path, [&](const QString& temp) {
      return document_->writeWav16(temp, start, frames, progress);
    });
  int64_t pos = start;
  const int64_t end = start + frames;
  // Each call continues where the last one stopped. A range of 10000 frames read in blocks of 4096
  // gives 4096, 4096, 1808 and then 0.
  audio::SourceFn source = [&](float* out, int64_t maxFrames) -> int64_t {
    int64_t n = document_->read(pos, std::min(maxFrames, end - pos), out);
    pos += n;
    return n;
  };
  return audio::encodeFile(path, settings, rate, ch, frames, source, progress);
}

int AudioEditor2::Save(const QString& path, bool selectedOnly, int format) {
  const QString native = nativePath(path);
  const audio::FileKind kind = kindOfFormat(format, native);
  // Checked before runLong, so an unknown format causes no progress events and touches no file.
  if (kind == audio::FileKind::Unknown) return lastError_ = audio::Unsupported;
  int64_t start = 0, frames = document_->frames();
  // With selectedOnly but no selection, actionRange gives the whole document.
  if (selectedOnly) actionRange(start, frames);
  int rc = runLong([&](const audio::ProgressFn& progress) { return saveRange(native, kind, start, frames, progress); });
  // A save over the work file replaced it; the next read writes it afresh.
  if (workFile_->isWorkFile(native)) workFile_->invalidate();
  return lastError_ = rc;
}

int AudioEditor2::ConvertFormat(int sampleRate, int channels) {
  if (sampleRate <= 0 || channels < 1 || channels > 8) return audio::BadArgument;
  const int rate = document_->sampleRate(), ch = document_->channels();
  if (sampleRate == rate && channels == ch) return audio::Ok;
  // Remembered now, because runLong limits positions to the new length, which would cut them when
  // the rate goes down.
  const int64_t cursor = position_.CurrentPosition(), selStart = position_.StartSelect(),
                selEnd = position_.EndSelect();
  const bool selected = position_.Selected();
  int rc = runLong([&](const audio::ProgressFn& progress) {
    // The source reads the very document that replaceAll is replacing, so it has to live until
    // that call returns.
    ConvertedSource source = ConvertedSource::fromStore(*document_, sampleRate, channels);
    if (!source.ok()) return int(audio::BadArgument);
    return document_->replaceAll(sampleRate, channels, source.asSource(), source.expectedFrames(), progress);
  });
  // Changing only the channels leaves frame numbers valid. From 44100 to 22050, frame 88200
  // becomes 44100, still at two seconds.
  if (rc == audio::Ok && sampleRate != rate) {
    // Positions keep their time.
    auto scale = [&](int64_t v) { return v * sampleRate / rate; };
    position_.setSelected(false);
    position_.setCurrentPosition(scale(selStart));
    if (selected) {
      position_.setSelected(true);
      position_.setEndSelect(scale(selEnd));
    }
    // Comes last, since rebuilding the selection moved the cursor to its start.
    position_.setCurrentPosition(scale(cursor));
  }
  return lastError_ = rc;
}

QString AudioEditor2::TempDirectory() { return workFile_->path(*document_); }

void AudioEditor2::setTempDirectory(const QString& folder) {
  QString native = QDir::cleanPath(nativePath(folder));
  // An empty folder is ignored and the old one stays in use.
  if (native.isEmpty()) return;
  // The work file and the store must both be told, or they would write to different folders.
  workFile_->setFolder(native);
  document_->setWorkFolder(native);
}

