#pragma once
// Streaming decoder of any audio file the suite opens, to interleaved float samples in [-1, 1]
// at the file's own rate and channel count. One implementation serves every component.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace audio {

// Results shared by the audio components; negative, 0 = success. The capture and recorder
// objects report these too: NoServer (no sound server answers), NoDevice (no such device or
// port), DeviceLost (the device went away during a capture), DiskFull (the disk refused a write;
// what was written before stays valid), TooLarge (a WAV would pass its 4 GiB size limit),
// BadArgument (a format or setting the object cannot take), Busy (already running),
// WriteFailed (the file cannot be created or written), FileRemoved (the file being written, or
// its folder, was removed; what was recorded was copied to a place named by the writer).
enum Error : int {
  Ok = 0,
  FileMissing = -2,
  FileUnreadable = -3,
  FileCorrupt = -4,
  WriteFailed = -5,
  BadArgument = -6,
  Busy = -7,
  Cancelled = -8,
  TooLarge = -9,
  Unsupported = -13,
  NoServer = -20,
  NoDevice = -21,
  DeviceLost = -22,
  DiskFull = -23,
  FileRemoved = -24,
};

// Sample formats of headerless files, in the order the raw-format lists show them.
enum RawFormat : int {
  RawPcmU8 = 0,
  RawPcmS8 = 1,
  RawPcm16 = 2,
  RawPcm24 = 3,
  RawPcm32 = 4,
  RawFloat = 5,
  RawMuLaw = 6,
  RawALaw = 7,
  RawVox = 8,
  RawFormatCount = 9,
};

// Where a source's samples lie as plain 16-bit little-endian PCM in one run of a file, and
// which file that was when the decoder opened it.
struct PlainPcm16 {
  QString path;
  int64_t offset = 0;  // of the first frame
  int64_t frames = 0;
  // The file's identity, size and modification time (ns) at open: a reader that opens the path
  // again checks it still has the same file, unchanged.
  uint64_t device = 0, inode = 0;
  int64_t size = -1, modified = 0;
};

struct StreamInfo {
  int sampleRate = 0;
  int channels = 0;
  int64_t frames = -1;      // -1 when the container does not tell
  QString codec;            // e.g. "pcm_s16le", "mp3", "vorbis"
  QString container;        // e.g. "wav", "mp3", "ogg"
  int bitsPerSample = 0;    // of the source, 0 for compressed formats
  int64_t bitRate = 0;      // bits per second, 0 when unknown
};

class Decoder {
public:
  virtual ~Decoder() = default;
  // nullptr on failure, with the reason in *error.
  static std::unique_ptr<Decoder> open(const QString& path, int* error = nullptr);
  // Raw headerless formats need their parameters (e.g. Dialogic VOX ADPCM at a given rate).
  static std::unique_ptr<Decoder> openVox(const QString& path, int sampleRate, int* error = nullptr);
  // Headerless samples of a RawFormat (libsndfile), from a file or from bytes held in memory.
  // A trailing partial frame is dropped. BadArgument for a format outside the list, a rate
  // outside 1..1000000, channels outside 1..2, or VOX with two channels.
  static std::unique_ptr<Decoder> openRaw(const QString& path, int format, bool bigEndian, int sampleRate,
                                          int channels, int* error = nullptr);
  static std::unique_ptr<Decoder> openRawMemory(const QByteArray& bytes, int format, bool bigEndian, int sampleRate,
                                                int channels, int* error = nullptr);

  virtual const StreamInfo& info() const = 0;
  // Reads up to `frames` frames; returns the number read, 0 at the end, a negative Error on failure.
  virtual int64_t read(float* interleaved, int64_t frames) = 0;
  // The same rounded to 16 bits (toPcm16 of what read() gives).
  virtual int64_t readPcm16(int16_t* interleaved, int64_t frames);
  // For a caller that reads the whole stream from its start, in order (an open, a conversion):
  // where the codec gives exactly the same samples that way, stretches further on are decoded
  // meanwhile on up to `threads` threads (0 = one per core, at most 8). Call before the first
  // read; a seek goes back to one thread. With `pcm16` the caller reads with readPcm16() only,
  // and the threads round the samples too. Returns the number of threads that decode (1 = one
  // thread, as without the call); asked again after the reads, how many did (1 when a stretch
  // had to be decoded again on one thread). Destroying the decoder stops them all.
  virtual int decodeOnThreads(int threads = 0, bool pcm16 = false) { return 1; }
  // Positions the next read at `frame` (clamped to the end); false when the source cannot seek.
  virtual bool seek(int64_t frame) = 0;
  // For 16-bit little-endian PCM kept as one plain run in a file (most WAV files): the file, the
  // byte offset of the first frame and the number of frames there, so that a reader may copy
  // the samples as they are (or read them in place). False for every other source.
  virtual bool plainPcm16(PlainPcm16* run) const { return false; }
  // True once reading had to skip damaged data, or the data ended before the length the file
  // declares: what could be read is delivered (as other players do), but part of the file is
  // missing, which the caller should tell the user.
  virtual bool damaged() const { return false; }
};

}  // namespace audio
