/*
 * Opens, converts and saves real files with AudioEditor2 and checks the results, its selection
 * rules, its work file and its events. Tones made in memory are written or encoded into the test's
 * temporary folder. Results are read back through the editor, readWav, ffmpeg or ffprobe, so saved
 * files are not judged by the editor's own decoder alone. Samples that are only moved must match
 * exactly, while lossy codecs, resampling and 16-bit rounding get a tolerance. Tests that rely on
 * an external tool are skipped where it is missing.
 */
#include "components/editor/AudioEditor2.h"
#include "components/audio/tests/InPlace.h"

#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cmath>

using namespace suite::test;

namespace {

constexpr double kPcmTolerance = 1.5 / 32768;  // 16-bit storage and one rounding

// ffprobe prints one key=value line for each entry, and the text is split at the first equals
// sign. If the tool fails, the map stays empty and a lookup gives an empty string, or 0 as a
// number, so the caller's comparison fails.
QMap<QString, QString> probe(const QString& path) {
  QString out;
  runTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels,bit_rate",
           "-of", "default=nw=1", path},
          &out);
  QMap<QString, QString> m;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) m[line.section('=', 0, 0)] = line.section('=', 1);
  return m;
}

std::vector<float> documentSamples(AudioEditor2& ed) {
  auto& doc = ed.document();
  std::vector<float> v(size_t(doc.frames() * doc.channels()));
  doc.read(0, doc.frames(), v.data());
  return v;
}

// Vectors of different length give 1e9, far above any tolerance used here, so a wrong length fails
// the same check as wrong samples.
double maxDiff(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return 1e9;
  double m = 0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, double(std::fabs(a[i] - b[i])));
  return m;
}

// Records the events of one editor.
struct Events {
  // The connected lambdas hold this object's address, so it must not be copied or moved, and it
  // counts only what is raised after it was made.
  explicit Events(AudioEditor2& ed) {
    QObject::connect(&ed, &AudioEditor2::Progress, [this](int p) { progress.push_back(p); });
    QObject::connect(&ed, &AudioEditor2::Modified, [this] { ++modified; });
    QObject::connect(&ed, &AudioEditor2::SelectionChanged, [this] { ++selection; });
  }
  void clear() {
    progress.clear();
    modified = selection = 0;
  }
  // A long call must report 100 exactly once, so the tests expect 1 here for each call.
  int hundreds() const { return int(std::count(progress.begin(), progress.end(), 100)); }
  std::vector<int> progress;
  int modified = 0, selection = 0;
};

class AudioEditor2Test : public SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    work = tempPath("work");
    QDir().mkpath(work);
  }
  // Uses EXPECT because an ASSERT can only return from a void function. After a failed write the
  // path is still returned, and the caller's Open then fails too.
  QString wavOf(const Sound& s, const QString& name) {
    QString p = tempPath(name);
    EXPECT_TRUE(writeWav(p, s));
    return p;
  }
  // Given to setTempDirectory so that work files land in the test's own folder instead of the
  // system's temporary one, where WorkFile starts.
  QString work;
};

TEST_F(AudioEditor2Test, OpensEveryInputFormatExactly) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  struct Case {
    const char* name;
    QStringList args;
    int channels;
  } cases[] = {
      {"a.mp3", {"-c:a", "libmp3lame"}, 2},   {"a.mp2", {"-c:a", "mp2"}, 1},
      {"a.ogg", {"-c:a", "libvorbis"}, 2},    {"a.wma", {"-c:a", "wmav2"}, 2},
      {"a.m4a", {"-c:a", "aac"}, 2},          {"a.aiff", {}, 2},
      {"a.flac", {}, 1},                      {"a.au", {}, 2},
      {"a.wav", {"-c:a", "pcm_s24le"}, 2},    {"b.wav", {"-c:a", "pcm_f32le"}, 1},
      {"c.wav", {"-c:a", "pcm_u8"}, 1},
  };
  // One editor opens all the files in turn, so rate and channel count must be replaced each time,
  // not carried over from the file before.
  AudioEditor2 ed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sound s = c.channels == 2 ? stereoTones(300, 500, 1.5, 32000) : sine(300, 1.5, 32000);
    QString path = tempPath(c.name);
    ASSERT_TRUE(encodeWithFfmpeg(s, path, c.args));
    ASSERT_EQ(ed.Open(path), 0);
    EXPECT_EQ(ed.LastError(), 0);
    // Compared with ffmpeg's own decoding, not with the 48000 source frames, because lossy codecs
    // may add padding.
    EXPECT_EQ(ed.Position().TotalSamples(), decodeWithFfmpeg(path).frames());
    EXPECT_EQ(ed.FileInfo().SampleRate(), 32000);
    EXPECT_EQ(ed.FileInfo().Channels(), c.channels);
    EXPECT_EQ(ed.ChannelSelection().Count(), c.channels);
  }
  // Despite their names both functions work in milliseconds. At 32000 Hz one millisecond is 32
  // frames, so the round trip is exact, and 48000 / 32 = 1500. An hour lies far past the end of
  // this document, so the conversion is not clamped to its length.
  for (int64_t ms : {0, 1, 999, 1500, 3600000}) EXPECT_EQ(ed.Position().SamplesToSec(ed.Position().SecToSamples(ms)), ms);
  EXPECT_EQ(ed.Position().SamplesToSec(48000), 1500);
  EXPECT_EQ(ed.Position().SecToSamples(250), 8000);
}

TEST_F(AudioEditor2Test, BadFilesGiveCodesAndKeepTheDocument) {
  AudioEditor2 ed;
  Sound s = sine(440, 0.5, 22050);
  ASSERT_EQ(ed.Open(wavOf(s, "good.wav")), 0);
  const std::vector<float> before = documentSamples(ed);

  QString text = tempPath("list.mp3");
  QFile t(text);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write(QByteArray("eggs, milk, bread\n").repeated(300));
  t.close();
  QString empty = tempPath("empty.wav");
  QFile(empty).open(QIODevice::WriteOnly);
  QString cut = tempPath("cut.wav");
  QFile::copy(tempPath("good.wav"), cut);
  // 40 bytes is less than the 44 that the header of a plain PCM WAV takes, so the file breaks off
  // before any sound.
  QFile(cut).resize(40);

  // Plain text under an .mp3 name has its own code, -13. Missing, empty and cut files must fail
  // with a different negative code.
  EXPECT_EQ(ed.Open(text), -13);
  EXPECT_EQ(ed.LastError(), -13);
  for (const QString& bad : {tempPath("none.wav"), empty, cut}) {
    SCOPED_TRACE(bad.toStdString());
    int rc = ed.Open(bad);
    EXPECT_LT(rc, 0);
    EXPECT_NE(rc, -13);
  }
  // A failed Open must leave the earlier document in place, so loading has to succeed before
  // anything is replaced.
  EXPECT_EQ(ed.Position().TotalSamples(), s.frames());
  EXPECT_EQ(documentSamples(ed), before);
}

TEST_F(AudioEditor2Test, SavesEveryOutputFormatWholeAndSelected) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  AudioEditor2 ed;
  ASSERT_EQ(ed.Open(wavOf(stereoTones(440, 880, 2.0, 44100), "src.wav")), 0);
  // Format 0 lets the ending of the name decide, in any letter case, while byformat.bin gets MP3
  // only through its number 2. A kbps of 0 leaves the bit rate unchecked, and an empty codec marks
  // the headerless VOX case. A rate MP3 does not have is moved to a near one: 11000 is saved as
  // 11025.
  struct Case {
    QString name;
    std::function<void(EditorSaveFormat&)> set;
    int format;
    QString codec;
    int rate, channels, kbps;
  } cases[] = {
      {"w16.wav", [](auto& f) { f.SetWavFormat(22050, 1, 16); }, 0, "pcm_s16le", 22050, 1, 0},
      {"w8.WAV", [](auto& f) { f.SetWavFormat(44100, 2, 8); }, 0, "pcm_u8", 44100, 2, 0},
      {"m.mp3", [](auto& f) { f.SetMp3Format(44100, 192, 2); }, 0, "mp3", 44100, 2, 192},
      {"settings.Mp3", [](auto& f) {
         Mp3Settings m;
         m.setSampleRate(22050);
         m.setChannels(1);
         f.UseMp3Settings(m);  // its default bit rate
       }, 0, "mp3", 22050, 1, 128},
      {"odd-rate.mp3", [](auto& f) { f.SetMp3Format(11000, 64, 1); }, 0, "mp3", 11025, 1, 64},
      {"byformat.bin", [](auto& f) { f.SetMp3Format(44100, 128, 2); }, 2, "mp3", 44100, 2, 128},
      {"m.mp2", [](auto& f) { f.SetMp3Format(44100, 128, 2); }, 0, "mp2", 44100, 2, 128},
      {"o.ogg", [](auto& f) { f.SetOggFormat(44100, 1, 128, 128, 128, 0); }, 0, "vorbis", 44100, 1, 0},
      {"p24.wma", [](auto& f) { f.SetWmaProfile(24); }, 11, "wmav2", 44100, 2, 0},
      {"p17.wma", [](auto& f) { f.SetWmaProfile(17); }, 0, "wmav2", 16000, 1, 0},
      {"v.vox", [](auto& f) { f.SetVoxFormat(8000); }, 0, "", 8000, 1, 0},
  };
  for (const Case& c : cases) {
    for (bool selected : {false, true}) {
      SCOPED_TRACE((c.name + (selected ? " selection" : " whole")).toStdString());
      // Switched off first, so the selection from the round before cannot leak into a whole-file
      // save.
      ed.Position().setSelected(false);
      if (selected) {
        ed.Position().setStartSelect(22050);
        ed.Position().setSelected(true);
        ed.Position().setEndSelect(66150);  // one second
      }
      c.set(ed.SaveFormat());
      // The accented letter and the space take every format through a name that is not plain
      // ASCII.
      QString path = tempPath(QString::fromUtf8("out/é ") + (selected ? "sel-" : "") + c.name);
      ASSERT_EQ(ed.Save(path, selected, c.format), 0);
      const double seconds = selected ? 1.0 : 2.0;
      if (c.codec.isEmpty()) {  // VOX has no header: reopen it at its rate
        AudioEditor2 other;
        // Without a header the file cannot tell its rate, so it must be set before Open, and the
        // format is passed explicitly.
        other.SaveFormat().SetVoxFormat(c.rate);
        ASSERT_EQ(other.Open(path, AudioEditor2::FormatVox), 0);
        EXPECT_EQ(other.FileInfo().SampleRate(), c.rate);
        EXPECT_NEAR(other.Position().TotalSamples(), seconds * c.rate, 2);
        continue;
      }
      auto info = probe(path);
      EXPECT_EQ(info["codec_name"], c.codec);
      EXPECT_EQ(info["sample_rate"].toInt(), c.rate);
      EXPECT_EQ(info["channels"].toInt(), c.channels);
      if (c.kbps) EXPECT_EQ(info["bit_rate"].toInt(), c.kbps * 1000);
      // Decoded, not the header's estimate (low-rate MP3 headers overstate it).
      EXPECT_NEAR(decodeWithFfmpeg(path).seconds(), seconds, 0.08);
    }
  }
  // Hidden files are listed too, since a leftover whose name starts with a dot would otherwise go
  // unseen.
  EXPECT_TRUE(QDir(tempPath("out")).entryList(QStringList{"*part*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A WAV in the document's own format is read where it lies; saving over that very file (the
// save writes a new file and renames it over) must leave every version of the document whole.
TEST_F(AudioEditor2Test, SavingOverTheFileTheDocumentReadsKeepsEveryVersion) {
  AudioEditor2 ed;
  ed.setTempDirectory(work);
  const QString path = wavOf(stereoTones(300, 500, 5.0, 44100), "same.wav");
  ASSERT_EQ(ed.Open(path), 0);
  if (audio::test::readsInPlaceIn(QFileInfo(path).absolutePath()))
    EXPECT_EQ(ed.document().poolBytes(), 0) << "read in place";
  // Taken before the first save, as the reference for both the save and the Undo at the end.
  const std::vector<float> opened = documentSamples(ed);
  ASSERT_EQ(ed.Save(path), 0);
  EXPECT_EQ(documentSamples(ed), opened);
  ed.Position().setStartSelect(44100);
  ed.Position().setSelected(true);
  ed.Position().setEndSelect(3 * 44100);
  ASSERT_EQ(ed.DeleteSelect(), 0);
  const std::vector<float> cut = documentSamples(ed);
  ASSERT_EQ(ed.Save(path), 0);
  // Exact equality holds because the source is already 16-bit: deleting seconds 1 to 3 only moves
  // samples and rounds nothing again.
  EXPECT_EQ(readWav(path).samples, cut);
  // The file under this name no longer has the deleted two seconds, so Undo works only if the
  // document still reaches the old data. On POSIX systems a file that was renamed over lives on
  // while it is open or mapped.
  ASSERT_TRUE(ed.Undo());
  EXPECT_EQ(documentSamples(ed), opened);
}

TEST_F(AudioEditor2Test, SavesToImpossibleTargetsFail) {
  AudioEditor2 ed;
  ASSERT_EQ(ed.Open(wavOf(sine(440, 0.5), "a.wav")), 0);
  EXPECT_EQ(ed.Save(tempPath("missing") + "/x/y.wav"), audio::WriteFailed);
  EXPECT_EQ(ed.Save(tempPath("a.wav") + "/y.wav"), audio::WriteFailed);  // the "folder" is a file
  QDir().mkpath(tempPath("adir.wav"));
  // A file cannot be renamed over a folder, so this fails even though the parent folder is
  // writable.
  EXPECT_EQ(ed.Save(tempPath("adir.wav")), audio::WriteFailed);
  EXPECT_EQ(ed.Save(tempPath("x.xyz")), audio::Unsupported);
  // An explicit format number wins over the name: 77 is refused although .wav alone would have
  // worked.
  EXPECT_EQ(ed.Save(tempPath("x.wav"), false, 77), audio::Unsupported);
}

TEST_F(AudioEditor2Test, ReadOnlyFolderLeavesTheOldFileAlone) {
  AudioEditor2 ed;
  ASSERT_EQ(ed.Open(wavOf(sine(440, 0.5), "a.wav")), 0);
  QString ro = tempPath("ro");
  QDir().mkpath(ro);
  QString existing = ro + "/keep.wav";
  ASSERT_TRUE(writeWav(existing, sine(220, 0.25)));
  // Only the folder loses its write right; keep.wav itself stays writable. Save must therefore
  // report the failure and not fall back to writing into the old file directly.
  QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  if (QFileInfo(ro).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
  EXPECT_EQ(ed.Save(existing), audio::WriteFailed);
  // The right to write is given back so that the folder can be emptied and removed later.
  QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(readWav(existing).frames(), sine(220, 0.25).frames());
}

TEST_F(AudioEditor2Test, EmptyDocumentSavesAValidEmptyWav) {
  AudioEditor2 ed;
  ed.New(22050, 1);
  EXPECT_EQ(ed.Position().TotalSamples(), 0);
  EXPECT_EQ(ed.FileInfo().SampleRate(), 22050);
  QString path = tempPath("empty.wav");
  ASSERT_EQ(ed.Save(path), 0);
  AudioEditor2 other;
  // A WAV with a header and no frames is a valid document, unlike the zero-byte file that Open
  // refuses.
  EXPECT_EQ(other.Open(path), 0);
  EXPECT_EQ(other.Position().TotalSamples(), 0);
  EXPECT_EQ(other.FileInfo().SampleRate(), 22050);
}

TEST_F(AudioEditor2Test, WorkFileIsTheDocumentAndSurvivesBeingMovedAway) {
  AudioEditor2 ed;
  ed.setTempDirectory(work + "/");
  Sound s = stereoTones(440, 660, 1.0, 44100);
  ASSERT_EQ(ed.Open(wavOf(s, "doc.wav")), 0);
  // Returns the path of the work file, not of a folder, and writes the file first when it is
  // missing or out of date.
  const QString p = ed.TempDirectory();
  ASSERT_TRUE(p.endsWith(".tmp"));
  EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(work).absoluteFilePath());
  EXPECT_LE(maxDiff(readWav(p).samples, s.samples), kPcmTolerance);
  EXPECT_EQ(ed.TempDirectory(), p);

  // The player's way: P -> P.wav, purge of *.wav meanwhile, edits, save, rename back.
  ASSERT_TRUE(QFile::rename(p, p + ".wav"));
  // The document changes while its work file is away under the other name, which works only
  // because the document never reads that file.
  ASSERT_EQ(ed.ConvertFormat(44100, 1), 0);
  for (const QString& f : QDir(work).entryList({"*.wav"}, QDir::Files)) QFile::remove(work + "/" + f);
  ASSERT_EQ(ed.Save(tempPath("edited.wav")), 0);
  QFile::rename(p + ".wav", p);  // gone already: nothing to rename back

  Sound edited = readWav(tempPath("edited.wav"));
  EXPECT_EQ(edited.channels, 1);
  EXPECT_EQ(edited.frames(), s.frames());
  // P is gone and the revision has moved on, so WorkFile writes a new file under the same name.
  const QString p2 = ed.TempDirectory();
  EXPECT_LE(maxDiff(readWav(p2).samples, edited.samples), kPcmTolerance);

  // A stale copy renamed back over P is noticed and replaced.
  ASSERT_TRUE(QFile::copy(tempPath("doc.wav"), p2 + ".wav"));
  // QFile::rename does not overwrite, so P has to go first. The copy was made while P still
  // existed and so has another inode; that is how WorkFile notices the exchange although the
  // document's revision is unchanged.
  QFile::remove(p2);
  ASSERT_TRUE(QFile::rename(p2 + ".wav", p2));
  // doc.wav is stereo and the document is mono by now, so one channel proves that the file was
  // written again.
  EXPECT_EQ(readWav(ed.TempDirectory()).channels, 1);

  // A new work folder keeps the document.
  QString other = tempPath("other");
  // WorkFile deletes its file in the old folder and keeps the file name; the next request writes
  // it in the new place.
  ed.setTempDirectory(other);
  EXPECT_EQ(ed.Position().TotalSamples(), s.frames());
  EXPECT_TRUE(ed.TempDirectory().startsWith(other));
  EXPECT_LE(maxDiff(readWav(ed.TempDirectory()).samples, edited.samples), kPcmTolerance);
}

TEST_F(AudioEditor2Test, WorkFolderGivenAsDrivePathAndSavingOverTheWorkFile) {
  AudioEditor2 ed;
  ed.setTempDirectory("C:\\Quorvel_PRO\\");
  Sound s = sine(440, 0.5);
  ASSERT_EQ(ed.Open(wavOf(s, "a.wav")), 0);
  const QString p = ed.TempDirectory();
  EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(driveC() + "/Quorvel_PRO").absoluteFilePath());
  // Saving a selection over the work file: the next read gives the whole document again.
  ed.Position().setSelected(true);
  // The start stays at the cursor, which is 0 after Open, so the selection is 100 frames long.
  ed.Position().setEndSelect(100);
  EXPECT_EQ(ed.Save(p, true), audio::Unsupported);  // ".tmp" is no sound format
  ASSERT_EQ(ed.Save(p, true, AudioEditor2::FormatWav), 0);
  EXPECT_EQ(readWav(p).frames(), 100);
  // The save put a different file under P. WorkFile must not take it for its own, or readers would
  // get 100 frames instead of 22050.
  EXPECT_EQ(readWav(ed.TempDirectory()).frames(), s.frames());
}

TEST_F(AudioEditor2Test, SelectionIsClampedAndFollowsTheCursor) {
  AudioEditor2 ed;
  ASSERT_EQ(ed.Open(wavOf(sine(440, 1.0, 10000), "a.wav")), 0);
  Events ev(ed);
  auto& pos = ed.Position();
  pos.setCurrentPosition(1234);
  EXPECT_FALSE(pos.Selected());
  EXPECT_EQ(pos.StartSelect(), 1234);
  EXPECT_EQ(pos.EndSelect(), 1234);
  // With nothing selected, start and end are both the cursor, so setting the end moves the cursor
  // to 10000.
  pos.setEndSelect(pos.TotalSamples());
  EXPECT_EQ(pos.CurrentPosition(), 10000);

  pos.setSelected(true);
  // Out-of-range values are clamped, not refused: -50 becomes 0 and 999999 becomes the length,
  // 10000.
  pos.setStartSelect(-50);
  pos.setEndSelect(999999);
  EXPECT_TRUE(pos.Selected());
  EXPECT_EQ(pos.StartSelect(), 0);
  EXPECT_EQ(pos.EndSelect(), 10000);
  pos.setStartSelect(8000);
  pos.setEndSelect(3000);  // reversed
  EXPECT_EQ(pos.StartSelect(), 3000);
  EXPECT_EQ(pos.EndSelect(), 8000);
  pos.setSelected(false);
  EXPECT_EQ(pos.EndSelect(), pos.CurrentPosition());
  // Only a lower bound, so a call that raises more than one event does not break the test.
  EXPECT_GE(ev.selection, 5);
  ev.clear();
  pos.setCurrentPosition(pos.CurrentPosition());
  EXPECT_EQ(ev.selection, 0);  // no move, no event
}

TEST_F(AudioEditor2Test, LongCallsReportProgressOnceTo100AndRefuseReentry) {
  AudioEditor2 ed;
  Sound s = stereoTones(440, 660, 5.0);
  QString path = wavOf(s, "a.wav");
  Events ev(ed);
  ASSERT_EQ(ed.Open(path), 0);
  EXPECT_EQ(ev.hundreds(), 1);
  EXPECT_EQ(ev.progress.back(), 100);
  EXPECT_EQ(ev.modified, 0);  // a fresh document is no change

  ev.clear();
  int inner = 0, innerOpen = 0;
  auto conn = QObject::connect(&ed, &AudioEditor2::Progress, [&](int p) {
    // Runs inside the outer ConvertFormat, as p below 100 means it has not finished. Once inner
    // holds the Busy code the handler does not try again. If no progress below 100 were reported,
    // inner would stay 0 and the check for Busy would fail.
    if (p < 100 && !inner) {
      inner = ed.ConvertFormat(22050, 2);
      innerOpen = ed.Open(path);
    }
  });
  ASSERT_EQ(ed.ConvertFormat(44100, 1), 0);
  QObject::disconnect(conn);
  EXPECT_EQ(inner, audio::Busy);
  EXPECT_EQ(innerOpen, audio::Busy);
  EXPECT_EQ(ev.hundreds(), 1);
  EXPECT_EQ(ev.modified, 1);
  // These are the outer call's values; the refused inner call asked for 22050 Hz and two channels.
  EXPECT_EQ(ed.FileInfo().Channels(), 1);
  EXPECT_EQ(ed.FileInfo().SampleRate(), 44100);

  ev.clear();
  ASSERT_EQ(ed.Save(tempPath("b.mp3")), 0);
  EXPECT_EQ(ev.hundreds(), 1);
  EXPECT_EQ(ev.modified, 0);
}

TEST_F(AudioEditor2Test, ConvertFormatAveragesAndDuplicates) {
  AudioEditor2 ed;
  Sound s = stereoTones(500, 1500, 1.0, 16000);
  ASSERT_EQ(ed.Open(wavOf(s, "a.wav")), 0);
  ASSERT_EQ(ed.ConvertFormat(16000, 1), 0);
  std::vector<float> mono = documentSamples(ed);
  ASSERT_EQ(int64_t(mono.size()), s.frames());
  // Each tone is in one channel only, so averaging the two channels halves it, from 0.5 to 0.25.
  EXPECT_NEAR(toneAmplitude(mono, 16000, 500), 0.25, 0.01);
  EXPECT_NEAR(toneAmplitude(mono, 16000, 1500), 0.25, 0.01);
  ASSERT_EQ(ed.ConvertFormat(8000, 2), 0);
  std::vector<float> st = documentSamples(ed);
  // The vector is interleaved stereo, so half its size is the frame count, and going from 16000 to
  // 8000 Hz halves the frames.
  EXPECT_NEAR(double(st.size()) / 2, s.frames() / 2.0, 2);
  // Compared without tolerance: the second channel must be a copy of the first, not a separate
  // conversion that comes out close.
  for (size_t f = 0; f + 1 < st.size(); f += 2) ASSERT_EQ(st[f], st[f + 1]);
  EXPECT_NEAR(toneAmplitude(Sound{8000, 2, st}.channel(0), 8000, 500), 0.25, 0.02);
}

TEST_F(AudioEditor2Test, TwoEditorsKeepSeparateDocuments) {
  AudioEditor2 a, b;
  a.setTempDirectory(tempPath("deck1"));
  b.setTempDirectory(tempPath("deck2"));
  ASSERT_EQ(a.Open(wavOf(sine(440, 1.0), "a.wav")), 0);
  ASSERT_EQ(b.Open(wavOf(sine(880, 0.5, 22050), "b.wav")), 0);
  EXPECT_EQ(a.Position().TotalSamples(), 44100);
  EXPECT_EQ(b.Position().TotalSamples(), 11025);
  // Besides the folders, the names differ as well, because each WorkFile puts its own instance
  // number into its name.
  EXPECT_NE(a.TempDirectory(), b.TempDirectory());
  EXPECT_EQ(&AudioEditor2::clipboard(), &AudioEditor2::clipboard());
}

}  // namespace
