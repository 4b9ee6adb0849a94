// Interoperability with an independent implementation (python3-mutagen): tags we write read back
// with the same values there, and tags mutagen writes (several encodings, pictures) read here.
#include "editor/tools/mdlID3.h"
#include "editor/tools/tests/Id3Fixtures.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace mdlID3;
using namespace id3test;

namespace {

// Prints the tag's frames as JSON: {"version": "2.3", "TIT2": "...", "APIC": "<md5 of data>"}.
const char* kDumpScript = R"PY(
import sys, json, hashlib
from mutagen.id3 import ID3, ParseID3v1
path, kind = sys.argv[1], sys.argv[2]
out = {}
if kind == 'v1':
    frames = ParseID3v1(open(path, 'rb').read()[-128:]) or {}
    items = frames.items()
else:
    tag = ID3(path, translate=False)
    out['version'] = '%d.%d' % tag.version[:2]
    items = [(f.FrameID, f) for f in tag.values()]
for key, f in items:
    if key == 'WXXX': out[key] = f.url
    elif key == 'APIC': out[key] = f.mime + ':' + hashlib.md5(f.data).hexdigest()
    elif hasattr(f, 'text'): out[key] = str(f.text[0])
    if hasattr(f, 'encoding'): out[key + '.enc'] = int(f.encoding)
    if hasattr(f, 'desc'): out[key + '.desc'] = f.desc
print(json.dumps(out))
)PY";

// Writes a tag with mutagen: argv = path, version (3|4), encoding, title, artist, comment, picture file.
const char* kWriteScript = R"PY(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, TCON, COMM, APIC, TRCK, WXXX, TXXX
path, version, enc, title, artist, comment, picture = sys.argv[1:8]
enc = int(enc)
tag = ID3()
tag.add(TIT2(encoding=enc, text=title))
tag.add(TPE1(encoding=enc, text=artist))
tag.add(TALB(encoding=enc, text='Album ' + title))
tag.add(TDRC(encoding=enc, text='2011-03-04'))
tag.add(TCON(encoding=enc, text='(17)Rock'))
tag.add(TRCK(encoding=enc, text='4/9'))
tag.add(COMM(encoding=enc, lang='eng', desc='note ' + artist, text=comment))
tag.add(WXXX(encoding=enc, desc='home', url='http://example.org/x'))
tag.add(TXXX(encoding=enc, desc='mood ' + artist, text='calm ' + title))
tag.add(APIC(encoding=enc, mime='image/png', type=3, desc='cover ' + title, data=open(picture, 'rb').read()))
tag.save(path, v1=2 if version == '3' else 0, v2_version=int(version))
)PY";

// The first two tests write with our code and read through dump, the third writes with mutagen and
// reads with ours, and the last has us rewrite a mutagen tag. The fixture's audio and texts are
// shared by them, and every test is skipped when no interpreter can import mutagen.
class InteropTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    // A skip raised in SetUp also keeps the test body from running, so the tests need no check of
    // their own.
    if (mutagenPython().isEmpty()) GTEST_SKIP() << "python3-mutagen not installed";
  }
  // Kind "v1" parses the last 128 bytes; any other kind loads the ID3v2 tag untranslated, so v2.3
  // names such as TYER stay visible. Values are keyed by frame ID, with ".enc" and ".desc" entries
  // beside them. If the script fails, the test is marked failed and the object is empty, so later
  // lookups give empty strings.
  QJsonObject dump(const QString& path, const char* kind) {
    QString out;
    EXPECT_EQ(runPython(kDumpScript, {path, kind}, &out), 0) << out.toStdString();
    return QJsonDocument::fromJson(out.toUtf8()).object();
  }
  const QByteArray audio = fakeAudio(10000, 3);
  // Each text has at least one character outside Latin-1 (in the last it is ℗, while © would fit),
  // so frames holding them need a Unicode encoding.
  const QStringList texts = {QString::fromUtf8("Zażółć gęślą jaźń"), QString::fromUtf8("スポーク"),
                             QString::fromUtf8("© ℗")};
};

TEST_F(InteropTest, MutagenReadsOurID3v2) {
  // 0 writes v2.3 and 1 writes v2.4.
  for (int version : {0, 1}) {
    for (const QString& text : texts) {
      SCOPED_TRACE(text.toStdString() + (version ? " v2.4" : " v2.3"));
      ID3Tag t;
      t.Title = text;
      t.Artist = "Artist " + text;
      t.Album = text + " album";
      t.Year = "1987";
      t.Genre = "Rock";
      t.Comment = "Comment " + text;
      t.Track = "12";
      t.Encoder = "enc";
      t.URL = "http://example.org/a";
      t.Copyright = text;
      t.Composer = "comp " + text;
      t.OrigArtist = "orig";
      const QString p = tempPath("ours.mp3");
      // Starts again from bare audio, so no tag from the previous round can affect the result.
      writeFile(p, audio);
      ASSERT_TRUE(WriteID3v2(p, t, version, true, false));
      const QJsonObject j = dump(p, "v2");
      EXPECT_EQ(j["version"].toString(), version ? "2.4" : "2.3");
      EXPECT_EQ(j["TIT2"].toString(), t.Title);
      EXPECT_EQ(j["TPE1"].toString(), t.Artist);
      EXPECT_EQ(j["TALB"].toString(), t.Album);
      // The year's frame is TYER in v2.3 and TDRC in v2.4.
      EXPECT_EQ(j[version ? "TDRC" : "TYER"].toString(), "1987");
      // The dump shows the raw frame text, so the number our writer puts before the genre name is
      // visible.
      EXPECT_EQ(j["TCON"].toString(), "(17)Rock");
      EXPECT_EQ(j["COMM"].toString(), t.Comment);
      EXPECT_EQ(j["TRCK"].toString(), "12");
      EXPECT_EQ(j["TENC"].toString(), "enc");
      EXPECT_EQ(j["WXXX"].toString(), t.URL);
      EXPECT_EQ(j["TCOP"].toString(), t.Copyright);
      EXPECT_EQ(j["TCOM"].toString(), t.Composer);
      EXPECT_EQ(j["TOPE"].toString(), "orig");
      // Even in UTF-16 these frames stay below 1024 bytes, so the tag is a single 2048-byte block
      // plus its header.
      EXPECT_EQ(md5(readFile(p).mid(2058)), md5(audio));
    }
  }
}

TEST_F(InteropTest, MutagenReadsOurID3v1) {
  const QString p = tempPath("v1.mp3");
  writeFile(p, audio);
  ID3Tag t;
  // ©, Æ and ø exist in Latin-1 and ℗ does not, so just one character is lost.
  t.Title = QString::fromUtf8("© ℗ Ærø");
  t.Artist = "Artist";
  t.Album = "Album";
  t.Year = "2001";
  t.Genre = "Jazz";
  t.Comment = "v1.1 comment";
  t.Track = "9";
  ASSERT_TRUE(WriteID3v1(p, t, false));
  QJsonObject j = dump(p, "v1");
  EXPECT_EQ(j["TIT2"].toString(), QString::fromUtf8("© ? Ærø"));  // what Latin-1 cannot hold is "?"
  EXPECT_EQ(j["TPE1"].toString(), "Artist");
  EXPECT_EQ(j["TALB"].toString(), "Album");
  EXPECT_EQ(j["TDRC"].toString(), "2001");
  // ID3v1 stores the genre as one byte, and Jazz is number 8; mutagen hands back the number as
  // text.
  EXPECT_EQ(j["TCON"].toString(), "8");
  EXPECT_EQ(j["COMM"].toString(), "v1.1 comment");
  EXPECT_EQ(j["TRCK"].toString(), "9");

  t.Track = "";  // no valid track: an ID3v1.0 reading
  // 28 characters are what ID3v1.1 leaves of the 30-byte comment, the other two being a zero and
  // the track. Without a track, the full 28 must still come back and no TRCK may appear.
  t.Comment = QString(28, 'c');
  ASSERT_TRUE(WriteID3v1(p, t, false));
  j = dump(p, "v1");
  EXPECT_EQ(j["COMM"].toString(), QString(28, 'c'));
  EXPECT_FALSE(j.contains("TRCK"));
  // The tag was written twice by now; both times the audio in front of it had to stay as it was.
  EXPECT_EQ(readFile(p).left(audio.size()), audio);
}

TEST_F(InteropTest, WeReadWhatMutagenWrites) {
  const QString picture = tempPath("cover.png");
  // These bytes are no real PNG. The script copies them as they are and only their hash is
  // compared, so any data will do.
  writeFile(picture, fakeAudio(3000, 9));
  // Encodings 2 (UTF-16BE) and 3 (UTF-8) were added in v2.4, so v2.3 is paired only with 0 and 1.
  struct Case { int version; int encoding; } cases[] = {{3, 0}, {3, 1}, {4, 1}, {4, 2}, {4, 3}};
  for (const auto& c : cases) {
    for (const QString& text : texts) {
      const bool latin = ChooseEncoding(text, 0) == Latin1;
      // Encoding 0 is Latin-1, which cannot hold a text such as "© ℗", so such a pair is passed
      // over.
      if (c.encoding == 0 && !latin) continue;
      SCOPED_TRACE(QStringLiteral("v2.%1 enc %2 %3").arg(c.version).arg(c.encoding).arg(text).toStdString());
      const QString p = tempPath("theirs.mp3");
      writeFile(p, audio);
      QString out;
      ASSERT_EQ(runPython(kWriteScript, {p, QString::number(c.version), QString::number(c.encoding), text,
                                         "A " + text, "C " + text + "\nline 2", picture},
                          &out),
                0)
          << out.toStdString();
      ID3Tag t;
      ASSERT_TRUE(ReadID3v2(p, t));
      EXPECT_EQ(t.Title, text);
      EXPECT_EQ(t.Artist, "A " + text);
      EXPECT_EQ(t.Album, "Album " + text);
      // The script sets the date 2011-03-04 for both versions; the record keeps just the year.
      EXPECT_EQ(t.Year, c.version == 3 ? "2011" : "2011");
      // The script wrote "(17)Rock"; reading drops the number in brackets and keeps the name.
      EXPECT_EQ(t.Genre, "Rock");
      EXPECT_EQ(t.Track, "4/9");
      // A bare line feed in the tag comes back as CR LF. The comment is found although its frame
      // has a description.
      EXPECT_EQ(t.Comment, "C " + text + "\r\nline 2");
      EXPECT_EQ(t.URL, "http://example.org/x");
      // The script asks mutagen to add an ID3v1 tag only for version 3, so there is one to read
      // only then.
      if (c.version == 3) {
        ID3Tag v1;
        ASSERT_TRUE(ReadID3v1(p, v1));
        EXPECT_EQ(v1.Genre, "Rock");
      }

      // Rewriting with the old frames carried keeps mutagen's picture, byte for byte.
      t.Title = "rewritten";
      // Subtracting 3 turns the tag version into the writer's argument: 3 becomes 0 and 4 becomes
      // 1. The picture has no part in the record, so it survives only because old frames are kept.
      ASSERT_TRUE(WriteID3v2(p, t, c.version - 3, false, false));
      const QJsonObject j = dump(p, "v2");
      EXPECT_EQ(j["TIT2"].toString(), "rewritten");
      EXPECT_EQ(j["APIC"].toString(), "image/png:" + md5(readFile(picture)));
      // The artist was read into the record above, and is written back from there rather than
      // carried.
      EXPECT_EQ(j["TPE1"].toString(), "A " + text);
    }
  }
}

TEST_F(InteropTest, CarriedUtf8FramesBecomeUtf16InV23) {
  const QString picture = tempPath("cover.png");
  writeFile(picture, fakeAudio(500, 5));
  const QString p = tempPath("theirs.mp3");
  writeFile(p, audio);
  const QString text = texts[1];
  QString out;
  // Version 4 with encoding 3 makes every text in the old tag UTF-8, which v2.3 does not have.
  ASSERT_EQ(runPython(kWriteScript, {p, "4", "3", text, "A " + text, "C", picture}, &out), 0) << out.toStdString();
  ID3Tag t;
  t.Title = "new";
  // The record must repeat the artist: an old TPE1 is not carried, so an empty field would lose
  // it.
  t.Artist = "A " + text;
  ASSERT_TRUE(WriteID3v2(p, t, 0, false, false));
  const QJsonObject j = dump(p, "v2");
  EXPECT_EQ(j["version"].toString(), "2.3");
  EXPECT_EQ(j["TPE1"].toString(), "A " + text);  // rewritten from the record, in UTF-16
  // 1 is UTF-16 with a byte order mark; the Japanese text rules out a fall back to Latin-1.
  EXPECT_EQ(j["TPE1.enc"].toInt(), 1);
  EXPECT_EQ(j["TXXX.enc"].toInt(), 1);  // carried text frame with two strings
  EXPECT_EQ(j["TXXX.desc"].toString(), "mood A " + text);
  EXPECT_EQ(j["TXXX"].toString(), "calm " + text);
  EXPECT_EQ(j["APIC.enc"].toInt(), 1);  // carried: its description re-encoded
  EXPECT_EQ(j["APIC.desc"].toString(), "cover " + text);
  EXPECT_EQ(j["APIC"].toString(), "image/png:" + md5(readFile(picture)));
  EXPECT_EQ(md5(readFile(p).right(audio.size())), md5(audio));
}

}  // namespace
