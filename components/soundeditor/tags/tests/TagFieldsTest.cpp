// Fields of the seven kinds: every field of the vocabulary round-trips through a save and is read
// the same by mutagen; the writers of the batch programs; held changes; removals; the audio stays.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/tags/Tags.h"
#include "components/soundeditor/tags/tests/TagFixtures.h"

using namespace soundeditor;
using namespace tagtest;

namespace {

// Of the accented letters here only ó exists in Latin-1, which the ID3v1 test uses to show which
// characters are lost. The Japanese text has none that Latin-1 can hold.
const QString kPolish = QString::fromUtf8("Zażółć gęślą jaźń");
const QString kJapanese = QString::fromUtf8("スポーク");

class TagFieldsTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    if (mutagenPython().isEmpty() || !suite::test::haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
  }
  // The path is built from name and extension, so two files of one extension in the same test need
  // different names. A failure is recorded but does not stop the test, because a fatal assertion
  // cannot be used in a function that returns a value.
  QString audio(const QString& ext, const QString& name = "song") {
    const QString path = makeAudio(ext, tempPath(name + "." + ext));
    EXPECT_FALSE(path.isEmpty()) << "ffmpeg could not make a ." << ext.toStdString();
    return path;
  }
};

// The eight rows of the vocabulary: title, artist, album, year, track, genre, comment, copyright.
constexpr int kRows = 8;
// The position in this list is the row number used by every table below, by rowValues and by the
// KindCase functions. A change of order here has to be made in all of them.
const char* const kRowNames[kRows] = {"title", "artist", "album", "year", "track", "genre", "comment", "copyright"};

// One tag kind with its container. The function members hide the different signatures in Tags
// behind a row number, so a single loop can set, save and read every kind. The mask is the bit
// LoadFromFile must report, and mutagenKind selects what mutagen reads back.
struct KindCase {
  const char* name;
  const char* ext;
  const char* mutagenKind;
  int32_t mask;
  std::function<int32_t(Tags&, int, const QString&)> set;
  std::function<QString(Tags&, int)> get;
  std::function<int32_t(Tags&)> save;
  std::array<const char*, kRows> mutagenKey;  // null: the kind has no such field
};

// Turns a setter that takes a field number into one that takes a row. The member pointer and the
// table are captured by copy, so the result stays valid after the call. With kApe, row 5 (genre)
// calls the setter with number 7.
template <size_t N>
std::function<int32_t(Tags&, int, const QString&)> numberedSet(int32_t (Tags::*set)(int32_t, const QString&),
                                                               std::array<int, N> numbers) {
  return [=](Tags& t, int row, const QString& v) { return (t.*set)(numbers[row], v); };
}
template <size_t N>
std::function<QString(Tags&, int)> numberedGet(QString (Tags::*get)(int32_t), std::array<int, N> numbers) {
  return [=](Tags& t, int row) { return (t.*get)(numbers[row]); };
}
// The same adapter for setters that take a name. It makes no null check, so the table must name
// all eight rows; ID3v2 has a null row and therefore uses its own lambdas in kindCases.
std::function<int32_t(Tags&, int, const QString&)> namedSet(int32_t (Tags::*set)(const QString&, const QString&),
                                                           std::array<const char*, kRows> names) {
  return [=](Tags& t, int row, const QString& v) { return (t.*set)(names[row], v); };
}
std::function<QString(Tags&, int)> namedGet(QString (Tags::*get)(const QString&), std::array<const char*, kRows> names) {
  return [=](Tags& t, int row) { return (t.*get)(names[row]); };
}

// Each kind numbers its fields differently: the title in row 0 is number 0 for APE, 22 for MP4 and
// 13 for Ogg. The position is the row and the value is the number passed to Tags.
const std::array<int, kRows> kApe = {0, 1, 2, 3, 5, 7, 4, 9};
const std::array<int, kRows> kMp4 = {22, 1, 0, 13, 32, 31, 8, 12};
const std::array<int, kRows> kOgg = {13, 1, 0, 5, 14, 7, 2, 4};
// The comment row is null because ID3V2_TextFrameSet refuses COMM. The setter lambda returns 0 for
// that row, which passes the ErrNone check, and the read loop skips it.
const std::array<const char*, kRows> kId3v2 = {"TIT2", "TPE1", "TALB", "TYER", "TRCK", "TCON", nullptr, "TCOP"};
const std::array<const char*, kRows> kWma = {"Title",    "Author",   "WM/AlbumTitle", "WM/Year",
                                             "WM/TrackNumber", "WM/Genre", "Description",   "Copyright"};
// Serves twice: as the names passed to the FLAC functions, and as the keys mutagen reports for
// both FLAC and Ogg Vorbis, which share the same comment format.
const std::array<const char*, kRows> kFlac = {"TITLE", "ARTIST", "ALBUM", "DATE", "TRACKNUMBER", "GENRE", "COMMENT", "COPYRIGHT"};

std::vector<KindCase> kindCases() {
  // Returns its argument unchanged. The split literals in the MP4 row matter more: a hex escape
  // takes in every hex digit after it, so \xa9 followed directly by "alb", "day", "cmt" or "ART"
  // would absorb the first letter.
  const auto mp4 = [](const char* atom) { return atom; };
  return {
      {"ID3v2 in MP3", "mp3", "id3v2", TagKindId3v2,
       [](Tags& t, int row, const QString& v) { return kId3v2[row] ? t.ID3V2_TextFrameSet(kId3v2[row], v) : 0; },
       [](Tags& t, int row) { return kId3v2[row] ? t.ID3V2_TextFrameGet(kId3v2[row]) : QString(); },
       [](Tags& t) { return t.ID3V2_SaveChanges(2, 1); }, kId3v2},
      {"APE in MP3", "mp3", "ape", TagKindApe, numberedSet(&Tags::APE_FieldSet, kApe), numberedGet(&Tags::APE_FieldGet, kApe),
       [](Tags& t) { return t.APE_SaveChanges(); },
       {"Title", "Artist", "Album", "Year", "Track", "Genre", "Comment", "Copyright"}},
      {"APE in WavPack", "wv", "ape", TagKindApe, numberedSet(&Tags::APE_FieldSet, kApe),
       numberedGet(&Tags::APE_FieldGet, kApe), [](Tags& t) { return t.APE_SaveChanges(); },
       {"Title", "Artist", "Album", "Year", "Track", "Genre", "Comment", "Copyright"}},
      {"MP4", "m4a", "mp4", TagKindMp4, numberedSet(&Tags::MP4_FieldSet, kMp4), numberedGet(&Tags::MP4_FieldGet, kMp4),
       [](Tags& t) { return t.MP4_SaveChanges(); },
       {mp4("\xc2\xa9nam"), mp4("\xc2\xa9""ART"), mp4("\xc2\xa9""alb"), mp4("\xc2\xa9""day"), "trkn",
        mp4("\xc2\xa9gen"), mp4("\xc2\xa9""cmt"), "cprt"}},
      {"Ogg Vorbis", "ogg", "vorbis", TagKindOggVorbis, numberedSet(&Tags::OGG_FieldSet, kOgg),
       numberedGet(&Tags::OGG_FieldGet, kOgg), [](Tags& t) { return t.OGG_SaveChanges(); }, kFlac},
      {"WMA", "wma", "asf", TagKindWma, namedSet(&Tags::WMA_AttributeSet, kWma), namedGet(&Tags::WMA_AttributeGet, kWma),
       [](Tags& t) { return t.WMA_SaveChanges(); }, kWma},
      {"FLAC", "flac", "vorbis", TagKindFlac, namedSet(&Tags::FLAC_FieldSet, kFlac), namedGet(&Tags::FLAC_FieldGet, kFlac),
       [](Tags& t) { return t.FLAC_SaveChanges(); }, kFlac},
  };
}

// One value per row, in the order of kRowNames. The track must be a plain number because MP4
// refuses other text there, while the remaining rows mix in characters outside Latin-1 to test the
// stored encoding.
QStringList rowValues() {
  return {kPolish, kJapanese, "Album " + kPolish, "1987", "7", "Rock", "Note " + kJapanese, QString::fromUtf8("℗ 2001 Firma")};
}

// mutagen gives lists for most kinds; MP4 track numbers as "n/total".
QString mutagenValue(const QJsonObject& fields, const char* key, bool mp4Track) {
  // A list yields its first entry. For an MP4 track with no total, "7/0" becomes "7", which
  // matches the value that was set; a real total such as "3/12" is kept.
  const QJsonValue v = fields.value(QString::fromUtf8(key));
  if (v.isArray()) return v.toArray().first().toString();
  const QString s = v.toString();
  return mp4Track && s.endsWith("/0") ? s.chopped(2) : s;
}

}  // namespace

TEST_F(TagFieldsTest, EveryFieldOfEveryKindRoundTripsAndMutagenReadsIt) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    // The case name goes into the file name, so the two MP3 cases get separate files,
    // ID3v2_in_MP3.mp3 and APE_in_MP3.mp3.
    const QString path = audio(c.ext, QString(c.name).replace(' ', '_'));
    // Two different measures: sha256 shows whether the file was written at all, while the audio
    // digest has to stay equal even after a save that changes the tag.
    const QString digest = audioDigest(path);
    const QByteArray before = sha256(path);
    Tags tags;
    tags.LoadFromFile(path);
    ASSERT_EQ(tags.LastError(), ErrNone);
    // A fatal failure leaves the whole test, so the kinds after the failing one are not run.
    for (int row = 0; row < kRows; ++row) ASSERT_EQ(c.set(tags, row, rowValues()[row]), ErrNone) << kRowNames[row];
    EXPECT_EQ(sha256(path), before) << "a set without a save wrote to the file";
    EXPECT_EQ(c.get(tags, 0), kPolish) << "reads see held changes";
    ASSERT_EQ(c.save(tags), ErrNone);
    EXPECT_EQ(audioDigest(path), digest);

    // A fresh object has no held changes, so the values it returns must come from the file.
    Tags reread;
    EXPECT_TRUE(reread.LoadFromFile(path) & c.mask);
    const QJsonObject stored = mutagenRead(path, c.mutagenKind).toObject();
    const QJsonObject fields = stored.value("fields").toObject();
    for (int row = 0; row < kRows; ++row) {
      if (!c.mutagenKey[row]) continue;
      SCOPED_TRACE(kRowNames[row]);
      EXPECT_EQ(c.get(reread, row), rowValues()[row]);
      // Wrapping "mp4" in a QString compares the text; comparing two plain char pointers would
      // compare addresses.
      EXPECT_EQ(mutagenValue(fields, c.mutagenKey[row], c.mutagenKind == QString("mp4")), rowValues()[row]);
    }
    if (c.mutagenKind == QString("id3v2")) {
      EXPECT_EQ(stored.value("version").toArray(), QJsonArray({2, 3}));
    }
  }
}

TEST_F(TagFieldsTest, Id3v1HoldsLatin1FieldsTrackAndGenreByName) {
  const QString path = audio("mp3");
  Tags tags;
  tags.LoadFromFile(path);
  const QString title = QString::fromUtf8("Café del Mar");
  ASSERT_EQ(tags.ID3V1_FieldSet(0, title), ErrNone);
  ASSERT_EQ(tags.ID3V1_FieldSet(1, QString::fromUtf8("Ñandú")), ErrNone);
  ASSERT_EQ(tags.ID3V1_FieldSet(2, "Album"), ErrNone);
  ASSERT_EQ(tags.ID3V1_FieldSet(3, "1999"), ErrNone);
  ASSERT_EQ(tags.ID3V1_FieldSet(4, "Comment"), ErrNone);
  // ID3v1 has a single byte for the track number, so the total is lost and both mutagen and the
  // reread below give "7".
  ASSERT_EQ(tags.ID3V1_FieldSet(5, "7/12"), ErrNone);
  ASSERT_EQ(tags.ID3V1_FieldSet(7, "Jazz"), ErrNone);
  EXPECT_EQ(tags.ID3V1_FieldSet(9, "x"), ErrInvalidArgument) << "ID3v1 has no copyright";
  // A getter has no code to return, so a refused number gives an empty string and the reason is
  // left in LastError.
  EXPECT_EQ(tags.ID3V1_FieldGet(9), "");
  EXPECT_EQ(tags.LastError(), ErrInvalidArgument);
  ASSERT_EQ(tags.ID3V1_SaveChanges(), ErrNone);

  const QJsonObject v1 = mutagenRead(path, "id3v1").toObject().value("fields").toObject();
  EXPECT_EQ(v1.value("TIT2").toString(), title);
  EXPECT_EQ(v1.value("TPE1").toString(), QString::fromUtf8("Ñandú"));
  EXPECT_EQ(v1.value("TDRC").toString(), "1999");
  EXPECT_EQ(v1.value("TRCK").toString(), "7");
  EXPECT_EQ(v1.value("TCON").toString(), "8") << "Jazz is ID3v1 genre 8";

  Tags reread;
  // Tests for equality, not just the bit, so a save of ID3v1 that also wrote another kind would
  // fail here.
  EXPECT_EQ(reread.LoadFromFile(path), TagKindId3v1);
  EXPECT_EQ(reread.ID3V1_FieldGet(7), "Jazz");
  EXPECT_EQ(reread.ID3V1_FieldGet(5), "7");
  // Characters Latin-1 lacks become '?', and an unknown genre name stores none.
  reread.ID3V1_FieldSet(0, kPolish);
  reread.ID3V1_FieldSet(7, "No Such Genre");
  ASSERT_EQ(reread.ID3V1_SaveChanges(), ErrNone);
  Tags third;
  third.LoadFromFile(path);
  // Only the ó survives: ż, ł and ć in the first word each become '?', as do ę, ś and ą in the
  // second and ź and ń in the third. Each lost letter costs one character, so the length stays the
  // same.
  EXPECT_EQ(third.ID3V1_FieldGet(0), QString::fromUtf8("Za?ó?? g??l? ja??"));
  EXPECT_EQ(third.ID3V1_FieldGet(7), "");
}

TEST_F(TagFieldsTest, MaskNamesEveryKindAFileHolds) {
  const QString mp3 = audio("mp3");
  Tags tags;
  EXPECT_EQ(tags.LoadFromFile(mp3), TagKindNone);
  EXPECT_EQ(tags.LastError(), ErrNone) << "no tag is no error";
  tags.ID3V2_TextFrameSet("TIT2", "a");
  tags.ID3V2_SaveChanges(2, 0);
  tags.ID3V1_FieldSet(0, "a");
  tags.ID3V1_SaveChanges();
  tags.APE_FieldSet(0, "a");
  tags.APE_SaveChanges();
  // Three kinds were saved one after another, so three bits are set: 0x40, 0x02 and 0x01. The
  // literal pins the numeric values, which a comparison with the named constants would not do.
  EXPECT_EQ(tags.LoadFromFile(mp3), 0x43);

  const QString flac = audio("flac");
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, TIT2\nt = ID3(); t.add(TIT2(encoding=3, text='v2'))\n"
               "t.save(sys.argv[1])\nfrom mutagen.flac import FLAC\nf = FLAC(sys.argv[1]); f['TITLE'] = 'x'; f.save()",
               {flac});
  // The bit shared with 0x43 above is 0x02, for ID3v2, the one kind both files hold. The other
  // bit, 0x100, stands for the FLAC comments.
  EXPECT_EQ(tags.LoadFromFile(flac), 0x102);
  EXPECT_EQ(tags.ID3V2_TextFrameGet("TIT2"), "v2");
  EXPECT_EQ(tags.FLAC_FieldGet("title"), "x") << "comment names compare without case";
}

// The writers of the batch programs: five frames and a picture, or five attributes and a picture,
// or five comments; empty boxes pass empty texts.
TEST_F(TagFieldsTest, BatchWritersStoreWhatTheyPass) {
  const QString cover = suite::test::writeFile(tempPath("cover.jpg"), imageBytes({64, 48}, "JPEG"));
  // The order is year, artist, title, album, genre. The frame, attribute, number and key lists
  // below must follow it, because they are all matched to these values by index.
  const QStringList five = {"2004", kJapanese, "Title", "Album", "Pop"};

  const QString mp3 = audio("mp3");
  Tags tags;
  tags.LoadFromFile(mp3);
  const char* frames[] = {"TYER", "TPE1", "TIT2", "TALB", "TCON"};
  for (int i = 0; i < 5; ++i) ASSERT_EQ(tags.ID3V2_TextFrameSet(frames[i], five[i]), ErrNone);
  ASSERT_EQ(tags.ID3V2_PictureFrameAdd(cover, "My Picture", 0), ErrNone);
  ASSERT_EQ(tags.ID3V2_SaveChanges(2, 0), ErrNone);
  QJsonObject id3 = mutagenRead(mp3, "id3v2").toObject();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(id3["fields"].toObject()[frames[i]].toString(), five[i]) << frames[i];
  ASSERT_EQ(id3["pictures"].toArray().size(), 1);
  const QJsonObject apic = id3["pictures"].toArray()[0].toObject();
  EXPECT_EQ(apic["desc"].toString(), "My Picture");
  EXPECT_EQ(apic["type"].toInt(), 0);
  // Equal hashes show that the image was embedded byte for byte, without being decoded and encoded
  // again.
  EXPECT_EQ(apic["md5"].toString(), QString(md5(suite::test::fileBytes(cover))));

  const QString wma = audio("wma");
  // The same object moves on to another file; loading replaces its source, so the sets below go to
  // the WMA file.
  tags.LoadFromFile(wma);
  const char* attributes[] = {"WM/Year", "Author", "Title", "WM/AlbumTitle", "WM/Genre"};
  for (int i = 0; i < 5; ++i) ASSERT_EQ(tags.WMA_AttributeSet(attributes[i], five[i]), ErrNone);
  // A description of one space must be stored as it is, neither trimmed nor dropped, which the
  // check on desc confirms.
  ASSERT_EQ(tags.WMA_PictureAdd(cover, " ", 0), ErrNone);
  ASSERT_EQ(tags.WMA_SaveChanges(), ErrNone);
  QJsonObject asf = mutagenRead(wma, "asf").toObject();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(asf["fields"].toObject()[attributes[i]].toArray()[0].toString(), five[i]);
  ASSERT_EQ(asf["pictures"].toArray().size(), 1);
  EXPECT_EQ(asf["pictures"].toArray()[0].toObject()["desc"].toString(), " ");
  EXPECT_EQ(asf["pictures"].toArray()[0].toObject()["md5"].toString(), QString(md5(suite::test::fileBytes(cover))));

  const QString ogg = audio("ogg");
  tags.LoadFromFile(ogg);
  // Ogg numbers for the same order of values: 5 is the date, 1 the artist, 13 the title, 0 the
  // album and 7 the genre.
  const int numbers[] = {5, 1, 13, 0, 7};
  const char* keys[] = {"DATE", "ARTIST", "TITLE", "ALBUM", "GENRE"};
  for (int i = 0; i < 5; ++i) ASSERT_EQ(tags.OGG_FieldSet(numbers[i], five[i]), ErrNone);
  ASSERT_EQ(tags.OGG_SaveChanges(), ErrNone);
  QJsonObject vorbis = mutagenRead(ogg, "vorbis").toObject();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vorbis["fields"].toObject()[keys[i]].toArray()[0].toString(), five[i]);

  // A later run with empty boxes removes those fields and keeps the rest.
  tags.LoadFromFile(mp3);
  tags.ID3V2_TextFrameSet("TALB", "");
  tags.ID3V2_TextFrameSet("TCON", "");
  ASSERT_EQ(tags.ID3V2_SaveChanges(2, 0), ErrNone);
  id3 = mutagenRead(mp3, "id3v2").toObject();
  EXPECT_FALSE(id3["fields"].toObject().contains("TALB"));
  EXPECT_FALSE(id3["fields"].toObject().contains("TCON"));
  EXPECT_EQ(id3["fields"].toObject()["TIT2"].toString(), "Title");
  // The picture was not touched in this run, so it has to be carried over from the file into the
  // newly saved tag.
  EXPECT_EQ(id3["pictures"].toArray().size(), 1);

  // A writer handed the wrong kind of file learns it from the first set and writes nothing.
  const QByteArray before = sha256(ogg);
  tags.LoadFromFile(ogg);
  EXPECT_EQ(tags.WMA_AttributeSet("WM/Year", "2004"), ErrUnsupported);
  EXPECT_EQ(tags.WMA_SaveChanges(), ErrUnsupported);
  EXPECT_EQ(sha256(ogg), before);
}

TEST_F(TagFieldsTest, Id3v2YearReadsFromVersion4DatesAndSavesAsVersion3) {
  const QString mp3 = audio("mp3");
  // Version 2.4 keeps the date in TDRC and may hold a full date, while version 2.3 has a
  // four-digit year in TYER. Writing the tag through mutagen gives a 2.4 source independent of
  // Tags.
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, TDRC, TIT2, TXXX\nt = ID3()\n"
               "t.add(TDRC(encoding=3, text='2011-03-04')); t.add(TIT2(encoding=3, text='T'))\n"
               "t.add(TXXX(encoding=3, desc='mood', text='calm'))\nt.save(sys.argv[1], v2_version=4)",
               {mp3});
  Tags tags;
  EXPECT_EQ(tags.LoadFromFile(mp3), TagKindId3v2);
  // A request for TYER is answered from the TDRC date, cut down to its year: "2011-03-04" reads as
  // "2011".
  EXPECT_EQ(tags.ID3V2_TextFrameGet("TYER"), "2011");
  EXPECT_EQ(tags.ID3V2_FrameCount("TXXX"), 1);
  // Refused for three reasons: TXXX and COMM are not plain text frames, and frame ids are
  // case-sensitive. Counting TXXX still works, as the line above shows.
  EXPECT_EQ(tags.ID3V2_TextFrameSet("TXXX", "x"), ErrInvalidArgument);
  EXPECT_EQ(tags.ID3V2_TextFrameSet("tit2", "x"), ErrInvalidArgument);
  EXPECT_EQ(tags.ID3V2_TextFrameSet("COMM", "x"), ErrInvalidArgument);
  EXPECT_EQ(tags.ID3V2_SaveChanges(3, 1), ErrInvalidArgument);
  ASSERT_EQ(tags.ID3V2_TextFrameSet("TYER", "1999"), ErrNone);
  ASSERT_EQ(tags.ID3V2_SaveChanges(2, 1), ErrNone);
  const QJsonObject id3 = mutagenRead(mp3, "id3v2").toObject();
  // The source was version 2.4, so this also shows that a save converts the tag to 2.3 instead of
  // keeping the version it found.
  EXPECT_EQ(id3["version"].toArray(), QJsonArray({2, 3}));
  EXPECT_EQ(id3["fields"].toObject()["TYER"].toString(), "1999");
  EXPECT_EQ(id3["fields"].toObject()["TXXX"].toString(), "calm") << "frames we do not touch stay";
}

TEST_F(TagFieldsTest, NumbersOutsideTheVocabularyReadEmptyAndAreRefused) {
  const QString m4a = audio("m4a");
  Tags tags;
  tags.LoadFromFile(m4a);
  // The number 2 is a gap inside the MP4 range, whose highest tested number is 32; the others lie
  // outside it. A plain range check would let 2 through.
  for (int n : {-1, 2, 33, 1000}) {
    EXPECT_EQ(tags.MP4_FieldSet(n, "x"), ErrInvalidArgument) << n;
    EXPECT_EQ(tags.MP4_FieldGet(n), "");
  }
  EXPECT_EQ(tags.OGG_FieldSet(1, "x"), ErrUnsupported) << "not an Ogg file";
  EXPECT_EQ(tags.MP4_FieldSet(32, "seven"), ErrInvalidArgument) << "trkn holds numbers";
  ASSERT_EQ(tags.MP4_FieldSet(32, "3/12"), ErrNone);
  EXPECT_EQ(tags.MP4_FieldGet(32), "3/12");
  // The kind of the file is checked before the name: the same bad name gives ErrUnsupported on
  // this MP4 file and ErrInvalidArgument on the FLAC file below. A name cannot contain '=' because
  // that character separates name from value in a Vorbis comment.
  EXPECT_EQ(tags.FLAC_FieldSet("A=B", "x"), ErrUnsupported);
  const QString flac = audio("flac");
  tags.LoadFromFile(flac);
  EXPECT_EQ(tags.FLAC_FieldSet("A=B", "x"), ErrInvalidArgument);
  EXPECT_EQ(tags.FLAC_FieldSet("", "x"), ErrInvalidArgument);
}

TEST_F(TagFieldsTest, HeldChangesWaitForTheirSaveAndRemovalActsAtOnce) {
  const QString mp3 = audio("mp3");
  const QString digest = audioDigest(mp3);
  Tags tags;
  tags.LoadFromFile(mp3);
  tags.ID3V2_TextFrameSet("TIT2", "v2 title");
  tags.ID3V1_FieldSet(0, "v1 title");
  tags.APE_FieldSet(0, "ape title");
  // Changes to three kinds are held at this point, but each save writes its own kind and leaves
  // the other two waiting.
  ASSERT_EQ(tags.ID3V2_SaveChanges(2, 0), ErrNone);
  EXPECT_EQ(Tags().LoadFromFile(mp3), TagKindId3v2) << "only the saved kind is written";
  EXPECT_EQ(tags.ID3V1_FieldGet(0), "v1 title") << "other kinds keep their held changes";
  ASSERT_EQ(tags.ID3V1_SaveChanges(), ErrNone);
  EXPECT_EQ(Tags().LoadFromFile(mp3), TagKindId3v2 | TagKindId3v1);

  // A new source drops what the previous one held.
  Tags other;
  other.LoadFromFile(mp3);
  EXPECT_EQ(other.APE_FieldGet(0), "");
  // Loading the same path again counts as a new source, so the held APE title is gone. The APE
  // save that follows has nothing to write, yet still returns ErrNone.
  tags.LoadFromFile(mp3);
  EXPECT_EQ(tags.APE_SaveChanges(), ErrNone);
  EXPECT_EQ(Tags().LoadFromFile(mp3) & TagKindApe, 0);

  const QByteArray before = sha256(mp3);
  // Held before the removal of ID3v2 to show that removing one kind keeps the unsaved changes of
  // another; the value is read back below.
  tags.ID3V1_FieldSet(1, "held");
  ASSERT_EQ(tags.ID3V2_RemoveTag(), ErrNone);
  // No save was called, so the changed hash shows that removal writes to the file by itself.
  EXPECT_NE(sha256(mp3), before);
  EXPECT_EQ(Tags().LoadFromFile(mp3), TagKindId3v1);
  EXPECT_EQ(tags.ID3V2_TextFrameGet("TIT2"), "");
  EXPECT_EQ(tags.ID3V1_FieldGet(1), "held");
  ASSERT_EQ(tags.ID3V1_RemoveTag(), ErrNone);
  EXPECT_EQ(Tags().LoadFromFile(mp3), TagKindNone);
  EXPECT_EQ(audioDigest(mp3), digest);
}

TEST_F(TagFieldsTest, RemovingEachKindLeavesTheAudioAndTheOtherKinds) {
  // Each case fills one field, saves it and removes the kind again. The two ID3 kinds are missing
  // from the list because the test above already removes them.
  struct Case {
    const char* ext;
    std::function<void(Tags&)> fill;
    std::function<int32_t(Tags&)> save, remove;
    int32_t kind;
  };
  const std::vector<Case> cases = {
      {"ogg", [](Tags& t) { t.OGG_FieldSet(13, "x"); }, [](Tags& t) { return t.OGG_SaveChanges(); },
       [](Tags& t) { return t.OGG_RemoveTag(); }, TagKindOggVorbis},
      {"flac", [](Tags& t) { t.FLAC_FieldSet("TITLE", "x"); }, [](Tags& t) { return t.FLAC_SaveChanges(); },
       [](Tags& t) { return t.FLAC_RemoveTag(); }, TagKindFlac},
      {"m4a", [](Tags& t) { t.MP4_FieldSet(22, "x"); }, [](Tags& t) { return t.MP4_SaveChanges(); },
       [](Tags& t) { return t.MP4_RemoveTag(); }, TagKindMp4},
      {"wma", [](Tags& t) { t.WMA_AttributeSet("WM/Year", "1"); }, [](Tags& t) { return t.WMA_SaveChanges(); },
       [](Tags& t) { return t.WMA_RemoveTag(); }, TagKindWma},
      {"wv", [](Tags& t) { t.APE_FieldSet(0, "x"); }, [](Tags& t) { return t.APE_SaveChanges(); },
       [](Tags& t) { return t.APE_RemoveTag(); }, TagKindApe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    // The default name is enough here, since no two cases share an extension.
    const QString path = audio(c.ext);
    const QString digest = audioDigest(path);
    Tags tags;
    tags.LoadFromFile(path);
    c.fill(tags);
    ASSERT_EQ(c.save(tags), ErrNone);
    // Masking with the kind ignores other tags the file may carry; the check after the removal
    // does the same.
    EXPECT_EQ(Tags().LoadFromFile(path) & c.kind, c.kind);
    ASSERT_EQ(c.remove(tags), ErrNone);
    EXPECT_EQ(Tags().LoadFromFile(path) & c.kind, 0);
    EXPECT_EQ(audioDigest(path), digest);
  }
}

TEST_F(TagFieldsTest, SaveOnAReadOnlyFileReturnsACodeAndChangesNothing) {
  const QString mp3 = audio("mp3");
  // Loading and setting need no write access, so the failure is expected at the save, the first
  // step that writes.
  QFile::setPermissions(mp3, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const QByteArray before = sha256(mp3);
  Tags tags;
  tags.LoadFromFile(mp3);
  EXPECT_EQ(tags.ID3V2_TextFrameSet("TIT2", "x"), ErrNone);
  EXPECT_EQ(tags.ID3V2_SaveChanges(2, 1), ErrWriteFailed);
  EXPECT_EQ(tags.LastError(), ErrWriteFailed);
  EXPECT_EQ(sha256(mp3), before);
  // Has to run before the second audio file is made, as it expects the song to be the only file in
  // the folder. Hidden files are counted too, so a leftover dot file would show up.
  EXPECT_EQ(QDir(tempPath("")).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left behind";

  // A writable file keeps its mode bits through a save.
  const QString other = audio("mp3", "other");
  QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  tags.LoadFromFile(other);
  tags.ID3V2_TextFrameSet("TIT2", "x");
  ASSERT_EQ(tags.ID3V2_SaveChanges(2, 1), ErrNone);
  // Qt also reports bits for the current user, in 0x0700. The mask 0x7077 drops them and keeps
  // owner, group and other, leaving 0x6040 as the expected value.
  EXPECT_EQ(QFile::permissions(other) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

TEST_F(TagFieldsTest, LoadFromSoundReadsTheFileLoadedInTheControl) {
  const QString mp3 = audio("mp3");
  Tags writer;
  writer.LoadFromFile(mp3);
  writer.ID3V2_TextFrameSet("TIT2", kJapanese);
  ASSERT_EQ(writer.ID3V2_SaveChanges(2, 1), ErrNone);

  ActiveSoundEditor editor;
  // The checks after LoadSound read the tag straight away, so the sound has to be loaded by the
  // time that call returns.
  editor.SetSynchronousMode(1);
  EXPECT_EQ(editor.Tags().LoadFromSound(), TagKindNone);
  EXPECT_EQ(editor.Tags().LastError(), ErrNoSound);
  ASSERT_EQ(editor.LoadSound(mp3), 0);
  // Each call to Tags() on the editor must reach the same object, because the getter below depends
  // on what this load left in it.
  EXPECT_EQ(editor.Tags().LoadFromSound(), TagKindId3v2);
  EXPECT_EQ(editor.Tags().ID3V2_TextFrameGet("TIT2"), kJapanese);
  editor.CloseSound();
  // Once the sound is closed, loading again fails and also clears the earlier values, so the title
  // read a moment ago is now empty.
  EXPECT_EQ(editor.Tags().LoadFromSound(), TagKindNone);
  EXPECT_EQ(editor.Tags().ID3V2_TextFrameGet("TIT2"), "");
}
