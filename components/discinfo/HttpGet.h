#pragma once
// One bounded HTTP(S) GET through libcurl, for the worker threads of the lookup: connect and
// total timeouts, a reply-size limit, redirects followed only within the same host, proxies from
// the environment. Any failure gives ok == false; it never waits past the total timeout.
#include <QByteArray>
#include <QString>
#include <atomic>

namespace discinfo {

struct HttpLimits {
  int connectTimeoutMs = 10000;
  int totalTimeoutMs = 30000;
  qint64 maxBytes = 1 << 20;
  int maxRedirects = 3;
};

struct HttpReply {
  bool ok = false;  // a complete 2xx reply within the limits
  bool unreachable = false;  // no connection could be made (host unknown, refused)
  int status = 0;
  QByteArray body;
  QString error;
};

// `cancel` (when given) ends the transfer early with ok == false.
HttpReply httpGet(const QString& url, const HttpLimits& limits, const std::atomic<bool>* cancel = nullptr);

// Percent-encodes text for a query string.
QString urlEncoded(const QString& text);

}  // namespace discinfo
