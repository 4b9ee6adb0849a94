/*
 * Checks the small text helpers with tables of inputs and expected texts: splitting a path,
 * writing a duration, padding, and writing a size in bytes. The last test runs a real file through
 * FileLength32 and SetBytes together, because the length of a very large file has to survive the
 * step between them.
 */
#include "shared/TimeText.h"
#include "shared/modPath.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace TimeText;
using namespace modPath;

TEST(PathHelpers, FolderAndFileName) {
  struct Case {
    QString path, folder, name;
  };
  // The folder keeps its closing separator, and both kinds of slash count as one. A path without a
  // separator is all file name.
  const Case cases[] = {
      {"C:\\Music\\song.wav", "C:\\Music\\", "song.wav"},
      {"song.wav", "", "song.wav"},
      {"C:\\", "C:\\", ""},
      {"C:\\Music\\", "C:\\Music\\", ""},
      {"/home/u/Music/song.wav", "/home/u/Music/", "song.wav"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFolder(c.path), c.folder) << c.path.toStdString();
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path.toStdString();
  }
  EXPECT_EQ(ExtractFolder("  C:\\Music\\song.wav  "), "C:\\Music\\");
}

TEST(TimeTexts, ConvertMillisecondsToTimeAndMilli2HMS) {
  struct Case {
    int32_t ms;
    const char* noHours;
    const char* withHours;
    const char* hms;
  };
  // The last field of the first two texts is hundredths, rounded: 4 ms gives 00 and 5 ms gives 01.
  // So 3599999 ms rounds up to a full hour, while Milli2HMS cuts to whole seconds and stays at
  // 00:59:59.
  const Case cases[] = {
      {61500, "01:01:50", "00:01:01:50", "00:01:01"},
      {4, "00:00:00", "00:00:00:00", "00:00:00"},
      {5, "00:00:01", "00:00:00:01", "00:00:00"},
      {3599999, "60:00:00", "01:00:00:00", "00:59:59"},
      {360000000, "6000:00:00", "100:00:00:00", "100:00:00"},
      {1000, "00:01:00", "00:00:01:00", "00:00:01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertMillisecondsToTime(c.ms, false), c.noHours) << c.ms;
    EXPECT_EQ(ConvertMillisecondsToTime(c.ms, true), c.withHours) << c.ms;
    EXPECT_EQ(Milli2HMS(c.ms), c.hms) << c.ms;
  }
  // With true the filling goes on the right. A text longer than the width is returned uncut.
  EXPECT_EQ(PadText(7, 3, true, "x"), "7xx");
  EXPECT_EQ(PadText(123, 2, false, "0"), "123");
}

TEST(SizeTexts, SetBytes) {
  struct Case {
    QVariant count;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 Bytes"},
      {1023, "1023 Bytes"},
      {1024, "1.00 Kb"},
      {1536, "1.50 Kb"},
      {1048576, "1.00 Mb"},
      {1073741824, "1.00 GB"},
      {2147483647, "2.00 GB"},
      {-1, "NEGITIVE"},
      {QVariant(), "0 Bytes"},
      {QString("abc"), "0 Bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(SetBytes(c.count), c.text) << c.count.toString().toStdString();
}

TEST(SizeTexts, FileLengthOfTwoGigabytesReadsNegative) {
  QTemporaryDir dir;
  QString sparse = dir.filePath("big.wav");
  QFile f(sparse);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(qint64(1) << 31));  // sparse: no disk used
  f.close();
  EXPECT_EQ(SetBytes(FileLength32(sparse)), "NEGITIVE");
  // The low 32 bits of this length are all zero, so plain truncation would report an empty file.
  ASSERT_TRUE(f.resize(qint64(1) << 32));  // 4 GiB must not wrap back to small
  EXPECT_EQ(SetBytes(FileLength32(sparse)), "NEGITIVE");
  ASSERT_TRUE(f.resize(1536));
  EXPECT_EQ(SetBytes(FileLength32(sparse)), "1.50 Kb");
  EXPECT_EQ(SetBytes(FileLength32(dir.filePath("missing.wav"))), "0 Bytes");
}
