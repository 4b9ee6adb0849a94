#pragma once
// Pictures out of the tags: fitted into a box for drawing, and written to graphic files.
#include "components/soundeditor/tags/TagPictures.h"

#include <QImage>
#include <QSize>

namespace soundeditor {

// The largest size of the picture's shape that fits the box (at least 1 x 1).
QSize fittedSize(QSize picture, QSize box);

// Writes the picture to `path` in a `PictureFileFormat`: -1 the stored bytes unchanged, 0 BMP,
// 1 JPEG at `quality` (0-100), 2 PNG, 3 GIF, 4 TIFF. The file appears complete or not at all.
int32_t exportPicture(const StoredPicture& p, const QString& path, int32_t format, int32_t quality);

// GIF bytes of an image (colours reduced to 256 by median cut); empty on failure.
QByteArray encodeGif(const QImage& image);

}  // namespace soundeditor
