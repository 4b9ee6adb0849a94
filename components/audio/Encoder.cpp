/*
 * Encodes interleaved float samples into an audio file, with one sink class per way of writing: a
 * plain WAV writer, libsndfile for VOX and for the PCM-family containers, and FFmpeg for the
 * compressed kinds. resolveEncodeSettings first turns a request into a rate, channel count and bit
 * rate for the chosen kind, and openSink then picks the sink. In a whole-file run, pump pulls
 * blocks from the source, sends them through a FormatConverter and writes them to the sink, and
 * finish must follow to complete the file. encodeFile does this on a temporary behind
 * writeAtomically, while StreamEncoder::create hands the open sink to the caller for live writing.
 */
#include "components/audio/Encoder.h"

#include "components/audio/Codecs.h"
#include "components/audio/FormatConverter.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/Sndfile.h"
#include "components/audio/WavWriter.h"
#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace audio {
namespace {

// Source frames asked for per turn of pump, which also sizes its input buffer.
constexpr int64_t kChunkFrames = 32768;

// ---- sinks: one per way of writing a file ----

using Sink = StreamEncoder;

// Writes 8-bit unsigned or 16-bit WAV without libsndfile; openSink sends every other WAV coding to
// SndfileSink.
class WavSink final : public Sink {
public:
  WavSink(int channels, int bits) : channels_(channels), bits_(bits) {}
  int open(const QString& path, int rate, bool live) {
    return out_.open(path, rate, channels_, bits_, live) ? Ok : failure();
  }
  int write(const float* in, int64_t frames) override {
    const int64_t n = frames * channels_;
    if (bits_ == 8) {
      bytes_.resize(size_t(n));
      // Maps -1..1 onto unsigned bytes centred on 128: 0.0 gives 128, 0.5 gives 192 and -1.0 gives
      // 0. Full scale 1.0 gives 256, so the clamp to 255 is what keeps it from wrapping round to
      // 0.
      for (int64_t i = 0; i < n; ++i) bytes_[i] = uint8_t(std::clamp(std::lrint(in[i] * 128.0f) + 128, 0L, 255L));
      return out_.write(bytes_.data(), bytes_.size()) ? Ok : failure();
    }
    pcm_.resize(size_t(n));
    toPcm16(in, pcm_.data(), n);
    return out_.write(pcm_.data(), pcm_.size() * sizeof(int16_t)) ? Ok : failure();
  }
  int write(const int16_t* in, int64_t frames, int channels) override {
    // 16-bit samples in the file's own layout go straight to the writer, without the trip through
    // float. For 8-bit output the base class converts to float and comes back through the other
    // write.
    if (bits_ != 16 || channels != channels_) return Sink::write(in, frames, channels);
    return out_.write(in, size_t(frames * channels_) * sizeof(int16_t)) ? Ok : failure();
  }
  int finish() override {
    // Read before close so that the first cause of trouble, such as an earlier failed write, is
    // reported in preference to whatever close adds.
    const int before = out_.error();
    return out_.close() ? Ok : before != Ok ? before : failure();
  }
  WavWriter& writer() { return out_; }

private:
  // Falls back to WriteFailed when the writer has no error noted, so a refused call can't be
  // returned as Ok.
  int failure() const { return out_.error() != Ok ? out_.error() : WriteFailed; }
  WavWriter out_;
  int channels_, bits_;
  std::vector<uint8_t> bytes_;
  std::vector<int16_t> pcm_;
};

// Writes headerless VOX ADPCM through libsndfile, in mono; resolveEncodeSettings sets the channel
// count to 1 to match.
class VoxSink final : public Sink {
public:
  ~VoxSink() override {
    // Closes the file of a sink that was dropped before finish; finish clears file_, so it isn't
    // closed twice.
    if (file_) sf_->close(file_);
  }
  int open(const QString& path, int rate) {
    if (!(sf_ = sndfile())) return Unsupported;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM;
    file_ = sf_->open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    return file_ ? Ok : WriteFailed;
  }
  // The codec packs two samples a byte and writes an odd count rounded up, reading past the
  // end; so only pairs go in, and the odd last sample goes in padded.
  int write(const float* in, int64_t frames) override {
    pending_.insert(pending_.end(), in, in + frames);
    // Rounds down to an even count, and the odd sample waits in pending_ for the next call. With 5
    // samples, 4 are written and 1 stays; 3 more then make 4, and all of them go out.
    const int64_t pairs = int64_t(pending_.size()) / 2 * 2;
    if (pairs > 0 && sf_->writef_float(file_, pending_.data(), pairs) < pairs) return WriteFailed;
    pending_.erase(pending_.begin(), pending_.begin() + pairs);
    return Ok;
  }
  int finish() override {
    if (!pending_.empty()) {
      // The zero is there for the codec to read as the second half of the last byte. The count
      // passed on stays 1, as only one real sample is left.
      pending_.push_back(0.f);
      if (sf_->writef_float(file_, pending_.data(), 1) < 1) return WriteFailed;
    }
    sf_->write_sync(file_);
    int rc = sf_->close(file_);
    file_ = nullptr;
    return rc == 0 ? Ok : WriteFailed;
  }

private:
  const Sndfile* sf_ = nullptr;
  SNDFILE* file_ = nullptr;
  std::vector<float> pending_;
};

// WAV of 24 or 32 bits or float, AIFF and AU, through libsndfile.
class SndfileSink final : public Sink {
public:
  ~SndfileSink() override {
    if (file_) sf_->close(file_);
  }
  // `streaming`: the header is rewritten after every write, so the file is valid at any moment.
  int open(const QString& path, const EncodeSettings& s, bool streaming) {
    if (!(sf_ = sndfile())) return Unsupported;
    SF_INFO info = infoOf(s);
    if (!sf_->format_check(&info)) return BadArgument;
    // The path is turned into the file system's own encoding; the temporary byte array lives until
    // the call has returned.
    file_ = sf_->open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file_) return WriteFailed;
    sf_->command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);  // full scale clips, never wraps
    if (streaming) sf_->command(file_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return Ok;
  }
  int write(const float* in, int64_t frames) override {
    // The first failure sticks: later writes return the same code without touching the file again.
    if (failed_ != Ok) return failed_;
    // libsndfile's short count doesn't say why a write fell short, so errno is consulted. It is
    // cleared first, or a value left by some earlier call could pass for a full disk.
    errno = 0;
    if (sf_->writef_float(file_, in, frames) == frames) return Ok;
    return failed_ = errno == ENOSPC || errno == EFBIG || errno == EDQUOT ? DiskFull : WriteFailed;
  }
  // Shared with resolveEncodeSettings, which tests candidate settings with it, so the format
  // checked there is the same one that open asks for.
  static SF_INFO infoOf(const EncodeSettings& s) {
    SF_INFO info{};
    info.samplerate = s.sampleRate;
    info.channels = s.channels;
    info.format = containerOf(s.kind) | sampleFormatOf(s);
    return info;
  }
  int finish() override {
    sf_->write_sync(file_);
    int rc = sf_->close(file_);
    file_ = nullptr;
    return rc == 0 ? Ok : WriteFailed;
  }

private:
  static int containerOf(FileKind kind) {
    switch (kind) {
      case FileKind::Aiff: return SF_FORMAT_AIFF;
      case FileKind::Au: return SF_FORMAT_AU;
      case FileKind::Paf: return SF_FORMAT_PAF;
      case FileKind::Svx: return SF_FORMAT_SVX;
      case FileKind::Ircam: return SF_FORMAT_IRCAM;
      case FileKind::Voc: return SF_FORMAT_VOC;
      case FileKind::W64: return SF_FORMAT_W64;
      case FileKind::Pvf: return SF_FORMAT_PVF;
      case FileKind::Caf: return SF_FORMAT_CAF;
      case FileKind::Raw: return SF_FORMAT_RAW;
      case FileKind::Flac: return SF_FORMAT_FLAC;
      default: return SF_FORMAT_WAV;
    }
  }
  // A coding other than Linear decides the format alone; floatSamples and bits count only for
  // Linear. So mu-law with bits set to 24 is still written as mu-law.
  static int sampleFormatOf(const EncodeSettings& s) {
    switch (s.coding) {
      case SampleCoding::Unsigned8: return SF_FORMAT_PCM_U8;
      case SampleCoding::Signed8: return SF_FORMAT_PCM_S8;
      case SampleCoding::ULaw: return SF_FORMAT_ULAW;
      case SampleCoding::ALaw: return SF_FORMAT_ALAW;
      case SampleCoding::ImaAdpcm: return SF_FORMAT_IMA_ADPCM;
      case SampleCoding::MsAdpcm: return SF_FORMAT_MS_ADPCM;
      case SampleCoding::Linear: break;
    }
    if (s.floatSamples) return SF_FORMAT_FLOAT;
    switch (s.bits) {
      // 8-bit PCM is unsigned in WAV but signed in the other containers written here, unless the
      // coding names one or the other.
      case 8: return s.kind == FileKind::Wav ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8;
      case 24: return SF_FORMAT_PCM_24;
      case 32: return SF_FORMAT_PCM_32;
      default: return SF_FORMAT_PCM_16;
    }
  }
  const Sndfile* sf_ = nullptr;
  SNDFILE* file_ = nullptr;
  int failed_ = Ok;
};

// Wav is absent because its sink depends on the sample format as well as the kind; openSink
// decides that case.
bool isSndfileKind(FileKind kind) {
  switch (kind) {
    case FileKind::Aiff: case FileKind::Au: case FileKind::Paf: case FileKind::Svx: case FileKind::Ircam:
    case FileKind::Voc: case FileKind::W64: case FileKind::Pvf: case FileKind::Caf: case FileKind::Raw:
    case FileKind::Flac:
      return true;
    default:
      return false;
  }
}

struct CodecChoice {
  const char* encoder;
  const char* muxer;
};

// Encoder and muxer are looked up by these FFmpeg names. An encoder the installed libraries lack
// makes FfmpegSink::open return Unsupported.
CodecChoice codecFor(FileKind kind) {
  switch (kind) {
    case FileKind::Mp3: return {"libmp3lame", "mp3"};
    case FileKind::Mp2: return {"mp2", "mp2"};
    case FileKind::Ogg: return {"libvorbis", "ogg"};
    case FileKind::Wma: return {"wmav2", "asf"};
    case FileKind::M4a: return {"aac", "mp4"};
    default: return {nullptr, nullptr};
  }
}

// The file under a streaming encoder: appends that the disk refuses are cut back to the end of
// the last whole write. With one flush per packet (and a buffer larger than any packet or
// page) every write is a whole frame or page.
class FdOutput {
public:
  static constexpr int kBufferBytes = 256 * 1024;
  ~FdOutput() {
    if (fd_ >= 0) ::close(fd_);
  }
  int open(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ >= 0 ? Ok : WriteFailed;
  }
  AVIOContext* context(const Codecs& av) {
    auto* buf = static_cast<unsigned char*>(av.av_malloc(kBufferBytes));
    // `this` goes in as the callbacks' opaque pointer, so the object must stay at its address as
    // long as the context lives; FfmpegSink holds it by unique_ptr. The buffer belongs to the
    // context from here on.
    return buf ? av.avio_alloc_context(buf, kBufferBytes, 1, this, nullptr, &FdOutput::writePacket, &FdOutput::seek)
               : nullptr;
  }
  int error() const { return error_; }
  // fd_ is cleared even when close fails, so the destructor can't close the same number again
  // after it may have been reused.
  bool close() {
    const bool ok = fd_ >= 0 && ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

private:
  static int writePacket(void* opaque, uint8_t* buf, int size) { return static_cast<FdOutput*>(opaque)->put(buf, size); }
  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<FdOutput*>(opaque);
    // A size query answers from end_ and must not move the file position.
    if (whence & AVSEEK_SIZE) return self->end_;
    // AVSEEK_FORCE is FFmpeg's own flag, unknown to lseek, so it is masked out of whence.
    const off_t at = ::lseek(self->fd_, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
  }
  int put(const uint8_t* buf, int size) {
    // After one refusal nothing more is written, so no later packet can land behind the point
    // where the file was cut.
    if (error_ != Ok) return AVERROR(EIO);
    // The starting offset is kept because a write may go through in parts; refuse needs it to undo
    // the parts already on disk.
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    size_t left = size_t(size);
    for (const uint8_t* p = buf; left > 0;) {
      ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      // A write of 0 bytes makes no progress and sets no errno, so it is treated as a full disk
      // instead of being tried for ever.
      if (n <= 0) return refuse(at, n == 0 ? ENOSPC : errno);
      p += n;
      left -= size_t(n);
    }
    // The maximum matters when a muxer seeks back to rewrite earlier bytes: that must not shrink
    // the known end of the file.
    end_ = std::max<int64_t>(end_, int64_t(at) + size);
    return size;
  }
  int refuse(off_t at, int err) {
    error_ = err == ENOSPC || err == EFBIG || err == EDQUOT ? DiskFull : WriteFailed;
    // Cuts only appends. If the file ends at 1000 and 150 of 400 new bytes get through, it goes
    // back to 1000. A failed rewrite before end_ is left alone, since truncating there would drop
    // good data behind it.
    if (at >= end_ && ::ftruncate(fd_, at) == 0) ::lseek(fd_, at, SEEK_SET);
    return AVERROR(err);
  }
  int fd_ = -1;
  int64_t end_ = 0;
  int error_ = Ok;
};

// Encodes through FFmpeg: samples are converted to the encoder's format, gathered in a FIFO, cut
// into frames of the size it wants, and the resulting packets are muxed. A live recording goes
// through FdOutput, other files through FFmpeg's own file I/O.
class FfmpegSink final : public Sink {
public:
  ~FfmpegSink() override {
    // Without the function table nothing was allocated, and there would be nothing to free it
    // with.
    if (!av_) return;
    if (out_) {
      if (format_) {
        // A context made by avio_alloc_context doesn't free its buffer, so that goes first. It is
        // reached through pb because FFmpeg may have replaced the buffer originally given.
        if (format_->pb) av_->av_freep(&format_->pb->buffer);
        av_->avio_context_free(&format_->pb);
      }
    } else if (format_ && format_->pb) {
      av_->avio_closep(&format_->pb);
    }
    av_->avformat_free_context(format_);
    av_->avcodec_free_context(&codec_);
    av_->swr_free(&swr_);
    if (fifo_) av_->av_audio_fifo_free(fifo_);
    av_->av_frame_free(&frame_);
    av_->av_packet_free(&packet_);
  }

  // `streaming`: written for a recording (see StreamEncoder).
  int open(const QString& path, const EncodeSettings& s, bool streaming) {
    if (!(av_ = codecs(Codecs::Format | Codecs::Resample))) return Unsupported;
    CodecChoice choice = codecFor(s.kind);
    const AVCodec* enc = av_->avcodec_find_encoder_by_name(choice.encoder);
    if (!enc) return Unsupported;
    // The container comes before the codec because openCodec looks at its flags to decide on
    // global headers.
    if (av_->avformat_alloc_output_context2(&format_, nullptr, choice.muxer, nullptr) < 0) return Unsupported;
    if (int e = openCodec(enc, s)) return e;
    AVStream* st = av_->avformat_new_stream(format_, nullptr);
    // Copied only after the codec is open, since opening fills in the frame size and any header
    // data the muxer needs.
    if (!st || av_->avcodec_parameters_from_context(st->codecpar, codec_) < 0) return BadArgument;
    st->time_base = AVRational{1, s.sampleRate};
    stream_ = st;
    AVDictionary* options = nullptr;
    if (streaming) {
      out_ = std::make_unique<FdOutput>();
      if (int e = out_->open(path)) return e;
      if (!(format_->pb = out_->context(*av_))) return WriteFailed;
      format_->flags |= AVFMT_FLAG_FLUSH_PACKETS;
      // An info frame or tag at the front would be rewritten at the end: a crash would leave it wrong.
      av_->av_dict_set(&options, "write_xing", "0", 0);
      av_->av_dict_set(&options, "id3v2_version", "0", 0);
    } else {
      // The explicit protocol keeps a file name with a colon in it, such as \"a:b.mp3\", from
      // being read as a protocol and an address.
      QByteArray url = "file:" + QFile::encodeName(path);
      if (av_->avio_open(&format_->pb, url.constData(), AVIO_FLAG_WRITE) < 0) return WriteFailed;
      if (s.kind == FileKind::Mp3) av_->av_dict_set(&options, "id3v2_version", "3", 0);
    }
    // Tags must be in place before the header is written, as formats such as MP3 store them at the
    // front. Empty values are left out.
    for (const auto& [key, value] : s.tags)
      if (!value.isEmpty())
        av_->av_dict_set(&format_->metadata, key.toUtf8().constData(), value.toUtf8().constData(), 0);
    const int rc = av_->avformat_write_header(format_, &options);
    // Options the muxer didn't take stay in the dictionary, so it is freed before the result is
    // looked at, on success and failure alike.
    av_->av_dict_free(&options);
    if (rc < 0) return failure();
    return openConverter(s.channels);
  }

  int write(const float* in, int64_t frames) override {
    if (failed_ != Ok) return failed_;
    if (frames <= 0) return Ok;
    // Makes room for the whole block first, on top of what is still waiting from the last call.
    if (av_->av_audio_fifo_realloc(fifo_, av_->av_audio_fifo_size(fifo_) + int(frames)) < 0) return WriteFailed;
    if (int e = convertInto(in, frames)) return e;
    // Only full frames leave here; the rest waits for the next call or for finish. With frames of
    // 1152, a block of 32768 gives 28 frames and leaves 512 samples.
    while (av_->av_audio_fifo_size(fifo_) >= frameSize_)
      if (int e = encodeFromFifo(frameSize_)) return failed_ = failure();
    return Ok;
  }

  int finish() override {
    // After an earlier failure the encoder isn't drained and no trailer is written, but the output
    // is still closed and the first error returned.
    int rc = failed_;
    if (rc == Ok) {
      int left = av_->av_audio_fifo_size(fifo_);
      if (left > 0) rc = encodeFromFifo(left);
      // A null frame tells the encoder that the input is over and brings out the packets it has
      // held back. It must come after the last samples and before the trailer.
      if (rc == Ok) rc = sendFrame(nullptr);
      if (rc == Ok && av_->av_write_trailer(format_) < 0) rc = WriteFailed;
      if (rc != Ok) rc = failure();
    }
    if (out_) {
      // Pushes what is left in the AVIO buffer to the descriptor while that is still open.
      av_->avio_flush(format_->pb);
      return out_->close() ? rc : rc != Ok ? rc : WriteFailed;
    }
    return av_->avio_closep(&format_->pb) < 0 ? WriteFailed : rc;
  }

private:
  int openCodec(const AVCodec* enc, const EncodeSettings& s) {
    codec_ = av_->avcodec_alloc_context3(enc);
    if (!codec_) return WriteFailed;
    codec_->sample_rate = s.sampleRate;
    av_->av_channel_layout_default(&codec_->ch_layout, s.channels);
    // Takes the first sample format the encoder lists, often a planar one; openConverter sets up
    // the conversion to it.
    codec_->sample_fmt = enc->sample_fmts ? enc->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    codec_->bit_rate = int64_t(s.bitRateKbps) * 1000;
    // A quality of 0 or more takes precedence and clears the bit rate set just above. FFmpeg
    // expects it scaled by FF_QP2LAMBDA, which is 118, so quality 2 becomes 236.
    if (s.quality >= 0) {  // variable bit rate by quality
      codec_->flags |= AV_CODEC_FLAG_QSCALE;
      codec_->global_quality = FF_QP2LAMBDA * s.quality;
      codec_->bit_rate = 0;
    }
    if (s.minBitRateKbps > 0) codec_->rc_min_rate = int64_t(s.minBitRateKbps) * 1000;
    if (s.maxBitRateKbps > 0) codec_->rc_max_rate = int64_t(s.maxBitRateKbps) * 1000;
    codec_->time_base = AVRational{1, s.sampleRate};
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (av_->avcodec_open2(codec_, enc, nullptr) < 0) return BadArgument;
    // A frame size of 0 means the encoder takes any length, and it is then fed in pieces of 1024.
    frameSize_ = codec_->frame_size > 0 ? codec_->frame_size : 1024;
    // True for encoders that insist on full frames to the very end; encodeFromFifo then fills the
    // last one with silence.
    padLastFrame_ = codec_->frame_size > 0 &&
                    !(enc->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
    return Ok;
  }

  int openConverter(int channels) {
    AVChannelLayout layout{};
    av_->av_channel_layout_default(&layout, channels);
    // Rate and layout are the same on both sides, so only the sample format changes here. Any
    // resampling or remixing has to happen before write is called.
    int rc = av_->swr_alloc_set_opts2(&swr_, &layout, codec_->sample_fmt, codec_->sample_rate, &layout,
                                      AV_SAMPLE_FMT_FLT, codec_->sample_rate, 0, nullptr);
    av_->av_channel_layout_uninit(&layout);
    if (rc < 0 || av_->swr_init(swr_) < 0) return WriteFailed;
    fifo_ = av_->av_audio_fifo_alloc(codec_->sample_fmt, channels, frameSize_ * 4);
    frame_ = av_->av_frame_alloc();
    packet_ = av_->av_packet_alloc();
    return fifo_ && frame_ && packet_ ? Ok : WriteFailed;
  }

  int convertInto(const float* in, int64_t frames) {
    uint8_t** planes = nullptr;
    int lines = 0;
    if (av_->av_samples_alloc_array_and_samples(&planes, &lines, codec_->ch_layout.nb_channels, int(frames),
                                                codec_->sample_fmt, 0) < 0)
      return WriteFailed;
    const uint8_t* src = reinterpret_cast<const uint8_t*>(in);
    int got = av_->swr_convert(swr_, planes, int(frames), &src, int(frames));
    const bool written = got >= 0 && av_->av_audio_fifo_write(fifo_, reinterpret_cast<void**>(planes), got) == got;
    int rc = written ? Ok : WriteFailed;
    // All planes share the one block that planes[0] points to, so that is freed first and the
    // pointer array after it.
    av_->av_freep(&planes[0]);
    av_->av_freep(&planes);
    return rc;
  }

  int encodeFromFifo(int frames) {
    // The encoder may still hold a reference to the last buffer, so the frame lets go of it and
    // gets a new one each time.
    av_->av_frame_unref(frame_);
    // Only finish passes fewer than frameSize_. With 512 samples left of 1152, a padded frame gets
    // 640 samples of silence at its end.
    int size = padLastFrame_ ? frameSize_ : frames;
    frame_->nb_samples = size;
    frame_->format = codec_->sample_fmt;
    frame_->sample_rate = codec_->sample_rate;
    av_->av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
    if (av_->av_frame_get_buffer(frame_, 0) < 0) return WriteFailed;
    if (size > frames)
      av_->av_samples_set_silence(frame_->extended_data, frames, size - frames, codec_->ch_layout.nb_channels,
                                  codec_->sample_fmt);
    if (av_->av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->extended_data), frames) != frames)
      return WriteFailed;
    frame_->pts = pts_;
    // Timestamps count real samples, without the padding; the padded frame is the last one, so
    // none follows it.
    pts_ += frames;
    return sendFrame(frame_);
  }

  // Sends one frame, or null to drain, and fetches every packet that is ready. Emptying the
  // encoder each time is what lets the next send be accepted. EAGAIN means it wants more input,
  // EOF that draining is complete.
  int sendFrame(AVFrame* f) {
    if (av_->avcodec_send_frame(codec_, f) < 0) return WriteFailed;
    for (;;) {
      int rc = av_->avcodec_receive_packet(codec_, packet_);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return Ok;
      if (rc < 0) return WriteFailed;
      // The muxer may have changed the stream's time base while writing the header, so timestamps
      // are converted from the codec's.
      av_->av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      if (av_->av_interleaved_write_frame(format_, packet_) < 0) return WriteFailed;
    }
  }

  // FdOutput knows whether the disk was full, which FFmpeg's result doesn't pass on here, so its
  // error goes first.
  int failure() const { return out_ && out_->error() != Ok ? out_->error() : WriteFailed; }

  const Codecs* av_ = nullptr;
  std::unique_ptr<FdOutput> out_;
  int failed_ = Ok;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int frameSize_ = 1024;
  bool padLastFrame_ = false;
  int64_t pts_ = 0;
};

// ---- settings ----

constexpr int kMpegRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// Lacks the rates below 16000 that MP3 has, so an MP2 request for 8000 ends up at 16000.
constexpr int kMp2Rates[] = {16000, 22050, 24000, 32000, 44100, 48000};
constexpr int kMpeg1Kbps[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2Kbps[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kMpeg25Kbps[] = {8, 16, 24, 32, 40, 48, 56, 64};
constexpr int kMp2Mpeg1Kbps[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};

// On a tie the first entry wins, which in these ascending tables is the lower one: 38050 lies
// midway between 32000 and 44100 and gives 32000.
template <size_t N>
int nearest(const int (&table)[N], int v) {
  return *std::min_element(std::begin(table), std::end(table),
                           [v](int a, int b) { return std::abs(a - v) < std::abs(b - v); });
}

// The list must not be empty, since the result is dereferenced unchecked; legalMpeg ensures this
// by settling on a legal rate first.
int nearestOf(const std::vector<int>& list, int v) {
  return *std::min_element(list.begin(), list.end(), [v](int a, int b) { return std::abs(a - v) < std::abs(b - v); });
}

bool carries(const std::vector<int>& list, int kbps) { return std::find(list.begin(), list.end(), kbps) != list.end(); }

}  // namespace

// Fills in and corrects the settings in place; a rate or channel count of 0 or less takes the
// source's. The caller has to convert its samples to the rate and channels found here afterwards,
// as these may differ from the request.
int resolveEncodeSettings(EncodeSettings& s, int srcRate, int srcChannels) {
  if (s.sampleRate <= 0) s.sampleRate = srcRate;
  if (s.channels <= 0) s.channels = srcChannels;
  if (s.sampleRate <= 0 || s.sampleRate > 384000 || s.channels <= 0 || s.channels > 8) return BadArgument;
  switch (s.kind) {
    case FileKind::Wav:
    case FileKind::Aiff:
    case FileKind::Au:
    case FileKind::Paf:
    case FileKind::Svx:
    case FileKind::Ircam:
    case FileKind::Voc:
    case FileKind::W64:
    case FileKind::Pvf:
    case FileKind::Caf:
    case FileKind::Raw:
    case FileKind::Flac: {
      if (s.floatSamples) s.bits = 32;
      if (s.coding == SampleCoding::Linear && s.bits != 8 && s.bits != 16 && s.bits != 24 && s.bits != 32)
        return BadArgument;
      // Plain PCM or float WAV needs no format check, so it is accepted here without loading
      // libsndfile.
      if (s.kind == FileKind::Wav && s.coding == SampleCoding::Linear) return Ok;
      const Sndfile* sf = sndfile();
      if (!sf) return Unsupported;
      // Fewer channels where the container takes fewer (8SVX and GSM are mono, ADPCM stereo).
      for (const int most : {s.channels, 2, 1}) {
        // Counts only go down: 6 channels are tried as 6, 2 and 1, while a mono request stays at 1
        // throughout. The first count that libsndfile accepts is left in s.
        s.channels = std::min(s.channels, most);
        SF_INFO info = SndfileSink::infoOf(s);
        if (sf->format_check(&info)) return Ok;
      }
      return BadArgument;
    }
    case FileKind::M4a:
      if (s.bitRateKbps <= 0) s.bitRateKbps = 128;
      return Ok;
    case FileKind::Vox:
      s.channels = 1;
      return Ok;
    case FileKind::Mp3:
    case FileKind::Mp2:
      s.channels = std::min(s.channels, 2);
      // With a quality set there is no fixed bit rate to match, so only the sample rate is made
      // legal. Otherwise rate and bit rate are chosen together, and the policy says which of them
      // may move.
      if (s.quality < 0) {
        const MpegChoice m = legalMpeg(s.kind, s.sampleRate, s.bitRateKbps, s.mpegPolicy);
        s.sampleRate = m.rate;
        s.bitRateKbps = m.kbps;
      } else {
        s.sampleRate = legalMpegRate(s.kind, s.sampleRate);
      }
      return Ok;
    case FileKind::Ogg:
      s.channels = std::min(s.channels, 8);
      if (s.bitRateKbps <= 0) s.bitRateKbps = 128;
      return Ok;
    case FileKind::Wma:
      s.channels = std::min(s.channels, 2);
      s.sampleRate = std::min(s.sampleRate, 48000);
      s.bitRateKbps = std::max(s.bitRateKbps, 24);  // the encoder's floor
      return Ok;
    default:
      return Unsupported;
  }
}

namespace {

std::unique_ptr<Sink> openSink(const QString& path, const EncodeSettings& s, int* error, bool streaming = false) {
  // True for what WavSink can write itself: 8 or 16 bits, linear or plain unsigned 8-bit. Float,
  // wider samples and the compressed codings go to libsndfile.
  const bool plainWav = s.bits <= 16 && !s.floatSamples &&
                        (s.coding == SampleCoding::Linear || (s.coding == SampleCoding::Unsigned8 && s.bits == 8));
  if ((s.kind == FileKind::Wav && !plainWav) || isSndfileKind(s.kind)) {
    auto sink = std::make_unique<SndfileSink>();
    *error = sink->open(path, s, streaming);
    // The sink is returned even when opening failed, so callers must look at *error before using
    // it.
    return sink;
  }
  if (s.kind == FileKind::Wav) {
    auto sink = std::make_unique<WavSink>(s.channels, s.bits);
    *error = sink->open(path, s.sampleRate, streaming);
    return sink;
  }
  if (s.kind == FileKind::Vox) {
    auto sink = std::make_unique<VoxSink>();
    *error = sink->open(path, s.sampleRate);
    return sink;
  }
  auto sink = std::make_unique<FfmpegSink>();
  *error = sink->open(path, s, streaming);
  return sink;
}

// A name in the target's folder that no purge of "*.wav" or "*.tmp" matches.
int pump(Sink& sink, FormatConverter& conv, int srcChannels, int outChannels, int64_t frames,
         const SourceFn& source, const ProgressFn& progress) {
  // The two buffers have different layouts: `in` has the source's channels, `out` has the
  // target's.
  std::vector<float> in(size_t(kChunkFrames) * srcChannels), out;
  int last = -1;
  for (int64_t done = 0; done < frames;) {
    int64_t n = source(in.data(), std::min(kChunkFrames, frames - done));
    // A negative count is the source's own error code and is passed on. 0 ends the input early
    // without an error, and the file is completed with what has arrived.
    if (n < 0) return int(n);
    if (n == 0) break;
    out.clear();
    conv.convert(in.data(), n, out);
    if (int e = sink.write(out.data(), int64_t(out.size()) / outChannels)) return e;
    done += n;
    // Counted in source frames and held at 99, because 100 is reported by encodeFile once the
    // target is in place. After 32768 of 100000 frames it is 32; a value is reported only when it
    // has grown.
    int p = int(std::min<int64_t>(99, done * 100 / std::max<int64_t>(frames, 1)));
    if (progress && p > last) progress(last = p);
  }
  out.clear();
  // A null input makes the converter give up the samples it still holds; without this call the end
  // of the sound could be missing.
  conv.convert(nullptr, 0, out);
  return sink.write(out.data(), int64_t(out.size()) / outChannels);
}

}  // namespace

FileKind kindOfPath(const QString& path) {
  // Only what follows the last dot counts, in either case, so \"Take.MP3\" is Mp3. Extensions not
  // listed, \".m4a\" and \".flac\" among them, give Unknown.
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == "wav") return FileKind::Wav;
  if (ext == "mp3") return FileKind::Mp3;
  if (ext == "mp2") return FileKind::Mp2;
  if (ext == "ogg") return FileKind::Ogg;
  if (ext == "wma") return FileKind::Wma;
  if (ext == "vox") return FileKind::Vox;
  return FileKind::Unknown;
}

// Each profile is a sample rate, a channel count and a bit rate in kbit/s. All of them lie within
// the limits resolveEncodeSettings sets for Wma, so it leaves them as they are.
std::optional<WmaProfile> wmaProfile(int number) {
  switch (number) {
    case 17: return WmaProfile{16000, 1, 24};   // voice
    case 18: return WmaProfile{22050, 1, 32};   // FM radio, mono
    case 19: return WmaProfile{22050, 2, 32};   // named 20 kbps; the encoder's floor for stereo is higher
    case 20: return WmaProfile{22050, 2, 48};   // dial-up, stereo
    case 21: return WmaProfile{32000, 2, 64};   // single-channel ISDN
    case 22: return WmaProfile{44100, 2, 96};   // near CD
    case 23: return WmaProfile{44100, 2, 128};  // CD
    case 24: return WmaProfile{44100, 2, 160};
    case 44: return WmaProfile{44100, 2, 192};  // CD transparency
    default: return std::nullopt;
  }
}

// The bit rates allowed at a sample rate, ascending, or an empty list for a rate the kind doesn't
// have. Any kind other than Mp2 is treated as MP3. The rate picks the table: 32000 and up, 16000
// and up, or below that.
std::vector<int> mpegBitRates(FileKind kind, int rate) {
  const bool legal = kind == FileKind::Mp2 ? std::find(std::begin(kMp2Rates), std::end(kMp2Rates), rate) != std::end(kMp2Rates)
                                           : std::find(std::begin(kMpegRates), std::end(kMpegRates), rate) != std::end(kMpegRates);
  if (!legal) return {};
  if (rate >= 32000) {
    if (kind == FileKind::Mp2) return {std::begin(kMp2Mpeg1Kbps), std::end(kMp2Mpeg1Kbps)};
    return {std::begin(kMpeg1Kbps), std::end(kMpeg1Kbps)};
  }
  if (rate >= 16000) return {std::begin(kMpeg2Kbps), std::end(kMpeg2Kbps)};
  return {std::begin(kMpeg25Kbps), std::end(kMpeg25Kbps)};
}

// First moves the rate to the nearest legal one, then fits the bit rate. MoveSampleRate tries to
// keep the bit rate by doubling the rate: MP3 at 11025 and 128 kbit/s becomes 22050 at 128. If no
// rate of the family carries it, the rate stays and the bit rate gives way: 22050 at 100 becomes
// 96.
MpegChoice legalMpeg(FileKind kind, int rate, int kbps, MpegPolicy policy) {
  rate = kind == FileKind::Mp2 ? nearest(kMp2Rates, rate) : nearest(kMpegRates, rate);
  if (policy == MpegPolicy::MoveSampleRate && !carries(mpegBitRates(kind, rate), kbps)) {
    // The same family: the rate, twice it and four times it (11025, 22050, 44100).
    for (int r = rate; r <= 48000; r *= 2)
      if (carries(mpegBitRates(kind, r), kbps)) return {r, kbps};
  }
  return {rate, nearestOf(mpegBitRates(kind, rate), kbps)};
}

// The 128 has no influence on the result, as MoveBitRate never changes the rate once it is legal.
int legalMpegRate(FileKind kind, int rate) { return legalMpeg(kind, rate, 128, MpegPolicy::MoveBitRate).rate; }

int legalMpegBitRate(FileKind kind, int rate, int kbps) {
  return legalMpeg(kind, rate, kbps, MpegPolicy::MoveBitRate).kbps;
}

int writeAtomically(const QString& target, const std::function<int(const QString& temporary)>& write) {
  return platform::writeAtomically(target, write, WriteFailed);
}

// Writes directly to `path`, without the temporary that encodeFile puts in between. The converter
// is checked before the sink is opened, so an impossible conversion doesn't touch the file.
int encodeTo(const QString& path, const EncodeSettings& settings, int srcRate, int srcChannels, int64_t frames,
             const SourceFn& source, const ProgressFn& progress) {
  EncodeSettings s = settings;
  if (int e = resolveEncodeSettings(s, srcRate, srcChannels)) return e;
  FormatConverter conv(srcRate, srcChannels, s.sampleRate, s.channels);
  if (!conv.ok()) return BadArgument;
  int e = Ok;
  std::unique_ptr<Sink> sink = openSink(path, s, &e);
  if (e == Ok) e = pump(*sink, conv, srcChannels, s.channels, frames, source, progress);
  if (e == Ok) e = sink->finish();
  return e;
}

int encodeFile(const QString& target, const EncodeSettings& settings, int srcRate, int srcChannels, int64_t frames,
               const SourceFn& source, const ProgressFn& progress) {
  EncodeSettings s = settings;
  // Resolved here only so that bad settings fail before a temporary is made; encodeTo starts again
  // from the original settings and comes to its own copy.
  if (int e = resolveEncodeSettings(s, srcRate, srcChannels)) return e;
  int rc = writeAtomically(target, [&](const QString& temp) {
    return encodeTo(temp, settings, srcRate, srcChannels, frames, source, progress);
  });
  if (rc != Ok) return rc;
  if (progress) progress(100);
  return Ok;
}

// Default for sinks without a 16-bit path of their own: converts to float and calls the sink's
// float write.
int StreamEncoder::write(const int16_t* interleaved, int64_t frames, int channels) {
  std::vector<float> buffer(size_t(frames * channels));
  fromPcm16(interleaved, buffer.data(), int64_t(buffer.size()));
  return write(buffer.data(), frames);
}

// Opens the sink in streaming mode with the settings exactly as given. resolveEncodeSettings isn't
// run here, so rate, channels and bit rate must already be final. On failure the result is null
// and the reason is in *error, if that was passed.
std::unique_ptr<StreamEncoder> StreamEncoder::create(const QString& path, const EncodeSettings& settings, int* error) {
  int e = Ok;
  std::unique_ptr<StreamEncoder> out = openSink(path, settings, &e, true);
  if (error) *error = e;
  if (e != Ok) return nullptr;
  return out;
}


}  // namespace audio
