// The input lists over a capture object whose directory the test holds: which devices and
// sources are listed and selected, and the volume slider between the program and the user.
#include "shared/InputLists.h"

#include "platform/ui/testing/UiTest.h"

namespace {

using namespace platform::ui;
using namespace InputLists;

// Device 1 of the four does not exist, so dev0, dev2 and dev3 land at positions 0, 1 and 2. The
// selection is a position among these entries, not a device number: current device 2 is selected
// at position 1.
TEST(InputListsTest, DeviceListingWalksExistingDevicesAndSelectsTheCurrentOne) {
  int asked = -1;
  // Keeps the highest device number asked for. The at() call throws for a number beyond the
  // vector, so a walk that runs past the count fails the test by itself.
  auto query = [&](std::vector<bool> can) {
    return DeviceQuery{[&asked, can](int i) {
                         asked = std::max(asked, i);
                         return bool(can.at(size_t(i)));
                       },
                       [](int i) { return QString("dev%1").arg(i); }};
  };
  DeviceListing l = listDevices(4, 2, query({true, false, true, true}));
  EXPECT_EQ(asked, 3) << "no device past the last is asked for";
  ASSERT_EQ(l.entries.size(), 3u);
  EXPECT_EQ(l.entries[1].name, "dev2");
  EXPECT_EQ(l.entries[1].index, 2);
  EXPECT_EQ(l.selected, 1) << "the entry whose data is the current device";

  // Device 1 got no entry, so nothing matches it and the selection falls to position 2. A current
  // device of 9, beyond the count, ends the same way.
  EXPECT_EQ(listDevices(4, 1, query({true, false, true, true})).selected, 2) << "else the last entry";
  EXPECT_EQ(listDevices(4, 9, query({true, false, true, true})).selected, 2);
  DeviceListing none = listDevices(2, 0, query({false, false}));
  EXPECT_TRUE(none.entries.empty());
  EXPECT_EQ(none.selected, -1);
  EXPECT_EQ(listDevices(0, 0, query({})).selected, -1);
}

// Stands in for the system's directory of sources. The record and the test share one object, so
// the test can read in its fields what the lists have set.
class Sources : public audio::CaptureSources {
public:
  std::vector<audio::CaptureSource> sources;
  std::vector<audio::CaptureSource> list() const override { return sources; }
  QString defaultSource() const override { return "card"; }
  void setActivePort(const QString& source, const QString& port) override {
    // The active port is kept as an index into the source's ports. An unknown source or port name
    // leaves everything as it was.
    for (auto& s : sources)
      if (s.name == source)
        for (size_t i = 0; i < s.ports.size(); ++i)
          if (s.ports[i].name == port) s.activePort = int(i);
  }
  void setVolume(const QString& source, int volume) override {
    for (auto& s : sources)
      if (s.name == source) s.volume = volume;
    // Counts each call, even one with an unknown name or an unchanged volume, so that a needless
    // write shows up.
    ++volumeSets;
  }
  void setBalance(const QString&, int) override {}
  int volumeSets = 0;
};

class ListsForm : public Form {
public:
  ListsForm() : Form("ListsForm") {
    cmbDevInput.Click = [this] { lists.deviceClick(); };
    cmbSrcInput.Click = [this] { lists.sourceClick(); };
    sldrVolumeInp.ValueChanging = [this](int v) { lists.volumeChanging(v); };
  }
  ComboBox cmbDevInput{this, "cmbDevInput"};
  ComboBox cmbSrcInput{this, "cmbSrcInput"};
  NCTSliderA2 sldrVolumeInp{this, "sldrVolumeInp"};
  // Must stay below the three controls: members are built in the order of declaration, and the
  // binding is constructed from them.
  Binding lists{cmbDevInput, cmbSrcInput, sldrVolumeInp};

protected:
  void Design() override { sldrVolumeInp.setMax(65535); }
};

class InputListsBindingTest : public test::UiTest {};

TEST_F(InputListsBindingTest, RefreshesListEachOnceAndTheActiveSourceTakesTheSlider) {
  auto dir = std::make_shared<Sources>();
  dir->sources = {{1, "card", "Built-in Audio", false, {{"mic", "Microphone"}, {"line", "Line In"}}, 1, 30000},
                  {2, "speakers.monitor", "Monitor of Speakers", true, {}, -1, 65535}};
  audio::AudioRecord rec(dir);
  ListsForm f;
  f.lists.setRecord(&rec);
  QString chosen;
  f.lists.deviceChosen = [&](audio::AudioRecord& r) { chosen = r.DeviceServerName(); };
  // Three refreshes must still leave two devices; a list that was not emptied first would hold
  // six.
  for (int i = 0; i < 3; ++i) f.lists.ListInputDevices();
  ASSERT_EQ(f.cmbDevInput.ListCount(), 2);
  EXPECT_EQ(f.cmbDevInput.List(0), "Built-in Audio");
  EXPECT_EQ(f.cmbDevInput.ListIndex(), 0) << "the default source is current";
  EXPECT_EQ(chosen, "card");
  ASSERT_EQ(f.cmbSrcInput.ListCount(), 2);
  EXPECT_EQ(f.cmbSrcInput.ListIndex(), 1) << "the active port";
  EXPECT_EQ(f.sldrVolumeInp.Value(), 30000);
  EXPECT_EQ(dir->volumeSets, 0) << "putting the volume on the slider sets nothing back";

  // Setting the index from code runs the same click handler as a choice by the user.
  f.cmbSrcInput.setListIndex(0);
  EXPECT_EQ(dir->sources[0].activePort, 0) << "the chosen source becomes the active input";
  f.sldrVolumeInp.setValue(1000);
  EXPECT_EQ(dir->sources[0].volume, 1000);

  // A device without ports is one source named after it.
  f.cmbDevInput.setListIndex(1);
  EXPECT_EQ(chosen, "speakers.monitor");
  ASSERT_EQ(f.cmbSrcInput.ListCount(), 1);
  EXPECT_EQ(f.cmbSrcInput.List(0), "Monitor of Speakers");
  EXPECT_EQ(f.sldrVolumeInp.Value(), 65535);
}

TEST_F(InputListsBindingTest, NoDeviceChangesNothing) {
  audio::AudioRecord rec(std::make_shared<Sources>());
  ListsForm f;
  f.lists.setRecord(&rec);
  // The slider and the list get contents before the refresh, so clearing either of them would be
  // noticed.
  f.sldrVolumeInp.setValue(1234);
  f.cmbDevInput.AddItem("left from before");
  f.lists.ListInputDevices();
  EXPECT_EQ(f.cmbDevInput.ListCount(), 1);
  EXPECT_EQ(f.sldrVolumeInp.Value(), 1234);
}

}  // namespace
