/*
 * Writes one fuzz input to a scratch file, runs the engine's tag and MPEG functions on it by path
 * and aborts when a result breaks a rule. The two tag targets make a round trip: read, write, read
 * again, remove, then compare the bytes left with the audio part of the input. All three targets
 * go through put and share one file per process, so runs must not overlap within a process.
 */
#include "editor/tools/fuzz/FuzzTargets.h"

#include "editor/tools/ID3File.h"
#include "editor/tools/mdlID3.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace id3fuzz {

namespace {

QString scratchPath() {
  static const QString path = [] {
    const char* dir = std::getenv("TMPDIR");
    QString p = QStringLiteral("%1/id3fuzz-%2.mp3")
                    .arg(QString::fromLocal8Bit(dir && *dir ? dir : "/tmp"))
                    .arg(::getpid());
    // The exit handler captures nothing, so the name is static; it is built before atexit is
    // called and is therefore still alive when the handler runs.
    static QByteArray name = QFile::encodeName(p);
    std::atexit([] { ::unlink(name.constData()); });
    return p;
  }();
  return path;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString& put(const uint8_t* data, size_t size) {
  static QString path;
  path = scratchPath();
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  f.write(reinterpret_cast<const char*>(data), qint64(size));
  return path;
}

// A tag header may claim more than the file holds, so the length is capped: 500 claimed in 200
// bytes gives 200.
int64_t tagLength(const QString& path) {
  mdlID3::ID3File file;
  if (!file.openRead(path)) return 0;
  return std::min(mdlID3::ID3v2TagLength(file, 0), file.length());
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

int FuzzID3v1(const uint8_t* data, size_t size) {
  const QString& path = put(data, size);
  mdlID3::ID3Tag tag;
  const bool had = mdlID3::ReadID3v1(path, tag);
  // A 200-byte input with a tag leaves 72 bytes to compare at the end, one without a tag all 200.
  const int64_t withoutTag = int64_t(size) - (had ? 128 : 0);
  check(mdlID3::WriteID3v1(path, tag, false));
  mdlID3::ID3Tag again;
  check(mdlID3::ReadID3v1(path, again));
  check(mdlID3::RemoveID3v1(path, false));
  check(readAll(path) == QByteArray(reinterpret_cast<const char*>(data), withoutTag));
  return 0;
}

int FuzzID3v2(const uint8_t* data, size_t size) {
  const QString& path = put(data, size);
  mdlID3::ID3Tag tag;
  mdlID3::ReadID3v2(path, tag);
  const QByteArray audio = readAll(path).mid(tagLength(path));
  // Rewrite with the old frames carried over: the audio after the tag must not change.
  check(mdlID3::WriteID3v2(path, tag, size > 0 ? data[0] & 1 : 0, false, false));
  check(readAll(path).mid(tagLength(path)) == audio);
  mdlID3::ID3Tag again;
  check(mdlID3::ReadID3v2(path, again));
  check(mdlID3::RemoveID3v2(path, false));
  check(readAll(path) == audio);
  return 0;
}

int FuzzMpeg(const uint8_t* data, size_t size) {
  const QString& path = put(data, size);
  mdlID3::MpegInfo info;
  const bool found = mdlID3::ReadMpegInfo(path, info);
  if (size >= 4) check(info.FileSize == int64_t(size));
  if (found) check(info.Duration >= 0 && info.Bitrate >= 0);
  return 0;
}

}  // namespace id3fuzz
