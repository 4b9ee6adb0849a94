// ID3v2.2-2.4 reading from hand-made tag bytes: sizes, flags, chains, appended tags, bad input.
#include "editor/tools/mdlID3.h"
#include "editor/tools/tests/Id3Fixtures.h"

using namespace mdlID3;
using namespace id3test;

namespace {

class ID3v2ReadTest : public suite::test::SuiteTest {
protected:
  ID3Tag read(const QByteArray& bytes, bool expectFound = true) {
    QString p = tempPath("t.mp3");
    writeFile(p, bytes);
    ID3Tag t;
    EXPECT_EQ(ReadID3v2(p, t), expectFound);
    return t;
  }
  static QByteArray seek(uint32_t value) { return frame("SEEK", be32(value), 4); }
};

TEST_F(ID3v2ReadTest, V24FrameSizesSynchsafeOrPlainReadTheSame) {
  const QByteArray title = QByteArray(200, 't');
  for (bool plain : {false, true}) {
    QByteArray frames = frame("TIT2", latin(title), 4, 0, plain) + frame("TPE1", latin("Artist"), 4, 0, plain) +
                        frame("TALB", latin(QByteArray(130, 'b')), 4, 0, plain);
    ID3Tag t = read(tag(4, frames, 100) + fakeAudio(500));
    EXPECT_EQ(t.Title, QString(title)) << plain;
    EXPECT_EQ(t.Artist, "Artist") << plain;
    EXPECT_EQ(t.Album, QString(130, 'b')) << plain;
  }
}

TEST_F(ID3v2ReadTest, FieldsOfEachFrameKind) {
  QByteArray frames = frame("TPE1", latin("first")) + frame("TPE1", latin("second")) +
                      frame("TALB", latin("plain")) + frame("TALB", latin("packed"), 3, 0x80) +
                      frame("TYER", latin("1999")) + frame("TCON", latin("(17)Rock")) +
                      frame("TRCK", latin("3/12")) + frame("TENC", latin("enc")) +
                      frame("WXXX", QByteArray("\0desc\0http://x.org", 18)) +
                      frame("TCOP", latin("(c)")) + frame("TOPE", latin("orig")) +
                      frame("TCOM", latin("comp")) + frame("TIT2", QByteArray("\xAA\0grp", 5), 3, 0x20);
  ID3Tag t = read(tag(3, frames, 50));
  EXPECT_EQ(t.Artist, "second");  // the later frame wins
  EXPECT_EQ(t.Album, "");          // a compressed frame gives the empty text
  EXPECT_EQ(t.Year, "1999");
  EXPECT_EQ(t.Genre, "Rock");
  EXPECT_EQ(t.Track, "3/12");
  EXPECT_EQ(t.Encoder, "enc");
  EXPECT_EQ(t.URL, "http://x.org");
  EXPECT_EQ(t.Copyright, "(c)");
  EXPECT_EQ(t.OrigArtist, "orig");
  EXPECT_EQ(t.Composer, "comp");
  EXPECT_EQ(t.Title, "grp");  // the grouping byte is not part of the value

  EXPECT_EQ(read(tag(4, frame("TDRC", latin("2004-05-01"), 4))).Year, "2004");
}

TEST_F(ID3v2ReadTest, CommentDescriptionsInEachEncoding) {
  struct Case { QByteArray body; QString comment; } cases[] = {
      {QByteArray("\0engabc\0the comment", 19), "the comment"},
      {QByteArray("\x01" "eng" "\xFF\xFE\0\0" "\xFF\xFEh\0i\0\0\0", 16), "hi"},
      {QByteArray("\x01" "eng" "\0\0" "\xFF\xFEh\0i\0", 12), "hi"},  // empty description without mark
      {QByteArray("\x01" "eng" "\xFF\xFEx\0\0\0" "\xFE\xFF\0h\0i", 16), "hi"},
      {QByteArray("\x02" "eng" "\0d\0\0" "\0h\0i", 12), "hi"},
      {QByteArray("\x03" "eng" "\xC5\xBC\0" "\xC5\xBC" "x", 10), QString::fromUtf8("żx")}};
  for (const auto& c : cases)
    EXPECT_EQ(read(tag(3, frame("COMM", c.body))).Comment, c.comment) << c.body.toHex().toStdString();
}

TEST_F(ID3v2ReadTest, UnsynchronisationAndExtendedHeaders) {
  // v2.3: the whole tag is unsynchronised; the frame size counts the restored bytes.
  QByteArray body = QByteArray("TIT2", 4) + be32(4) + QByteArray(2, '\0') + QByteArray("\0a\xFF\0b", 5);
  EXPECT_EQ(read(tag(3, body, 10, 0x80)).Title, QString::fromLatin1("a\xFF" "b"));

  // v2.4: frame flags unsynchronisation + data length indicator.
  QByteArray data = synchsafe(4) + QByteArray("\0a\xFF\0b", 5);
  EXPECT_EQ(read(tag(4, frame("TIT2", data, 4, 0x03))).Title, QString::fromLatin1("a\xFF" "b"));

  // v2.3 extended header (size 6 not counting itself), then frames.
  QByteArray ext = be32(6) + QByteArray(6, '\0');
  EXPECT_EQ(read(tag(3, ext + frame("TIT2", latin("after ext")), 0, 0x40)).Title, "after ext");
}

TEST_F(ID3v2ReadTest, SeekChainsAndUpdateTags) {
  // First tag: artist and album, and a SEEK to the tag right after it.
  QByteArray first = tag(4, frame("TPE1", latin("A"), 4) + frame("TALB", latin("B"), 4) + seek(0), 20);
  QByteArray second = tag(4, frame("TALB", latin("C"), 4));
  ID3Tag replaced = read(first + second + fakeAudio(100));
  EXPECT_EQ(replaced.Artist, "");  // a full tag replaces the record
  EXPECT_EQ(replaced.Album, "C");

  QByteArray ext = synchsafe(6) + QByteArray("\x01\x40", 2);  // extended flags: update
  QByteArray update = tag(4, ext + frame("TALB", latin("C"), 4), 0, 0x40);
  ID3Tag updated = read(first + update + fakeAudio(100));
  EXPECT_EQ(updated.Artist, "A");
  EXPECT_EQ(updated.Album, "C");

  // A long chain ends after a bounded number of tags.
  QByteArray chain;
  for (int i = 0; i < 500; ++i) chain += tag(4, frame("TRCK", latin(QByteArray::number(i)), 4) + seek(0));
  EXPECT_LT(read(chain).Track.toInt(), 499);
}

TEST_F(ID3v2ReadTest, AppendedTagIsFoundThroughItsFooter) {
  QByteArray v1(128, '\0');
  v1.replace(0, 3, "TAG");
  QByteArray withFooter = tag(4, frame("TIT2", latin("appended"), 4), 0, 0x10);
  EXPECT_EQ(read(fakeAudio(1000) + withFooter + v1).Title, "appended");
  EXPECT_EQ(read(fakeAudio(1000) + withFooter).Title, "appended");
  read(fakeAudio(1000) + tag(4, frame("TIT2", latin("appended"), 4)) + v1, false);
}

TEST_F(ID3v2ReadTest, V22FramesAndOtherVersions) {
  QByteArray frames = frame22("TT2", latin("old title")) + frame22("TP1", latin("old artist")) +
                      frame22("COM", QByteArray("\0eng\0note", 9)) + frame22("TCO", latin("(8)"));
  ID3Tag t = read(tag(2, frames, 30));
  EXPECT_EQ(t.Title, "old title");
  EXPECT_EQ(t.Artist, "old artist");
  EXPECT_EQ(t.Comment, "note");
  EXPECT_EQ(t.Genre, "Jazz");

  // Another major version counts as found but leaves the record alone.
  QString p = tempPath("v5.mp3");
  writeFile(p, tag(5, frame("TIT2", latin("x"))));
  ID3Tag kept;
  kept.Title = "kept";
  EXPECT_TRUE(ReadID3v2(p, kept));
  EXPECT_EQ(kept.Title, "kept");
}

TEST_F(ID3v2ReadTest, BadInputEndsReadingWithWhatWasRead) {
  // A frame running past the tag: the values before it stay.
  QByteArray past = frame("TIT2", latin("good")) + QByteArray("TPE1", 4) + be32(5000) + QByteArray(2, '\0') + "xx";
  ID3Tag t = read(tag(3, past));
  EXPECT_EQ(t.Title, "good");
  EXPECT_EQ(t.Artist, "");

  // A size field far beyond the file: read from what the file holds.
  QByteArray huge = QByteArray("ID3\x03\0\0\xFF\xFF\xFF\xFF", 10) + frame("TIT2", latin("big"));
  EXPECT_EQ(read(huge).Title, "big");

  // A size field of zero: nothing to read, still a tag.
  EXPECT_EQ(read(QByteArray("ID3\x04\0\0\0\0\0\0", 10) + fakeAudio(50)).Title, "");

  // A truncated tag and a file that is only a header.
  EXPECT_EQ(read(tag(3, frame("TIT2", latin("cut here")), 100).left(25)).Title, "");
  read(QByteArray("ID3", 3));
  read(QByteArray(), false);

  QString missing = tempPath("none.mp3");
  ID3Tag kept;
  kept.Title = "kept";
  EXPECT_FALSE(ReadID3v2(missing, kept));
  EXPECT_EQ(kept.Title, "kept");
}

TEST(ID3v2Helpers, SizesUnsyncAndIds) {
  const uint8_t safe[4] = {0x00, 0x00, 0x02, 0x01};
  const uint8_t top[4] = {0x00, 0x00, 0x81, 0x00};
  EXPECT_EQ(DecodeSize(safe, true), 257u);
  EXPECT_EQ(DecodeSize(safe, false), 0x0201u);
  EXPECT_EQ(DecodeSize(top, true), 0x8100u);  // a top bit set: plain

  uint8_t bytes[] = {0xFF, 0x00, 0x00, 0xFF, 0x00, 0xE0, 0xFF};
  EXPECT_EQ(RemoveUnsync(bytes, 7), 2);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(bytes), 5), QByteArray("\xFF\0\xFF\xE0\xFF", 5));

  EXPECT_TRUE(IsFrameID(reinterpret_cast<const uint8_t*>("TIT2")));
  EXPECT_TRUE(IsFrameID(reinterpret_cast<const uint8_t*>("\0\0\0\0")));
  EXPECT_FALSE(IsFrameID(reinterpret_cast<const uint8_t*>("tit2")));

  EXPECT_EQ(UpgradeFrameID("TT2"), "TIT2");
  EXPECT_EQ(UpgradeFrameID("PIC"), "APIC");
  EXPECT_EQ(UpgradeFrameID("TDOR"), "TORY");
  EXPECT_EQ(UpgradeFrameID("XYZ"), "XYZ");
  EXPECT_EQ(UpgradeFrameID("TIT2"), "TIT2");
}

}  // namespace
