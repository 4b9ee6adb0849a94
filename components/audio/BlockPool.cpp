#include "components/audio/BlockPool.h"

#include "components/audio/FileLease.h"
#include "components/audio/PcmConvert.h"
#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace audio {
namespace {

int openUnlinked(const QString& folder) {
  QByteArray dir = QFile::encodeName(folder);
  int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // File systems without O_TMPFILE: a named file, unlinked at once. Its name ends neither in
  // ".wav" nor ".tmp", so no purge of the work folder matches it in between, and it is noted, so
  // that a kill in between leaves nothing the next start misses.
  platform::NotedTemporary name(folder + "/qvpool");
  fd = name.create();
  if (fd >= 0 && ::unlink(QFile::encodeName(name.path()).constData()) == 0) name.moved();
  return fd;
}

bool writeAll(int fd, const char* p, size_t bytes, int64_t offset) {
  while (bytes > 0) {
    ssize_t n = ::pwrite(fd, p, bytes, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    offset += n;
    bytes -= size_t(n);
  }
  return true;
}

// Copies `bytes` bytes of file `in` at `from` to file `out` at `to`: in the kernel where it
// can, else by hand.
bool copyBytes(int in, int64_t from, int out, int64_t to, int64_t bytes) {
  loff_t src = from, dst = to;
  while (bytes > 0) {
    ssize_t n = ::copy_file_range(in, &src, out, &dst, size_t(bytes), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes -= n;
  }
  std::vector<char> buf;
  while (bytes > 0) {
    buf.resize(size_t(std::min<int64_t>(bytes, 1 << 20)));
    ssize_t n = ::pread(in, buf.data(), buf.size(), src);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !writeAll(out, buf.data(), size_t(n), dst)) return false;
    src += n;
    dst += n;
    bytes -= n;
  }
  return true;
}

int64_t summaryEntries(int64_t frames) {
  return (frames + SampleStore::kSummaryFrames - 1) / SampleStore::kSummaryFrames;
}

}  // namespace

std::shared_ptr<BlockPool> BlockPool::create(const QString& folder) {
  if (folder == SampleStore::kInMemory) {
    int fd = ::memfd_create("sample-pool", MFD_CLOEXEC);
    if (fd >= 0) return std::shared_ptr<BlockPool>(new BlockPool(fd));
  }
  int fd = folder.isEmpty() || folder == SampleStore::kInMemory ? -1 : openUnlinked(folder);
  if (fd < 0) fd = openUnlinked(QDir::tempPath());
  if (fd < 0) return nullptr;
  return std::shared_ptr<BlockPool>(new BlockPool(fd));
}

namespace {

// File systems whose every write goes through this kernel, so that a lease sees it coming. On
// network and user-space file systems another machine or process may change the file without
// breaking a lease here: those files are copied.
bool localFileSystem(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (uint64_t(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
      return true;
    default:
      return false;
  }
}

}  // namespace

std::shared_ptr<BlockPool> BlockPool::borrow(int fd, const QString& copyFolder) {
  if (!localFileSystem(fd)) return nullptr;
  std::shared_ptr<BlockPool> pool(new BlockPool(fd));
  pool->borrowed_ = true;
  pool->copyFolder_ = copyFolder;
  std::weak_ptr<BlockPool> weak = pool;
  if (takeReadLease(fd, [weak] {
        if (auto p = weak.lock()) p->detach();
      }))
    return pool;
  pool->fd_ = -1;  // the caller keeps its descriptor
  return nullptr;
}

BlockPool::~BlockPool() {
  if (fd_ < 0) return;
  if (borrowed_) dropReadLease(fd_);
  ::close(fd_);
}

int64_t BlockPool::allocate(size_t bytes) {
  std::lock_guard lock(mutex_);
  auto it = free_.find(bytes);
  if (it != free_.end() && !it->second.empty()) {
    int64_t off = it->second.back();
    it->second.pop_back();
    return off;
  }
  int64_t off = end_;
  end_ += int64_t(bytes);
  return off;
}

void BlockPool::release(int64_t offset, size_t bytes) {
  std::lock_guard lock(mutex_);
  if (borrowed_) {
    for (auto [it, end] = claims_.equal_range(offset); it != end; ++it)
      if (it->second == bytes) {
        claims_.erase(it);
        break;
      }
    return;
  }
  if (offset + int64_t(bytes) == end_) {
    end_ = offset;
    return;
  }
  free_[bytes].push_back(offset);
}

void BlockPool::claim(int64_t offset, size_t bytes) {
  std::lock_guard lock(mutex_);
  claims_.emplace(offset, bytes);
}

bool BlockPool::inPlace() const {
  std::lock_guard lock(mutex_);
  return borrowed_ && !detached_;
}

namespace {

// Copies [from, to) of `in` to the same place in `out`: shared extents where the file system
// clones, else in the kernel, else by hand.
bool copyRange(int in, int out, int64_t from, int64_t to) {
  struct stat st {};
  if (::fstat(in, &st) != 0) return false;
  const int64_t unit = std::max<int64_t>(st.st_blksize, 4096);
  const int64_t alignedFrom = from / unit * unit, alignedTo = (to + unit - 1) / unit * unit;
  // Clones take whole file-system blocks; a length of 0 reaches the end of the file.
  file_clone_range clone{in, uint64_t(alignedFrom), alignedTo >= st.st_size ? 0 : uint64_t(alignedTo - alignedFrom),
                         uint64_t(alignedFrom)};
  return ::ioctl(out, FICLONERANGE, &clone) == 0 || copyBytes(in, from, out, from, to - from);
}

}  // namespace

bool BlockPool::detach() {
  std::lock_guard lock(mutex_);
  if (!borrowed_ || detached_) return true;
  std::vector<std::pair<int64_t, int64_t>> runs;  // the claimed ranges, merged
  for (const auto& [offset, bytes] : claims_) {
    const int64_t end = offset + int64_t(bytes);
    if (!runs.empty() && offset <= runs.back().second) runs.back().second = std::max(runs.back().second, end);
    else runs.emplace_back(offset, end);
  }
  // The work folder, else the system's temporary folder, else memory: anything rather than
  // letting the writer change what the document shows.
  for (const QString& folder : {copyFolder_, QDir::tempPath(), SampleStore::kInMemory}) {
    const int copy = folder == SampleStore::kInMemory ? ::memfd_create("sample-copy", MFD_CLOEXEC)
                     : folder.isEmpty()                ? -1
                                                       : openUnlinked(folder);
    if (copy < 0) continue;
    bool ok = true;
    for (const auto& [from, to] : runs) ok = ok && copyRange(fd_, copy, from, to);
    // Readers go on through the same descriptor, now the copy; dup3 swaps it in one step and
    // closes the user's file, which ends the lease and lets the writer go on.
    if (ok && ::dup3(copy, fd_, O_CLOEXEC) >= 0) {
      ::close(copy);
      detached_ = true;
      return true;
    }
    ::close(copy);
  }
  dropReadLease(fd_);
  return false;
}

bool BlockPool::write(int64_t offset, const void* data, size_t bytes) {
  return writeAll(fd_, static_cast<const char*>(data), bytes, offset);
}

bool BlockPool::copyFrom(int fd, int64_t from, int64_t offset, size_t bytes) {
  return copyBytes(fd, from, fd_, offset, int64_t(bytes));
}

bool BlockPool::read(int64_t offset, void* data, size_t bytes) const {
  char* p = static_cast<char*>(data);
  while (bytes > 0) {
    ssize_t n = ::pread(fd_, p, bytes, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::memset(p, 0, bytes);  // a pool that cannot be read gives silence, never garbage
      return false;
    }
    p += n;
    offset += n;
    bytes -= size_t(n);
  }
  return true;
}

int64_t BlockPool::fileBytes() const {
  if (inPlace()) return 0;  // the user's file, not ours
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? int64_t(st.st_blocks) * 512 : 0;
}

Block::~Block() {
  if (pool) pool->release(offset, bytes());
}

void Block::buildCoarse() {
  coarse.clear();
  const int64_t ch = channels, stride = ch * 2;
  const int64_t count = channels > 0 ? int64_t(summary.size()) / stride : 0;
  const int64_t groups = count / kGroupEntries;  // whole groups only; a short tail is read entry by entry
  if (groups == 0) return;
  int levels = 0;
  while ((int64_t(1) << levels) <= groups) ++levels;
  coarse.resize(size_t(levelStart(levels, groups) * stride));
  for (int64_t g = 0; g < groups; ++g)
    for (int64_t c = 0; c < ch; ++c) {
      const int16_t* e = summary.data() + (g * kGroupEntries * ch + c) * 2;
      int16_t lo = e[0], hi = e[1];
      for (int k = 1; k < kGroupEntries; ++k) {
        lo = std::min(lo, e[k * stride]);
        hi = std::max(hi, e[k * stride + 1]);
      }
      coarse[size_t((g * ch + c) * 2)] = lo;
      coarse[size_t((g * ch + c) * 2 + 1)] = hi;
    }
  for (int l = 1; l < levels; ++l) {
    const int64_t half = int64_t(1) << (l - 1), n = groups - 2 * half + 1;
    const int16_t* below = coarse.data() + levelStart(l - 1, groups) * stride;
    int16_t* out = coarse.data() + levelStart(l, groups) * stride;
    for (int64_t i = 0; i < n * stride; i += 2) {
      out[i] = std::min(below[i], below[i + half * stride]);
      out[i + 1] = std::max(below[i + 1], below[i + 1 + half * stride]);
    }
  }
}

void Block::entryRange(int64_t first, int64_t last, int channel, int16_t& lo, int16_t& hi) const {
  static_assert(kGroupEntries == 4, "the edges below read kGroupEntries - 1 entries at each end");
  const int64_t stride = int64_t(channels) * 2;
  const int16_t* entries = summary.data() + channel * 2;
  // The entries outside the whole groups [g0, g1) are at most three at each end (six in all when
  // there is no whole group); reading three at each end, held inside the run, takes them all
  // without a branch that depends on where the run starts (min/max do not mind a repeat).
  int16_t l0 = 32767, h0 = -32768;  // locals: the out references could alias the tables
  for (int64_t j = 0; j < kGroupEntries - 1; ++j) {
    const int16_t* a = entries + std::min(first + j, last - 1) * stride;
    const int16_t* b = entries + std::max(last - 1 - j, first) * stride;
    l0 = std::min({l0, a[0], b[0]});
    h0 = std::max({h0, a[1], b[1]});
  }
  const int64_t groups = int64_t(summary.size()) / stride / kGroupEntries;
  const int64_t g0 = (first + kGroupEntries - 1) / kGroupEntries;
  const int64_t g1 = std::min<int64_t>(last / kGroupEntries, groups);
  if (g1 > g0) {
    const int level = std::bit_width(uint64_t(g1 - g0)) - 1;
    const int16_t* table = coarse.data() + levelStart(level, groups) * stride + channel * 2;
    const int16_t* a = table + g0 * stride;
    const int16_t* b = table + (g1 - (int64_t(1) << level)) * stride;
    l0 = std::min({l0, a[0], b[0]});
    h0 = std::max({h0, a[1], b[1]});
  }
  lo = l0;
  hi = h0;
}

void Block::prefetchRange(int64_t first, int64_t last, int channel) const {
  const int64_t stride = int64_t(channels) * 2;
  const int16_t* entries = summary.data() + channel * 2;
  __builtin_prefetch(entries + first * stride);
  __builtin_prefetch(entries + (last - 1) * stride);
  const int64_t groups = int64_t(summary.size()) / stride / kGroupEntries;
  const int64_t g0 = (first + kGroupEntries - 1) / kGroupEntries, g1 = std::min<int64_t>(last / kGroupEntries, groups);
  if (g1 <= g0) return;
  const int level = std::bit_width(uint64_t(g1 - g0)) - 1;
  const int16_t* table = coarse.data() + levelStart(level, groups) * stride + channel * 2;
  __builtin_prefetch(table + g0 * stride);
  __builtin_prefetch(table + (g1 - (int64_t(1) << level)) * stride);
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr int kBuffersInFlight = 4;  // blocks the caller may run ahead of the writing thread
}

BlockWriter::BlockWriter(std::shared_ptr<BlockPool> pool, int channels, SampleWidth width)
    : pool_(std::move(pool)), channels_(channels), width_(width) {
  fresh();
}

BlockWriter::~BlockWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

// Gives filling_ full-size buffers.
BlockWriter::Job& BlockWriter::fresh() {
  const size_t n = size_t(SampleStore::kBlockFrames) * channels_;
  if (width_ == SampleWidth::Float32) filling_.floats.resize(n);
  else filling_.pcm.resize(n);
  return filling_;
}

int BlockWriter::append(const float* interleaved, int64_t frames) {
  if (!pool_) return WriteFailed;
  while (frames > 0) {
    int64_t n = std::min(frames, SampleStore::kBlockFrames - filled_);
    if (width_ == SampleWidth::Float32)
      std::copy_n(interleaved, n * channels_, filling_.floats.data() + filled_ * channels_);
    else toPcm16(interleaved, filling_.pcm.data() + filled_ * channels_, n * channels_);
    filled_ += n;
    interleaved += n * channels_;
    frames -= n;
    if (filled_ == SampleStore::kBlockFrames)
      if (int e = flush(false)) return e;
  }
  return Ok;
}

int BlockWriter::appendPcm16(const int16_t* interleaved, int64_t frames) {
  if (!pool_) return WriteFailed;
  while (frames > 0) {
    int64_t n = std::min(frames, SampleStore::kBlockFrames - filled_);
    if (width_ == SampleWidth::Float32)
      fromPcm16(interleaved, filling_.floats.data() + filled_ * channels_, n * channels_);
    else std::copy_n(interleaved, n * channels_, filling_.pcm.data() + filled_ * channels_);
    filled_ += n;
    interleaved += n * channels_;
    frames -= n;
    if (filled_ == SampleStore::kBlockFrames)
      if (int e = flush(false)) return e;
  }
  return Ok;
}

int BlockWriter::appendFromFile(int fd, int64_t offset, const int16_t* mapped, int64_t frames) {
  if (!pool_) return WriteFailed;
  if (filled_ > 0 || width_ != SampleWidth::Pcm16) return appendPcm16(mapped, frames);
  if (int e = drain()) return e;  // the blocks before it are in the pool first
  auto block = std::make_shared<Block>();
  block->frames = frames;
  block->channels = channels_;
  block->offset = pool_->allocate(block->bytes());
  block->pool = pool_;
  if (!pool_->copyFrom(fd, offset, block->offset, block->bytes())) return WriteFailed;
  summarizePcm16(mapped, frames, channels_, block->summary);
  block->buildCoarse();
  slices_.push_back(Slice{block, 0, frames});
  return Ok;
}

// Writes one block's samples and makes its summary.
int BlockWriter::store(Job& job, std::vector<int16_t>& scratch) {
  Block& b = *job.block;
  const void* data = b.isFloat() ? static_cast<const void*>(job.floats.data()) : job.pcm.data();
  if (!pool_->write(b.offset, data, b.bytes())) return WriteFailed;
  const int16_t* pcm = job.pcm.data();
  if (b.isFloat()) {
    scratch.resize(size_t(b.frames) * channels_);
    toPcm16(job.floats.data(), scratch.data(), b.frames * channels_);
    pcm = scratch.data();
  }
  summarizePcm16(pcm, b.frames, channels_, b.summary);
  b.buildCoarse();
  return Ok;
}

void BlockWriter::work() {
  std::vector<int16_t> scratch;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopped with nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++writing_;
    const bool failed = error_ != Ok;
    lock.unlock();
    const int e = failed ? Ok : store(job, scratch);
    job.block.reset();
    lock.lock();
    if (e != Ok && error_ == Ok) error_ = e;
    --writing_;
    spare_.push_back(std::move(job));
    changed_.notify_all();
  }
}

// The block being filled becomes a block of the pool: written here when it is the last one of
// a short run, else handed to the writing thread.
int BlockWriter::flush(bool last) {
  if (filled_ == 0) return Ok;
  auto block = std::make_shared<Block>();
  block->frames = filled_;
  block->channels = channels_;
  block->sampleBytes = width_ == SampleWidth::Float32 ? 4 : 2;
  block->offset = pool_->allocate(block->bytes());
  block->pool = pool_;
  slices_.push_back(Slice{block, 0, filled_});
  filled_ = 0;
  filling_.block = block;
  if (last && !thread_.joinable()) {
    const int e = store(filling_, scratch_);
    filling_.block.reset();
    return e;
  }
  std::unique_lock lock(mutex_);
  if (error_ != Ok) return error_;
  queue_.push_back(std::move(filling_));
  filling_ = Job{};
  if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
  changed_.notify_all();
  if (last) return Ok;
  // The next buffers: a written job's, a new pair while few are out, else wait for one.
  if (spare_.empty() && buffers_ >= kBuffersInFlight) changed_.wait(lock, [&] { return !spare_.empty(); });
  if (!spare_.empty()) {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  } else {
    ++buffers_;
  }
  lock.unlock();
  fresh();
  return Ok;
}

// Waits until every handed-over block is written; the first failure, if any.
int BlockWriter::drain() {
  if (!thread_.joinable()) return Ok;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && writing_ == 0; });
  return error_;
}

int BlockWriter::finish(std::vector<Slice>& out) {
  if (!pool_) return WriteFailed;
  int e = flush(true);
  if (int d = drain(); e == Ok) e = d;
  if (e != Ok) return e;
  out = std::move(slices_);
  slices_.clear();
  if (filling_.pcm.empty() && filling_.floats.empty()) fresh();
  return Ok;
}

// ---------------------------------------------------------------------------------------------

void forEachRun(const std::vector<Slice>& slices, int channels, int64_t start, int64_t frames,
                const std::function<bool(int fd, int64_t offset, int64_t frames)>& fn) {
  int64_t pos = 0, done = 0;
  for (const Slice& s : slices) {
    if (done >= frames) break;
    const int64_t sliceEnd = pos + s.frames, at = start + done;
    if (at < sliceEnd) {
      const int64_t inSlice = at - pos, n = std::min(frames - done, s.frames - inSlice);
      const Block& b = *s.block;
      if (!fn(b.pool->fd(), b.offset + (s.offset + inSlice) * channels * int64_t(sizeof(int16_t)), n)) return;
      done += n;
    }
    pos = sliceEnd;
  }
}

bool allPcm16(const std::vector<Slice>& slices) {
  return std::all_of(slices.begin(), slices.end(), [](const Slice& s) { return !s.block->isFloat(); });
}

namespace {

// Calls fn(block, first frame in the block, frames, frames done before) for each piece of
// [start, start + frames) as it lies in the blocks; returns the frames covered.
template <class Fn>
int64_t forEachPiece(const std::vector<Slice>& slices, int64_t start, int64_t frames, Fn fn) {
  int64_t pos = 0, done = 0;
  start = std::max<int64_t>(start, 0);
  for (const Slice& s : slices) {
    if (done >= frames) break;
    const int64_t sliceEnd = pos + s.frames, at = start + done;
    if (at < sliceEnd) {
      const int64_t inSlice = at - pos, n = std::min(frames - done, s.frames - inSlice);
      fn(*s.block, s.offset + inSlice, n, done);
      done += n;
    }
    pos = sliceEnd;
  }
  return done;
}

int64_t byteOffset(const Block& b, int64_t frame, int channels) { return b.offset + frame * channels * b.sampleBytes; }

}  // namespace

int64_t readSlicesPcm(const std::vector<Slice>& slices, int channels, int64_t start, int64_t frames,
                      int16_t* out) {
  std::vector<float> floats;
  return forEachPiece(slices, start, frames, [&](const Block& b, int64_t first, int64_t n, int64_t done) {
    int16_t* to = out + done * channels;
    const size_t count = size_t(n) * channels;
    if (!b.isFloat()) {
      b.pool->read(byteOffset(b, first, channels), to, count * sizeof(int16_t));
      return;
    }
    floats.resize(count);
    b.pool->read(byteOffset(b, first, channels), floats.data(), count * sizeof(float));
    toPcm16(floats.data(), to, int64_t(count));
  });
}

int64_t readSlices(const std::vector<Slice>& slices, int channels, int64_t start, int64_t frames, float* out) {
  // Kept per thread: a fresh block-sized buffer per call cost an allocation and a zero-fill
  // of every block read.
  thread_local std::vector<int16_t> pcm;
  return forEachPiece(slices, start, frames, [&](const Block& b, int64_t first, int64_t n, int64_t done) {
    float* to = out + done * channels;
    const size_t count = size_t(n) * channels;
    if (b.isFloat()) {
      b.pool->read(byteOffset(b, first, channels), to, count * sizeof(float));
      return;
    }
    if (pcm.size() < count) pcm.resize(count);
    b.pool->read(byteOffset(b, first, channels), pcm.data(), count * sizeof(int16_t));
    fromPcm16(pcm.data(), to, int64_t(count));
  });
}

std::vector<Slice> spliceSlices(const std::vector<Slice>& slices, int64_t start, int64_t frames,
                                const std::vector<Slice>& run) {
  std::vector<Slice> out;
  out.reserve(slices.size() + run.size() + 2);
  const int64_t end = start + frames;
  int64_t pos = 0;
  bool runPlaced = false;
  auto placeRun = [&] {
    if (!runPlaced) out.insert(out.end(), run.begin(), run.end());
    runPlaced = true;
  };
  for (const Slice& s : slices) {
    int64_t sEnd = pos + s.frames;
    if (sEnd <= start) {
      out.push_back(s);
    } else {
      if (pos < start) out.push_back(Slice{s.block, s.offset, start - pos});
      if (sEnd > end) {
        placeRun();
        int64_t skip = std::max<int64_t>(end - pos, 0);
        out.push_back(Slice{s.block, s.offset + skip, s.frames - skip});
      }
    }
    pos = sEnd;
  }
  placeRun();
  return out;
}

namespace {

// Eight lanes of 16-bit samples at a time (one SSE2 register); lane k holds channel k % channels,
// so this needs 8 % channels == 0.
typedef int16_t Lanes __attribute__((vector_size(16)));

void summarizeLanes(const int16_t* p, int64_t frames, int channels, int16_t* lo, int16_t* hi) {
  constexpr int kLanes = 8;
  Lanes l, h;
  for (int k = 0; k < kLanes; ++k) {
    l[k] = 32767;
    h[k] = -32768;
  }
  const int64_t n = frames * channels, whole = n / kLanes * kLanes;
  for (int64_t i = 0; i < whole; i += kLanes) {
    Lanes x;
    std::memcpy(&x, p + i, sizeof x);
    l = x < l ? x : l;
    h = x > h ? x : h;
  }
  for (int c = 0; c < channels; ++c) {
    lo[c] = 32767;
    hi[c] = -32768;
    for (int k = c; k < kLanes; k += channels) {
      lo[c] = std::min<int16_t>(lo[c], l[k]);
      hi[c] = std::max<int16_t>(hi[c], h[k]);
    }
  }
  for (int64_t i = whole; i < n; ++i) {  // lanes start on channel 0, so i % channels is the channel
    lo[i % channels] = std::min(lo[i % channels], p[i]);
    hi[i % channels] = std::max(hi[i % channels], p[i]);
  }
}

void summarizeScalar(const int16_t* p, int64_t frames, int channels, int16_t* lo, int16_t* hi) {
  for (int c = 0; c < channels; ++c) {
    lo[c] = 32767;
    hi[c] = -32768;
  }
  for (int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      lo[c] = std::min(lo[c], p[f * channels + c]);
      hi[c] = std::max(hi[c], p[f * channels + c]);
    }
}

}  // namespace

void summarizePcm16(const int16_t* pcm, int64_t frames, int channels, std::vector<int16_t>& out) {
  const int64_t K = SampleStore::kSummaryFrames, entries = summaryEntries(frames);
  out.resize(size_t(entries) * channels * 2);
  std::vector<int16_t> lo(channels), hi(channels);
  const bool lanes = 8 % channels == 0;
  for (int64_t e = 0; e < entries; ++e) {
    const int64_t from = e * K, n = std::min(frames - from, K);
    if (lanes) summarizeLanes(pcm + from * channels, n, channels, lo.data(), hi.data());
    else summarizeScalar(pcm + from * channels, n, channels, lo.data(), hi.data());
    for (int c = 0; c < channels; ++c) {
      out[(e * channels + c) * 2] = lo[c];
      out[(e * channels + c) * 2 + 1] = hi[c];
    }
  }
}

void keepChannels(float* samples, const float* old, int64_t frames, int channels, ChannelMask mask) {
  for (int c = 0; c < channels; ++c) {
    if (c < 32 && (mask >> c) & 1u) continue;
    for (int64_t f = 0; f < frames; ++f) samples[f * channels + c] = old[f * channels + c];
  }
}

namespace {

// Min/max of the channels [first, first + count) into outs[0..count), one walk for all of them:
// the channels of an entry lie side by side, so the others cost little more than one.
void summarizeChannels(const std::vector<Slice>& slices, int channels, int64_t total, int64_t start, int64_t frames,
                       int first, int count, int columns, std::vector<Peak>* const* outs, bool summariesOnly,
                       bool coarse) {
  for (int k = 0; k < count; ++k) outs[k]->assign(size_t(std::max(columns, 0)), Peak{});
  start = std::clamp<int64_t>(start, 0, total);
  frames = std::clamp<int64_t>(frames, 0, total - start);
  if (columns <= 0 || frames <= 0 || first < 0 || count < 1 || first + count > channels) return;
  std::vector<bool> seen(size_t(columns), false);
  // The min/max of the piece being merged, per channel of the set.
  std::vector<float> loV(static_cast<size_t>(count)), hiV(static_cast<size_t>(count));
  float* lo = loV.data();
  float* hi = hiV.data();
  auto put = [&](int64_t c) {
    if (!seen[size_t(c)]) {
      for (int k = 0; k < count; ++k) (*outs[k])[size_t(c)] = Peak{lo[k], hi[k]};
      seen[size_t(c)] = true;
      return;
    }
    for (int k = 0; k < count; ++k) {
      Peak& p = (*outs[k])[size_t(c)];
      p = Peak{std::min(p.min, lo[k]), std::max(p.max, hi[k])};
    }
  };
  auto column = [&](int64_t docPos) {
    return std::clamp<int64_t>((docPos - start) * columns / frames, 0, columns - 1);
  };
  // The frames [from, to) have the min and max in lo/hi: every column they reach takes them (a
  // column is reached by its first frame only, unless summaries stand for columns narrower than them).
  auto merge = [&](int64_t from, int64_t to) {
    // Columns narrower than a frame belong to the frames that reach into them.
    const int64_t firstColumn = column(from);
    const int64_t lastColumn =
        summariesOnly ? std::clamp<int64_t>(((to - start) * columns + frames - 1) / frames - 1, firstColumn, columns - 1)
                      : firstColumn;
    for (int64_t c = firstColumn; c <= lastColumn; ++c) put(c);
  };
  if (!summariesOnly && frames / columns < SampleStore::kSummaryFrames) {
    // Zoomed in: the samples themselves.
    std::vector<float> buf(size_t(frames) * channels);
    readSlices(slices, channels, start, frames, buf.data());
    for (int64_t f = 0; f < frames; ++f) {
      for (int k = 0; k < count; ++k) lo[k] = hi[k] = buf[size_t(f * channels + first + k)];
      merge(start + f, start + f + 1);
    }
    return;
  }
  const int64_t end = start + frames, K = SampleStore::kSummaryFrames;
  // Runs only pay where a column spans several entries.
  const bool runs = coarse && frames >= 4 * K * columns;
  // The column of rising positions without a division per entry: column c holds the positions
  // from start + ceil(c * frames / columns) on (what column() gives), the next start kept as
  // start + q + (r > 0) with c * frames = q * columns + r.
  int64_t cursor = 0, q = frames / columns, r = frames % columns;
  const int64_t dq = q, dr = r;
  auto columnAt = [&](int64_t docPos) {
    while (cursor + 1 < columns && docPos >= start + q + (r > 0)) {
      ++cursor;
      q += dq;
      r += dr;
      if (r >= columns) {
        r -= columns;
        ++q;
      }
    }
    return cursor;
  };
  auto runInto = [&](const Block& b, int64_t from, int64_t to) {
    for (int k = 0; k < count; ++k) {
      int16_t l, h;
      b.entryRange(from, to, first + k, l, h);
      lo[k] = fromPcm16(l);
      hi[k] = fromPcm16(h);
    }
  };
  // Wide views: the entries whose first frames share one column go in as one run; the block's
  // range table gives its min/max at a cost that does not follow the run's length. Each entry
  // belongs to the column of its first frame (cut by the slice or the range: where the cut
  // starts), so a run ends at the first entry that starts in the next column.
  // A long document's summaries lie outside the processor's caches, and a column reads only a
  // few of their lines: the runs of one block are laid out, and their lines fetched, while the
  // runs of the block before are read.
  struct Run {
    int64_t first, last, column;
  };
  std::vector<Run> laid, ready;
  const Block* readyBlock = nullptr;
  auto readRuns = [&] {
    for (const Run& run : ready) {
      runInto(*readyBlock, run.first, run.last);
      put(run.column);
    }
    ready.clear();
  };
  const bool wide = runs && !summariesOnly;
  int64_t pos = 0;
  for (size_t i = 0; i < slices.size(); ++i) {
    const Slice& s = slices[i];
    if (pos >= end) break;
    const int64_t sEnd = pos + s.frames;
    if (sEnd > start) {
      const Block& b = *s.block;
      const int64_t lastEntry = (s.offset + s.frames - 1) / K;
      const int64_t firstEntry = std::max(s.offset, start - pos + s.offset) / K;
      if (wide) {
        if (i + 1 < slices.size()) __builtin_prefetch(slices[i + 1].block.get());
        for (int64_t e = firstEntry; e <= lastEntry;) {
          const int64_t docPos = pos + std::max(e * K, s.offset) - s.offset;
          if (docPos >= end) break;
          const int64_t c = columnAt(std::max(docPos, start));
          const int64_t limit = c + 1 >= columns ? end : start + q + (r > 0);
          const int64_t runEnd = std::min(lastEntry + 1, (limit - pos + s.offset + K - 1) / K);
          laid.push_back(Run{e, runEnd, c});
          b.prefetchRange(e, runEnd, first);
          e = runEnd;
        }
        readRuns();
        std::swap(laid, ready);
        readyBlock = &b;
        pos = sEnd;
        continue;
      }
      for (int64_t e = firstEntry; e <= lastEntry; ++e) {
        const int64_t docPos = pos + std::max(e * K, s.offset) - s.offset;
        if (docPos >= end) break;
        // Summaries standing for columns narrower than them: a run's last entry may reach the
        // next columns, so it is merged on its own below, like an entry cut by the slice or the range.
        if (runs && e * K >= s.offset && docPos >= start) {
          const int64_t c = columnAt(docPos);
          const int64_t limit = c + 1 >= columns ? end : start + q + (r > 0);
          const int64_t runEnd = std::min(lastEntry, (limit - pos + s.offset + K - 1) / K - 1);
          if (runEnd > e + 1) {
            runInto(b, e, runEnd);
            put(c);
            e = runEnd;
          }
        }
        const int64_t from = pos + std::max(e * K, s.offset) - s.offset;
        const int64_t docEnd = pos + std::min((e + 1) * K, s.offset + s.frames) - s.offset;
        if (docEnd <= start || from >= end) continue;
        for (int k = 0; k < count; ++k) {
          lo[k] = fromPcm16(b.summary[size_t((e * channels + first + k) * 2)]);
          hi[k] = fromPcm16(b.summary[size_t((e * channels + first + k) * 2 + 1)]);
        }
        merge(std::max(from, start), std::min(docEnd, end));
      }
    }
    pos = sEnd;
  }
  readRuns();
}

}  // namespace

void summarize(const std::vector<Slice>& slices, int channels, int64_t total, int64_t start, int64_t frames,
               int channel, int columns, std::vector<Peak>& out, bool summariesOnly, bool coarse) {
  std::vector<Peak>* outs[] = {&out};
  if (channel < 0 || channel >= channels) {
    out.assign(size_t(std::max(columns, 0)), Peak{});
    return;
  }
  summarizeChannels(slices, channels, total, start, frames, channel, 1, columns, outs, summariesOnly, coarse);
}

void summarize(const std::vector<Slice>& slices, int channels, int64_t total, int64_t start, int64_t frames,
               int columns, std::vector<std::vector<Peak>>& out, bool summariesOnly, bool coarse) {
  out.resize(size_t(std::max(channels, 0)));
  std::vector<std::vector<Peak>*> outs;
  for (auto& o : out) outs.push_back(&o);
  if (channels > 0)
    summarizeChannels(slices, channels, total, start, frames, 0, channels, columns, outs.data(), summariesOnly, coarse);
}

}  // namespace audio
