#pragma once
// Embedded pictures of the four kinds that carry them: ID3v2 "APIC" frames, Windows Media
// "WM/Picture" attributes, MP4 "covr" items and FLAC picture blocks, seen as one list per kind.
// The picture blocks inside Ogg Vorbis comments (Kind::Ogg) can be read and added as well, so that
// conversions carry covers into Ogg files, though Ogg does not count as a picture-carrying kind.
#include "components/soundeditor/tags/TagFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace soundeditor {

struct StoredPicture {
  QByteArray data;      // the image file's bytes as stored
  QString mime;         // e.g. "image/jpeg"
  QString description;  // not kept by MP4
  int32_t type = 0;     // `PictureType` 0..20; not kept by MP4
  int width = 0, height = 0, depth = 0, colours = 0;  // FLAC keeps these
};

bool carriesPictures(Kind k);
int16_t pictureCount(TagFile& f, Kind k);
std::optional<StoredPicture> pictureAt(TagFile& f, Kind k, int index);
int32_t addPicture(TagFile& f, Kind k, const StoredPicture& p);
int32_t removePicture(TagFile& f, Kind k, int index);

// Reads a graphic file for embedding: refused (with a SoundEditorError in `error`) when the path is
// empty, the file is missing or too large, or its bytes do not decode as an image.
std::optional<StoredPicture> readPictureFile(const QString& path, int32_t& error);

// The `PictureType` texts, 0 "Other" .. 20 "Publisher/Studio logotype".
QString pictureTypeText(int32_t type);
// "JPEG", "PNG", "GIF", "BMP", "TIFF", … from the bytes, else from the MIME type.
QString pictureFormatText(const StoredPicture& p);

}  // namespace soundeditor
