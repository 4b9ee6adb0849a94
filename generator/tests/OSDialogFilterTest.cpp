// The file-dialog class's filter, flags, buffer and initial folder.
#include "generator/engine/OSDialogFilter.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace morquel::osdialog;

TEST(MorquelOSDialogFilter, SplitsAtBarsAndColons) {
  // The length is given because the text holds zero bytes: 8 for the description, 1 zero, 5 for
  // the pattern and 2 closing zeros make 16.
  EXPECT_EQ(nulFilter("Save wav|*.wav"), QByteArray("Save wav\0*.wav\0\0", 16));
  const auto e = filterEntries("A|*.a:B|*.b");
  ASSERT_EQ(e.size(), 2);
  EXPECT_EQ(e[0].description, "A");
  EXPECT_EQ(e[0].pattern, "*.a");
  EXPECT_EQ(e[1].description, "B");
  EXPECT_EQ(e[1].pattern, "*.b");
  EXPECT_EQ(toolkitFilters("A|*.a:B|*.b"), QStringList({"A (*.a)", "B (*.b)"}));
  EXPECT_EQ(toolkitFilters("Save wav|*.wav"), QStringList({"Save wav (*.wav)"}));
  // Qt separates the patterns of a filter with spaces, so the semicolon is replaced in the pattern
  // but stays in the description.
  EXPECT_EQ(toolkitFilters("All (*.txt; *.rtf)|*.txt; *.rtf"), QStringList({"All (*.txt; *.rtf) (*.txt *.rtf)"}));
  // A colon inside a description splits it there.
  const auto c = filterEntries("Sound: wav|*.wav");
  // The text splits into three pieces, "Sound", " wav" and "*.wav"; the first two form an entry
  // and the third, left without a partner, is dropped.
  ASSERT_EQ(c.size(), 1);
  EXPECT_EQ(c[0].description, "Sound");
  EXPECT_EQ(c[0].pattern, " wav");
  EXPECT_TRUE(filterEntries("").isEmpty());
}

TEST(MorquelOSDialogFilter, FlagsBufferAndTrim) {
  EXPECT_EQ(recordFlags(true, 0), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
  // The hook and template bits are removed, while other extra bits such as 0x1000 pass through.
  EXPECT_EQ(recordFlags(false, OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | 0x1000), 0x1000 | OFN_HIDEREADONLY);
  EXPECT_EQ(TrimAtNull(QString("abc") + QChar(0) + "def"), "abc");
  EXPECT_EQ(TrimAtNull("abc"), "abc");
  EXPECT_EQ(fitBuffer(QString(2047, 'a')), QString(2047, 'a'));
  // One character too many gives an empty string, not a shortened path.
  EXPECT_EQ(fitBuffer(QString(2048, 'a')), QString());
}

class MorquelOSDialogFolder : public suite::test::SuiteTest {};

TEST_F(MorquelOSDialogFolder, InitialFolderOfAFilePathIsItsFolder) {
  EXPECT_EQ(initialFolder(tempDir()), tempDir());
  EXPECT_EQ(initialFolder(tempDir() + "/last.wav"), tempDir());
  EXPECT_EQ(initialFolder(""), "");
}
