/*
 * Fetches one address through libcurl, following redirects step by step. httpGet calls getOnce for
 * each hop and checks the target itself before going on; getOnce sets up a handle, lets onData
 * collect the body in a Transfer and onProgress watch the cancel flag, and turns the outcome into
 * an HttpReply.
 */
#include "components/discinfo/HttpGet.h"

#include "platform/core/Curl.h"

#include <QUrl>

namespace discinfo {

namespace {

struct Transfer {
  QByteArray body;
  qint64 maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Counts the bytes that really arrive, which also bounds a reply that announces no length. With
// maxBytes 262144 and 262000 bytes held, a block of 200 is refused whole.
size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + qint64(n) > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer
  }
  t->body.append(data, qsizetype(n));
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

// One request without following redirects; the Location of a 3xx in *location.
HttpReply getOnce(const core::Curl& lib, const QUrl& url, const HttpLimits& limits, const std::atomic<bool>* cancel,
                  QString* location) {
  HttpReply reply;
  CURL* curl = lib.easy_init();
  if (!curl) {
    reply.error = "no transfer";
    return reply;
  }
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.cancel = cancel;
  const QByteArray address = url.toEncoded();
  lib.easy_setopt(curl, CURLOPT_URL, address.constData());
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Worker threads run this, where libcurl's signal-based timeouts must not be used.
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeoutMs));
  lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.totalTimeoutMs));
  lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // Without this libcurl never calls onProgress, and a cancel would go unnoticed.
  lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = lib.easy_perform(curl);
  long status = 0;
  lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* redirect = nullptr;
  lib.easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect);
  // The text belongs to the handle, so it is copied before easy_cleanup.
  if (redirect && location) *location = QString::fromUtf8(redirect);
  reply.status = int(status);
  // A timeout is not in this list, so DiscInfo::query counts it as a failed server.
  reply.unreachable = rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY;
  if (rc != CURLE_OK) reply.error = t.tooLarge ? "reply too large" : QString::fromUtf8(lib.easy_strerror(rc));
  reply.ok = rc == CURLE_OK && status >= 200 && status < 300;
  reply.body = std::move(t.body);
  lib.easy_cleanup(curl);
  return reply;
}

}  // namespace

HttpReply httpGet(const QString& address, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  QString why;
  const core::Curl* lib = core::curl(&why);
  if (!lib) {
    HttpReply reply;
    reply.error = why;
    return reply;
  }
  QUrl url(address);
  const QString host = url.host();
  for (int hop = 0;; ++hop) {
    QString location;
    HttpReply reply = getOnce(*lib, url, limits, cancel, &location);
    if (reply.status < 300 || reply.status >= 400 || location.isEmpty()) return reply;
    const QUrl next = url.resolved(QUrl(location));
    // With maxRedirects 3, three redirects are followed and the one in the fourth reply is
    // refused. The host is compared with that of the first address, not of the last hop.
    if (hop >= limits.maxRedirects || next.host().compare(host, Qt::CaseInsensitive) != 0 ||
        (next.scheme() != "http" && next.scheme() != "https")) {
      reply.ok = false;
      reply.error = "redirect refused";
      return reply;
    }
    url = next;
  }
}

QString urlEncoded(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace discinfo
