/*
 * Keeps a sound document as a list of versions, each a format plus slices of sample blocks, so
 * undo and redo only move an index. Edits pull frames from a source into new blocks, splice them
 * between the current slices and commit the result as a new version; an edit that fails or is
 * cancelled returns before the commit, and the document stays as it was. load() and reset() put a
 * single version in place of the whole history. Reads, peaks and WAV export work on the current
 * version.
 */
#include "components/audio/SampleStore.h"

#include "components/audio/BlockPool.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/WavWriter.h"
#include "components/dsp/Processor.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>

namespace audio {
namespace {

constexpr int kMaxChannels = 32;
// Steps back that stay possible; the history holds one version more, the current one.
constexpr size_t kMaxUndoSteps = 100;

// Rising percentages below 100 while working, then exactly one 100.
class Reporter {
public:
  Reporter(const ProgressFn& fn, int64_t total) : fn_(fn), total_(std::max<int64_t>(total, 0)) {}
  void at(int64_t done) {
    if (!fn_ || total_ <= 0) return;
    // 300 of 400 frames give 75. A source that delivers more than the total stays at 99, so 100
    // comes from finish() alone.
    int p = int(std::clamp<int64_t>(done * 100 / total_, 0, 99));
    if (p > last_) fn_(last_ = p);
  }
  void finish() {
    if (fn_) fn_(100);
  }

private:
  // A reference: the function passed in must outlive the reporter.
  const ProgressFn& fn_;
  int64_t total_;
  int last_ = -1;
};

}  // namespace

// A version of the document: format and the slices that make it up.
struct Version {
  int rate = 44100;
  int channels = 2;
  std::vector<Slice> slices;
  int64_t frames = 0;
};

struct SampleStore::Impl {
  QString folder;
  std::shared_ptr<BlockPool> pool;
  std::weak_ptr<BlockPool> source;  // the file the last load reads in place, while blocks use it
  // Starts with one empty version, and commit() and resetTo() leave at least one behind, so doc()
  // has a version to return.
  std::vector<Version> history{Version{}};
  size_t current = 0;
  uint64_t revision = 0;
  bool busy = false;
  SampleWidth width = SampleWidth::Pcm16;

  const Version& doc() const { return history[current]; }

  // Made at the first write. setWorkFolder() drops the pool, so the next write makes one in the
  // new folder.
  std::shared_ptr<BlockPool> writablePool() {
    if (!pool) pool = BlockPool::create(folder);
    return pool;
  }

  void commit(Version v) {
    // Versions ahead of the current one go first: after an undo, a new edit ends the redo.
    history.resize(current + 1);
    history.push_back(std::move(v));
    // At 102 versions the oldest is dropped, which leaves the current one and 100 steps back.
    if (history.size() > kMaxUndoSteps + 1) history.erase(history.begin());
    current = history.size() - 1;
    ++revision;
  }

  void resetTo(Version v) {
    history.clear();
    history.push_back(std::move(v));
    current = 0;
    ++revision;
  }
};

// Holds the busy flag for the length of one mutating call.
class BusyGuard {
public:
  // owner_ is read before the body sets the flag. A nested call finds the flag set, is refused,
  // and its destructor leaves the flag to the outer call that owns it.
  explicit BusyGuard(bool& flag) : flag_(flag), owner_(!flag) { flag_ = true; }
  ~BusyGuard() {
    if (owner_) flag_ = false;
  }
  bool refused() const { return !owner_; }

private:
  bool& flag_;
  bool owner_;
};

SampleStore::SampleStore(int sampleRate, int channels, QString workFolder) : d_(std::make_unique<Impl>()) {
  d_->folder = workFolder.isEmpty() ? QDir::tempPath() : workFolder;
  d_->history[0].rate = sampleRate > 0 ? sampleRate : 44100;
  d_->history[0].channels = std::clamp(channels, 1, kMaxChannels);
}

SampleStore::~SampleStore() = default;

void SampleStore::setWorkFolder(const QString& folder) {
  if (folder == d_->folder) return;
  d_->folder = folder;
  d_->pool.reset();  // blocks keep their own pool alive
}

QString SampleStore::workFolder() const { return d_->folder; }
void SampleStore::setSampleWidth(SampleWidth width) { d_->width = width; }
SampleWidth SampleStore::sampleWidth() const { return d_->width; }
int SampleStore::sampleRate() const { return d_->doc().rate; }
int SampleStore::channels() const { return d_->doc().channels; }
int64_t SampleStore::frames() const { return d_->doc().frames; }
ChannelMask SampleStore::allChannelsMask() const {
  // Two channels give (1 << 2) - 1 = 3, the two lowest bits; 32 channels take the constant instead
  // of a shift by 32.
  return channels() >= 32 ? kAllChannels : (ChannelMask(1) << channels()) - 1;
}
bool SampleStore::busy() const { return d_->busy; }
bool SampleStore::canUndo() const { return d_->current > 0; }
bool SampleStore::canRedo() const { return d_->current + 1 < d_->history.size(); }
uint64_t SampleStore::revision() const { return d_->revision; }

bool SampleStore::undo() {
  // A running edit reads the current version as it goes, so the index must not move under it:
  // undo() called from a source or progress callback gives false.
  if (d_->busy || !canUndo()) return false;
  --d_->current;
  // Counts up on an undo as well, so a revision number does not come back when an older version
  // does.
  ++d_->revision;
  return true;
}

bool SampleStore::redo() {
  if (d_->busy || !canRedo()) return false;
  ++d_->current;
  ++d_->revision;
  return true;
}

void SampleStore::reset(int sampleRate, int channels) {
  Version v;
  v.rate = sampleRate > 0 ? sampleRate : 44100;
  v.channels = std::clamp(channels, 1, kMaxChannels);
  d_->resetTo(std::move(v));
}

namespace {

// Opens the file a decoder found plain 16-bit PCM in and checks it is still that file, as it
// was then; -1 otherwise (the caller decodes instead).
int openUnchanged(const PlainPcm16& run) {
  // Non-blocking: a pipe put in the file's place meanwhile must not hang the open.
  const int fd = ::open(QFile::encodeName(run.path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_dev) == run.device &&
      uint64_t(st.st_ino) == run.inode && st.st_size == run.size &&
      int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec == run.modified &&
      run.offset + run.frames * 2 <= st.st_size)
    return fd;
  ::close(fd);
  return -1;
}

// Blocks that refer to the file where it lies (`source` holds it under a lease); each block's
// summary is made from its samples as read now, by a few threads at once.
int referInPlace(const std::shared_ptr<BlockPool>& source, const PlainPcm16& run, int channels,
                 std::vector<Slice>& out, const ProgressFn& progress) {
  const int64_t frameBytes = int64_t(channels) * 2, K = SampleStore::kBlockFrames;
  // The whole run stays claimed while its blocks are made, so a copy made meanwhile takes it all.
  const size_t total = size_t(run.frames * frameBytes);
  source->claim(run.offset, total);
  ::posix_fadvise(source->fd(), run.offset, int64_t(total), POSIX_FADV_SEQUENTIAL);
  // Rounded up: 2K + 1 frames make three blocks, the last with a single frame.
  const int64_t count = (run.frames + K - 1) / K;
  // Sized before the threads start, so each one fills the slot of its own index without a lock and
  // the blocks end up in file order whichever is done first.
  std::vector<std::shared_ptr<Block>> blocks(static_cast<size_t>(count));
  std::atomic<int64_t> next{0}, made{0};
  std::atomic<bool> failed{false};
  // Takes blocks in turn until none is left; the caller's thread also reports progress.
  auto work = [&](Reporter* report) {
    std::vector<int16_t> pcm(size_t(K) * channels);
    // The atomic increment gives each index to one thread. After a failed read the others stop
    // before they take another block.
    for (int64_t i; !failed && (i = next++) < count;) {
      auto block = std::make_shared<Block>();
      block->frames = std::min(K, run.frames - i * K);
      block->channels = channels;
      block->offset = run.offset + i * K * frameBytes;
      if (!source->read(block->offset, pcm.data(), block->bytes())) {
        failed = true;
        break;
      }
      // Each block claims its own range while the claim on the whole run still holds; that one is
      // released below, after the last block is made.
      source->claim(block->offset, block->bytes());
      block->pool = source;
      summarizePcm16(pcm.data(), block->frames, channels, block->summary);
      block->buildCoarse();
      blocks[size_t(i)] = std::move(block);
      const int64_t done = ++made;
      // Blocks are counted as full ones, so the sum is cut to the real length: for 2K + 1 frames,
      // three blocks would count as 3K.
      if (report) report->at(std::min(done * K, run.frames));
    }
  };
  // At most four threads with the caller's, and no more than there are blocks: 8 cores and 2
  // blocks give min(8, 4) - 1 = 3, cut to 1 helper. An unknown core count is reported as 0, which
  // ends as no helper. The upper limit count - 1 needs at least one block, so callers must pass a
  // run that is not empty.
  const int helpers = int(std::clamp<int64_t>(std::min<int64_t>(std::thread::hardware_concurrency(), 4) - 1, 0, count - 1));
  std::vector<std::thread> threads;
  for (int h = 0; h < helpers; ++h) threads.emplace_back(work, nullptr);
  Reporter report(progress, run.frames);
  work(&report);
  // The threads use this function's locals by reference, so they must all have ended before the
  // results are read or the function returns.
  for (std::thread& t : threads) t.join();
  source->release(run.offset, total);
  // Nothing has been added to `out` yet, so a failed read leaves the caller's slices as they were.
  if (failed) return FileUnreadable;
  for (std::shared_ptr<Block>& b : blocks) out.push_back(Slice{b, 0, b->frames});
  return Ok;
}

// 16-bit PCM straight from the file: no decoding, no conversion; the kernel copies the blocks
// and the summaries are taken from a read-only mapping of the same bytes.
int copyPlainPcm16(int fd, const PlainPcm16& run, int channels, BlockWriter& writer, const ProgressFn& progress) {
  const int64_t frameBytes = int64_t(channels) * 2;
  Reporter report(progress, run.frames);
  // A window of the file at a time, so the mapping never holds much of it in memory.
  const int64_t page = ::sysconf(_SC_PAGESIZE), windowFrames = SampleStore::kBlockFrames * 16;
  int rc = Ok;
  for (int64_t done = 0; done < run.frames && rc == Ok;) {
    const int64_t n = std::min(windowFrames, run.frames - done), from = run.offset + done * frameBytes;
    // mmap takes only offsets that are multiples of the page size. With 4096-byte pages, data at
    // 10000 is mapped from 8192 and the samples begin 1808 bytes into the mapping.
    const int64_t mapStart = from / page * page;
    const size_t mapBytes = size_t(from - mapStart + n * frameBytes);
    void* map = ::mmap(nullptr, mapBytes, PROT_READ, MAP_PRIVATE, fd, mapStart);
    if (map == MAP_FAILED) return FileUnreadable;
    const int16_t* pcm = reinterpret_cast<const int16_t*>(static_cast<const char*>(map) + (from - mapStart));
    for (int64_t i = 0; i < n && rc == Ok; i += SampleStore::kBlockFrames) {
      const int64_t m = std::min(SampleStore::kBlockFrames, n - i);
      rc = writer.appendFromFile(fd, from + i * frameBytes, pcm + i * channels, m);
    }
    ::munmap(map, mapBytes);
    done += n;
    report.at(done);
  }
  return rc;
}

}  // namespace

// Errors are negative and Ok is zero, so a positive value cannot be mistaken for either.
constexpr int kDecodeInstead = 1;

// A plain 16-bit file is read in place under a lease where the system grants one, else copied;
// kDecodeInstead when it changed since the decoder opened it.
static int loadPlain(SampleStore::Impl& d, const PlainPcm16& run, int channels, Version& v, const ProgressFn& progress) {
  const int fd = openUnchanged(run);
  if (fd < 0) return kDecodeInstead;
  // An empty run has no block to refer to and takes the copying path. When a lease is granted the
  // descriptor stays with the borrowed pool and is not closed here; when it is refused the
  // descriptor is still ours, for the copy below and the close after it.
  if (run.frames > 0)
    if (std::shared_ptr<BlockPool> source = BlockPool::borrow(fd, d.folder)) {
      // Held weakly: the blocks keep the borrowed file alive, and poolBytes() counts it for as
      // long as they do.
      d.source = source;
      return referInPlace(source, run, channels, v.slices, progress);
    }
  BlockWriter writer(d.writablePool(), channels, d.width);
  int rc = copyPlainPcm16(fd, run, channels, writer, progress);
  ::close(fd);
  if (rc == Ok) rc = writer.finish(v.slices);
  return rc;
}

// Builds the new version aside and swaps it in with resetTo() at the end, so an error on the way
// keeps the old document and its undo steps. Success clears the history, so a load cannot be
// undone.
int SampleStore::load(Decoder& decoder, const ProgressFn& progress) {
  BusyGuard guard(d_->busy);
  if (guard.refused()) return Busy;
  const StreamInfo& info = decoder.info();
  if (info.channels < 1 || info.channels > kMaxChannels || info.sampleRate <= 0) return Unsupported;
  Version v;
  v.rate = info.sampleRate;
  v.channels = info.channels;
  PlainPcm16 run;
  // Only a store that keeps 16-bit samples can take the file's bytes as they are; a float store
  // decodes.
  if (d_->width == SampleWidth::Pcm16 && decoder.plainPcm16(&run)) {
    const int rc = loadPlain(*d_, run, info.channels, v, progress);
    if (rc != kDecodeInstead) {
      if (rc != Ok) return rc;
      v.frames = run.frames;
      d_->resetTo(std::move(v));
      if (progress) progress(100);
      return Ok;
    }
  }
  // 16-bit blocks take the samples rounded on the decoding threads (the same rounding).
  const bool pcm16 = d_->width == SampleWidth::Pcm16;
  decoder.decodeOnThreads(0, pcm16);
  BlockWriter writer(d_->writablePool(), info.channels, d_->width);
  Reporter report(progress, info.frames);
  // Just one of the two buffers gets memory, the one for the width in use.
  std::vector<float> buf(pcm16 ? 0 : size_t(kBlockFrames) * info.channels);
  std::vector<int16_t> pcm(pcm16 ? size_t(kBlockFrames) * info.channels : 0);
  int64_t done = 0;
  for (;;) {
    int64_t n = pcm16 ? decoder.readPcm16(pcm.data(), kBlockFrames) : decoder.read(buf.data(), kBlockFrames);
    if (n < 0) return int(n);
    if (n == 0) break;
    if (int e = pcm16 ? writer.appendPcm16(pcm.data(), n) : writer.append(buf.data(), n)) return e;
    done += n;
    report.at(done);
  }
  if (int e = writer.finish(v.slices)) return e;
  // The length is what was really decoded; the decoder's own figure serves only the progress.
  v.frames = done;
  d_->resetTo(std::move(v));
  report.finish();
  return Ok;
}

int64_t SampleStore::read(int64_t start, int64_t frames, float* out) const {
  return readSlices(d_->doc().slices, d_->doc().channels, start, frames, out);
}

void SampleStore::peaks(int64_t start, int64_t frames, int channel, int columns, std::vector<Peak>& out) const {
  const Version& v = d_->doc();
  summarize(v.slices, v.channels, v.frames, start, frames, channel, columns, out);
}

void SampleStore::summaryPeaks(int64_t start, int64_t frames, int channel, int columns, std::vector<Peak>& out) const {
  const Version& v = d_->doc();
  summarize(v.slices, v.channels, v.frames, start, frames, channel, columns, out, true);
}

void SampleStore::peaks(int64_t start, int64_t frames, int columns, std::vector<std::vector<Peak>>& out) const {
  const Version& v = d_->doc();
  summarize(v.slices, v.channels, v.frames, start, frames, columns, out);
}

void SampleStore::summaryPeaks(int64_t start, int64_t frames, int columns, std::vector<std::vector<Peak>>& out) const {
  const Version& v = d_->doc();
  summarize(v.slices, v.channels, v.frames, start, frames, columns, out, true);
}

// An edit in place is a replace() whose source reads the old frames, lets `fn` change them and
// hands them on. The old version stays whole until the commit, so each chunk is read from
// unchanged sound.
int SampleStore::process(int64_t start, int64_t frames, ChannelMask mask, const ChunkFn& fn,
                         const ProgressFn& progress) {
  const Version& v = d_->doc();
  start = std::clamp<int64_t>(start, 0, v.frames);
  frames = std::clamp<int64_t>(frames, 0, v.frames - start);
  int64_t pos = start;
  std::vector<float> chunk;
  SourceFn source = [&](float* out, int64_t maxFrames) -> int64_t {
    int64_t n = std::min(maxFrames, start + frames - pos);
    if (n <= 0) return 0;
    read(pos, n, out);
    // When `fn` gives false, replace() gets Cancelled in place of a frame count and returns it
    // with nothing committed.
    if (!fn(Chunk{out, n, pos})) return Cancelled;
    pos += n;
    return n;
  };
  return replace(start, frames, source, mask, frames, progress);
}

int SampleStore::process(int64_t start, int64_t frames, ChannelMask mask, dsp::Processor& processor,
                         const ProgressFn& progress) {
  // Comes before the first chunk, with the format of the current version. The chunks then follow
  // in order and without gaps, so a processor can carry its state from one to the next.
  processor.prepare(sampleRate(), channels());
  return process(
      start, frames, mask,
      [&](const Chunk& c) {
        processor.process(c.samples, c.frames);
        return true;
      },
      progress);
}

// The common path of process(), insert() and remove(): writes what the source gives to new blocks
// and puts them in place of the range. The source is called until it gives 0, or a negative error
// that is passed on.
int SampleStore::replace(int64_t start, int64_t frames, const SourceFn& source, ChannelMask mask,
                         int64_t expectedFrames, const ProgressFn& progress) {
  BusyGuard guard(d_->busy);
  if (guard.refused()) return Busy;
  const Version& v = d_->doc();
  const int ch = v.channels;
  // The range is cut to the document: with 1000 frames, a start of 900 and a length of 500 leave
  // 100. A start past the end becomes the end.
  start = std::clamp<int64_t>(start, 0, v.frames);
  frames = std::clamp<int64_t>(frames, 0, v.frames - start);
  const ChannelMask all = allChannelsMask();
  // True when some existing channel must keep its old samples: for stereo `all` is 3, so a mask of
  // 1 is partial. Mask bits above the channel count are ignored.
  const bool partial = (mask & all) != all;
  if ((mask & all) == 0) return Ok;  // nothing may change

  BlockWriter writer(d_->writablePool(), ch, d_->width);
  // A negative expectation means unknown; the length of the replaced range then stands in for it.
  Reporter report(progress, expectedFrames >= 0 ? expectedFrames : frames);
  std::vector<float> buf(size_t(kBlockFrames) * ch), old;
  int64_t made = 0;
  for (;;) {
    int64_t n = source(buf.data(), kBlockFrames);
    if (n < 0) return int(n);
    if (n == 0) break;
    n = std::min<int64_t>(n, kBlockFrames);
    if (partial) {
      // Kept channels must line up with the old frames one to one, so an edit of some channels
      // cannot change the length: a source that runs over is refused here, one that falls short
      // after the loop.
      if (made + n > frames) return BadArgument;
      old.resize(size_t(n) * ch);
      read(start + made, n, old.data());
      // Puts the old samples of the channels outside the mask back over what the source wrote
      // there.
      keepChannels(buf.data(), old.data(), n, ch, mask);
    }
    if (int e = writer.append(buf.data(), n)) return e;
    made += n;
    report.at(made);
  }
  if (partial && made != frames) return BadArgument;
  if (made == 0 && frames == 0) {  // nothing changed: no undo step
    report.finish();
    return Ok;
  }

  // `v` refers into the history, which commit() reshapes, so everything needed from it is taken
  // before that call.
  Version next;
  next.rate = v.rate;
  next.channels = ch;
  std::vector<Slice> run;
  if (int e = writer.finish(run)) return e;
  // Only slices are spliced; sound outside the range keeps its blocks, shared with the older
  // versions.
  next.slices = spliceSlices(v.slices, start, frames, run);
  // 1000 frames with 200 of them replaced by 50 make 1000 - 200 + 50 = 850.
  next.frames = v.frames - frames + made;
  d_->commit(std::move(next));
  report.finish();
  return Ok;
}

// Replaces an empty range, so the frames after `at` move back and an `at` past the end appends.
// `samples` must hold `frames` frames interleaved at the document's own channel count.
int SampleStore::insert(int64_t at, const float* samples, int64_t frames) {
  int64_t given = 0;
  const int ch = channels();
  return replace(at, 0, [&](float* out, int64_t maxFrames) -> int64_t {
    int64_t n = std::min(maxFrames, frames - given);
    if (n <= 0) return 0;
    std::memcpy(out, samples + given * ch, size_t(n * ch) * sizeof(float));
    given += n;
    return n;
  });
}

// A source that ends at once leaves nothing in place of the range. An empty range ends in
// replace() without an undo step.
int SampleStore::remove(int64_t start, int64_t frames) {
  return replace(start, frames, [](float*, int64_t) -> int64_t { return 0; });
}

// Puts new sound in place of the whole document, and may change its format. Unlike load() it
// commits a version, so it can be undone; a source that gives no frames still makes one, empty.
int SampleStore::replaceAll(int sampleRate, int channels, const SourceFn& source, int64_t expectedFrames,
                            const ProgressFn& progress) {
  if (sampleRate <= 0 || channels < 1 || channels > kMaxChannels) return BadArgument;
  BusyGuard guard(d_->busy);
  if (guard.refused()) return Busy;
  BlockWriter writer(d_->writablePool(), channels, d_->width);
  Reporter report(progress, expectedFrames);
  std::vector<float> buf(size_t(kBlockFrames) * channels);
  int64_t made = 0;
  for (;;) {
    int64_t n = source(buf.data(), kBlockFrames);
    if (n < 0) return int(n);
    if (n == 0) break;
    n = std::min<int64_t>(n, kBlockFrames);
    if (int e = writer.append(buf.data(), n)) return e;
    made += n;
    report.at(made);
  }
  Version next;
  next.rate = sampleRate;
  next.channels = channels;
  if (int e = writer.finish(next.slices)) return e;
  next.frames = made;
  d_->commit(std::move(next));
  report.finish();
  return Ok;
}

int64_t SampleStore::poolBytes() const {
  const std::shared_ptr<BlockPool> source = d_->source.lock();
  return (d_->pool ? d_->pool->fileBytes() : 0) + (source ? source->fileBytes() : 0);
}

// Float blocks: read, rounded to 16 bits, written.
static int writeRounded(WavWriter& out, const Version& v, int64_t start, int64_t frames, Reporter& report,
                        bool durable) {
  std::vector<int16_t> pcm;
  for (int64_t done = 0; done < frames;) {
    const int64_t n = std::min<int64_t>(frames - done, SampleStore::kBlockFrames);
    pcm.resize(size_t(n) * v.channels);
    readSlicesPcm(v.slices, v.channels, start + done, n, pcm.data());
    if (!out.write(pcm.data(), pcm.size() * sizeof(int16_t))) return WriteFailed;
    done += n;
    report.at(done);
  }
  // close() can fail as well, so 100 is reported only once it has succeeded.
  if (!out.close(durable)) return WriteFailed;
  report.finish();
  return Ok;
}

// Writes a range of the current version, clamped to its length. Blocks that all hold 16-bit
// samples are copied from file to file; a single float block in the version sends the whole range
// through writeRounded().
int SampleStore::writeWav16(const QString& path, int64_t start, int64_t frames, const ProgressFn& progress,
                            bool durable) const {
  const Version& v = d_->doc();
  start = std::clamp<int64_t>(start, 0, v.frames);
  frames = std::clamp<int64_t>(frames, 0, v.frames - start);
  WavWriter out;
  if (!out.open(path, v.rate, v.channels, 16)) return WriteFailed;
  out.setWriteBehind(durable);
  Reporter report(progress, frames);
  if (!allPcm16(v.slices)) return writeRounded(out, v, start, frames, report, durable);
  // Straight from the pool files: the samples are already what a 16-bit WAV holds. Slices that
  // follow each other in the same file (an untouched stretch) go in one call.
  const int64_t frameBytes = int64_t(v.channels) * int64_t(sizeof(int16_t));
  // An untouched document can be one long run; copying it in parts lets the progress move in
  // between.
  const int64_t most = kBlockFrames * 32;
  int64_t done = 0;
  bool ok = true;
  int runFd = -1;
  int64_t runOffset = 0, runFrames = 0;
  // Copies the run gathered so far and empties it. `ok` stays false after a failed part, which
  // ends this loop and skips the copy after the walk.
  auto copyRun = [&] {
    for (int64_t part = 0; ok && part < runFrames;) {
      const int64_t m = std::min<int64_t>(runFrames - part, most);
      ok = out.copyFrom(runFd, runOffset + part * frameBytes, size_t(m * frameBytes));
      part += m;
      done += m;
      report.at(done);
    }
    runFrames = 0;
    return ok;
  };
  forEachRun(v.slices, v.channels, start, frames, [&](int fd, int64_t offset, int64_t n) {
    // A piece joins the run only if it starts where the run ends in the same file: a stereo run of
    // 50 frames at offset 1000 takes 4 bytes a frame, so it goes on at 1200. Anything else has the
    // run copied first and starts a new one.
    if (runFrames > 0 && (fd != runFd || offset != runOffset + runFrames * frameBytes) && !copyRun()) return false;
    if (runFrames == 0) runFd = fd, runOffset = offset;
    runFrames += n;
    return true;
  });
  // A run is copied when the next one begins; the last has none after it and is copied here.
  if (ok && runFrames > 0) copyRun();
  if (!ok) return WriteFailed;
  if (!out.close(durable)) return WriteFailed;
  report.finish();
  return Ok;
}

}  // namespace audio
