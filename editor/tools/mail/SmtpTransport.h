#pragma once
// Hands one finished message to an SMTP server. The sender talks to this interface; the real one
// is libcurl with TLS required (implicit TLS or STARTTLS) and the server's certificate verified.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace mail {

struct SmtpJob {
  QString server;
  int port = 25;
  bool implicitTls = false;  // true: TLS from the first byte; false: STARTTLS, required
  QString userName;          // empty: no authentication
  QString password;
  bool spa = false;          // log on with NTLM
  QString envelopeFrom;
  QStringList recipients;
  QByteArray data;           // the whole message, CRLF line ends
};

struct SmtpResult {
  int code = 0;  // 0 sent; else the transport's error number
  QString text;  // what went wrong, for the status line (never holds the password)
};

// Error numbers of checks made before any connection.
enum SmtpCheck : int { kNoRecipient = 1001, kBadServerName = 1002, kBadPort = 1003 };

class SmtpTransport {
public:
  virtual ~SmtpTransport() = default;
  // Blocks until the server accepted or refused the message, or `abort` became true.
  virtual SmtpResult send(const SmtpJob& job, const std::atomic<bool>& abort) = 0;
};

class CurlSmtpTransport : public SmtpTransport {
public:
  SmtpResult send(const SmtpJob& job, const std::atomic<bool>& abort) override;

  // Tests only: lets a job to 127.0.0.1 go without TLS (a local fake server). Any other host
  // still needs TLS.
  static void allowPlainTextToLoopbackForTests(bool on);
};

// The transport new senders use: libcurl unless a test put another in place.
std::shared_ptr<SmtpTransport> defaultTransport();
void setDefaultTransportForTests(std::shared_ptr<SmtpTransport> transport);

// Checks made before any connection (also by fakes): a host name of letters, digits, dots and
// hyphens (or an IP literal), a port 1..65535, at least one recipient.
SmtpResult precheck(const SmtpJob& job);

}  // namespace mail
