// Bad input: a small named corpus of broken files made here. Each gives mask 0 or a code, never a
// crash (the sanitizer build watches), and no read touches the file.
#include "components/soundeditor/tags/BitmapHandles.h"
#include "components/soundeditor/tags/Tags.h"
#include "components/soundeditor/tags/tests/TagFixtures.h"

using namespace soundeditor;
using namespace tagtest;

namespace {

// Writes the most significant byte first by shifting 24, 16, 8 and 0 bits, so be32(0x7FFFFFF0)
// gives 7F FF FF F0. ID3v2.3 frame sizes and MP4 atom sizes are stored this way.
QByteArray be32(uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char(v >> (24 - 8 * i));
  return b;
}

// Least significant byte first, as the APE footer needs: le32(2000) gives D0 07 00 00.
QByteArray le32(uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
  return b;
}

// Spreads the value over four bytes with seven bits in each, keeping every high bit clear as ID3v2
// header sizes require. 1000000 becomes 00 3D 04 40. Bits above the lowest 28 are dropped.
QByteArray synchsafe(uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (21 - 7 * i)) & 0x7F);
  return b;
}

// The declared size is independent of the real length of the frames, which lets the corpus lie
// about it. The explicit length 6 keeps the zero bytes inside the literal.
QByteArray id3v23(const QByteArray& frames, uint32_t declaredSize) {
  return QByteArray("ID3\x03\x00\x00", 6) + synchsafe(declaredSize) + frames;
}

// Version 2.3 frame sizes are plain big-endian, not synchsafe, and two zero flag bytes follow. The
// id must have at least four characters, because exactly four are read.
QByteArray frame23(const char* id, const QByteArray& body, uint32_t declaredSize) {
  return QByteArray(id, 4) + be32(declaredSize) + QByteArray(2, '\0') + body;
}

// Reads everything a caller could ask for; none of it may crash or write.
void readEverything(Tags& t) {
  // Runs from below zero to one past 32, the highest field number the tests use, so each numbered
  // getter also meets numbers it must refuse.
  for (int n = -1; n < 34; ++n) {
    t.ID3V1_FieldGet(n);
    t.APE_FieldGet(n);
    t.MP4_FieldGet(n);
    t.OGG_FieldGet(n);
  }
  for (const char* id : {"TIT2", "TYER", "TCON", "APIC", "COMM", "XXXX"}) {
    t.ID3V2_TextFrameGet(id);
    t.ID3V2_FrameCount(id);
  }
  t.WMA_AttributeGet("Title");
  t.FLAC_FieldGet("TITLE");
  // Only entries 0 and 3, the APIC and FLAC counts, drive the loops below. The WMA and MP4 counts
  // are called just to exercise them on broken input.
  const int16_t counts[] = {t.ID3V2_FrameCount("APIC"), t.WMA_PictureCount(), t.MP4_PictureCount(), t.FLAC_PictureCount()};
  for (int16_t i = 0; i < counts[0]; ++i) {
    int32_t h = 0, w = 0, ht = 0, bw = 64, bh = 64, size = 0;
    t.ID3V2_PictureFrameInfo(i, PictureInfoFormat);
    t.ID3V2_PictureFrameSize(i, size);
    // A handle belongs to the caller only after ErrNone and must then be released, or the live
    // bitmap count at the end of the corpus test is not zero.
    if (t.ID3V2_PictureFrameBitmap(i, h, w, ht, bw, bh) == ErrNone) releaseBitmap(h);
  }
  for (int16_t i = 0; i < counts[3]; ++i) {
    int32_t h = 0, w = 0, ht = 0, bw = 64, bh = 64;
    if (t.FLAC_PictureBitmap(i, h, w, ht, bw, bh) == ErrNone) releaseBitmap(h);
  }
}

class TagBadInputTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    if (!suite::test::haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg";
  }
};

}  // namespace

TEST_F(TagBadInputTest, NoSourceMissingAndForeignFilesGiveMaskZeroAndACode) {
  Tags tags;
  EXPECT_EQ(tags.ID3V2_TextFrameSet("TIT2", "x"), ErrNoSound);
  EXPECT_EQ(tags.LoadFromSound(), TagKindNone);
  EXPECT_EQ(tags.LastError(), ErrNoSound);
  EXPECT_EQ(tags.LoadFromFile(""), TagKindNone);
  EXPECT_EQ(tags.LastError(), ErrFileMissing);
  EXPECT_EQ(tags.LoadFromFile(tempPath("none.mp3")), TagKindNone);
  EXPECT_EQ(tags.LastError(), ErrFileMissing);
  // After a failed load, a save reports that same missing file instead of creating one.
  EXPECT_EQ(tags.ID3V2_SaveChanges(2, 0), ErrFileMissing);
  QDir().mkpath(tempDir() + "/folder.mp3");
  EXPECT_EQ(tags.LoadFromFile(tempDir() + "/folder.mp3"), TagKindNone);
  EXPECT_EQ(tags.LastError(), ErrFileMissing);
  const QString text = suite::test::writeFile(tempPath("text.mp3"), "These are not the sounds you are looking for.\n");
  EXPECT_EQ(tags.LoadFromFile(text), TagKindNone);
  EXPECT_EQ(tags.LastError(), ErrUnsupported);
  EXPECT_EQ(tags.LoadFromFile(suite::test::writeFile(tempPath("empty.mp3"), "")), TagKindNone);
  const QString wav = makeAudio("wav", tempPath("plain.wav"));
  EXPECT_EQ(tags.LoadFromFile(wav), TagKindNone);
  EXPECT_EQ(tags.ID3V2_TextFrameSet("TIT2", "x"), ErrUnsupported);

  // The sound path comes from the owning control.
  QString loaded;
  // The lambda captures by reference, so the later assignment to loaded is seen without building
  // the object again. The string is declared first and therefore outlives the object.
  Tags bound([&] { return loaded; });
  EXPECT_EQ(bound.LoadFromSound(), TagKindNone);
  loaded = makeAudio("mp3", tempPath("bound.mp3"));
  Tags().LoadFromFile(loaded);
  bound.LoadFromSound();
  EXPECT_EQ(bound.LastError(), ErrNone);
  EXPECT_EQ(bound.SourcePath(), loaded);
}

TEST_F(TagBadInputTest, NamedCorpusOfBrokenFilesReadsWithoutHarm) {
  const QByteArray mp3 = suite::test::fileBytes(makeAudio("mp3", tempPath("src/tone.mp3")));
  const QByteArray flac = suite::test::fileBytes(makeAudio("flac", tempPath("src/tone.flac")));
  const QByteArray m4a = suite::test::fileBytes(makeAudio("m4a", tempPath("src/tone.m4a")));
  const QByteArray wma = suite::test::fileBytes(makeAudio("wma", tempPath("src/tone.wma")));
  // One encoding byte and five letters make the body 6 bytes; with the 10-byte header the frame is
  // 16 bytes long.
  const QByteArray title = frame23("TIT2", QByteArray("\0Title", 6), 6);
  QByteArray apeFooter = "APETAGEX" + le32(2000) + le32(1u << 30) + le32(0xFFFFFF) + le32(0) + QByteArray(8, '\0');
  QByteArray flacHugePicture = flac;
  // First metadata block after "fLaC" made a picture block that claims 16 MiB.
  flacHugePicture[4] = char(0x06);
  // The three bytes after the block type hold its length: 0xFFFFFF is 16777215, far more than the
  // file holds.
  flacHugePicture[5] = char(0xFF);
  flacHugePicture[6] = char(0xFF);
  flacHugePicture[7] = char(0xFF);
  QByteArray m4aHugeAtom = m4a;
  // An atom's size sits in the four bytes before its name. Overwriting them in place keeps the
  // file length, so only the claim is false; the check below covers a name that is not found or
  // has no room before it.
  const int moov = m4aHugeAtom.indexOf("moov");
  if (moov >= 4) m4aHugeAtom.replace(moov - 4, 4, be32(0x7FFFFFF0));
  QByteArray wmaCut = wma.left(wma.size() / 4);

  // Most entries pair a false size with real audio. In zero-size-frame.mp3 the two frames take 10
  // + 16 = 26 bytes but the tag declares 40, so its last 14 bytes run into the audio.
  const std::pair<const char*, QByteArray> corpus[] = {
      {"truncated.mp3", (id3v23(title, title.size()) + mp3).left(600)},
      {"tag-size-past-end.mp3", id3v23(title, 1000000) + mp3.left(300)},
      {"huge-apic-size.mp3", id3v23(title + frame23("APIC", QByteArray("\0image/png\0\x03\0", 13), 0x7FFFFFF0), 2000) + mp3},
      {"zero-size-frame.mp3", id3v23(frame23("TIT2", {}, 0) + title, 40) + mp3},
      {"ape-footer-huge.mp3", mp3 + apeFooter},
      {"id3v1-only-header.mp3", mp3 + "TAG"},
      {"flac-huge-picture.flac", flacHugePicture},
      {"flac-cut.flac", flac.left(60)},
      {"m4a-huge-moov.m4a", m4aHugeAtom},
      {"wma-cut.wma", wmaCut},
      {"fake-id3-header.mp3", QByteArray("ID3\xff\xff\xff\xff\xff\xff\xff", 10)},
  };
  for (const auto& [name, bytes] : corpus) {
    SCOPED_TRACE(name);
    const QString path = suite::test::writeFile(tempPath(QString("corpus/") + name), bytes);
    Tags tags;
    const int32_t mask = tags.LoadFromFile(path);
    // A mask naming any kind must come with ErrNone. Mask 0 passes with either result, since a
    // damaged tag may count as no tag at all.
    EXPECT_TRUE(mask == TagKindNone || tags.LastError() == ErrNone);
    readEverything(tags);
    EXPECT_EQ(suite::test::fileBytes(path), bytes) << "a read changed the file";
  }
  EXPECT_EQ(liveBitmapCount(), 0);
}

TEST_F(TagBadInputTest, AFileDeletedAfterLoadingFailsToSaveWithACode) {
  const QString mp3 = makeAudio("mp3", tempPath("gone.mp3"));
  Tags tags;
  tags.LoadFromFile(mp3);
  tags.ID3V2_TextFrameSet("TIT2", "x");
  QFile::remove(mp3);
  // The title is still held in memory here. Neither the save nor the removal may bring the file
  // back, as the last check confirms.
  EXPECT_EQ(tags.ID3V2_SaveChanges(2, 1), ErrFileMissing);
  EXPECT_EQ(tags.ID3V2_RemoveTag(), ErrFileMissing);
  EXPECT_FALSE(QFile::exists(mp3));
}
