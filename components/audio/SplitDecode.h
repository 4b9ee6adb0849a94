#pragma once
// A whole stream decoded on several threads with the very samples one thread gives.
//
// One thread reads the packets in order, as the one-thread decoder does, and cuts them into
// pieces of a few seconds. Each piece is decoded on a thread of its own by a fresh decoder that
// first takes the packets just before the piece (the lead-in) and throws away what they give:
// those rebuild what the decoder carries from packet to packet (an MP3's bit reservoir and
// overlap, Vorbis's window overlap, the headers of a chained Ogg stream). Only codecs whose
// carried state such a lead-in rebuilds completely split (see plan()); the pieces come back in
// order. Anything a piece cannot decode cleanly, or that would make the pieces differ from one
// decoder's output, stops the split at that piece: read() then says Redo and the caller
// continues on one thread from where the joined samples end.
#include "components/audio/Codecs.h"
#include "components/audio/Decoder.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

// Opens `path` for reading the way every decoder here does (plain files only, the containers we
// read); 0 or an AVERROR.
int openInput(const Codecs& av, const QString& path, AVFormatContext** format);
// The file's identity, size and modification time (ns); size -1 when it cannot be read.
PlainPcm16 fileIdentity(const QString& path);

class SplitDecode {
public:
  // How a codec is split; threads 0 = it is not.
  struct Plan {
    int threads = 0;
    int leadPackets = 0;    // at least this many packets of lead-in...
    int leadBytes = 0;      // ...holding at least this many bytes
    bool mpegAudio = false;  // only whole, well-formed MPEG audio frames may lead in
    bool vorbis = false;     // in-band headers of chained streams lead every later piece in
    int64_t pieceFrames = 0;
    bool pcm16 = false;      // the pieces are rounded to 16 bits (toPcm16) on their threads
  };
  // The plan for a decoder (by its name, e.g. "mp3float") of a stream of `info`; threads 0 when
  // the codec cannot be shown to decode identically from a lead-in, or the stream is too short.
  static Plan plan(const char* decoderName, const StreamInfo& info, int threads);

  static constexpr int64_t Redo = -1000;
  static constexpr int64_t kSkipFrames = 65536;  // a read's worth when one thread catches up

  // Opens the file again and starts the threads; nullptr when the file is not `opened` any
  // more (replaced, grown, touched) or cannot be opened again.
  static std::unique_ptr<SplitDecode> start(const Codecs& av, const QString& path, const PlainPcm16& opened,
                                            int stream, const StreamInfo& info, const Plan& plan);
  // Stops and joins every thread.
  ~SplitDecode();

  // Like Decoder::read (readPcm16 when the plan says pcm16): frames copied, 0 at the end, Redo
  // when the rest must come from one thread.
  int64_t read(float* out, int64_t frames) { return take(out, nullptr, frames); }
  int64_t readPcm16(int16_t* out, int64_t frames) { return take(nullptr, out, frames); }
  // What one thread calls damage so far: the packet reader stopped on an error rather than at a
  // clean end, or a piece read had damaged packets (stepped over as one thread does).
  bool damaged() const;
  // Frames handed out by read().
  int64_t delivered() const { return delivered_; }

private:
  struct Piece {
    std::vector<AVPacket*> packets;  // lead-in first
    size_t lead = 0;
    bool last = false;
    bool done = false, taken = false;
    bool redo = false, damaged = false;
    bool oneThread = false;  // no place to cut was found: the rest is one thread's
    std::vector<float> samples;
    std::vector<int16_t> pcm;  // instead of samples, for a pcm16 plan
  };
  SplitDecode(const Codecs& av, const StreamInfo& info, const Plan& plan) : av_(av), info_(info), plan_(plan) {}
  int64_t take(float* out, int16_t* pcm, int64_t frames);
  void startThreads(const AVCodec* codec);
  void demux();
  void work();
  void decode(Piece& piece, const AVCodec* codec);
  bool queue(std::unique_ptr<Piece> piece);
  void freePackets(std::vector<AVPacket*>& packets);

  const Codecs& av_;
  StreamInfo info_;
  Plan plan_;
  AVFormatContext* format_ = nullptr;
  int stream_ = -1;

  std::thread reader_;
  std::vector<std::thread> workers_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Piece>> pieces_;  // in order, from the one being read
  bool readerDone_ = false, readFailed_ = false, stop_ = false, damaged_ = false;
  // Well below the run of damaged packets after which one thread stops reading.
  static constexpr int64_t kMaxPieceErrors = 100;
  size_t readAt_ = 0;  // into pieces_.front()->samples, in floats
  int64_t delivered_ = 0;
};

}  // namespace audio
