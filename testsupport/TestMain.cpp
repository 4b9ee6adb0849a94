// Test entry point: a QApplication on the offscreen platform, so forms can be driven without a screen.
#include "testsupport/ChildJob.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The shipped data and our libraries sit in the program folder, not beside the test.
  if (qEnvironmentVariableIsEmpty("SUITE_PROGRAM_DIR")) qputenv("SUITE_PROGRAM_DIR", SUITE_PROGRAM_DIR);
  QApplication app(argc, argv);
  // A child copy started by a kill test runs its one job instead of the tests.
  if (int rc = suite::test::runChildJobIfAsked(); rc >= 0) return rc;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
