// The RTF reader behind RichTextBox.LoadFile, and saving as text.
#include "TestForms.h"
#include "platform/core/VbError.h"
#include "platform/ui/testing/UiTest.h"

#include <QFile>
#include <random>

using namespace platform::ui;

class RtfTest : public test::UiTest {
protected:
  struct RtForm : Form {
    RtForm() : Form("frmRtf") {}
    RichTextBox rtb{this, "RichTextBox1"};
  } f;
  QString write(const QString& name, const QByteArray& data) {
    QString p = tempPath(name);
    QFile file(p);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return p;
  }
};

TEST_F(RtfTest, RtfFileLoadsAsItsText) {
  QByteArray rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\generator Writer;}\\pard\\b Title\\b0\\par\n"
      "Caf\\'e9 \\{braces\\} \\\\ back\\tab tab\\line next\\par"
      "\\uc1\\u8364?uro {\\pict\\pngblip 89504e47}\\unknownword42 end}";
  f.rtb.LoadFile(write("lyrics.rtf", rtf), rtfRTF);
  EXPECT_EQ(f.rtb.Text(), QString::fromUtf8("Title\r\nCafé {braces} \\ back\ttab\r\nnext\r\n€uro end"));
}

TEST_F(RtfTest, PlainTextAndBadInputNeverCrash) {
  f.rtb.LoadFile(write("plain.txt", "line 1\r\nline <b>2</b>\r\n"), rtfRTF);
  EXPECT_EQ(f.rtb.Text(), "line 1\r\nline <b>2</b>\r\n");

  const QByteArray bad[] = {
      "{\\rtf1 unclosed {{{{ group",
      "{\\rtf1 }}}}} too many closes}",
      "{\\rtf1 \\'zz\\'4 trailing \\",
      "{\\rtf1 \\bin999999 short}",
      "{\\rtf1 \\u-4000000000000 \\uc99999 x}",
      QByteArray("{\\rtf1 nul\0inside}", 18),
  };
  for (const QByteArray& b : bad) EXPECT_NO_THROW(rtfToPlainText(b));
  EXPECT_EQ(rtfToPlainText("{\\rtf1 }}}}} too many closes}"), " too many closes");

  std::mt19937 rng(7);
  for (int n = 0; n < 200; ++n) {
    QByteArray junk("{\\rtf1 ");
    for (int i = 0; i < 300; ++i) junk += char(rng() % 256);
    EXPECT_NO_THROW(rtfToPlainText(junk));
  }
}

TEST_F(RtfTest, SaveAsTextAndMissingFile) {
  f.rtb.setText("one\ntwo");
  QString out = tempPath("saved.txt");
  f.rtb.SaveFile(out, rtfText);
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "one\r\ntwo");
  try {
    f.rtb.LoadFile(tempPath("missing.rtf"));
    ADD_FAILURE();
  } catch (const platform::VbError& e) {
    EXPECT_EQ(e.number(), 75);
  }
}
