// Replays the committed fuzz corpus (named malformed files) through the same entries the
// libFuzzer harnesses use; each entry aborts when an engine invariant breaks.
#include "editor/tools/fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using Entry = int (*)(const uint8_t*, size_t);

void replay(const char* folder, Entry entry) {
  QDir dir(QStringLiteral(ID3_FUZZ_CORPUS "/") + folder);
  const QStringList names = dir.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty()) << dir.path().toStdString();
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
  }
}

TEST(ID3CorpusReplay, ID3v1) { replay("id3v1", id3fuzz::FuzzID3v1); }
TEST(ID3CorpusReplay, ID3v2) { replay("id3v2", id3fuzz::FuzzID3v2); }
TEST(ID3CorpusReplay, Mpeg) { replay("mpeg", id3fuzz::FuzzMpeg); }

}  // namespace
