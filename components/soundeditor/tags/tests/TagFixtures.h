#pragma once
// Fixtures for tag tests: short audio files of each tagged format made with ffmpeg, pictures made
// with QImage, and the independent checks (mutagen reads the tags, ffmpeg digests the audio).
#include "testsupport/TestEnvironment.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tagtest {

// Encoder arguments per extension; no metadata of ffmpeg's own.
inline QStringList encoderArgs(const QString& ext) {
  if (ext == "mp3") return {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "0", "-write_id3v1", "0"};
  if (ext == "ogg") return {"-c:a", "libvorbis"};
  if (ext == "flac") return {"-c:a", "flac"};
  if (ext == "m4a") return {"-c:a", "aac", "-b:a", "64k"};
  if (ext == "wma") return {"-c:a", "wmav2", "-b:a", "64k"};
  if (ext == "wv") return {"-c:a", "wavpack"};
  if (ext == "wav") return {"-c:a", "pcm_s16le"};
  return {};
}

// An untagged half-second tone of the format, copied to `path` (made once per run and kind).
// `codec` overrides the format's usual encoder arguments (e.g. {"-c:a", "pcm_mulaw"}).
inline QString makeAudio(const QString& ext, const QString& path, const QStringList& codec = {}) {
  static QTemporaryDir cache;
  const QString made = cache.filePath(QString("tone-%1.%2").arg(codec.join('_').remove('-').remove(':'), ext));
  if (!QFile::exists(made)) {
    QStringList argv{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5:sample_rate=44100"};
    argv << (codec.isEmpty() ? encoderArgs(ext) : codec) << "-map_metadata" << "-1" << "-fflags" << "+bitexact" << made;
    if (suite::test::runTool(argv) != 0) return {};
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  if (!QFile::copy(made, path)) return {};
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  return path;
}

// Digest of the audio packets alone: the same before and after any tag change.
inline QString audioDigest(const QString& path) {
  QString out;
  suite::test::runTool({"ffmpeg", "-v", "quiet", "-i", path, "-map", "0:a", "-c", "copy", "-f", "md5", "-"}, &out);
  for (const QString& line : out.split('\n'))
    if (line.startsWith("MD5=")) return line.trimmed();
  return "<no digest> " + out;
}

inline QByteArray sha256(const QString& path) {
  return QCryptographicHash::hash(suite::test::fileBytes(path), QCryptographicHash::Sha256).toHex();
}

inline QByteArray md5(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); }

// A picture of `size` in `format` ("PNG", "JPEG", "BMP", "GIF", "TIFF"): a gradient with a mark so
// formats and scalings differ.
inline QByteArray imageBytes(QSize size, const char* format, QColor colour = QColor(40, 120, 200)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QPainter p(&image);
  p.fillRect(0, 0, size.width() / 2, size.height() / 3, Qt::yellow);
  p.end();
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return out;
}

inline QString mutagenPython() {
  static const QString python = suite::test::runTool({"/usr/bin/python3", "-c", "import mutagen"}) == 0
                                    ? QStringLiteral("/usr/bin/python3")
                                    : QString();
  return python;
}

// Reads the tags of one kind with mutagen as JSON: {"fields": {...}, "pictures": [...], "version": [2, 3]};
// null when the file holds no tag of that kind. Kinds: id3v2, id3v1, ape, vorbis (Ogg and FLAC), mp4, asf.
inline const char* kMutagenDump = R"PY(
import sys, json, hashlib, struct, mutagen
from mutagen.id3 import ID3, ID3NoHeaderError, ParseID3v1
from mutagen.apev2 import APEv2, APENoHeaderError
path, kind = sys.argv[1], sys.argv[2]
md5 = lambda b: hashlib.md5(bytes(b)).hexdigest()
def wm_picture(raw):
    raw = bytes(raw); ptype = raw[0]; size = struct.unpack('<I', raw[1:5])[0]; i = 5
    def wstr(i):
        j = i
        while raw[j:j+2] != b'\0\0': j += 2
        return raw[i:j].decode('utf-16-le'), j + 2
    mime, i = wstr(i); desc, i = wstr(i)
    return {'mime': mime, 'desc': desc, 'type': ptype, 'md5': md5(raw[i:i+size]), 'size': size}
out = {'fields': {}, 'pictures': []}
f, p = out['fields'], out['pictures']
try:
    if kind == 'id3v2':
        t = ID3(path, translate=False)
        out['version'] = list(t.version[:2])
        for fr in t.values():
            if fr.FrameID == 'APIC': p.append({'mime': fr.mime, 'desc': fr.desc, 'type': int(fr.type), 'md5': md5(fr.data)})
            elif hasattr(fr, 'text'): f[fr.FrameID] = '/'.join(str(x) for x in fr.text)
    elif kind == 'id3v1':
        data = open(path, 'rb').read()
        if data[-128:-125] != b'TAG': out = None
        else:
            for k, v in ParseID3v1(data[-128:]).items(): f[k] = str(v.text[0])
    elif kind == 'ape':
        for k, v in APEv2(path).items(): f[k] = str(v)
    else:
        m = mutagen.File(path)
        if m is None or m.tags is None: out = None
        elif kind == 'vorbis':
            for k, v in m.tags: f[k.upper()] = f.get(k.upper(), []) + [v]
            pics = getattr(m, 'pictures', None)
            if pics is None:  # Ogg keeps its picture blocks in the comments, base64-coded
                import base64
                from mutagen.flac import Picture
                pics = [Picture(base64.b64decode(b)) for b in m.tags.get('metadata_block_picture', [])]
            for pic in pics:
                p.append({'mime': pic.mime, 'desc': pic.desc, 'type': int(pic.type), 'md5': md5(pic.data)})
        elif kind == 'mp4':
            for k, v in m.tags.items():
                if k == 'covr': p.extend({'format': int(c.imageformat), 'md5': md5(c)} for c in v)
                elif k == 'trkn': f[k] = '%d/%d' % v[0]
                else: f[k] = [str(x) for x in v]
        elif kind == 'asf':
            for k, v in m.tags.items():
                if k == 'WM/Picture': p.extend(wm_picture(x.value) for x in v)
                else: f[k] = [str(x.value) for x in v]
except (ID3NoHeaderError, APENoHeaderError):
    out = None
print(json.dumps(out))
)PY";

inline QJsonValue mutagenRead(const QString& path, const QString& kind) {
  QString out;
  if (suite::test::runTool({mutagenPython(), "-c", kMutagenDump, path, kind}, &out) != 0) return QJsonValue("error: " + out);
  const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8());
  return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue();
}

// Runs a mutagen script on `path` to lay down tags a test starts from.
inline int mutagenWrite(const QString& script, const QStringList& args = {}) {
  QString out;
  const int rc = suite::test::runTool(QStringList{mutagenPython(), "-c", script} + args, &out);
  if (rc != 0) ADD_FAILURE() << out.toStdString();
  return rc;
}

}  // namespace tagtest
