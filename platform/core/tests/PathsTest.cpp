/*
 * Checks how drive-letter paths with backslashes turn into native paths and back, how path pieces
 * are joined, and who may enter the scratch folder. Expected paths are built from driveC() and
 * from what mapDrive returns, so the tests depend on no fixed folder.
 */
#include "platform/core/Paths.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

using namespace platform::paths;

class PathsTest : public suite::test::SuiteTest {};

TEST_F(PathsTest, WorkFolderPathResolvesIntoTheMappedDrive) {
  EXPECT_EQ(toNative("C:\\Quorvel_PRO\\Effects\\"), driveC() + "/Quorvel_PRO/Effects/");
  EXPECT_EQ(toNative("c:\\temp.wav"), driveC() + "/temp.wav");
  EXPECT_EQ(toNative("C:\\"), driveC() + "/");
  QString d = mapDrive('D');
  EXPECT_EQ(toNative("D:\\Quorvel_PRO\\2013_history.dat"), d + "/Quorvel_PRO/2013_history.dat");
  EXPECT_EQ(driveOf(d + "/Quorvel_PRO/x.wav"), QChar('D'));
  EXPECT_EQ(driveOf(driveC() + "/x.wav"), QChar('C'));
}

TEST_F(PathsTest, DisplayFormRoundTrips) {
  QString d = mapDrive('E');
  EXPECT_EQ(toDisplay(d + "/Music/song.wav"), "E:\\Music\\song.wav");
  EXPECT_EQ(toNative(toDisplay(d + "/Music/song.wav")), d + "/Music/song.wav");
  // A path under no mapped drive has no drive form, so it comes back as it was.
  EXPECT_EQ(toDisplay("/nowhere/else.wav"), "/nowhere/else.wav");
}

TEST_F(PathsTest, PathsWithoutDriveOnlyChangeSeparators) {
  EXPECT_EQ(toNative("Effects\\Chorus\\"), "Effects/Chorus/");
  EXPECT_EQ(join("/a/b/", "/c.wav"), "/a/b/c.wav");
  // The root slash already separates the pieces, so no second one is added.
  EXPECT_EQ(join("/", "c.wav"), "/c.wav");
  EXPECT_EQ(join("", "c.wav"), "c.wav");
}

TEST_F(PathsTest, ScratchFolderIsPrivate) {
  QString f = scratchFile("temp.wav");
  QFileInfo info(QFileInfo(f).absolutePath());
  EXPECT_TRUE(info.isDir());
  EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}
