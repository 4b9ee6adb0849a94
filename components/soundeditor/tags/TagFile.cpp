#include "components/soundeditor/tags/TagFile.h"

#include "components/soundeditor/SoundEditorErrors.h"

#include <QFile>
#include <QFileInfo>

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
  const auto make = [&](Format f, TagLib::File* file) {
    format = f;
    return std::unique_ptr<TagLib::File>(file);
  };
  if (ASF::File::isSupported(s)) return make(Format::Asf, new ASF::File(s, false));
  if (MP4::File::isSupported(s)) return make(Format::Mp4, new MP4::File(s, false));
  if (FLAC::File::isSupported(s))
    return make(Format::Flac, new FLAC::File(s, ID3v2::FrameFactory::instance(), false));
  if (Vorbis::File::isSupported(s)) return make(Format::Ogg, new Vorbis::File(s, false));
  if (Ogg::Opus::File::isSupported(s)) return make(Format::Ogg, new Ogg::Opus::File(s, false));
  if (Ogg::Speex::File::isSupported(s)) return make(Format::Ogg, new Ogg::Speex::File(s, false));
  if (Ogg::FLAC::File::isSupported(s)) return make(Format::Ogg, new Ogg::FLAC::File(s, false));
  if (WavPack::File::isSupported(s)) return make(Format::WavPack, new WavPack::File(s, false));
  if (APE::File::isSupported(s)) return make(Format::MonkeysAudio, new APE::File(s, false));
  if (MPC::File::isSupported(s)) return make(Format::Musepack, new MPC::File(s, false));
  // RIFF and AIFF can hold bytes that look like MPEG frames; they carry none of the seven kinds.
  if (RIFF::WAV::File::isSupported(s) || RIFF::AIFF::File::isSupported(s)) return nullptr;
  if (MPEG::File::isSupported(s))
    return make(Format::Mpeg, new MPEG::File(s, ID3v2::FrameFactory::instance(), false));
  return nullptr;
}

}  // namespace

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
  if (!f->stream_->isOpen() || (writable && f->stream_->readOnly())) {
    error = writable ? ErrWriteFailed : ErrFileUnreadable;
    return nullptr;
  }
  f->file_ = openByContent(f->stream_.get(), f->format_);
  if (!f->file_ || !f->file_->isValid()) {
    error = ErrUnsupported;
    return nullptr;
  }
  f->mask_ = f->readMask();
  return f;
}

TagFile::~TagFile() {
  file_.reset();  // the file uses the stream until it goes
}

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
      add((f->hasXiphComment() && f->xiphComment()->fieldCount() > 0) || !f->pictureList().isEmpty(), Kind::Flac);
      break;
    }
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

TagLib::Ogg::XiphComment* TagFile::xiph(Kind k) {
  if (k == Kind::Ogg && format_ == Format::Ogg) return dynamic_cast<TagLib::Ogg::XiphComment*>(file_->tag());
  if (k == Kind::Flac && format_ == Format::Flac) return flac()->xiphComment(true);
  return nullptr;
}

TagLib::FLAC::File* TagFile::flac() {
  return format_ == Format::Flac ? static_cast<TagLib::FLAC::File*>(file_.get()) : nullptr;
}

bool TagFile::save(Kind k) {
  if (!supports(k)) return false;
  if (format_ == Format::Mpeg) {
    const int which = k == Kind::Id3v1 ? TagLib::MPEG::File::ID3v1
                      : k == Kind::Id3v2 ? TagLib::MPEG::File::ID3v2
                                         : TagLib::MPEG::File::APE;
    return static_cast<TagLib::MPEG::File*>(file_.get())
        ->save(which, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
  }
  return file_->save();
}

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
