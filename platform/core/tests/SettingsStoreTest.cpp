/*
 * Exercises the settings store through its public calls and by reading or damaging the file behind
 * it: name matching, exact round trips, recovery from an unreadable file, a folder that cannot be
 * made, and writers in two processes. The concurrency test starts this same binary twice with a
 * filter that selects only SettingsStoreWriter. The environment gives each child its writer
 * number, and the parent then reads back what both wrote.
 */
#include "platform/core/SettingsStore.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>

using platform::SettingsStore;

class SettingsStoreTest : public suite::test::SuiteTest {};

TEST_F(SettingsStoreTest, NamesCompareCaseInsensitivelyAndKeepTheFirstWritersCase) {
  SettingsStore& s = SettingsStore::instance();
  ASSERT_EQ(s.setValue("SOFTWARE\\App\\Config", "Wav_BitRate", {SettingsStore::String, "16"}), SettingsStore::Status::Ok);
  // Key and name differ from the first write only in case, so this must replace "16" with "8" in
  // the same entry and leave the stored spelling alone.
  ASSERT_EQ(s.setValue("software\\APP\\config", "WAV_BITRATE", {SettingsStore::String, "8"}), SettingsStore::Status::Ok);
  SettingsStore::Value v;
  ASSERT_EQ(s.value("SOFTWARE\\app\\Config", "WAV_BitRate", v), SettingsStore::Status::Ok);
  EXPECT_EQ(v.data, "8");
  QFile f(s.filePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("\"Wav_BitRate\""));
  EXPECT_FALSE(text.contains("WAV_BITRATE"));
  // The file holds each backslash of the key doubled, and the C++ literal doubles it once more.
  EXPECT_TRUE(text.contains("SOFTWARE\\\\App\\\\Config"));
}

TEST_F(SettingsStoreTest, AwkwardValuesRoundTripUnchanged) {
  SettingsStore& s = SettingsStore::instance();
  const QStringList values = {"a\r\nb\nc", "x=y", "[Section]", QString(100000, QChar('z')), "Zażółć ©", ""};
  for (int i = 0; i < values.size(); ++i)
    ASSERT_EQ(s.setValue("SOFTWARE\\T", QString("v%1").arg(i), {SettingsStore::String, values[i]}), SettingsStore::Status::Ok);
  for (int i = 0; i < values.size(); ++i) {
    SettingsStore::Value v;
    ASSERT_EQ(s.value("SOFTWARE\\T", QString("v%1").arg(i), v), SettingsStore::Status::Ok);
    EXPECT_EQ(v.data, values[i]) << i;
  }
}

TEST_F(SettingsStoreTest, StoreFileIsPrivateAndAnUnreadableStoreIsKeptAside) {
  SettingsStore& s = SettingsStore::instance();
  ASSERT_EQ(s.setValue("SOFTWARE\\T", "a", {SettingsStore::String, "1"}), SettingsStore::Status::Ok);
  EXPECT_EQ(QFileInfo(s.filePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

  QFile f(s.filePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("{ this is not a store");
  f.close();
  // The write must succeed although the old content cannot be parsed: the damaged file is moved to
  // a new name and a fresh store takes its place.
  ASSERT_EQ(s.setValue("SOFTWARE\\T", "b", {SettingsStore::String, "2"}), SettingsStore::Status::Ok);
  QStringList aside = QFileInfo(s.filePath()).dir().entryList({"settings.json.unreadable-*"});
  ASSERT_EQ(aside.size(), 1);
  QFile kept(QFileInfo(s.filePath()).dir().filePath(aside.first()));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "{ this is not a store");
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeCreatedIsReportedWithoutAFile) {
  // A plain file stands where the store needs a folder, so creating "sub" beneath it has to fail.
  QString blocker = tempPath("blocker");
  QFile b(blocker);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.close();
  SettingsStore s(blocker + "/sub/settings.json");
  EXPECT_EQ(s.createKey("SOFTWARE\\T"), SettingsStore::Status::CannotOpen);
  EXPECT_FALSE(QFileInfo::exists(blocker + "/sub/settings.json"));
}

// Writers in other processes run this test body through the same binary (see below).
TEST_F(SettingsStoreTest, ConcurrentWritersInTwoProcessesLoseNothing) {
  QString dir = qEnvironmentVariable("SUITE_SETTINGS_DIR");
  const QString self = QCoreApplication::applicationFilePath();
  QList<QProcess*> procs;
  for (int w = 0; w < 2; ++w) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SUITE_SETTINGS_DIR", dir);
    env.insert("SUITE_STORE_WRITER", QString::number(w));
    p->setProcessEnvironment(env);
    p->start(self, {"--gtest_filter=SettingsStoreWriter.*"});
    procs << p;
  }
  // Waiting starts only after both children are running, so that their writes can overlap.
  for (auto* p : procs) {
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0);
    delete p;
  }
  SettingsStore& s = SettingsStore::instance();
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < 40; ++i) {
      SettingsStore::Value v;
      // The writers use separate names, w0_0 to w0_39 and w1_0 to w1_39, under one key. A writer
      // that saved over the other's changes would leave some of the 80 entries missing.
      ASSERT_EQ(s.value("SOFTWARE\\Race", QString("w%1_%2").arg(w).arg(i), v), SettingsStore::Status::Ok);
      EXPECT_EQ(v.data, QString::number(i));
    }
}

TEST(SettingsStoreWriter, WritesItsShare) {
  QString who = qEnvironmentVariable("SUITE_STORE_WRITER");
  // An ordinary run has no writer number and skips. A skipped run also exits with 0, so the parent
  // relies on reading the values back as well as on the exit code.
  if (who.isEmpty()) GTEST_SKIP() << "runs only as a child of the concurrency test";
  SettingsStore& s = SettingsStore::instance();
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(s.setValue("SOFTWARE\\Race", QString("w%1_%2").arg(who).arg(i), {SettingsStore::String, QString::number(i)}),
              SettingsStore::Status::Ok);
}
