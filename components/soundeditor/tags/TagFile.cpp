/*
 * Opens one audio file through TagLib, picks the concrete TagLib class from the bytes, and saves
 * or strips one tag kind at a time. `open` builds the stream, then the TagLib file on top of it,
 * then records which kinds were found; the accessors cast that file by `format_`, so the two must
 * agree. Callers change a tag in memory and then call `save`, which lets TagLib write and, for
 * ID3v2 in MPEG, Ogg and ASF, adjusts how empty values are stored. `keepEmpty` has to come before
 * that `save`, because the set it fills is read only while saving.
 */
#include "components/soundeditor/tags/TagFile.h"

#include "components/soundeditor/SoundEditorErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

namespace soundeditor {

namespace {

using Format = TagFile::Format;

// Content decides; the file name does not (a renamed file keeps its tags).
std::unique_ptr<TagLib::File> openByContent(TagLib::IOStream* s, Format& format) {
  using namespace TagLib;
  // Sets the format and wraps the file in one step, so the enum matches the class that the
  // accessors later cast to. The TagLib file borrows the stream and does not delete it.
  const auto make = [&](Format f, TagLib::File* file) {
    format = f;
    return std::unique_ptr<TagLib::File>(file);
  };
  // The trailing `false` in these constructors skips reading the audio properties, which tag work
  // does not need.
  if (ASF::File::isSupported(s)) return make(Format::Asf, new ASF::File(s, false));
  if (MP4::File::isSupported(s)) return make(Format::Mp4, new MP4::File(s, false));
  if (FLAC::File::isSupported(s))
    return make(Format::Flac, new FLAC::File(s, ID3v2::FrameFactory::instance(), false));
  // The four Ogg codecs share one Format because each keeps its tag as a Xiph comment. Code that
  // needs the codec, such as saveOggKeepingEmpty, asks with a dynamic_cast.
  if (Vorbis::File::isSupported(s)) return make(Format::Ogg, new Vorbis::File(s, false));
  if (Ogg::Opus::File::isSupported(s)) return make(Format::Ogg, new Ogg::Opus::File(s, false));
  if (Ogg::Speex::File::isSupported(s)) return make(Format::Ogg, new Ogg::Speex::File(s, false));
  if (Ogg::FLAC::File::isSupported(s)) return make(Format::Ogg, new Ogg::FLAC::File(s, false));
  if (WavPack::File::isSupported(s)) return make(Format::WavPack, new WavPack::File(s, false));
  if (APE::File::isSupported(s)) return make(Format::MonkeysAudio, new APE::File(s, false));
  if (MPC::File::isSupported(s)) return make(Format::Musepack, new MPC::File(s, false));
  // RIFF and AIFF can hold bytes that look like MPEG frames; they carry none of the seven kinds.
  if (RIFF::WAV::File::isSupported(s) || RIFF::AIFF::File::isSupported(s)) return nullptr;
  // MPEG is tried last because its test is the loosest: it looks for a frame sync, a short bit
  // pattern that other formats can contain by chance.
  if (MPEG::File::isSupported(s))
    return make(Format::Mpeg, new MPEG::File(s, ID3v2::FrameFactory::instance(), false));
  return nullptr;
}

}  // namespace

// Uses its own read-only stream and needs no TagFile. A missing file, other content or an invalid
// FLAC stream gives 0.
int flacBitsPerSample(const QString& path) {
  TagLib::FileStream stream(QFile::encodeName(path).constData(), true);
  if (!stream.isOpen() || !TagLib::FLAC::File::isSupported(&stream)) return 0;
  TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), true, TagLib::AudioProperties::Fast);
  return file.isValid() && file.audioProperties() ? file.audioProperties()->bitsPerSample() : 0;
}

// The checks run from cheap to costly, and the first to fail sets `error`: path, then readability,
// then opening the stream, then recognising the content. On success `error` is ErrNone.
std::unique_ptr<TagFile> TagFile::open(const QString& path, bool writable, int32_t& error) {
  error = ErrNone;
  QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || info.isDir()) {
    error = ErrFileMissing;
    return nullptr;
  }
  if (!info.isFile() || !info.isReadable()) {
    error = ErrFileUnreadable;
    return nullptr;
  }
  std::unique_ptr<TagFile> f(new TagFile);
  f->stream_ = std::make_unique<TagLib::FileStream>(QFile::encodeName(path).constData(), !writable);
  // TagLib falls back to read-only when it cannot open a file for writing, and isOpen() is still
  // true then. Asking readOnly() reports that here rather than at the first save.
  if (!f->stream_->isOpen() || (writable && f->stream_->readOnly())) {
    error = writable ? ErrWriteFailed : ErrFileUnreadable;
    return nullptr;
  }
  f->file_ = openByContent(f->stream_.get(), f->format_);
  if (!f->file_ || !f->file_->isValid()) {
    error = ErrUnsupported;
    return nullptr;
  }
  // Taken once, after `format_` and `file_` are set, since readMask casts by them. For FLAC,
  // supports() depends on this value.
  f->mask_ = f->readMask();
  return f;
}

TagFile::~TagFile() {
  file_.reset();  // the file uses the stream until it goes
}

// Builds the mask from what is in the file rather than from what the format allows. The accessors
// that create tags are avoided for ID3 and APE, so looking does not add one.
int32_t TagFile::readMask() {
  int32_t m = 0;
  const auto add = [&m](bool present, Kind k) { m |= present ? bit(k) : 0; };
  switch (format_) {
    case Format::Mpeg: {
      auto* f = static_cast<TagLib::MPEG::File*>(file_.get());
      add(f->hasID3v1Tag(), Kind::Id3v1);
      add(f->hasID3v2Tag(), Kind::Id3v2);
      add(f->hasAPETag(), Kind::Ape);
      break;
    }
    case Format::Flac: {
      auto* f = flac();
      add(f->hasID3v1Tag(), Kind::Id3v1);
      add(f->hasID3v2Tag(), Kind::Id3v2);
      // A FLAC file with pictures but no comment fields still counts as holding the kind, which
      // matches strip(), where both are removed.
      add((f->hasXiphComment() && f->xiphComment()->fieldCount() > 0) || !f->pictureList().isEmpty(), Kind::Flac);
      break;
    }
    // Vorbis and Opus streams carry a comment header even when nobody tagged them, so only a
    // header with at least one field counts. The first test covers a tag that is not a Xiph
    // comment.
    case Format::Ogg: add(xiph(Kind::Ogg) && xiph(Kind::Ogg)->fieldCount() > 0, Kind::Ogg); break;
    case Format::Mp4: add(!mp4()->isEmpty() || !mp4()->itemMap().isEmpty(), Kind::Mp4); break;
    case Format::Asf: add(!asf()->isEmpty(), Kind::Wma); break;
    case Format::WavPack:
      add(static_cast<TagLib::WavPack::File*>(file_.get())->hasAPETag(), Kind::Ape);
      add(static_cast<TagLib::WavPack::File*>(file_.get())->hasID3v1Tag(), Kind::Id3v1);
      break;
    case Format::MonkeysAudio:
      add(static_cast<TagLib::APE::File*>(file_.get())->hasAPETag(), Kind::Ape);
      add(static_cast<TagLib::APE::File*>(file_.get())->hasID3v1Tag(), Kind::Id3v1);
      break;
    case Format::Musepack:
      add(static_cast<TagLib::MPC::File*>(file_.get())->hasAPETag(), Kind::Ape);
      add(static_cast<TagLib::MPC::File*>(file_.get())->hasID3v1Tag(), Kind::Id3v1);
      break;
  }
  return m;
}

// For FLAC the answer for ID3 rests on the mask taken at open, so it stays the same for the life
// of the object. The accessors, save() and strip() use this as their gate.
bool TagFile::supports(Kind k) const {
  switch (format_) {
    case Format::Mpeg: return k == Kind::Id3v1 || k == Kind::Id3v2 || k == Kind::Ape;
    case Format::Flac:
      // ID3 inside FLAC is non-standard: edit or remove what is there, never add it.
      return k == Kind::Flac || ((k == Kind::Id3v1 || k == Kind::Id3v2) && (mask_ & bit(k)));
    case Format::Ogg: return k == Kind::Ogg;
    case Format::Mp4: return k == Kind::Mp4;
    case Format::Asf: return k == Kind::Wma;
    case Format::WavPack:
    case Format::MonkeysAudio:
    case Format::Musepack: return k == Kind::Ape || k == Kind::Id3v1;
  }
  return false;
}

// The returned tag belongs to the TagLib file, so the pointer must not be deleted or used after
// this TagFile is gone. The same holds for the other accessors.
TagLib::ID3v1::Tag* TagFile::id3v1(bool create) {
  if (!supports(Kind::Id3v1)) return nullptr;
  switch (format_) {
    case Format::Mpeg: return static_cast<TagLib::MPEG::File*>(file_.get())->ID3v1Tag(create);
    case Format::Flac: return flac()->ID3v1Tag(create);
    case Format::WavPack: return static_cast<TagLib::WavPack::File*>(file_.get())->ID3v1Tag(create);
    case Format::MonkeysAudio: return static_cast<TagLib::APE::File*>(file_.get())->ID3v1Tag(create);
    case Format::Musepack: return static_cast<TagLib::MPC::File*>(file_.get())->ID3v1Tag(create);
    default: return nullptr;
  }
}

TagLib::ID3v2::Tag* TagFile::id3v2(bool create) {
  if (!supports(Kind::Id3v2)) return nullptr;
  if (format_ == Format::Mpeg) return static_cast<TagLib::MPEG::File*>(file_.get())->ID3v2Tag(create);
  // Only MPEG and FLAC pass the supports() test for ID3v2, so what remains here is FLAC and flac()
  // is not null.
  return flac()->ID3v2Tag(create);
}

TagLib::APE::Tag* TagFile::ape(bool create) {
  switch (format_) {
    case Format::Mpeg: return static_cast<TagLib::MPEG::File*>(file_.get())->APETag(create);
    case Format::WavPack: return static_cast<TagLib::WavPack::File*>(file_.get())->APETag(create);
    case Format::MonkeysAudio: return static_cast<TagLib::APE::File*>(file_.get())->APETag(create);
    case Format::Musepack: return static_cast<TagLib::MPC::File*>(file_.get())->APETag(create);
    default: return nullptr;
  }
}

TagLib::MP4::Tag* TagFile::mp4() {
  return format_ == Format::Mp4 ? static_cast<TagLib::MP4::File*>(file_.get())->tag() : nullptr;
}

TagLib::ASF::Tag* TagFile::asf() {
  return format_ == Format::Asf ? static_cast<TagLib::ASF::File*>(file_.get())->tag() : nullptr;
}

// For FLAC a missing comment is created in memory, so the result is not null even for a reader;
// nothing reaches the file until a save. For Ogg the cast narrows the general tag that the base
// class returns.
TagLib::Ogg::XiphComment* TagFile::xiph(Kind k) {
  if (k == Kind::Ogg && format_ == Format::Ogg) return dynamic_cast<TagLib::Ogg::XiphComment*>(file_->tag());
  if (k == Kind::Flac && format_ == Format::Flac) return flac()->xiphComment(true);
  return nullptr;
}

TagLib::FLAC::File* TagFile::flac() {
  return format_ == Format::Flac ? static_cast<TagLib::FLAC::File*>(file_.get()) : nullptr;
}

// Only records the wish; nothing is written. The entry stays across saves until it is cleared with
// `kept` false, and the key is compared exactly as given.
void TagFile::keepEmpty(Kind k, const QString& key, bool kept) {
  if (kept) keptEmpty_.insert({k, key});
  else keptEmpty_.erase({k, key});
}

// The empty-value steps for MPEG and ASF patch the file on disk, so they must follow TagLib's own
// write; the one for Ogg builds the packet itself and replaces that write.
bool TagFile::save(Kind k) {
  if (!supports(k)) return false;
  if (format_ == Format::Mpeg) {
    const int which = k == Kind::Id3v1 ? TagLib::MPEG::File::ID3v1
                      : k == Kind::Id3v2 ? TagLib::MPEG::File::ID3v2
                                         : TagLib::MPEG::File::APE;
    // StripNone leaves the tags not named in `which` alone, and DoNotDuplicate stops TagLib from
    // copying values between ID3v1 and ID3v2. The tag is written as ID3v2.3, the version
    // terminateEmptyId3v2Texts expects.
    return static_cast<TagLib::MPEG::File*>(file_.get())
               ->save(which, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate) &&
           (k != Kind::Id3v2 || terminateEmptyId3v2Texts());
  }
  if (format_ == Format::Ogg) return saveOggKeepingEmpty();
  if (format_ == Format::Asf) return file_->save() && trimAsfContentDescription();
  return file_->save();
}

namespace {

uint32_t readLe32(const TagLib::ByteVector& v, unsigned at) { return v.toUInt(at, false); }

}  // namespace

// TagLib writes an empty text frame as its encoding byte alone, which readers drop as broken;
// each gets its terminator here, taken from the padding when there is room.
bool TagFile::terminateEmptyId3v2Texts() {
  TagLib::FileStream& s = *stream_;
  s.seek(0);
  const TagLib::ByteVector header = s.readBlock(10);
  // Only version 2.3 without unsynchronisation or an extended header is handled: its frame sizes
  // are plain big-endian numbers and its frames start right after the ten header bytes. A file
  // with no such tag has nothing to patch, which counts as success.
  if (header.size() != 10 || !header.startsWith("ID3") || header[3] != 3 || (header[5] & 0xC0)) return true;
  // The tag size is stored with seven bits per byte, highest first. Bytes 0, 0, 2, 1 give 2 * 128
  // + 1 = 257.
  const auto syncsafe = [&](unsigned at) {
    unsigned n = 0;
    for (unsigned i = 0; i < 4; ++i) n = (n << 7) | (static_cast<unsigned char>(header[int(at + i)]) & 0x7F);
    return n;
  };
  const unsigned size = syncsafe(6);
  const TagLib::ByteVector tag = s.readBlock(size);
  if (tag.size() != size) return false;
  TagLib::ByteVector frames;
  bool changed = false;
  unsigned pos = 0;
  // A zero byte where a frame id should start marks the padding. The loop condition also keeps
  // `size - pos - 10` below from wrapping round.
  while (pos + 10 <= size && tag[int(pos)] != 0) {
    const unsigned frameSize = tag.toUInt(pos + 4, true);
    if (frameSize > size - pos - 10) return false;
    // A size of 1 means the frame holds its encoding byte and nothing else. The copy keeps the id,
    // writes size 2, then takes three bytes from offset 8, the two flag bytes and the encoding, so
    // an 11-byte frame becomes 12 bytes.
    if (tag[int(pos)] == 'T' && frameSize == 1) {
      frames.append(tag.mid(pos, 4));
      frames.append(TagLib::ByteVector::fromUInt(2, true));
      frames.append(tag.mid(pos + 8, 3));
      frames.append(TagLib::ByteVector(1, '\0'));  // the Latin-1 terminator of an empty text
      changed = true;
    } else {
      frames.append(tag.mid(pos, 10 + frameSize));
    }
    pos += 10 + frameSize;
  }
  if (!changed) return true;
  // `frames` holds no padding, so it is filled up to the old size and the header stays valid. With
  // a size of 1000 and 302 bytes of frames, 698 zero bytes follow.
  if (frames.size() <= size) {  // the padding shrinks; nothing after the tag moves
    frames.resize(size, '\0');
    s.seek(10);
    s.writeBlock(frames);
    return true;
  }
  // With no room left the tag grows and gets 1024 bytes of new padding, so a later edit may fit in
  // place. The first six header bytes are kept and the size is encoded again: 300 bytes of frames
  // give 1324, stored as 0, 0, 10, 44. The insert replaces the old header and tag, and moves the
  // audio.
  const unsigned grown = frames.size() + 1024;
  frames.resize(grown, '\0');
  TagLib::ByteVector newHeader = header.mid(0, 6);
  for (int shift = 21; shift >= 0; shift -= 7) newHeader.append(char((grown >> shift) & 0x7F));
  newHeader.append(frames);
  s.insert(newHeader, 0, 10 + size);
  return true;
}

// TagLib renders no field with an empty value; the comment packet is rendered here with those
// fields added when a writer asked for them (Vorbis and Opus streams).
bool TagFile::saveOggKeepingEmpty() {
  TagLib::Ogg::XiphComment* comment = xiph(Kind::Ogg);
  QStringList empty;
  // A field that has a value in the comment wins over a request to keep it empty, so no name is
  // written both ways.
  for (const auto& [kind, key] : keptEmpty_)
    if (kind == Kind::Ogg && comment && !comment->contains(TagLib::String(key.toUpper().toUtf8().constData(), TagLib::String::UTF8))) empty << key;
  const bool vorbis = dynamic_cast<TagLib::Vorbis::File*>(file_.get()) != nullptr;
  const bool opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file_.get()) != nullptr;
  // Past this line `comment` is not null, because without one `empty` gets no entries. Speex and
  // Ogg FLAC take the plain save.
  if (empty.isEmpty() || !(vorbis || opus)) return file_->save();

  // The body is a little-endian vendor length, the vendor text, a field count and the fields. The
  // count therefore sits after the vendor: with a 13-byte vendor text, at 4 + 13 = 17. The `false`
  // leaves out the framing bit, which must come after the fields added below.
  TagLib::ByteVector body = comment->render(false);
  const unsigned countAt = 4 + readLe32(body, 0);
  if (body.size() < countAt + 4) return false;
  const uint32_t count = readLe32(body, countAt) + uint32_t(empty.size());
  const TagLib::ByteVector countBytes = TagLib::ByteVector::fromUInt(count, false);
  for (unsigned i = 0; i < 4; ++i) body[int(countAt + i)] = countBytes[int(i)];
  for (const QString& key : empty) {
    // Each field is its length followed by NAME=value, so an empty "genre" becomes length 6 and
    // "GENRE=". The count raised above must match the number of fields appended here.
    const QByteArray field = key.toUpper().toLatin1() + '=';
    body.append(TagLib::ByteVector::fromUInt(uint32_t(field.size()), false));
    body.append(TagLib::ByteVector(field.constData(), unsigned(field.size())));
  }
  TagLib::ByteVector packet = vorbis ? TagLib::ByteVector("\x03vorbis", 7) : TagLib::ByteVector("OpusTags", 8);
  packet.append(body);
  if (vorbis) packet.append(char(1));  // the framing bit
  auto* ogg = static_cast<TagLib::Ogg::File*>(file_.get());
  // Packet 1 is the comment header, the second packet of both Vorbis and Opus streams; packet 0
  // identifies the codec.
  ogg->setPacket(1, packet);
  return ogg->TagLib::Ogg::File::save();  // the stream's own save would render the packet again
}

// TagLib writes all five content-description texts, an empty one as a bare terminator that
// readers take for an empty attribute (an empty "Rating" nobody set). Empty texts get length 0
// here, so they are absent, unless a writer asked to keep them.
bool TagFile::trimAsfContentDescription() {
  static const TagLib::ByteVector kHeader("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
  static const TagLib::ByteVector kDescription("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
  static const TagLib::ByteVector kProperties("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  // The order is that of the stored lengths and texts, since the loop below pairs them by index.
  // The spelling must equal the keys given to keepEmpty, or a kept text is dropped.
  static const char* const kNames[5] = {"Title", "Author", "Copyright", "Description", "Rating"};
  TagLib::FileStream& s = *stream_;
  s.seek(0);
  const TagLib::ByteVector top = s.readBlock(30);
  if (top.size() != 30 || top.mid(0, 16) != kHeader) return false;
  const long long headerSize = top.toLongLong(16, false);
  long long descriptionAt = -1, descriptionSize = 0, propertiesAt = -1;
  // Walks the objects inside the header, which begin after its 30 fixed bytes. Each starts with a
  // 16-byte id and an 8-byte size that counts those 24 bytes too; a smaller size is refused
  // because the walk could then stand still or go backwards.
  for (long long at = 30; at + 24 <= headerSize;) {
    s.seek(long(at));
    const TagLib::ByteVector head = s.readBlock(24);
    if (head.size() != 24) return false;
    const long long size = head.toLongLong(16, false);
    if (size < 24) return false;
    if (head.mid(0, 16) == kDescription) descriptionAt = at, descriptionSize = size;
    if (head.mid(0, 16) == kProperties) propertiesAt = at;
    at += size;
  }
  if (descriptionAt < 0) return true;

  s.seek(long(descriptionAt + 24));
  const TagLib::ByteVector data = s.readBlock(unsigned(descriptionSize - 24));
  if (data.size() < 10) return false;
  TagLib::ByteVector lengths, texts;
  // Five 16-bit lengths take the first ten bytes, and the texts follow without gaps.
  unsigned pos = 10;
  for (unsigned i = 0; i < 5; ++i) {
    const unsigned length = data.toUShort(2 * i, false);
    if (pos + length > data.size()) return false;
    TagLib::ByteVector text = data.mid(pos, length);
    pos += length;
    // Both stored forms of an empty text, no bytes or a lone UTF-16 terminator, are treated alike;
    // the kept set decides which one is written.
    if (text.isEmpty() || text == TagLib::ByteVector(2, '\0'))
      text = keptEmpty_.count({Kind::Wma, kNames[i]}) ? TagLib::ByteVector(2, '\0') : TagLib::ByteVector();
    lengths.append(TagLib::ByteVector::fromShort(short(text.size()), false));
    texts.append(text);
  }
  TagLib::ByteVector object = kDescription;
  object.append(TagLib::ByteVector::fromLongLong(24 + 10 + texts.size(), false));
  object.append(lengths);
  object.append(texts);
  // A 6-byte title and four bare terminators make 24 + 10 + 14 = 48 bytes; trimmed, the object has
  // 40 and `shrink` is 8. It is negative when a kept text had length 0 before, and the sums below
  // then enlarge the sizes.
  const long long shrink = descriptionSize - object.size();
  if (shrink == 0) return true;

  // The recorded sizes are overwritten in place before the object is replaced, because the
  // replacement shifts what follows and `propertiesAt` may lie after it.
  s.seek(16);
  s.writeBlock(TagLib::ByteVector::fromLongLong(headerSize - shrink, false));
  if (propertiesAt >= 0) {  // the file size it records
    s.seek(long(propertiesAt + 40));
    const long long fileSize = s.readBlock(8).toLongLong(false);
    s.seek(long(propertiesAt + 40));
    s.writeBlock(TagLib::ByteVector::fromLongLong(fileSize - shrink, false));
  }
  s.insert(object, static_cast<unsigned long>(descriptionAt), static_cast<unsigned long>(descriptionSize));
  return true;
}

// Removes one kind and writes the file. The strip calls of MPEG and MP4 write by themselves; those
// of FLAC, WavPack, Monkey's Audio and Musepack only change the tags in memory, so a save must
// follow.
bool TagFile::strip(Kind k) {
  if (!supports(k)) return false;
  switch (format_) {
    case Format::Mpeg:
      return static_cast<TagLib::MPEG::File*>(file_.get())
          ->strip(k == Kind::Id3v1 ? TagLib::MPEG::File::ID3v1
                  : k == Kind::Id3v2 ? TagLib::MPEG::File::ID3v2
                                     : TagLib::MPEG::File::APE);
    case Format::Flac:
      if (k == Kind::Flac) {
        flac()->xiphComment(true)->removeAllFields();
        flac()->removePictures();
      } else {
        flac()->strip(k == Kind::Id3v1 ? TagLib::FLAC::File::ID3v1 : TagLib::FLAC::File::ID3v2);
      }
      return flac()->save();
    case Format::Ogg:
      xiph(Kind::Ogg)->removeAllFields();
      return file_->save();
    case Format::Mp4: return static_cast<TagLib::MP4::File*>(file_.get())->strip();
    case Format::Asf: {
      TagLib::ASF::Tag* t = asf();
      t->setTitle({});
      t->setArtist({});
      t->setComment({});
      t->setCopyright({});
      t->setRating({});
      // Iterates over a copy, because removeItem changes the tag's own map. The five texts above
      // are cleared by setters since they are not kept in this map.
      const auto names = t->attributeListMap();
      for (auto it = names.begin(); it != names.end(); ++it) t->removeItem(it->first);
      return file_->save();
    }
    case Format::WavPack:
      static_cast<TagLib::WavPack::File*>(file_.get())
          ->strip(k == Kind::Ape ? TagLib::WavPack::File::APE : TagLib::WavPack::File::ID3v1);
      return file_->save();
    case Format::MonkeysAudio:
      static_cast<TagLib::APE::File*>(file_.get())
          ->strip(k == Kind::Ape ? TagLib::APE::File::APE : TagLib::APE::File::ID3v1);
      return file_->save();
    case Format::Musepack:
      static_cast<TagLib::MPC::File*>(file_.get())
          ->strip(k == Kind::Ape ? TagLib::MPC::File::APE : TagLib::MPC::File::ID3v1);
      return file_->save();
  }
  return false;
}

}  // namespace soundeditor
