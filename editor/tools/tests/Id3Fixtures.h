#pragma once
// Byte builders for hand-made tags, file helpers, and the outside tools the tests compare with
// (ffmpeg/ffprobe for MP3 fixtures, python3-mutagen as the independent tag reader and writer).
#include "testsupport/TestEnvironment.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace id3test {

inline QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray md5(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

inline QByteArray be32(uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char(v >> (24 - 8 * i));
  return b;
}

inline QByteArray synchsafe(uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (21 - 7 * i)) & 0x7F);
  return b;
}

// An ID3v2.3 (plain size) or ID3v2.4 (synchsafe size unless `plainSize`) frame.
inline QByteArray frame(const char* id, const QByteArray& body, int version = 3,
                        uint8_t format = 0, bool plainSize = false) {
  QByteArray size = (version == 4 && !plainSize) ? synchsafe(body.size()) : be32(body.size());
  return QByteArray(id, 4) + size + QByteArray(1, '\0') + QByteArray(1, char(format)) + body;
}

// An ID3v2.2 frame: three-letter ID and 24-bit size.
inline QByteArray frame22(const char* id, const QByteArray& body) {
  return QByteArray(id, 3) + be32(body.size()).mid(1) + body;
}

// Text frame body in encoding 0.
inline QByteArray latin(const QByteArray& text) { return QByteArray(1, '\0') + text; }

// A whole tag: header + body (+ padding) (+ footer when flagged in version 4).
inline QByteArray tag(int version, const QByteArray& frames, int padding = 0, uint8_t flags = 0) {
  QByteArray body = frames + QByteArray(padding, '\0');
  QByteArray head = QByteArray("ID3", 3) + char(version) + '\0' + char(flags) + synchsafe(body.size());
  QByteArray out = head + body;
  if (version == 4 && (flags & 0x10)) out += QByteArray("3DI", 3) + head.mid(3);
  return out;
}

// Deterministic bytes standing in for audio frames.
inline QByteArray fakeAudio(int size, uint32_t seed = 1) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    b[i] = char(seed >> 16);
  }
  return b;
}

// The interpreter that can import mutagen ("" when none can).
inline QString mutagenPython() {
  for (const QString& py : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    if (suite::test::runTool({py, "-c", "import mutagen"}) == 0) return py;
  }
  return {};
}

// Runs a Python script with mutagen; arguments are passed as argv (no shell). Output in *out.
inline int runPython(const QString& script, const QStringList& args, QString* out) {
  return suite::test::runTool(QStringList{mutagenPython(), "-c", script} + args, out);
}

// An MP3 made by ffmpeg's LAME encoder from a sine tone; empty path when the tools are missing.
inline bool makeMp3(const QString& path, const QStringList& encoderArgs, double seconds = 3.0) {
  QStringList argv = {"ffmpeg", "-v", "error", "-y", "-f", "lavfi",
                      "-i", QStringLiteral("sine=frequency=440:duration=%1:sample_rate=44100").arg(seconds)};
  argv += encoderArgs;
  argv += {"-c:a", "libmp3lame", path};
  return suite::test::runTool(argv) == 0 && QFile::exists(path);
}

inline QJsonObject ffprobe(const QString& path) {
  QString out;
  suite::test::runTool({"ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path},
                       &out);
  return QJsonDocument::fromJson(out.toUtf8()).object();
}

}  // namespace id3test
