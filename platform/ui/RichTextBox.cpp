/*
 * Wraps a QTextEdit as a text box that loads and saves files. The editor separates lines with a
 * single '\n': text going in is brought to that form and text read out gets CR LF, while selection
 * positions count the editor's own characters, where a line end is one. An RTF file passes through
 * rtfToRuns() and then showRuns(); SaveFile() writes the text without its formatting, also in its
 * RTF form. When there is no editor widget, reads give empty values and writes do nothing.
 */
#include "platform/ui/RichTextBox.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextCodec.h"
#include "platform/core/VbError.h"
#include "platform/ui/Internal.h"
#include "platform/ui/RtfText.h"

#include <QFile>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace platform::ui {

namespace {

// Begins with the box's own format, so a size, colour or font the run does not set (0, -1, empty)
// stays at the default. RTF counts sizes in half points: 25 means 12.5 points.
QTextCharFormat lookOf(const RtfRun& r, const QTextCharFormat& base) {
  QTextCharFormat f = base;
  f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(r.italic);
  f.setFontUnderline(r.underline);
  f.setFontStrikeOut(r.strike);
  if (r.halfPoints > 0) f.setFontPointSize(r.halfPoints / 2.0);
  if (r.colour >= 0) f.setForeground(QColor(QRgb(r.colour)));
  if (!r.font.isEmpty()) f.setFontFamilies({r.font});
  return f;
}

Qt::Alignment alignmentOf(RtfRun::Align a) {
  switch (a) {
    case RtfRun::Right: return Qt::AlignRight;
    case RtfRun::Centre: return Qt::AlignHCenter;
    case RtfRun::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

// The runs as formatted text; a paragraph takes the alignment in force at its end.
void showRuns(QTextEdit& e, const std::vector<RtfRun>& runs) {
  e.clear();
  // Read once, before any text goes in, so the look of one run does not carry over to the next.
  const QTextCharFormat base = e.currentCharFormat();
  QTextCursor cursor(e.document());
  auto align = [&](RtfRun::Align a) {
    QTextBlockFormat b = cursor.blockFormat();
    b.setAlignment(alignmentOf(a));
    cursor.setBlockFormat(b);
  };
  for (const RtfRun& r : runs) {
    const QTextCharFormat look = lookOf(r, base);
    const QStringList lines = r.text.split('\n');
    for (qsizetype k = 0; k < lines.size(); ++k) {
      // The finished paragraph is aligned before the next one opens with a fresh block format. For
      // "a\nb", a is inserted and aligned, a new block takes b, and the call after the loop aligns
      // that last block.
      if (k > 0) {
        align(r.align);
        cursor.insertBlock(QTextBlockFormat(), look);
      }
      if (!lines[k].isEmpty()) cursor.insertText(lines[k], look);
    }
    align(r.align);
  }
  e.moveCursor(QTextCursor::Start);
}

}  // namespace

// ---- RichTextBox ----
QWidget* RichTextBox::createWidget(QWidget* parent) {
  auto* e = new QTextEdit(parent);
  // Text the user pastes arrives plain; formatting from LoadFile() is not affected, as it is
  // inserted through a cursor.
  e->setAcceptRichText(false);
  e->setTabChangesFocus(true);
  return e;
}
void RichTextBox::onCreated() {
  QObject::connect(w<QTextEdit>(), &QTextEdit::textChanged, context(), [this] {
    Dispatch d;
    Change();
  });
}
QString RichTextBox::Text() {
  auto* e = w<QTextEdit>();
  if (!e) return {};
  QString t = e->toPlainText();
  t.replace('\n', "\r\n");
  return t;
}
void RichTextBox::setText(const QString& text) {
  if (auto* e = w<QTextEdit>()) e->setPlainText(normaliseLineEnds(text));
}
void RichTextBox::LoadFile(const QString& path, int fileType) {
  auto* e = w<QTextEdit>();
  if (!e) return;
  QFile f;
  // Raised before the editor is touched, so a failed load leaves the shown text as it was.
  if (!platform::openRegularFile(f, path)) throw platform::VbError(75, "Path/File access error");
  QByteArray data = f.readAll();
  if (fileType == rtfText) {
    e->setPlainText(normaliseLineEnds(platform::text::decode8Bit(data)));
    return;
  }
  showRuns(*e, rtfToRuns(data));
}
void RichTextBox::SaveFile(const QString& path, int fileType) {
  if (!widget()) return;
  QString text = Text();
  QByteArray bytes;
  if (fileType == rtfRTF) {
    QString body;
    for (QChar ch : normaliseLineEnds(text)) {
      if (ch == '\\' || ch == '{' || ch == '}') body += QString("\\") + ch;
      else if (ch == '\n') body += "\\par\r\n";
      else if (ch.unicode() > 127) body += QString("\\u%1?").arg(qint16(ch.unicode()));
      else body += ch;
    }
    bytes = ("{\\rtf1\\ansi " + body + "}").toLatin1();
  } else {
    bytes = text.toLocal8Bit();
  }
  if (!platform::writeFileAtomically(path, bytes))
    throw platform::VbError(75, "Path/File access error");
}
bool RichTextBox::Locked() { return w<QTextEdit>() && w<QTextEdit>()->isReadOnly(); }
void RichTextBox::setLocked(bool on) {
  if (auto* e = w<QTextEdit>()) e->setReadOnly(on);
}
int RichTextBox::SelStart() { return w<QTextEdit>() ? w<QTextEdit>()->textCursor().selectionStart() : 0; }
void RichTextBox::setSelStart(int pos) {
  auto* e = w<QTextEdit>();
  if (!e) return;
  QTextCursor c = e->textCursor();
  // characterCount() includes the final paragraph mark, hence the minus one: "abc" counts 4 and
  // has positions 0 to 3.
  c.setPosition(std::clamp(pos, 0, e->document()->characterCount() - 1));
  e->setTextCursor(c);
}
int RichTextBox::SelLength() { return w<QTextEdit>() ? int(w<QTextEdit>()->textCursor().selectedText().size()) : 0; }
void RichTextBox::setSelLength(int len) {
  auto* e = w<QTextEdit>();
  if (!e) return;
  QTextCursor c = e->textCursor();
  int start = c.selectionStart();
  // The first move drops the old selection and sets the anchor at its start; the second, with
  // KeepAnchor, stretches the new one from there.
  c.setPosition(start);
  c.setPosition(std::clamp(start + len, 0, e->document()->characterCount() - 1), QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}
QString RichTextBox::SelText() {
  auto* e = w<QTextEdit>();
  // Qt marks paragraph ends in selectedText() with U+2029 instead of '\n'.
  return e ? e->textCursor().selectedText().replace(QChar(0x2029), "\r\n") : QString();
}
void RichTextBox::setSelText(const QString& t) {
  // Replaces the selection, or inserts at the cursor when nothing is selected.
  if (auto* e = w<QTextEdit>()) e->insertPlainText(normaliseLineEnds(t));
}

}  // namespace platform::ui
