// The tagger dialog on MP3 files made by ffmpeg: it reads both tag versions and the stream
// information of the main window's file, writes what the user edits (mutagen reads the result
// independently), removes unticked tags, and reports "Tags were updated." in every case.
#include "editor/tools/tests/Id3Fixtures.h"
#include "editor/tools/tests/ToolsTestHost.h"
#include "editor/tools/windows/TaggerLabels.h"
#include "editor/tools/windows/frmIDMain.h"

#include <QFile>

namespace quorvel::test {

using namespace id3test;
using namespace mdlID3;

namespace {
// Writes an ID3v2.3 tag (and an ID3v1.1 tag from it) with mutagen.
const char* kTagScript = R"PY(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TCON, COMM, TRCK, TCOM, TOPE, TCOP, APIC
path = sys.argv[1]
tag = ID3()
tag.add(TIT2(encoding=0, text='Old title'))
tag.add(TPE1(encoding=0, text='Old artist'))
tag.add(TALB(encoding=0, text='Old album'))
tag.add(TYER(encoding=0, text='1999'))
tag.add(TCON(encoding=0, text='Rock'))
tag.add(TRCK(encoding=0, text='5'))
tag.add(COMM(encoding=0, lang='eng', desc='', text='Old comment'))
tag.add(TCOM(encoding=0, text='Old composer'))
tag.add(TOPE(encoding=0, text='Old original'))
tag.add(TCOP(encoding=0, text='Old copyright'))
tag.add(APIC(encoding=0, mime='image/png', type=3, desc='cover', data=b'\x89PNG' + b'x' * 300))
tag.save(path, v1=2, v2_version=3)
)PY";

// Prints the tags as JSON: v2 frames by ID, "v1.*" from the ID3v1 tag, "v2version".
const char* kDumpScript = R"PY(
import sys, json
from mutagen.id3 import ID3, ParseID3v1, ID3NoHeaderError
path = sys.argv[1]
out = {}
try:
    tag = ID3(path, translate=False, load_v1=False)
    out['v2version'] = '%d.%d' % tag.version[:2]
    for f in tag.values():
        if hasattr(f, 'text'): out[f.FrameID] = str(f.text[0])
        else: out[f.FrameID] = True
except ID3NoHeaderError:
    pass
tail = open(path, 'rb').read()[-128:]
if tail[:3] == b'TAG':
    out['v1.genre'] = tail[127]
    out['v1.track'] = tail[126] if tail[125] == 0 else -1
    for k, f in (ParseID3v1(tail) or {}).items():
        if hasattr(f, 'text'): out['v1.' + k] = str(f.text[0])
print(json.dumps(out))
)PY";
}  // namespace

// Fixture around the one global frmIDMain form: mp3() makes the input, open() hands its path to
// the form through host_, and dump() reads the written file back with mutagen, so the result is
// not judged by the program's own reader.
class TaggerTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    host_ = std::make_unique<TestHost>(tempPath("work"));
  }
  // The base class is torn down while host_ still exists, because the form was handed a reference
  // to that host in open(); destroying the host first would leave the reference dangling during
  // the base teardown.
  void TearDown() override {
    UiTest::TearDown();
    host_.reset();
  }

  // A 3-second 128 kbit/s MP3 without tags; skips the test when ffmpeg is missing.
  QString mp3(const QString& name) {
    const QString p = tempPath(name);
    // The switches leave bare 128 kbit/s audio frames: no Xing frame, no ID3v2 and no ID3v1 tag.
    // The tests that compare whole files or expect "none" depend on that. On failure the result is
    // an empty string and each caller must skip by itself, since GTEST_SKIP only leaves the
    // function it stands in.
    if (!makeMp3(p, {"-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0", "-write_id3v1", "0"}))
      return {};
    return p;
  }
  bool needMutagen() { return !mutagenPython().isEmpty(); }
  // A script that fails prints no JSON and so gives an empty object, the same as a file without
  // tags. The exit code check is what tells the two apart for a test that expects emptiness.
  QJsonObject dump(const QString& path) {
    QString out;
    EXPECT_EQ(runPython(kDumpScript, {path}, &out), 0) << out.toStdString();
    return QJsonDocument::fromJson(out.toUtf8()).object();
  }
  // The path has to be in host_->filePath before OpenTagger runs, because TestHost hands it out
  // through strFilePath() and txtFile_Name(). The returned reference is the global form, not a new
  // one for each call.
  frmIDMainForm& open(const QString& path) {
    host_->filePath = path;
    OpenTagger(*host_);
    return frmIDMain.get();
  }

  std::unique_ptr<TestHost> host_;
};

TEST_F(TaggerTest, LoadFillsBothGenreListsSortedWithTheEmptyItemFirst) {
  auto& f = frmIDMain.get();
  // Load() is called without OpenTagger, so no file has been read and the tag boxes are still
  // hidden; opening a file makes them visible even if it has no tags.
  f.Load();
  ASSERT_EQ(f.v1Genre.ListCount(), 149);
  ASSERT_EQ(f.v2Genre.ListCount(), 148);
  EXPECT_EQ(f.v1Genre.List(0), "");
  // Starting at 2 compares items 1 and 2 first, which keeps the empty item 0 out of the order
  // check. A result below 1 means less or equal, so equal neighbours are accepted.
  for (int i = 2; i < f.v1Genre.ListCount(); ++i) EXPECT_LT(f.v1Genre.List(i - 1).compare(f.v1Genre.List(i), Qt::CaseInsensitive), 1);
  EXPECT_FALSE(f.chkv1.Visible());
  EXPECT_FALSE(f.frav2.Visible());
  EXPECT_EQ(f.cmbVersion.Text(), "2.3");
  EXPECT_EQ(f.Caption(), "Trellic");
}

TEST_F(TaggerTest, ShowsTheTagsAndStreamOfTheCurrentFile) {
  const QString p = mp3("tagged.mp3");
  if (p.isEmpty() || !needMutagen()) GTEST_SKIP() << "ffmpeg or python3-mutagen missing";
  // The script saves with v1=2, which makes mutagen create the ID3v1 tag; with 1 it would only
  // update an existing one, and this file has none. The track number 5 is what makes it version
  // 1.1.
  ASSERT_EQ(runPython(kTagScript, {p}, nullptr), 0);

  auto& f = open(p);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.txtMp3File.Text(), p);
  EXPECT_EQ(f.chkv1.Value(), 1);
  EXPECT_EQ(f.chkv2.Value(), 1);
  EXPECT_TRUE(f.frav1.Visible());
  EXPECT_TRUE(f.frav2.Visible());
  EXPECT_EQ(f.v1Genre.Text(), "Rock");
  EXPECT_EQ(f.v1TNR.Text(), "5");
  EXPECT_EQ(f.v1Artist.Text(), "Old artist");
  EXPECT_EQ(f.v2Title.Text(), "Old title");
  EXPECT_EQ(f.v2Composer.Text(), "Old composer");
  EXPECT_EQ(f.v2OrigArtist.Text(), "Old original");
  EXPECT_EQ(f.v2Copyright.Text(), "Old copyright");
  EXPECT_EQ(f.v2Comment.Text(), "Old comment");
  EXPECT_EQ(f.v2Genre.Text(), "Rock");
  // The script writes no encoder frame, so this text comes from the form itself; the update test
  // finds the same text in TENC.
  EXPECT_EQ(f.v2Encoder.Text(), "Nolvaric Trellic");
  EXPECT_TRUE(f.cmdUpdate.Enabled());

  // These values follow from the file mp3() makes: the bit rate from "-b:a 128k", the length from
  // its three seconds of sound.
  EXPECT_EQ(f.lblMPEG.Caption(), "version 1 layer 3");
  EXPECT_EQ(f.lblkBit.Caption(), "Bitrate: 128 kbit / sec, constant bit rate");
  EXPECT_EQ(f.lblFreq.Caption(), "Frequency: 44100 hz, mono");
  EXPECT_EQ(f.lblLen.Caption(), "Length: 0:03");
  EXPECT_TRUE(f.lblv1Vers.Caption().endsWith("version 1.1"));
  EXPECT_TRUE(f.lblv2Vers.Caption().endsWith("version 2.3"));
  EXPECT_EQ(f.lblCopy.Caption(), "Copyrighted: no");
  EXPECT_EQ(f.lblCRC.Caption(), "Uses checksums: no");
}

TEST_F(TaggerTest, UpdateWritesTheEditedFieldsThatMutagenReads) {
  const QString p = mp3("edit.mp3");
  if (p.isEmpty() || !needMutagen()) GTEST_SKIP() << "ffmpeg or python3-mutagen missing";
  // Read before the tags are added, so it holds only the audio and can be compared with the middle
  // part of the updated file.
  const QByteArray audioBefore = readFile(p);
  ASSERT_EQ(runPython(kTagScript, {p}, nullptr), 0);

  auto& f = open(p);
  // The v1 and v2 fields get different values, so a field written into the wrong tag would be
  // noticed. The original artist is left alone to show that a loaded value is written back
  // unedited.
  f.v1Artist.setText("New v1 artist");
  f.v1Title.setText("New v1 title");
  f.v1TNR.setText("9");
  f.v1Genre.setText("Jazz");
  // Letters outside ASCII show whether the text encoding survives the way into the frame and back
  // through mutagen.
  f.v2Artist.setText(QString::fromUtf8("Ærøskøbing Ensemble"));
  f.v2Title.setText("New title");
  f.v2Album.setText("New album");
  f.v2Year.setText("2024");
  f.v2TNR.setText("12");
  // A genre that is free text rather than a list entry has to reach TCON word for word, while the
  // v1 tag can only hold an index.
  f.v2Genre.setText("My own genre");
  f.v2Composer.setText("New composer");
  script().answerMsgBox(vbOK);
  f.cmdUpdate.Click();
  EXPECT_EQ(script().last().text, "Tags were updated.");
  EXPECT_EQ(script().last().icon, vbInformation);
  EXPECT_FALSE(frmIDMain->Loaded());

  const QJsonObject j = dump(p);
  EXPECT_EQ(j["v2version"].toString(), "2.3");
  EXPECT_EQ(j["TPE1"].toString(), QString::fromUtf8("Ærøskøbing Ensemble"));
  EXPECT_EQ(j["TIT2"].toString(), "New title");
  EXPECT_EQ(j["TALB"].toString(), "New album");
  EXPECT_EQ(j["TYER"].toString(), "2024");
  EXPECT_EQ(j["TRCK"].toString(), "12");
  EXPECT_EQ(j["TCON"].toString(), "My own genre");
  EXPECT_EQ(j["TCOM"].toString(), "New composer");
  EXPECT_EQ(j["TOPE"].toString(), "Old original");
  EXPECT_EQ(j["TENC"].toString(), "Nolvaric Trellic");
  EXPECT_FALSE(j.contains("APIC")) << "old frames are not carried over";
  EXPECT_EQ(j["v1.TPE1"].toString(), "New v1 artist");
  EXPECT_EQ(j["v1.TIT2"].toString(), "New v1 title");
  EXPECT_EQ(j["v1.track"].toInt(), 9);
  EXPECT_EQ(j["v1.genre"].toInt(), GenreIndex("Jazz"));
  // The audio frames are all there, unchanged, between the two tags.
  const QByteArray after = readFile(p);
  // The cast to uint8_t matters where char is signed: a byte above 127 would otherwise be
  // sign-extended and spoil the shifts.
  const auto b = [&](int i) { return uint32_t(uint8_t(after[i])); };
  // An ID3v2 size holds seven bits in each of bytes 6 to 9, highest first, and does not count the
  // 10-byte header. Bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the audio would start at 267.
  const int v2Length = 10 + int((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
  // Cuts the v2 tag from the front and the 128-byte v1 tag from the end; what remains must hash
  // like the untagged file.
  EXPECT_EQ(md5(after.mid(v2Length, after.size() - v2Length - 128)), md5(audioBefore));
}

TEST_F(TaggerTest, UntickedBoxesRemoveTheirTags) {
  const QString p = mp3("remove.mp3");
  if (p.isEmpty() || !needMutagen()) GTEST_SKIP() << "ffmpeg or python3-mutagen missing";
  ASSERT_EQ(runPython(kTagScript, {p}, nullptr), 0);
  auto& f = open(p);
  // Both tags exist at this point, so clearing the boxes asks for removal and not merely for
  // leaving the file alone. The fields of a tag are hidden together with its box.
  f.chkv1.setValue(0);
  EXPECT_FALSE(f.frav1.Visible());
  f.chkv2.setValue(0);
  script().answerMsgBox(vbOK);
  f.cmdUpdate.Click();
  const QByteArray bytes = readFile(p);
  EXPECT_FALSE(bytes.startsWith("ID3"));
  EXPECT_FALSE(bytes.right(128).startsWith("TAG"));
  // The object is empty only if mutagen finds no ID3v2 header and the last 128 bytes do not begin
  // with "TAG".
  EXPECT_TRUE(dump(p).isEmpty());
}

TEST_F(TaggerTest, FileWithoutTagsShowsClearedBoxesAndUpdateStillReports) {
  const QString p = mp3("plain.mp3");
  if (p.isEmpty()) GTEST_SKIP() << "ffmpeg missing";
  const QByteArray before = readFile(p);
  auto& f = open(p);
  EXPECT_TRUE(f.chkv1.Visible());
  EXPECT_EQ(f.chkv1.Value(), 0);
  EXPECT_EQ(f.chkv2.Value(), 0);
  EXPECT_FALSE(f.frav1.Visible());
  EXPECT_FALSE(f.frav2.Visible());
  EXPECT_EQ(f.lblv1Vers.Caption(), "ID3 v1 tag: none");
  EXPECT_EQ(f.lblv2Vers.Caption(), "ID3 v2 tag: none");
  script().answerMsgBox(vbOK);
  f.cmdUpdate.Click();
  EXPECT_EQ(script().last().text, "Tags were updated.");
  // With both boxes clear and no tags to remove, Update must leave every byte as it was, although
  // it still shows its message.
  EXPECT_EQ(readFile(p), before);
}

TEST_F(TaggerTest, UnknownV1GenreLeavesTheEmptyItemAndWritesGenre255) {
  const QString p = mp3("genre.mp3");
  if (p.isEmpty()) GTEST_SKIP() << "ffmpeg missing";
  // A hand-made ID3v1.1 tag: 3 + 30 + 30 + 30 + 4 + 28 = 125 bytes, then a zero at offset 125,
  // track 3 at 126 and genre 200 at 127, 128 bytes in all. Genre 200 has no entry in the list.
  QByteArray v1 = QByteArray("TAG") + QByteArray("Title").leftJustified(30, '\0') +
                  QByteArray("Artist").leftJustified(30, '\0') + QByteArray(30, '\0') + "2001" +
                  QByteArray(28, '\0') + '\0' + char(3) + char(200);
  writeFile(p, readFile(p) + v1);
  auto& f = open(p);
  EXPECT_EQ(f.chkv1.Value(), 1);
  EXPECT_EQ(f.v1Genre.ListIndex(), 0);
  EXPECT_EQ(f.v1Genre.Text(), "");
  f.chkv2.setValue(0);
  script().answerMsgBox(vbOK);
  f.cmdUpdate.Click();
  // The genre is the last byte of the file. It was 200 before, so 255 shows that the empty item is
  // written as "no genre" and the unknown number is not kept. The cast avoids reading it as -1.
  EXPECT_EQ(uint8_t(readFile(p).right(1)[0]), 255);
}

TEST_F(TaggerTest, UpdateMakesAReadOnlyFileWritable) {
  const QString p = mp3("readonly.mp3");
  if (p.isEmpty()) GTEST_SKIP() << "ffmpeg missing";
  auto& f = open(p);
  // Write permission is taken away only after the form has read the file, so it is Update that
  // meets the read-only file.
  QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  // The file has no v1 tag and its box is clear; without the tick the title would not be written.
  f.chkv1.setValue(1);
  f.v1Title.setText("Now writable");
  script().answerMsgBox(vbOK);
  f.cmdUpdate.Click();
  ID3Tag t;
  ASSERT_TRUE(ReadID3v1(p, t));
  EXPECT_EQ(t.Title, "Now writable");
}

TEST_F(TaggerTest, CancelAndAnEmptyPathWriteNothing) {
  const QString p = mp3("cancel.mp3");
  if (p.isEmpty()) GTEST_SKIP() << "ffmpeg missing";
  const QByteArray before = readFile(p);
  auto& f = open(p);
  // Ticking the box gives the form something to write, so the unchanged file shows that Button1
  // really discards it.
  f.chkv1.setValue(1);
  f.Button1.Click();
  EXPECT_FALSE(frmIDMain->Loaded());
  EXPECT_EQ(readFile(p), before);

  // Loaded but never given a file: Update does nothing, not even the message.
  frmIDMain->Show();
  frmIDMain->cmdUpdate.Click();
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(TaggerTest, MissingFileShowsClearedBoxesAndEmptyStreamLines) {
  auto& f = open(tempPath("gone.mp3"));
  EXPECT_EQ(f.chkv1.Value(), 0);
  EXPECT_EQ(f.chkv2.Value(), 0);
  EXPECT_EQ(f.v2Artist.Text(), "");
  EXPECT_EQ(f.lblLen.Caption(), "");
  // An empty caption sets a missing file apart from an existing one without tags, whose caption is
  // "ID3 v1 tag: none".
  EXPECT_EQ(f.lblv1Vers.Caption(), "");
}

TEST(TaggerLabels, LengthText) {
  // Minutes are not padded and never turn into hours, seconds have two digits: 250 = 4 * 60 + 10
  // gives 4:10, and 3605 = 60 * 60 + 5 gives 60:05.
  const std::vector<std::pair<int, QString>> cases = {
      {250, "Length: 4:10"}, {0, "Length: 0:00"}, {59, "Length: 0:59"}, {3605, "Length: 60:05"}};
  for (auto& [seconds, text] : cases) EXPECT_EQ(quorvel::tagger::LengthText(seconds), text);
}

}  // namespace quorvel::test
