/*
 * Delivers a finished message over SMTP with libcurl and turns failures into a code and a readable
 * text. A send passes precheck first, then gets a curl handle of its own, and blocks in
 * easy_perform while readChunk feeds the data and progress watches the abort flag. Separate sends
 * share only the test switch, which is atomic; the default transport is a shared object guarded by
 * a mutex.
 */
#include "editor/tools/mail/SmtpTransport.h"

#include "platform/core/Curl.h"

#include <arpa/inet.h>

#include <cstring>
#include <mutex>

namespace mail {

namespace {
std::atomic<bool> g_plainToLoopback{false};
std::mutex g_transportMutex;
std::shared_ptr<SmtpTransport> g_transport;

constexpr long kConnectTimeoutS = 30;
constexpr long kStallSeconds = 60;  // below 1 byte/s for this long ends the transfer

// Allows only ASCII letters, digits, dots and hyphens, so the name cannot bring a port, path or
// user part into the URL built from it.
bool isHostName(const QString& host) {
  if (host.isEmpty() || host.size() > 253) return false;
  for (QChar c : host)
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != '.' && c != '-') return false;
  return !host.startsWith('-') && !host.startsWith('.');
}

// A numeric address of the given family (AF_INET or AF_INET6; an IPv6 scope after '%' allowed).
bool isAddress(const QString& host, int family, unsigned char* out = nullptr) {
  QByteArray text = host.toLatin1();
  // inet_pton does not accept a scope, so only the part before '%' is checked; curlUrl still uses
  // the full text.
  if (family == AF_INET6 && text.contains('%')) text.truncate(text.indexOf('%'));
  // Sixteen bytes hold an address of either family; a caller passing its own buffer must size it
  // for the family, 4 bytes for AF_INET.
  unsigned char bytes[16];
  return !host.isEmpty() && ::inet_pton(family, text.constData(), out ? out : bytes) == 1;
}

bool isLoopback(const QString& host) {
  unsigned char a[4];
  return isAddress(host, AF_INET, a) && a[0] == 127 && a[1] == 0 && a[2] == 0 && a[3] == 1;
}

QString curlUrl(const SmtpJob& job) {
  const bool v6 = isAddress(job.server, AF_INET6);
  // The brackets keep the colons of an IPv6 address apart from the one before the port.
  const QString host = v6 ? "[" + job.server + "]" : job.server;
  return QString(job.implicitTls ? "smtps://" : "smtp://") + host + ":" + QString::number(job.port);
}

// Our own words for the failures a user meets most; others keep libcurl's.
QString describe(const core::Curl& curl, CURLcode code, const char* detail) {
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
  QString text = QString::fromUtf8(curl.easy_strerror(code));
  if (detail && *detail) text += QStringLiteral(" (") + QString::fromUtf8(detail).trimmed() + ")";
  return text;
}

struct Upload {
  const QByteArray* data;
  qsizetype offset = 0;
};

// Copies what fits and moves the offset on; 0 tells libcurl that the data has ended. With a
// 16384-byte buffer, 100000 bytes go out as six full chunks, then 1696, then 0.
size_t readChunk(char* buffer, size_t size, size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  const size_t n = std::min(size * count, size_t(up->data->size() - up->offset));
  std::memcpy(buffer, up->data->constData() + up->offset, n);
  up->offset += qsizetype(n);
  return n;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which is how
// the abort flag reaches a blocked send.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Frees the handle and the recipient list on every way out of send. curl must stay declared before
// h, whose initialiser uses it.
struct CurlEasy {
  const core::Curl& curl;
  CURL* h = curl.easy_init();
  curl_slist* rcpt = nullptr;
  ~CurlEasy() {
    curl.slist_free_all(rcpt);
    if (h) curl.easy_cleanup(h);
  }
};
}  // namespace

// Reports the first failed check only; code 0 means the job may go on to a connection.
SmtpResult precheck(const SmtpJob& job) {
  if (!isHostName(job.server) && !isAddress(job.server, AF_INET) && !isAddress(job.server, AF_INET6))
    return {kBadServerName, "The SMTP server name is not valid: " + job.server};
  if (job.port < 1 || job.port > 65535) return {kBadPort, "The port must lie between 1 and 65535."};
  if (job.recipients.isEmpty()) return {kNoRecipient, "The message has no recipient."};
  return {};
}

SmtpResult CurlSmtpTransport::send(const SmtpJob& job, const std::atomic<bool>& abort) {
  if (SmtpResult r = precheck(job); r.code) return r;
  QString why;
  const core::Curl* curl = core::curl(&why);
  if (!curl) return {CURLE_FAILED_INIT, "Mail cannot be sent: " + why};
  CurlEasy c{*curl};
  if (!c.h) return {CURLE_FAILED_INIT, describe(*curl, CURLE_FAILED_INIT, nullptr)};
  char error[CURL_ERROR_SIZE] = {};
  Upload up{&job.data};
  // TLS is left out only if the test switch is on, the job does not ask for implicit TLS and the
  // server is the loopback address.
  const bool plain = g_plainToLoopback && !job.implicitTls && isLoopback(job.server);
  const QByteArray url = curlUrl(job).toUtf8(), from = "<" + job.envelopeFrom.toUtf8() + ">";
  const QByteArray user = job.userName.toUtf8(), pass = job.password.toUtf8();
  // slist_append copies the string, so the temporary may go; it returns the list's head, which has
  // to be kept.
  for (const QString& r : job.recipients) c.rcpt = curl->slist_append(c.rcpt, ("<" + r + ">").toUtf8().constData());

  curl->easy_setopt(c.h, CURLOPT_URL, url.constData());
  curl->easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // CURLUSESSL_ALL makes the send fail when the server offers no STARTTLS, instead of going on
  // unencrypted.
  curl->easy_setopt(c.h, CURLOPT_USE_SSL, long(plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
  curl->easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the server's name.
  curl->easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!user.isEmpty()) {
    curl->easy_setopt(c.h, CURLOPT_USERNAME, user.constData());
    curl->easy_setopt(c.h, CURLOPT_PASSWORD, pass.constData());
    if (job.spa) curl->easy_setopt(c.h, CURLOPT_LOGIN_OPTIONS, "AUTH=NTLM");
  }
  curl->easy_setopt(c.h, CURLOPT_MAIL_FROM, from.constData());
  // libcurl keeps only the pointer to this list, so it must live until easy_perform has returned.
  curl->easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.rcpt);
  curl->easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
  curl->easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(job.data.size()));
  curl->easy_setopt(c.h, CURLOPT_READFUNCTION, readChunk);
  curl->easy_setopt(c.h, CURLOPT_READDATA, &up);
  // libcurl calls no progress function unless this is set to 0, and aborting depends on that call.
  curl->easy_setopt(c.h, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(c.h, CURLOPT_XFERINFOFUNCTION, progress);
  curl->easy_setopt(c.h, CURLOPT_XFERINFODATA, &abort);
  curl->easy_setopt(c.h, CURLOPT_ERRORBUFFER, error);
  // Stops libcurl from using signals for timeouts, which do not suit the worker threads that send
  // runs on.
  curl->easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
  // Only a stall ends the transfer; there is no limit on its total time, so large attachments can
  // take as long as they need.
  curl->easy_setopt(c.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl->easy_setopt(c.h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);

  const CURLcode rc = curl->easy_perform(c.h);
  if (rc == CURLE_OK) return {};
  return {int(rc), describe(*curl, rc, error)};
}

void CurlSmtpTransport::allowPlainTextToLoopbackForTests(bool on) { g_plainToLoopback = on; }

std::shared_ptr<SmtpTransport> defaultTransport() {
  std::lock_guard lock(g_transportMutex);
  if (!g_transport) g_transport = std::make_shared<CurlSmtpTransport>();
  return g_transport;
}

// Affects later calls of defaultTransport; senders already created keep the transport they hold.
// Passing null makes the next call create a libcurl transport again.
void setDefaultTransportForTests(std::shared_ptr<SmtpTransport> transport) {
  std::lock_guard lock(g_transportMutex);
  g_transport = std::move(transport);
}

}  // namespace mail
