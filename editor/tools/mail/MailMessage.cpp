/*
 * Turns a message into MIME text with a base64 body and base64 attachments. Build first checks the
 * subject and all addresses, then writes the headers, the text part and one part for each
 * attachment, reading the files as it goes. Whatever cannot be used ends in a MailError, so a
 * caller gets either a complete message or none. The message object itself is not changed, but
 * each Build draws a new boundary and Message-ID.
 */
#include "editor/tools/mail/MailMessage.h"

#include "platform/core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace mail {

namespace {
const QByteArray kCrLf = "\r\n";
constexpr int kBase64LineLength = 76;
// With the 12 characters of "=?UTF-8?B?" and "?=" a full word is 72 long, within RFC 2047's limit
// of 75. As 45 is a multiple of 3, a full word needs no padding.
constexpr int kEncodedWordBytes = 45;  // 60 base64 characters per encoded word
constexpr int kPlainHeaderMax = 900;   // below the 998-character line limit with the field name

bool hasLineBreak(const QString& s) { return s.contains('\r') || s.contains('\n'); }

bool isPrintableAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

// A CR or LF inside a value would end the header line and turn the rest of the text into a header
// of its own.
void refuseLineBreak(const QString& value, const QString& what) {
  if (hasLineBreak(value)) throw MailError(what + " must be a single line.");
}

QByteArray base64Lines(const QByteArray& data) {
  const QByteArray b64 = data.toBase64();
  QByteArray out;
  // Leaves room for two line-end bytes per line, including a short last one: 100 bytes become 136
  // characters on two lines, 140 with the line ends.
  out.reserve(b64.size() + b64.size() / kBase64LineLength * 2 + 2);
  for (qsizetype i = 0; i < b64.size(); i += kBase64LineLength) out += b64.mid(i, kBase64LineLength) + kCrLf;
  return out;
}

// RFC 2047 encoded words, split on character boundaries and folded onto continuation lines.
QByteArray encodedWords(const QString& text) {
  QByteArray out, chunk;
  auto flush = [&] {
    if (chunk.isEmpty()) return;
    // Readers drop the white space between neighbouring encoded words, so the fold adds no blank
    // to the decoded text.
    if (!out.isEmpty()) out += kCrLf + " ";
    out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    QString ch(text[i]);
    // A surrogate pair is taken as one character, since half a pair has no valid UTF-8 form.
    if (text[i].isHighSurrogate() && i + 1 < text.size()) ch += text[++i];
    const QByteArray bytes = ch.toUtf8();
    // The word is closed before a character that would not fit: 44 bytes followed by a two-byte
    // character give a word of 44, and the character opens the next one.
    if (chunk.size() + bytes.size() > kEncodedWordBytes) flush();
    chunk += bytes;
  }
  flush();
  return out;
}

// An unstructured header value (Subject): as typed when it is short printable ASCII.
QByteArray headerText(const QString& text) {
  if (isPrintableAscii(text) && text.size() <= kPlainHeaderMax) return text.toLatin1();
  return encodedWords(text);
}

QByteArray displayName(const QString& name) {
  // Quotes and backslashes would need escaping within a quoted name, so such names go out as
  // encoded words, which must stand outside quotes.
  if (isPrintableAscii(name) && !name.contains('"') && !name.contains('\\') && name.size() <= kPlainHeaderMax)
    return '"' + name.toLatin1() + '"';
  return encodedWords(name);
}

QByteArray mailbox(const MailAddress& a) {
  const QByteArray addr = a.Address.trimmed().toLatin1();
  if (a.Name.isEmpty()) return addr;
  return displayName(a.Name) + " <" + addr + ">";
}

// Line breaks are looked for before trimming; otherwise one at the end of the address would be
// trimmed away unnoticed.
void checkAddress(const MailAddress& a, const QString& role) {
  refuseLineBreak(a.Name, "The " + role + " name");
  refuseLineBreak(a.Address, "The " + role + " address");
  if (!IsPlainAddress(a.Address.trimmed())) throw MailError("The " + role + " address is not valid: " + a.Address);
}

bool isTokenChar(QChar c) {
  return c.unicode() > 0x20 && c.unicode() < 0x7f && !QStringLiteral("()<>@,;:\\\"/[]?=%'*").contains(c);
}

// The file name parameter: a quoted ASCII name, or RFC 2231 percent-encoded UTF-8 for anything else.
QByteArray fileNameParameter(const QString& param, const QString& name) {
  bool plain = !name.isEmpty();
  // A space is allowed because the plain form is quoted. "my song.mp3" stays as it is, while
  // "a%b.mp3" becomes a%25b.mp3 in the extended form.
  for (QChar c : name)
    if (!isTokenChar(c) && c != ' ') plain = false;
  if (plain) return param.toLatin1() + "=\"" + name.toLatin1() + '"';
  return param.toLatin1() + "*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

QByteArray readAttachment(const MailAttachment& a) {
  QFile f;
  if (!platform::openRegularFile(f, a.FileName))
    throw MailError("Cannot read the attachment " + QFileInfo(a.FileName).fileName() + ": " + f.errorString());
  return f.readAll();
}

QByteArray crlfText(const QString& text) {
  QString t = text;
  // CRLF is reduced to LF first, or the lone-CR step would make two breaks of it. "a\r\nb\rc" ends
  // up with exactly two CRLF breaks.
  t.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
  return t.toUtf8();
}

QByteArray contentType(const QString& fileName) {
  return fileName.endsWith(".mp3", Qt::CaseInsensitive) ? "audio/mpeg" : "application/octet-stream";
}

QByteArray domainOf(const QString& address) {
  const QByteArray d = address.section('@', 1).toLatin1();
  return d.isEmpty() ? QByteArray("localhost") : d;
}
}  // namespace

bool IsPlainAddress(const QString& address) {
  if (address.count('@') != 1) return false;
  const qsizetype at = address.indexOf('@');
  if (at == 0 || at == address.size() - 1) return false;
  for (QChar c : address) {
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return false;
    if (QStringLiteral("<>()[],;:\\\"").contains(c)) return false;
  }
  return true;
}

QString MailMessage::EnvelopeFrom() const {
  checkAddress(From, "sender");
  return From.Address.trimmed();
}

// Throws at the first bad address and keeps order and duplicates. An empty list passes here and is
// turned down by the transport's precheck.
QStringList MailMessage::EnvelopeRecipients() const {
  QStringList out;
  for (const MailAddress& r : recipients_) {
    checkAddress(r, "recipient");
    out << r.Address.trimmed();
  }
  return out;
}

QByteArray MailMessage::Build(const QDateTime& date) const {
  refuseLineBreak(Subject, "The subject");
  const QString from = EnvelopeFrom();
  // Called only for its checks: mailbox converts addresses to Latin-1 and relies on their being
  // plain ASCII.
  EnvelopeRecipients();
  // The underscore is not in the base64 alphabet, so no encoded line can be mistaken for the
  // boundary.
  const QByteArray boundary = "=_part_" + QUuid::createUuid().toByteArray(QUuid::Id128);

  QByteArray m;
  m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
  m += "From: " + mailbox(From) + kCrLf;
  if (!recipients_.isEmpty()) {
    QByteArrayList to;
    for (const MailAddress& r : recipients_) to << mailbox(r);
    // Each further recipient goes on a continuation line, which must start with a blank.
    m += "To: " + to.join("," + kCrLf + " ") + kCrLf;
  }
  m += "Subject: " + headerText(Subject) + kCrLf;
  m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domainOf(from) + ">" + kCrLf;
  m += "MIME-Version: 1.0" + kCrLf;
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + kCrLf + kCrLf;
  m += "This is a multi-part message in MIME format." + kCrLf;

  m += kCrLf + "--" + boundary + kCrLf;
  m += "Content-Type: text/plain; charset=UTF-8" + kCrLf;
  m += "Content-Transfer-Encoding: base64" + kCrLf + kCrLf;
  m += base64Lines(crlfText(Body));

  for (const MailAttachment& a : attachments_) {
    const QString name = QFileInfo(a.FileName).fileName();
    m += kCrLf + "--" + boundary + kCrLf;
    m += "Content-Type: " + contentType(name) + "; " + fileNameParameter("name", name) + kCrLf;
    m += "Content-Transfer-Encoding: base64" + kCrLf;
    m += "Content-Disposition: attachment; " + fileNameParameter("filename", name) + kCrLf + kCrLf;
    m += base64Lines(readAttachment(a));
  }
  m += kCrLf + "--" + boundary + "--" + kCrLf;
  return m;
}

}  // namespace mail
