// The RTF reader behind RichTextBox.LoadFile, and saving as text.
#include "TestForms.h"
#include "platform/core/VbError.h"
#include "platform/ui/testing/UiTest.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <random>

using namespace platform::ui;

// Writes small files, loads them into a RichTextBox on a form, and checks the resulting text and,
// through the box's own QTextDocument, the formatting. Whether a file is read as RTF depends on
// its content as well as on the type asked for, so plain text loaded as RTF comes through
// unchanged. Broken input goes straight to rtfToPlainText, which must return and not throw. The
// last test covers saving as text and the error for a missing file.
class RtfTest : public test::UiTest {
protected:
  struct RtForm : Form {
    RtForm() : Form("frmRtf") {}
    RichTextBox rtb{this, "RichTextBox1"};
  } f;
  // The QFile closes when the method returns, so the data is on disk before the caller loads the
  // path.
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

// The box shows the file's look: each run's formatting read back from the box's own document.
TEST_F(RtfTest, RtfFileShowsItsFormatting) {
  // \fs counts half points, so 40 is 20 points and 24 is 12. Colour 0 is the empty first entry of
  // the table, which makes \cf1 red. The group nested in the second font must not end up in its
  // name. Where two spaces follow a control word, the second one is text.
  QByteArray rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1{\\*\\panose 0}Courier New;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
      "\\pard\\qc\\b\\fs40 Title\\b0\\fs24\\par\n"
      "\\pard plain {\\i italic} \\ul under\\ulnone  \\strike gone\\strike0  \\cf1 red \\cf2 blue\\cf0  "
      "\\f1 mono\\plain  back\\par\n"
      "\\qr right\\par}";
  f.rtb.LoadFile(write("look.rtf", rtf), rtfRTF);
  EXPECT_EQ(f.rtb.Text(), "Title\r\nplain italic under gone red blue mono back\r\nright");
  auto* e = qobject_cast<QTextEdit*>(f.rtb.widget());
  ASSERT_TRUE(e);
  QTextDocument* doc = e->document();
  // The look of the character at the start of `word` (in the document's plain text).
  auto at = [&](const QString& word) {
    const int p = doc->toPlainText().indexOf(word);
    EXPECT_GE(p, 0) << word.toStdString();
    QTextCursor c(doc);
    // A cursor reports the format of the character before it, so it is placed one past the start
    // of the word.
    c.setPosition(p + 1);
    return c.charFormat();
  };
  // The mask removes the vertical alignment bits, which would otherwise spoil the comparison.
  auto alignOf = [&](int block) { return doc->findBlockByNumber(block).blockFormat().alignment() & Qt::AlignHorizontal_Mask; };
  EXPECT_EQ(at("Title").fontWeight(), QFont::Bold);
  EXPECT_EQ(at("Title").fontPointSize(), 20.0);
  EXPECT_EQ(at("Title").fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(at("plain").fontWeight(), QFont::Normal);
  EXPECT_EQ(at("plain").fontPointSize(), 12.0);
  EXPECT_TRUE(at("italic").fontItalic());
  EXPECT_FALSE(at("plain").fontItalic());
  EXPECT_TRUE(at("under").fontUnderline());
  EXPECT_TRUE(at("gone").fontStrikeOut());
  EXPECT_FALSE(at("gone").fontUnderline());
  EXPECT_EQ(at("red").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(at("blue").foreground().color(), QColor(0, 128, 255));
  EXPECT_EQ(at("mono").fontFamilies().toStringList(), QStringList{"Courier New"});
  // \plain goes back to the default font as well as to the default style.
  EXPECT_FALSE(at("back").fontFamilies().toStringList().contains("Courier New"));
  EXPECT_EQ(alignOf(0), Qt::AlignHCenter);
  EXPECT_EQ(alignOf(1), Qt::AlignLeft);
  EXPECT_EQ(alignOf(2), Qt::AlignRight);
  // Plain text files and text loads keep the box's own look.
  f.rtb.LoadFile(write("plain.txt", "{\\b not rtf}"), rtfRTF);
  EXPECT_EQ(f.rtb.Text(), "{\\b not rtf}");
}

TEST_F(RtfTest, PlainTextAndBadInputNeverCrash) {
  f.rtb.LoadFile(write("plain.txt", "line 1\r\nline <b>2</b>\r\n"), rtfRTF);
  EXPECT_EQ(f.rtb.Text(), "line 1\r\nline <b>2</b>\r\n");

  // Covers unbalanced groups, bad hex digits, a binary length past the end and numbers out of
  // range. The last entry gives its length, 18, because it holds a zero byte at which a plain C
  // string would end.
  const QByteArray bad[] = {
      "{\\rtf1 unclosed {{{{ group",
      "{\\rtf1 }}}}} too many closes}",
      "{\\rtf1 \\'zz\\'4 trailing \\",
      "{\\rtf1 \\bin999999 short}",
      "{\\rtf1 \\u-4000000000000 \\uc99999 x}",
      QByteArray("{\\rtf1 nul\0inside}", 18),
  };
  for (const QByteArray& b : bad) EXPECT_NO_THROW(rtfToPlainText(b));
  // The first brace closes the document and the surplus ones are ignored, but the text after them
  // is kept, including its leading space.
  EXPECT_EQ(rtfToPlainText("{\\rtf1 }}}}} too many closes}"), " too many closes");

  // The fixed seed gives the same 200 inputs on every run, so a failure can be repeated.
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
  // The file is opened without text translation, so the check sees the real bytes: the single \n
  // was saved as \r\n.
  EXPECT_EQ(file.readAll(), "one\r\ntwo");
  try {
    f.rtb.LoadFile(tempPath("missing.rtf"));
    // Reached only if LoadFile did not throw, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const platform::VbError& e) {
    EXPECT_EQ(e.number(), 75);
  }
}
