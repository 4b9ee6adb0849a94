#include "components/audio/Decoder.h"

#include "components/audio/Codecs.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/Sndfile.h"
#include "components/audio/SplitDecode.h"
#include "platform/core/RegularFile.h"

#include <QFile>
#include <QtEndian>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace audio {
namespace {

constexpr int kMaxChannels = 64;
constexpr int kMaxRate = 1'000'000;
// Damaged packets in a row after which a stream counts as unreadable rather than damaged.
constexpr int kMaxErrorRun = 500;

// Containers we decode. Playlists and sequence demuxers (hls, concat, image2, …) are left out:
// a file must never make us open other files or the network.
constexpr const char* kFormatWhitelist =
    "wav,w64,rf64,mp3,ogg,asf,aac,mov,mp4,m4a,aiff,flac,au,matroska,webm,caf,amr,ac3,eac3,dts,wv,"
    "ape,mpc,mpc8,tta,avi,flv,mpeg,mpegts,voc,sox,xwma,wsaud,mp2,oma,truehd,smjpeg";

void setError(int* error, int code) {
  if (error) *error = code;
}

// A pipe, device, socket or folder is refused before anything reads from it (a pipe would block).
int fileProblem(const QString& path) {
  switch (platform::checkRegularFile(path)) {
    case platform::FileCheck::Missing: return FileMissing;
    case platform::FileCheck::NotRegular:
    case platform::FileCheck::Unreadable: return FileUnreadable;
    case platform::FileCheck::Regular: break;
  }
  return QFileInfo(path).size() == 0 ? FileCorrupt : Ok;
}

// Signatures of the containers we read, for headers too short for FFmpeg's own probes.
bool hasSoundSignature(const QByteArray& h) {
  auto at = [&](int pos, const char* magic) { return h.mid(pos, int(std::strlen(magic))) == magic; };
  static const QByteArray asfGuid = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
  return ((at(0, "RIFF") || at(0, "RIFX") || at(0, "RF64")) && at(8, "WAVE")) ||
         (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC"))) || at(0, ".snd") || at(0, "fLaC") ||
         at(0, "OggS") || at(0, "ID3") || at(4, "ftyp") || h.startsWith(asfGuid);
}

// Corrupt when the content looks like a sound file we know, unsupported when it looks like nothing.
int classifyFailure(const Codecs& av, const QString& path) {
  QFile f;
  if (!platform::openRegularFile(f, path)) return FileUnreadable;
  QByteArray head = f.read(64 * 1024);
  if (head.isEmpty()) return FileCorrupt;
  if (hasSoundSignature(head)) return FileCorrupt;
  head.append(QByteArray(AVPROBE_PADDING_SIZE, '\0'));
  AVProbeData pd{};
  pd.buf = reinterpret_cast<unsigned char*>(head.data());
  pd.buf_size = int(head.size() - AVPROBE_PADDING_SIZE);
  pd.filename = "";
  int score = 0;
  const AVInputFormat* fmt = av.av_probe_input_format2(&pd, 1, &score);
  return fmt && score > AVPROBE_SCORE_EXTENSION ? FileCorrupt : Unsupported;
}

// What the header of a RIFF WAV says about itself. FFmpeg quietly reads to the end of a file
// whose data chunk claims more than it holds, and reads a header that contradicts itself (A-law
// of 16 bits, a block size that is not channels × bytes per sample) as noise.
struct WavHeader {
  bool cutShort = false;     // the data chunk claims more bytes than the file holds
  bool contradicts = false;  // the format chunk cannot describe the samples that follow
};

WavHeader wavHeader(const QString& path) {
  WavHeader w;
  QFile f;
  if (!platform::openRegularFile(f, path)) return w;
  const QByteArray h = f.read(64 * 1024);
  if (h.size() < 12 || !h.startsWith("RIFF") || h.mid(8, 4) != "WAVE") return w;
  auto le16 = [&](qsizetype at) { return qFromLittleEndian<uint16_t>(h.constData() + at); };
  auto le32 = [&](qsizetype at) { return qFromLittleEndian<uint32_t>(h.constData() + at); };
  for (qsizetype at = 12; at + 8 <= h.size();) {
    const uint32_t size = le32(at + 4);
    if (h.mid(at, 4) == "fmt " && size >= 16 && at + 24 <= h.size()) {
      enum : uint16_t { Pcm = 1, Float = 3, ALaw = 6, MuLaw = 7, Extensible = 0xFFFE };
      const uint16_t tag = le16(at + 8), channels = le16(at + 10), align = le16(at + 20), bits = le16(at + 22);
      // Samples narrower than a whole byte count (12 bits) sit in the next whole byte count.
      const bool fixedSize = tag == Pcm || tag == Float || tag == ALaw || tag == MuLaw || tag == Extensible;
      if (fixedSize && (align != channels * ((bits + 7) / 8) || ((tag == ALaw || tag == MuLaw) && bits != 8)))
        w.contradicts = true;
    }
    // 0 and 0xFFFFFFFF are the sizes of streamed files that never came back to write them.
    if (h.mid(at, 4) == "data") {
      w.cutShort = size != 0 && size != 0xFFFFFFFFu && at + 8 + int64_t(size) > f.size();
      return w;
    }
    at += 8 + qsizetype(size) + (size & 1);
  }
  return w;
}

// FFmpeg steps over an Ogg page whose checksum fails and over garbage between pages without a
// word, and a damaged page can even end the stream early as if the file ended there; its length
// estimate then agrees with what was read. So the pages are walked once: every byte belongs to a
// whole page with a good checksum, and each stream's pages come in sequence.
bool oggPagesDamaged(const Codecs& av, const QString& path) {
  QFile f;
  if (!platform::openRegularFile(f, path)) return false;
  const AVCRC* crcTable = av.av_crc_get_table(AV_CRC_32_IEEE);
  std::map<uint32_t, uint32_t> nextSequence;
  QByteArray page;
  const int64_t size = f.size();
  for (int64_t at = 0; at < size;) {
    const QByteArray head = f.read(27);
    // A tag some writers append after the last page is not damage.
    if (head.startsWith("TAG") && size - at == 128) return false;
    if (head.size() < 27 || !head.startsWith("OggS") || head[4] != 0) return true;
    const QByteArray lacing = f.read(uchar(head[26]));
    if (lacing.size() != uchar(head[26])) return true;
    int body = 0;
    for (char l : lacing) body += uchar(l);
    page = head + lacing + f.read(body);
    if (page.size() != 27 + lacing.size() + body) return true;
    // FFmpeg's table gives the checksum with its bytes the other way round.
    const uint32_t stored = qFromBigEndian<uint32_t>(page.constData() + 22);
    std::memset(page.data() + 22, 0, 4);
    if (av.av_crc(crcTable, 0, reinterpret_cast<const uint8_t*>(page.constData()), size_t(page.size())) != stored)
      return true;
    const uint32_t serial = qFromLittleEndian<uint32_t>(page.constData() + 14);
    const uint32_t sequence = qFromLittleEndian<uint32_t>(page.constData() + 18);
    const auto seen = nextSequence.find(serial);
    if (seen != nextSequence.end() && seen->second != sequence) return true;
    nextSequence[serial] = sequence + 1;
    at += page.size();
  }
  return false;
}

PlainPcm16 identity(const QString& path) { return fileIdentity(path); }

// The cores this process may run on (a taskset narrows them), not all the machine has.
int usableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return int(std::thread::hardware_concurrency());
}

bool sameFile(const PlainPcm16& a, const PlainPcm16& b) {
  return a.size >= 0 && a.size == b.size && a.modified == b.modified && a.inode == b.inode && a.device == b.device;
}

int64_t clampFrames(int64_t v) { return v < 0 ? -1 : std::min<int64_t>(v, int64_t(1) << 40); }

// A 16-bit PCM WAV in its plain form, read straight from the file: the common case needs no
// codec library. open() takes only files that the codec path reads the same way (same samples,
// same stream facts, nothing damaged); anything else is left to it.
class PlainWavDecoder final : public Decoder {
public:
  ~PlainWavDecoder() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool open(const QString& path) {
    fd_ = platform::openRegularFile(path);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    uint8_t riff[12];
    if (!readAt(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || le32(riff + 4) == 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
      return false;
    int channels = 0, rate = 0;
    for (int64_t at = 12, chunks = 0; at + 8 <= st.st_size && chunks < kMaxChunks; ++chunks) {
      uint8_t head[8];
      if (!readAt(at, head, sizeof head)) return false;
      const uint32_t size = le32(head + 4);
      if (std::memcmp(head, "fmt ", 4) == 0) {
        uint8_t fmt[16];
        if (channels || size < sizeof fmt || !readAt(at + 8, fmt, sizeof fmt)) return false;
        channels = le16(fmt + 2);
        rate = int(std::min<uint32_t>(le32(fmt + 4), INT32_MAX));
        const bool plain = le16(fmt) == 1 && le16(fmt + 14) == 16 && channels >= 1 && channels <= kMaxChannels &&
                           rate >= 1 && rate <= kMaxRate && le16(fmt + 12) == 2 * channels &&
                           le32(fmt + 8) == uint32_t(rate) * 2 * uint32_t(channels);
        if (!plain) return false;
      } else if (std::memcmp(head, "data", 4) == 0) {
        // Before the format, empty, of a streamed length, cut short or ending in part of a frame:
        // the codec path decides what that is.
        if (!channels || size == 0 || size == 0xFFFFFFFFu || at + 8 + int64_t(size) > st.st_size ||
            size % (2 * channels) != 0)
          return false;
        offset_ = at + 8;
        info_.frames = size / (2 * channels);
        break;
      }
      at += 8 + int64_t(size) + (size & 1);
    }
    if (offset_ < 0) return false;
    info_.sampleRate = rate;
    info_.channels = channels;
    info_.codec = QStringLiteral("pcm_s16le");
    info_.container = QStringLiteral("wav");
    info_.bitsPerSample = 16;
    info_.bitRate = int64_t(rate) * channels * 16;
    path_ = path;
    opened_ = identity(path);
    return opened_.inode == uint64_t(st.st_ino) && opened_.device == uint64_t(st.st_dev);
  }

  const StreamInfo& info() const override { return info_; }

  int64_t read(float* out, int64_t frames) override {
    const int ch = info_.channels;
    frames = std::clamp<int64_t>(frames, 0, std::max<int64_t>(info_.frames - position_, 0));
    int64_t done = 0;
    while (done < frames) {
      const int64_t want = std::min(frames - done, kChunkFrames);
      buffer_.resize(size_t(want * ch));
      const size_t bytes = buffer_.size() * sizeof(int16_t);
      size_t got = 0;
      while (got < bytes) {
        const ssize_t n = ::pread(fd_, reinterpret_cast<char*>(buffer_.data()) + got, bytes - got,
                                  offset_ + position_ * 2 * ch + int64_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
      }
      const int64_t whole = int64_t(got) / (2 * ch);
      float* o = out + done * ch;
      for (int64_t i = 0; i < whole * ch; ++i) o[i] = float(buffer_[size_t(i)]) * (1.0f / 32768.0f);
      position_ += whole;
      done += whole;
      if (whole < want) {
        damaged_ = true;  // the file was cut short after it was opened
        break;
      }
    }
    return done;
  }

  bool seek(int64_t frame) override {
    position_ = std::max<int64_t>(0, frame);
    return true;
  }

  bool plainPcm16(PlainPcm16* run) const override {
    const PlainPcm16 now = identity(path_);
    if (now.size != opened_.size || now.modified != opened_.modified || now.inode != opened_.inode ||
        now.device != opened_.device)
      return false;
    *run = opened_;
    run->path = path_;
    run->offset = offset_;
    run->frames = info_.frames;
    return true;
  }

  bool damaged() const override { return damaged_; }

private:
  static constexpr int64_t kChunkFrames = 1 << 16;
  static constexpr int kMaxChunks = 1000;  // before the data; more is no file of ours
  static uint16_t le16(const uint8_t* p) { return qFromLittleEndian<uint16_t>(p); }
  static uint32_t le32(const uint8_t* p) { return qFromLittleEndian<uint32_t>(p); }
  bool readAt(int64_t at, uint8_t* out, size_t n) const { return ::pread(fd_, out, n, at) == ssize_t(n); }

  int fd_ = -1;
  QString path_;
  PlainPcm16 opened_;
  StreamInfo info_;
  int64_t offset_ = -1;
  int64_t position_ = 0;
  std::vector<int16_t> buffer_;
  bool damaged_ = false;
};

class FfmpegDecoder final : public Decoder {
public:
  ~FfmpegDecoder() override {
    if (!av_) return;
    av_->swr_free(&swr_);
    av_->av_frame_free(&frame_);
    av_->av_packet_free(&packet_);
    av_->avcodec_free_context(&codec_);
    av_->avformat_close_input(&format_);
  }

  // A file that fails anywhere here and looks like no sound format at all is unsupported.
  int open(const QString& path) {
    if (int p = fileProblem(path)) return p;
    // Without the codec libraries only the formats read here without them open.
    if (!(av_ = codecs(Codecs::Format | Codecs::Resample))) return Unsupported;
    int rc = openStreams(path);
    if (rc == Ok) {
      // Nothing decodable at all: a container whose declared codec contradicts its data, or a
      // file damaged from the start. An empty but sound file opens.
      const int first = decodeMore();
      if (first < 0 || (first == 0 && damaged_)) rc = FileCorrupt;
    }
    if (rc == FileCorrupt && classifyFailure(*av_, path) == Unsupported) rc = Unsupported;
    return rc;
  }

private:
  int openStreams(const QString& path) {
    path_ = path;
    opened_ = identity(path);
    if (openInput(*av_, path, &format_) < 0) return FileCorrupt;
    const AVCodec* codec = nullptr;
    stream_ = av_->av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ == AVERROR_DECODER_NOT_FOUND || stream_ == AVERROR_STREAM_NOT_FOUND) return Unsupported;
    if (stream_ < 0 || !codec) return FileCorrupt;
    for (unsigned i = 0; i < format_->nb_streams; ++i)
      if (int(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
    AVStream* st = format_->streams[stream_];
    if (int e = openCodec(codec, st)) return e;
    fillInfo(st);
    if (info_.container == QLatin1String("wav")) {
      const WavHeader wav = wavHeader(path);
      if (wav.contradicts) return FileCorrupt;
      if (wav.cutShort) damaged_ = true;
    }
    packet_ = av_->av_packet_alloc();
    frame_ = av_->av_frame_alloc();
    if (!packet_ || !frame_) return FileUnreadable;
    return Ok;
  }

public:
  const StreamInfo& info() const override { return info_; }

  bool plainPcm16(PlainPcm16* run) const override {
    const bool plain = codec_->codec_id == AV_CODEC_ID_PCM_S16LE &&
                       (info_.container == "wav" || info_.container == "w64") && firstPacketPos_ >= 0 &&
                       info_.frames >= 0;
    const PlainPcm16 now = identity(path_);
    if (!plain || opened_.size < 0 || now.size != opened_.size || now.modified != opened_.modified ||
        now.inode != opened_.inode || now.device != opened_.device)
      return false;
    // Never past the end of the file, whatever the header says.
    const int64_t inFile = (opened_.size - firstPacketPos_) / (2 * info_.channels);
    *run = opened_;
    run->path = path_;
    run->offset = firstPacketPos_;
    run->frames = std::clamp<int64_t>(info_.frames, 0, std::max<int64_t>(inFile, 0));
    if (run->frames < info_.frames) damaged_ = true;  // the header promises more than the file holds
    return true;
  }

  bool damaged() const override { return damaged_ || (split_ && split_->damaged()); }

  int decodeOnThreads(int threads, bool pcm16) override {
    if (split_ || splitEnded_) return plan_.threads;
    if (threads <= 0) threads = std::clamp(usableCores(), 1, 8);
    // Only a stream read from its very start, before anything was taken from it.
    if (position_ != 0 || seeked_ || eof_ || damaged_) return 1;
    plan_ = SplitDecode::plan(codec_->codec->name, info_, threads);
    plan_.pcm16 = pcm16;
    if (plan_.threads >= 2) split_ = SplitDecode::start(*av_, path_, opened_, stream_, info_, plan_);
    return split_ ? plan_.threads : 1;
  }

  int64_t readPcm16(int16_t* out, int64_t frames) override {
    if (split_ && plan_.pcm16) {
      const int64_t n = readSplit(nullptr, out, frames);
      if (n != SplitDecode::Redo) return n;
    }
    return Decoder::readPcm16(out, frames);
  }

  int64_t read(float* out, int64_t frames) override {
    // Floats asked of 16-bit pieces: one thread takes over where they end.
    if (split_) {
      const int64_t n = readSplit(out, nullptr, frames);
      if (n != SplitDecode::Redo) return n;
    }
    int64_t done = 0;
    const int ch = info_.channels;
    while (done < frames) {
      if (pendingPos_ >= pendingFrames()) {
        // A frame that fits goes straight into the caller's buffer, not through pending_.
        direct_ = out + done * ch;
        directRoom_ = frames - done;
        int r = decodeMore();
        direct_ = nullptr;
        done += directGot_;
        directGot_ = 0;
        if (r < 0) return done ? done : r;
        if (r == 0) break;
        continue;
      }
      int64_t n = std::min(frames - done, pendingFrames() - pendingPos_);
      std::memcpy(out + done * ch, pending_.data() + pendingPos_ * ch, size_t(n * ch) * sizeof(float));
      pendingPos_ += n;
      done += n;
    }
    position_ += done;
    return done;
  }

  bool seek(int64_t frame) override {
    if (split_) {
      // The one-thread decoder still stands where open() left it.
      split_.reset();
      position_ = 0;
      plan_.threads = 1;
    }
    frame = std::max<int64_t>(0, frame);
    AVStream* st = format_->streams[stream_];
    int64_t ts = av_->av_rescale_q(frame, AVRational{1, info_.sampleRate}, st->time_base);
    if (st->start_time != AV_NOPTS_VALUE) ts += st->start_time;
    if (av_->av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_->av_seek_frame(format_, stream_, st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time,
                           AVSEEK_FLAG_BACKWARD) < 0)
      return false;
    av_->avcodec_flush_buffers(codec_);
    pending_.clear();
    pendingPos_ = 0;
    flushed_ = eof_ = false;
    seeked_ = true;
    seekTarget_ = frame;
    if (firstPacketPos_ == -2) firstPacketPos_ = -1;
    decodedPos_ = -1;
    position_ = frame;
    return true;
  }

private:
  // Samples of the split road; Redo once the rest is this decoder's own, which then stands
  // where the split stopped.
  int64_t readSplit(float* out, int16_t* pcm, int64_t frames) {
    const int64_t n = !pcm && plan_.pcm16 ? SplitDecode::Redo : pcm ? split_->readPcm16(pcm, frames) : split_->read(out, frames);
    if (n > 0) {
      position_ += n;
      return n;
    }
    const bool failed = split_->damaged();
    const int64_t joined = split_->delivered();
    split_.reset();
    splitEnded_ = true;
    if (n == 0) {
      // The end, judged as one thread judges it.
      if (failed) damaged_ = true;
      eof_ = true;
      delivered_ = joined;
      checkLength();
      return sameFile(identity(path_), opened_) ? 0 : int64_t(FileUnreadable);
    }
    // One thread again from the start, up to what was joined: never from another version.
    plan_.threads = 1;
    if (!sameFile(identity(path_), opened_)) return FileUnreadable;
    std::vector<float> scratch(size_t(SplitDecode::kSkipFrames) * info_.channels);
    position_ = 0;
    for (int64_t left = joined; left > 0;) {
      const int64_t got = read(scratch.data(), std::min<int64_t>(left, SplitDecode::kSkipFrames));
      if (got <= 0) return got < 0 ? got : FileUnreadable;
      left -= got;
    }
    return SplitDecode::Redo;
  }

  int openCodec(const AVCodec* codec, AVStream* st) {
    codec_ = av_->avcodec_alloc_context3(codec);
    if (!codec_ || av_->avcodec_parameters_to_context(codec_, st->codecpar) < 0) return FileUnreadable;
    codec_->thread_count = 1;
    checkFrames(codec_);
    if (av_->avcodec_open2(codec_, codec, nullptr) < 0) return Unsupported;
    int rate = codec_->sample_rate, ch = codec_->ch_layout.nb_channels;
    if (rate <= 0 || rate > kMaxRate || ch <= 0 || ch > kMaxChannels) return FileCorrupt;
    return Ok;
  }

  void fillInfo(AVStream* st) {
    info_.sampleRate = codec_->sample_rate;
    info_.channels = codec_->ch_layout.nb_channels;
    info_.codec = QString::fromLatin1(av_->avcodec_get_name(st->codecpar->codec_id));
    info_.container = QString::fromLatin1(format_->iformat->name).section(',', 0, 0);
    info_.bitsPerSample = st->codecpar->bits_per_raw_sample ? st->codecpar->bits_per_raw_sample
                                                           : st->codecpar->bits_per_coded_sample;
    if (!av_->av_get_exact_bits_per_sample(st->codecpar->codec_id)) info_.bitsPerSample = 0;
    info_.bitRate = st->codecpar->bit_rate ? st->codecpar->bit_rate : format_->bit_rate;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
      info_.frames = clampFrames(av_->av_rescale_q(st->duration, st->time_base, AVRational{1, info_.sampleRate}));
    else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
      info_.frames = clampFrames(av_->av_rescale(format_->duration, info_.sampleRate, AV_TIME_BASE));
  }

  int64_t pendingFrames() const { return int64_t(pending_.size()) / info_.channels; }

  // 1 = more samples pending, 0 = end of stream, < 0 = error.
  int decodeMore() {
    for (;;) {
      if (eof_) return 0;
      int rc = av_->avcodec_receive_frame(codec_, frame_);
      if (rc == 0) {
        errorRun_ = 0;
        bool ok = convertFrame();
        av_->av_frame_unref(frame_);
        if (!ok) return FileCorrupt;
        if (pendingPos_ < pendingFrames() || directGot_ > 0) return 1;
        continue;
      }
      if (rc == AVERROR_EOF) {
        eof_ = true;
        checkLength();
        return 0;
      }
      // A damaged stretch is skipped; what decodes before and after it is kept.
      if (rc != AVERROR(EAGAIN) && !noteDamage()) eof_ = true;
      if (eof_) return 0;
      feedPacket();
    }
  }

  void feedPacket() {
    if (flushed_) {
      eof_ = true;
      return;
    }
    for (;;) {
      int rc = av_->av_read_frame(format_, packet_);
      if (rc < 0) {
        // Anything but a clean end means the container broke off (cut short or garbled).
        if (rc != AVERROR_EOF) damaged_ = true;
        av_->avcodec_send_packet(codec_, nullptr);
        flushed_ = true;
        return;
      }
      bool ours = packet_->stream_index == stream_;
      if (ours && firstPacketPos_ == -2) firstPacketPos_ = packet_->pos;
      // A damaged packet is skipped rather than ending the file.
      if (ours) {
        const int sent = av_->avcodec_send_packet(codec_, packet_);
        if (sent < 0 && sent != AVERROR(EAGAIN) && !noteDamage()) eof_ = true;
      }
      av_->av_packet_unref(packet_);
      if (ours) return;
    }
  }

  // Counts a damaged packet; false once too many came in a row to call the rest readable.
  bool noteDamage() {
    damaged_ = true;
    return ++errorRun_ <= kMaxErrorRun;
  }

  // At the end: fewer frames than the container declares means the data stopped early. Codecs
  // may pad or trim a little at either end, so only a clear shortfall counts.
  void checkLength() {
    if (seeked_) return;
    if (!damaged_ && info_.container == QLatin1String("ogg") && oggPagesDamaged(*av_, path_)) damaged_ = true;
    if (info_.frames <= 0) return;
    const int64_t slack = std::max<int64_t>(4096, info_.frames / 200);
    if (delivered_ + slack < info_.frames) damaged_ = true;
  }

  bool ensureResampler() {
    if (swr_ && frame_->format == swrFormat_ && frame_->ch_layout.nb_channels == swrChannels_) return true;
    av_->swr_free(&swr_);
    AVChannelLayout outLayout{};
    av_->av_channel_layout_default(&outLayout, info_.channels);
    AVChannelLayout inLayout{};
    if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame_->ch_layout.nb_channels == 0)
      av_->av_channel_layout_default(&inLayout, frame_->ch_layout.nb_channels ? frame_->ch_layout.nb_channels
                                                                         : info_.channels);
    else
      av_->av_channel_layout_copy(&inLayout, &frame_->ch_layout);
    int rc = av_->swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_FLT, info_.sampleRate, &inLayout,
                                      AVSampleFormat(frame_->format), frame_->sample_rate, 0, nullptr);
    av_->av_channel_layout_uninit(&inLayout);
    av_->av_channel_layout_uninit(&outLayout);
    if (rc < 0 || av_->swr_init(swr_) < 0) return false;
    swrFormat_ = frame_->format;
    swrChannels_ = frame_->ch_layout.nb_channels;
    return true;
  }

  bool convertFrame() {
    if (frame_->nb_samples <= 0) return true;
    if (frame_->sample_rate <= 0) frame_->sample_rate = info_.sampleRate;
    if (!ensureResampler()) return false;
    const int ch = info_.channels;
    int capacity = av_->swr_get_out_samples(swr_, frame_->nb_samples);
    if (capacity <= 0) return true;
    if (direct_ && seekTarget_ < 0 && capacity <= directRoom_) {
      uint8_t* outPtr = reinterpret_cast<uint8_t*>(direct_);
      int got = av_->swr_convert(swr_, &outPtr, capacity, const_cast<const uint8_t**>(frame_->extended_data),
                                 frame_->nb_samples);
      if (got < 0) return false;
      delivered_ += got;
      directGot_ = got;
      pending_.clear();
      pendingPos_ = 0;
      return true;
    }
    pending_.resize(size_t(capacity) * ch);
    uint8_t* outPtr = reinterpret_cast<uint8_t*>(pending_.data());
    int got = av_->swr_convert(swr_, &outPtr, capacity, const_cast<const uint8_t**>(frame_->extended_data),
                               frame_->nb_samples);
    if (got < 0) return false;
    delivered_ += got;
    pending_.resize(size_t(got) * ch);
    pendingPos_ = 0;
    dropBeforeSeekTarget();
    return true;
  }

  // After a seek the demuxer lands on or before the target; the frames before it are dropped.
  void dropBeforeSeekTarget() {
    if (seekTarget_ < 0) return;
    if (decodedPos_ < 0) {
      AVStream* st = format_->streams[stream_];
      int64_t pts = frame_->best_effort_timestamp;
      if (pts == AV_NOPTS_VALUE) {
        decodedPos_ = seekTarget_;  // no timing: take the seek as exact
      } else {
        if (st->start_time != AV_NOPTS_VALUE) pts -= st->start_time;
        decodedPos_ = av_->av_rescale_q(pts, st->time_base, AVRational{1, info_.sampleRate});
      }
    }
    int64_t skip = std::clamp<int64_t>(seekTarget_ - decodedPos_, 0, pendingFrames());
    decodedPos_ += pendingFrames();
    pendingPos_ = skip;
    if (decodedPos_ >= seekTarget_) seekTarget_ = -1;
  }

  const Codecs* av_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  QString path_;
  PlainPcm16 opened_;  // the file as it was at open
  int64_t firstPacketPos_ = -2;  // -2 = no packet read yet, -1 = unknown
  int swrFormat_ = -1;
  int swrChannels_ = 0;
  StreamInfo info_;
  std::vector<float> pending_;
  float* direct_ = nullptr;  // the caller's buffer while read() decodes into it
  int64_t directRoom_ = 0, directGot_ = 0;
  int64_t pendingPos_ = 0;
  int64_t position_ = 0;
  int64_t seekTarget_ = -1;
  int64_t decodedPos_ = -1;
  bool flushed_ = false;
  bool eof_ = false;
  bool seeked_ = false;
  mutable bool damaged_ = false;
  int errorRun_ = 0;
  int64_t delivered_ = 0;
  SplitDecode::Plan plan_;
  std::unique_ptr<SplitDecode> split_;
  bool splitEnded_ = false;
};

}  // namespace

int openInput(const Codecs& av, const QString& path, AVFormatContext** format) {
  AVDictionary* opts = nullptr;
  av.av_dict_set(&opts, "protocol_whitelist", "file", 0);
  av.av_dict_set(&opts, "format_whitelist", kFormatWhitelist, 0);
  // "file:" keeps a name such as "x:y|z" or "pipe:1" an ordinary file name.
  QByteArray url = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath());
  int rc = av.avformat_open_input(format, url.constData(), nullptr, &opts);
  av.av_dict_free(&opts);
  if (rc < 0) return rc;
  return std::min(av.avformat_find_stream_info(*format, nullptr), 0);
}

PlainPcm16 fileIdentity(const QString& path) {
  PlainPcm16 id;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

namespace {

// Headerless samples through libsndfile, from a file or from memory (virtual I/O).
class RawDecoder final : public Decoder {
public:
  ~RawDecoder() override {
    if (file_) sf_->close(file_);
  }

  int open(const QString& path, const QByteArray* bytes, int format, bool bigEndian, int rate, int channels) {
    if (format < 0 || format >= RawFormatCount || rate <= 0 || rate > kMaxRate || channels < 1 || channels > 2 ||
        (format == RawVox && channels != 1))
      return BadArgument;
    if (!(sf_ = sndfile())) return Unsupported;
    SF_INFO sfinfo{};
    sfinfo.samplerate = rate;
    sfinfo.channels = channels;
    sfinfo.format = SF_FORMAT_RAW | subFormat(format) | (bigEndian ? SF_ENDIAN_BIG : SF_ENDIAN_LITTLE);
    if (bytes) {
      if (bytes->isEmpty()) return FileCorrupt;
      memory_ = *bytes;
      file_ = sf_->open_virtual(&io_, SFM_READ, &sfinfo, this);
    } else {
      if (int p = fileProblem(path)) return p;
      file_ = sf_->open(QFile::encodeName(path).constData(), SFM_READ, &sfinfo);
    }
    if (!file_) return FileUnreadable;
    if (sfinfo.frames <= 0) return FileCorrupt;
    vox_ = format == RawVox;
    info_.sampleRate = rate;
    info_.channels = channels;
    info_.frames = sfinfo.frames;
    info_.codec = QString::fromLatin1(codecName(format, bigEndian));
    info_.container = QStringLiteral("raw");
    info_.bitsPerSample = bitsOf(format);
    info_.bitRate = int64_t(rate) * channels * info_.bitsPerSample;
    return Ok;
  }

  const StreamInfo& info() const override { return info_; }
  // VOX: the codec may hand back an odd count rounded up to a pair; only pairs are asked for.
  int64_t read(float* out, int64_t frames) override {
    if (!vox_ || frames >= 2) return sf_->readf_float(file_, out, vox_ ? frames / 2 * 2 : frames);
    if (frames <= 0) return 0;
    float pair[2] = {0, 0};
    int64_t n = sf_->readf_float(file_, pair, 1);
    out[0] = pair[0];
    return std::min<int64_t>(n, 1);
  }
  bool seek(int64_t frame) override {
    frame = std::clamp<int64_t>(frame, 0, info_.frames);
    return sf_->seek(file_, frame, SEEK_SET) >= 0;
  }

private:
  static int subFormat(int format) {
    static const int formats[] = {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                  SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,  SF_FORMAT_ULAW,   SF_FORMAT_ALAW,
                                  SF_FORMAT_VOX_ADPCM};
    return formats[format];
  }
  static int bitsOf(int format) {
    static const int bits[] = {8, 8, 16, 24, 32, 32, 8, 8, 4};
    return bits[format];
  }
  static const char* codecName(int format, bool bigEndian) {
    static const char* little[] = {"pcm_u8",    "pcm_s8",    "pcm_s16le", "pcm_s24le", "pcm_s32le",
                                   "pcm_f32le", "pcm_mulaw", "pcm_alaw",  "adpcm_vox"};
    static const char* big[] = {"pcm_u8",    "pcm_s8",    "pcm_s16be", "pcm_s24be", "pcm_s32be",
                                "pcm_f32be", "pcm_mulaw", "pcm_alaw",  "adpcm_vox"};
    return bigEndian ? big[format] : little[format];
  }

  // libsndfile's virtual I/O over memory_.
  static RawDecoder* self(void* user) { return static_cast<RawDecoder*>(user); }
  static sf_count_t length(void* user) { return self(user)->memory_.size(); }
  static sf_count_t seekTo(sf_count_t offset, int whence, void* user) {
    RawDecoder* d = self(user);
    const sf_count_t base = whence == SEEK_CUR ? d->position_ : whence == SEEK_END ? d->memory_.size() : 0;
    d->position_ = std::clamp<sf_count_t>(base + offset, 0, d->memory_.size());
    return d->position_;
  }
  static sf_count_t readBytes(void* out, sf_count_t count, void* user) {
    RawDecoder* d = self(user);
    const sf_count_t n = std::clamp<sf_count_t>(d->memory_.size() - d->position_, 0, count);
    std::memcpy(out, d->memory_.constData() + d->position_, size_t(n));
    d->position_ += n;
    return n;
  }
  static sf_count_t writeBytes(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t tell(void* user) { return self(user)->position_; }

  SF_VIRTUAL_IO io_{&RawDecoder::length, &RawDecoder::seekTo, &RawDecoder::readBytes, &RawDecoder::writeBytes,
                    &RawDecoder::tell};
  QByteArray memory_;
  sf_count_t position_ = 0;
  const Sndfile* sf_ = nullptr;
  SNDFILE* file_ = nullptr;
  StreamInfo info_;
  bool vox_ = false;
};

}  // namespace

int64_t Decoder::readPcm16(int16_t* out, int64_t frames) {
  std::vector<float> buf(size_t(std::clamp<int64_t>(frames, 0, 65536)) * std::max(info().channels, 1));
  const int64_t n = read(buf.data(), std::clamp<int64_t>(frames, 0, 65536));
  if (n > 0) toPcm16(buf.data(), out, n * info().channels);
  return n;
}

std::unique_ptr<Decoder> Decoder::open(const QString& path, int* error) {
  if (fileProblem(path) == Ok) {
    auto plain = std::make_unique<PlainWavDecoder>();
    if (plain->open(path)) {
      setError(error, Ok);
      return plain;
    }
  }
  auto d = std::make_unique<FfmpegDecoder>();
  int rc = d->open(path);
  setError(error, rc);
  if (rc != Ok) return nullptr;
  return d;
}

std::unique_ptr<Decoder> Decoder::openVox(const QString& path, int sampleRate, int* error) {
  return openRaw(path, RawVox, false, sampleRate, 1, error);
}

std::unique_ptr<Decoder> Decoder::openRaw(const QString& path, int format, bool bigEndian, int sampleRate,
                                          int channels, int* error) {
  auto d = std::make_unique<RawDecoder>();
  int rc = d->open(path, nullptr, format, bigEndian, sampleRate, channels);
  setError(error, rc);
  if (rc != Ok) return nullptr;
  return d;
}

std::unique_ptr<Decoder> Decoder::openRawMemory(const QByteArray& bytes, int format, bool bigEndian, int sampleRate,
                                                int channels, int* error) {
  auto d = std::make_unique<RawDecoder>();
  int rc = d->open(QString(), &bytes, format, bigEndian, sampleRate, channels);
  setError(error, rc);
  if (rc != Ok) return nullptr;
  return d;
}

}  // namespace audio
