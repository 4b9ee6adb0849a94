/*
 * Sends each message on a worker thread of its own and reports its progress through queued calls.
 * Send builds the job on the caller's thread, run hands it to the transport, and post stores the
 * result under the mutex before queuing the event, so a handler can already ask for the error.
 */
#include "editor/tools/mail/MailSender.h"

#include <QMetaObject>

namespace mail {

// relay_ belongs to the thread that creates the sender, and the status events run there.
MailSender::MailSender(std::shared_ptr<SmtpTransport> transport)
    : transport_(std::move(transport)), relay_(std::make_unique<QObject>()) {}

MailSender::~MailSender() {
  abort_ = true;
  for (std::thread& t : workers_) t.join();
  relay_.reset();
}

int MailSender::Send(const MailMessage& message, bool) {
  SmtpJob job;
  // Build may throw, so it comes before a number is taken or a status posted.
  job.data = message.Build();
  job.envelopeFrom = message.EnvelopeFrom();
  job.recipients = message.EnvelopeRecipients();
  job.server = ServerName.trimmed();
  job.port = ServerPort;
  job.implicitTls = UseSsl;
  job.userName = UserName;
  job.password = password_;
  job.spa = UseSpa;
  const int number = nextNumber_++;
  post(number, kQueued);
  workers_.emplace_back([this, number, job = std::move(job)]() mutable { run(number, std::move(job)); });
  return number;
}

void MailSender::run(int number, SmtpJob job) {
  post(number, kSending);
  const SmtpResult r = transport_->send(job, abort_);
  job.password.fill(QChar(0));
  if (abort_) return;
  post(number, r.code == 0 ? kSent : kError, r);
}

// Records the outcome and raises the event on the UI thread; the relay lives until every worker
// has ended, so the call never reaches a destroyed sender.
void MailSender::post(int number, int status, const SmtpResult& result) {
  {
    std::lock_guard lock(mutex_);
    results_[number] = result;
  }
  QMetaObject::invokeMethod(
      relay_.get(),
      [this, number, status] {
        if (OnStatusChange) OnStatusChange(number, status);
      },
      Qt::QueuedConnection);
}

int MailSender::ErrorCode(int messageNumber) const {
  std::lock_guard lock(mutex_);
  auto it = results_.find(messageNumber);
  // Zero is also the answer for an unknown number or a message still under way.
  return it == results_.end() ? 0 : it->second.code;
}

QString MailSender::ErrorText(int messageNumber) const {
  std::lock_guard lock(mutex_);
  auto it = results_.find(messageNumber);
  return it == results_.end() ? QString() : it->second.text;
}

}  // namespace mail
