// The preset files: bytes written, numbers read back, names, and the shipped presets.
#include "shared/effects/PresetStore.h"

#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using editor::PresetStore;

namespace {

QByteArray readAll(const QString& path) { return suite::test::fileBytes(path); }
// A failed open ends only this helper, not the test that called it, though the failure is still
// recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class PresetStoreTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    folder = editor::effectsPresetFolder('C', "Chorus");
    // The folder is made here because the store does not create one when saving.
    QDir().mkpath(folder);
  }
  QString folder;
};

TEST_F(PresetStoreTest, FolderIsBuiltBelowTheWorkFolderOfTheDrive) {
  EXPECT_EQ(folder, driveC() + "/Quorvel_PRO/Effects/Chorus");
  const QString d = mapDrive('D');
  EXPECT_EQ(editor::effectsPresetFolder('D', "30"), d + "/Quorvel_PRO/Effects/30");
}

TEST_F(PresetStoreTest, SavedFileHasOneSpacedLinePerValue) {
  PresetStore store(folder);
  ASSERT_TRUE(store.save("Mine", {50, 30, 2, 40, 100}));
  // Every number is followed by a blank and CR LF. Zero and positive numbers also get a leading
  // blank where a negative one has its minus sign.
  EXPECT_EQ(readAll(folder + "/Mine"), QByteArray(" 50 \r\n 30 \r\n 2 \r\n 40 \r\n 100 \r\n"));
  // The last value is the smallest int32_t, written as a subtraction because 2147483648 itself
  // does not fit in an int.
  ASSERT_TRUE(store.save("Neg", {-40, 0, -2147483647 - 1}));
  EXPECT_EQ(readAll(folder + "/Neg"), QByteArray("-40 \r\n 0 \r\n-2147483648 \r\n"));
  // Saving under an existing name replaces it.
  ASSERT_TRUE(store.save("Mine", {7}));
  // The new file is shorter than the old one, so none of the earlier five lines may remain behind
  // it.
  EXPECT_EQ(readAll(folder + "/Mine"), QByteArray(" 7 \r\n"));
  EXPECT_EQ(store.load("Neg", 3), (std::vector<int32_t>{-40, 0, -2147483647 - 1}));
}

TEST_F(PresetStoreTest, SaveRefusesBadNamesAndMissingFolders) {
  PresetStore store(folder);
  // These are an empty name, characters that Windows forbids in file names, a control character,
  // and the dot names that stand for directories.
  for (const QString& bad : {QString(), QString("a/b"), QString("a\\b"), QString("c:x"), QString("*"),
                             QString("what?"), QString("\"q\""), QString("<>"), QString("a|b"), QString(".."),
                             QString("."), QString("tab\tname")})
    EXPECT_FALSE(store.save(bad, {1})) << bad.toStdString();
  // Hidden entries are included so that a refused save cannot leave even a hidden file unnoticed.
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_TRUE(store.save("Letters and 123 ünï", {1}));  // the hint is not enforced

  PresetStore missing(editor::effectsPresetFolder('C', "Nowhere"));
  EXPECT_FALSE(missing.save("x", {1}));
  EXPECT_FALSE(QDir(missing.folder()).exists());  // never created
  EXPECT_TRUE(missing.names().isEmpty());
  EXPECT_TRUE(missing.load("x", 5).empty());
}

TEST_F(PresetStoreTest, NamesAreSortedWithoutHiddenFiles) {
  PresetStore store(folder);
  for (const char* n : {"beta", "Alpha", "gamma", ".hidden"}) writeFile(folder + "/" + n, " 1 \r\n");
  // A directory is not a setting and must stay out of the list.
  QDir().mkpath(folder + "/sub");
  EXPECT_EQ(store.names(), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_TRUE(store.remove("beta"));
  EXPECT_FALSE(store.remove("beta"));
  // The path names a folder that exists, so the refusal does not come from a missing target.
  EXPECT_FALSE(store.remove("../Chorus"));
  EXPECT_EQ(store.names(), (QStringList{"Alpha", "gamma"}));
}

// Blanks, tabs and line feeds are skipped even inside a number, so "1 2" gives 12, and reading
// stops at the first character that does not fit. Halves go to the even neighbour: 7.5 gives 8 and
// 6.5 gives 6. The range is checked after rounding, so -2147483648.4 still fits, while 2147483648
// gives no value.
TEST(PresetLineTest, NumbersAreReadAsTheLineStartsAndRoundedHalfToEven) {
  struct Case {
    const char* line;
    std::optional<int32_t> value;
  } cases[] = {
      {" 50 ", 50},         {"-40 ", -40},      {"7.5", 8},          {"6.5", 6},
      {"-2.5", -2},         {"2.4999", 2},      {"abc", 0},          {"", 0},
      {"1 2", 12},          {"\t- 3\n4x9", -34}, {"+5", 5},          {".5", 0},
      {"1.5e1", 15},        {"2e", 2},          {"3e+", 3},          {"1E2 ", 100},
      {"12abc34", 12},      {"--5", 0},         {"5-3", 5},          {"2147483647", 2147483647},
      {"2147483648", std::nullopt},             {"-2147483649", std::nullopt},
      {"1e400", std::nullopt},                  {"-2147483648.4", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(editor::presetLineValue(c.line), c.value) << c.line;
}

TEST(PresetLineTest, OnlyCarriageReturnsEndLines) {
  using L = QList<QByteArray>;
  EXPECT_EQ(editor::presetFileLines(" 1 \r\n 2 \r\n"), (L{" 1 ", " 2 "}));
  // The line feed after the third CR belongs to that line's ending, the empty line between two
  // endings is kept, and the last line counts without any ending.
  EXPECT_EQ(editor::presetFileLines("1\r2\r\r\n3"), (L{"1", "2", "", "3"}));
  EXPECT_EQ(editor::presetFileLines("1\n2\r\n"), (L{"1\n2"}));  // a bare LF is a blank: "12"
  EXPECT_EQ(editor::presetFileLines(""), L{});
}

TEST_F(PresetStoreTest, LoadTakesTheFirstLinesAndStopsAtAnOutOfRangeValue) {
  PresetStore store(folder);
  writeFile(folder + "/long", " 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n");
  EXPECT_EQ(store.load("long", 5), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  writeFile(folder + "/short", " 9 \r\n");
  // A short file yields fewer values than asked for, so a caller must check the size before using
  // an index.
  EXPECT_EQ(store.load("short", 5), (std::vector<int32_t>{9}));
  writeFile(folder + "/blank", "\r\n 3 \r\nx\r\n");
  // An empty line and one without a number both count as 0, which keeps the later values in their
  // places.
  EXPECT_EQ(store.load("blank", 5), (std::vector<int32_t>{0, 3, 0}));
  writeFile(folder + "/huge", " 4 \r\n 99999999999 \r\n 5 \r\n");
  // Reading stops at the value that does not fit instead of skipping it; otherwise the 5 would
  // move up into the second place.
  EXPECT_EQ(store.load("huge", 5), (std::vector<int32_t>{4}));
  EXPECT_TRUE(store.load("absent", 5).empty());
  QDir().mkpath(folder + "/dir");
  EXPECT_TRUE(store.load("dir", 5).empty());
}

// Every shipped preset reads back to exactly the bytes the store would write for its values,
// with the line count of its dialog.
TEST(ShippedPresetsTest, ReadAsTheDialogsWriteThem) {
  // Folder names made of digits are effect codes of the one-slider window, hence one line each;
  // the others have one line for each slider.
  const std::map<QString, int> lines = {
      {"Chorus", 5}, {"Flanger", 5}, {"Vibrato", 2}, {"Comp", 3}, {"Expander", 3}, {"Delay", 3},
      {"Echo", 5},   {"FadeIn", 1},  {"FadeOut", 1}, {"Mix", 4},  {"1", 1},        {"2", 1},
      {"4", 1},      {"6", 1},       {"7", 1},       {"8", 1},    {"9", 1},        {"11", 1},
      {"14", 1},     {"15", 1},      {"19", 1},      {"20", 1},   {"30", 1}};
  const QString root = QString(SHIPPED_DATA_DIR) + "/Effects";
  for (const auto& [folder, n] : lines) {
    PresetStore store(root + "/" + folder);
    // Without this check a missing or empty folder would pass, since the loop below would run zero
    // times.
    ASSERT_FALSE(store.names().isEmpty()) << folder.toStdString();
    for (const QString& name : store.names()) {
      // The limit of 99 is far above every expected count, so surplus lines in a file show up as a
      // wrong size instead of being cut off.
      const std::vector<int32_t> v = store.load(name, 99);
      EXPECT_EQ(int(v.size()), n) << folder.toStdString() << "/" << name.toStdString();
      // Comparing bytes also catches a file that reads correctly but is written differently, such
      // as 50 without its leading blank.
      EXPECT_EQ(editor::presetFileBytes(v), readAll(root + "/" + folder + "/" + name))
          << folder.toStdString() << "/" << name.toStdString();
    }
  }
}

}  // namespace
