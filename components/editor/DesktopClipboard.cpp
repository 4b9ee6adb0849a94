/*
 * Exchanges WAV bytes with other programs through Qt's clipboard, and copes with there being no
 * clipboard.
 */
#include "components/editor/DesktopClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace desktopclipboard {

QByteArray wav() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
  if (!mime) return {};
  // The first type present wins, even if its data is empty.
  for (const char* type : {"audio/wav", "audio/x-wav", "audio/wave"})
    if (mime->hasFormat(type)) return mime->data(type);
  return {};
}

bool setWav(const QByteArray& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("audio/wav"), image);
  clipboard->setMimeData(mime);
  return true;
}

}  // namespace desktopclipboard
