// Replays the committed fuzz corpora (small named inputs, findings included) through the entries
// the libFuzzer harnesses use; an entry aborts when a reader's invariant breaks.
#include "fuzz/targets/Readers.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

using Entry = int (*)(const uint8_t*, size_t);

// Runs every file of one corpus folder through one entry, so each test below only pairs a folder
// with a function.
class ReaderCorpusReplay : public suite::test::SuiteTest {
protected:
  void replay(const char* folder, Entry entry) {
    QDir dir(QStringLiteral(READER_FUZZ_CORPUS "/") + folder);
    const QStringList names = dir.entryList(QDir::Files);
    // A missing or empty folder lists no files, and the loop would then pass without testing
    // anything.
    ASSERT_FALSE(names.isEmpty()) << dir.path().toStdString();
    for (const QString& name : names) {
      // Names the input in a failed expectation. A broken invariant aborts the process instead, so
      // this trace is not printed then.
      SCOPED_TRACE(name.toStdString());
      const QByteArray bytes = suite::test::fileBytes(dir.filePath(name));
      // The size is passed along, so zero bytes inside an input do not cut it short.
      EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
  }
};

// Folder names do not always match the entry's name ("genpresets", "discinfo"). A new entry needs
// both a folder with at least one file and a line here.
TEST_F(ReaderCorpusReplay, Decoder) { replay("decoder", readerfuzz::Decoder); }
TEST_F(ReaderCorpusReplay, WavImage) { replay("wavimage", readerfuzz::WavImage); }
TEST_F(ReaderCorpusReplay, GeneratorPresets) { replay("genpresets", readerfuzz::GeneratorPresets); }
TEST_F(ReaderCorpusReplay, EditorSettings) { replay("editorsettings", readerfuzz::EditorSettings); }
TEST_F(ReaderCorpusReplay, EffectPreset) { replay("effectpreset", readerfuzz::EffectPreset); }
TEST_F(ReaderCorpusReplay, SettingsJson) { replay("settingsjson", readerfuzz::SettingsJson); }
TEST_F(ReaderCorpusReplay, Rtf) { replay("rtf", readerfuzz::Rtf); }
TEST_F(ReaderCorpusReplay, Playlist) { replay("playlist", readerfuzz::Playlist); }
TEST_F(ReaderCorpusReplay, PlenvicList) { replay("plenviclist", readerfuzz::PlenvicList); }
TEST_F(ReaderCorpusReplay, PlenvicPresets) { replay("plenvicpresets", readerfuzz::PlenvicPresets); }
TEST_F(ReaderCorpusReplay, DiscInfoReply) { replay("discinfo", readerfuzz::DiscInfoReply); }
TEST_F(ReaderCorpusReplay, Tags) { replay("tags", readerfuzz::Tags); }
TEST_F(ReaderCorpusReplay, CoverPicture) { replay("coverpicture", readerfuzz::CoverPicture); }

}  // namespace
