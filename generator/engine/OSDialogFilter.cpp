/*
 * Turns a "|"-separated filter into description and pattern pairs, and prepares the flags, path
 * and start folder that go with a file dialog. A filter passes from nulFilter through
 * filterEntries to toolkitFilters; no function keeps state between calls.
 */
#include "generator/engine/OSDialogFilter.h"

#include <QDir>
#include <QFileInfo>

namespace morquel::osdialog {

QByteArray nulFilter(const QString& filter) {
  QByteArray b = filter.toLocal8Bit();
  for (char& c : b)
    if (c == '|' || c == ':') c = '\0';
  b.append('\0');
  b.append('\0');
  return b;
}

QList<FilterEntry> filterEntries(const QString& filter) {
  const QByteArray nul = nulFilter(filter);
  // "Save wav|*.wav" splits into "Save wav", "*.wav", "", "": the empty part at index 2 stops the
  // loop after one pair.
  QList<QByteArray> parts = nul.split('\0');
  // The list ends at the first empty description (the closing double NUL).
  QList<FilterEntry> out;
  // A description without a pattern names nothing to show.
  for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2)
    if (!parts[i + 1].isEmpty())
      out.append({QString::fromLocal8Bit(parts[i]), QString::fromLocal8Bit(parts[i + 1])});
  return out;
}

QStringList toolkitFilters(const QString& filter) {
  QStringList out;
  for (const FilterEntry& e : filterEntries(filter)) {
    QString patterns = e.pattern;
    // "*.wav;*.mp3" becomes "*.wav *.mp3"; a pattern of semicolons alone is left empty and shows
    // everything.
    patterns.replace(';', ' ');
    patterns = patterns.simplified();
    if (patterns.isEmpty()) patterns = QStringLiteral("*");
    out.append(e.description + QStringLiteral(" (") + patterns + QStringLiteral(")"));
  }
  return out;
}

QString TrimAtNull(const QString& text) {
  const qsizetype at = text.indexOf(QChar(0));
  return at < 0 ? text : text.left(at);
}

int32_t recordFlags(bool overWritePrompt, int32_t flags) {
  int32_t f = overWritePrompt ? OFN_OVERWRITEPROMPT : 0;
  f |= flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
  return f | OFN_HIDEREADONLY;
}

QString fitBuffer(const QString& chosen) {
  const QString path = TrimAtNull(chosen);
  // The limit counts encoded bytes, not characters, and keeps one for the closing NUL: 2047 bytes
  // pass, 2048 do not.
  return path.toLocal8Bit().size() > BufferSize - 1 ? QString() : path;
}

QString initialFolder(const QString& initDir) {
  if (initDir.isEmpty()) return QString();
  const QFileInfo fi(initDir);
  if (fi.isDir()) return initDir;
  // A trailing separator marks a folder even when it does not exist.
  if (initDir.endsWith('/') || initDir.endsWith('\\')) return initDir;
  return fi.absolutePath();
}

}  // namespace morquel::osdialog
