#pragma once
// Each test: its own drive C (the work drive), settings store and program folder.
#include "testsupport/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

class MainTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    savedProgramDir_ = qgetenv("SUITE_PROGRAM_DIR");
  }
  void TearDown() override {
    qputenv("SUITE_PROGRAM_DIR", savedProgramDir_);
    SuiteTest::TearDown();
  }
  // Writes a file (folders made on the way) and returns its path.
  static QString write(const QString& path, const QByteArray& bytes) {
    return suite::test::writeFile(path, bytes);
  }
  static QByteArray read(const QString& path) {
    return suite::test::fileBytes(path);
  }
  static QStringList names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

private:
  QByteArray savedProgramDir_;
};
