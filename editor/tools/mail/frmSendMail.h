#pragma once
// "Send an Audio eMail": saves the editor's whole document as an MP3 in the work folder and mails
// it through the SMTP server whose settings the window keeps (Vantris\Tarnwick, Config). The
// password is kept for the running session only, never in the settings.
// The main window's "Send Audio eMail" menu item calls ShowSendMail(host).
#include "shared/effects/EffectHost.h"
#include "editor/tools/mail/MailSender.h"
#include "platform/ui/Ui.h"

#include <memory>

namespace quorvel {

using namespace platform::ui;

class frmSendMailForm : public Form {
public:
  frmSendMailForm();

  void Attach(editor::EffectHost& host) { host_ = &host; }

  // Message part.
  Frame Frame2{this, "Frame2"};
  Label lblFrom{Frame2, "lblFrom"};
  TextBox textFrom{Frame2, "textFrom"};
  Label lblTo{Frame2, "lblTo"};
  TextBox textTo{Frame2, "textTo"};
  Label lblSubject{Frame2, "lblSubject"};
  TextBox textSubject{Frame2, "textSubject"};
  Label lblMessage{Frame2, "lblMessage"};
  TextBox textMessage{Frame2, "textMessage"};
  Label textStatus{this, "textStatus"};
  SMButton cmdSend{this, "cmdSend"};
  SMButton Button2{this, "Button2"};
  SMButton Button3{this, "Button3"};
  // Server part.
  Frame Frame1{this, "Frame1"};
  Label lblSMTPServer{Frame1, "lblSMTPServer"};
  TextBox textSMTPServer{Frame1, "textSMTPServer"};
  Label lblSMTPPort{Frame1, "lblSMTPPort"};
  TextBox textSMTPPort{Frame1, "textSMTPPort"};
  CheckBox chkSmtpSSL{Frame1, "chkSmtpSSL"};
  Label lblAuthentication{Frame1, "lblAuthentication"};
  Label lblSMTPUsername{Frame1, "lblSMTPUsername"};
  TextBox textSMTPUsername{Frame1, "textSMTPUsername"};
  Label lblSMTPPassword{Frame1, "lblSMTPPassword"};
  TextBox textSMTPPassword{Frame1, "textSMTPPassword"};
  CheckBox chkSmtpSPA{Frame1, "chkSmtpSPA"};
  // Taking part in the sending, below the visible area.
  TextBox textToName{this, "textToName"};
  TextBox textSenderName{this, "textSenderName"};
  Label lblAttachments{this, "lblAttachments"};
  ListBox listAttachments{this, "listAttachments"};
  SMButton cmdAddAttachment{this, "cmdAddAttachment"};
  SMButton buttonSend{this, "buttonSend"};
  Timer Timer1{this, "Timer1"};

  // The sender of the latest send; only its status events reach the window.
  std::unique_ptr<mail::MailSender> objSmtpMail;

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void cmdSend_Click();
  void buttonSend_Click();
  void Button2_Click();
  void showSmall();
  void Button3_Click();
  void Timer1_Timer();
  void objSmtpMail_OnStatusChange(int messageNumber, int newStatus);

protected:
  void Design() override;

private:
  void readSettings();
  void writeSettings();
  void configureSender();
  mail::MailMessage composeMessage();
  editor::EffectHost* host_ = nullptr;
};

inline DefaultForm<frmSendMailForm> frmSendMail;

// Shows the window without waiting, attached to the main window's document.
void ShowSendMail(editor::EffectHost& host);

// Forgets the password kept for this session (the next window reads the settings again).
void ForgetMailPassword();

// The attachment: the work folder of the work drive, then the document's file name less its last
// four characters, then ".mp3"; "MyAudioeMail.mp3" when there is no document file. Native path.
QString AttachmentPath(QChar workDrive, const QString& documentPath);

// The port box as a whole number, as the desktop's conversion does it: "Type mismatch" for text
// that is no number, "Overflow" beyond the 32-bit range (platform::VbError).
int PortNumber(const QString& text);

}  // namespace quorvel
