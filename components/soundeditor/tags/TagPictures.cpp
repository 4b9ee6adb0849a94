/*
 * Gives embedded pictures of ID3v2, Windows Media, MP4 and FLAC tags a common shape,
 * StoredPicture, and translates between it and TagLib's own picture classes. Small helpers fetch
 * the current list for a kind, empty when the tag is absent; counting, reading and removing are
 * built on them, so they agree on what an index means. Changes touch the TagFile in memory, and
 * writing it to disk is left to the caller. A picture from disk goes through readPictureFile,
 * which decodes it as a check, and then to addPicture with its original bytes.
 */
#include "components/soundeditor/tags/TagPictures.h"

#include "components/soundeditor/SoundEditorErrors.h"
#include "components/soundeditor/tags/TagFields.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>
#include <taglib/xiphcomment.h>

namespace soundeditor {

namespace {

// Larger files are no cover art; the cap also keeps a bad path from filling memory.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// Both directions copy the bytes, so neither side depends on the lifetime of the other's buffer.
TagLib::ByteVector toBytes(const QByteArray& b) { return TagLib::ByteVector(b.constData(), unsigned(b.size())); }
QByteArray fromBytes(const TagLib::ByteVector& b) { return QByteArray(b.data(), int(b.size())); }

// Asks Qt to recognise the content itself, so a wrong file extension or MIME type has no
// influence. The result is a lower-case name such as "png", or empty when no image reader
// installed with Qt knows the bytes.
QByteArray sniffFormat(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader::imageFormat(&buffer);
}

// The list is a copy but the frames in it still belong to the tag, so the pointers last only as
// long as the tag keeps those frames.
TagLib::ID3v2::FrameList apicFrames(TagFile& f) {
  TagLib::ID3v2::Tag* t = f.id3v2(false);
  return t ? t->frameList("APIC") : TagLib::ID3v2::FrameList();
}

TagLib::ASF::AttributeList wmaPictures(TagFile& f) {
  TagLib::ASF::Tag* t = f.asf();
  return t && t->contains("WM/Picture") ? t->attribute("WM/Picture") : TagLib::ASF::AttributeList();
}

// MP4 keeps all covers in the single "covr" item. Adding or removing one therefore means taking
// this list, changing it and storing the whole list again.
TagLib::MP4::CoverArtList mp4Covers(TagFile& f) {
  TagLib::MP4::Tag* t = f.mp4();
  return t && t->contains("covr") ? t->item("covr").toCoverArtList() : TagLib::MP4::CoverArtList();
}

// MP4 covers carry a format code instead of a MIME text. An unlisted code gives an empty text, and
// pictureFormatText then has only the bytes to go by.
QString mp4Mime(TagLib::MP4::CoverArt::Format format) {
  switch (format) {
    case TagLib::MP4::CoverArt::JPEG: return "image/jpeg";
    case TagLib::MP4::CoverArt::PNG: return "image/png";
    case TagLib::MP4::CoverArt::BMP: return "image/bmp";
    case TagLib::MP4::CoverArt::GIF: return "image/gif";
    default: return {};
  }
}

std::optional<TagLib::MP4::CoverArt::Format> mp4Format(const QString& mime) {
  if (mime == "image/jpeg") return TagLib::MP4::CoverArt::JPEG;
  if (mime == "image/png") return TagLib::MP4::CoverArt::PNG;
  if (mime == "image/bmp") return TagLib::MP4::CoverArt::BMP;
  if (mime == "image/gif") return TagLib::MP4::CoverArt::GIF;
  return std::nullopt;  // MP4 names no other image type
}

// Picks the encoding of an ID3v2 description. "é" (U+00E9, 233) still fits Latin-1, while a single
// "Ł" (U+0141, 321) moves the whole text to UTF-16.
TagLib::String::Type encodingFor(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 255) return TagLib::String::UTF16;
  return TagLib::String::Latin1;
}

// FLAC picture blocks: the FLAC file's own, or those inside Ogg Vorbis comments.
TagLib::List<TagLib::FLAC::Picture*> pictureBlocks(TagFile& f, Kind k) {
  // As with ID3v2 frames, the returned pointers stay owned by the file or comment they came from.
  if (k == Kind::Flac) return f.supports(Kind::Flac) ? f.flac()->pictureList() : TagLib::List<TagLib::FLAC::Picture*>();
  TagLib::Ogg::XiphComment* x = f.format() == TagFile::Format::Ogg ? f.xiph(Kind::Ogg) : nullptr;
  return x ? x->pictureList() : TagLib::List<TagLib::FLAC::Picture*>();
}

}  // namespace

// Ogg is left out here although the count, read and add functions below accept it; removePicture
// refuses it.
bool carriesPictures(Kind k) { return k == Kind::Id3v2 || k == Kind::Wma || k == Kind::Mp4 || k == Kind::Flac; }

// A missing tag counts as 0, the same as a tag without pictures.
int16_t pictureCount(TagFile& f, Kind k) {
  unsigned n = 0;
  switch (k) {
    case Kind::Id3v2: n = apicFrames(f).size(); break;
    case Kind::Wma: n = wmaPictures(f).size(); break;
    case Kind::Mp4: n = mp4Covers(f).size(); break;
    case Kind::Flac:
    case Kind::Ogg: n = pictureBlocks(f, k).size(); break;
    default: break;
  }
  // Without the cap 40000 pictures would turn into -25536. Since the index checks below use this
  // count, pictures past 32767 cannot be reached.
  return int16_t(std::min<unsigned>(n, INT16_MAX));
}

std::optional<StoredPicture> pictureAt(TagFile& f, Kind k, int index) {
  // This check also covers a missing tag: its count is 0, so no index passes and the list accesses
  // below stay in range.
  if (index < 0 || index >= pictureCount(f, k)) return std::nullopt;
  StoredPicture p;
  switch (k) {
    case Kind::Id3v2: {
      // TagLib may hold an "APIC" frame as another frame class, for instance when it could not
      // parse it. Such a frame is counted but reads as no picture.
      auto* frame = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(apicFrames(f)[index]);
      if (!frame) return std::nullopt;
      p.data = fromBytes(frame->picture());
      p.mime = toQString(frame->mimeType());
      p.description = toQString(frame->description());
      p.type = int32_t(frame->type());
      break;
    }
    case Kind::Wma: {
      const TagLib::ASF::Picture pic = wmaPictures(f)[index].toPicture();
      p.data = fromBytes(pic.picture());
      p.mime = toQString(pic.mimeType());
      p.description = toQString(pic.description());
      p.type = int32_t(pic.type());
      break;
    }
    // Only data and MIME type can be filled; the description stays empty and the type stays 0,
    // which reads as "Other".
    case Kind::Mp4: {
      const TagLib::MP4::CoverArt cover = mp4Covers(f)[index];
      p.data = fromBytes(cover.data());
      p.mime = mp4Mime(cover.format());
      break;
    }
    case Kind::Flac:
    case Kind::Ogg: {
      const TagLib::FLAC::Picture* pic = pictureBlocks(f, k)[index];
      p.data = fromBytes(pic->data());
      p.mime = toQString(pic->mimeType());
      p.description = toQString(pic->description());
      p.type = int32_t(pic->type());
      p.width = pic->width();
      p.height = pic->height();
      p.depth = pic->colorDepth();
      p.colours = pic->numColors();
      break;
    }
    default: return std::nullopt;
  }
  return p;
}

// The tag or format is checked before a picture object is created, so a refused call leaves the
// tag's pictures as they were and allocates nothing that would need freeing. The new picture goes
// to the end of its kind's list.
int32_t addPicture(TagFile& f, Kind k, const StoredPicture& p) {
  switch (k) {
    case Kind::Id3v2: {
      // Unlike the reading helper this passes true, so that a file without an ID3v2 tag can be
      // given one.
      TagLib::ID3v2::Tag* t = f.id3v2(true);
      if (!t) return ErrUnsupported;
      auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
      frame->setTextEncoding(encodingFor(p.description));
      frame->setMimeType(toTagString(p.mime));
      frame->setDescription(toTagString(p.description));
      frame->setType(TagLib::ID3v2::AttachedPictureFrame::Type(p.type));
      frame->setPicture(toBytes(p.data));
      // The tag takes ownership of the frame here, so it must not be deleted in this function.
      t->addFrame(frame);
      return ErrNone;
    }
    case Kind::Wma: {
      TagLib::ASF::Tag* t = f.asf();
      if (!t) return ErrUnsupported;
      TagLib::ASF::Picture pic;
      pic.setMimeType(toTagString(p.mime));
      pic.setDescription(toTagString(p.description));
      pic.setType(TagLib::ASF::Picture::Type(p.type));
      pic.setPicture(toBytes(p.data));
      // addAttribute appends to the values under this name; setAttribute would replace the
      // pictures already there.
      t->addAttribute("WM/Picture", TagLib::ASF::Attribute(pic));
      return ErrNone;
    }
    case Kind::Mp4: {
      TagLib::MP4::Tag* t = f.mp4();
      if (!t) return ErrUnsupported;
      // The MIME text must match exactly. A file read as "image/tiff" passes readPictureFile but
      // is refused here, before the cover list is touched.
      const auto format = mp4Format(p.mime);
      if (!format) return ErrUnsupported;
      TagLib::MP4::CoverArtList covers = mp4Covers(f);
      covers.append(TagLib::MP4::CoverArt(*format, toBytes(p.data)));
      t->setItem("covr", covers);
      return ErrNone;
    }
    case Kind::Flac:
    case Kind::Ogg: {
      TagLib::Ogg::XiphComment* x = k == Kind::Ogg && f.format() == TagFile::Format::Ogg ? f.xiph(Kind::Ogg) : nullptr;
      // For FLAC the test is the file's support, for Ogg the presence of a comment. Past this line
      // a null x means FLAC, which the choice of addPicture below relies on.
      if (k == Kind::Flac ? !f.supports(Kind::Flac) : !x) return ErrUnsupported;
      auto* pic = new TagLib::FLAC::Picture;
      pic->setType(TagLib::FLAC::Picture::Type(p.type));
      pic->setMimeType(toTagString(p.mime));
      pic->setDescription(toTagString(p.description));
      pic->setWidth(p.width);
      pic->setHeight(p.height);
      pic->setColorDepth(p.depth);
      pic->setNumColors(p.colours);
      pic->setData(toBytes(p.data));
      // Either call takes ownership of the picture block.
      if (x) x->addPicture(pic);
      else f.flac()->addPicture(pic);
      return ErrNone;
    }
    default: return ErrUnsupported;
  }
}

int32_t removePicture(TagFile& f, Kind k, int index) {
  // A passing index proves that the tag exists and has pictures, which is why the cases below use
  // the tag pointers without a null check.
  if (index < 0 || index >= pictureCount(f, k)) return ErrInvalidArgument;
  switch (k) {
    // The true argument also deletes the frame, so pointers to it from an earlier list become
    // invalid.
    case Kind::Id3v2: f.id3v2(false)->removeFrame(apicFrames(f)[index], true); break;
    case Kind::Wma: {
      TagLib::ASF::AttributeList list = wmaPictures(f);
      list.erase(std::next(list.begin(), index));
      // Removing the last picture drops the attribute itself, so no empty entry stays behind; the
      // MP4 case does the same.
      if (list.isEmpty()) f.asf()->removeItem("WM/Picture");
      else f.asf()->setAttribute("WM/Picture", list);
      break;
    }
    case Kind::Mp4: {
      TagLib::MP4::CoverArtList covers = mp4Covers(f);
      covers.erase(std::next(covers.begin(), index));
      if (covers.isEmpty()) f.mp4()->removeItem("covr");
      else f.mp4()->setItem("covr", covers);
      break;
    }
    case Kind::Flac: f.flac()->removePicture(f.flac()->pictureList()[index], true); break;
    // Ogg ends here even when its index is valid.
    default: return ErrUnsupported;
  }
  return ErrNone;
}

std::optional<StoredPicture> readPictureFile(const QString& path, int32_t& error) {
  QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || info.isDir()) {
    error = ErrFileMissing;
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is never loaded. Exactly 16 MiB (16777216 bytes)
  // still passes.
  if (info.size() > kMaxPictureBytes) {
    error = ErrTooLong;
    return std::nullopt;
  }
  QFile file(path);
  // Things that exist but are neither folders nor regular files, such as pipes and devices, are
  // turned away here, as their reported size does not limit what a read would deliver.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    error = ErrFileUnreadable;
    return std::nullopt;
  }
  StoredPicture p;
  p.data = file.readAll();
  const QByteArray format = sniffFormat(p.data);
  // The whole image is decoded, not just its header, so a file with a recognisable start and
  // unusable data is refused as well.
  const QImage image = QImage::fromData(p.data, format.isEmpty() ? nullptr : format.constData());
  if (format.isEmpty() || image.isNull()) {
    error = ErrUnsupported;  // broken pictures must not reach the file
    return std::nullopt;
  }
  // Qt may name the format "jpg", but the registered MIME type is "image/jpeg", and mp4Format
  // accepts only that spelling.
  p.mime = "image/" + QString::fromLatin1(format == "jpg" ? "jpeg" : format);
  p.width = image.width();
  p.height = image.height();
  // Depth is the bits per pixel of the image as Qt decoded it, and colours is 0 unless that image
  // has a colour table.
  p.depth = image.depth();
  p.colours = image.colorCount();
  error = ErrNone;
  return p;
}

QString pictureTypeText(int32_t type) {
  static const char* const kTexts[] = {"Other",
                                       "32x32 icon",
                                       "Other icon",
                                       "Front cover",
                                       "Back cover",
                                       "Leaflet page",
                                       "Media (e.g. label side of CD)",
                                       "Lead artist/lead performer/soloist",
                                       "Artist/performer",
                                       "Conductor",
                                       "Band/Orchestra",
                                       "Composer",
                                       "Lyricist/text writer",
                                       "Recording Location",
                                       "During recording",
                                       "During performance",
                                       "Movie/video screen capture",
                                       "A bright coloured fish",
                                       "Illustration",
                                       "Band/artist logotype",
                                       "Publisher/Studio logotype"};
  // The bound belongs to the 21 entries above and must change with them. A number outside 0 to 20,
  // which a damaged tag could hold, reads as "Other".
  return type >= 0 && type <= 20 ? QString(kTexts[type]) : QString(kTexts[0]);
}

QString pictureFormatText(const StoredPicture& p) {
  // The bytes win over the declared type: JPEG data labelled "image/png" reads as "JPEG".
  QByteArray format = sniffFormat(p.data);
  // Skips the six characters of "image/". If the bytes are unknown and the MIME type has another
  // form, the result is empty.
  if (format.isEmpty() && p.mime.startsWith("image/")) format = p.mime.mid(6).toLatin1();
  if (format == "jpg") format = "jpeg";
  return QString::fromLatin1(format).toUpper();
}

}  // namespace soundeditor
