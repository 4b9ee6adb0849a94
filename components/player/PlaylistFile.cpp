#include "components/player/PlaylistFile.h"

#include "components/player/Amp3djErrors.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <cmath>
#include <map>

namespace player {

namespace {

bool hasUrlScheme(const QString& entry) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
  return scheme.match(entry).hasMatch();
}

bool hasDriveLetter(const QString& entry) {
  return entry.size() >= 2 && entry[0].isLetter() && entry[0].unicode() < 128 && entry[1] == QLatin1Char(':');
}

// The local path an entry names, or "" for an entry that is no local file.
QString resolveEntry(const QString& raw, const QDir& listFolder) {
  const QString entry = raw.trimmed();
  if (entry.isEmpty()) return {};
  if (entry.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
    const QUrl url(entry);
    // "%00" names no file, and "%0D"/"%0A" one no list can hold: a list saved with such a name
    // could not be read back (NUL) or would name another file.
    const QString local = url.isLocalFile() ? url.toLocalFile() : QString();
    const bool listable = !local.contains(QChar(0)) && !local.contains(QLatin1Char('\r')) && !local.contains(QLatin1Char('\n'));
    return listable ? QDir::cleanPath(local) : QString();
  }
  if (hasUrlScheme(entry)) return {};
  if (hasDriveLetter(entry)) return QDir::cleanPath(platform::paths::toNative(entry));
  QString p = entry;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::cleanPath(QDir::isAbsolutePath(p) ? p : listFolder.absoluteFilePath(p));
}

bool isPls(const QStringList& lines) {
  for (const QString& l : lines) {
    const QString t = l.trimmed();
    if (!t.isEmpty()) return t.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0;
  }
  return false;
}

// A list's length in seconds as milliseconds; -1 (unknown) for what is no length: negative, not a
// number, infinite ("inf" reads as one) or beyond any sound (a year).
int64_t lengthMs(const QString& text) {
  bool ok = false;
  const double secs = text.toDouble(&ok);
  return ok && std::isfinite(secs) && secs >= 0 && secs <= 365.0 * 86400 ? int64_t(secs * 1000) : -1;
}

void readM3u(const QStringList& lines, const QDir& folder, std::vector<PlaylistEntry>& out) {
  QString title;
  int64_t ms = -1;
  for (const QString& line : lines) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
      const QString info = t.mid(8);
      const int comma = int(info.indexOf(QLatin1Char(',')));
      ms = lengthMs((comma < 0 ? info : info.left(comma)).trimmed());
      title = comma < 0 ? QString() : info.mid(comma + 1).trimmed();
      continue;
    }
    if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) continue;
    const QString path = resolveEntry(t, folder);
    if (!path.isEmpty()) out.push_back({path, title, ms});
    title.clear();
    ms = -1;
  }
}

void readPls(const QStringList& lines, const QDir& folder, std::vector<PlaylistEntry>& out) {
  // FileN, TitleN and LengthN may come in any order; entries are taken by N.
  std::map<int, PlaylistEntry> byNumber;
  static const QRegularExpression key(QStringLiteral("^(File|Title|Length)(\\d+)$"),
                                      QRegularExpression::CaseInsensitiveOption);
  for (const QString& line : lines) {
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq <= 0) continue;
    const auto m = key.match(line.left(eq).trimmed());
    if (!m.hasMatch()) continue;
    const QString value = line.mid(eq + 1).trimmed();
    PlaylistEntry& e = byNumber[m.captured(2).toInt()];
    const QString kind = m.captured(1).toLower();
    if (kind == QLatin1String("file")) {
      e.path = resolveEntry(value, folder);
    } else if (kind == QLatin1String("title")) {
      e.title = value;
    } else {
      e.durationMs = lengthMs(value);
    }
  }
  for (auto& [n, e] : byNumber)
    if (!e.path.isEmpty()) out.push_back(std::move(e));
}

QString lengthSeconds(int64_t ms) { return QString::number(ms < 0 ? -1 : (ms + 500) / 1000); }

// Titles and paths are written on one line each: line breaks inside them would split an entry.
QString oneLine(QString s) {
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

// A path as a list line: as it is where it reads back as the same file, else as a file URL (a
// name ending in a blank, or holding a backslash, would read back as another file).
QString entryText(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QString plain = oneLine(absolute);
  if (plain != absolute || resolveEntry(plain, QDir::root()) == QDir::cleanPath(absolute)) return plain;
  return QString::fromLatin1(QUrl::fromLocalFile(absolute).toEncoded());
}

QByteArray m3uText(const std::vector<PlaylistItem>& items) {
  QString text = QStringLiteral("#EXTM3U\n");
  for (const PlaylistItem& i : items) {
    text += QStringLiteral("#EXTINF:%1,%2\n").arg(lengthSeconds(i.durationMs), oneLine(i.title));
    text += entryText(i.path) + QLatin1Char('\n');
  }
  return text.toUtf8();
}

QByteArray plsText(const std::vector<PlaylistItem>& items) {
  QString text = QStringLiteral("[playlist]\n");
  int n = 1;
  for (const PlaylistItem& i : items) {
    text += QStringLiteral("File%1=%2\n").arg(n).arg(entryText(i.path));
    text += QStringLiteral("Title%1=%2\n").arg(n).arg(oneLine(i.title));
    text += QStringLiteral("Length%1=%2\n").arg(n).arg(lengthSeconds(i.durationMs));
    ++n;
  }
  text += QStringLiteral("NumberOfEntries=%1\nVersion=2\n").arg(items.size());
  return text.toUtf8();
}

}  // namespace

int readPlaylistFile(const QString& path, std::vector<PlaylistEntry>* out) {
  // A pipe, device or folder is refused before anything reads from it (a pipe would block).
  QByteArray data;
  if (platform::readRegularFile(path, kMaxPlaylistFileBytes, &data) != platform::ReadResult::Ok ||
      data.contains('\0'))
    return ErrInvalidPlaylistFile;
  const QStringList lines = platform::text::decodeLines(data);
  const QDir folder = QFileInfo(path).absoluteDir();
  std::vector<PlaylistEntry> entries;
  // The content decides, whatever the extension: a list saved as PLS may be named ".m3u".
  if (isPls(lines))
    readPls(lines, folder, entries);
  else
    readM3u(lines, folder, entries);
  if (entries.size() > size_t(Playlist::kMaxItems)) return ErrInvalidPlaylistFile;
  *out = std::move(entries);
  return Ok;
}

int writePlaylistFile(const QString& path, const std::vector<PlaylistItem>& items, int format) {
  if (format != FormatM3u && format != FormatPls) return ErrOutOfRange;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return ErrCannotCreateFile;
  const QByteArray text = format == FormatPls ? plsText(items) : m3uText(items);
  if (f.write(text) != text.size() || !f.commit()) return ErrCannotCreateFile;
  return Ok;
}

}  // namespace player
