/*
 * Checks the naming and preset rules as plain functions, without a window or files. A table runs
 * artist and title pairs through ripFilePath and compares whole paths; separate checks cover the
 * length limit, rips without album information and the exact matching of preset texts.
 */
#include "rip_convert/ripper/RipNames.h"

#include <gtest/gtest.h>

namespace ripper {
namespace {

TEST(RipNames, ArtistAndTitleBecomeOneNameInsideTheFolder) {
  struct Case {
    QString artist, title;
    int n;
    bool mp3;
    QString want;
  };
  const QString longTitle(300, QChar(u'é'));  // two bytes each
  const Case cases[] = {
      {"A", "T", 3, false, "/music/A - T.wav"},
      {"AC/DC", "Live?", 1, true, "/music/AC_DC - Live_.mp3"},
      {"a\\b:c", "*x<y>|\"z\"", 2, false, "/music/a_b_c - _x_y___z_.wav"},
      {"..", "..", 4, false, "/music/.. -.wav"},  // trailing dots and blanks trimmed
      {"", " ", 5, true, "/music/Track5.mp3"},
      {"Tab\tNul", QString("x") + QChar(0) + "y", 6, false, "/music/Tab_Nul - x_y.wav"},
      {"Band", "Ends with dots...  ", 7, false, "/music/Band - Ends with dots.wav"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ripFilePath("/music/", true, c.artist, c.title, c.n, c.mp3), c.want) << c.artist.toStdString();

  // "X - " takes 4 bytes and 123 two-byte letters 246, so the stem is 250 of its 251 bytes and the
  // name 254 with ".mp3". mid(7) skips "/music/".
  const QString cut = ripFilePath("/music/", true, "X", longTitle, 8, true);
  EXPECT_TRUE(cut.endsWith(".mp3"));
  EXPECT_LE(cut.mid(7).toUtf8().size(), 255);
  EXPECT_GE(cut.mid(7).toUtf8().size(), 253);
  // Without album information the artist and title are ignored even when given.
  EXPECT_EQ(ripFilePath("/music/", false, "A", "T", 3, false), "/music/Track3.wav");
  EXPECT_EQ(ripFilePath("/music/", false, {}, {}, 12, true), "/music/Track12.mp3");
}

TEST(RipNames, PresetTextsMatchExactly) {
  EXPECT_EQ(presetOfText("Medium, 44kHz, Stereo"), 0);
  EXPECT_EQ(presetOfText("Standard, 44kHz, Stereo"), 1);
  EXPECT_EQ(presetOfText("Extreme,44kHz, Stereo"), 2);
  EXPECT_EQ(presetOfText("Insane, 44kHz, Stereo"), 3);
  // The first text differs from the listed one only by a blank after the comma, and the mono text
  // is no MP3 preset.
  for (const char* other : {"Extreme, 44kHz, Stereo", "medium, 44kHz, Stereo", "Low, 44kHz, Mono", ""})
    EXPECT_FALSE(presetOfText(other)) << other;
}

}  // namespace
}  // namespace ripper
