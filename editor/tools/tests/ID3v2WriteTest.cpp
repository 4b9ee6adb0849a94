// ID3v2.3/2.4 writing and removal: padding rule, in-place reuse, frame bytes, carried frames,
// untouched audio, and failures that must leave the original file intact.
#include "editor/tools/ID3File.h"
#include "editor/tools/mdlID3.h"
#include "editor/tools/tests/Id3Fixtures.h"
#include "testsupport/FileSizeLimit.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace mdlID3;
using namespace id3test;

namespace {

struct Frame {
  QByteArray id, size, body;
};

// The frames of the tag at the start of `file`, for checking what was written.
std::vector<Frame> framesOf(const QByteArray& file) {
  std::vector<Frame> out;
  const int version = file[3];
  // The tag size has 7 bits per byte and leaves out the 10-byte header: 00 00 10 00 is 0x10 << 7 =
  // 2048, so the tag ends at 2058.
  const int end = 10 + ((file[6] & 0x7F) << 21 | (file[7] & 0x7F) << 14 | (file[8] & 0x7F) << 7 | (file[9] & 0x7F));
  // A zero where an ID should start is padding and ends the walk, as do fewer than 10 bytes left
  // for a frame header.
  for (int pos = 10; pos + 10 <= end && file[pos] != 0;) {
    const QByteArray s = file.mid(pos + 4, 4);
    const auto b = [&](int i) { return int(uint8_t(s[i])); };
    // Only v2.4 frame sizes are synchsafe: 202 is 00 00 01 4A there (128 + 74) and 00 00 00 CA in
    // v2.3.
    const int size = version == 4 ? (b(0) << 21 | b(1) << 14 | b(2) << 7 | b(3))
                                  : (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
    out.push_back({file.mid(pos, 4), s, file.mid(pos + 10, size)});
    pos += 10 + size;
  }
  return out;
}

// Keeps file order and repeated IDs, so comparing the list also checks the order of frames and
// that none is doubled.
QList<QByteArray> idsOf(const QByteArray& file) {
  QList<QByteArray> ids;
  for (const Frame& f : framesOf(file)) ids << f.id;
  return ids;
}

// Writing in place keeps the inode, while putting a new file under the same name changes it.
ino_t inodeOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_ino;
}

// Each test builds a file by hand, calls the writer or remover, then checks the raw bytes with
// framesOf, so a mistake shared by the project's reader and writer cannot hide.
class ID3v2WriteTest : public suite::test::SuiteTest {
protected:
  // Uses one fixed name, so each call overwrites the previous file; the full-disk test relies on
  // that name in its directory listing.
  QString file(const QByteArray& bytes) {
    QString p = tempPath("w.mp3");
    writeFile(p, bytes);
    return p;
  }
  static ID3Tag titled(const QString& title) {
    ID3Tag t;
    t.Title = title;
    return t;
  }
  const QByteArray audio = fakeAudio(20000, 7);
};

TEST_F(ID3v2WriteTest, PaddingRule) {
  // Lengths include the 10-byte header. An old place that is large enough is kept; otherwise the
  // values fit 10 + 2048 * ((needed + 1024) / 2048 + 1). So 1023 gives one block (2058), while
  // 1024 reaches the next and gives two (4106).
  struct Case { int64_t needed, old, length; } cases[] = {
      {1023, 0, 2058}, {1024, 0, 4106}, {2100, 0, 4106}, {3072, 0, 6154}, {10, 0, 2058},
      {3000, 4106, 4106}, {1200, 1000, 4106}, {1000, 1000, 1000}};
  for (const auto& c : cases) EXPECT_EQ(PaddedTagLength(c.needed, c.old), c.length) << c.needed;
}

TEST_F(ID3v2WriteTest, FirstTagIsWholeBlocksBeforeTheUntouchedFile) {
  // An empty record still gets a full-size tag, just without frames.
  for (const ID3Tag& t : {titled("T"), ID3Tag{}}) {
    QString p = file(audio);
    // The arguments after the record are the version (0 for v2.3, 1 for v2.4), whether old frames
    // are dropped, and whether a read-only file may be changed.
    ASSERT_TRUE(WriteID3v2(p, t, 0, true, false));
    const QByteArray all = readFile(p);
    ASSERT_EQ(all.size(), 2058 + audio.size());
    EXPECT_EQ(all.left(10), QByteArray("ID3\x03\0\0\0\0\x10\0", 10));
    EXPECT_EQ(md5(all.mid(2058)), md5(audio));
    EXPECT_EQ(idsOf(all).size(), t.Title.isEmpty() ? 0 : 1);
  }
}

TEST_F(ID3v2WriteTest, ReusesTheOldPlaceOrGrows) {
  // Old tag of 4106 bytes, new frames fit: written in place, same file, rest of the place zeros.
  QString p = file(tag(3, frame("TPE1", latin("old")), 4096 - 14) + audio);
  ASSERT_EQ(QFileInfo(p).size(), 4106 + audio.size());
  const ino_t before = inodeOf(p);
  // The frame body is 2902 bytes (encoding, text, terminator), so header and frame need 2922 of
  // the 4106 bytes.
  ID3Tag t = titled(QString(2900, 'x'));
  ASSERT_TRUE(WriteID3v2(p, t, 1, true, false));
  QByteArray all = readFile(p);
  EXPECT_EQ(inodeOf(p), before);
  ASSERT_EQ(all.size(), 4106 + audio.size());
  // The 1184 bytes after the new frame must be cleared, or a reader could take leftovers of the
  // old tag for frames.
  EXPECT_EQ(all.mid(10 + 10 + 2902, 4106 - 2922), QByteArray(4106 - 2922, '\0'));
  EXPECT_EQ(md5(all.mid(4106)), md5(audio));

  // Old tag of 1000 bytes, 1200 needed: a 4106-byte tag, the file grows by 3106 bytes.
  p = file(tag(3, frame("TPE1", latin("old")), 990 - 14) + audio);
  // 10 + 10 + 1 + 1178 + 1 = 1200 bytes, too many for the old 1000.
  ASSERT_TRUE(WriteID3v2(p, titled(QString(1178, 'y')), 0, true, false));
  all = readFile(p);
  EXPECT_EQ(all.size(), 1000 + audio.size() + 3106);
  EXPECT_EQ(md5(all.mid(4106)), md5(audio));
  EXPECT_EQ(idsOf(all), QList<QByteArray>{"TIT2"});
}

TEST_F(ID3v2WriteTest, FrameBytesInBothVersions) {
  ID3Tag t;
  // A body of 202 bytes is above 127, where plain and synchsafe sizes begin to differ.
  t.Title = QString(200, 't');
  t.Comment = "abc";
  t.Year = "2004";
  t.Genre = "rock";
  t.URL = "http://x.org/";
  for (int version : {0, 1}) {
    QString p = file(audio);
    ASSERT_TRUE(WriteID3v2(p, t, version, true, false));
    const auto frames = framesOf(readFile(p));
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].id, "TIT2");
    EXPECT_EQ(frames[0].size, version == 0 ? QByteArray("\0\0\0\xCA", 4) : QByteArray("\0\0\x01\x4A", 4));
    EXPECT_EQ(frames[0].body, QByteArray(1, '\0') + QByteArray(200, 't') + QByteArray(1, '\0'));
    EXPECT_EQ(frames[1].id, version == 0 ? "TYER" : "TDRC");
    // The lower-case "rock" is matched to genre 17 and written with its number and the listed
    // spelling.
    EXPECT_EQ(frames[2].body, QByteArray("\0(17)Rock\0", 10));
    EXPECT_EQ(frames[3].id, "COMM");
    // Encoding 0, language "eng", an empty description with its terminator, then "abc" and its
    // terminator.
    EXPECT_EQ(frames[3].body.toHex(), "00656e67006162630" "0");
    EXPECT_EQ(frames[4].id, "WXXX");
    EXPECT_EQ(frames[4].body, QByteArray("\0\0http://x.org/\0", 16));
  }
}

TEST_F(ID3v2WriteTest, TextLatin1CannotHoldIsUtf16InV23AndUtf8InV24) {
  ID3Tag t;
  t.Title = QString::fromUtf8("スポーク");
  t.Comment = QString::fromUtf8("Zażółć");
  QString p = file(audio);
  ASSERT_TRUE(WriteID3v2(p, t, 0, true, false));
  auto frames = framesOf(readFile(p));
  ASSERT_EQ(frames.size(), 2u);
  // Encoding 1, the mark FF FE, four little-endian units (B9 30 is U+30B9) and a two-byte
  // terminator: 1 + 2 + 8 + 2 = 13 bytes, the 0x0D below.
  EXPECT_EQ(frames[0].body.toHex(), "01fffeb930dd30fc30af300000");
  EXPECT_EQ(frames[0].size, QByteArray("\0\0\0\x0D", 4));
  EXPECT_EQ(frames[1].body.left(8).toHex(), "01656e67fffe0000");  // empty description with its mark

  // This replaces the v2.3 tag just written; the new one fits the same 2058 bytes, so the audio
  // does not move.
  ASSERT_TRUE(WriteID3v2(p, t, 1, true, false));
  frames = framesOf(readFile(p));
  EXPECT_EQ(frames[0].body, QByteArray("\x03") + QString::fromUtf8("スポーク").toUtf8() + QByteArray(1, '\0'));
  // The literal is split after \x03 because the "e" of "eng" would otherwise be read as part of
  // the hex escape.
  EXPECT_EQ(frames[1].body, QByteArray("\x03" "eng\0", 5) + QString::fromUtf8("Zażółć").toUtf8() + QByteArray(1, '\0'));
  ID3Tag back;
  ASSERT_TRUE(ReadID3v2(p, back));
  EXPECT_EQ(back.Title, t.Title);
  EXPECT_EQ(back.Comment, t.Comment);
  EXPECT_EQ(md5(readFile(p).mid(2058)), md5(audio));
}

TEST_F(ID3v2WriteTest, OldFramesAreCarriedUnlessCleared) {
  QByteArray old = frame("TPE1", latin("old artist")) + frame("APIC", QByteArray("\0image/png\0\x03\0PNGDATA", 20)) +
                   frame("COMM", QByteArray("\0eng\0c", 6)) + frame("PRIV", QByteArray("owner\0data", 10)) +
                   frame("WXXX", QByteArray("\0\0u", 3)) + frame("TORY", latin("1970"));
  for (bool clearOld : {false, true}) {
    QString p = file(tag(3, old, 100) + audio);
    // The record has only a title, yet without clearing the old TPE1, COMM and WXXX still go:
    // frames that record fields stand for come from the record alone, and an empty field removes
    // its frame.
    ASSERT_TRUE(WriteID3v2(p, titled("new"), 1, clearOld, false));
    const QByteArray all = readFile(p);
    if (clearOld) {
      EXPECT_EQ(idsOf(all), QList<QByteArray>{"TIT2"});
      continue;
    }
    // v2.4 writes the old TORY as TDOR.
    EXPECT_EQ(idsOf(all), (QList<QByteArray>{"TIT2", "APIC", "PRIV", "TDOR"}));
    EXPECT_EQ(framesOf(all)[1].body, QByteArray("\0image/png\0\x03\0PNGDATA", 20));
    EXPECT_EQ(md5(all.right(audio.size())), md5(audio));
  }
}

TEST_F(ID3v2WriteTest, SeekChainIsCarriedButOnlyTheFirstTagReplaced) {
  QByteArray second = tag(4, frame("PRIV", QByteArray("second", 6), 4));
  // A SEEK offset of 0 means that the next tag starts right after this one.
  QByteArray first = tag(4, frame("APIC", QByteArray("\0image/png\0\0\0P", 14), 4) +
                                frame("SEEK", be32(0), 4));
  QString p = file(first + second + audio);
  ASSERT_TRUE(WriteID3v2(p, titled("t"), 1, false, false));
  const QByteArray all = readFile(p);
  // PRIV comes from the second tag, and SEEK itself is not carried. The new tag needs 63 bytes and
  // the first had 48, so it grows to 2058.
  EXPECT_EQ(idsOf(all), (QList<QByteArray>{"TIT2", "APIC", "PRIV"}));
  EXPECT_EQ(all.mid(2058), second + audio);
}

TEST_F(ID3v2WriteTest, V22FramesAreCarriedInV23Form) {
  QByteArray frames = frame22("TT2", latin("t")) + frame22("PIC", QByteArray("\0JPG\x03" "d\0JPEGDATA", 15)) +
                      frame22("CRM", QByteArray("own\0x", 5)) + frame22("XYZ", QByteArray("zz", 2)) +
                      frame22("LNK", QByteArray("TT2http://l", 11));
  QString p = file(tag(2, frames, 20) + audio);
  ID3File f;
  ASSERT_TRUE(f.openRead(p));
  FrameList carried;
  ID3Tag scratch;
  ASSERT_TRUE(ReadTagChain(f, 0, scratch, &carried));
  ASSERT_EQ(carried.size(), 4u);  // no CRM
  EXPECT_EQ(carried[0].ID, "TIT2");
  EXPECT_EQ(carried[1].ID, "APIC");
  // The three-letter format JPG becomes a terminated MIME type, which makes the 15 bytes 23.
  EXPECT_EQ(carried[1].Data, QByteArray("\0image/jpeg\0\x03" "d\0JPEGDATA", 23));
  EXPECT_EQ(carried[2].ID, "XYZ");
  EXPECT_EQ(carried[3].ID, "LINK");
  // LNK names another frame inside its body, so that ID is converted too and the body grows by one
  // byte.
  EXPECT_EQ(carried[3].Data, QByteArray("TIT2http://l", 12));
  f.close();

  ASSERT_TRUE(WriteID3v2(p, ID3Tag{}, 0, false, false));
  // TIT2 was collected by ReadTagChain but is dropped on writing, as the record's title is empty.
  // The unknown XYZ is filled with a zero to four bytes.
  EXPECT_EQ(idsOf(readFile(p)), (QList<QByteArray>{"APIC", QByteArray("XYZ\0", 4), "LINK"}));
}

TEST_F(ID3v2WriteTest, RemovalKeepsTheAudio) {
  QString p = file(audio);
  EXPECT_TRUE(RemoveID3v2(p, false));
  EXPECT_EQ(readFile(p), audio);
  // Flag 0x10 adds a 10-byte footer after the body, so removal has to take 10 + 312 + 10 = 332
  // bytes.
  p = file(tag(4, frame("TIT2", latin("x"), 4), 300, 0x10) + audio);
  EXPECT_TRUE(RemoveID3v2(p, false));
  EXPECT_EQ(md5(readFile(p)), md5(audio));
}

TEST_F(ID3v2WriteTest, ReadOnlyFileAndModeBits) {
  QString p = file(audio);
  ::chmod(QFile::encodeName(p).constData(), 0444);
  EXPECT_FALSE(WriteID3v2(p, titled("t"), 0, true, false));
  EXPECT_FALSE(RemoveID3v2(p, false));
  EXPECT_EQ(readFile(p), audio);
  ASSERT_TRUE(WriteID3v2(p, titled("t"), 0, true, true));
  struct stat st {};
  ::stat(QFile::encodeName(p).constData(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // only the owner's write bit was added

  // Through a symbolic link the file behind it is rewritten and the link stays.
  QString link = tempPath("link.mp3");
  ASSERT_EQ(::symlink(QFile::encodeName(p).constData(), QFile::encodeName(link).constData()), 0);
  // 3022 bytes do not fit the present 2058, which forces the tag to grow; replacing the file by
  // name here would turn the link into a plain file.
  ASSERT_TRUE(WriteID3v2(link, titled(QString(3000, 'l')), 0, true, false));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QFileInfo(p).size(), 4106 + audio.size());
  EXPECT_FALSE(WriteID3v2(tempPath("missing.mp3"), titled("t"), 0, true, true));
}

TEST_F(ID3v2WriteTest, FullDiskDuringRewriteLeavesTheOriginal) {
  const QByteArray original = tag(3, frame("TIT2", latin("old")), 20) + audio;
  QString p = file(original);
  // Writes beyond this size fail as on a full disk (EFBIG instead of a signal).
  suite::test::FileSizeLimit full(8000);
  ASSERT_TRUE(full.ok());
  // The old tag has 44 bytes and 122 are needed, so the audio has to move and the write passes the
  // limit. Results are kept and checked only once the limit is lifted.
  const bool written = WriteID3v2(p, titled(QString(100, QLatin1Char('n'))), 0, true, false);
  const bool removed = RemoveID3v2(p, false);
  full.lift();
  EXPECT_FALSE(written);
  EXPECT_FALSE(removed);
  EXPECT_EQ(readFile(p), original);
  EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"w.mp3"});  // no temporary left
}

}  // namespace
