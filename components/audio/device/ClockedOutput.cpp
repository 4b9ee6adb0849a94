/*
 * Pulls blocks from a RenderSource, hands them to deliver() and counts their frames, on a
 * clock-paced thread or, for a stepped device, inside advance(). start() calls begin() before
 * rendering and stop() calls end() after joining the thread, so deliver() finds the file open. The
 * file variant first writes a header with zero sizes, then rewrites it in place when stopped.
 */
#include "components/audio/device/ClockedOutput.h"

#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace audio {

namespace {
constexpr int kBlockMs = 10;
}

ClockedOutput::ClockedOutput(const AudioFormat& format) : format_(format) {
  buffer_.resize(size_t(kMaxBlockFrames) * std::max(1, format.channels));
}

ClockedOutput::~ClockedOutput() { stop(); }

bool ClockedOutput::start(RenderSource* source) {
  stop();
  source_ = source;
  rendered_ = 0;
  if (!begin()) return false;
  running_ = true;
  if (!stepped_) thread_ = std::thread([this] { run(); });
  return true;
}

void ClockedOutput::stop() {
  // Also returns here after a failed begin(), so end() runs once per successful start.
  if (!running_.exchange(false)) return;
  if (thread_.joinable()) thread_.join();
  end();
}

void ClockedOutput::renderBlock(int frames) {
  source_->render(buffer_.data(), frames);
  deliver(buffer_.data(), frames);
  rendered_.fetch_add(frames, std::memory_order_relaxed);
}

void ClockedOutput::run() {
  using clock = std::chrono::steady_clock;
  const int block = std::max(1, format_.sampleRate * kBlockMs / 1000);
  // Due times count from this one moment, so a late wake-up shortens the next sleep instead of
  // adding drift.
  const auto t0 = clock::now();
  int64_t frames = 0;
  while (running_.load(std::memory_order_relaxed)) {
    renderBlock(block);
    frames += block;
    // Sleep until the wall clock reaches the end of what has been rendered.
    const auto due = t0 + std::chrono::microseconds(frames * 1000000 / std::max(1, format_.sampleRate));
    std::this_thread::sleep_until(due);
  }
}

FileOutput::FileOutput(const AudioFormat& format, QString path, bool stepped)
    : ClockedOutput(format), path_(std::move(path)) {
  stepped_ = stepped;
}

// Stops here because in the base destructor the virtual end() would no longer reach FileOutput,
// leaving the header unfinished.
FileOutput::~FileOutput() { stop(); }

bool FileOutput::advance(int64_t frames) {
  if (!stepped_ || !file_.isOpen()) return false;
  while (frames > 0) {
    // 10000 frames become blocks of 4096, 4096 and 1808, which keeps within buffer_.
    const int chunk = int(std::min<int64_t>(frames, kMaxBlockFrames));
    renderBlock(chunk);
    frames -= chunk;
  }
  return true;
}

bool FileOutput::begin() {
  file_.setFileName(path_);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  dataBytes_ = 0;
  writeHeader(0);
  return true;
}

void FileOutput::deliver(const float* interleaved, int frames) {
  const qint64 bytes = qint64(frames) * format().channels * sizeof(float);
  if (file_.write(reinterpret_cast<const char*>(interleaved), bytes) == bytes) dataBytes_ += uint64_t(bytes);
}

void FileOutput::end() {
  if (!file_.isOpen()) return;
  file_.seek(0);
  // The cap leaves room for the 50 bytes writeHeader() adds, so the 32-bit RIFF size cannot wrap.
  writeHeader(uint32_t(std::min<uint64_t>(dataBytes_, 0xFFFFFFFFu - 64)));
  file_.close();
}

// WAVE_FORMAT_IEEE_FLOAT, 32 bits, with a fact chunk as readers expect for non-PCM data.
void FileOutput::writeHeader(uint32_t dataBytes) {
  const int ch = format().channels;
  const int rate = format().sampleRate;
  QByteArray h;
  auto u32 = [&h](uint32_t v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
  auto u16 = [&h](uint16_t v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
  h.append("RIFF");
  // Bytes after this field: "WAVE" 4, fmt chunk 8 + 18, fact chunk 8 + 4, data chunk header 8,
  // then the samples.
  u32(4 + 26 + 12 + 8 + dataBytes);
  h.append("WAVE");
  h.append("fmt ");
  u32(18);
  u16(3);
  u16(uint16_t(ch));
  u32(uint32_t(rate));
  u32(uint32_t(rate * ch * 4));
  u16(uint16_t(ch * 4));
  u16(32);
  u16(0);
  h.append("fact");
  u32(4);
  u32(dataBytes / uint32_t(std::max(1, ch * 4)));
  h.append("data");
  u32(dataBytes);
  file_.write(h);
}

}  // namespace audio
