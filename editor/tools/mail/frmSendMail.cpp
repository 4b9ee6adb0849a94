/*
 * Turns the sound in the editor into an MP3 attachment and mails it with what stands in the
 * window's boxes. A click on cmdSend checks that there is something to send and a server to use,
 * saves the MP3, notes its path in listAttachments and starts Timer1. The tick calls
 * buttonSend_Click, which sets up a new sender, composes the message from the boxes and hands it
 * over. Progress comes back through objSmtpMail_OnStatusChange, even after the window has closed.
 * Settings are read at load and written at unload, while the password passes from one window to
 * the next in g_sessionPassword.
 */
#include "editor/tools/mail/frmSendMail.h"

#include "components/editor/AudioEditor2.h"
#include "platform/core/Paths.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"
#include "shared/modPath.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace quorvel {

namespace {
const QString kApp = QStringLiteral("Vantris\\Tarnwick");
const QString kSection = QStringLiteral("Config");
const QString kDefaultPort = QStringLiteral("25");
const QString kDefaultAttachment = QStringLiteral("MyAudioeMail.mp3");
// Outer heights, title bar and borders included. The room left inside depends on the desktop, so
// showSmall and Button2_Click check ScaleHeight after setting them.
constexpr int kSmallHeight = 5295;
constexpr int kLargeHeight = 7815;
constexpr int kSendDelayMs = 2000;
constexpr uint32_t kRed = 255;
constexpr uint32_t kUpToggleBack = 16761024;
constexpr int kErrTypeMismatch = 13;
constexpr int kErrOverflow = 6;

const QString kConfigure = QStringLiteral("Please click the 'Down' toggle button to set/ configure SMTP values.");
const QString kNothingLoaded = QStringLiteral("ERROR: there is nothing loaded in the editor to copy/ send!");
const QString kNoServer =
    QStringLiteral("ERROR: you have not set the SMTP value. Do so by clicking the 'Down' toggle button.");

// The password of this session: it survives closing the window, never the program.
std::optional<QString> g_sessionPassword;

// A store that cannot be read counts as one without the value, so the window still opens. The
// callers here pass no fallback and get an empty string then.
QString readSetting(const QString& key, const QString& fallback = QString()) {
  try {
    return MRegistry::GetRegString(kApp, kSection, key, fallback);
  } catch (const std::exception&) {
    return fallback;
  }
}

// Failing to write one value (a store that cannot be written) loses that value, not the others,
// and does not keep the window open.
void writeSetting(const QString& key, const QString& value) {
  try {
    MRegistry::SaveRegString(kApp, kSection, key, value);
  } catch (const std::exception&) {
  }
}

// The value's leading whole number, as the desktop's Val reads it.
int leadingNumber(const QString& text) {
  // Counts the digits at the front, with a sign allowed only in first place, and converts that
  // prefix. "1x" gives 1 and "-1" gives -1; no digits, a lone sign or a number too big for int
  // gives 0, because toInt returns 0 when it fails.
  const QString t = text.trimmed();
  qsizetype n = 0;
  while (n < t.size() && (t[n].isDigit() || (n == 0 && (t[n] == '-' || t[n] == '+')))) ++n;
  return t.left(n).toInt();
}

// Only a leading number of exactly 1 ticks the box: "1" does, while "0", "-1", "True" and a
// missing value leave it clear.
int tickState(const QString& stored) { return leadingNumber(stored) == 1 ? vbChecked : vbUnchecked; }
QString tickText(CheckBox& box) { return box.Value() == vbChecked ? "1" : "0"; }

QString describe(const std::exception& e) {
  // The two known types carry their text as a QString description, so they are tried before
  // falling back to what(), which is read as UTF-8.
  if (auto* m = dynamic_cast<const mail::MailError*>(&e)) return m->description();
  if (auto* vb = dynamic_cast<const platform::VbError*>(&e)) return vb->description();
  return QString::fromStdString(e.what());
}

// The main window's "Select All": the whole sound becomes the selection, each step on its own.
void selectAll(AudioEditor2& editor) {
  // This moves the editor's own selection, so whatever the user had selected before is replaced by
  // sending.
  auto& pos = editor.Position();
  try { pos.setSelected(true); } catch (const std::exception&) {}
  try { pos.setStartSelect(0); } catch (const std::exception&) {}
  // The end is the sample count itself, not the last index: 1000 samples are selected as 0 to
  // 1000.
  try { pos.setEndSelect(pos.TotalSamples()); } catch (const std::exception&) {}
  try { pos.setSelected(true); } catch (const std::exception&) {}
}
}  // namespace

frmSendMailForm::frmSendMailForm() : Form("frmSendMail") {
  cmdSend.Click = [this] { cmdSend_Click(); };
  buttonSend.Click = [this] { buttonSend_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmSendMailForm::Design() {
  setCaption("Send an Audio eMail");
  setBorderStyle(vbFixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(7080, kLargeHeight);

  Frame2.Move(120, 120, 6840, 3600);
  Frame2.setCaption("eMail message: ");
  lblFrom.Move(240, 372, 700, 285);
  lblFrom.setCaption("From:");
  textFrom.Move(975, 372, 5640, 285);
  lblTo.Move(240, 732, 700, 285);
  lblTo.setCaption("To:");
  textTo.Move(960, 732, 5640, 285);
  lblSubject.Move(240, 1068, 700, 315);
  lblSubject.setCaption("Subject:");
  textSubject.Move(975, 1068, 5640, 315);
  textSubject.setText("Audio eMail Attached");
  lblMessage.Move(120, 1440, 1000, 240);
  lblMessage.setCaption("Message:");
  textMessage.setMultiLine(true);
  textMessage.Move(120, 1680, 6480, 1665);

  textStatus.Move(120, 3840, 6855, 480);
  textStatus.setCaption("Status: idle...");
  textStatus.setForeColor(kRed);
  textStatus.setAlignment(vbCenter);
  textStatus.setBackStyle(vbTransparent);
  cmdSend.Move(120, 4200, 6255, 375);
  cmdSend.setCaption("Click here to send content of the Editor as an Audio eMail...");
  Button2.Move(6480, 4200, 495, 375);
  Button2.setToolTipText("Toogle screen down to configure server values...");
  Button2.setIconName("arrow-down");
  // Lies exactly over Button2. Just one of the two may be visible, and the click handlers swap
  // them along with the window's height.
  Button3.Move(6480, 4200, 495, 375);
  Button3.setToolTipText("Toogle screen up...");
  Button3.setIconName("arrow-up");
  Button3.setBackColor(kUpToggleBack);
  Button3.setVisible(false);

  Frame1.Move(120, 4920, 6825, 2256);
  Frame1.setCaption("Outgoing mail server: ");
  lblSMTPServer.Move(240, 360, 1000, 315);
  lblSMTPServer.setCaption("SMTP server:");
  textSMTPServer.Move(1320, 360, 3090, 315);
  lblSMTPPort.Move(4560, 360, 450, 315);
  lblSMTPPort.setCaption("Port:");
  textSMTPPort.Move(5040, 360, 540, 315);
  textSMTPPort.setText(kDefaultPort);
  chkSmtpSSL.Move(240, 720, 6000, 285);
  chkSmtpSSL.setCaption("This server requires an encrypted connection (SSL)");
  lblAuthentication.Move(228, 1080, 6000, 255);
  lblAuthentication.setCaption("Server authentication (leave empty if not required)");
  lblSMTPUsername.Move(240, 1416, 850, 300);
  lblSMTPUsername.setCaption("Username:");
  textSMTPUsername.Move(1125, 1416, 2190, 300);
  lblSMTPPassword.Move(3600, 1416, 850, 300);
  lblSMTPPassword.setCaption("Password:");
  textSMTPPassword.Move(4500, 1416, 2040, 300);
  textSMTPPassword.setPasswordChar("*");
  chkSmtpSPA.Move(240, 1800, 6000, 285);
  chkSmtpSPA.setCaption("Log on using Secure Password Authentication (SPA)");

  // These two hidden boxes supply the display names that composeMessage puts beside the addresses.
  textToName.Move(120, 7400, 1500, 285);
  textToName.setVisible(false);
  textSenderName.Move(1680, 7400, 1500, 285);
  textSenderName.setVisible(false);
  lblAttachments.Move(120, 7800, 1200, 255);
  lblAttachments.setCaption("Attachments:");
  // Holds the saved path between the click on cmdSend and the tick, when composeMessage reads it.
  listAttachments.Move(120, 8060, 5000, 600);
  cmdAddAttachment.Move(5280, 8060, 1000, 375);
  cmdAddAttachment.setCaption("Add...");
  buttonSend.Move(5280, 8480, 1000, 375);
  buttonSend.setCaption("Send!");
  Timer1.setInterval(kSendDelayMs);
  Timer1.setEnabled(false);
}

// The small window ends above the server section, however thin the title bar.
void frmSendMailForm::showSmall() {
  setHeight(kSmallHeight);
  // With Frame1 at 4920, the outer height of 5295 leaves 375 for title bar and borders. If they
  // take less, the top of the server section would show, so the inside is cut to 4860.
  if (ScaleHeight() > Frame1.Top()) setClientSize(ScaleWidth(), Frame1.Top() - 60);
}

void frmSendMailForm::Form_Load() {
  showSmall();
  readSettings();
  // Must follow readSettings, which fills the box tested here. With a stored server the status
  // stays as Design set it.
  if (textSMTPServer.Text().isEmpty()) textStatus.setCaption(kConfigure);
  KeepOnTop(*this, true);
}

void frmSendMailForm::readSettings() {
  textSMTPServer.setText(readSetting("SMTP"));
  textFrom.setText(readSetting("From"));
  chkSmtpSSL.setValue(tickState(readSetting("SSL")));
  chkSmtpSPA.setValue(tickState(readSetting("SPA")));
  const QString port = readSetting("Port");
  // Only an empty value is replaced by 25. Other text is shown as stored and not checked until
  // PortNumber reads it for a send.
  textSMTPPort.setText(port.isEmpty() ? kDefaultPort : port);
  textSMTPUsername.setText(readSetting("Username"));
  // A password left in the settings by an older version is used once and removed at close.
  textSMTPPassword.setText(g_sessionPassword ? *g_sessionPassword : readSetting("Password"));
}

void frmSendMailForm::Form_QueryUnload(int&, int) {
  // Closing within the delay after a click on cmdSend thus drops that send; a later tick would
  // work on the controls of a closed window. A send already handed over goes on.
  Timer1.setEnabled(false);
  writeSettings();
}

// Recipient, subject and body are left out on purpose of the stored set, so they do not outlast
// the window. The port is stored as typed, even if it is no number.
void frmSendMailForm::writeSettings() {
  writeSetting("SMTP", textSMTPServer.Text());
  writeSetting("SSL", tickText(chkSmtpSSL));
  writeSetting("SPA", tickText(chkSmtpSPA));
  writeSetting("Port", textSMTPPort.Text());
  writeSetting("Username", textSMTPUsername.Text());
  writeSetting("Password", QString());  // never stored; kept for the session instead
  // Kept even when the box is empty: a set but empty value still wins over the store in
  // readSettings, so a cleared password stays cleared.
  g_sessionPassword = textSMTPPassword.Text();
  writeSetting("From", textFrom.Text());
}

void frmSendMailForm::Button2_Click() {
  setHeight(kLargeHeight);
  // A tall title bar must not cut the server section off.
  const int needed = Frame1.Top() + Frame1.Height() + 120;
  if (ScaleHeight() < needed) setClientSize(ScaleWidth(), needed);
  Button2.setVisible(false);
  Button3.setVisible(true);
}

void frmSendMailForm::Button3_Click() {
  showSmall();
  Button3.setVisible(false);
  Button2.setVisible(true);
}

void frmSendMailForm::cmdSend_Click() {
  AudioEditor2& editor = host_->AudioEditor1();
  // Both refusals return before the selection, the attachment list or the disk is touched.
  if (editor.Position().TotalSamples() == 0) {
    textStatus.setCaption(kNothingLoaded);
    return;
  }
  if (textSMTPServer.Text().isEmpty()) {
    textStatus.setCaption(kNoServer);
    return;
  }
  // Without this, a second send from the same window would carry the earlier path as well.
  listAttachments.Clear();
  selectAll(editor);
  QString path;
  try {
    path = AttachmentPath(host_->strTempDrive(), host_->txtFile_Name());
  } catch (const std::exception&) {
    // When the document's name cannot be had, the send goes on under the default attachment name.
    path = AttachmentPath(host_->strTempDrive(), QString());
  }
  // The result is not looked at, since a folder that could not be made shows up as a failed Save
  // below.
  QDir().mkpath(QFileInfo(path).absolutePath());
  // A failed save must not mail whatever older file stands at the path.
  const int rc = editor.Save(path, true, AudioEditor2::FormatMp3);
  if (rc != 0) {
    textStatus.setCaption("ERROR: the audio could not be saved for sending (error " + QString::number(rc) + ").");
    return;
  }
  listAttachments.AddItem(path);
  // Started only once the file is saved and listed. The boxes are read at the tick, so what is
  // typed during the two seconds still goes into the mail.
  Timer1.setEnabled(true);
}

void frmSendMailForm::Timer1_Timer() {
  // The timer would tick again every two seconds; stopping it first makes each click on cmdSend
  // one send.
  Timer1.setEnabled(false);
  buttonSend_Click();
}

void frmSendMailForm::buttonSend_Click() {
  try {
    configureSender();
    textStatus.setCaption("Status: Sending audio message...");
    textStatus.setVisible(true);
    // Only what is thrown before Send returns lands in the catch below, as text ending in "
    // Error!". Later failures arrive as kError events and read "Error n. text".
    objSmtpMail->Send(composeMessage(), true);
  } catch (const std::exception& e) {
    textStatus.setCaption(describe(e) + " Error!");
  }
}

void frmSendMailForm::configureSender() {
  objSmtpMail.reset();
  objSmtpMail = std::make_unique<mail::MailSender>();
  // Set before Send so that no status is missed.
  objSmtpMail->OnStatusChange = [this](int n, int s) { objSmtpMail_OnStatusChange(n, s); };
  objSmtpMail->ServerName = textSMTPServer.Text();
  // Throws for text that is no number. Send is then not reached, but the previous sender is
  // already gone.
  objSmtpMail->ServerPort = PortNumber(textSMTPPort.Text());
  objSmtpMail->UseSsl = chkSmtpSSL.Value() == vbChecked;
  objSmtpMail->UserName = textSMTPUsername.Text();
  objSmtpMail->setPassword(textSMTPPassword.Text());
  objSmtpMail->UseSpa = chkSmtpSPA.Value() == vbChecked;
}

mail::MailMessage frmSendMailForm::composeMessage() {
  mail::MailMessage message;
  message.Subject = textSubject.Text();
  message.OptionA = 3;
  message.Body = textMessage.Text();
  message.OptionB = 1;
  message.From = {textFrom.Text(), textSenderName.Text()};
  // An empty box adds nobody instead of an empty address, and the sender then reports that the
  // message has no recipient.
  if (!textTo.Text().isEmpty()) message.AddRecipient({textTo.Text(), textToName.Text()});
  for (int i = 0; i < listAttachments.ListCount(); ++i) message.AddAttachment({listAttachments.List(i)});
  return message;
}

void frmSendMailForm::objSmtpMail_OnStatusChange(int messageNumber, int newStatus) {
  // A send outlives a closed window: it still clears the selection, but touching the status
  // line would load the window again.
  if (!Loaded()) {
    if (newStatus == mail::kSent && host_) host_->AudioEditor1().Position().setSelected(false);
    return;
  }
  switch (newStatus) {
    case mail::kQueued: textStatus.setCaption("Status: queued"); break;
    case mail::kSending: textStatus.setCaption("Status: sending..."); break;
    case mail::kSent:
      textStatus.setCaption("Status: Sent successfully!");
      // cmdSend_Click selected the whole sound; success clears that, while an error or a cancel
      // leaves it selected.
      if (host_) host_->AudioEditor1().Position().setSelected(false);
      break;
    case mail::kError:
      textStatus.setCaption("Error " + QString::number(objSmtpMail->ErrorCode(messageNumber)) + ". " +
                            objSmtpMail->ErrorText(messageNumber));
      break;
    case mail::kCanceled: textStatus.setCaption("Status: canceled"); break;
    default: break;
  }
}

void ShowSendMail(editor::EffectHost& host) {
  // Attach comes first because the handlers use host_. It is a plain pointer, so the host must
  // outlive the window and a send still running after it closes.
  frmSendMail->Attach(host);
  frmSendMail->Show();
}

void ForgetMailPassword() { g_sessionPassword.reset(); }

QString AttachmentPath(QChar workDrive, const QString& documentPath) {
  QString name = kDefaultAttachment;
  if (!documentPath.isEmpty()) {
    const QString file = modPath::ExtractFileName(documentPath);
    // Cuts four characters without looking for a dot: "song.wav" becomes "song.mp3", "song.flac"
    // becomes "song..mp3", and a name of three characters keeps the default.
    if (file.size() >= 4) name = file.left(file.size() - 4) + ".mp3";
  }
  return platform::paths::toNative(QString(workDrive) + ":\\Quorvel_PRO\\" + name);
}

int PortNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) throw platform::VbError(kErrTypeMismatch, "Type mismatch");
  // Halves go to the even neighbour: 24.5 gives 24 and 25.5 gives 26. The range is checked before
  // the cast, because casting a double that does not fit an int is undefined.
  const double rounded = std::nearbyint(v);  // banker's rounding, as the desktop's conversion
  if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
    throw platform::VbError(kErrOverflow, "Overflow");
  return int(rounded);
}

}  // namespace quorvel
