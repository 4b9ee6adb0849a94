#pragma once
// One audio file opened through TagLib: which tag kinds it holds and may hold, access to each
// kind's tag, and saving or stripping one kind. The format is found from the content.
#include <QString>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace TagLib {
class File;
class FileStream;
namespace ID3v1 { class Tag; }
namespace ID3v2 { class Tag; }
namespace APE { class Tag; }
namespace MP4 { class Tag; }
namespace ASF { class Tag; }
namespace Ogg { class XiphComment; }
namespace FLAC { class File; }
}  // namespace TagLib

namespace soundeditor {

// The seven kinds; the values are their `TagKind` bits.
enum class Kind : int32_t { Id3v1 = 1, Id3v2 = 2, Ogg = 8, Wma = 0x10, Mp4 = 0x20, Ape = 0x40, Flac = 0x100 };
constexpr int32_t bit(Kind k) { return int32_t(k); }

// What a set of an empty text does: remove the field (the default) or store an empty value.
enum class EmptyText { Removes, Kept };

// Bits per sample a FLAC file's stream header gives; 0 for any other file.
int flacBitsPerSample(const QString& path);

class TagFile {
public:
  enum class Format { Mpeg, Flac, Ogg, Mp4, Asf, WavPack, MonkeysAudio, Musepack };

  // Opens `path` (read-only unless `writable`). Null with a SoundEditorError in `error` when the file is
  // missing, unreadable or of no format that carries tags.
  static std::unique_ptr<TagFile> open(const QString& path, bool writable, int32_t& error);
  ~TagFile();

  Format format() const { return format_; }
  // The kinds the file held when opened (TagKind mask).
  int32_t mask() const { return mask_; }
  // Whether this format takes the kind. ID3 tags inside FLAC are edited only when already there.
  bool supports(Kind k) const;

  // Each returns null when the format lacks the kind or, without `create`, the tag is absent.
  TagLib::ID3v1::Tag* id3v1(bool create);
  TagLib::ID3v2::Tag* id3v2(bool create);
  TagLib::APE::Tag* ape(bool create);
  TagLib::MP4::Tag* mp4();
  TagLib::ASF::Tag* asf();
  TagLib::Ogg::XiphComment* xiph(Kind k);  // Ogg or Flac comments
  TagLib::FLAC::File* flac();

  // Writes the kind as held in memory (an empty tag is removed); other kinds stay as stored.
  bool save(Kind k);
  // Removes the kind from the file.
  bool strip(Kind k);

  // Ogg comments and WMA content-description texts that the next save writes as empty values;
  // TagLib drops empty Ogg fields, and writes every empty content-description text.
  void keepEmpty(Kind k, const QString& key, bool kept);

private:
  TagFile() = default;
  int32_t readMask();
  bool terminateEmptyId3v2Texts();
  bool saveOggKeepingEmpty();
  bool trimAsfContentDescription();

  Format format_ = Format::Mpeg;
  int32_t mask_ = 0;
  std::set<std::pair<Kind, QString>> keptEmpty_;
  std::unique_ptr<TagLib::FileStream> stream_;
  std::unique_ptr<TagLib::File> file_;
};

}  // namespace soundeditor
