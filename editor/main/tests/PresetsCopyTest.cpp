/*
 * Runs the copy of shipped effect presets from a program folder into the work folder on drive C,
 * using real files made for the test. The tests lay out source and target by hand, copy, and look
 * at what is on disk afterwards: shipped files replace those of the same name, other files in the
 * target stay, and a failure shows in the return value.
 */
#include "editor/main/PresetsCopy.h"

#include "MainTestFixture.h"
#include "editor/main/WorkFolder.h"

#include <unistd.h>

using namespace quorvel;

class PresetsCopyTest : public MainTest {
protected:
  QString program() const { return tempDir() + "/program"; }
  QString shipped(const QString& rel) const { return program() + "/Effects/" + rel; }
  QString work(const QString& rel) const { return driveC() + "/Quorvel_PRO/Effects/" + rel; }
};

TEST_F(PresetsCopyTest, ShippedPresetsOverwriteSameNamedOnesAndUserPresetsSurvive) {
  write(shipped("Chorus/Default"), " 50 \r\n 30 \r\n 2 \r\n 40 \r\n 100 \r\n");
  write(shipped("EQ/Warm"), "-6 \r\n");
  write(shipped("101/Default"), " 100 \r\n 100 \r\n");
  write(work("Chorus/Default"), " 1 \r\n");
  write(work("Chorus/Mine"), " 7 \r\n");
  write(work("Own/x"), " 9 \r\n");

  EXPECT_TRUE(copyShippedPresets(program(), "C"));
  EXPECT_EQ(read(work("Chorus/Default")), " 50 \r\n 30 \r\n 2 \r\n 40 \r\n 100 \r\n");
  EXPECT_EQ(read(work("Chorus/Mine")), " 7 \r\n");
  EXPECT_EQ(read(work("Own/x")), " 9 \r\n");
  EXPECT_EQ(read(work("EQ/Warm")), "-6 \r\n");
  EXPECT_EQ(read(work("101/Default")), " 100 \r\n 100 \r\n");
  EXPECT_EQ(names(work("Chorus")), QStringList({"Default", "Mine"})) << "no temporary left";
}

TEST_F(PresetsCopyTest, CreatesTheWholeTargetWhenMissing) {
  write(shipped("FadeIn/Default"), " 10 \r\n");
  EXPECT_TRUE(copyShippedPresets(program(), "C"));
  EXPECT_EQ(read(work("FadeIn/Default")), " 10 \r\n");
}

TEST_F(PresetsCopyTest, FailuresAreReportedOnlyToTheCaller) {
  EXPECT_FALSE(copyShippedPresets(program(), "C")) << "no shipped Effects folder";
  EXPECT_FALSE(QFileInfo::exists(work(""))) << "nothing made for it";

  write(shipped("Echo/Default"), " 75 \r\n");
  // A plain file stands where the target folder has to be, so the folder cannot be made.
  write(driveC() + "/Quorvel_PRO/Effects", "a file in the way");
  EXPECT_FALSE(copyShippedPresets(program(), "C"));
}

TEST_F(PresetsCopyTest, WithoutOverwriteAnExistingFileStopsTheCopy) {
  write(tempDir() + "/src/a", "new");
  write(tempDir() + "/src/b", "new");
  write(tempDir() + "/dst/a", "old");
  // The file a exists already, so the copy fails and keeps it. Whether b was copied before that is
  // left open.
  EXPECT_FALSE(CopyFolder(tempDir() + "/src", tempDir() + "/dst", false));
  EXPECT_EQ(read(tempDir() + "/dst/a"), "old");
  EXPECT_TRUE(CopyFolder(tempDir() + "/src", tempDir() + "/dst", true));
  EXPECT_EQ(read(tempDir() + "/dst/a"), "new");
  EXPECT_EQ(read(tempDir() + "/dst/b"), "new");
}

TEST_F(PresetsCopyTest, AReadOnlyTargetFolderFailsWithoutHarm) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  write(shipped("Delay/Default"), " 300 \r\n");
  write(work("Delay/Default"), " 1 \r\n");
  // Without write permission on the folder no new entry can be made in it, and the old preset has
  // to come through unchanged.
  QFile::setPermissions(work("Delay"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(copyShippedPresets(program(), "C"));
  EXPECT_EQ(read(work("Delay/Default")), " 1 \r\n");
  // Write permission comes back so that the files can be deleted when the temp folder is cleaned
  // up.
  QFile::setPermissions(work("Delay"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
