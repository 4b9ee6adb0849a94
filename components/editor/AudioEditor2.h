#pragma once
// The waveform editor control the programs host (`AudioEditor1` in the editor, one per deck in
// the overdub program): it holds the document, its cursor and selection, and reads and writes
// files. It never plays sound; the player reads the work file (TempDirectory).
//
// Calls return when their work is done. Events are Qt signals delivered on the caller's (UI)
// thread as direct calls: Progress while a long call works (rising, then exactly one 100 at its
// end, also after a failure), SelectionChanged when the cursor or selection moves, Modified once
// per change of the document, Stopped when a recording or operation ends by itself (never from
// Stop()), TakeInserted when a recording's sound went in. A handler may yield to the event loop;
// a second long call made meanwhile is refused with audio::Busy and changes nothing.
//
// Results: 0 = success, negative = failure, the audio::Error codes:
//   -2 FileMissing, -3 FileUnreadable, -4 FileCorrupt (empty, truncated or damaged),
//   -5 WriteFailed (folder missing or read-only, disk full), -6 BadArgument, -7 Busy,
//   -13 Unsupported (not a sound file we read, or no such output format).
// A failed Open leaves the previous document as it was.
#include "components/audio/SampleStore.h"
#include "components/editor/EditorChannelSelection.h"
#include "components/editor/EditorFileInfo.h"
#include "components/editor/EditorMarkers.h"
#include "components/editor/EditorPosition.h"
#include "components/editor/EditorMixerDevice.h"
#include "components/editor/EditorRecorder.h"
#include "components/editor/EditorRecording.h"
#include "components/editor/EditorSaveFormat.h"

#include "components/editor/view/WaveformView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ConvertedSource;
class EditorTransform;
class QTimer;
class WorkFile;

class AudioEditor2 : public QObject {
  Q_OBJECT
public:
  // Format numbers of Open and Save.
  enum FileFormat : int {
    ByExtension = 0,
    FormatWav = 1,
    FormatMp3 = 2,  // Save: MP3 with the current MP3 settings
    FormatVox = 3,  // Open: raw VOX at the rate of SaveFormat.SetVoxFormat
    FormatOgg = 4,
    FormatMp2 = 5,
    FormatWma = 11,
  };

  explicit AudioEditor2(QObject* parent = nullptr);
  ~AudioEditor2() override;

  // --- sub-objects ---
  EditorPosition& Position() { return position_; }
  EditorFileInfo& FileInfo() { return fileInfo_; }
  EditorSaveFormat& SaveFormat() { return saveFormat_; }
  EditorChannelSelection& ChannelSelection() { return channels_; }
  EditorTransform& Transform() { return *transform_; }
  EditorMarkers& Markers() { return markers_; }
  EditorRecorder& Recorder() { return recorder_; }
  // The recording input's lines; the host attaches the server's directory.
  EditorMixerDevice& MixerDevice() { return mixer_; }

  // --- documents ---
  // Loads a file as the document; the result is also kept in LastError(). A recording running
  // ends first (its take goes in).
  int Open(const QString& path, int format = ByExtension);
  int LastError() const { return lastError_; }
  // After a successful Open: true when the file was damaged or cut short and only the readable
  // part was loaded (the caller tells the user). False after a clean load or a failed Open.
  bool LoadDamaged() const { return loadDamaged_; }
  // An empty document of this format. A recording running ends first (its take goes in).
  void New(int sampleRate, int channels);
  // Nothing loaded (TotalSamples 0); the format of the empty document stays. A recording running
  // is dropped.
  void Close();
  // Writes the whole document, or with selectedOnly the selection (the whole sound when nothing
  // is selected). Format 0 = by the path's extension (any case), see FileFormat. A path without a
  // known extension gives Unsupported. MP3 and MP2 at a rate they cannot take are written at the
  // nearest rate they can (and the nearest legal bit rate). An empty document gives a valid
  // empty file.
  int Save(const QString& path, bool selectedOnly = false, int format = ByExtension);
  // The document at another rate and channel count, one undo step: two channels to one average
  // both, one to two duplicates. Acts on all channels whatever ChannelSelection says.
  int ConvertFormat(int sampleRate, int channels);

  // Setting names the work folder (a native path, or a drive path such as "C:\Quorvel_PRO\");
  // reading gives the path of the current work file (see WorkFile.h). The document stays when
  // the folder changes.
  QString TempDirectory();
  void setTempDirectory(const QString& folder);

  // --- the view: the control's own widget, which the form places on itself ---
  WaveformView* view() const { return view_; }
  int ViewMode() const;
  void setViewMode(int mode);
  void ZoomIn();
  void ZoomOut();
  void ZoomFull();
  // 100, 75, 50 enlarge by the share of full scale shown; 0 fits the loudest visible peak.
  void ZoomVertical(int level);
  ViewColors& Colors();
  ViewScale& HorizontalScale();
  ViewScale& VerticalScale();
  QString ToolTipText() const;
  void setToolTipText(const QString& text);
  void SetFocus();
  // Container geometry in twips.
  int Top() const;
  void setTop(int twips);
  int Height() const;
  void setHeight(int twips);
  // Writes the current view as a BMP; 0 or a negative audio::Error.
  int SaveViewImage(const QString& path);

  // Kept as given for the recorder.
  int StartupOption() const { return startupOption_; }
  void setStartupOption(int option) { startupOption_ = option; }
  int RecordVisualizationType() const { return recordVisualization_; }
  void setRecordVisualizationType(int type) { recordVisualization_ = type; }

  // --- recording ---
  enum RecordMode : int { RecordInsert = 2 };
  // Records from Recorder().Device() in the document's format, with the Recorder's gain control.
  // RecordInsert: the take goes in at the cursor (a selection is kept, not replaced) when the
  // recording ends, as one undo step. While it runs, CurrentPosition gives the cursor plus the
  // length recorded so far and edits are refused with Busy. 0, Busy when a recording or long
  // call runs, BadArgument for another mode, or the input's error (document unchanged).
  int Record(int mode);
  bool recording() const { return recording_ != nullptr; }
  int64_t recordingPosition() const;
  // Where recordings come from (audio::openInput unless a test puts a fake here).
  void setInputFactory(EditorRecording::InputFactory factory);

  // Ends a recording (its take goes into the document) or operation; raises no Stopped event.
  // A recording that ends by itself (the input went away, or the work folder takes no more)
  // raises Stopped after its take is in; LastError then tells why (DeviceLost, DiskFull...).
  void Stop();

  // --- editing: each change is one undo step of this editor ---
  // The clipboard is shared by every editor of the process. Clips are converted to the
  // document's rate and channels when they go in. With every channel enabled, edits insert and
  // remove; with only some enabled (ChannelSelection), the length never changes: Cut and
  // DeleteSelect silence those channels, Paste and Mix write over them up to the document's end.
  // Copies the selection (all channels); nothing selected: nothing happens.
  int Copy();
  int Cut();
  // Inserts the clipboard at the cursor, or in place of the selection; then the cursor stands
  // after the pasted sound with nothing selected. An empty clipboard changes nothing.
  int Paste();
  // As Paste, with a decoded file. A path that cannot be opened gives its error, document unchanged.
  int PasteFromFile(const QString& path);
  // As Paste, with the desktop clipboard's WAV data (MIME audio/wav); FileMissing when it holds none.
  int PasteFromClipboard();
  // From the selection's start (or the cursor): document × master% + clip × clip%, clipped to
  // full scale. A clip longer than the rest of the document extends it (the document counts as
  // silence there); a shorter one leaves the rest as it was.
  int Mix(float masterPercent, float clipboardPercent);
  int MixFromFile(float masterPercent, const QString& path, float filePercent);
  int DeleteSelect();
  // New(sampleRate, channels) then Paste, as one undo step: Undo brings back the document as it
  // was, format included. Markers are cleared; the cursor stands after the sound, nothing selected.
  int ReplaceWithClipboard(int sampleRate, int channels);
  bool Undo();
  bool Redo();

  // --- for the Transform object and the editing members ---
  audio::SampleStore& document() { return *document_; }
  const audio::SampleStore& document() const { return *document_; }
  // Channels that take edits, limited to the document's.
  audio::ChannelMask channelMask() const;
  // The selection to act on: [StartSelect, EndSelect), or the whole sound when nothing is selected.
  void actionRange(int64_t& start, int64_t& frames) const;
  // Runs one long call: Busy when another runs; Progress while it works and exactly one 100 at
  // the end; Modified once when the document changed; positions clamped to the new length.
  int runLong(const std::function<int(const audio::ProgressFn&)>& job);
  bool busy() const { return busy_; }
  // The process-wide clipboard.
  static audio::SampleStore& clipboard();
  // Shows the current cursor, selection, markers and visible range in the view.
  void syncView();
  // The visible range as Position set it.
  void showRange(int64_t start, int64_t end);

Q_SIGNALS:
  void Progress(int Percent);
  void SelectionChanged();
  void Modified();
  void Stopped();
  // A recording's take went into the document (after its Modified); an empty take raises none.
  void TakeInserted();
  // Button: 1 left, 2 right; Shift: key state; X, Y: pixels in the view.
  void MouseClick(int Button, int Shift, int X, int Y);

private:
  int openInto(const QString& path, int format, const audio::ProgressFn& progress);
  int saveRange(const QString& path, audio::FileKind kind, int64_t start, int64_t frames,
                const audio::ProgressFn& progress);
  void documentReplaced();
  int copySelection(const audio::ProgressFn& progress);
  int deleteSelection(const audio::ProgressFn& progress);
  int insertClip(audio::SampleStore& clip, const audio::ProgressFn& progress);
  int mixClip(audio::SampleStore& clip, float master, float other, const audio::ProgressFn& progress);
  // The clip in the document's format, in a store of its own.
  int prepareClip(ConvertedSource& source, audio::SampleStore& out, const audio::ProgressFn& progress);
  int openClipFile(const QString& path, audio::SampleStore& out, const audio::ProgressFn& progress);
  void afterHistoryStep();
  void pollRecording();
  int finishRecording();

  std::unique_ptr<audio::SampleStore> document_;
  std::unique_ptr<WorkFile> workFile_;
  EditorPosition position_;
  EditorFileInfo fileInfo_;
  EditorSaveFormat saveFormat_;
  EditorChannelSelection channels_;
  EditorMarkers markers_;
  std::unique_ptr<EditorTransform> transform_;
  int lastError_ = 0;
  bool loadDamaged_ = false;
  bool busy_ = false;
  QPointer<WaveformView> view_;
  int startupOption_ = 0;
  int recordVisualization_ = 0;
  EditorRecorder recorder_;
  EditorMixerDevice mixer_;
  EditorRecording::InputFactory inputFactory_;
  std::unique_ptr<EditorRecording> recording_;
  int64_t recordAt_ = 0;
  QTimer* recordPoll_ = nullptr;
};
