#include "batch/engine/BatchLoop.h"

#include "components/soundeditor/tags/Tags.h"
#include "platform/core/Paths.h"
#include "platform/ui/Ui.h"

#include <QFileInfo>
#include <QThread>

using namespace platform::ui;

namespace batch {

namespace {

QString fileNameOf(const QString& item) { return QFileInfo(item).fileName(); }

// A run or preview holds the loop from its start to its return, whichever way it ends.
struct Busy {
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }
  bool& flag_;
};

QString loadFailure(const QString& path, int error) {
  return "Cannot load file " + path + " due to error " + QString::number(error);
}

}  // namespace

QString titleOf(const QString& item) {
  const QString name = fileNameOf(item);
  const int dot = name.lastIndexOf('.');
  return dot > 0 ? name.left(dot) : name;
}

QString outputPathOf(const QString& folder, const QString& item, const QString& extension) {
  return folder + titleOf(item) + "." + extension;
}

QString extensionOf(int format) {
  switch (format) {
    case ExportMp3: return "mp3";
    case ExportWma: return "wma";
    case ExportOgg: return "ogg";
    default: return "wav";
  }
}

QString overwriteQuestion() {
  return "You are about to overwrite an existing file with the same name and path.\r\n\r\n"
         "Please confirm that you want to do this?";
}

void setEncoder(ActiveSoundEditor& engine, const RunSettings& s) {
  auto& f = engine.EncodeFormats();
  switch (s.format) {
    case ExportMp3:
      f.FormatKind = audio::KindMp3;
      f.MP3.EncodeMode = 1;
      f.MP3.CBRBitrate = s.mp3Bitrate;
      break;
    case ExportWma:
      f.FormatKind = audio::KindWma;
      f.WMA.EncodeMode = 1;
      f.WMA.Bitrate = s.rate == 48000 || s.rate == 44100 ? 128000 : 32000;
      break;
    case ExportOgg:
      f.FormatKind = audio::KindOgg;
      f.OGG.EncodeMode = 0;
      f.OGG.Quality = 5;
      break;
    default:
      f.FormatKind = audio::KindWav;
      f.WAV.EncodeMode = s.wavMode;
      break;
  }
}

// Each step is tried; a failure skips only that step. Empty boxes become empty frames, not
// missing ones, here and in the other two writers.
bool WriteId3Tags(soundeditor::Tags& tags, const QString& title, const TagTexts& t) {
  const std::pair<const char*, QString> frames[] = {
      {"TYER", t.year}, {"TPE1", t.artist}, {"TIT2", title}, {"TALB", t.album}, {"TCON", t.genre}};
  for (const auto& [id, text] : frames) tags.ID3V2_TextFrameSet(id, text, soundeditor::EmptyText::Kept);
  if (!t.cover.isEmpty()) tags.ID3V2_PictureFrameAdd(t.cover, "My Picture", 0);
  return tags.ID3V2_SaveChanges(2, 0) == 0;
}

// A failing attribute ends the writer unsaved; from the picture on, failures are passed over.
bool WriteWmaTags(soundeditor::Tags& tags, const QString& title, const TagTexts& t) {
  const std::pair<const char*, QString> attributes[] = {
      {"WM/Year", t.year}, {"Author", t.artist}, {"Title", title}, {"WM/AlbumTitle", t.album}, {"WM/Genre", t.genre}};
  for (const auto& [name, text] : attributes)
    if (tags.WMA_AttributeSet(name, text, soundeditor::EmptyText::Kept) != 0) return false;
  if (!t.cover.isEmpty()) tags.WMA_PictureAdd(t.cover, " ", 0);
  tags.WMA_SaveChanges();
  return true;
}

bool WriteOggTags(soundeditor::Tags& tags, const QString& title, const TagTexts& t) {
  const std::pair<int, QString> fields[] = {{5, t.year}, {1, t.artist}, {13, title}, {0, t.album}, {7, t.genre}};
  for (const auto& [field, text] : fields)
    if (tags.OGG_FieldSet(field, text, soundeditor::EmptyText::Kept) != 0) return false;
  return tags.OGG_SaveChanges() == 0;
}

ActiveSoundEditor::ExportFinish tagWriter(int format, const QString& title, const TagTexts& texts) {
  if (format == ExportWav) return {};
  return [format, title, texts](const QString& temporary) {
    soundeditor::Tags tags;
    tags.LoadFromFile(temporary);
    if (format == ExportMp3) WriteId3Tags(tags, title, texts);
    else if (format == ExportWma) WriteWmaTags(tags, title, texts);
    else WriteOggTags(tags, title, texts);
    return 0;  // a tag that cannot be written leaves the sound as it is, as it always did
  };
}

namespace {

int defaultThreads() {
  bool ok = false;
  const int set = qEnvironmentVariableIntValue("SUITE_BATCH_THREADS", &ok);
  // Each file in work holds its sound twice in the scratch folder (processed and reloaded): four
  // bound what a run of long files takes there.
  return ok && set > 0 ? set : std::clamp(QThread::idealThreadCount(), 1, 4);
}

}  // namespace

BatchLoop::BatchLoop(ActiveSoundEditor& engine, BatchWindow& window, Captions captions)
    : engine_(engine), window_(window), captions_(std::move(captions)), threads_(defaultThreads()) {}

int BatchLoop::loadNew(const QString& path) {
  engine_.SetSynchronousMode(1);
  engine_.CloseSound();
  engine_.SetLoadMode(ActiveSoundEditor::LoadNew);
  window_.focusMain();
  return engine_.LoadSound(path);
}

// A cancel pressed while idle belongs to no run: each run starts with the request cleared. The
// item count is read before every item, so removals made during the run count. Outputs still in
// work are finished before every message and every end, in list order, so that a run ends where
// it always did with the outputs before that point complete and none after it.
void BatchLoop::run(const RunSettings& settings, QString& the_file_name) {
  if (running_) return;
  Busy busy(running_);
  struct Leftovers {  // a run that ends early drops what it decoded or encoded ahead
    BatchLoop& loop;
    ~Leftovers() {
      loop.ahead_.reset();
      loop.inWork_.clear();
    }
  } leftovers{*this};
  stopRequested_ = false;
  bCancelBatch = false;
  window_.showCaption(captions_.working);
  window_.enablePreview(false);
  for (int i = 0; i < window_.itemCount(); ++i) {
    if (stopRequested_) {
      if (completeAll()) finish({});
      return;
    }
    if (bCancelBatch) {
      if (!completeAll()) return;
      bCancelBatch = false;
      finish(kCancelled);
      return;
    }
    const ItemResult r = runItem(settings, i, window_.selectItem(i), the_file_name);
    if (r == ItemResult::Failed) endFailed();
    if (r != ItemResult::Done) return;
  }
  if (completeAll()) finish(kCompleted);
}

void BatchLoop::endFailed() {
  window_.showCaption(captions_.idle);
  window_.resetProgress();
  window_.enablePreview(true);
}

void BatchLoop::finish(const QString& message) {
  if (window_.itemCount() > 0) window_.selectItem(0);
  window_.showCaption(captions_.idle);
  window_.resetProgress();
  if (!message.isEmpty()) MsgBox(message, vbOKOnly);
  window_.enablePreview(true);
}

bool BatchLoop::inWork(const QString& path) const {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  return std::any_of(inWork_.begin(), inWork_.end(),
                     [&](const InWork& w) { return QFileInfo(w.output).absoluteFilePath() == absolute; });
}

// One item: load, encoder, effects, the overwrite question, export of the whole processed sound
// with its tags, then the reload. Failures end the run after their message. Overlapped, the
// export goes on beside the next items and its reload follows when it has ended.
BatchLoop::ItemResult BatchLoop::runItem(const RunSettings& s, int index, const QString& item, QString& the_file_name) {
  strExportFile = outputPathOf(window_.targetFolder(), item, extensionOf(s.format));
  the_file_name = titleOf(item);
  const bool overlap = overlapped(s);
  // An item that may ask something, or that reads or replaces an output still in work, waits
  // for the outputs before it.
  if (!inWork_.empty() && (window_.chainAsks() || QFileInfo::exists(strExportFile) || inWork(strExportFile) ||
                           inWork(item))) {
    if (!completeAll()) return ItemResult::Ended;
  } else if (!completeFinished()) {
    return ItemResult::Ended;
  }
  int loaded;
  if (ahead_ && overlap) {
    engine_.SetSynchronousMode(1);
    engine_.CloseSound();
    engine_.SetLoadMode(ActiveSoundEditor::LoadNew);
    window_.focusMain();
    loaded = engine_.LoadPrepared(ahead_);  // a different file than was read ahead: LoadSound
  } else {
    loaded = loadNew(item);
  }
  ahead_.reset();
  if (loaded != 0) {
    if (!completeAll()) return ItemResult::Ended;
    MsgBox(loadFailure(item, engine_.LastError()), vbOKOnly);
    return ItemResult::Failed;
  }
  if (overlap && index + 1 < window_.itemCount()) {
    const QString next = window_.itemText(index + 1);
    if (!next.isEmpty()) ahead_ = engine_.PrepareLoad(next);
  }
  setEncoder(engine_, s);
  DoEvents();
  window_.applyEffectChain();
  if (QFileInfo(strExportFile).isFile() &&
      MsgBox(overwriteQuestion(), vbYesNo | vbExclamation, "Confirm") == vbNo)
    return ItemResult::Done;
  // The tags go into the temporary, so that a kill leaves the old target or the whole new one.
  const auto tagged = tagWriter(s.format, the_file_name, window_.tagTexts());
  if (overlap) {
    auto job = engine_.ExportDetached(s.rate, s.channels, 0, -1, strExportFile, true, tagged);
    if (job) {
      inWork_.push_back({index, strExportFile, the_file_name, s.format, std::move(job)});
      return ItemResult::Done;
    }
    if (!completeAll()) return ItemResult::Ended;
  } else if (engine_.ExportToFile(s.rate, s.channels, 0, 0, -1, strExportFile, tagged) == 0) {
    if (s.format == ExportWav) return ItemResult::Done;
    return reload(s.format, strExportFile, nullptr, -1);
  }
  MsgBox("Cannot export file " + strExportFile + " due to error " + QString::number(engine_.LastError()), vbOKOnly);
  return ItemResult::Failed;
}

BatchLoop::ItemResult BatchLoop::reload(int format, const QString& output,
                                        const std::shared_ptr<ActiveSoundEditor::PreparedLoad>& prepared,
                                        int selectOnFailure) {
  int loaded;
  if (prepared) {
    engine_.SetSynchronousMode(1);
    engine_.CloseSound();
    engine_.SetLoadMode(ActiveSoundEditor::LoadNew);
    window_.focusMain();
    loaded = engine_.LoadPrepared(prepared);
  } else {
    loaded = loadNew(output);
  }
  if (loaded != 0) {
    if (selectOnFailure >= 0) window_.selectItem(selectOnFailure);
    MsgBox((format == ExportMp3 ? "" : "TEST NOW - ") + QString("Cannot load file ") + output, vbOKOnly);
    return ItemResult::Failed;
  }
  engine_.SetSynchronousMode(1);
  engine_.Tags().LoadFromSound();  // the tags the output was given
  return ItemResult::Done;
}

bool BatchLoop::completeOldest() {
  const InWork w = std::move(inWork_.front());
  inWork_.pop_front();
  ItemResult r = ItemResult::Done;
  const int selected = window_.itemCount() > w.index ? w.index : -1;
  if (engine_.FinishExport(*w.job, true) != 0) {
    if (selected >= 0) window_.selectItem(selected);  // a failure shows with its own item selected
    MsgBox("Cannot export file " + w.output + " due to error " + QString::number(engine_.LastError()), vbOKOnly);
    r = ItemResult::Failed;
  } else if (w.format != ExportWav) {
    r = reload(w.format, w.output, engine_.ReloadOf(*w.job), selected);
  }
  if (r == ItemResult::Done) return true;
  inWork_.clear();  // the outputs after a failure never take their names
  endFailed();
  return false;
}

bool BatchLoop::completeAll() {
  while (!inWork_.empty())
    if (!completeOldest()) return false;
  return true;
}

bool BatchLoop::completeFinished() {
  while (!inWork_.empty() && (int(inWork_.size()) >= threads_ || engine_.ExportEncoded(*inWork_.front().job)))
    if (!completeOldest()) return false;
  return true;
}

// The selected file through the chain into the scratch "temp.wav" (44100 Hz, stereo, 16-bit),
// then playback of the processed sound.
void BatchLoop::preview() {
  if (running_) return;
  if (window_.itemCount() == 0) {
    MsgBox(kNoPreviewFile, vbOKOnly);
    return;
  }
  Busy busy(running_);
  auto& f = engine_.EncodeFormats();
  f.FormatKind = audio::KindWav;
  f.WAV.EncodeMode = 1;
  const QString item = window_.selectedItem();
  if (loadNew(item) != 0) {
    MsgBox(loadFailure(item, engine_.LastError()), vbOKOnly);
    return;
  }
  DoEvents();
  window_.applyEffectChain();
  strExportFile = platform::paths::scratchFile("temp.wav");
  engine_.ExportToFile(44100, 2, 0, 0, -1, strExportFile);
  engine_.PlaySound();
}

}  // namespace batch
