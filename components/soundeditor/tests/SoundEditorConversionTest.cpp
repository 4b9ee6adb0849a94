/*
 * Runs sound conversions through the editor's batch list and through ConvertFile, then judges the
 * files on disk with ffprobe, mutagen and byte comparisons. A test sets the format, output and
 * processing, fills the list and calls BatchStart, which in synchronous mode returns after the
 * run, while the event handlers write the trace. These settings stay in the editor from one run to
 * the next, so a test has to reset what the next run must not inherit. The child jobs at the top
 * run in processes of their own and stop at named points, where the last test kills them to see
 * which temporary files remain and when the clean-up takes them.
 */
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "components/soundeditor/SoundConversion.h"
#include "components/soundeditor/tags/Tags.h"
#include "platform/core/AtomicFile.h"
#include "components/editor/AudioEditor2.h"
#include "components/editor/tests/FakeInput.h"
#include "testsupport/ChildJob.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace suite::test;
using namespace soundeditor;

namespace {

QByteArray sha256(const QString& path) { return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256); }

// The output options make ffprobe print the bare value without section or key, so a missing tag
// gives an empty string.
QString tagOf(const QString& path, const QString& key) {
  QString out;
  runTool({"ffprobe", "-v", "error", "-show_entries", "format_tags=" + key, "-of", "default=nw=1:nk=1", path}, &out);
  return out.trimmed();
}

// Converts args[0] into the folder args[1] as WAV, reporting a point once the output is half written.
const ChildJob convertJob("convert-one", [](const QStringList& args) {
  ConversionSettings settings;
  settings.folder = args.value(1);
  std::atomic<bool> stop{false};
  bool halfway = false;
  return convertSoundFile(args.value(0), settings, stop, [&](int percent) {
    // Progress can jump past a single value, so the first report of 70 or more counts. The flag
    // keeps later reports from reaching the point again.
    if (percent >= 70 && !halfway) {
      halfway = true;
      reachPoint("mid-conversion");
    }
  });
});

// Sets the ID3v1 title of args[0], reporting the points of the save.
const ChildJob tagJob("tag-write", [](const QStringList& args) {
  // Passes on each stage of the atomic write under its own name, so the parent can pick the one to
  // kill at, here "before-rename".
  platform::setAtomicWriteProbe([](const char* stage) { reachPoint(stage); });
  Tags tags;
  tags.LoadFromFile(args.value(0));
  tags.ID3V1_FieldSet(0, QStringLiteral("A new title"));
  return tags.ID3V1_SaveChanges();
});

// Makes the scratch files of args[0] in the folder args[1] and waits at "created" to be killed.
const ChildJob scratchJob("scratch-files", [](const QStringList& args) {
  const QString folder = args.value(1);
  platform::setAtomicWriteProbe([](const char* stage) {
    // Compares the text, not the pointers. Other stages are ignored, so the job stops first when a
    // scratch file exists.
    if (QByteArray(stage) == "scratch-created") reachPoint("created");
  });
  // The document lies beside the folder and not in it, because the parent counts the files in the
  // folder and expects just scratch files there.
  const QString doc = folder + "/../doc.wav";
  if (!writeWav(doc, stereoTones(440, 1000, 1.0, 44100))) return 1;
  const QString what = args.value(0);
  if (what == "memory") {
    // Set before the editor exists, so that the folder is in place whenever the editor looks it
    // up. AudioEditor2 below is told its folder by a call instead.
    qputenv("SUITE_SCRATCH_DIR", QFile::encodeName(folder));
    ActiveSoundEditor ed;
    ed.SetSynchronousMode(1);
    const QByteArray bytes = fileBytes(doc);
    return ed.LoadFromMemory(bytes.constData(), bytes.size());
  }
  AudioEditor2 ed;
  ed.setTempDirectory(folder);
  if (ed.Open(doc) != 0) return 1;
  if (what == "clip") {
    auto* mime = new QMimeData;
    mime->setData("audio/wav", fileBytes(doc));
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    return ed.PasteFromClipboard();
  }
  if (what == "recording") {
    ed.Recorder().setDevice("line_in");
    // Feeds the recorder from a FakeInput, so the job needs no sound hardware.
    ed.setInputFactory([](const QString&, const audio::AudioFormat& f, int*) {
      return std::make_unique<FakeInput>(f, 300, 0.25);
    });
    return ed.Record(AudioEditor2::RecordInsert);
  }
  // The work files of two editors, one of them taken by a player as P + ".wav".
  AudioEditor2 other;
  other.setTempDirectory(folder);
  if (other.Open(doc) != 0 || ed.TempDirectory().isEmpty()) return 1;
  // Despite its name, TempDirectory gives the path of the work file: it is renamed here, and the
  // parent counts it among the plain files.
  const QString held = other.TempDirectory();
  if (!QFile::rename(held, held + ".wav")) return 1;
  // Reached by hand and not through the probe, because the kill must come after the rename, with
  // both work files in the folder.
  reachPoint("created");
  return 0;
});

class ConversionTest : public SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    // BatchStart and ConvertFile then return after the run has ended, so the tests can check the
    // trace and the files right away.
    ed.SetSynchronousMode(1);
    ed.ConversionStart = [this](int i) { trace << QString("start %1 of %2").arg(i).arg(ed.BatchCount()); };
    ed.ConversionDone = [this](int ok, int failed) { trace << QString("done %1 %2").arg(ok).arg(failed); };
  }
  QStringList sources(int n, const QString& folder = "in") {
    QStringList out;
    for (int i = 0; i < n; ++i) {
      out << tempPath(QString("%1/s%2.wav").arg(folder).arg(i));
      // Each source gets its own left tone, 440, 550, 660 Hz and so on, so the files differ in
      // content.
      EXPECT_TRUE(writeWav(out.last(), stereoTones(440 + 110 * i, 660, 0.5, 44100)));
    }
    return out;
  }
  QString folder(const QString& name) {
    QDir().mkpath(tempPath(name));
    return tempPath(name);
  }
  QStringList filesIn(const QString& folder) const {
    // Hidden files are listed too, so a leftover temporary would show up in the comparisons even
    // with a leading dot.
    return QDir(tempPath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  ActiveSoundEditor ed;
  QStringList trace;
};

TEST_F(ConversionTest, ThreeFilesToEveryKindGetTheirNamesAndCodecs) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  const QStringList in = sources(3);
  struct Kind {
    int kind;
    const char* ext;
    const char* codec;
  };
  for (const Kind& k : {Kind{audio::KindWav, "wav", "pcm_s16le"}, Kind{audio::KindMp3, "mp3", "mp3"},
                        Kind{audio::KindWma, "wma", "wmav2"}, Kind{audio::KindOgg, "ogg", "vorbis"},
                        Kind{audio::KindAac, "m4a", "aac"}, Kind{audio::KindAiff, "aif", "pcm_s16be"},
                        Kind{audio::KindAu, "au", "pcm_s16be"}}) {
    SCOPED_TRACE(k.ext);
    const QString out = folder(QString("out-%1").arg(k.ext));
    ed.EncodeFormats().FormatKind = k.kind;
    ed.SetConversionOutput("", "", out, 0);
    ed.SetConversionFormat(44100, 2, 16);
    // All kinds share one editor, so the list is emptied first; sources left from the round before
    // would spoil the count of three.
    ed.BatchClear();
    for (const QString& p : in) ed.BatchAddFile(p);
    trace.clear();
    ASSERT_EQ(ed.BatchStart(), 0);
    EXPECT_EQ(trace.last(), "done 3 0");
    EXPECT_EQ(filesIn(QString("out-%1").arg(k.ext)),
              QStringList({QString("s0.%1").arg(k.ext), QString("s1.%1").arg(k.ext), QString("s2.%1").arg(k.ext)}));
    EXPECT_EQ(probeAudio(out + "/s1." + k.ext).value("codec_name"), k.codec);
  }
}

TEST_F(ConversionTest, NormaliseKeepTagsAndFailuresOfARun) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  const QString quiet = tempPath("in/quiet.wav");
  ASSERT_TRUE(writeWav(quiet, sine(440, 1.0, 44100, 1, 0.25)));
  const QString tagged = tempPath("in/tagged.mp3");
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 1.0), tagged, {"-metadata", "title=Night Train", "-metadata", "artist=Ärne"}));
  const QString text = writeFile(tempPath("in/text.mp3"), "not a sound at all, only words in a file\n");

  ed.EncodeFormats().FormatKind = audio::KindWav;
  ed.SetConversionOutput("", "", folder("out"), 1);
  ed.SetConversionFormat(0, 0, 16);
  // Normalises to 98 percent of full scale: 20 * log10(0.98) is about -0.18 dB, the peak expected
  // below, up from 0.25 in the source.
  ed.SetConversionProcessing(1, 98.0f, 1);
  ed.BatchAddFile(quiet);
  ed.BatchAddFile(text);
  ed.BatchAddFile(tempPath("in/gone.wav"));  // a source that has gone fails alone
  ed.BatchAddFile(tagged);
  ASSERT_EQ(ed.BatchStart(), 0);
  // A file that fails still gets its start event and doesn't end the run: the text file and the
  // missing one make up the 2 failures, and BatchStart still returns 0.
  EXPECT_EQ(trace, QStringList({"start 0 of 4", "start 1 of 4", "start 2 of 4", "start 3 of 4", "done 2 2"}));
  EXPECT_NEAR(toDb(peak(readWav(tempPath("out/quiet.wav")).samples)), -0.18, 0.02);

  ed.EncodeFormats().FormatKind = audio::KindMp3;
  ed.EncodeFormats().MP3.EncodeMode = 0;
  // Switches the normalising of the first run off again, since the editor keeps it.
  ed.SetConversionProcessing(0, 98.0f, 0);
  ed.BatchClear();
  trace.clear();
  ASSERT_EQ(ed.ConvertFile(tagged), 0);
  EXPECT_EQ(trace, QStringList({"start 0 of 1", "done 1 0"}));
  EXPECT_EQ(tagOf(tempPath("out/tagged.mp3"), "title"), "Night Train");
  EXPECT_EQ(tagOf(tempPath("out/tagged.mp3"), "artist"), QString::fromUtf8("Ärne"));

  // The output flag alone decides: AAC's own KeepTags left set keeps nothing.
  ed.EncodeFormats().FormatKind = audio::KindAac;
  ed.EncodeFormats().AAC.KeepTags = true;
  ed.SetConversionOutput("", "", folder("out"), 0);
  ASSERT_EQ(ed.ConvertFile(tagged), 0);
  EXPECT_EQ(tagOf(tempPath("out/tagged.m4a"), "title"), "");
  // A new folder, because tagged.m4a already exists in the first one and the result would get a
  // free name instead of the one read below.
  ed.SetConversionOutput("", "", folder("out2"), 1);
  ASSERT_EQ(ed.ConvertFile(tagged), 0);
  EXPECT_EQ(tagOf(tempPath("out2/tagged.m4a"), "title"), "Night Train");
}

TEST_F(ConversionTest, AnEmptiedListReportsTheRunningFiles) {
  const QStringList in = sources(2);
  ed.EncodeFormats().FormatKind = audio::KindWav;
  ed.SetConversionOutput("", "", folder("out"), 0);
  for (const QString& p : in) ed.BatchAddFile(p);
  QStringList during;
  // While a run is on and the list is empty, BatchCount and BatchItem answer for the running
  // files: 2 and s1.wav. Once other.wav is added they answer for the new list, so the count is 1.
  // The handler acts at 100 percent, which comes once for each file, so two files leave four
  // entries.
  ed.ConversionPerc = [&](int, int p) {
    if (p != 100) return;
    ed.BatchClear();  // a window refilling its own list meanwhile
    during << QString("%1 %2").arg(ed.BatchCount()).arg(QFileInfo(ed.BatchItem(1)).fileName());
    ed.BatchAddFile("other.wav");
    during << QString::number(ed.BatchCount());
    ed.BatchClear();
  };
  ASSERT_EQ(ed.BatchStart(), 0);
  EXPECT_EQ(during, QStringList({"2 s1.wav", "1", "2 s1.wav", "1"}));
  EXPECT_EQ(ed.BatchCount(), 0);
  ASSERT_EQ(ed.ConvertFile(in[0]), 0);
  // Skips the four entries of the batch. ConvertFile is a run of one file, so item 1 is past its
  // end and gives an empty name, which leaves "1 " with the space.
  EXPECT_EQ(during.mid(4), QStringList({"1 ", "1"}));
}

// Kept tags carry the cover pictures: every picture of the source's tag, byte for byte, into the
// target's picture kind (type and description where the target keeps them), whatever the pairing.
TEST_F(ConversionTest, KeptTagsCarryTheCoverPictures) {
  if (tagtest::mutagenPython().isEmpty()) GTEST_SKIP() << "mutagen missing";
  // The two pictures differ in size, format and colour, so a swapped or re-encoded one shows in
  // its MD5.
  const QByteArray jpg = tagtest::imageBytes({64, 48}, "JPEG"), png = tagtest::imageBytes({20, 30}, "PNG", Qt::red);
  const QString jpgFile = writeFile(tempPath("pics/front.jpg"), jpg), pngFile = writeFile(tempPath("pics/back.png"), png);
  const QString mp3 = tagtest::makeAudio("mp3", tempPath("in/cover.mp3"));
  tagtest::mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC, TIT2\nt = ID3()\n"
                        "t.add(TIT2(encoding=3, text='Night Train'))\n"
                        "t.add(APIC(encoding=3, mime='image/jpeg', desc='Front', type=3, data=open(sys.argv[2], 'rb').read()))\n"
                        "t.add(APIC(encoding=3, mime='image/png', desc='Back', type=4, data=open(sys.argv[3], 'rb').read()))\n"
                        "t.save(sys.argv[1], v2_version=3)",
                        {mp3, jpgFile, pngFile});
  const QString flac = tagtest::makeAudio("flac", tempPath("in/cover.flac"));
  tagtest::mutagenWrite("import sys\nfrom mutagen.flac import FLAC, Picture\nf = FLAC(sys.argv[1])\n"
                        "f['TITLE'] = 'Night Train'\np = Picture()\np.type = 3\np.mime = 'image/jpeg'\n"
                        "p.desc = 'Front'\np.data = open(sys.argv[2], 'rb').read()\nf.add_picture(p)\nf.save()",
                        {flac, jpgFile});
  // reader names the tag format that mutagenRead has to look for in the target file.
  struct Case {
    QString source;
    int kind;
    const char* ext;
    const char* reader;
  };
  const Case cases[] = {{mp3, audio::KindMp3, "mp3", "id3v2"}, {mp3, audio::KindOgg, "ogg", "vorbis"},
                        {mp3, audio::KindWma, "wma", "asf"},   {mp3, audio::KindAac, "m4a", "mp4"},
                        {flac, audio::KindMp3, "mp3", "id3v2"}, {flac, audio::KindAac, "m4a", "mp4"}};
  // The expected values are read from the sources with the same tool as the results, so both sides
  // have the same form. The MD5 check on the FLAC picture ties that reading to the original JPEG
  // bytes.
  const QJsonArray fromMp3 = tagtest::mutagenRead(mp3, "id3v2").toObject()["pictures"].toArray();
  const QJsonArray fromFlac = tagtest::mutagenRead(flac, "vorbis").toObject()["pictures"].toArray();
  ASSERT_EQ(fromMp3.size(), 2);
  ASSERT_EQ(fromFlac.size(), 1);
  EXPECT_EQ(fromFlac[0].toObject()["md5"].toString(), QString::fromLatin1(tagtest::md5(jpg)));
  ed.SetConversionFormat(44100, 2, 16);
  for (const Case& c : cases) {
    // A folder for each pairing, such as "flac-to-mp3": both sources are called cover, so two
    // results named cover.mp3 would otherwise collide.
    const QString name = QFileInfo(c.source).suffix() + "-to-" + c.ext;
    SCOPED_TRACE(name.toStdString());
    ed.EncodeFormats().FormatKind = c.kind;
    ed.SetConversionOutput("", "", folder(name), 1);
    ASSERT_EQ(ed.ConvertFile(c.source), 0);
    const QJsonValue read = tagtest::mutagenRead(QDir(tempPath(name)).filePath(QString("cover.%1").arg(c.ext)), c.reader);
    ASSERT_TRUE(read.isObject()) << read.toString().toStdString();
    const QJsonArray pictures = read.toObject()["pictures"].toArray();
    const QJsonArray& source = c.source == mp3 ? fromMp3 : fromFlac;
    // Must stop the test when the counts differ, because the loop indexes both arrays. Comparing
    // by index also requires the pictures to keep their order.
    ASSERT_EQ(pictures.size(), source.size());
    for (int i = 0; i < source.size(); ++i) {
      const QJsonObject want = source[i].toObject(), got = pictures[i].toObject();
      EXPECT_EQ(got["md5"], want["md5"]) << i;
      if (QString(c.reader) == "mp4") continue;  // MP4 keeps no type or description
      EXPECT_EQ(got["type"], want["type"]) << i;
      EXPECT_EQ(got["desc"], want["desc"]) << i;
      EXPECT_EQ(got["mime"], want["mime"]) << i;
    }
  }
  // Without keeping tags nothing is carried.
  ed.EncodeFormats().FormatKind = audio::KindMp3;
  ed.SetConversionOutput("", "", folder("bare"), 0);
  ASSERT_EQ(ed.ConvertFile(mp3), 0);
  const QJsonValue bare = tagtest::mutagenRead(tempPath("bare/cover.mp3"), "id3v2");
  // Either no tag at all or a tag without pictures will do.
  EXPECT_TRUE(bare.isNull() || bare.toObject()["pictures"].toArray().isEmpty());
}

TEST_F(ConversionTest, SameKindBesideTheSourcesTakesFreeNamesAndLeavesTheSources) {
  const QStringList in = sources(2);
  // Takes the first free name in advance, so the copy of s1 must move on to "s1 (3).wav" while s0
  // gets "s0 (2).wav".
  writeFile(tempPath("in/s1 (2).wav"), "someone else's file");
  QList<QByteArray> before;
  for (const QString& p : in) before << sha256(p);
  ed.EncodeFormats().FormatKind = audio::KindWav;
  // An empty output folder means beside the source, where the target name of a WAV conversion is
  // the source itself.
  ed.SetConversionOutput("", "", "", 0);
  for (const QString& p : in) ed.BatchAddFile(p);
  ASSERT_EQ(ed.BatchStart(), 0);
  EXPECT_EQ(trace.last(), "done 2 0");
  EXPECT_EQ(filesIn("in"), QStringList({"s0 (2).wav", "s0.wav", "s1 (2).wav", "s1 (3).wav", "s1.wav"}));
  EXPECT_EQ(sha256(in[0]), before[0]);
  EXPECT_EQ(sha256(in[1]), before[1]);
  EXPECT_EQ(fileBytes(tempPath("in/s1 (2).wav")), "someone else's file");
}

TEST_F(ConversionTest, AStopInTheSecondFileLeavesNoPartialFile) {
  const QStringList in = sources(3);
  ed.EncodeFormats().FormatKind = audio::KindOgg;
  ed.SetConversionOutput("", "", folder("out"), 0);
  for (const QString& p : in) ed.BatchAddFile(p);
  // Stopped from the converting thread itself: the progress event reaches this thread too late on
  // a busy machine, when the second file may be done already.
  setConversionProgressProbe([&](const QString& source, int p) {
    if (source == in[1] && p > 0) ed.StopConversion();
  });
  const int rc = ed.BatchStart();
  // Cleared before the first ASSERT: the probe refers to locals of this test by reference and
  // would outlive them if the test returned early.
  setConversionProgressProbe({});
  ASSERT_EQ(rc, 0);
  // The stopped file counts neither as done nor as failed, and the third one adds nothing to
  // either number.
  EXPECT_EQ(trace.last(), "done 1 0");
  EXPECT_EQ(filesIn("out"), QStringList{"s0.ogg"});
}

TEST_F(ConversionTest, FoldersAddTheirSoundFilesByName) {
  sources(2, "music");
  writeFile(tempPath("music/notes.txt"), "text");
  writeFile(tempPath("music/.hidden.wav"), "x");
  writeFile(tempPath("music/sub/deep.wav"), "x");
  writeFile(tempPath("music/LOUD.MP3"), "x");
  ed.BatchAddFile("first.wav");
  ASSERT_EQ(ed.BatchAddFolder(tempPath("music") + "\\", 1), 0);
  // first.wav plus LOUD.MP3, s0.wav and s1.wav. The extension decides, in either case, and not the
  // content, as LOUD.MP3 holds a single letter. The text file, the hidden file and the subfolder
  // are left out, and the trailing backslash on the path does no harm.
  ASSERT_EQ(ed.BatchCount(), 4);
  EXPECT_EQ(ed.BatchItem(0), "first.wav");
  EXPECT_EQ(QFileInfo(ed.BatchItem(1)).fileName(), "LOUD.MP3");
  EXPECT_EQ(QFileInfo(ed.BatchItem(3)).fileName(), "s1.wav");
  EXPECT_EQ(ed.BatchItem(4), "");
  // A missing folder gives an error and leaves the list as it was.
  EXPECT_EQ(ed.BatchAddFolder(tempPath("nowhere"), 1), ErrFileMissing);
  EXPECT_EQ(ed.BatchCount(), 4);
  ed.BatchClear();
  EXPECT_EQ(ed.BatchCount(), 0);
  ed.EncodeFormats().FormatKind = audio::KindAcm;
  EXPECT_EQ(ed.ConvertFile(tempPath("music/s0.wav")), ErrUnsupported);
}

// A conversion or a tag save killed midway leaves its temporary file; the start-up clean-up of the
// next program removes it, but never the temporary of a program that is still running.
TEST_F(ConversionTest, KilledJobsLeaveNoTemporaryAfterTheNextStart) {
  const QString source = tempPath("in/long.wav");
  ASSERT_TRUE(writeWav(source, stereoTones(440, 660, 60.0, 44100)));
  const QString out = folder("out");
  const QString tagged = tempPath("tags/song.mp3");
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 2.0, 44100), tagged, {"-c:a", "libmp3lame", "-b:a", "64k"}));
  // Kept from before the kill, to compare with the file at the end.
  const QByteArray song = fileBytes(tagged);
  const struct {
    const char* job;
    QStringList args;
    const char* point;
    QString folder;
    QStringList after;  // the folder's files once the temporary is gone
  } kills[] = {
      {"convert-one", {source, out}, "mid-conversion", out, {}},
      {"tag-write", {tagged}, "before-rename", tempPath("tags"), {"song.mp3"}},
      // The scratch files of the sound editors: a load from memory, a paste from the desktop's
      // clipboard, a recording's take, and two work files.
      {"scratch-files", {"memory", folder("scratch")}, "created", folder("scratch"), {}},
      {"scratch-files", {"clip", folder("work1")}, "created", folder("work1"), {}},
      {"scratch-files", {"recording", folder("work2")}, "created", folder("work2"), {}},
      {"scratch-files", {"work-file", folder("work3")}, "created", folder("work3"), {}},
  };
  for (const auto& k : kills) {
    SCOPED_TRACE(k.job + (" " + k.args.value(0)).toStdString());
    const QDir dir(k.folder);
    QStringList whileRunning;
    // The callback runs while the job waits at its point, still alive, so the clean-up called in
    // it must spare the job's files. The kill follows after it.
    EXPECT_TRUE(killJobAt(k.job, k.args, k.point, true, [&] {
      platform::removeStaleTemporaries();  // another program starts while the job still runs
      whileRunning = dir.entryList(QDir::Files | QDir::Hidden);
    }));
    // The work-file job leaves two files, one of them renamed to end in .wav; the others leave
    // one. For tag-write that makes 2 files in the folder, song.mp3 and the temporary.
    const int made = k.args.value(0) == "work-file" ? 2 : 1;
    ASSERT_EQ(whileRunning.size(), k.after.size() + made) << whileRunning.join(", ").toStdString();
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), whileRunning) << "the kill leaves the temporary";
    EXPECT_GE(platform::removeStaleTemporaries(), 1);
    // With its owner dead the temporary goes, and so does the renamed work file, while song.mp3
    // stays: the clean-up must not touch ordinary files in the same folder.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), k.after);
  }
  // The save was killed before the rename, so the new title had reached just the temporary file.
  EXPECT_EQ(fileBytes(tagged), song) << "the killed save left the old file";
}

}  // namespace
