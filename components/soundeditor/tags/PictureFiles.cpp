/*
 * Fits picture sizes into a box and turns stored pictures into graphic files. exportPicture()
 * passes the stored bytes through or decodes them and lets encodeImage() choose between Qt's
 * writers and the giflib encoder. Both encoders work in memory and report failure as an empty
 * array, so nothing touches the target path until the bytes are complete.
 */
#include "components/soundeditor/tags/PictureFiles.h"

#include "components/soundeditor/SoundEditorErrors.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

#include <gif_lib.h>

#include <cmath>
#include <vector>

namespace soundeditor {

QSize fittedSize(QSize picture, QSize box) {
  if (picture.isEmpty() || box.isEmpty()) return {};
  // The smaller ratio makes both sides fit: 400 x 200 in a 100 x 100 box takes 0.25 and gives 100
  // x 50.
  const double scale = std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
  return {std::max(1, int(std::lround(picture.width() * scale))),
          std::max(1, int(std::lround(picture.height() * scale)))};
}

namespace {

// giflib's write callback; a return value other than `length` would count as a write error.
int appendToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

QByteArray encodeImage(const QImage& image, int32_t format, int32_t quality) {
  if (format == 3) return encodeGif(image);
  // Indexed by format, which exportPicture() has limited to 0-4; the null stands at GIF's place,
  // handled above.
  static const char* const kQtFormats[] = {"bmp", "jpeg", "png", nullptr, "tiff"};
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, kQtFormats[format]);
  if (format == 1) writer.setQuality(std::clamp(quality, 0, 100));
  return writer.write(image) ? out : QByteArray();
}

}  // namespace

QByteArray encodeGif(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  const int w = rgb.width(), h = rgb.height();
  // GIF stores its width and height as 16-bit numbers.
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return {};
  std::vector<GifByteType> r(size_t(w) * h), g(r.size()), b(r.size()), indexes(r.size());
  for (int y = 0; y < h; ++y) {
    const uchar* line = rgb.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      r[i] = line[3 * x];
      g[i] = line[3 * x + 1];
      b[i] = line[3 * x + 2];
    }
  }
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) return {};
  int colours = 256;
  QByteArray out;
  int error = 0;
  GifFileType* gif = nullptr;
  // The first failing step ends the chain, and `gif` stays null unless EGifOpen() succeeded.
  bool ok = GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, r.data(), g.data(), b.data(), indexes.data(),
                              map->Colors) == GIF_OK &&
            (gif = EGifOpen(&out, appendToBuffer, &error)) != nullptr &&
            EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, indexes.data() + size_t(y) * w, w) == GIF_OK;
  // Closing writes the end of the file and frees `gif`, so it runs after a failure too, and its
  // own failure discards the output.
  if (gif && EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  GifFreeMapObject(map);
  return ok ? out : QByteArray();
}

int32_t exportPicture(const StoredPicture& p, const QString& path, int32_t format, int32_t quality) {
  if (path.isEmpty() || format < -1 || format > 4) return ErrInvalidArgument;
  QByteArray bytes = p.data;
  if (format >= 0) {
    QImage image;
    if (!image.loadFromData(p.data)) return ErrDamaged;
    bytes = encodeImage(image, format, quality);
    if (bytes.isEmpty()) return ErrUnsupported;
  }
  QSaveFile out(path);  // a temporary beside the target, renamed over it when complete
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) return ErrWriteFailed;
  return ErrNone;
}

}  // namespace soundeditor
