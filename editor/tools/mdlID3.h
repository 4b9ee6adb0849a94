#pragma once
// mdlID3: the editor's own byte-level ID3 engine. ID3v1/ID3v1.1 tags and the genre table,
// ID3v2.2-2.4 reading, ID3v2.3/2.4 writing, and the MPEG audio header with Xing/Info/VBRI data.
// Every operation opens and closes its file within the call; results are plain Booleans.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace mdlID3 {

class ID3File;

// The tag record every read fills and every write consumes (field order as the dialogs use it).
struct ID3Tag {
  QString Artist, Album, Title, Year, Genre, Comment, Track, Encoder, URL, Copyright, Composer,
      OrigArtist;
  bool operator==(const ID3Tag&) const = default;
};

// One frame of an old tag carried into the new one: ID3v2.3 ID and raw data bytes.
struct ID3Frame {
  QString ID;
  QByteArray Data;
  int64_t Size() const { return Data.size(); }
};
using FrameList = std::vector<ID3Frame>;

// Stream information of the first MPEG audio frame header.
struct MpegInfo {
  QString Version;  // "version 1 layer 3"
  bool Checksums = false;
  int32_t Bitrate = 0;  // kbit/s
  int32_t SampleRate = 0;
  bool VBR = false;
  QString ChannelMode;  // "Stereo", "Joint stereo", "Dual channel", "Mono"
  bool Copyrighted = false;
  bool IsOriginal = false;
  bool Emphasis = false;
  int32_t Duration = 0;   // seconds
  int32_t V1Version = 0;  // -1 none, 0 ID3v1.0, 1 ID3v1.1
  int32_t V2Version = 0;  // -1 none, else the major version byte of the tag at offset 0
  int64_t FileSize = 0;
};

// ID3v2 text encodings.
enum TextEncoding : uint8_t { Latin1 = 0, Utf16Bom = 1, Utf16BE = 2, Utf8 = 3 };

// ---- common ground, text and genres ----
void ClearTag(ID3Tag& tag);
// Makes the file writable by its owner when it is not ("read-only attribute"); failures ignored.
void ClearReadOnly(const QString& path);
// Text of `count` bytes in an ID3v2 encoding; a byte-order mark is honoured for encoding 1.
// CR is dropped and LF becomes CR LF, as the editor's text boxes show line breaks.
QString BytesToText(const uint8_t* bytes, int64_t count, int encoding, bool stopAtZero);
// Latin-1 bytes of the first `maxLength` characters (all when 0), "?" for what Latin-1 cannot hold;
// appended to `out`; returns the bytes written (with the zero byte when asked).
int TextToBytes(const QString& text, int maxLength, QByteArray& out, bool addZero);
// Text in the given encoding (encoding 1 with a little-endian byte-order mark), with terminator.
QByteArray EncodeText(const QString& text, int encoding, bool addZero);
// The encoding a text is written in: 0 when Latin-1 holds it, else UTF-16 (v2.3) or UTF-8 (v2.4).
int ChooseEncoding(const QString& text, int version);

QString GenreName(int number);
int GenreIndex(const QString& name);
QString ParseGenreText(const QString& text);
QString GenreToFrameText(const QString& name);

// ---- ID3v1 ----
bool ReadID3v1(const QString& path, ID3Tag& tag);
bool WriteID3v1(const QString& path, const ID3Tag& tag, bool clearReadOnly);
bool RemoveID3v1(const QString& path, bool clearReadOnly);

// ---- ID3v2 reading ----
bool ReadID3v2(const QString& path, ID3Tag& tag);
// Reads the tag at `offset`; with `carryOver` every frame goes into that list (ID3v2.3 form).
// Returns the offset of the next tag named by a SEEK frame, or -1.
int64_t ParseID3v2Tag(ID3File& file, int64_t offset, ID3Tag& tag, FrameList* carryOver);
// Header + body + footer of the tag at `offset`; 0 when no "ID3" stands there.
int64_t ID3v2TagLength(ID3File& file, int64_t offset);
// Reads the tags chained by SEEK frames from `position`; True when one stood there.
bool ReadTagChain(ID3File& file, int64_t position, ID3Tag& tag, FrameList* carryOver);
uint32_t DecodeSize(const uint8_t* bytes, bool synchsafeWanted);
QString DecodeFrameValue(const uint8_t* bytes, const QString& id, int64_t length);
bool IsFrameID(const uint8_t* bytes);
int64_t RemoveUnsync(uint8_t* bytes, int64_t count);
void UpgradeCarriedFrame(ID3Frame& frame);
QString UpgradeFrameID(const QString& id);

// ---- ID3v2 writing ----
// version 0 writes ID3v2.3, 1 writes ID3v2.4. `buffer` may lend the copy buffer for moving audio.
bool WriteID3v2(const QString& path, const ID3Tag& tag, int version, bool clearOld,
                bool clearReadOnly, void* buffer = nullptr, int64_t bufferSize = 0);
bool RemoveID3v2(const QString& path, bool clearReadOnly, void* buffer = nullptr,
                 int64_t bufferSize = 0);
bool IsCarryOverID(const QString& id);
int64_t RecordFrameSize(const QString& id, const QString& text, bool withHeader, int version = 0);
int64_t PutRecordFrame(QByteArray& out, const QString& id, const QString& text, int version);
int64_t PutCarriedFrame(QByteArray& out, ID3Frame& frame, int version);
void EncodeSize(uint32_t value, bool synchsafe, uint8_t* address);
// Whole tag length for a needed length: reused old space, else whole 2048-byte blocks of body.
int64_t PaddedTagLength(int64_t needed, int64_t oldLength);

// ---- MPEG audio ----
bool ReadMpegInfo(const QString& path, MpegInfo& info);

}  // namespace mdlID3
