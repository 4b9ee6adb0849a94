// Numbers typed into the timer box and stored for the gain control: the leading number.
#include "editor/main/LeadingNumber.h"

#include <gtest/gtest.h>

#include <climits>

using namespace quorvel;

// Checks the reading of a number from the start of free text, first as a double and then rounded
// to an int. Blanks are skipped even between digits, so "1 2" reads as 12, and text without a
// leading number gives 0.
TEST(LeadingNumberTest, TakesTheNumberAtTheStartAndNothingElse) {
  struct Case {
    QString text;
    double value;
  };
  const Case cases[] = {{"", 0},          {"abc", 0},        {"0", 0},      {"2", 2},       {"  2.5 min", 2.5},
                        {"-3", -3},       {"+4", 4},         {"1 2", 12},   {".5", 0.5},    {"1e9", 1e9},
                        {"7abc", 7},      {"-", 0},          {"e5", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text.toStdString();
  EXPECT_GT(leadingNumber(QString(300, '9')), 1e299) << "a long run of digits is a large number";
  EXPECT_EQ(leadingNumber(QString(400, '9')), 0) << "beyond the double range reads as no number";
}

TEST(LeadingNumberTest, RoundedForTheGainSliders) {
  EXPECT_EQ(roundedLeadingNumber("-35.6"), -36);
  EXPECT_EQ(roundedLeadingNumber("-9.4"), -9);
  // The fallback -40 applies to empty text alone; "abc" still reads as 0.
  EXPECT_EQ(roundedLeadingNumber("", -40), -40);
  EXPECT_EQ(roundedLeadingNumber("abc", -40), 0);
  // Too large for an int, the value stops at INT_MAX.
  EXPECT_EQ(roundedLeadingNumber("1e300"), INT_MAX);
}
