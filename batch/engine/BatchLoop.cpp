#include "batch/engine/BatchLoop.h"

#include "components/soundeditor/tags/Tags.h"
#include "platform/core/Paths.h"
#include "platform/ui/Ui.h"

#include <QFileInfo>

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
bool WriteId3Tags(ActiveSoundEditor& engine, const QString& title, const TagTexts& t) {
  engine.SetSynchronousMode(1);
  auto& tags = engine.Tags();
  const std::pair<const char*, QString> frames[] = {
      {"TYER", t.year}, {"TPE1", t.artist}, {"TIT2", title}, {"TALB", t.album}, {"TCON", t.genre}};
  for (const auto& [id, text] : frames) tags.ID3V2_TextFrameSet(id, text, soundeditor::EmptyText::Kept);
  if (!t.cover.isEmpty()) tags.ID3V2_PictureFrameAdd(t.cover, "My Picture", 0);
  return tags.ID3V2_SaveChanges(2, 0) == 0;
}

// A failing attribute ends the writer unsaved; from the picture on, failures are passed over.
bool WriteWmaTags(ActiveSoundEditor& engine, const QString& title, const TagTexts& t) {
  auto& tags = engine.Tags();
  const std::pair<const char*, QString> attributes[] = {
      {"WM/Year", t.year}, {"Author", t.artist}, {"Title", title}, {"WM/AlbumTitle", t.album}, {"WM/Genre", t.genre}};
  for (const auto& [name, text] : attributes)
    if (tags.WMA_AttributeSet(name, text, soundeditor::EmptyText::Kept) != 0) return false;
  if (!t.cover.isEmpty()) tags.WMA_PictureAdd(t.cover, " ", 0);
  tags.WMA_SaveChanges();
  return true;
}

bool WriteOggTags(ActiveSoundEditor& engine, const QString& title, const TagTexts& t) {
  auto& tags = engine.Tags();
  const std::pair<int, QString> fields[] = {{5, t.year}, {1, t.artist}, {13, title}, {0, t.album}, {7, t.genre}};
  for (const auto& [field, text] : fields)
    if (tags.OGG_FieldSet(field, text, soundeditor::EmptyText::Kept) != 0) return false;
  return tags.OGG_SaveChanges() == 0;
}

BatchLoop::BatchLoop(ActiveSoundEditor& engine, BatchWindow& window, Captions captions)
    : engine_(engine), window_(window), captions_(std::move(captions)) {}

int BatchLoop::loadNew(const QString& path) {
  engine_.SetSynchronousMode(1);
  engine_.CloseSound();
  engine_.SetLoadMode(ActiveSoundEditor::LoadNew);
  window_.focusMain();
  return engine_.LoadSound(path);
}

// A cancel pressed while idle belongs to no run: each run starts with the request cleared. The
// item count is read before every item, so removals made during the run count.
void BatchLoop::run(const RunSettings& settings, QString& the_file_name) {
  if (running_) return;
  Busy busy(running_);
  stopRequested_ = false;
  bCancelBatch = false;
  window_.showCaption(captions_.working);
  window_.enablePreview(false);
  for (int i = 0; i < window_.itemCount(); ++i) {
    if (stopRequested_) {
      finish({});
      return;
    }
    if (bCancelBatch) {
      bCancelBatch = false;
      finish(kCancelled);
      return;
    }
    if (runItem(settings, window_.selectItem(i), the_file_name) == ItemResult::Failed) {
      window_.showCaption(captions_.idle);
      window_.resetProgress();
      window_.enablePreview(true);
      return;
    }
  }
  finish(kCompleted);
}

void BatchLoop::finish(const QString& message) {
  if (window_.itemCount() > 0) window_.selectItem(0);
  window_.showCaption(captions_.idle);
  window_.resetProgress();
  if (!message.isEmpty()) MsgBox(message, vbOKOnly);
  window_.enablePreview(true);
}

// One item: load, encoder, effects, the overwrite question, export of the whole processed sound,
// then the reload and the tags. Failures end the run after their message.
BatchLoop::ItemResult BatchLoop::runItem(const RunSettings& s, const QString& item, QString& the_file_name) {
  strExportFile = outputPathOf(window_.targetFolder(), item, extensionOf(s.format));
  the_file_name = titleOf(item);
  if (loadNew(item) != 0) {
    MsgBox(loadFailure(item, engine_.LastError()), vbOKOnly);
    return ItemResult::Failed;
  }
  setEncoder(engine_, s);
  DoEvents();
  window_.applyEffectChain();
  if (QFileInfo(strExportFile).isFile() &&
      MsgBox(overwriteQuestion(), vbYesNo | vbExclamation, "Confirm") == vbNo)
    return ItemResult::Done;
  if (engine_.ExportToFile(s.rate, s.channels, 0, 0, -1, strExportFile) != 0) {
    MsgBox("Cannot export file " + strExportFile + " due to error " + QString::number(engine_.LastError()), vbOKOnly);
    return ItemResult::Failed;
  }
  if (s.format == ExportWav) return ItemResult::Done;
  if (loadNew(strExportFile) != 0) {
    MsgBox((s.format == ExportMp3 ? "" : "TEST NOW - ") + QString("Cannot load file ") + strExportFile, vbOKOnly);
    return ItemResult::Failed;
  }
  engine_.Tags().LoadFromSound();
  const TagTexts tags = window_.tagTexts();
  if (s.format == ExportMp3) WriteId3Tags(engine_, the_file_name, tags);
  else if (s.format == ExportWma) WriteWmaTags(engine_, the_file_name, tags);
  else WriteOggTags(engine_, the_file_name, tags);
  return ItemResult::Done;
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
