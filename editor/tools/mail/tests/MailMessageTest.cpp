// The mail message without a network: headers, body and attachment as Python's email package reads
// them back, names and subjects outside ASCII, and every way a typed field could add header lines
// or recipients refused before anything is sent. Also the attachment naming and the port box.
#include "editor/tools/mail/MailSender.h"
#include "editor/tools/mail/frmSendMail.h"
#include "editor/tools/mail/tests/MailTestSupport.h"
#include "platform/core/VbError.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace mail::test {

using suite::test::SuiteTest;

// attachment() writes a file, message() builds a valid mail around it, and parsed() runs the built
// bytes through the outside parser. Tests start from that valid mail and change what they are
// about, so a failure points at the change.
class MailMessageTest : public SuiteTest {
protected:
  // A file of known bytes standing in for the MP3 (every byte value, odd length).
  QString attachment(const QString& name, int size = 70001) {
    QByteArray bytes(size, 0);
    // 7 is odd, so i * 7 runs through all 256 byte values in each block of 256, and i / 256 shifts
    // each block by one: byte 0 is 0, byte 256 is 1. A block lost or swapped on the way therefore
    // shows in the comparison.
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 256) & 0xFF);
    const QString path = tempPath("files/" + name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Leaving the function destroys f, which flushes and closes the file before a message reads
    // it.
    return path;
  }
  MailMessage message(const QString& file) {
    MailMessage m;
    m.Subject = "Audio eMail Attached";
    // Mixes a bare LF with CRLF, has no line break at the end, and holds a line with a single dot,
    // which in SMTP would end the data.
    m.Body = "First line\nsecond line\r\n.\nlast";
    m.From = {"me@example.org", ""};
    m.AddRecipient({"you@example.net", ""});
    m.AddAttachment({file});
    return m;
  }
  QJsonObject parsed(const MailMessage& m) {
    const QJsonObject j = parseMail(m.Build(), tempPath("parsed"));
    // Records the failure but goes on, so the caller's checks then fail against an empty object
    // too.
    if (j.isEmpty()) ADD_FAILURE() << "python3 could not parse the message";
    return j;
  }
};

TEST_F(MailMessageTest, ReadsBackWithHeadersBodyAndTheAttachmentBytes) {
  const QString file = attachment("song.mp3");
  const QJsonObject j = parsed(message(file));
  EXPECT_EQ(j["from"].toString(), "me@example.org");
  EXPECT_EQ(j["to"].toString(), "you@example.net");
  EXPECT_EQ(j["subject"].toString(), "Audio eMail Attached");
  EXPECT_EQ(j["content_type"].toString(), "multipart/mixed");
  // Defects are the parser's own complaints about malformed structure, which it otherwise works
  // around in silence.
  EXPECT_TRUE(j["defects"].toArray().isEmpty());
  EXPECT_EQ(j["body"].toString(), "First line\r\nsecond line\r\n.\r\nlast");  // text lines end in CRLF
  const QJsonArray att = j["attachments"].toArray();
  ASSERT_EQ(att.size(), 1);
  EXPECT_EQ(att[0]["filename"].toString(), "song.mp3");
  EXPECT_EQ(att[0]["content_type"].toString(), "audio/mpeg");
  EXPECT_EQ(readAll(att[0]["path"].toString()), readAll(file));
  // Only their presence is checked, since date and message id differ from run to run.
  for (const QString h : {"Date", "Message-ID", "MIME-Version"})
    EXPECT_TRUE(j["header_names"].toArray().contains(h)) << h.toStdString();
}

TEST_F(MailMessageTest, TextOutsideAsciiSurvivesInSubjectBodyAndFileName) {
  const QString name = QString::fromUtf8("Grüße \"live\" 演奏.mp3");
  MailMessage m = message(attachment(name, 10));
  // The repeats alone add 140 characters, so the header has to be folded, and the note sign at the
  // end takes two UTF-16 units that must stay together.
  m.Subject = QString::fromUtf8("Ständchen – a long subject that goes on ") + QString("and on ").repeated(20) + "🎵";
  m.Body = QString::fromUtf8("Hör mal 🎶");
  m.From.Name = QString::fromUtf8("Jürgen");
  const QJsonObject j = parsed(m);
  EXPECT_EQ(j["subject"].toString(), m.Subject);
  EXPECT_EQ(j["body"].toString(), m.Body);
  // With a name the parser gives "name <address>"; without one, as in the test above, the bare
  // address.
  EXPECT_EQ(j["from"].toString(), QString::fromUtf8("Jürgen <me@example.org>"));
  ASSERT_EQ(j["attachments"].toArray().size(), 1);
  EXPECT_EQ(j["attachments"].toArray()[0].toObject()["filename"].toString(), name);
}

TEST_F(MailMessageTest, AFileNameWithALineBreakAddsNoHeader) {
  // Unlike a subject or an address, such a file name is not refused: it must come back whole as
  // the attachment's name.
  const QString name = "evil\r\nBcc: x@evil.test.mp3";
  MailMessage m = message(attachment(name, 10));
  const QJsonObject j = parsed(m);
  EXPECT_FALSE(j["header_names"].toArray().contains("Bcc"));
  EXPECT_EQ(j["attachments"].toArray()[0].toObject()["filename"].toString(), name);
  // Looks at the raw bytes as well, so the result does not rest on how the parser splits headers.
  EXPECT_FALSE(m.Build().contains("\nBcc"));
}

// Each field typed with an extra header line, a second recipient or a broken address.
TEST_F(MailMessageTest, HeaderInjectionIsRefused) {
  struct Case {
    const char* what;
    void (*spoil)(MailMessage&);
  };
  // The lambdas capture nothing and so convert to plain function pointers. Recipient cases add a
  // bad address beside the good one, which must be enough to refuse the whole message.
  const Case cases[] = {
      {"subject CRLF", [](MailMessage& m) { m.Subject = "Hi\r\nBcc: a@evil.test"; }},
      {"subject LF", [](MailMessage& m) { m.Subject = "Hi\nBcc: a@evil.test"; }},
      {"subject CR", [](MailMessage& m) { m.Subject = "Hi\rBcc: a@evil.test"; }},
      {"to CRLF", [](MailMessage& m) { m.AddRecipient({"b@x.test\r\nBcc: a@evil.test", ""}); }},
      {"to list", [](MailMessage& m) { m.AddRecipient({"b@x.test, a@evil.test", ""}); }},
      {"to semicolon", [](MailMessage& m) { m.AddRecipient({"b@x.test;a@evil.test", ""}); }},
      {"to angle", [](MailMessage& m) { m.AddRecipient({"b@x.test> NOTIFY=NEVER", ""}); }},
      {"to two at", [](MailMessage& m) { m.AddRecipient({"b@x@evil.test", ""}); }},
      {"to name", [](MailMessage& m) { m.AddRecipient({"b@x.test", "B\r\nBcc: a@evil.test"}); }},
      {"from CRLF", [](MailMessage& m) { m.From.Address = "me@example.org\r\nBcc: a@evil.test"; }},
      {"from empty", [](MailMessage& m) { m.From.Address = ""; }},
      {"from space", [](MailMessage& m) { m.From.Address = "me @example.org"; }},
  };
  const QString file = attachment("a.mp3", 10);
  for (const Case& c : cases) {
    MailMessage m = message(file);
    c.spoil(m);
    EXPECT_THROW(m.Build(), MailError) << c.what;
    MailSender sender;
    sender.ServerName = "127.0.0.1";
    // The error must come out of the call itself, not later as a status event, so no server is
    // needed here.
    EXPECT_THROW(sender.Send(m, true), MailError) << c.what;
  }
}

TEST_F(MailMessageTest, AMissingAttachmentIsAFailureNotAnEmptyFile) {
  MailMessage m = message(tempPath("files/gone.mp3"));
  try {
    m.Build();
    FAIL() << "built without its attachment";
  } catch (const MailError& e) {
    // The text names the file without its folder; what follows the name is left open.
    EXPECT_TRUE(e.description().startsWith("Cannot read the attachment gone.mp3")) << e.what();
  }
}

TEST_F(MailMessageTest, AttachmentNames) {
  // The folder that stands for drive D. Expected paths are built on it because AttachmentPath
  // returns a native path.
  const QString d = mapDrive('D');
  struct Case {
    QString document, expected;
  };
  const Case cases[] = {
      {"C:\\music\\song.wav", "song.mp3"},
      {"", "MyAudioeMail.mp3"},
      {"C:\\music\\song.flac", "song..mp3"},
      {"/home/someone/music/take 2.mp3", "take 2.mp3"},
      {"C:\\abc", "MyAudioeMail.mp3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quorvel::AttachmentPath('D', c.document), QDir(d).filePath("Quorvel_PRO/" + c.expected))
        << c.document.toStdString();
}

TEST_F(MailMessageTest, PortBox) {
  EXPECT_EQ(quorvel::PortNumber("25"), 25);
  EXPECT_EQ(quorvel::PortNumber(" 587 "), 587);
  // Blanks around a number are trimmed, but a blank inside it is not skipped: "2 5" is not 25.
  for (const QString bad : {"abc", "", "2 5"}) {
    try {
      quorvel::PortNumber(bad);
      ADD_FAILURE() << bad.toStdString();
    } catch (const platform::VbError& e) {
      EXPECT_EQ(e.description(), "Type mismatch");
    }
  }
  // Above 2147483647, so it is a number but does not fit 32 bits.
  EXPECT_THROW(quorvel::PortNumber("99999999999"), platform::VbError);
}

}  // namespace mail::test
