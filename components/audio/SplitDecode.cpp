#include "components/audio/SplitDecode.h"

#include "components/audio/PcmConvert.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace audio {
namespace {

// The size of the MPEG-1/2/2.5 Layer III frame whose header starts `p`, 0 when it is none.
int mpegFrameBytes(const uint8_t* p, int size) {
  if (size < 4) return 0;
  const uint32_t h = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  const int version = (h >> 19) & 3, layer = (h >> 17) & 3, bitrate = (h >> 12) & 15, rate = (h >> 10) & 3;
  if ((h & 0xFFE00000u) != 0xFFE00000u || version == 1 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3)
    return 0;
  static const int mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int rates[] = {44100, 48000, 32000};
  const int hz = rates[rate] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  const int kbps = version == 3 ? mpeg1[bitrate] : mpeg2[bitrate];
  return (version == 3 ? 144000 : 72000) * kbps / hz + int((h >> 9) & 1);
}

bool isVorbisHeader(const AVPacket* p) {
  return p->size > 7 && (p->data[0] & 1) && std::memcmp(p->data + 1, "vorbis", 6) == 0;
}

}  // namespace

SplitDecode::Plan SplitDecode::plan(const char* decoderName, const StreamInfo& info, int threads) {
  Plan p;
  if (threads < 2 || !decoderName || info.frames <= 0 || info.channels <= 0 || info.sampleRate <= 0) return p;
  const std::string name = decoderName;
  // The lead-ins rebuild everything each of these decoders carries between packets:
  //  - MP3 (float decoder): the bit reservoir (at most 511 bytes back), one granule of IMDCT
  //    overlap and 16 blocks of synthesis history, all inside the last two frames and 511 bytes;
  //  - Vorbis: the previous block's window overlap, plus the headers of the current chain link;
  //  - FLAC: nothing; every frame stands alone.
  // Not split: the fixed-point MPEG decoders (MP2 here) carry their rounding remainder through
  // the whole stream, AAC's noise substitution and WMA's noise coding draw from a generator that
  // runs from the first frame on: no lead-in short of the whole file rebuilds those.
  if (name == "mp3float") {
    p.leadPackets = 8;
    p.leadBytes = 2048;
    p.mpegAudio = true;
  } else if (name == "vorbis") {
    p.leadPackets = 4;
    p.vorbis = true;
  } else if (name == "flac") {
    p.leadPackets = 1;
  } else {
    return p;
  }
  // About 2 MB of samples a piece: the lead-ins cost a few percent, and the pieces waiting to be
  // read stay within a few MB per thread.
  p.pieceFrames = std::max<int64_t>(65536, (int64_t(2) << 20) / (int64_t(sizeof(float)) * info.channels));
  if (info.frames < 2 * p.pieceFrames) return Plan{};  // too short to gain anything
  p.threads = int(std::min<int64_t>(threads, (info.frames + p.pieceFrames - 1) / p.pieceFrames));
  return p;
}

std::unique_ptr<SplitDecode> SplitDecode::start(const Codecs& av, const QString& path, const PlainPcm16& opened,
                                                int stream, const StreamInfo& info, const Plan& plan) {
  if (plan.threads < 2) return nullptr;
  std::unique_ptr<SplitDecode> s(new SplitDecode(av, info, plan));
  if (openInput(av, path, &s->format_) < 0) return nullptr;
  // The same file as the one-thread decoder has, unchanged: never a second version of it.
  const PlainPcm16 now = fileIdentity(path);
  if (now.size != opened.size || now.modified != opened.modified || now.inode != opened.inode ||
      now.device != opened.device)
    return nullptr;
  const AVCodec* codec = nullptr;
  s->stream_ = av.av_find_best_stream(s->format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (s->stream_ != stream || !codec) return nullptr;
  for (unsigned i = 0; i < s->format_->nb_streams; ++i)
    if (int(i) != stream) s->format_->streams[i]->discard = AVDISCARD_ALL;
  // No thread to be had: one thread decodes (the destructor stops what did start).
  try {
    s->startThreads(codec);
  } catch (const std::system_error&) {
    return nullptr;
  }
  return s;
}

void SplitDecode::startThreads(const AVCodec* codec) {
  reader_ = std::thread([this] { demux(); });
  for (int i = 0; i < plan_.threads; ++i) workers_.emplace_back([raw = this, codec] {
    for (;;) {
      Piece* piece = nullptr;
      {
        std::unique_lock lock(raw->mutex_);
        raw->changed_.wait(lock, [&] {
          if (raw->stop_) return true;
          for (auto& p : raw->pieces_)
            if (!p->taken) return true;
          return raw->readerDone_;
        });
        if (raw->stop_) return;
        for (auto& p : raw->pieces_)
          if (!p->taken) {
            piece = p.get();
            break;
          }
        if (!piece) return;  // everything is read and taken
        piece->taken = true;
      }
      raw->decode(*piece, codec);
      {
        std::lock_guard lock(raw->mutex_);
        piece->done = true;
      }
      raw->changed_.notify_all();
    }
  });
}

SplitDecode::~SplitDecode() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (reader_.joinable()) reader_.join();
  for (std::thread& t : workers_) t.join();
  for (auto& p : pieces_) freePackets(p->packets);
  av_.avformat_close_input(&format_);
}

void SplitDecode::freePackets(std::vector<AVPacket*>& packets) {
  for (AVPacket*& p : packets) av_.av_packet_free(&p);
  packets.clear();
}

bool SplitDecode::damaged() const {
  std::lock_guard lock(mutex_);
  return readFailed_ || damaged_;
}

// Waits for room (one piece per thread and two more, decoded or waiting to be read); false once
// stopped.
bool SplitDecode::queue(std::unique_ptr<Piece> piece) {
  std::unique_lock lock(mutex_);
  const size_t room = size_t(plan_.threads) + 2;
  changed_.wait(lock, [&] { return stop_ || pieces_.size() < room; });
  if (stop_) {
    freePackets(piece->packets);
    return false;
  }
  pieces_.push_back(std::move(piece));
  lock.unlock();
  changed_.notify_all();
  return true;
}

void SplitDecode::demux() {
  AVPacket* packet = av_.av_packet_alloc();
  auto copy = [&](const AVPacket* p) {
    AVPacket* c = av_.av_packet_alloc();
    if (c && av_.av_packet_ref(c, p) < 0) av_.av_packet_free(&c);
    return c;
  };
  const AVStream* st = format_->streams[stream_];
  const size_t keep = 64;               // recent packets kept for lead-ins
  std::deque<AVPacket*> recent;         // the last packets read, oldest first
  size_t cleanRun = 0;                  // packets at the end of `recent` fit to lead in
  std::vector<AVPacket*> headers;       // of the current link of a chained Vorbis stream
  auto piece = std::make_unique<Piece>();
  int64_t frames = 0;
  bool failed = !packet, stopped = false;
  while (!failed) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) {
        stopped = true;
        break;
      }
    }
    const int rc = av_.av_read_frame(format_, packet);
    if (rc < 0) {
      failed = rc != AVERROR_EOF;  // as one thread reads it: the rest of the file is lost
      break;
    }
    if (packet->stream_index != stream_) {
      av_.av_packet_unref(packet);
      continue;
    }
    AVPacket* own = av_.av_packet_alloc();
    if (!own) {
      failed = true;
      break;
    }
    av_.av_packet_move_ref(own, packet);
    bool clean = true;
    if (plan_.mpegAudio) clean = own->size > 0 && mpegFrameBytes(own->data, own->size) == own->size;
    if (plan_.vorbis && isVorbisHeader(own)) {
      clean = false;
      if (own->data[0] == 1) freePackets(headers);
      if (AVPacket* c = copy(own)) headers.push_back(c);
    }
    // A new piece starts here once the current one is long enough and the packets before this
    // one can lead in: enough of them, and each fit to.
    if (frames >= plan_.pieceFrames && clean) {
      size_t lead = 0;
      int64_t bytes = 0;
      while (lead < recent.size() && (lead < size_t(plan_.leadPackets) || bytes < plan_.leadBytes))
        bytes += recent[recent.size() - 1 - lead++]->size;
      if (lead <= cleanRun && lead >= size_t(plan_.leadPackets) && bytes >= plan_.leadBytes) {
        auto next = std::make_unique<Piece>();
        for (AVPacket* h : headers)
          if (AVPacket* c = copy(h)) next->packets.push_back(c);
        for (size_t i = recent.size() - lead; i < recent.size(); ++i)
          if (AVPacket* c = copy(recent[i])) next->packets.push_back(c);
        next->lead = next->packets.size();
        if (next->lead != headers.size() + lead) {
          freePackets(next->packets);
        } else {
          if (!queue(std::move(piece))) {
            av_.av_packet_free(&own);
            piece = std::move(next);  // the queue freed the one handed over; this one is ours
            stopped = true;
            break;
          }
          piece = std::move(next);
          frames = 0;
        }
      }
    }
    const int64_t duration = own->duration > 0
                                 ? av_.av_rescale_q(own->duration, st->time_base, AVRational{1, info_.sampleRate})
                                 : 1152;
    frames += duration;
    cleanRun = clean ? cleanRun + 1 : 0;
    if (AVPacket* c = copy(own)) {
      recent.push_back(c);
    } else {
      cleanRun = 0;  // a gap in `recent` must never lead in
    }
    while (recent.size() > keep) {
      av_.av_packet_free(&recent.front());
      recent.pop_front();
    }
    piece->packets.push_back(own);
    // A stream that gives no place to cut (free-format MP3, junk everywhere) would grow one
    // piece without bound: one thread reads it instead.
    if (frames >= 4 * plan_.pieceFrames) {
      piece->oneThread = true;
      break;
    }
  }
  av_.av_packet_free(&packet);
  for (AVPacket*& p : recent) av_.av_packet_free(&p);
  freePackets(headers);
  if (!stopped) {
    piece->last = true;
    queue(std::move(piece));
  } else {
    freePackets(piece->packets);
  }
  {
    std::lock_guard lock(mutex_);
    readFailed_ = failed;
    readerDone_ = true;
  }
  changed_.notify_all();
}

void SplitDecode::decode(Piece& piece, const AVCodec* codec) {
  if (piece.oneThread) {
    piece.redo = true;
    freePackets(piece.packets);
    return;
  }
  AVCodecContext* ctx = av_.avcodec_alloc_context3(codec);
  AVFrame* frame = av_.av_frame_alloc();
  SwrContext* swr = nullptr;
  int swrFormat = -1;
  const int ch = info_.channels;
  bool ok = ctx && frame && av_.avcodec_parameters_to_context(ctx, format_->streams[stream_]->codecpar) >= 0;
  if (ok) {
    ctx->thread_count = 1;
    checkFrames(ctx);
    ok = av_.avcodec_open2(ctx, codec, nullptr) >= 0;
  }
  // A piece ends with the packet that passes pieceFrames; no packet of these codecs holds more.
  const size_t room = size_t(plan_.pieceFrames + 65536) * ch;
  if (plan_.pcm16) piece.pcm.reserve(room);
  else piece.samples.reserve(room);

  // Interleaved float, exactly as the one-thread decoder converts a frame; false when the frame
  // is of another rate or channel count (a later chain link): the one-thread road resamples
  // such a stream, which no piece can join.
  auto convert = [&]() {
    if (frame->nb_samples <= 0) return true;
    if (frame->sample_rate <= 0) frame->sample_rate = info_.sampleRate;
    if (frame->sample_rate != info_.sampleRate || frame->ch_layout.nb_channels != ch) return false;
    if (!swr || frame->format != swrFormat) {
      av_.swr_free(&swr);
      AVChannelLayout out{}, in{};
      av_.av_channel_layout_default(&out, ch);
      if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_.av_channel_layout_default(&in, ch);
      else
        av_.av_channel_layout_copy(&in, &frame->ch_layout);
      const int rc = av_.swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, info_.sampleRate, &in,
                                             AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
      av_.av_channel_layout_uninit(&in);
      av_.av_channel_layout_uninit(&out);
      if (rc < 0 || av_.swr_init(swr) < 0) return false;
      swrFormat = frame->format;
    }
    const int capacity = av_.swr_get_out_samples(swr, frame->nb_samples);
    if (capacity <= 0) return true;
    const size_t at = piece.samples.size();
    piece.samples.resize(at + size_t(capacity) * ch);
    uint8_t* outPtr = reinterpret_cast<uint8_t*>(piece.samples.data() + at);
    const int got = av_.swr_convert(swr, &outPtr, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                    frame->nb_samples);
    if (got < 0) return false;
    piece.samples.resize(at + size_t(got) * ch);
    if (plan_.pcm16) {
      const size_t pcmAt = piece.pcm.size();
      piece.pcm.resize(pcmAt + size_t(got) * ch);
      toPcm16(piece.samples.data(), piece.pcm.data() + pcmAt, int64_t(got) * ch);
      piece.samples.clear();
    }
    return true;
  };
  // A damaged packet of the piece's own is stepped over as one thread steps over it, and counted.
  int64_t errors = 0, kept = 0;
  // Takes every frame the packets sent so far give; false on a fault no piece may join.
  auto drain = [&](bool keep) {
    for (;;) {
      const int rc = av_.avcodec_receive_frame(ctx, frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        errors += keep;  // a lead-in starts without its history: its faults are expected
        continue;
      }
      const bool converted = !keep || convert();
      kept += keep;
      av_.av_frame_unref(frame);
      if (!converted) return false;
    }
  };
  // Lead-in packets decode without history; their complaints say nothing about the file.
  const int quiet = AV_LOG_DEBUG - AV_LOG_ERROR;
  for (size_t i = 0; ok && i < piece.packets.size(); ++i) {
    if (i % 64 == 0) {
      std::lock_guard lock(mutex_);
      if (stop_) break;
    }
    const bool keep = i >= piece.lead;
    ctx->log_level_offset = keep ? 0 : quiet;
    const int rc = av_.avcodec_send_packet(ctx, piece.packets[i]);
    if (rc == AVERROR(EAGAIN)) ok = false;
    else if (rc < 0) errors += keep;
    if (ok && !drain(keep)) ok = false;
  }
  if (ok && piece.last) {
    ok = av_.avcodec_send_packet(ctx, nullptr) >= 0 && drain(true);
  }
  // One thread gives up after a long run of damaged packets; a run that long might span pieces,
  // so a piece with many faults, or with faults and nothing else, is left to one thread. So is a
  // change of format.
  piece.damaged = errors > 0;
  piece.redo = !ok || errors >= kMaxPieceErrors || (errors > 0 && kept == 0);
  if (!ok) std::vector<int16_t>().swap(piece.pcm);
  if (!ok || plan_.pcm16) std::vector<float>().swap(piece.samples);
  freePackets(piece.packets);
  av_.swr_free(&swr);
  av_.av_frame_free(&frame);
  av_.avcodec_free_context(&ctx);
}

int64_t SplitDecode::take(float* out, int16_t* pcm, int64_t frames) {
  const int ch = info_.channels;
  int64_t done = 0;
  while (done < frames) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return stop_ || (!pieces_.empty() && pieces_.front()->done) || (pieces_.empty() && readerDone_);
    });
    if (pieces_.empty() || stop_) break;
    Piece& p = *pieces_.front();
    if (p.redo) {
      if (done) break;
      return Redo;
    }
    if (p.damaged) damaged_ = true;
    const size_t left = (plan_.pcm16 ? p.pcm.size() : p.samples.size()) - readAt_;
    if (left == 0) {
      std::unique_ptr<Piece> finished = std::move(pieces_.front());
      pieces_.pop_front();
      readAt_ = 0;
      lock.unlock();
      changed_.notify_all();
      continue;  // `finished` and its samples go here, outside the lock
    }
    lock.unlock();  // a finished piece changes no more; only this thread removes it
    const int64_t n = std::min<int64_t>(frames - done, int64_t(left) / ch);
    if (plan_.pcm16)
      std::memcpy(pcm + done * ch, p.pcm.data() + readAt_, size_t(n * ch) * sizeof(int16_t));
    else
      std::memcpy(out + done * ch, p.samples.data() + readAt_, size_t(n * ch) * sizeof(float));
    readAt_ += size_t(n * ch);
    done += n;
  }
  delivered_ += done;
  return done;
}

}  // namespace audio
