#include "players/plenvic/ListFile.h"

#include "platform/core/RegularFile.h"
#include "platform/core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace plenvic {

bool readListFile(const QString& path, QStringList* lines) {
  QByteArray data;
  if (platform::readRegularFile(path, kMaxListFileBytes, &data) != platform::ReadResult::Ok) return false;
  QStringList read = platform::text::decodeLines(data, true);
  if (read.size() > kMaxListEntries) return false;
  *lines = std::move(read);
  return true;
}

bool writeListFile(const QString& path, const QStringList& paths) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray text;
  // A reader drops one byte-order mark at the start: a first name that begins with that
  // character gets one in front, so that it reads back whole.
  if (!paths.isEmpty() && paths.first().startsWith(QChar(0xFEFF))) text = "\xEF\xBB\xBF";
  for (const QString& p : paths) text += p.toUtf8() + "\r\n";
  return f.write(text) == text.size() && f.commit();
}

QStringList folderSoundFiles(const QString& folder) {
  static const QStringList kEndings = {"wav", "mp2", "mp3", "ogg", "wma", "lac"};
  QStringList out;
  const QDir dir(folder);
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
    if (kEndings.contains(file.fileName().right(3))) out << file.absoluteFilePath();
  }
  return out;
}

}  // namespace plenvic
