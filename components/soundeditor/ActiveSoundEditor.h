#pragma once
// The sound editor control the batch programs, the tag editors, the recorders and the converter
// host: it holds one sound (several controls per process each hold their own), loads it from a
// file or from memory in one of five load modes, edits it, tells what it is and raises events
// while it works.
//
// The sound is decoded once into a block store (components/audio SampleStore) in memory or in
// the private scratch folder (StorageMode); the source file is closed when the load ends, so a
// caller may rename or overwrite it afterwards. Positions are sample frames per channel; ranges
// are (begin, end) with end -1 = to the end; values past the ends are clamped and a reversed
// range is empty, never an error.
//
// Synchronous mode (SetSynchronousMode 1 or -1): each call has finished when it returns, and
// its events are direct calls made from inside it, on the caller's thread. Handlers may yield
// (DoEvents): queries answer meanwhile (with the sound as it was before the call), and a call
// that would change the sound is refused with ErrBusy and changes nothing.
// Asynchronous mode (0, the default): a load, edit or export returns at once (0, or the code of
// a failure found before any work started) and runs on a worker thread; its events arrive later
// through the event loop, in order.
//
// Events: LoadStart, LoadPerc(%), LoadDone(1 success / 0 failure), EditStart(op),
// EditPerc(op, %), EditDone(op, 1 success / 0 failure), ExportStart, ExportPerc(%),
// ExportDone(1 / 0), SoundClosed. Percentages rise without repeats and end at 100 on success.
// A load that returns a code raises no LoadDone (the caller shows one message, not two);
// LoadDone(0) only ends an asynchronous load that failed after the call returned. A failed load
// or edit leaves the held sound as it was.
//
// Results: 0 or a code of SoundEditorErrors.h; LastError keeps the last code that was not 0.
//
// Objects that extend the control (tags, effects, analyser, playback) live in files of their
// own and reach the sound through store(), busy(), runOperation() and onSoundChanged().
//
// Playback (SoundEditorPlayback.cpp) plays the held sound as it is now (edits included), not
// its file, on the output chosen with SelectOutputDevice (the server's default until then; the
// clocked null device when no sound server runs). PlayerStatus: 0 nothing loaded, 1 playing,
// 2 paused, 3 stopped with a sound. Its events are queued to the caller's thread in every mode:
// PlaybackStarted (play and resume), PlaybackPaused, PlaybackStopped (StopSound, and a close,
// load or edit that ends a running or paused play first) and PlaybackDone (the natural end
// only). Calls that do not apply (pause while not playing, playback with nothing loaded) change
// nothing and raise nothing; with nothing loaded the play calls give ErrNoSound. After Stop the
// position is 0, after the natural end it stays at the end of what was played.
#include "components/audio/Decoder.h"
#include "components/audio/EncodeFormats.h"
#include "components/audio/SampleStore.h"
#include "components/soundeditor/SoundEditorErrors.h"
#include "platform/ui/Event.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace platform::ui {
class Form;
}
namespace soundeditor {
class Effects;
class Tags;
class WaveAnalyzer;
class StorePlayer;
}
namespace audio {
class OutputDevice;
}

class ActiveSoundEditor : public QObject {
  Q_OBJECT
public:
  // Load modes of SetLoadMode.
  enum LoadMode : int { LoadNew = 0, LoadAppend = 1, LoadMix = 2, LoadInsert = 3, LoadOverwrite = 4 };
  // The op number of the edit events.
  enum EditOp : int {
    OpDeleteRange = 1,
    OpReduceToRange = 2,
    OpUndo = 3,
    OpInsertSilence = 4,
    OpRemoveSilence = 5,
    OpPaste = 6,
    OpEffect = 100,  // effects of the Effects object: 100 and up
  };
  // With no sound loaded SampleRate and Channels report these, so that format dialogs offer
  // every choice before a file is loaded.
  static constexpr int kDefaultRate = 48000;
  static constexpr int kDefaultChannels = 2;
  static constexpr int64_t kMaxFrames = 2147483647;  // 2^31 - 1

  explicit ActiveSoundEditor(QObject* parent = nullptr);
  ~ActiveSoundEditor() override;

  // --- binding and modes ---
  // Binds the control to the window its own dialogs belong to.
  void InitEditor(platform::ui::Form* host);
  // Accepted for the programs' start-up calls; they change nothing.
  void StartupOptionA(int value);
  void StartupOptionB(int value);
  // 1 or -1 = synchronous, 0 = asynchronous.
  void SetSynchronousMode(int mode);
  bool SynchronousMode() const { return synchronous_; }
  // 0 = blocks in memory, 1 = blocks in the private scratch folder (default). Applies to the
  // next load; ErrInvalidArgument for other values.
  int SetStorageMode(int mode);
  int StorageMode() const { return storageMode_; }
  // Frees the sound and raises SoundClosed; ErrBusy while a call is changing it.
  int CloseSound();

  // --- loads ---
  int LoadSound(const QString& path);
  // The bytes are copied before the call returns; the pointer is never kept.
  int LoadFromMemory(const void* bytes, int64_t length);
  // Headerless samples: `mode` is a RAW encode mode (audio::RawFormat: 0 PCM 8-bit unsigned,
  // 1 8-bit signed, 2 16-bit, 3 24-bit, 4 32-bit, 5 32-bit float, 6 mu-law, 7 A-law, 8 VOX ADPCM),
  // `bigEndian` non-zero for big-endian samples, channels 1 or 2. Load modes, events and codes as
  // LoadSound; a trailing partial frame is dropped.
  int LoadRawFile(const QString& path, int mode, int bigEndian, int rate, int channels);
  int LoadRawFromMemory(const void* bytes, int64_t length, int mode, int bigEndian, int rate, int channels);
  // Stays until set again. ErrInvalidArgument outside 0..4 (the mode is then unchanged).
  int SetLoadMode(int mode);
  int LoadModeValue() const { return target_.mode; }
  void SetMixRange(int32_t begin, int32_t end);
  void SetInsertPosition(int32_t position);
  void SetOverwriteRange(int32_t begin, int32_t end);
  // mix = held × heldPercent/100 + loaded × loadedPercent/100, saturating. loop -1 repeats the
  // loaded sound over the whole mix range; 0 mixes it once from the range's begin. The first
  // and last values are reserved.
  void SetMixParameters(int reserved, int loop, float heldPercent, float loadedPercent, int reserved2);

  // --- clipboard and edits ---
  // Puts the range on the desktop clipboard as a WAV file (audio/wav).
  int CopyRange(int32_t begin, int32_t end);
  // Takes WAV audio from the desktop clipboard under the current load mode.
  int PasteFromClipboard();
  int DeleteRange(int32_t begin, int32_t end);
  // Keeps only the range.
  int ReduceToRange(int32_t begin, int32_t end);
  // Takes back the last change (several levels).
  int Undo();
  int InsertSilence(int32_t position, int32_t milliseconds);
  // Removes every passage where all channels stay below `threshold` (16-bit scale, 1..32767) for
  // at least `minMilliseconds`.
  int RemoveSilence(int32_t begin, int32_t end, int threshold, int32_t minMilliseconds);

  // --- formats and export ---
  // The encoder catalogue: the kind and settings of the next export (and conversion).
  audio::EncodeFormats& EncodeFormats() { return *formats_; }
  // Writes the range (end -1 or past the end = to the end) at this rate and channel count
  // (stereo to mono averages, mono to stereo duplicates) in the current kind, through a
  // temporary file renamed over `path` only when complete. The held sound never changes; the
  // third argument is reserved. Events ExportStart, ExportPerc, ExportDone.
  int ExportToFile(int rate, int channels, int reserved, int32_t begin, int32_t end, const QString& path);
  // Runs on the written temporary before it is renamed over the target (e.g. to tag it, so that
  // one rename puts the finished file in place); 0 or an audio::Error that drops the temporary.
  // It may run on a worker thread.
  using ExportFinish = std::function<int(const QString& temporary)>;
  int ExportToFile(int rate, int channels, int reserved, int32_t begin, int32_t end, const QString& path,
                   const ExportFinish& finish);

  // --- work ahead, for callers that take a list of files through the control ---
  // A new sound decoded ahead on a worker thread. LoadPrepared (in load mode 0) then gives what
  // LoadSound would give for the same file, with the same events and codes; it waits for the
  // decode when it has not ended. A file changed since PrepareLoad is loaded again from disk.
  struct PreparedLoad;
  std::shared_ptr<PreparedLoad> PrepareLoad(const QString& path);
  int LoadPrepared(const std::shared_ptr<PreparedLoad>& prepared);
  // The export of the held sound handed to a worker thread: it writes the range as ExportToFile
  // would into a temporary beside `path` (and, with `reload`, decodes what it wrote, as a
  // PreparedLoad of `path`), then waits for FinishExport. The control holds no sound
  // afterwards (SoundClosed), so the next load can start while the export runs. nullptr (and
  // LastError) for what ExportToFile refuses before any work.
  struct DetachedExport;
  std::shared_ptr<DetachedExport> ExportDetached(int rate, int channels, int32_t begin, int32_t end,
                                                 const QString& path, bool reload, const ExportFinish& finish = {});
  // Waits for the export's encoding. `commit`: renames the file into place and raises the export
  // events (ExportStart, ExportPerc, ExportDone) as ExportToFile would have, returning its code;
  // else removes the temporary and raises nothing.
  int FinishExport(DetachedExport& exported, bool commit);
  // The decode of the written file (null without `reload` or when the export failed).
  std::shared_ptr<PreparedLoad> ReloadOf(const DetachedExport& exported) const;
  // True once FinishExport would not wait.
  bool ExportEncoded(DetachedExport& exported) const;

  // --- the conversion list (SoundConversion.h) ---
  // Conversions read their own files: they run beside whatever the control holds, on a worker
  // thread, with events queued to the caller's thread. In synchronous mode ConvertFile and
  // BatchStart return when the run has ended and its events have been delivered.
  void BatchAddFile(const QString& path);
  // The folder's files whose ending we decode, by name, without subfolders or hidden files;
  // a trailing "\" or "/" is ignored. The second argument is reserved (callers pass 1).
  // ErrFileMissing for a missing folder (nothing added).
  int BatchAddFolder(const QString& folder, int reserved);
  // While a run goes and the list is empty (ConvertFile, or the list cleared meanwhile), the
  // list reports the run's files.
  int BatchCount() const;
  QString BatchItem(int index) const;  // "" outside the list
  void BatchClear();
  // Output folder ("" = beside each source) and whether to copy the common tag fields where the
  // kind holds tags; the first two are reserved.
  void SetConversionOutput(const QString& reserved1, const QString& reserved2, const QString& folder, int keepTags);
  // Rate and channels of the outputs (0 = the source's); the kind's encode mode sets the width.
  void SetConversionFormat(int rate, int channels, int bits);
  void SetConversionProcessing(int normalise, float peakPercent, int removeDc);
  // 0, ErrBusy while a conversion runs, ErrUnsupported for a kind that writes no file.
  int ConvertFile(const QString& path);
  int BatchStart();
  // Ends the run between blocks; the file being written is dropped, the run reports done.
  void StopConversion();
  platform::ui::Event<int> ConversionStart;
  platform::ui::Event<int, int> ConversionPerc;
  platform::ui::Event<int, int> ConversionDone;  // files converted, files failed

  // --- information ---
  // Frames per channel; 0 = no sound.
  int32_t SoundLength() const;
  int SampleRate() const;
  int Channels() const;
  // The loaded file ("" for a memory load or no sound); the argument is reserved.
  QString SoundPathname(int reserved = 0) const;
  // The SoundFormatCode of the loaded sound (SoundFormatCode.h); -1 with no sound.
  int SoundFormat() const;
  // 0 description, 2 WAV sub-format, 3 rate, 4 channels, 5 bits per sample; "" otherwise.
  QString SoundInfo(int what) const;
  // "hh:mm:ss.mmm" of the whole sound (withMilliseconds 0: "hh:mm:ss"); the first is reserved.
  QString FormattedDuration(int reserved, int withMilliseconds) const;
  // The same text for a position in frames; `flag` is reserved.
  QString FormatPosition(int64_t position, int flag, int withMilliseconds) const;
  int LastError() const { return lastError_; }

  // --- tags ---
  // The tags object (components/soundeditor/tags): its LoadFromSound reads the file loaded here.
  soundeditor::Tags& Tags();

  // --- effects ---
  // The effects object (components/soundeditor/effects): its state lives as long as the control.
  soundeditor::Effects& Effects();

  // --- the waveform analyser (analyzer/WaveAnalyzer.h) ---
  soundeditor::WaveAnalyzer& WaveAnalyzer();

  // --- playback of the held sound ---
  int PlaySound();
  // end -1 (or past the end) = to the end; an empty range starts and ends at once.
  int PlayRange(int32_t begin, int32_t end);
  int PauseSound();
  int ResumeSound();
  int StopSound();
  // Negative = 0, past the end = at the end. A running play goes on from there; a stopped one
  // keeps it as its position. The second argument is reserved.
  int SeekPlayback(int32_t position, int reserved);
  int32_t PlaybackPosition() const;
  int PlayerStatus() const;
  // The sound server's sinks, numbered from 0; 0 without a server.
  int OutputDeviceCount() const;
  QString OutputDeviceName(int index) const;
  // The chosen sink, -1 until one is chosen (the server's default plays).
  int CurrentOutputDevice() const { return outputDevice_; }
  // ErrInvalidArgument outside 0..count-1 (the choice stays). Applies from the next play.
  int SelectOutputDevice(int16_t index);
  // What the control's playback poll does every 20 ms: raises PlaybackDone after a natural end.
  void pollPlayback();
  // The open playback device (nullptr before the first play), for tests of what was heard.
  audio::OutputDevice* playbackDevice() const;

  // --- the control's own dialogs (the platform's common dialogs) ---
  // The chosen path, "" when cancelled. `filterIndex` comes back as the chosen filter from 1.
  QString ShowOpenDialog(const QString& title, const QString& folder, const QString& filter, int& filterIndex);
  QString ShowSaveDialog(const QString& title, const QString& folder, const QString& filter, int& filterIndex);

  // --- events ---
  platform::ui::Event<> LoadStart;
  platform::ui::Event<int> LoadPerc;
  platform::ui::Event<int> LoadDone;
  platform::ui::Event<int> EditStart;
  platform::ui::Event<int, int> EditPerc;
  platform::ui::Event<int, int> EditDone;
  platform::ui::Event<> ExportStart;
  platform::ui::Event<int> ExportPerc;
  platform::ui::Event<int> ExportDone;
  platform::ui::Event<> SoundClosed;
  platform::ui::Event<> WaveAnalysisStart;
  platform::ui::Event<int> WaveAnalysisPerc;
  platform::ui::Event<int, int, int, int> WaveAnalysisDone;  // result, length, resolution, 0
  platform::ui::Event<int, int, int> SelectionChanged;       // available, begin, end
  platform::ui::Event<int, int> RangeChanged;                // begin, end
  // kind, position, x, y, button, shift (analyzer/WaveAnalyzer.h)
  platform::ui::Event<int, int, int, int, int, int> AnalyzerNotification;
  platform::ui::Event<> PlaybackStarted;
  platform::ui::Event<> PlaybackPaused;
  platform::ui::Event<> PlaybackStopped;
  platform::ui::Event<> PlaybackDone;

  // --- for the objects that extend the control ---
  enum class OpKind { Load, Edit, Export, Analysis };
  // The work of one call; runs on the caller's thread (synchronous mode) or on a worker thread.
  // It may change store() and returns 0 or a SoundEditorError code.
  using Job = std::function<int(const audio::ProgressFn& progress)>;
  // Runs `job` with the events of `kind` (op is the edit events' op number). `after` runs on the
  // caller's thread once the job has ended, with its result, before the Done event. Returns
  // ErrBusy when another call runs, else the job's result (synchronous) or 0 (asynchronous).
  int runOperation(OpKind kind, int op, Job job, std::function<void(int result)> after = {});
  // An edit of the held sound as one call: ErrBusy / ErrNoSound before any event, else the job
  // under runOperation with the edit events of `op`; the description follows a success.
  int runEdit(int op, std::function<int(const audio::ProgressFn&)> job);
  // True while a call is changing the sound: then only queries may run.
  bool busy() const { return busy_; }
  // The held sound. Use it only when !busy() or from inside a Job.
  audio::SampleStore& store() { return *store_; }
  const audio::SampleStore& store() const { return *store_; }
  bool hasSound() const { return info_.frames > 0; }
  // Called on the caller's thread after every change of the held sound (load, edit, undo, close).
  void onSoundChanged(std::function<void()> listener);
  // Where memory loads and clipboard audio are parked while they decode.
  QString scratchFolder() const;
  // Sets LastError for a non-zero result and returns it.
  int fail(int code);
  // The caller's host window (may be null).
  platform::ui::Form* host() const { return host_; }

  // What the control reports about the held sound; written on the caller's thread only.
  struct SoundDescription {
    int64_t frames = 0;
    int rate = kDefaultRate;
    int channels = kDefaultChannels;
    QString path;
    audio::StreamInfo source;  // of the file loaded in mode 0
    int formatCode = -1;
  };
  const SoundDescription& description() const { return info_; }

  // Where the next load goes (the load mode and its range), copied when a call starts.
  struct LoadTarget {
    int mode = LoadNew;
    int64_t mixBegin = 0, mixEnd = -1, insertAt = 0, overwriteBegin = 0, overwriteEnd = -1;
    bool loop = false;
    float heldPercent = 100, loadedPercent = 100;
  };
  // Puts a sound of the held format into the held sound as `target` says (modes 1-4).
  int applyClip(audio::SampleStore& clip, const LoadTarget& target, const audio::ProgressFn& progress);
  // A new store for a sound of this width.
  std::unique_ptr<audio::SampleStore> newStore() const;

private:
  struct Running;
  struct Conversion;
  int startConversion(const QStringList& files);
  // Decodes an export's temporary on the calling thread, as a prepared load of `target`.
  static std::shared_ptr<PreparedLoad> prepareReload(const QString& target, const QString& temporary,
                                                     std::unique_ptr<audio::SampleStore> store);
  int load(std::shared_ptr<audio::Decoder> decoder, const QString& path, std::shared_ptr<void> keepAlive = {});
  int loadOpened(std::unique_ptr<audio::Decoder> decoder, int rc, const QString& path);
  int mixClip(audio::SampleStore& clip, const LoadTarget& target, const audio::ProgressFn& progress);
  void refreshDescription();
  void soundChanged();
  void finishAsync(int result);
  int startPlay(int64_t begin, int64_t end);
  // Ends a running or paused play before the sound changes (with PlaybackStopped).
  void stopForChange();
  void post(std::function<void()> event);

  std::unique_ptr<audio::SampleStore> store_;
  std::unique_ptr<audio::EncodeFormats> formats_;
  SoundDescription info_;
  platform::ui::Form* host_ = nullptr;
  bool synchronous_ = false;
  int storageMode_ = 1;
  LoadTarget target_;
  int lastError_ = 0;
  bool busy_ = false;
  std::unique_ptr<Running> running_;
  std::unique_ptr<Conversion> conversion_;
  std::vector<std::function<void()>> listeners_;
  std::unique_ptr<soundeditor::Tags> tags_;
  std::unique_ptr<soundeditor::Effects> effects_;
  std::unique_ptr<soundeditor::WaveAnalyzer> analyzer_;
  std::unique_ptr<soundeditor::StorePlayer> player_;
  int outputDevice_ = -1;
  QTimer* playbackPoll_ = nullptr;
};
