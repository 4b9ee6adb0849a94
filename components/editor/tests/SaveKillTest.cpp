// The editor's save killed at any point: the target is the complete old file or the complete new
// one, and the next start removes the temporary file the killed save left.
#include "components/editor/AudioEditor2.h"
#include "platform/core/AtomicFile.h"
#include "testsupport/ChildJob.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace suite::test;

namespace {

// Opens args[0] and saves it as args[1], reporting the points worth a kill.
const ChildJob saveJob("editor-save", [](const QStringList& args) {
  platform::setAtomicWriteProbe([](const char* stage) { reachPoint(stage); });
  AudioEditor2 ed;
  if (ed.Open(args.value(0)) != 0) return 1;
  bool halfway = false;
  QObject::connect(&ed, &AudioEditor2::Progress, [&](int percent) {
    if (percent >= 50 && percent < 100 && !halfway) {
      halfway = true;
      reachPoint("mid-write");
    }
  });
  return ed.Save(args.value(1)) == 0 ? 0 : 1;
});

class EditorSaveKill : public SuiteTest {};

TEST_F(EditorSaveKill, TargetIsAlwaysTheWholeOldOrNewFile) {
  const QString source = tempPath("in/long.wav");
  ASSERT_TRUE(writeWav(source, stereoTones(440, 660, 60.0, 44100)));  // about 10 MB
  const QString folder = tempPath("out/x").section('/', 0, -2);
  const QString target = folder + "/take.wav";
  const QString reference = tempPath("ref/take.wav");
  ASSERT_EQ(runJob("editor-save", {source, reference}), 0);
  const QByteArray fresh = fileBytes(reference);
  ASSERT_GT(fresh.size(), 10'000'000);
  const QByteArray old = "RIFF the old take";

  const struct { const char* point; bool pause; bool oldStays; } kills[] = {
      {"before-write", true, true}, {"mid-write", true, true}, {"before-rename", true, true},
      {"before-write", false, false}};
  for (const auto& k : kills) {
    SCOPED_TRACE(std::string(k.point) + (k.pause ? "" : " (kill while writing)"));
    writeFile(target, old);
    const bool killed = killJobAt("editor-save", {source, target}, k.point, k.pause);
    if (k.pause) {
      EXPECT_TRUE(killed);
    }
    const QByteArray now = fileBytes(target);
    EXPECT_TRUE(now == old || now == fresh) << now.size();
    if (k.oldStays) {
      EXPECT_EQ(now, old);
    }
    platform::removeStaleTemporaries();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"take.wav"});
  }
}

}  // namespace
