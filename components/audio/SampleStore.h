#pragma once
// The document behind an editor: the sound in fixed-size blocks on disk, each with a small
// min/max summary for drawing, and an undo history that shares unchanged blocks.
//
// Storage: samples are kept as 16-bit PCM (the default) or as float (setSampleWidth) in one pool
// file in the work folder. The pool is unlinked as soon as it is opened, so nothing a program
// does to the folder's files (purging "*.wav" or "*.tmp", renaming the work file) can touch the
// document. Blocks are immutable and shared: a document version is a list of slices of blocks.
//
// Edits: every change is one of two shapes, and each is one undo step that costs in proportion
// to the range it touches (new blocks for that range only; the rest of the list is shared):
//   - process():  the same frames rewritten in place, chunk by chunk, through a callback or a
//                 dsp::Processor; only the channels in the mask change.
//   - replace():  a range [start, start + frames) replaced by a streamed run of any length
//                 (0 frames = delete, a run at `start` with frames = 0 = insert). With a partial
//                 channel mask the new run must have the old length; the other channels keep
//                 their samples.
// undo()/redo() swap whole versions and cost nothing in data.
//
// Progress: each long call takes a ProgressFn; it is called on the caller's thread with rising
// percentages below 100 while the call works and exactly once with 100 when it has succeeded
// (not after a failure). The handler may yield to the event loop; a second mutating call made
// meanwhile is refused with audio::Busy and changes nothing.
//
// Threading: one thread (the UI thread) drives the store. Reads are const and may run from a
// progress handler while an edit is under way; they see the version before the edit.
//
// Positions are frames (one sample of every channel); samples are interleaved float in [-1, 1].
#include "components/audio/Decoder.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dsp {
class Processor;
}

namespace audio {

using ProgressFn = std::function<void(int percent)>;

// How the store keeps samples: 16-bit PCM (the editor: every format it writes is 16-bit or less)
// or 32-bit float (the sound editor, which exports 24-bit, 32-bit and float).
enum class SampleWidth { Pcm16, Float32 };

// Channel mask: bit c set = channel c (0 = left) takes the edit.
using ChannelMask = uint32_t;
constexpr ChannelMask kAllChannels = 0xffffffffu;

// The part of the document a chunk callback is handed.
struct Chunk {
  float* samples;      // interleaved, all channels; write the enabled ones
  int64_t frames;
  int64_t position;    // document frame of samples[0]
};
// Returns false to cancel; the store then changes nothing and the call gives Cancelled.
using ChunkFn = std::function<bool(const Chunk&)>;

// Fills up to `maxFrames` frames of a new run (interleaved, the store's channel count);
// returns the number written, 0 at the end of the run, a negative Error to abort.
using SourceFn = std::function<int64_t(float* out, int64_t maxFrames)>;

struct Peak {
  float min = 0;
  float max = 0;
};

class SampleStore {
public:
  static constexpr int64_t kBlockFrames = 65536;
  static constexpr int kSummaryFrames = 256;  // frames per summary entry

  // A work folder that keeps the blocks in memory instead of a file on disk.
  static inline const QString kInMemory = QStringLiteral(":memory:");

  // An empty document; the pool file is created in `workFolder` on the first write
  // (a folder that cannot take it falls back to the system's temporary folder).
  explicit SampleStore(int sampleRate = 44100, int channels = 2, QString workFolder = {});
  ~SampleStore();
  SampleStore(const SampleStore&) = delete;
  SampleStore& operator=(const SampleStore&) = delete;

  // The width of the blocks written from now on (reset() or load() before use; default Pcm16).
  void setSampleWidth(SampleWidth width);
  SampleWidth sampleWidth() const;

  // Folder for the pool of later documents; the current one stays where it is.
  void setWorkFolder(const QString& folder);
  QString workFolder() const;

  int sampleRate() const;
  int channels() const;
  int64_t frames() const;
  ChannelMask allChannelsMask() const;
  // True while a mutating call runs (e.g. during its progress callbacks).
  bool busy() const;

  // --- whole-document calls (each clears the undo history) ---
  // An empty document of this format.
  void reset(int sampleRate, int channels);
  // Replaces the document with everything `decoder` gives. On failure the document is untouched.
  int load(Decoder& decoder, const ProgressFn& progress = {});

  // --- reading ---
  // Copies frames [start, start + frames) clamped to the document; returns the number copied.
  int64_t read(int64_t start, int64_t frames, float* out) const;
  // Min/max of one channel over [start, start + frames) in `columns` equal parts, from the
  // block summaries (exact to kSummaryFrames). out gets `columns` entries.
  void peaks(int64_t start, int64_t frames, int channel, int columns, std::vector<Peak>& out) const;
  // The same from the summaries alone, at any zoom: never reads a sample, so its cost follows
  // the range's summaries, not its frames. A column narrower than a summary takes the summary.
  void summaryPeaks(int64_t start, int64_t frames, int channel, int columns, std::vector<Peak>& out) const;
  // Both of the above for every channel at once (out[channel]): one walk over the summaries.
  void peaks(int64_t start, int64_t frames, int columns, std::vector<std::vector<Peak>>& out) const;
  void summaryPeaks(int64_t start, int64_t frames, int columns, std::vector<std::vector<Peak>>& out) const;

  // --- edits: each is one undo step; 0 on success or a negative Error ---
  int process(int64_t start, int64_t frames, ChannelMask mask, const ChunkFn& fn,
              const ProgressFn& progress = {});
  // Runs the processor over the range (prepare() then process() per chunk, same rate/channels).
  int process(int64_t start, int64_t frames, ChannelMask mask, dsp::Processor& processor,
              const ProgressFn& progress = {});
  // `expectedFrames` (or -1) only scales the progress percentages of the new run.
  int replace(int64_t start, int64_t frames, const SourceFn& source, ChannelMask mask = kAllChannels,
              int64_t expectedFrames = -1, const ProgressFn& progress = {});
  // Convenience forms of replace().
  int insert(int64_t at, const float* samples, int64_t frames);
  int remove(int64_t start, int64_t frames);
  // A new format for the whole document (the caller converts the samples) as one undo step.
  int replaceAll(int sampleRate, int channels, const SourceFn& source, int64_t expectedFrames = -1,
                 const ProgressFn& progress = {});

  // --- history ---
  bool canUndo() const;
  bool canRedo() const;
  bool undo();
  bool redo();
  // Counts every change of the document (edits, undo, redo, load, reset).
  uint64_t revision() const;

  // --- files ---
  // Writes the range as a 16-bit PCM WAV to `path` (directly; callers pick a temporary name);
  // 16-bit blocks go straight from the pool, float ones are rounded.
  // `durable` flushes it to disk before returning.
  int writeWav16(const QString& path, int64_t start, int64_t frames, const ProgressFn& progress = {},
                 bool durable = true) const;
  // Disk space the pool of new blocks takes, with the copy of a file read in place once it had
  // to be copied (for measurements).
  int64_t poolBytes() const;

  struct Impl;

private:
  std::unique_ptr<Impl> d_;
};

}  // namespace audio
