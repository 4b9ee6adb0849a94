/*
 * Checks that strings saved under an application, a section and a key are read back by the same
 * three names, and that a missing value gives the caller's default. Errors are expected as VbError
 * with a fixed number and text, for blank names as well as for trouble in the store. The last test
 * reaches past the two functions into SettingsStore, to plant a value of another type and to make
 * an access fail.
 */
#include "shared/MRegistry.h"

#include "platform/core/SettingsStore.h"
#include "platform/core/VbError.h"
#include "testsupport/TestEnvironment.h"

using namespace MRegistry;
using platform::SettingsStore;
using platform::VbError;

class MRegistryTest : public suite::test::SuiteTest {};

TEST_F(MRegistryTest, DefaultsEmptyValuesAndRoundTrips) {
  EXPECT_EQ(GetRegString("Nolvaric\\Quorvel_PRO", "Config", "Path", "dflt"), "dflt");
  // An empty string that was saved counts as a value and must not be replaced by the default.
  SaveRegString("Nolvaric\\Quorvel_PRO", "Config", "Theme", "");
  EXPECT_EQ(GetRegString("Nolvaric\\Quorvel_PRO", "Config", "Theme", "dflt"), "");
  EXPECT_EQ(GetRegString("Nolvaric\\Quorvel_PRO", "Config", "Missing", "dflt"), "dflt");
  SaveRegString("Nolvaric\\Quorvel_PRO", "Config", "Name", "Zażółć gęślą jaźń ©");
  EXPECT_EQ(GetRegString("Nolvaric\\Quorvel_PRO", "Config", "Name", ""), "Zażółć gęślą jaźń ©");
}

TEST_F(MRegistryTest, AppAndSectionAreTrimmedButTheKeyIsNot) {
  SaveRegString("  ZOPH ", " Config  ", "Folder", "/music");
  EXPECT_EQ(GetRegString("ZOPH", "Config", "Folder", "-"), "/music");
  // The leading space makes this another key than the saved one, so the default comes back.
  EXPECT_EQ(GetRegString("ZOPH", "Config", " Folder", "-"), "-");
}

TEST_F(MRegistryTest, ValueNamesCompareCaseInsensitively) {
  SaveRegString("Nolvaric\\Quorvel_PRO", "Config", "Wav_BitRate", "8");
  EXPECT_EQ(GetRegString("Nolvaric\\Quorvel_PRO", "Config", "WAV_BitRate", "16"), "8");
}

TEST_F(MRegistryTest, BlankNamesRaiseTheirErrorsInOrder) {
  struct Case {
    QString app, section, key;
    int32_t number;
    const char* text;
  };
  // The second row has three blank names and expects the application's error, which fixes the
  // order of the checks. The numbers are 0x80040000 plus 1000, 1001 and 1002.
  const Case cases[] = {
      {"  ", "Config", "K", static_cast<int32_t>(0x800403E8u), "AppName may not be empty"},
      {"", "", "", static_cast<int32_t>(0x800403E8u), "AppName may not be empty"},
      {"App", " ", "K", static_cast<int32_t>(0x800403E9u), "Section may not be empty"},
      {"App", "Config", "   ", static_cast<int32_t>(0x800403EAu), "Key may not be empty"},
  };
  for (const Case& c : cases) {
    for (int op = 0; op < 2; ++op) {
      try {
        if (op == 0) SaveRegString(c.app, c.section, c.key, "x");
        else GetRegString(c.app, c.section, c.key, "x");
        ADD_FAILURE() << "no error for " << c.text;
      } catch (const VbError& e) {
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.description(), c.text);
      }
    }
  }
}

TEST_F(MRegistryTest, NonStringValueAndStoreFailuresRaise) {
  // Written straight to the store, since SaveRegString takes strings. The path shows where the
  // functions look: application and section below SOFTWARE.
  SettingsStore::instance().setValue("SOFTWARE\\App\\Config", "Count", {SettingsStore::Dword, "4"});
  try {
    GetRegString("App", "Config", "Count", "");
    ADD_FAILURE();
  } catch (const VbError& e) {
    // The cast comes first so that the sum stays a signed 32-bit number: -2147221504 + 2004 =
    // -2147219500.
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040000u) + 2004);
    EXPECT_EQ(e.description(), "Registry data not a string");
  }
  SettingsStore::failNextAccess(SettingsStore::Status::CannotOpen);
  try {
    SaveRegString("App", "Config", "K", "v");
    ADD_FAILURE();
  } catch (const VbError& e) {
    EXPECT_EQ(e.description(), "Could not open/create registry section");
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040000u) + 2005);
  }
  // Armed again for the read, whose text differs from that of the save because reading does not
  // create a section.
  SettingsStore::failNextAccess(SettingsStore::Status::CannotOpen);
  try {
    GetRegString("App", "Config", "K", "v");
    ADD_FAILURE();
  } catch (const VbError& e) {
    EXPECT_EQ(e.description(), "Could not open registry section");
  }
}
