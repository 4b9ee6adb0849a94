// The batch tagger's core over real files of the four kinds: entries read from each file's own
// tags, the split, a run whose results mutagen reads back, covers kept or replaced, files skipped
// or refused, and the audio left untouched.
#include "components/soundeditor/tags/Tags.h"
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "tagging/zentova/BatchTagger.h"
#include "platform/core/AtomicFile.h"
#include "testsupport/ChildJob.h"

using namespace zentova;
using namespace tagtest;

namespace {

// A run over the files in args, reporting each save's rename as "rename-<n>".
const suite::test::ChildJob runJob("zentova-run", [](const QStringList& files) {
  // The count starts at zero in each child process and goes up before its use, so the first save
  // in a run is "rename-1" and the names follow the order of the files in args.
  static int renames = 0;
  platform::setAtomicWriteProbe([](const char* stage) {
    // At this stage the new contents are written but not yet in place under the file's name, so a
    // kill here must leave that file old.
    if (QByteArray(stage) == "before-rename") suite::test::reachPoint(QString("rename-%1").arg(++renames).toUtf8().constData());
  });
  soundeditor::Tags tags;
  const SharedValues v{"Artist", "Album", "Rock", "1999", {}};
  for (const QString& f : files)
    if (TagFile(tags, f, "3:A title", v) != 0) return 1;
  return 0;
});

// One tags object serves every call within a test, so values left over from one file could show up
// in the next. A skip in SetUp keeps the test body from running at all.
class BatchTagger : public ::testing::Test {
protected:
  void SetUp() override {
    if (mutagenPython().isEmpty() || !suite::test::haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
  }
  QString audio(const QString& name) {
    // The kind comes from the lower-cased suffix while the path keeps its spelling: "song.Mp3"
    // holds real MP3 audio under a mixed-case name.
    const QString path = makeAudio(QFileInfo(name).suffix().toLower(), dir_.filePath(name));
    EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    return path;
  }
  QString cover(const QString& name, QColor colour = Qt::red) {
    const QString path = dir_.filePath(name);
    suite::test::writeFile(path, imageBytes({32, 24}, "JPEG", colour));
    return path;
  }
  QJsonObject read(const QString& path, const char* kind) { return mutagenRead(path, kind).toObject(); }
  // Takes the first value where mutagen gives a list, as it does for Vorbis comments. A missing
  // field also comes back as an empty string, so tests for absence ask the fields object with
  // contains() instead.
  QString field(const QJsonObject& o, const QString& name) {
    const QJsonValue v = o["fields"].toObject()[name];
    return v.isArray() ? v.toArray().first().toString() : v.toString();
  }
  soundeditor::Tags tags_;
  QTemporaryDir dir_;
};

TEST(BatchTaggerRules, SplitCountAndNames) {
  struct Case {
    QString entry, track, title;
  } cases[] = {{":", "", ""}, {"7:Song", "7", "Song"}, {"5:Live: Part 1", "5", "Live: Part 1"}, {"3", "3", ""}, {"", "", ""}};
  // The split is at the first colon only: "5:Live: Part 1" gives track "5" and title "Live: Part
  // 1". An entry without a colon is all track, so "3" has an empty title.
  for (const Case& c : cases) {
    const TrackTitle t = SplitTrackTitle(c.entry);
    EXPECT_EQ(t.track, c.track) << c.entry.toStdString();
    EXPECT_EQ(t.title, c.title) << c.entry.toStdString();
  }
  // Matches may overlap: "aa" is found in "aaa" at positions 0 and 1. An empty search text counts
  // as 0.
  EXPECT_EQ(Check("aaa", "aa"), 2);
  EXPECT_EQ(Check("a:b:c", ":"), 2);
  EXPECT_EQ(Check("abc", ""), 0);
  EXPECT_EQ(AddBackslash("C:\\x"), "C:\\x\\");
  EXPECT_EQ(AddBackslash("C:\\x\\"), "C:\\x\\");
  // The key is the last three characters in upper case, which is why FLAC files go by "LAC". A
  // shorter name is used whole.
  EXPECT_EQ(FormatKey("/m/song.Mp3"), "MP3");
  EXPECT_EQ(FormatKey("/m/x.flac"), "LAC");
  EXPECT_EQ(FormatKey("/m/ab"), "AB");
  // Without an own title the name loses its last four characters, whatever the suffix length:
  // "x.flac" has six and leaves "x.", and "ab" leaves nothing.
  EXPECT_EQ(TitleFor("/m/x.flac", {}), "x.");
  EXPECT_EQ(TitleFor("/m/ab", {}), "");
  EXPECT_EQ(TitleFor("/m/x.mp3", {"1", "Own"}), "Own");
  EXPECT_EQ(CompletedMessage(0), "Notice: batch tagging process completed.");
  EXPECT_EQ(CompletedMessage(2), "Notice: batch tagging process completed.\r\n2 file(s) could not be tagged.");
}

// Each file keeps its own track and title, whatever kind holds them.
TEST_F(BatchTagger, EntriesComeFromEachFilesOwnTags) {
  const QString plain = audio("a.mp3"), tagged = audio("b.mp3"), ogg = audio("c.ogg"), flac = audio("d.flac");
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, TRCK, TIT2\nt=ID3(); t.add(TRCK(encoding=3,text='7')); "
               "t.add(TIT2(encoding=3,text='Song')); t.save(sys.argv[1], v2_version=3)", {tagged});
  mutagenWrite("import sys, mutagen\nf=mutagen.File(sys.argv[1]); f['TITLE']='Ogg own'; f['TRACKNUMBER']='2'; f.save()", {ogg});
  mutagenWrite("import sys, mutagen\nf=mutagen.File(sys.argv[1]); f['TITLE']='Flac own'; f['TRACKNUMBER']='3'; f.save()", {flac});
  // A file without tags gives the bare colon, an empty track and an empty title, not an empty
  // string.
  EXPECT_EQ(TitleEntryOf(tags_, plain), ":");
  EXPECT_EQ(TitleEntryOf(tags_, tagged), "7:Song");
  EXPECT_EQ(TitleEntryOf(tags_, ogg), "2:Ogg own");
  EXPECT_EQ(TitleEntryOf(tags_, flac), "3:Flac own");
}

TEST_F(BatchTagger, RunWritesEveryKindAndKeepsTheAudio) {
  const QString mp3 = audio("one.mp3"), wma = audio("two.wma"), ogg = audio("three.ogg"), flac = audio("x.flac");
  // An old MP3 with two pictures: both go, the cover comes in once.
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC\nt=ID3()\n"
               "for d in ('a','b'): t.add(APIC(encoding=3,mime='image/png',desc=d,type=3,data=b'x'+d.encode()))\n"
               "t.save(sys.argv[1], v2_version=3)", {mp3});
  const QStringList files{mp3, wma, ogg, flac};
  QMap<QString, QString> digests;
  for (const QString& f : files) digests[f] = audioDigest(f);
  const QString jpg = cover("cover.jpg");
  const SharedValues v{"Artist", "Album", "Rock", "1999", jpg};
  // The second round tags files that already carry the first round's values and cover, so anything
  // appended instead of replaced shows up as a second picture below.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(TagFile(tags_, mp3, "5:Live: Part 1", v), 0);
    EXPECT_EQ(TagFile(tags_, wma, "6:Wma", v), 0);
    // The bare colon carries no title, so for this file and the FLAC the title must come from the
    // file name.
    EXPECT_EQ(TagFile(tags_, ogg, ":", v), 0);
    EXPECT_EQ(TagFile(tags_, flac, ":", v), 0);
  }
  const QByteArray coverMd5 = md5(suite::test::fileBytes(jpg));

  const QJsonObject id3 = read(mp3, "id3v2");
  // The first element is spelled out as std::pair because the braced ones after it cannot give the
  // compiler the element type.
  for (auto [frame, want] : {std::pair{"TPE1", "Artist"}, {"TALB", "Album"}, {"TCON", "Rock"}, {"TYER", "1999"},
                             {"TIT2", "Live: Part 1"}, {"TRCK", "5"}})
    EXPECT_EQ(field(id3, frame), want) << frame;
  const QJsonArray pics = id3["pictures"].toArray();
  ASSERT_EQ(pics.size(), 1);
  // Type 0 and a description of one space mark the new cover; the two old pictures had type 3 and
  // the descriptions "a" and "b". The digest below shows that the cover file's bytes are stored
  // unchanged.
  EXPECT_EQ(pics[0]["type"].toInt(), 0);
  EXPECT_EQ(pics[0]["desc"].toString(), " ");
  EXPECT_EQ(pics[0]["md5"].toString(), QString(coverMd5));
  EXPECT_EQ(field(read(mp3, "id3v1"), "COMM"), kComment);

  const QJsonObject asf = read(wma, "asf");
  for (auto [name, want] : {std::pair{"Author", "Artist"}, {"WM/AlbumTitle", "Album"}, {"WM/Genre", "Rock"},
                            {"WM/Year", "1999"}, {"Title", "Wma"}, {"WM/TrackNumber", "6"}, {"Description", kComment}})
    EXPECT_EQ(field(asf, name), want) << name;
  EXPECT_EQ(asf["pictures"].toArray().size(), 1);

  const QJsonObject vorbis = read(ogg, "vorbis");
  EXPECT_EQ(field(vorbis, "ARTIST"), "Artist");
  EXPECT_EQ(field(vorbis, "TITLE"), "three");  // file name less ".ogg"
  EXPECT_EQ(field(vorbis, "COMMENT"), kComment);
  // The run was given a cover, but none is written to Ogg files.
  EXPECT_TRUE(vorbis["pictures"].toArray().isEmpty());

  const QJsonObject fl = read(flac, "vorbis");
  EXPECT_EQ(field(fl, "TITLE"), "x.");
  EXPECT_EQ(field(fl, "DATE"), "1999");
  EXPECT_EQ(field(fl, "COMMENT"), kComment);
  // The empty track of ":" must leave no field at all.
  EXPECT_FALSE(fl["fields"].toObject().contains("TRACKNUMBER"));
  EXPECT_EQ(fl["pictures"].toArray().size(), 1) << "a second run adds the same cover again";

  for (const QString& f : files) EXPECT_EQ(audioDigest(f), digests[f]) << f.toStdString();
}

TEST_F(BatchTagger, NoCoverKeepsStoredPicturesAndOwnTitlesStay) {
  const QString mp3 = audio("keep.mp3"), ogg = audio("own.ogg");
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC\nt=ID3(); t.add(APIC(encoding=3,mime='image/png',desc='old',"
               "type=3,data=b'old')); t.save(sys.argv[1], v2_version=3)", {mp3});
  // The title differs from the file name on purpose: if the stored one were lost, the result would
  // be "own" instead of "Mine".
  mutagenWrite("import sys, mutagen\nf=mutagen.File(sys.argv[1]); f['TITLE']='Mine'; f.save()", {ogg});
  const SharedValues v{"A", "", "", "", ""};
  EXPECT_EQ(TagFile(tags_, mp3, TitleEntryOf(tags_, mp3), v), 0);
  EXPECT_EQ(TagFile(tags_, ogg, TitleEntryOf(tags_, ogg), v), 0);
  const QJsonArray pics = read(mp3, "id3v2")["pictures"].toArray();
  ASSERT_EQ(pics.size(), 1);
  EXPECT_EQ(pics[0]["desc"].toString(), "old");
  EXPECT_EQ(field(read(ogg, "vorbis"), "TITLE"), "Mine");
  EXPECT_FALSE(read(mp3, "id3v2")["fields"].toObject().contains("TALB")) << "an empty album is no frame";
}

// A cover the tags object refuses (no picture, or too large) leaves every file as it was: the old
// pictures are not removed without a new one, and the file is reported.
TEST_F(BatchTagger, RefusedCoverChangesNoFile) {
  const QString corrupt = suite::test::writeFile(dir_.filePath("corrupt.jpg"), "not a picture");
  // 17 << 20 is 17825792 bytes, 17 MiB, which stands for the too-large case; corrupt.jpg is small
  // but no picture.
  const QString huge = suite::test::writeFile(dir_.filePath("huge.bmp"), QByteArray(17 << 20, '\0'));
  for (const QString& bad : {corrupt, huge}) {
    // The bad cover's base name goes into the audio name, so each round works on fresh files such
    // as "old-huge.mp3".
    const QString mp3 = audio("old-" + QFileInfo(bad).baseName() + ".mp3");
    const QString flac = audio("old-" + QFileInfo(bad).baseName() + ".flac");
    mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC\nt=ID3(); t.add(APIC(encoding=3,mime='image/png',desc='old',"
                 "type=3,data=b'old')); t.save(sys.argv[1], v2_version=3)", {mp3});
    // Taken after the old picture is stored, so equal bytes later also prove that this picture is
    // still there.
    const QByteArray mp3Before = suite::test::fileBytes(mp3), flacBefore = suite::test::fileBytes(flac);
    const SharedValues v{"A", "B", "C", "2000", bad};
    EXPECT_NE(TagFile(tags_, mp3, ":", v), 0) << bad.toStdString();
    EXPECT_NE(TagFile(tags_, flac, ":", v), 0) << bad.toStdString();
    EXPECT_EQ(suite::test::fileBytes(mp3), mp3Before) << bad.toStdString();
    EXPECT_EQ(suite::test::fileBytes(flac), flacBefore) << bad.toStdString();
  }
}

TEST_F(BatchTagger, SkippedAndRefusedFiles) {
  const SharedValues v{"A", "B", "C", "2000", ""};
  const QString odd = audio("song.Mp3");
  EXPECT_EQ(TagFile(tags_, odd, ":", v), 0);
  EXPECT_EQ(field(read(odd, "id3v2"), "TIT2"), "song");
  const QString aac = dir_.filePath("song.aac");
  suite::test::writeFile(aac, "not touched");
  // A kind the tagger does not write returns 0, not an error, and so does not count as a failed
  // file.
  EXPECT_EQ(TagFile(tags_, aac, ":", v), 0);
  EXPECT_EQ(suite::test::fileBytes(aac), "not touched");

  const QString locked = audio("locked.mp3");
  // Replacing a file by rename needs write access to its folder, not to the file itself, so the
  // read-only mark has to be respected by the tagger and reported.
  QFile::setPermissions(locked, QFile::ReadOwner);
  const QByteArray before = suite::test::fileBytes(locked);
  EXPECT_NE(TagFile(tags_, locked, ":", v), 0);
  EXPECT_EQ(suite::test::fileBytes(locked), before);

  EXPECT_NE(TagFile(tags_, dir_.filePath("gone.mp3"), ":", v), 0);
  const QString text = dir_.filePath("fake.mp3");
  suite::test::writeFile(text, "plain text, no audio");
  EXPECT_NE(TagFile(tags_, text, ":", v), 0);
}

// A run killed anywhere: every file is its old self byte for byte or completely tagged.
TEST_F(BatchTagger, AKilledRunLeavesEachFileOldOrWhole) {
  // The order sets the kill points: a.mp3 is saved at "rename-1", b.ogg at "rename-2" and c.flac
  // at "rename-3".
  const QStringList files{audio("a.mp3"), audio("b.ogg"), audio("c.flac"), audio("d.mp3")};
  QMap<QString, QByteArray> old, tagged;
  for (const QString& f : files) old[f] = suite::test::fileBytes(f);
  // An undisturbed run supplies the finished bytes to compare with, so tagging the same input
  // twice has to give identical files.
  ASSERT_EQ(suite::test::runJob("zentova-run", files), 0);
  for (const QString& f : files) tagged[f] = suite::test::fileBytes(f);
  // If tagging changed nothing, an untouched file would count as finished in the loop below.
  for (const QString& f : files) ASSERT_NE(tagged[f], old[f]) << f.toStdString();

  // Only the paused kills have a known outcome. For "rename-2" neither the kill nor the number of
  // finished files is checked, just that each file is old or whole.
  const struct { const char* point; bool pause; } kills[] = {{"rename-1", true}, {"rename-3", true}, {"rename-2", false}};
  for (const auto& k : kills) {
    SCOPED_TRACE(k.point);
    // Puts the untagged bytes back, since the reference run or the previous kill has left tagged
    // files.
    for (const QString& f : files) suite::test::writeFile(f, old[f]);
    const bool killed = suite::test::killJobAt("zentova-run", files, k.point, k.pause);
    if (k.pause) {
      EXPECT_TRUE(killed);
    }
    int whole = 0;
    for (const QString& f : files) {
      const QByteArray now = suite::test::fileBytes(f);
      EXPECT_TRUE(now == old[f] || now == tagged[f]) << f.toStdString();
      whole += now == tagged[f];
    }
    if (k.pause) {
      // The last digit gives the count: a kill at "rename-3" comes before the third file is
      // replaced, so two are finished, and at "rename-1" none. This reads one digit, so points
      // from 10 up would not work.
      EXPECT_EQ(whole, QString(k.point).back().digitValue() - 1) << "the files before the kill are done";
    }
    // A killed job cannot tidy up after itself, so its partial file may remain until this call.
    // The names begin with a dot, hence the Hidden flag in the listing.
    platform::removeStaleTemporaries();
    EXPECT_EQ(QDir(dir_.path()).entryList({".*part*"}, QDir::Files | QDir::Hidden), QStringList{});
  }
}

}  // namespace
