#include "editor/tools/mail/SmtpTransport.h"

#include <QHostAddress>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace mail {

namespace {
std::atomic<bool> g_plainToLoopback{false};
std::mutex g_transportMutex;
std::shared_ptr<SmtpTransport> g_transport;

constexpr long kConnectTimeoutS = 30;
constexpr long kStallSeconds = 60;  // below 1 byte/s for this long ends the transfer

bool isHostName(const QString& host) {
  if (host.isEmpty() || host.size() > 253) return false;
  for (QChar c : host)
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != '.' && c != '-') return false;
  return !host.startsWith('-') && !host.startsWith('.');
}

bool isLoopback(const QString& host) {
  QHostAddress a;
  return a.setAddress(host) && a == QHostAddress(QHostAddress::LocalHost);
}

QString curlUrl(const SmtpJob& job) {
  QHostAddress ip;
  const bool v6 = ip.setAddress(job.server) && ip.protocol() == QHostAddress::IPv6Protocol;
  const QString host = v6 ? "[" + job.server + "]" : job.server;
  return QString(job.implicitTls ? "smtps://" : "smtp://") + host + ":" + QString::number(job.port);
}

// Our own words for the failures a user meets most; others keep libcurl's.
QString describe(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "The mail server could not be found.";
    case CURLE_COULDNT_CONNECT: return "Could not connect to the mail server.";
    case CURLE_LOGIN_DENIED: return "The mail server refused the user name or password.";
    case CURLE_USE_SSL_FAILED: return "The mail server does not offer an encrypted connection.";
    case CURLE_PEER_FAILED_VERIFICATION: return "The mail server's certificate could not be verified.";
    case CURLE_OPERATION_TIMEDOUT: return "The mail server did not answer in time.";
    case CURLE_ABORTED_BY_CALLBACK: return "Sending was cancelled.";
    default: break;
  }
  QString text = QString::fromUtf8(curl_easy_strerror(code));
  if (detail && *detail) text += QStringLiteral(" (") + QString::fromUtf8(detail).trimmed() + ")";
  return text;
}

struct Upload {
  const QByteArray* data;
  qsizetype offset = 0;
};

size_t readChunk(char* buffer, size_t size, size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  const size_t n = std::min(size * count, size_t(up->data->size() - up->offset));
  std::memcpy(buffer, up->data->constData() + up->offset, n);
  up->offset += qsizetype(n);
  return n;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct CurlEasy {
  CURL* h = curl_easy_init();
  curl_slist* rcpt = nullptr;
  ~CurlEasy() {
    curl_slist_free_all(rcpt);
    if (h) curl_easy_cleanup(h);
  }
};
}  // namespace

SmtpResult precheck(const SmtpJob& job) {
  QHostAddress ip;
  if (!isHostName(job.server) && !ip.setAddress(job.server))
    return {kBadServerName, "The SMTP server name is not valid: " + job.server};
  if (job.port < 1 || job.port > 65535) return {kBadPort, "The port must lie between 1 and 65535."};
  if (job.recipients.isEmpty()) return {kNoRecipient, "The message has no recipient."};
  return {};
}

SmtpResult CurlSmtpTransport::send(const SmtpJob& job, const std::atomic<bool>& abort) {
  if (SmtpResult r = precheck(job); r.code) return r;
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CurlEasy c;
  if (!c.h) return {CURLE_FAILED_INIT, describe(CURLE_FAILED_INIT, nullptr)};
  char error[CURL_ERROR_SIZE] = {};
  Upload up{&job.data};
  const bool plain = g_plainToLoopback && !job.implicitTls && isLoopback(job.server);
  const QByteArray url = curlUrl(job).toUtf8(), from = "<" + job.envelopeFrom.toUtf8() + ">";
  const QByteArray user = job.userName.toUtf8(), pass = job.password.toUtf8();
  for (const QString& r : job.recipients) c.rcpt = curl_slist_append(c.rcpt, ("<" + r + ">").toUtf8().constData());

  curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
  curl_easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
  curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!user.isEmpty()) {
    curl_easy_setopt(c.h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c.h, CURLOPT_PASSWORD, pass.constData());
    if (job.spa) curl_easy_setopt(c.h, CURLOPT_LOGIN_OPTIONS, "AUTH=NTLM");
  }
  curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, from.constData());
  curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.rcpt);
  curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(job.data.size()));
  curl_easy_setopt(c.h, CURLOPT_READFUNCTION, readChunk);
  curl_easy_setopt(c.h, CURLOPT_READDATA, &up);
  curl_easy_setopt(c.h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c.h, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(c.h, CURLOPT_XFERINFODATA, &abort);
  curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
  curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);

  const CURLcode rc = curl_easy_perform(c.h);
  if (rc == CURLE_OK) return {};
  return {int(rc), describe(rc, error)};
}

void CurlSmtpTransport::allowPlainTextToLoopbackForTests(bool on) { g_plainToLoopback = on; }

std::shared_ptr<SmtpTransport> defaultTransport() {
  std::lock_guard lock(g_transportMutex);
  if (!g_transport) g_transport = std::make_shared<CurlSmtpTransport>();
  return g_transport;
}

void setDefaultTransportForTests(std::shared_ptr<SmtpTransport> transport) {
  std::lock_guard lock(g_transportMutex);
  g_transport = std::move(transport);
}

}  // namespace mail
