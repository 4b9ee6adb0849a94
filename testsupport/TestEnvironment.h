#pragma once
// Base fixture: every test runs with its own settings store, drive map (C -> a temporary folder),
// scratch folder and temporary folder, so tests never touch the user's files or each other's.
#include <gtest/gtest.h>
#include <QString>
#include <memory>

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
  *os << " }";
}

namespace suite::test {

class SuiteTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Root of the temporary area of this test.
  QString tempDir() const;
  // A path inside it (folders created on the way).
  QString tempPath(const QString& relative) const;
  // The directory drive C maps to in this test.
  QString driveC() const;
  // Maps another drive letter to a fresh folder and returns it.
  QString mapDrive(QChar letter);

private:
  std::unique_ptr<QTemporaryDir> dir_;
};

// The bytes of a file, or "<missing>" when it cannot be read (so a comparison shows why).
QByteArray fileBytes(const QString& path);
// Writes a file, making its folders on the way; returns the path.
QString writeFile(const QString& path, const QByteArray& bytes);

// A folder no file can be created in: `folder` made read-only, or "/proc" when the tests run as
// root (whom permissions do not stop). Call restoreWritable(folder) before the test ends.
QString unwritableFolder(const QString& folder);
void restoreWritable(const QString& folder);

// Runs a command (argument vector, no shell) and returns its exit code; output into *out if given.
int runTool(const QStringList& argv, QString* out = nullptr);
// True when a tool is on PATH (tests that need an oracle skip without it).
bool haveTool(const QString& name);

// Lets queued events through (work finishing on other threads posts them) until `done` holds or
// `ms` pass; `each` runs after every round (a control's pending events, say). Waits for events
// between rounds instead of spinning, so parallel tests keep the processor.
bool processEventsUntil(const std::function<bool()>& done, int ms = 20000, const std::function<void()>& each = {});

}  // namespace suite::test
