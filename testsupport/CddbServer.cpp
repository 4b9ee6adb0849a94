/*
 * Runs a Python script as a server process and deals with it through files in one folder: the
 * rules it answers by, the log of requests it got, and a port file that tells where it listens.
 * The constructor writes an empty rule set, so the rules file is there before the process starts.
 * The addresses hold a usable port only after start has returned true.
 */
#include "testsupport/CddbServer.h"

#include "testsupport/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace suite::test {

namespace {
QString script() {
  return QStringLiteral(SUITE_SOURCE_DIR "/testsupport/cddb_server.py");
}
}  // namespace

CddbServer::CddbServer(const QString& folder) : folder_(folder) {
  QDir().mkpath(folder_);
  setRules({});
}

CddbServer::~CddbServer() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

bool CddbServer::start(int lifetimeSeconds) {
  const QString portFile = folder_ + "/port";
  // A port file left from an earlier start would end the wait below at once, with the old port.
  QFile::remove(portFile);
  process_.start("python3", {script(), "serve", folder_ + "/rules.json", folder_ + "/log.jsonl", portFile,
                             QString::number(lifetimeSeconds)});
  if (!process_.waitForStarted(10000)) return false;
  // The port file appears once the socket listens.
  QDeadlineTimer deadline(20000);
  while (!QFile::exists(portFile) && !deadline.hasExpired() && process_.state() == QProcess::Running)
    process_.waitForReadyRead(50);
  // Text that is no number reads as port 0, which is what makes start fail.
  port_ = QString::fromUtf8(fileBytes(portFile)).toInt();
  return port_ > 0;
}

QString CddbServer::root() const {
  return QString("http://127.0.0.1:%1").arg(port_);
}

QString CddbServer::address() const {
  return root() + "/cddb.cgi";
}

void CddbServer::setRules(const QJsonArray& rules) {
  // The rules are written under another name first, so the server does not read half of them.
  // QFile::rename will not replace an existing file, hence the remove before it.
  QFile f(folder_ + "/rules.json.tmp");
  f.open(QIODevice::WriteOnly);
  f.write(QJsonDocument(rules).toJson());
  f.close();
  QFile::remove(folder_ + "/rules.json");
  f.rename(folder_ + "/rules.json");
}

QJsonObject CddbServer::rule(const QString& match, const QString& body, int status) {
  return QJsonObject{{"match", match}, {"body", body}, {"status", status}};
}

QStringList CddbServer::requests() const {
  QStringList out;
  QFile f(folder_ + "/log.jsonl");
  // No log yet counts as no requests.
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object()["decoded"].toString();
  return out;
}

QString discIdByPython(const QString& cuePath) {
  QString out;
  runTool({"python3", script(), "discid", cuePath}, &out);
  return out.trimmed();
}

}  // namespace suite::test
