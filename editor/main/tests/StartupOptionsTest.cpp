/*
 * Checks the whole start-up failure text for error -5: the number is inserted into fixed wording
 * with one CR LF break.
 */
#include "editor/main/StartupOptions.h"

#include "MainTestFixture.h"

using namespace quorvel;

TEST(StartupOptionsTest, InitErrorText) {
  EXPECT_EQ(initErrorText(-5),
            "Initialization error -5; probably one of the output devices is being locked by another application. "
            "The application will now close.\r\nPlease do us both a favor and report this error (and number) to "
            "Nolvaric Software Solutions!");
}
