#pragma once
// The storage under SampleStore: immutable blocks of 16-bit or float samples in one unlinked
// pool file, slices of them, and the helpers that read, splice and summarise lists of slices.
#include "components/audio/SampleStore.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

class BlockPool {
public:
  // A pool file in `folder`, unlinked at once; the system's temporary folder when `folder`
  // cannot take it. nullptr when neither can.
  static std::shared_ptr<BlockPool> create(const QString& folder);
  // Blocks that lie in a file of the user's, read in place (`fd`, open read-only). The pool
  // holds a read lease on it: before anything may write to the file, the ranges its blocks
  // use are copied to a file of the pool's own in `copyFolder` and read from there on. nullptr
  // (and fd left open) when no lease can be had; the caller copies the file instead.
  static std::shared_ptr<BlockPool> borrow(int fd, const QString& copyFolder);
  ~BlockPool();

  int64_t allocate(size_t bytes);
  void release(int64_t offset, size_t bytes);
  bool write(int64_t offset, const void* data, size_t bytes);
  bool read(int64_t offset, void* data, size_t bytes) const;
  // Copies bytes of another file into the pool.
  bool copyFrom(int fd, int64_t from, int64_t offset, size_t bytes);
  // Bytes the pool file takes (for the benchmarks); for a borrowed file, what its copy takes.
  int64_t fileBytes() const;
  int fd() const { return fd_; }

  // Borrowed files: a block refers to these bytes (release() lets them go).
  void claim(int64_t offset, size_t bytes);
  // Copies the claimed ranges and reads from the copy from now on; false when no folder (nor
  // memory) can take the copy. True at once for a pool of its own or one already copied.
  bool detach();
  // True while blocks are read from the user's file itself.
  bool inPlace() const;

private:
  explicit BlockPool(int fd) : fd_(fd) {}
  int fd_;
  mutable std::mutex mutex_;
  std::map<size_t, std::vector<int64_t>> free_;
  int64_t end_ = 0;
  // Borrowed files: the ranges blocks refer to (offset -> bytes).
  bool borrowed_ = false, detached_ = false;
  QString copyFolder_;
  std::multimap<int64_t, size_t> claims_;
};

struct Block {
  std::shared_ptr<BlockPool> pool;
  int64_t offset = 0;
  int64_t frames = 0;
  int channels = 0;
  int sampleBytes = 2;  // 2 = 16-bit PCM, 4 = float
  // Per summary entry (SampleStore::kSummaryFrames frames) and channel: min, max (16-bit scale).
  std::vector<int16_t> summary;
  // Range min/max over the summary in constant time, made with it: the entries in groups of
  // kGroupEntries, and a sparse table over the groups (level k, from 0, holds the min/max of each
  // 2^k groups from every group on), laid out like `summary`, one level after the other. Any run
  // of entries is then its partial groups at both ends (a few entries) and two overlapping table
  // lookups, however many entries it spans.
  static constexpr int kGroupEntries = 4;
  std::vector<int16_t> coarse;
  // First group of level l in `coarse`: the levels below hold groups - 2^k + 1 groups each.
  static int64_t levelStart(int l, int64_t groups) { return l * (groups + 1) - ((int64_t(1) << l) - 1); }
  // Builds `coarse` from `summary` (once, before the block is shared).
  void buildCoarse();
  // Min/max (16-bit scale) of summary entries [first, last) of one channel; first < last.
  void entryRange(int64_t first, int64_t last, int channel, int16_t& lo, int16_t& hi) const;
  // Asks the processor to fetch what entryRange(first, last, channel...) will read (the channels
  // from `channel` on that share its cache lines come with it).
  void prefetchRange(int64_t first, int64_t last, int channel) const;
  size_t bytes() const { return size_t(frames) * channels * sampleBytes; }
  bool isFloat() const { return sampleBytes == 4; }
  ~Block();
};

struct Slice {
  std::shared_ptr<const Block> block;
  int64_t offset = 0;  // first frame of the block in the slice
  int64_t frames = 0;
};

// Turns a stream of float frames into full blocks in a pool. Once a run passes one block, a
// thread of the writer's own writes the blocks and makes their summaries while the caller
// (a decoder, an effect) goes on making the next; finish() waits for it.
class BlockWriter {
public:
  BlockWriter(std::shared_ptr<BlockPool> pool, int channels, SampleWidth width = SampleWidth::Pcm16);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;
  int append(const float* interleaved, int64_t frames);
  int appendPcm16(const int16_t* interleaved, int64_t frames);
  // Whole blocks straight from a file of 16-bit PCM (copied in the kernel); `mapped` shows the
  // same bytes for the summaries. Float writers convert instead.
  int appendFromFile(int fd, int64_t offset, const int16_t* mapped, int64_t frames);
  // Flushes the last partial block and hands over the slices written; 0 or an Error.
  int finish(std::vector<Slice>& out);

private:
  // A filled block on its way to the pool.
  struct Job {
    std::shared_ptr<Block> block;
    std::vector<int16_t> pcm;
    std::vector<float> floats;
  };
  int flush(bool last);
  int drain();
  void work();
  int store(Job& job, std::vector<int16_t>& scratch);
  Job& fresh();
  std::shared_ptr<BlockPool> pool_;
  int channels_;
  SampleWidth width_;
  Job filling_;  // the block being filled
  int64_t filled_ = 0;
  std::vector<Slice> slices_;
  std::vector<int16_t> scratch_;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;  // filled, not yet written
  std::vector<Job> spare_;  // written, buffers free
  int buffers_ = 1;  // buffer pairs made (filling_'s included)
  int writing_ = 0;  // jobs the thread has taken and not finished
  bool stop_ = false;
  int error_ = 0;
};

// True when every block of the list holds 16-bit samples (forEachRun's runs are then PCM).
bool allPcm16(const std::vector<Slice>& slices);
// Calls fn(fd, byteOffset, frames) for each run of [start, start + frames) as it lies in the pools.
void forEachRun(const std::vector<Slice>& slices, int channels, int64_t start, int64_t frames,
                const std::function<bool(int fd, int64_t offset, int64_t frames)>& fn);
int64_t readSlicesPcm(const std::vector<Slice>& slices, int channels, int64_t start, int64_t frames,
                      int16_t* out);
int64_t readSlices(const std::vector<Slice>& slices, int channels, int64_t start, int64_t frames, float* out);
// The list with [start, start + frames) replaced by `run`; slices at the edges are cut, not copied.
std::vector<Slice> spliceSlices(const std::vector<Slice>& slices, int64_t start, int64_t frames,
                                const std::vector<Slice>& run);
// Copies the channels not in `mask` from `old` into `samples`.
// Min and max per channel of each SampleStore::kSummaryFrames frames: entries * channels * 2 values.
void summarizePcm16(const int16_t* pcm, int64_t frames, int channels, std::vector<int16_t>& out);
void keepChannels(float* samples, const float* old, int64_t frames, int channels, ChannelMask mask);
// With `summariesOnly` no sample is read: a column narrower than a summary entry takes the whole
// entry it lies in. `coarse` false reads every entry (the same result, only slower).
void summarize(const std::vector<Slice>& slices, int channels, int64_t total, int64_t start, int64_t frames,
               int channel, int columns, std::vector<Peak>& out, bool summariesOnly = false, bool coarse = true);
// The same for every channel at once (out[channel]), in one walk over the summaries.
void summarize(const std::vector<Slice>& slices, int channels, int64_t total, int64_t start, int64_t frames,
               int columns, std::vector<std::vector<Peak>>& out, bool summariesOnly = false, bool coarse = true);

}  // namespace audio
