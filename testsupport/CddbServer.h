#pragma once
// A CDDB-over-HTTP server on 127.0.0.1 for tests (cddb_server.py in another process): canned
// replies by rule, every request logged. It stops by itself after a minute at the latest and is
// stopped when the object goes.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace suite::test {

class CddbServer {
public:
  // Files go into `folder`.
  explicit CddbServer(const QString& folder);
  ~CddbServer();
  bool start(int lifetimeSeconds = 60);
  // The base address of the CDDB script ("http://127.0.0.1:<port>/cddb.cgi").
  QString address() const;
  QString root() const;  // "http://127.0.0.1:<port>"
  // Replaces the rules (see cddb_server.py); takes effect with the next request.
  void setRules(const QJsonArray& rules);
  static QJsonObject rule(const QString& match, const QString& body, int status = 200);
  // The decoded request lines received so far.
  QStringList requests() const;

private:
  QString folder_;
  QProcess process_;
  int port_ = 0;
};

// "<discid> <n> <offsets...> <seconds>" of a .cue, reckoned by Python from the CUE and BIN alone.
QString discIdByPython(const QString& cuePath);

}  // namespace suite::test
