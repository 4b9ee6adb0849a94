#pragma once
// The mail component's sending object: server settings, Send, and the outcome of each message
// reported through OnStatusChange on the UI thread (0 queued, 1 sending, 2 sent, 3 error,
// 4 canceled). Each message goes out on a worker thread; destroying the sender cancels what is
// still under way, and a destroyed sender reports nothing more.
#include "editor/tools/mail/MailMessage.h"
#include "editor/tools/mail/SmtpTransport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mail {

enum MailStatus : int { kQueued = 0, kSending = 1, kSent = 2, kError = 3, kCanceled = 4 };

class MailSender {
public:
  explicit MailSender(std::shared_ptr<SmtpTransport> transport = defaultTransport());
  ~MailSender();
  MailSender(const MailSender&) = delete;
  MailSender& operator=(const MailSender&) = delete;

  QString ServerName;
  int ServerPort = 25;
  bool UseSsl = false;  // TLS from the first byte (SMTPS); otherwise STARTTLS, which is required
  QString UserName;
  bool UseSpa = false;
  // Write-only: the password is kept for the sending and never shown or reported.
  void setPassword(const QString& password) { password_ = password; }

  // Builds the message now (throws MailError when it cannot be built) and queues it; returns its
  // number. `queued` is accepted for the callers' sake: every message is queued.
  int Send(const MailMessage& message, bool queued);

  int ErrorCode(int messageNumber) const;
  QString ErrorText(int messageNumber) const;

  // (message number, new status), on the UI thread.
  std::function<void(int, int)> OnStatusChange;

private:
  void run(int number, SmtpJob job);
  void post(int number, int status, const SmtpResult& result = {});

  std::shared_ptr<SmtpTransport> transport_;
  QString password_;
  int nextNumber_ = 1;
  mutable std::mutex mutex_;
  std::map<int, SmtpResult> results_;
  std::atomic<bool> abort_{false};
  std::vector<std::thread> workers_;
  std::unique_ptr<QObject> relay_;  // posted events die with it
};

}  // namespace mail
