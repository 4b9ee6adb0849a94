// The tag editor's tables without a window: format codes, the order of kinds, picture texts.
#include "tagging/trellic/TagEditorTables.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace trellic;

TEST(TagEditorTables, FormatCodesGiveTextsKindsAndAddItems) {
  // "x" and "y" stand where an argument must be ignored: only code 5 uses the description and only
  // code 20 the sub-format.
  EXPECT_EQ(fileTypeText(0, "x", "y"), "MP3");
  EXPECT_EQ(fileTypeText(5, "Windows Media Audio", "y"), "Windows Media Audio");
  EXPECT_EQ(fileTypeText(20, "x", "mu-law"), "WAV mu-law");
  EXPECT_EQ(fileTypeText(31, "x", "y"), "Monkey's audio (APE)");
  // 30 is a gap between the table's codes and 99 lies past its end; both must give an empty text.
  EXPECT_EQ(fileTypeText(30, "x", "y"), "");
  EXPECT_EQ(fileTypeText(99, "x", "y"), "");
  for (int code : {0, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19, 31, 32}) EXPECT_TRUE(kindsListed(code)) << code;
  for (int code : {1, 6, 12, 13, 20, 21, 29, 30, 33, -1}) EXPECT_FALSE(kindsListed(code)) << code;
  // 3 is 2 | 1, the ID3V2 and ID3V1 items together.
  EXPECT_EQ(addItemsShown(0), 3);
  EXPECT_EQ(addItemsShown(4), 8);
  EXPECT_EQ(addItemsShown(5), 0x10);
  EXPECT_EQ(addItemsShown(14), 0x100);
  EXPECT_EQ(addItemsShown(16), 0x20);
  EXPECT_EQ(addItemsShown(31), 0x40);
  EXPECT_FALSE(addItemsShown(19)) << "WavPack lists its kinds but leaves the items";
  EXPECT_FALSE(addItemsShown(1));
}

TEST(TagEditorTables, KindsInListingOrderAndExactNames) {
  QStringList names;
  for (const KindName& k : listingOrder()) names << k.name;
  EXPECT_EQ(names, (QStringList{"ID3V2", "ID3V1", "APE", "MP4", "FLAC", "OGG Vorbis", "WMA"}));
  EXPECT_EQ(kindBit("OGG Vorbis"), 8);
  EXPECT_EQ(kindBit("ogg vorbis"), 0) << "names compare exactly";
}

TEST(TagEditorTables, KilobytesRoundHalvesToEven) {
  // The exact halves 1.5, 2.5, 0.5 and 3.5 KB go to 2, 2, 0 and 4, whereas 513 bytes is just over
  // a half and goes up to 1.
  EXPECT_EQ(kilobytes(1536), 2);
  EXPECT_EQ(kilobytes(2560), 2);
  EXPECT_EQ(kilobytes(500), 0);
  EXPECT_EQ(kilobytes(512), 0);
  EXPECT_EQ(kilobytes(513), 1);
  EXPECT_EQ(kilobytes(3584), 4);
  EXPECT_EQ(pictureText(false, "Front cover", "d", "JPEG", 300, 200, 1536), "Front cover: d\r\nJPEG - 300x200 - 2 KB");
  // For MP4 the type and description are dropped together with the line break.
  EXPECT_EQ(pictureText(true, "x", "y", "PNG", 10, 20, 500), "PNG - 10x20 - 0 KB");
  EXPECT_EQ(counterText(1, 5), "2/5");
}

TEST(TagEditorTables, FiltersAsTheDialogsTakeThem) {
  EXPECT_TRUE(soundFilter().endsWith("FLAC sounds (*.flac)|*.flac|"));
  // Six entries with a label and a pattern each, every field closed by a bar, make 12. The
  // graphics filter has no closing bar.
  EXPECT_EQ(soundFilter().count('|'), 12);
  EXPECT_FALSE(graphicsFilter().endsWith("|"));
  EXPECT_EQ(extractFilter().count('|'), 12);
}
