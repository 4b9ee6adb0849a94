// "Presets.txt": the number form, the 17 lines, reading by position, and safe appending.
#include "generator/engine/PresetsFile.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace morquel;
using suite::test::SuiteTest;

namespace {

// Checks the text form of a preset, from single numbers up to a file on disk: how numbers are
// written and read back, which lines a preset produces, how a list finds a preset by name, and
// which values and names are refused. Several tests build a preset from the settings made here,
// and two compare it with the literal text that follows, so writer and expected bytes must change
// together. The list tests work on text in memory; the last test goes through a real file in a
// temporary folder.
PresetValues startValues() {
  PresetValues v;
  v.ampFraction = amplitudeFraction(23000);
  return v;
}

// One empty line, the name line and 15 value lines make the 17. The amplitude is stored as a
// fraction of 32767, so 23000 becomes 23000 / 32767 = .7019257.
const char* const kStartLines =
    "\r\nName = Start\r\npFIndex = 2\r\npEcho = 1\r\npEchoMul = 7\r\npStagger = 0\r\npRamp = 0\r\n"
    "pRampFrac = .14\r\npReverse = 0\r\npAmp = .7019257\r\npFreq = 300\r\npDuration = 2\r\n"
    "pSampleRate = 4\r\npAbs = 0\r\npRepeat = 0\r\npRepeatMul = 2\r\npBitnum = 0\r\n";

}  // namespace

// A number that is not negative gets a blank where the minus sign would stand, a fraction has no
// zero before its point, and seven significant digits are kept: 1 / 32767 gives " 3.051851E-05".
TEST(MorquelPresetsNumbers, NumberFormTable) {
  struct { float v; const char* text; } rows[] = {
      {0, " 0"}, {2, " 2"}, {0.14f, " .14"}, {0.5f, " .5"}, {300, " 300"}, {-0.25f, "-.25"},
      {amplitudeFraction(23000), " .7019257"}, {amplitudeFraction(1), " 3.051851E-05"},
      {amplitudeFraction(32767), " 1"}, {44100, " 44100"}, {1.5f, " 1.5"},
  };
  for (auto r : rows) EXPECT_EQ(numberForm(r.v), QString::fromLatin1(r.text)) << r.text;
}

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number, so "12x" gives 12. Text without a number gives 0 and no error, which means that a
// garbled value line can still pass if 0 is in its range.
TEST(MorquelPresetsNumbers, ReaderTakesTheLeadingNumber) {
  struct { const char* text; double v; } rows[] = {
      {" .7019257", 0.7019257}, {"3.051851E-05", 3.051851e-05}, {"  -2.5 Hz", -2.5}, {"abc", 0},
      {"", 0}, {"+7", 7}, {"12x", 12}, {".5", 0.5},
  };
  for (auto r : rows) EXPECT_DOUBLE_EQ(leadingNumber(r.text), r.v) << r.text;
}

TEST(MorquelPresetsFile, StartSettingsWriteExactlyTheSeventeenLines) {
  EXPECT_EQ(presetText("Start", startValues()), QString::fromLatin1(kStartLines));
  // Blanks around a name are written as typed.
  EXPECT_TRUE(presetText("  Wide  ", startValues()).startsWith("\r\nName =   Wide  \r\n"));
}

TEST(MorquelPresetsFile, ReadsByPositionSkippingBlankAndCommentLines) {
  const QString text = QStringLiteral(
      "\r\n\r\nName = 2\r\npFIndex = 7\r\n' a comment line\r\npEcho = 1\r\npEchoMul = 3\r\npStagger = 1\r\n"
      "pRamp = 1\r\n\r\n\r\npRampFrac = .25\r\npReverse = 1\r\npAmp = .5\r\npFreq = 1000\r\npDuration = .5\r\n"
      "pSampleRate = 2\r\npAbs = 1\r\npRepeat = 1\r\npRepeatMul = 4\r\npBitnum = 1\r\n"
      // keys in another order: applied by position
      "\r\nName =  Second \r\npBitnum = 12\r\npEcho = 0\r\npEchoMul = 1\r\npStagger = 0\r\npRamp = 2\r\n"
      "pRampFrac = 0\r\npReverse = 0\r\npAmp = 1\r\npFreq = 5\r\npDuration = 10\r\npSampleRate = 1\r\n"
      "pAbs = 0\r\npRepeat = 0\r\npRepeatMul = 32\r\npFIndex = 0\r\n"
      "\r\nName = 2\r\npFIndex = 19\r\n");
  // The last preset has just one value line. It is still listed, because listing needs nothing but
  // the name line.
  const PresetsList list = PresetsList::fromText(text);
  EXPECT_EQ(list.names(), QStringList({"2", "Second", "2"}));
  for (const QString& l : list.keptLines()) EXPECT_FALSE(l.isEmpty() || l.contains('\''));

  // "2" is found by its own name line (the first one), not by a value line holding 2.
  const auto v = list.extract("2");
  // ASSERT rather than EXPECT, since the checks that follow dereference the result.
  ASSERT_TRUE(v);
  EXPECT_EQ(v->formula, 7);
  EXPECT_EQ(v->echo, 1);
  EXPECT_EQ(v->echoCount, 3);
  EXPECT_EQ(v->stagger, 1);
  EXPECT_EQ(v->rampKind, 1);
  EXPECT_FLOAT_EQ(v->rampFrac, 0.25f);
  EXPECT_EQ(v->reverse, 1);
  EXPECT_FLOAT_EQ(v->ampFraction, 0.5f);
  EXPECT_EQ(v->frequency, 1000);
  EXPECT_FLOAT_EQ(v->duration, 0.5f);
  EXPECT_EQ(v->rateStep, 2);
  EXPECT_EQ(v->absolute, 1);
  EXPECT_EQ(v->repeat, 1);
  EXPECT_EQ(v->repeatCount, 4);
  EXPECT_EQ(v->bitsIndex, 1);

  // "Second" is listed trimmed and still found; keys are not compared, so pBitnum's 12 is its
  // formula and pFIndex's 0 its bit index.
  const auto second = list.extract("Second");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->formula, 12);
  EXPECT_EQ(second->bitsIndex, 0);
  EXPECT_EQ(second->repeatCount, 32);
  EXPECT_FALSE(list.extract("Missing"));
}

// Each row spoils one value of a preset that is otherwise accepted. Several lie one step past a
// limit: formula 20 is refused while 19 is accepted elsewhere in these tests, echo and repeat
// counts end at 32, frequency starts at 5 and duration ends at 10.
TEST(MorquelPresetsFile, ValuesOutsideTheirRangesAreRefused) {
  const QString base = presetText("P", startValues());
  // The unchanged text must be accepted first; otherwise the refusals in the loop would prove
  // nothing.
  ASSERT_TRUE(PresetsList::fromText(base).extract("P"));
  struct { const char* from; const char* to; } bad[] = {
      {"pFIndex = 2", "pFIndex = 20"}, {"pEcho = 1", "pEcho = 2"}, {"pEchoMul = 7", "pEchoMul = 33"},
      {"pRamp = 0", "pRamp = 3"}, {"pAmp = .7019257", "pAmp = 2"}, {"pFreq = 300", "pFreq = 4"},
      {"pDuration = 2", "pDuration = 11"}, {"pSampleRate = 4", "pSampleRate = 5"},
      {"pRepeatMul = 2", "pRepeatMul = 1"}, {"pBitnum = 0", "pBitnum = 2"},
  };
  for (auto b : bad) {
    // A fresh copy for each row keeps one bad value from hiding the next.
    QString t = base;
    t.replace(b.from, b.to);
    EXPECT_FALSE(PresetsList::fromText(t).extract("P")) << b.to;
  }
  // Fewer than 15 value lines after the name.
  EXPECT_FALSE(PresetsList::fromText(base.left(base.indexOf("pBitnum"))).extract("P"));
  // Whole numbers round halves to even: 2.5 -> 2.
  QString t = base;
  t.replace("pFIndex = 2", "pFIndex = 2.5");
  EXPECT_EQ(PresetsList::fromText(t).extract("P")->formula, 2);
}

// Blanks alone count as no name, while blanks around a real name are no problem. The apostrophe is
// refused because it marks comment lines in the file.
TEST(MorquelPresetsFile, NamesWithApostropheOrNothingAreRefused) {
  EXPECT_EQ(checkPresetName("   "), NameProblem::Empty);
  EXPECT_EQ(checkPresetName(""), NameProblem::Empty);
  EXPECT_EQ(checkPresetName("Bob's tone"), NameProblem::Apostrophe);
  EXPECT_EQ(checkPresetName(" ok "), NameProblem::None);
}

class MorquelPresetsFileIo : public SuiteTest {};

// The last argument chooses between making the file (true) and adding to an existing one (false).
// A preset begins with its own empty line, so appending needs no separator.
TEST_F(MorquelPresetsFileIo, CreateThenAppendInOneWrite) {
  const QString path = tempPath("Presets.txt");
  ASSERT_TRUE(appendPreset(path, "Start", startValues(), true));
  PresetValues other = startValues();
  other.formula = 19;
  ASSERT_TRUE(appendPreset(path, "Other", other, false));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray all = f.readAll();
  // The first preset must still be there byte for byte after the second was added.
  EXPECT_TRUE(all.startsWith(kStartLines));
  const auto list = PresetsList::load(path);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->names(), QStringList({"Start", "Other"}));
  EXPECT_EQ(list->extract("Other")->formula, 19);
  // Appending to a file that cannot be read, or into a missing folder, fails without a trace.
  EXPECT_FALSE(appendPreset(tempDir() + "/none/Presets.txt", "X", other, false));
  EXPECT_FALSE(appendPreset(tempDir() + "/none/Presets.txt", "X", other, true));
  // A file that cannot be loaded is told apart from a list without names: the result itself tests
  // false.
  EXPECT_FALSE(PresetsList::load(tempDir() + "/none/Presets.txt"));
}
