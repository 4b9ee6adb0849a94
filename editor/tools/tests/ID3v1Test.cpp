// ID3v1/ID3v1.1 tags, the genre table and the text conversion of the engine.
#include "editor/tools/mdlID3.h"
#include "editor/tools/tests/Id3Fixtures.h"

#include <QFileInfo>
#include <sys/stat.h>

using namespace mdlID3;
using namespace id3test;

namespace {

// Tests build a tag byte by byte with v1(), store it with file() and check the engine's result
// either through the ID3Tag record or in the raw bytes of the file.
class ID3v1Test : public suite::test::SuiteTest {
protected:
  // A 128-byte tag with the given bytes at 125..127 and comment bytes.
  static QByteArray v1(uint8_t b125, uint8_t b126, uint8_t genre, const QByteArray& comment = "hello") {
    // Every field is replaced by text of its own length, which keeps the array at 128 bytes and
    // leaves zeros as padding. The last three bytes are set after the comment, so they win over a
    // comment longer than 28 bytes; one longer than 31 would make the array grow.
    QByteArray t(128, '\0');
    t.replace(0, 3, "TAG");
    t.replace(3, 5, "Title");
    t.replace(33, 8, "  Artist");
    t.replace(63, 5, "Album");
    t.replace(93, 4, "1999");
    t.replace(97, comment.size(), comment);
    t[125] = char(b125);
    t[126] = char(b126);
    t[127] = char(genre);
    return t;
  }
  // The default name is the same for each call, so a second file() in one test replaces the
  // contents behind the path returned by the first.
  QString file(const QByteArray& bytes, const QString& name = "a.mp3") {
    QString p = tempPath(name);
    writeFile(p, bytes);
    return p;
  }
};

TEST_F(ID3v1Test, GenreNamesAndNumbersBothWays) {
  struct Case { int number; const char* name; } cases[] = {
      {0, "Blues"}, {17, "Rock"}, {40, "Alt. Rock"}, {79, "Hard Rock"}, {80, "Folk"},
      {136, "Christian Gangsta"}, {140, "Contemporary C"}, {147, "SynthPop"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GenreName(c.number), c.name);
    EXPECT_EQ(GenreIndex(c.name), c.number);
  }
  // The table covers 0 to 147; numbers on either side, and the 255 that GenreIndex returns for
  // unknown names, give an empty name.
  for (int n : {-1, 148, 255}) EXPECT_EQ(GenreName(n), "") << n;
  // Lookup ignores case and surrounding spaces but needs the table's own spelling: number 40 is
  // "Alt. Rock", so "AlternRock" is not found.
  EXPECT_EQ(GenreIndex(" rock "), 17);
  EXPECT_EQ(GenreIndex("ROCK"), 17);
  EXPECT_EQ(GenreIndex("AlternRock"), 255);
  EXPECT_EQ(GenreIndex(""), 255);
  // Every name, 133 included, maps back to its own number.
  for (int n = 0; n < 148; ++n) EXPECT_EQ(GenreIndex(GenreName(n)), n) << n;
  EXPECT_FALSE(GenreName(133).isEmpty());
}

TEST_F(ID3v1Test, GenreTextForms) {
  const std::pair<QString, QString> parse[] = {
      {"(17)Rock", "Rock"}, {"(17)", "Rock"},      {"Rock", "Rock"},   {"(255)", ""},
      {"()", "()"},         {"(RX)", "Remix"},     {"Rock (CR)", "Cover"},
      {"(abc)x", "(abc)x"}, {")x(", ")x("},        {"(9)(17)", "Metal"}, {"", ""}};
  // A code in parentheses decides over the text around it, even after a name, as "Rock (CR)" gives
  // "Cover". With several codes the first counts, so "(9)(17)" is "Metal". Parentheses holding no
  // known code leave the text unchanged, while "(255)" means no genre.
  for (const auto& [text, name] : parse) EXPECT_EQ(ParseGenreText(text), name) << text.toStdString();
  // The name is written in the table's spelling, not as typed; a name outside the table goes out
  // without a number.
  EXPECT_EQ(GenreToFrameText("rock"), "(17)Rock");
  EXPECT_EQ(GenreToFrameText("Chiptune"), "Chiptune");
  EXPECT_EQ(GenreToFrameText(""), "");
}

TEST_F(ID3v1Test, BytesToTextDecodesEachEncoding) {
  // Byte counts are given explicitly because the samples contain zero bytes that would otherwise
  // end the literal early. The last case has an undefined encoding number, which gives empty text
  // rather than a guess.
  struct Case { QByteArray bytes; int encoding; bool stop; QString text; } cases[] = {
      {QByteArray("\xFF\xFE" "A\0B\0\0\0", 8), 1, true, "AB"},
      {QByteArray("\xFE\xFF\0A\0B", 6), 1, true, "AB"},            // big-endian mark honoured
      {QByteArray("\0A\0B", 4), 2, true, "AB"},
      {QByteArray("\xFF\xFE\xB9\x30\xDD\x30", 6), 1, true, QString::fromUtf8("スポ")},
      {QByteArray("Za\xC5\xBC", 4), 3, true, QString::fromUtf8("Zaż")},
      {QByteArray("\xA9 x", 3), 0, true, QString::fromUtf8("© x")},
      {QByteArray("a\0b", 3), 0, true, "a"},
      {QByteArray("a\0b", 3), 0, false, QString("a") + QChar(0) + "b"},
      {QByteArray("a\r\nb\nc", 6), 0, true, "a\r\nb\r\nc"},          // the text boxes' line breaks
      {QByteArray("abc", 3), 7, true, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(BytesToText(reinterpret_cast<const uint8_t*>(c.bytes.constData()), c.bytes.size(),
                          c.encoding, c.stop),
              c.text)
        << c.bytes.toHex().toStdString();
}

TEST_F(ID3v1Test, ReadsV10AndV11Layouts) {
  ID3Tag t;
  // Byte 125 is zero and byte 126 is not, which marks byte 126 as a track number.
  ASSERT_TRUE(ReadID3v1(file(v1(0, 5, 17)), t));  // v1.1: track 5
  EXPECT_EQ(t.Title, "Title");
  EXPECT_EQ(t.Artist, "Artist");  // trimmed
  EXPECT_EQ(t.Album, "Album");
  EXPECT_EQ(t.Year, "1999");
  EXPECT_EQ(t.Genre, "Rock");
  EXPECT_EQ(t.Track, "5");
  EXPECT_EQ(t.Comment, "hello");

  // Byte 125 not zero: the comment runs to byte 126 even though byte 126 is zero.
  QByteArray c30(30, 'c');
  // The 28 comment bytes fill 97 to 124 and "y" takes 125, so the comment reads as 29 characters.
  // The same record is used again, so this also shows that the earlier track "5" is cleared.
  ASSERT_TRUE(ReadID3v1(file(v1('y', 0, 255, c30.left(28))), t));
  EXPECT_EQ(t.Comment, QString(28, 'c') + "y");
  EXPECT_EQ(t.Track, "");
  EXPECT_EQ(t.Genre, "");  // 255 reads as no genre

  // Genre 200 lies beyond the table and reads as empty, just like 255.
  ASSERT_TRUE(ReadID3v1(file(v1(0, 0, 200)), t));  // both zero: v1.0, no track
  EXPECT_EQ(t.Track, "");
  EXPECT_EQ(t.Genre, "");
}

TEST_F(ID3v1Test, FileSizesAroundTheTag) {
  // Exactly 128 bytes that are a tag: read, and removal leaves an empty file.
  QString exact = file(v1(0, 1, 0));
  ID3Tag t;
  EXPECT_TRUE(ReadID3v1(exact, t));
  EXPECT_TRUE(RemoveID3v1(exact, false));
  EXPECT_EQ(QFileInfo(exact).size(), 0);

  // Shorter than 128: reading and removing fail, writing appends.
  QString shortFile = file("short");
  EXPECT_FALSE(ReadID3v1(shortFile, t));
  EXPECT_FALSE(RemoveID3v1(shortFile, false));
  // The record still holds the values read from the first file, so it is reset before only a title
  // is written.
  t = {};
  t.Title = "T";
  ASSERT_TRUE(WriteID3v1(shortFile, t, false));
  EXPECT_EQ(readFile(shortFile).left(5), "short");
  EXPECT_EQ(QFileInfo(shortFile).size(), 5 + 128);

  // No tag at the end: removal succeeds and changes nothing.
  QString plain = file(fakeAudio(1000));
  EXPECT_FALSE(ReadID3v1(plain, t));
  // Removal reports whether the file is now without a tag, not whether one was cut off; only the
  // file too short to hold a tag fails above.
  EXPECT_TRUE(RemoveID3v1(plain, false));
  EXPECT_EQ(readFile(plain), fakeAudio(1000));
}

TEST_F(ID3v1Test, WriteOverwritesOrAppendsAndKeepsTheAudio) {
  const QByteArray audio = fakeAudio(5000);
  QString p = file(audio);
  ID3Tag t;
  t.Artist = QString(40, 'a');  // cut to 30
  t.Title = "Title";
  t.Year = "19999";
  t.Genre = " rock ";
  t.Track = "7";
  t.Comment = "line one\r\nline two\nthree";
  ASSERT_TRUE(WriteID3v1(p, t, false));
  // Had the second write appended, the file would be 5000 + 256 bytes instead of 5000 + 128.
  ASSERT_TRUE(WriteID3v1(p, t, false));  // the second write overwrites the first
  const QByteArray all = readFile(p);
  ASSERT_EQ(all.size(), audio.size() + 128);
  EXPECT_EQ(all.left(audio.size()), audio);
  const QByteArray tagBytes = all.right(128);
  EXPECT_EQ(tagBytes.mid(33, 30), QByteArray(30, 'a'));
  EXPECT_EQ(tagBytes.mid(93, 4), "1999");
  // CR LF and a lone LF each become one space, giving 23 characters padded with zeros to 28. The
  // comment stops there because the track needs bytes 125 and 126.
  EXPECT_EQ(tagBytes.mid(97, 28), QByteArray("line one line two three").leftJustified(28, '\0'));
  EXPECT_EQ(uint8_t(tagBytes[125]), 0);
  EXPECT_EQ(uint8_t(tagBytes[126]), 7);
  EXPECT_EQ(uint8_t(tagBytes[127]), 17);
}

TEST_F(ID3v1Test, TrackAndGenreBytes) {
  const std::pair<QString, int> tracks[] = {{"1", 1},   {" 12 ", 12}, {"255", 255}, {"0", 0},
                                            {"256", 0}, {"12a", 0},   {"1234", 0},  {"", 0},
                                            {"-1", 0}};
  // The file starts empty, so the first write makes it exactly one tag and later writes overwrite
  // that tag. File offsets are therefore tag offsets, and byte 126 can be read directly.
  QString p = file(QByteArray());
  for (const auto& [track, byte] : tracks) {
    ID3Tag t;
    t.Track = track;
    // Only a whole number from 1 to 255, with spaces around it allowed, reaches the byte; "256",
    // "12a" and "-1" are stored as 0, meaning no track, and the write still succeeds.
    ASSERT_TRUE(WriteID3v1(p, t, false));
    EXPECT_EQ(uint8_t(readFile(p)[126]), byte) << track.toStdString();
  }
  const std::pair<QString, int> genres[] = {{"", 255}, {"AlternRock", 255}, {"Jazz+Funk", 29}};
  for (const auto& [genre, byte] : genres) {
    ID3Tag t;
    t.Genre = genre;
    ASSERT_TRUE(WriteID3v1(p, t, false));
    EXPECT_EQ(uint8_t(readFile(p)[127]), byte) << genre.toStdString();
  }
  // Text Latin-1 cannot hold becomes "?".
  ID3Tag t;
  t.Title = QString::fromUtf8("Zażółć スポーク");
  ASSERT_TRUE(WriteID3v1(p, t, false));
  // Each character Latin-1 lacks turns into a single "?", so positions are kept: "ó" stays as F3
  // and the four Japanese characters become four marks. The count of 13 takes in two padding
  // zeros.
  EXPECT_EQ(readFile(p).mid(3, 13), QByteArray("Za?\xF3?? ????\0", 13));
}

TEST_F(ID3v1Test, ReadOnlyAndMissingFiles) {
  QString p = file(fakeAudio(300));
  ::chmod(QFile::encodeName(p).constData(), 0444);
  ID3Tag t;
  t.Title = "x";
  EXPECT_FALSE(WriteID3v1(p, t, false));
  EXPECT_FALSE(RemoveID3v1(p, false));
  EXPECT_EQ(readFile(p), fakeAudio(300));
  // Clearing the read-only attribute lets the write through and keeps the other mode bits.
  EXPECT_TRUE(WriteID3v1(p, t, true));
  EXPECT_EQ(QFileInfo(p).size(), 300 + 128);
  struct stat st {};
  ::stat(QFile::encodeName(p).constData(), &st);
  // Only the owner's write bit is added: 0444 becomes 0644, with group and others still read-only.
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  const QString missing = tempPath("missing.mp3");
  t = {};
  t.Title = "kept";
  EXPECT_FALSE(ReadID3v1(missing, t));
  EXPECT_EQ(t.Title, "kept");  // the record is left as it was
  // Asking to clear the read-only attribute does not make a missing file writable, and the write
  // fails instead of creating one.
  EXPECT_FALSE(WriteID3v1(missing, t, true));
  EXPECT_FALSE(RemoveID3v1(tempDir(), false));  // a folder is no file
}

}  // namespace
