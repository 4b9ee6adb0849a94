// The audio e-mail window: its settings under Vantris\Tarnwick (ticks, default port, the password
// kept out of the store), the toggles, the status texts of the refusals, and whole sends of a real
// document through a fake SMTP server on 127.0.0.1: the MP3 attachment read back by Python's
// email package, refused logins, no server, no recipient, a bad port, TLS required by default.
#include "components/editor/AudioEditor2.h"
#include "editor/tools/mail/frmSendMail.h"
#include "editor/tools/mail/tests/FakeSmtpServer.h"
#include "editor/tools/mail/tests/MailTestSupport.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/testing/UiTest.h"
#include "shared/MRegistry.h"
#include "testsupport/Signals.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

namespace quorvel::test {

using namespace platform::ui;
using mail::test::FakeSmtpServer;

namespace {
const QString kApp = "Vantris\\Tarnwick";
const QString kPassword = "s3cret-Pa55";
const QString kSent = "Status: Sent successfully!";

// Plays the main window with a real editor inside, so saving and selecting are the real thing.
// Tests set drive and fileName directly; an empty fileName stands for a document without a file.
class MailHost : public editor::EffectHost {
public:
  explicit MailHost(const QString& editorWork) { editor_.setTempDirectory(editorWork); }
  AudioEditor2& AudioEditor1() override { return editor_; }
  void Stop() override {}
  void select_it() override {}
  QChar strTempDrive() const override { return drive; }
  QString txtFile_Name() const override { return fileName; }
  QChar drive = 'D';
  QString fileName;

private:
  AudioEditor2 editor_;
};

// The fallback tells a key that was never written from one stored as empty text.
QString setting(const QString& key) { return MRegistry::GetRegString(kApp, "Config", key, "<missing>"); }
}  // namespace

// Each test gets a fresh host and an empty session password, and works through the one shared
// frmSendMail. Timer1 runs on TestClock, while the network runs in real time, which is why sending
// tests both advance the clock and poll.
class SendMailTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    driveD_ = mapDrive('D');
    host_ = std::make_unique<MailHost>(tempPath("editor-work"));
    // The fake server speaks no TLS. The switch is static and would carry over into other tests,
    // so TearDown turns it off again.
    mail::CurlSmtpTransport::allowPlainTextToLoopbackForTests(true);
    // The session password lives outside the window and would otherwise reach the next test.
    ForgetMailPassword();
  }
  void TearDown() override {
    mail::CurlSmtpTransport::allowPlainTextToLoopbackForTests(false);
    UiTest::TearDown();
    // Released last, because the form keeps a plain pointer to the host while the base class tears
    // down.
    host_.reset();
  }
  void loadTone(double seconds = 1.0) {
    const QString wav = tempPath("tone.wav");
    // A failed ASSERT leaves only this helper; the calling test runs on with nothing loaded.
    ASSERT_TRUE(suite::test::writeWav(wav, suite::test::sine(440, seconds)));
    ASSERT_EQ(host_->AudioEditor1().Open(wav), 0);
  }
  frmSendMailForm& open() {
    ShowSendMail(*host_);
    return frmSendMail.get();
  }
  // A window filled in for the fake server.
  frmSendMailForm& ready(const FakeSmtpServer& server, const QString& user = "", const QString& password = "") {
    // Filled in after loading, so these values replace what readSettings put there. The SSL box is
    // left as loaded, which is clear with no stored value.
    auto& f = open();
    f.textSMTPServer.setText("127.0.0.1");
    f.textSMTPPort.setText(QString::number(server.port()));
    f.textSMTPUsername.setText(user);
    f.textSMTPPassword.setText(password);
    f.textFrom.setText("me@example.org");
    f.textTo.setText("you@example.net");
    f.textMessage.setText("Listen to this.");
    return f;
  }
  // Presses send, lets the two seconds pass and waits (real time) for a final status.
  QString sendAndWait(frmSendMailForm& f) {
    f.cmdSend.Click();
    // Exactly the interval of Timer1, so the tick and its Send happen without a real wait.
    TestClock::advance(2000);
    return waitForOutcome(f);
  }
  QString waitForOutcome(frmSendMailForm& f) {
    // Real time, since TestClock does not move the transfer. After 20 seconds the wait gives up.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
      DoEvents();
      const QString s = f.textStatus.Caption();
      // The three final forms: success, a failure reported by event ("Error n. ...") and one
      // thrown before Send returned ("... Error!"). The refusals of cmdSend_Click begin with
      // "ERROR:" and do not match, so after one of those this would wait out the full time.
      if (s == kSent || s.startsWith("Error ") || s.endsWith(" Error!")) return s;
      QThread::msleep(5);
    }
    // On a timeout the last text is returned, so the failed check shows how far the send got.
    return f.textStatus.Caption();
  }
  QString attachmentOnD(const QString& name) const { return QDir(driveD_).filePath("Quorvel_PRO/" + name); }

  QString driveD_;
  std::unique_ptr<MailHost> host_;
};

TEST_F(SendMailTest, OpensSmallWithDefaultsAndAskForAServer) {
  auto& f = open();
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.Caption(), "Send an Audio eMail");
  // Small: the server section lies below the window's edge, however thin the title bar.
  EXPECT_LE(f.Height(), 5295);
  EXPECT_LT(f.ScaleHeight(), f.Frame1.Top());
  EXPECT_EQ(f.textStatus.Caption(), "Please click the 'Down' toggle button to set/ configure SMTP values.");
  EXPECT_EQ(f.textSubject.Text(), "Audio eMail Attached");
  EXPECT_EQ(f.textSMTPPort.Text(), "25");
  EXPECT_EQ(f.textSMTPServer.Text(), "");
  EXPECT_EQ(f.textSMTPPassword.PasswordChar(), "*");
  EXPECT_TRUE(f.TopMost());
  f.Button2.Click();
  EXPECT_EQ(f.Height(), 7815);
  EXPECT_FALSE(f.Button2.Visible());
  EXPECT_TRUE(f.Button3.Visible());
  f.Button3.Click();
  EXPECT_LE(f.Height(), 5295);
  EXPECT_LT(f.ScaleHeight(), f.Frame1.Top());
  EXPECT_TRUE(f.Button2.Visible());
}

TEST_F(SendMailTest, SettingsLoadAndCloseWithoutStoringThePassword) {
  // The empty port checks the fallback to 25, and the plain password stands for a value left in
  // the settings.
  for (auto [k, v] : {std::pair{"SMTP", "mail.example.org"}, {"From", "me@example.org"}, {"SSL", "1"},
                      {"SPA", "0"}, {"Port", ""}, {"Username", "me"}, {"Password", "legacy-plain"}})
    MRegistry::SaveRegString(kApp, "Config", k, v);
  auto& f = open();
  EXPECT_EQ(f.textSMTPServer.Text(), "mail.example.org");
  EXPECT_EQ(f.textFrom.Text(), "me@example.org");
  EXPECT_EQ(f.chkSmtpSSL.Value(), 1);
  EXPECT_EQ(f.chkSmtpSPA.Value(), 0);
  EXPECT_EQ(f.textSMTPPort.Text(), "25");
  EXPECT_EQ(f.textSMTPUsername.Text(), "me");
  EXPECT_EQ(f.textSMTPPassword.Text(), "legacy-plain");  // an older plain value is still used
  EXPECT_EQ(f.textStatus.Caption(), "Status: idle...");

  f.chkSmtpSSL.setValue(0);
  f.chkSmtpSPA.setValue(1);
  f.textSMTPPort.setText("587");
  f.textSMTPPassword.setText(kPassword);
  f.textTo.setText("you@example.net");
  // Unloading runs Form_QueryUnload, which writes the settings checked below.
  f.Unload();
  EXPECT_EQ(setting("SSL"), "0");
  EXPECT_EQ(setting("SPA"), "1");
  EXPECT_EQ(setting("Port"), "587");
  EXPECT_EQ(setting("Password"), "");  // the old plain value is gone too
  EXPECT_EQ(setting("To"), "<missing>");
  // Searches the raw file, so a password kept under some other key would be found as well.
  const QByteArray store = mail::test::readAll(platform::SettingsStore::instance().filePath());
  EXPECT_FALSE(store.contains(kPassword.toUtf8()));
  EXPECT_FALSE(store.contains("legacy-plain"));

  auto& again = open();  // same session: the password is still at hand
  // Can only come from the session, as the stored value was just seen to be empty.
  EXPECT_EQ(again.textSMTPPassword.Text(), kPassword);
  EXPECT_EQ(again.textSMTPPort.Text(), "587");
}

TEST_F(SendMailTest, RefusesWithNothingLoadedOrNoServer) {
  auto& f = open();
  // No server is set either, so this also fixes the order of the two checks: the missing sound is
  // reported first.
  f.cmdSend.Click();
  EXPECT_EQ(f.textStatus.Caption(), "ERROR: there is nothing loaded in the editor to copy/ send!");
  loadTone(0.2);
  f.cmdSend.Click();
  EXPECT_EQ(f.textStatus.Caption(),
            "ERROR: you have not set the SMTP value. Do so by clicking the 'Down' toggle button.");
  // Well past the two seconds, to show that a refused click started no timer.
  TestClock::advance(5000);
  EXPECT_FALSE(QFile::exists(attachmentOnD("MyAudioeMail.mp3")));
  // The sender is created in configureSender, so a null pointer shows that no send was begun.
  EXPECT_EQ(f.objSmtpMail, nullptr);
}

TEST_F(SendMailTest, MailsTheWholeDocumentAsMp3) {
  loadTone(1.0);
  auto& editor = host_->AudioEditor1();
  // A partial selection, so that the checks below can tell whether sending widened it.
  editor.Position().setStartSelect(1000);
  editor.Position().setEndSelect(2000);
  editor.Position().setSelected(true);
  host_->fileName = "C:\\music\\song.wav";
  FakeSmtpServer server("me", kPassword);
  auto& f = ready(server, "me", kPassword);

  f.cmdSend.Click();
  const QString mp3 = attachmentOnD("song.mp3");
  // The file is already there before the clock moves: saving belongs to the click, sending to the
  // tick.
  ASSERT_TRUE(QFile::exists(mp3));
  EXPECT_EQ(editor.Position().StartSelect(), 0);  // the whole sound goes, not the old selection
  EXPECT_EQ(editor.Position().EndSelect(), editor.Position().TotalSamples());
  EXPECT_EQ(f.listAttachments.ListCount(), 1);
  // 1999 ms must not be enough; the one that follows completes the 2000.
  TestClock::advance(1999);
  EXPECT_EQ(server.connections, 0);
  TestClock::advance(1);
  EXPECT_EQ(waitForOutcome(f), kSent);
  EXPECT_FALSE(editor.Position().Selected());

  EXPECT_EQ(server.authUser, "me");
  EXPECT_EQ(server.authPassword, kPassword);
  EXPECT_EQ(server.commands.filter("MAIL FROM:").size(), 1);
  EXPECT_TRUE(server.commands.filter("MAIL FROM:<me@example.org>").size() == 1);
  EXPECT_EQ(server.commands.filter("RCPT TO:").size(), 1);
  EXPECT_TRUE(server.commands.contains("RCPT TO:<you@example.net>"));
  const QJsonObject j = mail::test::parseMail(server.data, tempPath("received"));
  ASSERT_FALSE(j.isEmpty());
  EXPECT_EQ(j["subject"].toString(), "Audio eMail Attached");
  EXPECT_EQ(j["to"].toString(), "you@example.net");
  EXPECT_EQ(j["body"].toString(), "Listen to this.");
  const QJsonArray att = j["attachments"].toArray();
  ASSERT_EQ(att.size(), 1);
  EXPECT_EQ(att[0]["filename"].toString(), "song.mp3");
  // Compares with the file on the work drive, so the attachment has to survive encoding and
  // transfer byte for byte.
  EXPECT_EQ(mail::test::readAll(att[0]["path"].toString()), mail::test::readAll(mp3));
  // Without ffprobe the format and length checks are skipped and the test still passes.
  if (suite::test::haveTool("ffprobe")) {
    QString out;
    suite::test::runTool({"ffprobe", "-v", "error", "-show_entries", "format=format_name,duration", "-of",
                          "default=nw=1", att[0]["path"].toString()},
                         &out);
    EXPECT_TRUE(out.contains("format_name=mp3")) << out.toStdString();
    const double seconds = out.section("duration=", 1).trimmed().toDouble();
    // MP3 comes in whole frames with some padding, so the length is only near one second.
    EXPECT_NEAR(seconds, 1.0, 0.1);
  }
}

TEST_F(SendMailTest, FailuresReportedInTheStatusLine) {
  loadTone(0.2);
  FakeSmtpServer server("me", kPassword);
  {
    auto& f = ready(server, "me", "wrong");
    EXPECT_EQ(sendAndWait(f), "Error 67. The mail server refused the user name or password.");
    // No message data may follow a refused login.
    EXPECT_TRUE(server.data.isEmpty());
    EXPECT_TRUE(host_->AudioEditor1().Position().Selected());  // kept after a failure
  }
  {
    auto& f = frmSendMail.get();
    // The login is right from here on, so each failure below comes from the one field that was
    // changed.
    f.textSMTPPassword.setText(kPassword);
    f.textTo.setText("");
    // Reported by status event and so with a number, whereas the port and subject errors below are
    // thrown and end in " Error!".
    EXPECT_EQ(sendAndWait(f), "Error 1001. The message has no recipient.");
    f.textTo.setText("you@example.net");
    f.textSMTPPort.setText("abc");
    EXPECT_EQ(sendAndWait(f), "Type mismatch Error!");
    f.textSMTPPort.setText(QString::number(server.port()));
    f.textSubject.setText("Hi\r\nBcc: a@evil.test");
    EXPECT_EQ(sendAndWait(f), "The subject must be a single line. Error!");
  }
  // The missing recipient, the bad port and the broken subject must all stop before a connection
  // is made.
  EXPECT_EQ(server.connections, 1);  // only the refused login reached the server
  quint16 closedPort;
  {
    // Lets the system pick a free port and gives it up again, which leaves a number that nobody
    // listens on.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    closedPort = probe.serverPort();
  }
  auto& f = frmSendMail.get();
  // Put right again, as the broken subject would fail first and hide the connection error.
  f.textSubject.setText("Audio eMail Attached");
  f.textSMTPPort.setText(QString::number(closedPort));
  EXPECT_EQ(sendAndWait(f), "Error 7. Could not connect to the mail server.");
}

TEST_F(SendMailTest, WithoutTheTestOptionThePasswordNeverGoesOutInTheClear) {
  // Takes back what SetUp allowed, so the ordinary rules for connections apply.
  mail::CurlSmtpTransport::allowPlainTextToLoopbackForTests(false);
  loadTone(0.2);
  FakeSmtpServer server("me", kPassword);
  auto& f = ready(server, "me", kPassword);
  EXPECT_EQ(sendAndWait(f), "Error 64. The mail server does not offer an encrypted connection.");
  EXPECT_TRUE(server.authPassword.isEmpty());
  // Not even the start of a login may have been sent, whether or not it carried the password.
  EXPECT_TRUE(server.commands.filter("AUTH").isEmpty());
  EXPECT_TRUE(server.data.isEmpty());
}

TEST_F(SendMailTest, TheSslBoxMeansTlsFromTheFirstByte) {
  loadTone(0.2);
  FakeSmtpServer server("me", kPassword);
  auto& f = ready(server, "me", kPassword);
  f.chkSmtpSSL.setValue(1);
  EXPECT_TRUE(sendAndWait(f).startsWith("Error 35. "));  // the plain fake cannot do the handshake
  // The fake records each complete line it gets, so an empty list means that no SMTP command went
  // out in plain text first.
  EXPECT_TRUE(server.commands.isEmpty());
}

TEST_F(SendMailTest, ASendGoesOnAfterTheWindowClosesWithoutReopeningIt) {
  loadTone(0.2);
  FakeSmtpServer server;
  auto& f = ready(server);
  f.cmdSend.Click();
  // The tick has to come before Unload, because closing stops Timer1 and would drop a send not yet
  // begun.
  TestClock::advance(2000);
  f.Unload();
  QElapsedTimer t;
  t.start();
  // Two waits, since the server accepts the message before the sender's own event arrives and
  // clears the selection.
  while (!server.messageAccepted && t.elapsed() < 20000) {
    DoEvents();
    QThread::msleep(5);
  }
  t.restart();
  while (host_->AudioEditor1().Position().Selected() && t.elapsed() < 20000) {
    DoEvents();
    QThread::msleep(5);
  }
  EXPECT_TRUE(server.messageAccepted);
  EXPECT_FALSE(host_->AudioEditor1().Position().Selected());
  // Writing to the status line would have loaded the window again.
  EXPECT_FALSE(frmSendMail->Loaded());
}

TEST_F(SendMailTest, AnAttachmentThatCannotBeSavedStopsTheSend) {
  loadTone(0.2);
  // With a file of that name in the way the folder cannot be made, so Save fails and the click
  // must end there.
  QFile blocker(QDir(driveD_).filePath("Quorvel_PRO"));  // a file where the work folder belongs
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  FakeSmtpServer server;
  auto& f = ready(server);
  f.cmdSend.Click();
  EXPECT_TRUE(f.textStatus.Caption().startsWith("ERROR: the audio could not be saved for sending (error "))
      << f.textStatus.Caption().toStdString();
  // Longer than the delay, so a timer started by mistake would have connected by now.
  TestClock::advance(3000);
  EXPECT_EQ(server.connections, 0);
}

}  // namespace quorvel::test
