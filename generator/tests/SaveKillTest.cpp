// The generator's save killed at any point: the target is the complete old file or the complete
// new one, and the next start removes the temporary file (and no file of the user's).
#include "generator/engine/Generator.h"
#include "platform/core/AtomicFile.h"
#include "testsupport/ChildJob.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace morquel;
using namespace suite::test;

namespace {

// The longest sound the window makes: 10 s of formula 2 at 44100 Hz and 16 bits.
QByteArray bigImage() {
  Generator gen;
  gen.state.SampleRate = 44100;
  gen.state.BitsIndex = 1;
  gen.state.FormulaIndex = 2;
  InitWavHeader(gen.header, 44100, 1);
  gen.RenderWave(64, 32, 23000, 300, 10.0f, true);
  return gen.wavImage();
}

const ChildJob saveJob("generator-save", [](const QStringList& args) {
  platform::setAtomicWriteProbe([](const char* stage) { reachPoint(stage); });
  return WriteImageFile(args.value(0), bigImage()) ? 0 : 1;
});

class GeneratorSaveKill : public SuiteTest {};

TEST_F(GeneratorSaveKill, TargetIsAlwaysTheWholeOldOrNewFile) {
  const QByteArray image = bigImage();
  ASSERT_GT(image.size(), 800'000);
  const QString folder = tempPath("out/x").section('/', 0, -2);
  const QString target = folder + "/tone.wav";
  const QByteArray old = "RIFF old file that must survive";
  // A file of the user's that merely looks like a temporary: never removed.
  const QString lookalike = writeFile(folder + "/.tone.wav.part-abc", "mine");

  const struct { const char* point; bool pause; bool oldStays; } kills[] = {
      {"before-write", true, true}, {"before-rename", true, true}, {"before-write", false, false}};
  for (const auto& k : kills) {
    SCOPED_TRACE(std::string(k.point) + (k.pause ? "" : " (kill while writing)"));
    writeFile(target, old);
    const bool killed = killJobAt("generator-save", {target}, k.point, k.pause);
    if (k.pause) {
      EXPECT_TRUE(killed);
    }
    const QByteArray now = fileBytes(target);
    EXPECT_TRUE(now == old || now == image) << now.size();
    if (k.oldStays) {
      EXPECT_EQ(now, old);
    }
    // The next start clears what the killed save left.
    platform::removeStaleTemporaries();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({".tone.wav.part-abc", "tone.wav"}));
  }
  EXPECT_EQ(fileBytes(lookalike), "mine");

  ASSERT_EQ(runJob("generator-save", {target}), 0);
  EXPECT_EQ(fileBytes(target), image);
}

}  // namespace
