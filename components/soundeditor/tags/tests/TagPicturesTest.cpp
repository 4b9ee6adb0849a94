// Pictures of the four kinds that carry them: reading what mutagen stored, fitted bitmaps with
// owned handles, exports in five formats checked with ffprobe, adds and removals held until the
// save, and refused adds.
#include "components/soundeditor/tags/BitmapHandles.h"
#include "components/soundeditor/tags/Tags.h"
#include "components/soundeditor/tags/tests/TagFixtures.h"

using namespace soundeditor;
using namespace tagtest;

namespace {

// Writes three pictures (PNG "first" front cover, JPEG "second" back cover, GIF "third" other)
// into the file's own kind; MP4 keeps neither description nor type, and takes no GIF.
const char* kThreePictures = R"PY(
import sys, struct
kind, path, png, jpg, gif = sys.argv[1:6]
pics = [(open(png, 'rb').read(), 'image/png', 'first', 3), (open(jpg, 'rb').read(), 'image/jpeg', 'second', 4),
        (open(gif, 'rb').read(), 'image/gif', 'third', 0)]
if kind == 'id3v2':
    from mutagen.id3 import ID3, APIC
    t = ID3()
    for data, mime, desc, ptype in pics: t.add(APIC(encoding=3, mime=mime, desc=desc, type=ptype, data=data))
    t.save(path, v2_version=3)
elif kind == 'flac':
    from mutagen.flac import FLAC, Picture
    f = FLAC(path)
    for data, mime, desc, ptype in pics:
        p = Picture(); p.data, p.mime, p.desc, p.type = data, mime, desc, ptype; f.add_picture(p)
    f.save()
elif kind == 'mp4':
    from mutagen.mp4 import MP4, MP4Cover
    f = MP4(path)
    f['covr'] = [MP4Cover(pics[0][0], MP4Cover.FORMAT_PNG), MP4Cover(pics[1][0], MP4Cover.FORMAT_JPEG),
                 MP4Cover(pics[1][0], MP4Cover.FORMAT_JPEG)]
    f.save()
elif kind == 'asf':
    from mutagen.asf import ASF, ASFByteArrayAttribute
    f = ASF(path)
    raw = lambda d, m, s, t: (struct.pack('<BI', t, len(d)) + m.encode('utf-16-le') + b'\0\0' +
                              s.encode('utf-16-le') + b'\0\0' + d)
    f['WM/Picture'] = [ASFByteArrayAttribute(raw(*p)) for p in pics]
    f.save()
)PY";

// One kind's picture operations behind one face, so the cases below run over all four.
struct PictureKind {
  // Also goes into the file name and is compared as k.name == QString("MP4"), which compares text.
  // Two bare const char* pointers would compare addresses.
  const char* name;
  const char* ext;
  const char* script;  // kind argument of kThreePictures
  // Kind argument of mutagenRead. FLAC passes "vorbis" here because its text tags are Vorbis
  // comments, while its pictures come from mutagen's own picture list.
  const char* mutagenKind;
  std::function<int16_t(Tags&)> count;
  std::function<QString(Tags&, int16_t, int32_t)> info;
  std::function<int32_t(Tags&, int16_t, int32_t&)> size;
  // Arguments after the index are handle, picture width, picture height, box width and box height.
  // The box is both input and output: it goes in as the room available and comes back as the size
  // of the fitted bitmap.
  std::function<int32_t(Tags&, int16_t, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&)> bitmap;
  std::function<int32_t(Tags&, int16_t, const QString&, int32_t)> exportTo;
  std::function<int32_t(Tags&, const QString&, const QString&, int32_t)> add;
  std::function<int32_t(Tags&, int16_t)> remove;
  std::function<int32_t(Tags&)> save;
};

// Each entry adapts one family of Tags methods to the common signatures. MP4 drops the info
// selector, the description and the type, so callers must branch on the name before checking
// those. Exports pass a fixed 100 as the last argument. The order matters, because the export test
// takes entry 0 and expects a kind that stores PNG.
std::vector<PictureKind> pictureKinds() {
  return {
      {"ID3v2", "mp3", "id3v2", "id3v2", [](Tags& t) { return t.ID3V2_FrameCount("APIC"); },
       [](Tags& t, int16_t i, int32_t k) { return t.ID3V2_PictureFrameInfo(i, k); },
       [](Tags& t, int16_t i, int32_t& s) { return t.ID3V2_PictureFrameSize(i, s); },
       [](Tags& t, int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
         return t.ID3V2_PictureFrameBitmap(i, h, w, ht, bw, bh);
       },
       [](Tags& t, int16_t i, const QString& p, int32_t f) { return t.ID3V2_PictureFrameExport(i, p, f, 100); },
       [](Tags& t, const QString& p, const QString& d, int32_t ty) { return t.ID3V2_PictureFrameAdd(p, d, ty); },
       [](Tags& t, int16_t i) { return t.ID3V2_PictureFrameRemove(i); },
       [](Tags& t) { return t.ID3V2_SaveChanges(2, 1); }},
      {"WMA", "wma", "asf", "asf", [](Tags& t) { return t.WMA_PictureCount(); },
       [](Tags& t, int16_t i, int32_t k) { return t.WMA_PictureInfo(i, k); },
       [](Tags& t, int16_t i, int32_t& s) { return t.WMA_PictureSize(i, s); },
       [](Tags& t, int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
         return t.WMA_PictureBitmap(i, h, w, ht, bw, bh);
       },
       [](Tags& t, int16_t i, const QString& p, int32_t f) { return t.WMA_PictureExport(i, p, f, 100); },
       [](Tags& t, const QString& p, const QString& d, int32_t ty) { return t.WMA_PictureAdd(p, d, ty); },
       [](Tags& t, int16_t i) { return t.WMA_PictureRemove(i); }, [](Tags& t) { return t.WMA_SaveChanges(); }},
      {"MP4", "m4a", "mp4", "mp4", [](Tags& t) { return t.MP4_PictureCount(); },
       [](Tags& t, int16_t i, int32_t) { return t.MP4_PictureInfo(i); },
       [](Tags& t, int16_t i, int32_t& s) { return t.MP4_PictureSize(i, s); },
       [](Tags& t, int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
         return t.MP4_PictureBitmap(i, h, w, ht, bw, bh);
       },
       [](Tags& t, int16_t i, const QString& p, int32_t f) { return t.MP4_PictureExport(i, p, f, 100); },
       [](Tags& t, const QString& p, const QString&, int32_t) { return t.MP4_PictureAdd(p); },
       [](Tags& t, int16_t i) { return t.MP4_PictureRemove(i); }, [](Tags& t) { return t.MP4_SaveChanges(); }},
      {"FLAC", "flac", "flac", "vorbis", [](Tags& t) { return t.FLAC_PictureCount(); },
       [](Tags& t, int16_t i, int32_t k) { return t.FLAC_PictureInfo(i, k); },
       [](Tags& t, int16_t i, int32_t& s) { return t.FLAC_PictureSize(i, s); },
       [](Tags& t, int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
         return t.FLAC_PictureBitmap(i, h, w, ht, bw, bh);
       },
       [](Tags& t, int16_t i, const QString& p, int32_t f) { return t.FLAC_PictureExport(i, p, f, 100); },
       [](Tags& t, const QString& p, const QString& d, int32_t ty) { return t.FLAC_PictureAdd(p, d, ty); },
       [](Tags& t, int16_t i) { return t.FLAC_PictureRemove(i); }, [](Tags& t) { return t.FLAC_SaveChanges(); }},
  };
}

// Prepares one PNG, one JPEG and one GIF for each test and checks at the end that the bitmap
// handles taken were given back. The pictures differ in format, so a test can find one by format
// whatever order a writer stored them in.
class TagPicturesTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    // GTEST_SKIP returns from SetUp at once, so after a skip the picture paths are empty and
    // liveAtStart is still 0. TearDown has to allow for that.
    if (mutagenPython().isEmpty() || !suite::test::haveTool("ffprobe")) GTEST_SKIP() << "needs ffmpeg and mutagen";
    // The square 500 by 500 source makes the fitted size easy to work out: the shorter side of the
    // box decides it.
    png = suite::test::writeFile(tempPath("pics/cover.png"), imageBytes({500, 500}, "PNG"));
    jpg = suite::test::writeFile(tempPath("pics/back.jpg"), imageBytes({64, 48}, "JPEG"));
    // Qt writes no GIF; ffmpeg makes one from a PNG.
    const QString small = suite::test::writeFile(tempPath("pics/small.png"), imageBytes({20, 10}, "PNG"));
    gif = tempPath("pics/other.gif");
    suite::test::runTool({"ffmpeg", "-v", "error", "-y", "-i", small, gif});
    // The live count is compared with this starting value and not with zero, so handles that were
    // already alive do not fail the test.
    liveAtStart = liveBitmapCount();
  }
  void TearDown() override {
    // A skipped test never took the starting count, so comparing against it would mean nothing.
    if (!IsSkipped()) {
      EXPECT_EQ(liveBitmapCount(), liveAtStart) << "a bitmap handle was not released";
    }
    SuiteTest::TearDown();
  }
  // Makes a fresh file on each call, since makeAudio deletes the target before copying the cached
  // tone over it. Changes saved by one test therefore do not reach the next. The tags are laid
  // down by mutagen, so reading is tested against another writer than Tags itself.
  QString withThreePictures(const PictureKind& k) {
    const QString path = makeAudio(k.ext, tempPath(QString("three_%1.%2").arg(k.name, k.ext)));
    // The script unpacks these by position as kind, path, png, jpg, gif, so the order must match
    // its first line.
    mutagenWrite(kThreePictures, {k.script, path, png, jpg, gif});
    return path;
  }
  // Index of the first picture of that format; -1 when none.
  int16_t indexOf(Tags& tags, const PictureKind& k, const QString& format) {
    for (int16_t i = 0; i < k.count(tags); ++i)
      if (k.info(tags, i, PictureInfoFormat) == format) return i;
    return -1;
  }
  // Asks ffprobe for the size, so an exported file is judged by a reader other than Qt. Output
  // that is not exactly two comma-separated parts gives an invalid QSize, which equals no expected
  // size.
  QSize probedSize(const QString& image) {
    QString out;
    suite::test::runTool({"ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", image}, &out);
    // With csv=p=0 the section name is left out, so a 500 by 500 picture prints as "500,500" and
    // splits into two numbers.
    const QStringList wh = out.trimmed().split(',');
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
  }
  QString png, jpg, gif;
  int liveAtStart = 0;
};

}  // namespace

// Runs the read-only operations over each kind: texts, byte size, raw export and fitted bitmap,
// with bad indexes and a bad selector in between.
TEST_F(TagPicturesTest, ThreeStoredPicturesReadWithTheirTextsAndSizes) {
  for (const PictureKind& k : pictureKinds()) {
    SCOPED_TRACE(k.name);
    Tags tags;
    tags.LoadFromFile(withThreePictures(k));
    // Must stop here when the count is wrong, because the index checks below take 0 to 2 as the
    // valid range.
    ASSERT_EQ(k.count(tags), 3);
    // Writers order pictures their own way; find each by its format.
    const int16_t first = indexOf(tags, k, "PNG"), second = indexOf(tags, k, "JPEG");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // MP4 was given the JPEG twice in place of the GIF, and its info call ignores the selector, so
    // neither texts nor a third format can be checked there.
    if (k.name != QString("MP4")) {
      const int16_t third = indexOf(tags, k, "GIF");
      ASSERT_GE(third, 0);
      EXPECT_EQ(k.info(tags, first, PictureInfoDescription), "first");
      EXPECT_EQ(k.info(tags, first, PictureInfoType), "Front cover");
      EXPECT_EQ(k.info(tags, second, PictureInfoDescription), "second");
      EXPECT_EQ(k.info(tags, second, PictureInfoType), "Back cover");
      EXPECT_EQ(k.info(tags, third, PictureInfoType), "Other");
      // A selector outside the known ones gives an empty string. An empty string could also be a
      // real description, so LastError is what tells the two apart.
      EXPECT_EQ(k.info(tags, first, 2), "");
      EXPECT_EQ(tags.LastError(), ErrInvalidArgument);
    }
    int32_t size = 0;
    ASSERT_EQ(k.size(tags, second, size), ErrNone);
    // The size is that of the stored encoded bytes, not of the decoded pixels, hence the
    // comparison with the JPEG file's length.
    EXPECT_EQ(size, suite::test::fileBytes(jpg).size());
    // Index 3 equals the count and is the first one past the end; -1 covers the other side.
    EXPECT_EQ(k.info(tags, 3, PictureInfoFormat), "");
    EXPECT_EQ(tags.LastError(), ErrInvalidArgument);
    EXPECT_EQ(k.size(tags, -1, size), ErrInvalidArgument);

    // Export -1 gives the stored bytes whatever the name says.
    const QString raw = tempPath(QString("out/%1_raw.bmp").arg(k.name));
    ASSERT_EQ(k.exportTo(tags, first, raw, PictureFileStored), ErrNone);
    EXPECT_EQ(suite::test::fileBytes(raw), suite::test::fileBytes(png));

    // The scale is the smaller of 150/500 and 100/500, which is 0.2, so the bitmap is 100 by 100.
    // Width and height still report the original 500 by 500.
    int32_t handle = 0, width = 0, height = 0, boxW = 150, boxH = 100;
    ASSERT_EQ(k.bitmap(tags, first, handle, width, height, boxW, boxH), ErrNone);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(QSize(width, height), QSize(500, 500));
    EXPECT_EQ(QSize(boxW, boxH), QSize(100, 100));
    EXPECT_EQ(bitmapImage(handle).size(), QSize(100, 100));
    // The caller owns the handle. Without this release the count in TearDown would be one too
    // high.
    EXPECT_TRUE(releaseBitmap(handle));
    EXPECT_FALSE(releaseBitmap(handle)) << "a second release frees nothing";
  }
}

// Uses ID3v2 alone and varies the target format instead, then tries the arguments an export must
// refuse.
TEST_F(TagPicturesTest, ExportsInEveryFormatOpenAtTheStoredSize) {
  const PictureKind k = pictureKinds()[0];
  Tags tags;
  tags.LoadFromFile(withThreePictures(k));
  const int16_t first = indexOf(tags, k, "PNG");
  const std::pair<int32_t, const char*> formats[] = {{PictureFileBmp, "bmp"},
                                                     {PictureFileJpeg, "jpg"},
                                                     {PictureFilePng, "png"},
                                                     {PictureFileGif, "gif"},
                                                     {PictureFileTiff, "tif"}};
  for (auto [format, ext] : formats) {
    SCOPED_TRACE(ext);
    const QString out = tempPath(QString("out/picture.%1").arg(ext));
    ASSERT_EQ(k.exportTo(tags, first, out, format), ErrNone);
    // Checked twice, first by ffprobe and then by Qt, so a file that only its own writer can open
    // would not pass.
    EXPECT_EQ(probedSize(out), QSize(500, 500));
    QImage back(out);
    EXPECT_EQ(back.size(), QSize(500, 500));
    // The yellow mark in the top-left corner survives every format (GIF's palette and JPEG's loss included).
    EXPECT_LT(std::abs(qRed(back.pixel(10, 10)) - 255) + std::abs(qBlue(back.pixel(10, 10))), 40);
  }
  // Three different refusals: a format code outside the known set, an empty path, and a folder
  // that does not exist. The last one is a write failure and not a bad argument, so export is not
  // expected to create folders.
  EXPECT_EQ(k.exportTo(tags, first, tempPath("out/x.bmp"), 5), ErrInvalidArgument);
  EXPECT_EQ(k.exportTo(tags, first, "", PictureFileStored), ErrInvalidArgument);
  EXPECT_EQ(k.exportTo(tags, first, tempDir() + "/no/such/x.png", PictureFilePng), ErrWriteFailed);
}

// Follows one add and one removal from memory to disk. The file hash shows that nothing is written
// before the save, and the digest of the audio packets shows that the save changed tags only.
TEST_F(TagPicturesTest, AddsAndRemovalsWaitForTheSaveAndKeepTheAudio) {
  for (const PictureKind& k : pictureKinds()) {
    SCOPED_TRACE(k.name);
    const QString path = withThreePictures(k);
    const QString digest = audioDigest(path);
    const QByteArray before = sha256(path);
    Tags tags;
    tags.LoadFromFile(path);
    // The non-ASCII description checks the text encoding of each format, and type 7 differs from
    // the types 3, 4 and 0 already stored, so the new picture can be told from the old ones.
    ASSERT_EQ(k.add(tags, jpg, QString::fromUtf8("Zażółć"), 7), ErrNone);
    EXPECT_EQ(k.count(tags), 4);
    EXPECT_EQ(k.info(tags, 3, PictureInfoFormat), "JPEG") << "an added picture comes last";
    // The index is looked up after the add, since positions are only good for the list as it
    // stands at that moment.
    ASSERT_EQ(k.remove(tags, indexOf(tags, k, "PNG")), ErrNone);
    EXPECT_EQ(k.count(tags), 3);
    EXPECT_EQ(indexOf(tags, k, "PNG"), -1);
    EXPECT_EQ(sha256(path), before);
    ASSERT_EQ(k.save(tags), ErrNone);
    EXPECT_EQ(audioDigest(path), digest);

    // Read back by mutagen and not by Tags, so an error made the same way in writing and reading
    // cannot hide.
    const QJsonArray stored = mutagenRead(path, k.mutagenKind).toObject()["pictures"].toArray();
    ASSERT_EQ(stored.size(), 3);
    const QString pngSum = md5(suite::test::fileBytes(png)), jpgSum = md5(suite::test::fileBytes(jpg));
    int added = 0;
    for (const QJsonValue& v : stored) {
      const QJsonObject p = v.toObject();
      EXPECT_NE(p["md5"].toString(), pngSum) << "the removed picture is gone";
      // Writers may reorder pictures, so the added one is recognised by its description. MP4 keeps
      // no description, and there each picture with the JPEG's digest counts.
      if (k.name == QString("MP4") ? p["md5"].toString() == jpgSum : p["desc"].toString() == QString::fromUtf8("Zażółć")) {
        ++added;
        EXPECT_EQ(p["md5"].toString(), jpgSum) << "stored byte for byte";
        if (k.name != QString("MP4")) {
          EXPECT_EQ(p["type"].toInt(), 7);
          EXPECT_EQ(p["mime"].toString(), "image/jpeg");
        }
      }
    }
    // MP4 began with the PNG and two copies of the JPEG; less the PNG and plus the added JPEG,
    // three match. Elsewhere only the new picture has the description.
    EXPECT_EQ(added, k.name == QString("MP4") ? 3 : 1);
  }
}

TEST_F(TagPicturesTest, BrokenOrMissingPicturesAreRefusedAndTheCountStays) {
  // The name says PNG but the content is text, so this add can be refused only by looking at the
  // bytes.
  const QString text = suite::test::writeFile(tempPath("pics/notes.png"), "not a picture at all");
  QByteArray cut = suite::test::fileBytes(png);
  // The first third still begins like a proper PNG but lacks most of the pixel data, so checking
  // the start of the file alone would let it through.
  cut.truncate(cut.size() / 3);
  const QString truncated = suite::test::writeFile(tempPath("pics/cut.png"), cut);
  const QString tiff = suite::test::writeFile(tempPath("pics/t.tif"), imageBytes({8, 8}, "TIFF"));
  for (const PictureKind& k : pictureKinds()) {
    SCOPED_TRACE(k.name);
    Tags tags;
    tags.LoadFromFile(withThreePictures(k));
    EXPECT_EQ(k.add(tags, "", "d", 0), ErrFileMissing);
    EXPECT_EQ(k.add(tags, tempPath("pics/none.jpg"), "d", 0), ErrFileMissing);
    EXPECT_EQ(k.add(tags, text, "d", 0), ErrUnsupported);
    EXPECT_EQ(k.add(tags, truncated, "d", 0), ErrUnsupported);
    EXPECT_EQ(k.add(tags, tempPath("pics"), "d", 0), ErrFileMissing) << "a folder";
    if (k.name != QString("MP4")) {
      // Picture types run from 0 to 20, so 21 is the first invalid one. The picture itself is
      // good, which leaves the type as the only reason to refuse.
      EXPECT_EQ(k.add(tags, jpg, "d", 21), ErrInvalidArgument);
    } else {
      EXPECT_EQ(k.add(tags, tiff, "", 0), ErrUnsupported) << "MP4 names no TIFF";
    }
    EXPECT_EQ(k.remove(tags, 3), ErrInvalidArgument);
    EXPECT_EQ(k.remove(tags, -1), ErrInvalidArgument);
    int32_t handle = 0, w = 0, h = 0, bw = 10, bh = 10;
    EXPECT_EQ(k.bitmap(tags, 3, handle, w, h, bw, bh), ErrInvalidArgument);
    // A refused call leaves the handle at 0, so there is nothing to release.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(k.count(tags), 3);
  }
}

// Mutagen stores the bytes without decoding them, which puts a picture into the tag that Tags
// itself would refuse to add. Operations that need pixels must fail, while those that only pass on
// stored data must still work.
TEST_F(TagPicturesTest, APictureThatDoesNotDecodeGivesNoBitmapButExportsAsStored) {
  const QString mp3 = makeAudio("mp3", tempPath("broken.mp3"));
  const QString broken = suite::test::writeFile(tempPath("pics/broken.bin"), QByteArray::fromHex("89504e470d0a1a0a") + "broken");
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC\nt = ID3()\n"
               "t.add(APIC(encoding=0, mime='image/png', desc='bad', type=3, data=open(sys.argv[2], 'rb').read()))\n"
               "t.save(sys.argv[1], v2_version=3)",
               {mp3, broken});
  Tags tags;
  tags.LoadFromFile(mp3);
  ASSERT_EQ(tags.ID3V2_FrameCount("APIC"), 1);
  int32_t handle = 0, w = 0, h = 0, bw = 100, bh = 100;
  EXPECT_EQ(tags.ID3V2_PictureFrameBitmap(0, handle, w, h, bw, bh), ErrDamaged);
  EXPECT_EQ(handle, 0);
  // Converting to BMP needs a decoded image. Decoding has to fail before the target is created, or
  // an empty or partial file would be left behind.
  EXPECT_EQ(tags.ID3V2_PictureFrameExport(0, tempPath("out/b.bmp"), PictureFileBmp, 100), ErrDamaged);
  EXPECT_FALSE(QFile::exists(tempPath("out/b.bmp")));
  // The stored export copies bytes and decodes nothing, so a damaged picture can still be taken
  // out of the file.
  ASSERT_EQ(tags.ID3V2_PictureFrameExport(0, tempPath("out/b.png"), PictureFileStored, 100), ErrNone);
  EXPECT_EQ(suite::test::fileBytes(tempPath("out/b.png")), suite::test::fileBytes(broken));
  EXPECT_EQ(tags.ID3V2_PictureFrameInfo(0, PictureInfoFormat), "PNG");
}
