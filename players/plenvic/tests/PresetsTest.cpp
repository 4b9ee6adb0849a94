// Equaliser presets: PVX.dat at the root of the program folder's drive, read and written through
// the window's preset list, its Add and Remove buttons and their boxes.
#include "players/plenvic/PresetsFile.h"
#include "players/plenvic/tests/PlenvicFixture.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

#include <sys/stat.h>

namespace plenvic::test {
namespace {

class Presets : public PlenvicTest {
protected:
  void setSliders(const BandPositions& p) {
    for (int k = 0; k < 7; ++k) f().band(k).setValue(p[size_t(k)]);
  }
  BandPositions sliders() {
    BandPositions p{};
    for (int k = 0; k < 7; ++k) p[size_t(k)] = f().band(k).Value();
    return p;
  }
  QStringList entries() {
    QStringList out;
    for (int i = 0; i < f().Combo.ListCount(); ++i) out << f().Combo.List(i);
    return out;
  }
  void addPreset(const QString& name, const BandPositions& p) {
    setSliders(p);
    script().answerInput(name);
    f().Button9.Click();
  }
  void choose(int index) { f().Combo.setListIndex(index); }
};

TEST_F(Presets, AddedPresetsAreStoredListedAndApplied) {
  EXPECT_EQ(entries(), QStringList({"NONE"}));  // no file: only "NONE"
  EXPECT_EQ(PresetsFile::path(), presetsPath());
  addPreset("Live Room", {-6, -3, 0, 0, 2, 4, 6});
  EXPECT_EQ(script().last().text, "Enter your preferred name for the Preset...");
  EXPECT_EQ(script().last().title, "Preset Name");
  EXPECT_EQ(fileBytes(presetsPath()), "\"Live Room\",-6,-3,0,0,2,4,6\r\n");
  EXPECT_EQ(entries(), QStringList({"NONE", "Live Room"}));
  EXPECT_EQ(f().Combo.ListIndex(), 1);

  addPreset("Rock, Pop", {1, 1, 1, 1, 1, 1, 1});
  addPreset("Live Room", {5, 5, 5, 5, 5, 5, 5});  // a duplicate: both kept, the newer applies
  addPreset("live room", {-1, -1, -1, -1, -1, -1, -1});
  EXPECT_EQ(entries(), QStringList({"NONE", "Live Room", "Rock, Pop", "Live Room", "live room"}));
  choose(0);
  EXPECT_EQ(sliders(), (BandPositions{0, 0, 0, 0, 0, 0, 0}));
  choose(1);
  EXPECT_EQ(sliders(), (BandPositions{5, 5, 5, 5, 5, 5, 5}));
  choose(2);
  EXPECT_EQ(sliders(), (BandPositions{1, 1, 1, 1, 1, 1, 1}));

  // No to the question leaves the file byte for byte.
  const QByteArray before = fileBytes(presetsPath());
  choose(1);
  script().answerMsgBox(vbNo);
  f().Button10.Click();
  EXPECT_EQ(script().last().text, "Are you sure you want to remove the Selected Preset: Live Room?");
  EXPECT_EQ(script().last().title, "Really?");
  EXPECT_EQ(script().last().icon, vbQuestion);
  EXPECT_EQ(fileBytes(presetsPath()), before);

  // Yes drops every record of the name, and only of that name (case counts).
  script().answerMsgBox(vbYes);
  f().Button10.Click();
  EXPECT_EQ(fileBytes(presetsPath()), "\"Rock, Pop\",1,1,1,1,1,1,1\r\n\"live room\",-1,-1,-1,-1,-1,-1,-1\r\n");
  EXPECT_EQ(entries(), QStringList({"NONE", "Rock, Pop", "live room"}));
  EXPECT_EQ(f().Combo.Text(), "NONE");
  EXPECT_FALSE(QFile::exists(driveC() + "/TEMP.dat"));
}

TEST_F(Presets, RefusedNamesAndNoneRecords) {
  script().answerInput("");
  script().answerMsgBox(vbOK);
  f().Button9.Click();
  EXPECT_EQ(script().last().text, "Error: no name was entered!");
  script().answerInput("Say \"hi\"").answerMsgBox(vbOK);
  f().Button9.Click();
  EXPECT_EQ(script().last().text, "Error: the preset name may not contain a double quotation mark!");
  EXPECT_FALSE(QFile::exists(presetsPath()));

  // A record named "NONE" is stored, but choosing "NONE" still zeroes the sliders; removing with
  // "NONE" selected drops the records of that name.
  addPreset("NONE", {3, 3, 3, 3, 3, 3, 3});
  EXPECT_EQ(sliders(), (BandPositions{0, 0, 0, 0, 0, 0, 0}));
  addPreset("Keep", {2, 2, 2, 2, 2, 2, 2});
  choose(0);
  script().answerMsgBox(vbYes);
  f().Button10.Click();
  EXPECT_EQ(fileBytes(presetsPath()), "\"Keep\",2,2,2,2,2,2,2\r\n");
}

TEST_F(Presets, MalformedAndUnwritableFiles) {
  // Unreadable records are left out of the list, kept by a removal; positions are clamped; LF
  // and Windows-1252 lines read.
  writeFile(presetsPath(), "\"Short\",1,2\n\"Loud\",40,-40,0,0,0,0,0\r\n garbage line\r\n\"Caf\xE9\",1,2,3,4,5,6,7\n");
  f();
  EXPECT_EQ(entries(), QStringList({"NONE", "Loud", "Café"}));
  choose(1);
  EXPECT_EQ(sliders(), (BandPositions{15, -15, 0, 0, 0, 0, 0}));
  script().answerMsgBox(vbYes);
  f().Button10.Click();
  EXPECT_EQ(fileBytes(presetsPath()), "\"Short\",1,2\r\n garbage line\r\n\"Caf\xE9\",1,2,3,4,5,6,7\r\n");

  // A presets file that cannot be written: a message, and nothing changes.
  QFile::remove(presetsPath());
  QDir().mkpath(presetsPath());  // a folder stands where the file would go
  script().answerInput("New").answerMsgBox(vbOK);
  f().Button9.Click();
  EXPECT_EQ(script().last().text, "Cannot write presets file " + presetsPath());
  EXPECT_EQ(entries(), QStringList({"NONE", "Café"}));
  EXPECT_TRUE(QFileInfo(presetsPath()).isDir());
}

TEST_F(Presets, SpecialAndOversizeFilesAreNeverRead) {
  // A pipe, an endless device, an oversize file: listed as no presets, never blocking; adding
  // refuses with a message and removing leaves the file as it was.
  const QString zeros = tempPath("zeros");
  QFile big(zeros);
  ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(2 * 1024 * 1024));
  big.close();
  const std::function<void()> makers[] = {
      [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(presetsPath()).constData(), 0600), 0); },
      [&] { ASSERT_TRUE(QFile::link("/dev/zero", presetsPath())); },
      [&] { ASSERT_TRUE(QFile::link(zeros, presetsPath())); },
  };
  for (const auto& make : makers) {
    form_.reset();
    QFile::remove(presetsPath());
    make();
    EXPECT_EQ(entries(), QStringList({"NONE"}));
    script().answerInput("New").answerMsgBox(vbOK);
    f().Button9.Click();
    EXPECT_EQ(script().last().text, "Cannot write presets file " + presetsPath());
    EXPECT_EQ(entries(), QStringList({"NONE"}));
  }
  EXPECT_EQ(QFileInfo(zeros).size(), 2 * 1024 * 1024);
}

}  // namespace
}  // namespace plenvic::test
