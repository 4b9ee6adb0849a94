/*
 * Checks the bytes and the read-back rules of two small settings files, the recent-file history
 * and the view settings. The tests build bytes with fileBytes or viewFileBytes, store them with
 * replaceFile and bring them back through readLinesFile, whose lines go to takeLines or
 * parseViewLines. Tests that use the disk call createWorkFolder first, because the paths from
 * workFileNative lie inside that folder. The text conversions and the line splitter are also
 * checked alone, from tables of cases.
 */
#include "editor/main/SettingsFiles.h"

#include "MainTestFixture.h"
#include "editor/main/WorkFolder.h"

using namespace quorvel;

class SettingsFilesTest : public MainTest {};

// shiftIn puts the new caption in entry 1 and pushes the others down, dropping the third. After
// the four calls the entries are /x.wav and twice the same ü file, and /music/a.mp3 is gone.
TEST_F(SettingsFilesTest, HistoryIsThreeCrLfLinesWithEmptyEntriesAsEmptyLines) {
  RecentList r;
  EXPECT_EQ(r.fileBytes(), QByteArray("\r\n\r\n\r\n"));
  r.shiftIn("/music/a.mp3");
  EXPECT_EQ(r.fileBytes(), QByteArray("/music/a.mp3\r\n\r\n\r\n"));
  r.shiftIn("/music/ü b.wav");
  // Captions are written as UTF-8, so ü takes the two bytes C3 BC.
  EXPECT_EQ(r.fileBytes(), QByteArray("/music/\xC3\xBC b.wav\r\n/music/a.mp3\r\n\r\n"));
  r.shiftIn("/music/ü b.wav");
  r.shiftIn("/x.wav");
  EXPECT_EQ(r.caption(1), "/x.wav");
  EXPECT_EQ(r.caption(2), "/music/ü b.wav");
  EXPECT_EQ(r.caption(3), "/music/ü b.wav") << "no duplicate test";
}

// A caption holding a line break is written as an empty line. Written as it stands, it would be
// read back as two lines, so name.wav would land in entry 3 and /c would be lost.
TEST_F(SettingsFilesTest, ACaptionWithALineBreakCannotShiftTheOthers) {
  RecentList r;
  r.setCaption(1, "/a");
  r.setCaption(2, "/odd\nname.wav");
  r.setCaption(3, "/c");
  EXPECT_EQ(r.fileBytes(), QByteArray("/a\r\n\r\n/c\r\n"));
}

// The lines are view mode, horizontal scale, vertical scale, horizontal type and vertical type. A
// number ends in a space and starts with a space or its minus sign, so 12 gives " 12 " and -2
// gives "-2 ".
TEST_F(SettingsFilesTest, ViewFileBytes) {
  EXPECT_EQ(viewFileBytes({}), QByteArray(" 0 \r\nTrue\r\nTrue\r\n 3 \r\n 3 \r\n"));
  EXPECT_EQ(viewFileBytes({1, false, true, -2, 12}), QByteArray(" 1 \r\nFalse\r\nTrue\r\n-2 \r\n 12 \r\n"));
}

// An ending closes a line and does not open another, so "a\r\n" is one line, not two. CR followed
// by LF counts as a single ending.
TEST_F(SettingsFilesTest, LinesEndAtCrLfCrOrLf) {
  const struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n\r\nc\r\n", {"", "", "c"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\r\n\r\n\r\nd\r\ne\r\n", {"a", "", "", "d", "e"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitLines(c.bytes), c.lines) << c.bytes.toStdString();
}

// takeLines overwrites one entry per line present, even with an empty line, and ignores lines
// after the third. Entries without a line keep their caption, which is why each case starts from
// keep1 to keep3.
TEST_F(SettingsFilesTest, HistoryReadKeepsCaptionsOfMissingLines) {
  createWorkFolder("C");
  QString file = workFileNative("C", kHistoryFile);
  const struct {
    QByteArray bytes;
    QString r1, r2, r3;
  } cases[] = {
      {"/one.wav\r\n", "/one.wav", "keep2", "keep3"},
      {"/one.wav\r\n\r\n/three.wav\r\n/four.wav\r\n", "/one.wav", "", "/three.wav"},
      {"", "keep1", "keep2", "keep3"},
  };
  for (const auto& c : cases) {
    write(file, c.bytes);
    RecentList r;
    r.setCaption(1, "keep1");
    r.setCaption(2, "keep2");
    r.setCaption(3, "keep3");
    LinesFile f = readLinesFile(file);
    // An empty file also counts as Read and just yields no lines, as the last case needs.
    ASSERT_EQ(f.status, LinesFile::Read);
    r.takeLines(f.lines);
    EXPECT_EQ(QStringList({r.caption(1), r.caption(2), r.caption(3)}), QStringList({c.r1, c.r2, c.r3}));
  }
}

TEST_F(SettingsFilesTest, WrittenFilesReadBack) {
  createWorkFolder("C");
  RecentList r;
  r.shiftIn("/m/a.m4a");
  r.shiftIn("/m/b.wav");
  ASSERT_TRUE(replaceFile(workFileNative("C", kHistoryFile), r.fileBytes()));
  ASSERT_TRUE(replaceFile(workFileNative("C", kViewFile), viewFileBytes({1, false, true, 2, 4})));
  // Writes the same file again with only the horizontal type changed from 2 to 5, so the 5
  // expected below proves the second write won.
  ASSERT_TRUE(replaceFile(workFileNative("C", kViewFile), viewFileBytes({1, false, true, 5, 4})))
      << "replaces the old file";

  RecentList back;
  back.takeLines(readLinesFile(workFileNative("C", kHistoryFile)).lines);
  EXPECT_EQ(back.fileBytes(), r.fileBytes());
  ViewSettingsRead v = parseViewLines(readLinesFile(workFileNative("C", kViewFile)).lines);
  EXPECT_EQ(v.viewMode, 1);
  // The field is an optional, and an empty one does not equal false, so this also proves that the
  // line was read.
  EXPECT_EQ(v.horizontalScale, false);
  EXPECT_EQ(v.verticalScale, true);
  EXPECT_EQ(v.horizontalScaleType, 5);
  EXPECT_EQ(v.verticalScaleType, 4);
  EXPECT_EQ(names(driveC() + "/Quorvel_PRO"), QStringList({kViewFile, kHistoryFile})) << "no temporary left";
}

TEST_F(SettingsFilesTest, MissingUnreadableAndPresentFilesAreToldApart) {
  createWorkFolder("C");
  EXPECT_EQ(readLinesFile(workFileNative("C", kViewFile)).status, LinesFile::Missing);
  QDir().mkpath(workFileNative("C", kViewFile));
  EXPECT_EQ(readLinesFile(workFileNative("C", kViewFile)).status, LinesFile::Missing) << "a folder is no file";
  EXPECT_EQ(readLinesFile(QString("/a") + QChar(0)).status, LinesFile::Unreadable);
  write(workFileNative("C", kHistoryFile), "x");
  EXPECT_EQ(readLinesFile(workFileNative("C", kHistoryFile)).status, LinesFile::Read);
  // The folder made above still holds this path, so the write has to report failure.
  EXPECT_FALSE(replaceFile(workFileNative("C", kViewFile), "x")) << "a folder in the way";
}

TEST_F(SettingsFilesTest, ViewLinesSetWhatConvertsAndSkipTheRest) {
  ViewSettingsRead one = parseViewLines({" 1 "});
  EXPECT_EQ(one.viewMode, 1);
  EXPECT_FALSE(one.horizontalScale || one.verticalScale || one.horizontalScaleType || one.verticalScaleType)
      << "only the first line: the scales keep the control's own settings";

  // A line that does not convert leaves its own field empty without moving the later lines:
  // "false" still sets the vertical scale. " 2.5 " becomes 2, and the sixth line is not used.
  ViewSettingsRead bad = parseViewLines({"spectral", "maybe", "false", " 2.5 ", "7", "ignored"});
  EXPECT_FALSE(bad.viewMode);
  EXPECT_FALSE(bad.horizontalScale);
  EXPECT_EQ(bad.verticalScale, false);
  EXPECT_EQ(bad.horizontalScaleType, 2);
  EXPECT_EQ(bad.verticalScaleType, 7);

  // A missing file differs from a short one: here the scales get definite values, while a file
  // with one line leaves them unset.
  ViewSettingsRead missing = missingViewDefaults();
  EXPECT_FALSE(missing.viewMode) << "the view mode keeps the control's value";
  EXPECT_EQ(missing.horizontalScale, true);
  EXPECT_EQ(missing.verticalScale, true);
  EXPECT_EQ(missing.horizontalScaleType, 3);
  EXPECT_EQ(missing.verticalScaleType, 3);
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. The truth value
// comes from the number before rounding and has no 32-bit limit, so -0.5 and 2147483648 are both
// true although the latter has no whole number.
TEST_F(SettingsFilesTest, LineConversions) {
  const struct {
    const char* text;
    std::optional<int32_t> whole;
    std::optional<bool> truth;
  } cases[] = {
      {" 0 ", 0, false},        {"-1 ", -1, true},       {"\t3", 3, true},
      {"2.5", 2, true},         {"3.5", 4, true},        {"-0.5", 0, true},
      {"True", std::nullopt, true}, {" false ", std::nullopt, false}, {"TRUE", std::nullopt, true},
      {"", std::nullopt, std::nullopt}, {"1 2", std::nullopt, std::nullopt},
      {"2147483647", 2147483647, true}, {"2147483648", std::nullopt, true},
      {"-2147483648", -2147483647 - 1, true}, {"1e3", 1000, true}, {"abc", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toWholeNumber(c.text), c.whole) << c.text;
    EXPECT_EQ(toTruth(c.text), c.truth) << c.text;
  }
  EXPECT_EQ(viewCheckFor(0), ViewCheck::Wave);
  EXPECT_EQ(viewCheckFor(1), ViewCheck::Spectral);
  EXPECT_EQ(viewCheckFor(2), ViewCheck::Neither);
  EXPECT_EQ(viewCheckFor(-1), ViewCheck::Neither);
}
