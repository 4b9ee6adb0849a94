#include "editor/main/StartupOptions.h"

#include "MainTestFixture.h"

using namespace quorvel;

TEST(StartupOptionsTest, InitErrorText) {
  EXPECT_EQ(initErrorText(-5),
            "Initialization error -5; probably one of the output devices is being locked by another application. "
            "The application will now close.\r\nPlease do us both a favor and report this error (and number) to "
            "Nolvaric Software Solutions!");
}

TEST(StartupOptionsTest, DeviceListingWalksExistingDevicesAndSelectsTheCurrentOne) {
  int asked = -1;
  auto query = [&](std::vector<bool> can) {
    return DeviceQuery{[&asked, can](int i) {
                         asked = std::max(asked, i);
                         return bool(can.at(size_t(i)));
                       },
                       [](int i) { return QString("dev%1").arg(i); }};
  };
  DeviceListing l = listInputDevices(4, 2, query({true, false, true, true}));
  EXPECT_EQ(asked, 3) << "no device past the last is asked for";
  ASSERT_EQ(l.entries.size(), 3u);
  EXPECT_EQ(l.entries[1].name, "dev2");
  EXPECT_EQ(l.entries[1].index, 2);
  EXPECT_EQ(l.selected, 1) << "the entry whose data is the current device";

  EXPECT_EQ(listInputDevices(4, 1, query({true, false, true, true})).selected, 2) << "else the last entry";
  EXPECT_EQ(listInputDevices(4, 9, query({true, false, true, true})).selected, 2);
  DeviceListing none = listInputDevices(2, 0, query({false, false}));
  EXPECT_TRUE(none.entries.empty());
  EXPECT_EQ(none.selected, -1);
  EXPECT_EQ(listInputDevices(0, 0, query({})).selected, -1);
}
