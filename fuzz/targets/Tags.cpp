#include "components/soundeditor/tags/TagFields.h"
#include "components/soundeditor/tags/TagFile.h"
#include "components/soundeditor/tags/TagPictures.h"
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"

#include <QImage>

namespace readerfuzz {

using soundeditor::Kind;

// A sound file's tags as the tags object reads them: every field of every kind it holds, and
// each cover picture, decoded as the windows draw it.
int Tags(const uint8_t* data, size_t size) {
  int32_t error = 0;
  const auto file = soundeditor::TagFile::open(putScratch(QStringLiteral("tags.bin"), data, size), false, error);
  if (!file) return 0;
  for (Kind k : {Kind::Id3v1, Kind::Id3v2, Kind::Ogg, Kind::Wma, Kind::Mp4, Kind::Ape, Kind::Flac}) {
    if (!(file->mask() & soundeditor::bit(k))) continue;
    for (int32_t field = 0; field < 40; ++field)
      if (soundeditor::knownField(k, field)) soundeditor::numberedFieldGet(*file, k, field);
    if (k == Kind::Id3v2) {
      for (const char* id : {"TIT2", "TPE1", "TALB", "TYER", "TORY", "TCON", "TXXX", "WXXX"})
        soundeditor::id3v2TextGet(*file, QString::fromLatin1(id));
      for (int i = 0; i < soundeditor::id3v2FrameCount(*file, QStringLiteral("COMM")); ++i)
        soundeditor::id3v2CommentAt(*file, i);
    }
    if (k == Kind::Wma)
      for (const char* name : {"Title", "Author", "Rating", "WM/AlbumTitle", "WM/Year"})
        soundeditor::wmaAttributeGet(*file, QString::fromLatin1(name));
    if (k == Kind::Flac)
      for (const char* name : {"TITLE", "ARTIST", "DATE"}) soundeditor::flacFieldGet(*file, QString::fromLatin1(name));
    if (!soundeditor::carriesPictures(k)) continue;
    const int16_t count = soundeditor::pictureCount(*file, k);
    check(count >= 0);
    for (int i = 0; i < count; ++i) {
      const auto p = soundeditor::pictureAt(*file, k, i);
      if (!p) continue;
      soundeditor::pictureFormatText(*p);
      soundeditor::pictureTypeText(p->type);
      QImage::fromData(p->data);
    }
  }
  return 0;
}

// A graphic file the user picks for a cover: refused, or a picture with a size.
int CoverPicture(const uint8_t* data, size_t size) {
  int32_t error = 0;
  const auto p = soundeditor::readPictureFile(putScratch(QStringLiteral("cover.img"), data, size), error);
  if (p) check(!p->data.isEmpty() && p->width > 0 && p->height > 0 && !p->mime.isEmpty());
  return 0;
}

}  // namespace readerfuzz
