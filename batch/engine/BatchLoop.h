#pragma once
// The batch loop of the batch programs: every file of the window's list through the engine
// (load, the ticked effect chain, export, and for MP3, WMA and OGG the reload and the tags) into
// the target folder, and the preview of the selected file. Plain class: the window it serves is
// reached through BatchWindow, which reads every value when it is used, so changes made during a
// run count for the files that follow. Tessomar and Kalveth run it under their own captions.
#include "components/soundeditor/ActiveSoundEditor.h"

#include <QString>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

namespace batch {

// The export dialogs' format list: WAV 0, MP3 1, WMA 2, OGG 3.
enum ExportFormat : int { ExportWav = 0, ExportMp3 = 1, ExportWma = 2, ExportOgg = 3 };

struct RunSettings {
  int format = ExportWav;
  int rate = 44100;
  int channels = 2;
  int wavMode = 1;          // WAV: 0 8-bit, 1 16-bit, 3 32-bit, 4 32-bit float
  int mp3Bitrate = 128000;  // MP3: constant bit rate in bit/s
};

// The main window's tag fields and cover picture, written as they stand.
struct TagTexts {
  QString artist, album, year, genre, cover;
};

// The output of an item: folder + the file name without its last extension + "." + extension.
QString outputPathOf(const QString& folder, const QString& item, const QString& extension);
// The title of an item: its file name without its last extension.
QString titleOf(const QString& item);
QString extensionOf(int format);
QString overwriteQuestion();

// Sets the engine's encoder for a format (rate-dependent WMA bit rate included).
void setEncoder(ActiveSoundEditor& engine, const RunSettings& settings);
// The tag writers of an output (loaded in `tags`), with their call orders; false when a step that
// ends the writer failed (nothing saved then).
bool WriteId3Tags(soundeditor::Tags& tags, const QString& title, const TagTexts& texts);
bool WriteWmaTags(soundeditor::Tags& tags, const QString& title, const TagTexts& texts);
bool WriteOggTags(soundeditor::Tags& tags, const QString& title, const TagTexts& texts);
// What an export of the format does to its temporary before the rename: the format's tag writer
// (none for WAV). Any thread may run it.
ActiveSoundEditor::ExportFinish tagWriter(int format, const QString& title, const TagTexts& texts);

class BatchWindow {
public:
  virtual ~BatchWindow() = default;
  virtual int itemCount() = 0;
  // Selects item i and gives the list's text.
  virtual QString selectItem(int index) = 0;
  // The list's text (the selected item; "" when none is selected).
  virtual QString selectedItem() = 0;
  // Item i's text without selecting it ("" outside the list): the file the run may read ahead.
  virtual QString itemText(int) { return {}; }
  // True when the ticked chain shows something of its own for each file or may report a failure
  // of a file of its own: the files before it are finished first, so messages keep their order.
  virtual bool chainAsks() { return true; }
  virtual QString targetFolder() = 0;
  virtual TagTexts tagTexts() = 0;
  virtual void showCaption(const QString& caption) = 0;
  // Preview and Stop Preview.
  virtual void enablePreview(bool on) = 0;
  virtual void resetProgress() = 0;
  virtual void focusMain() = 0;
  // The ticked rows of the effect chain, in chain order.
  virtual void applyEffectChain() = 0;
};

class BatchLoop {
public:
  struct Captions {
    QString working, idle;
  };
  BatchLoop(ActiveSoundEditor& engine, BatchWindow& window, Captions captions);

  // Set by the window's Cancel: the run stops before its next file.
  bool bCancelBatch = false;
  // The current output ("temp.wav" of the scratch folder during a preview).
  QString strExportFile;

  // One run over the list; `the_file_name` receives each item's title. Does nothing while a run
  // or preview goes on.
  void run(const RunSettings& settings, QString& the_file_name);
  void preview();
  bool running() const { return running_; }
  // A close during a run: the loop ends quietly before its next file.
  void requestStop() { stopRequested_ = true; }
  // How many files a run may have in work at once: the next one is decoded ahead while this one
  // goes through the chain and the ones before it are encoded. 1 takes them one after the other.
  // By default the machine's cores, at most four (SUITE_BATCH_THREADS overrides).
  void setThreads(int threads) { threads_ = std::max(1, threads); }
  int threads() const { return threads_; }

  static inline const QString kCompleted = QStringLiteral("Transformation completed.");
  static inline const QString kCancelled = QStringLiteral("Cancelled Transformation Process.");
  static inline const QString kNoPreviewFile = QStringLiteral("ERROR: there is no file selected to preview.");

private:
  // Failed: the item's message was shown, the run ends. Ended: a file before it ended the run.
  enum class ItemResult { Done, Failed, Ended };
  ItemResult runItem(const RunSettings& settings, int index, const QString& item, QString& the_file_name);
  // An output being encoded, finished in list order by completeOldest.
  struct InWork {
    int index = 0;
    QString output, title;
    int format = ExportMp3;
    std::shared_ptr<ActiveSoundEditor::DetachedExport> job;
  };
  bool overlapped(const RunSettings& s) const { return threads_ > 1 && s.format != ExportWav; }
  // The oldest output in work: into place, reloaded and tagged. False when it ended the run.
  bool completeOldest();
  // Every output in work, in order; false when one ended the run.
  bool completeAll();
  // Outputs whose encoding has ended, in order, and the oldest ones past the limit.
  bool completeFinished();
  bool inWork(const QString& path) const;
  // Reload of an output with its tags (the export has put it in place, tagged); a failure shows
  // with item `selectOnFailure` selected (-1: as it is).
  ItemResult reload(int format, const QString& output, const std::shared_ptr<ActiveSoundEditor::PreparedLoad>& prepared,
                    int selectOnFailure);
  void endFailed();
  // Closes the held sound and loads `path` as a new sound, synchronously; the load's code.
  int loadNew(const QString& path);
  void finish(const QString& message);

  ActiveSoundEditor& engine_;
  BatchWindow& window_;
  Captions captions_;
  bool running_ = false;
  bool stopRequested_ = false;
  int threads_;
  std::deque<InWork> inWork_;
  std::shared_ptr<ActiveSoundEditor::PreparedLoad> ahead_;
};

}  // namespace batch
