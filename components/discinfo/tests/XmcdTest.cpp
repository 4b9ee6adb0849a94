/*
 * Checks the CDDB text functions on literal input, without server or disc: commands built from a
 * table of contents, the choice of a match, entries parsed and written back, and the decoding of
 * reply bytes.
 */
#include "components/discinfo/Xmcd.h"

#include <gtest/gtest.h>

namespace discinfo {
namespace {

TEST(Xmcd, DiscIdAndQueryOfATableOfContents) {
  cd::Toc toc;
  // Frames become whole seconds at 75 a second, the rest dropped: 22040 gives 293 and 80000 gives
  // 1066. The id below is hex 24 (36), 0428 (1064) and 03 (tracks).
  toc.trackStartsLba = {150, 22040, 50775};
  toc.leadOutLba = 80000;
  // Digit sums of 2, 293 and 677 seconds: 2 + 14 + 20 = 36; length 1066 - 2 = 1064 s.
  EXPECT_EQ(discId(toc), "24042803");
  EXPECT_EQ(queryCommand(toc), "cddb query 24042803 3 150 22040 50775 1066");
}

TEST(Xmcd, QueryRepliesPickTheFirstExactMatch) {
  struct Case {
    const char* reply;
    const char* category;  // "" = none
  };
  const Case cases[] = {
      {"200 rock 0a0b0c0d Band / Album\r\n", "rock"},
      {"210 Found exact matches, list follows\r\njazz 0a0b0c0d A / B\r\nrock 0a0b0c0d C / D\r\n.\r\n", "jazz"},
      {"211 Found inexact matches, list follows\nfolk 01 X / Y\nblues 02 Z\n.\n", "folk"},
      {"202 No match for disc ID 0a0b0c0d.\r\n", ""},
      {"500 Command syntax error\r\n", ""},
      {"210 list follows\r\n.\r\n", ""},
      {"garbage", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    auto m = pickMatch(c.reply);
    // No match gives a null QString, which Qt compares as equal to the table's empty category.
    EXPECT_EQ(m ? m->category : QString(), QString(c.category)) << c.reply;
  }
}

TEST(Xmcd, EntriesAreParsedAsDataWithContinuationLines) {
  // DTITLE breaks in the middle of a word, so the parts must be joined without a space and before
  // " / " is looked for.
  const QString text =
      "# xmcd\n#\nDISCID=0a0b0c0d\nDTITLE=The Long Band Na\nDTITLE=me / Album <b>bold</b>\n"
      "DYEAR=1999\nDGENRE=\nTTITLE0=First\nTTITLE1=Sec\nTTITLE1=ond\nEXTD=\n.\n";
  auto e = parseXmcd(text, 3, "rock");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->artist, "The Long Band Name");
  EXPECT_EQ(e->album, "Album <b>bold</b>");
  EXPECT_EQ(e->year, "1999");
  EXPECT_EQ(e->genre, "rock");  // the category when DGENRE is empty
  EXPECT_EQ(e->titles, (QStringList{"First", "Second", "Track 03"}));

  auto solo = parseXmcd("DTITLE=Just One Name\nDGENRE=Pop\n", 1);
  ASSERT_TRUE(solo);
  EXPECT_EQ(solo->artist, "Just One Name");
  EXPECT_EQ(solo->album, "Just One Name");
  EXPECT_EQ(solo->year, "0");
  EXPECT_FALSE(parseXmcd("TTITLE0=x\n", 1));

  cd::Toc toc;
  toc.trackStartsLba = {150};
  toc.leadOutLba = 1000;
  // A raw line break would end the field in the file; each break character becomes one space,
  // hence two for "\r\n".
  DiscEntry stored{"A\nB", "C", "0", "G", {"T\r\nU"}};
  auto back = parseXmcd(toXmcd("01", toc, stored), 1);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->artist, "A B");
  EXPECT_EQ(back->titles, QStringList{"T  U"});
  EXPECT_EQ(back->year, "0");
}

TEST(Xmcd, RepliesInUtf8OrWindows1252) {
  EXPECT_EQ(decodeReply("Caf\xc3\xa9 \xe2\x80\x93"), QString::fromUtf8("Café –"));
  // These bytes are not valid UTF-8, which brings in the fallback; 0x96 and 0x80 are a dash and
  // the euro sign only in Windows-1252, not in Latin-1.
  EXPECT_EQ(decodeReply("Caf\xe9 \x96 \x80"), QString::fromUtf8("Café – €"));
}

}  // namespace
}  // namespace discinfo
