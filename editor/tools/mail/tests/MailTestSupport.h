#pragma once
// Reading a built or received message back with an independent parser (Python's email package).
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace mail::test {

// The parsed message as JSON (see parse_mail.py); an empty object when Python is missing.
inline QJsonObject parseMail(const QByteArray& message, const QString& folder) {
  QDir().mkpath(folder);
  const QString file = QDir(folder).filePath("message.eml");
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(message);
  f.close();
  QString out;
  const int rc = suite::test::runTool({"python3", MAIL_TEST_PARSER, file, folder}, &out);
  if (rc != 0) return {};
  return QJsonDocument::fromJson(out.toUtf8()).object();
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace mail::test
