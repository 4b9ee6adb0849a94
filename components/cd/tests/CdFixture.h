#pragma once
// Drives made of images written in the test; real drives left out.
#include "components/cd/CdDrives.h"
#include "testsupport/CdImage.h"
#include "testsupport/TestEnvironment.h"

namespace cd::test {

class CdFixture : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    qputenv("SUITE_CD_HARDWARE", "0");
    useImages({});
  }
  void TearDown() override {
    qunsetenv("SUITE_CD_IMAGES");
    CdDrives::instance().rescan();
    SuiteTest::TearDown();
  }
  void useImages(const QStringList& cues) {
    qputenv("SUITE_CD_IMAGES", cues.join(';').toUtf8());
    CdDrives::instance().rescan();
  }
  // The standard ten-track disc under <temp>/<name>.
  suite::test::CdImage makeDisc(const QString& name = "disc", int tracks = 10) {
    suite::test::CdImage image;
    image.tracks = suite::test::cdTestTracks(tracks);
    EXPECT_TRUE(suite::test::writeCdImage(tempPath("images"), name, image));
    return image;
  }
  CdDrives& drives() { return CdDrives::instance(); }
};

}  // namespace cd::test
