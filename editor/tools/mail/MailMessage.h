#pragma once
// The mail component's message: sender, one or more recipients, subject, body and file
// attachments, turned into an RFC 5322 / MIME multipart text ready for SMTP. Header fields are
// checked here so that no typed text can add header lines or recipients.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace mail {

// A message that cannot be built (bad address, a header field with a line break, an attachment
// that cannot be read). description() is the text the caller shows.
class MailError : public std::runtime_error {
public:
  explicit MailError(const QString& description)
      : std::runtime_error(description.toStdString()), description_(description) {}
  const QString& description() const { return description_; }

private:
  QString description_;
};

struct MailAddress {
  QString Address;
  QString Name;
};

struct MailAttachment {
  QString FileName;  // native path of the file to attach
};

class MailMessage {
public:
  QString Subject;
  QString Body;
  // Kept as set; they choose nothing in this component (plain-text body, normal priority).
  int OptionA = 0;
  int OptionB = 0;
  MailAddress From;

  void AddRecipient(const MailAddress& to) { recipients_.push_back(to); }
  void AddAttachment(const MailAttachment& a) { attachments_.push_back(a); }
  const QList<MailAddress>& Recipients() const { return recipients_; }
  const QList<MailAttachment>& Attachments() const { return attachments_; }

  // The envelope: the sender's and the recipients' bare addresses (checked).
  QString EnvelopeFrom() const;
  QStringList EnvelopeRecipients() const;

  // The whole message with CRLF line ends; throws MailError.
  QByteArray Build(const QDateTime& date = QDateTime::currentDateTime()) const;

private:
  QList<MailAddress> recipients_;
  QList<MailAttachment> attachments_;
};

// True for a bare address "local@domain" of printable ASCII without spaces, brackets, quotes,
// commas or semicolons: one mailbox, nothing that a header or an SMTP command could split.
bool IsPlainAddress(const QString& address);

}  // namespace mail
