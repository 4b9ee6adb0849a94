/*
 * Checks WAV export and raw loading on real files: samples are read back from disk or from the
 * held store and compared with the source, or with what sox made of the same bytes. The fixture's
 * control runs in synchronous mode, so a call's return code, files and events can be checked on
 * the very next line. Failures are checked from two sides, by the returned code and by what must
 * stay as it was, such as the old file, the folder's listing or the held sound.
 */
#include "components/soundeditor/tests/SoundEditorFixture.h"

#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace suite::test;
using namespace soundeditor;

namespace {

using SoundEditorFormatsTest = SoundEditorFixture;

TEST_F(SoundEditorFormatsTest, UnprocessedWavExportIsSampleExactAndResamplingKeepsDurationAndPitch) {
  const Sound source = stereoTones(440, 660, 2.0, 44100);
  ASSERT_EQ(ed.LoadSound(wavOf(source, "src.wav")), 0);
  QStringList events;
  ed.ExportStart = [&] { events << "Start"; };
  ed.ExportPerc = [&](int p) { events << QString::number(p); };
  ed.ExportDone = [&](int r) { events << QString("Done %1").arg(r); };
  ed.EncodeFormats().FormatKind = audio::KindWav;
  ed.EncodeFormats().WAV.EncodeMode = 1;
  const QString out = tempPath("out/exact.wav");
  ASSERT_EQ(ed.ExportToFile(44100, 2, 0, 0, -1, out), 0);
  // The export is compared with the source file, not with `source`: writing 16-bit samples has
  // already rounded the floats, so only the two files can match exactly.
  EXPECT_EQ(readWav(out).samples, readWav(tempPath("src.wav")).samples);
  EXPECT_EQ(events.first(), "Start");
  EXPECT_EQ(events.last(), "Done 1");
  // Last but one, because ExportDone adds its entry after the final percentage.
  EXPECT_EQ(events[events.size() - 2], "100");

  ASSERT_EQ(ed.LoadSound(wavOf(sine(1000, 2.0, 48000, 2), "48k.wav")), 0);
  const QString low = tempPath("out/low.wav");
  // The end lies far past the 96000 frames held and is cut to the sound's end: 2 s at 48000 Hz
  // become 44100 frames at 22050 Hz.
  ASSERT_EQ(ed.ExportToFile(22050, 1, 0, 0, 999999999, low), 0);
  const Sound s = readWav(low);
  EXPECT_EQ(s.rate, 22050);
  EXPECT_EQ(s.channels, 1);
  EXPECT_NEAR(s.frames(), 44100, 1);
  // Samples merely relabelled with the new rate would put the tone near 459 Hz (1000 * 22050 /
  // 48000).
  EXPECT_NEAR(dominantFrequency(s.samples, 22050), 1000, 1);
  EXPECT_EQ(ed.SoundLength(), 96000);  // the held sound never changes
  EXPECT_EQ(ed.SampleRate(), 48000);
}

TEST_F(SoundEditorFormatsTest, FailedExportsLeaveTheOldFileAndNoPartialFile) {
  ASSERT_EQ(ed.LoadSound(wavOf(sine(440, 1.0), "src.wav")), 0);
  int done = -1;
  ed.ExportDone = [&](int r) { done = r; };
  // Into a folder that does not exist: its code, ExportDone(0).
  EXPECT_EQ(ed.ExportToFile(44100, 1, 0, 0, -1, tempPath("out") + "/missing/x.wav"), ErrWriteFailed);
  EXPECT_EQ(done, 0);

  // Over an existing file: replaced whole, its permissions kept.
  const QString target = writeFile(tempPath("out/old.wav"), "old bytes");
  ::chmod(QFile::encodeName(target).constData(), 0640);
  ASSERT_EQ(ed.ExportToFile(44100, 1, 0, 0, -1, target), 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(readWav(target).frames(), 44100);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
  // The mask drops the file-type bits that st_mode carries beside the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  if (::geteuid() != 0) {  // root writes into read-only folders
    // The folder is made read-only, not the file, so no new file can be created or renamed beside
    // keep.wav.
    const QString ro = tempPath("ro");
    writeFile(ro + "/keep.wav", "keep");
    ::chmod(QFile::encodeName(ro).constData(), 0555);
    EXPECT_EQ(ed.ExportToFile(44100, 1, 0, 0, -1, ro + "/keep.wav"), ErrWriteFailed);
    EXPECT_EQ(fileBytes(ro + "/keep.wav"), "keep");
    ::chmod(QFile::encodeName(ro).constData(), 0755);
  }
  // Nothing of the failures was left behind.
  EXPECT_EQ(QDir(tempPath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.wav"});

  // Bad arguments: the code, no events.
  done = -1;
  EXPECT_EQ(ed.ExportToFile(0, 1, 0, 0, -1, target), ErrInvalidArgument);
  EXPECT_EQ(ed.ExportToFile(44100, 3, 0, 0, -1, target), ErrInvalidArgument);
  // A range from 500 to 500 holds no frames and is refused, while the end of -1 used above means
  // the sound's end.
  EXPECT_EQ(ed.ExportToFile(44100, 1, 0, 500, 500, target), ErrInvalidArgument);
  ed.EncodeFormats().FormatKind = audio::KindAcm;
  EXPECT_EQ(ed.ExportToFile(44100, 1, 0, 0, -1, target), ErrUnsupported);
  EXPECT_EQ(done, -1);
  EXPECT_EQ(readWav(target).frames(), 44100);
}

TEST_F(SoundEditorFormatsTest, RawLoadsMatchSoxAndVoxHasItsDuration) {
  if (!haveTool("sox")) GTEST_SKIP() << "sox missing";
  const QString wav = wavOf(stereoTones(440, 880, 1.0, 44100), "src.wav");
  const QString raw = tempPath("be.raw");
  ASSERT_EQ(runTool({"sox", wav, "-t", "raw", "-e", "signed", "-b", "16", "-B", raw}), 0);
  const QString back = tempPath("back.wav");
  // sox reads the headerless bytes back itself, so the expected samples do not depend on the
  // editor's own reader.
  ASSERT_EQ(runTool({"sox", "-t", "raw", "-r", "44100", "-c", "2", "-e", "signed", "-b", "16", "-B", raw, back}), 0);
  ASSERT_EQ(ed.LoadRawFile(raw, audio::RawPcm16, 1, 44100, 2), 0);
  EXPECT_EQ(samplesOf(), readWav(back).samples);
  EXPECT_EQ(ed.SampleRate(), 44100);

  // The same bytes from memory, with a partial frame at the end.
  QByteArray bytes = fileBytes(raw) + QByteArray("\x01\x02\x03", 3);
  // A 16-bit stereo frame takes 4 bytes, so the 3 extra bytes complete none and must add no
  // sample.
  ASSERT_EQ(ed.LoadRawFromMemory(bytes.constData(), bytes.size(), audio::RawPcm16, 1, 44100, 2), 0);
  EXPECT_EQ(samplesOf(), readWav(back).samples);

  const QString vox = tempPath("a.vox");
  ASSERT_EQ(runTool({"sox", wav, "-r", "6000", "-c", "1", "-t", "vox", vox}), 0);
  ASSERT_EQ(ed.LoadRawFile(vox, audio::RawVox, 0, 6000, 1), 0);
  // VOX stores 4 bits a sample and no header, so the length follows from the byte count: 1 s at
  // 6000 Hz is about 3000 bytes, or 6000 frames.
  EXPECT_NEAR(ed.SoundLength(), 6000, 2);
  EXPECT_EQ(ed.SampleRate(), 6000);

  for (auto [mode, rate, channels] : {std::tuple{-1, 8000, 1}, std::tuple{9, 8000, 1}, std::tuple{2, 0, 1},
                                      std::tuple{2, 8000, 3}, std::tuple{int(audio::RawVox), 8000, 2}}) {
    SCOPED_TRACE(QString("%1 %2 %3").arg(mode).arg(rate).arg(channels).toStdString());
    EXPECT_EQ(ed.LoadRawFile(raw, mode, 0, rate, channels), ErrInvalidArgument);
    EXPECT_EQ(ed.LoadRawFromMemory(bytes.constData(), bytes.size(), mode, 0, rate, channels), ErrInvalidArgument);
  }
  // Still the VOX sound: the refused loads did not replace or close it.
  EXPECT_EQ(ed.SoundLength(), 6000);
  EXPECT_EQ(ed.LoadRawFile(tempPath("none.raw"), 2, 0, 8000, 1), ErrFileMissing);
}

}  // namespace
