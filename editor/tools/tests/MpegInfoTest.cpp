// ReadMpegInfo on hand-made headers (the rules, tables and bad input) and on MP3 files made by
// ffmpeg's LAME encoder, compared with ffprobe.
#include "editor/tools/mdlID3.h"
#include "editor/tools/tests/Id3Fixtures.h"

#include <QFileInfo>
#include <QJsonArray>
#include <cmath>

using namespace mdlID3;
using namespace id3test;

namespace {

// Most tests build a stream byte by byte, pass it to info, which saves it and runs ReadMpegInfo,
// and check the record that comes back. The last test uses real encoder output instead, with
// ffprobe as the second opinion.
class MpegInfoTest : public suite::test::SuiteTest {
protected:
  // Returns the record even when no header is expected, so callers can check which fields a failed
  // read still fills.
  MpegInfo info(const QByteArray& bytes, bool expectFound = true) {
    QString p = tempPath("m.mp3");
    writeFile(p, bytes);
    MpegInfo i;
    // A marker value: if it is still there afterwards, the reader stopped before setting the
    // version.
    i.Version = "untouched";
    EXPECT_EQ(ReadMpegInfo(p, i), expectFound);
    return i;
  }
  // A 2058-byte ID3v2.3 tag, then a header, optional VBR data at `vbrAt`, filled to `span` bytes.
  static QByteArray stream(const QByteArray& header, int span, int vbrAt = -1,
                           const QByteArray& vbr = QByteArray()) {
    // The span counts the four header bytes, and `vbrAt` is measured from the start of the header,
    // not of the file.
    QByteArray s = header + QByteArray(span - 4, '\0');
    if (vbrAt >= 0) s.replace(vbrAt, vbr.size(), vbr);
    return tag(3, QByteArray(), 2048) + s;
  }
  static QByteArray xing(const char* magic, uint32_t frames, uint32_t bytes) {
    // Flags 3 say that both the frame count and the byte count follow, in that order; the whole
    // block is 16 bytes.
    return QByteArray(magic, 4) + QByteArray("\0\0\0\x03", 4) + be32(frames) + be32(bytes);
  }
};

TEST_F(MpegInfoTest, CbrHeaderAfterATag) {
  MpegInfo i = info(stream(QByteArray("\xFF\xFB\x90\x44", 4), 4000000));
  EXPECT_EQ(i.Version, "version 1 layer 3");
  EXPECT_EQ(i.Bitrate, 128);
  EXPECT_EQ(i.SampleRate, 44100);
  EXPECT_EQ(i.ChannelMode, "Joint stereo");
  EXPECT_FALSE(i.Checksums);
  EXPECT_FALSE(i.VBR);
  // 4000000 bytes × 8 / 128000 bits per second = 250 seconds.
  EXPECT_EQ(i.Duration, 250);
  EXPECT_EQ(i.V2Version, 3);
  EXPECT_EQ(i.V1Version, -1);
  // The file size includes the tag in front of the audio.
  EXPECT_EQ(i.FileSize, 2058 + 4000000);
  EXPECT_FALSE(i.Copyrighted);
  EXPECT_TRUE(i.IsOriginal);
  EXPECT_FALSE(i.Emphasis);
}

TEST_F(MpegInfoTest, XingInfoAndVbriCounts) {
  const QByteArray h("\xFF\xFB\x90\x44", 4);
  for (const char* magic : {"Xing", "Info"}) {
    // In a stereo version 1 stream the data follows the 4 header bytes and 32 bytes of side
    // information.
    MpegInfo i = info(stream(h, 4000000, 4 + 32, xing(magic, 8000, 3000000)));
    EXPECT_TRUE(i.VBR) << magic;
    // The counts win over the header's 128: 3000000 / 8000 = 375 bytes a frame, and 375 / 1152 /
    // 125 × 44100 = 114.8, rounded to 115. The duration is 8000 × 1152 / 44100 = 208.98, where the
    // stream's length would have given 250.
    EXPECT_EQ(i.Bitrate, 115) << magic;
    EXPECT_EQ(i.Duration, 209) << magic;
  }
  // VBRI has the byte count before the frame count, the reverse of Xing, so mixing them up would
  // change both results.
  QByteArray vbri = QByteArray("VBRI", 4) + QByteArray(6, '\0') + be32(3000000) + be32(8000);
  MpegInfo v = info(stream(h, 4000000, 36, vbri));
  EXPECT_TRUE(v.VBR);
  EXPECT_EQ(v.Bitrate, 115);
  // Mono MPEG-2: the Xing data sits after 9 bytes of side information; 576 samples a frame.
  MpegInfo m2 = info(stream(QByteArray("\xFF\xF3\x80\xC0", 4), 100000, 4 + 9, xing("Xing", 1000, 200000)));
  EXPECT_EQ(m2.Version, "version 2 layer 3");
  EXPECT_EQ(m2.SampleRate, 22050);
  EXPECT_EQ(m2.ChannelMode, "Mono");
  EXPECT_EQ(m2.Duration, 26);  // 1000 × 576 / 22050 = 26.1
  EXPECT_EQ(m2.Bitrate, 61);   // 200000 / 1000 / 576 / 125 × 22050 = 61.25
}

TEST_F(MpegInfoTest, VersionsLayersRatesAndTable) {
  // The upper half of the third byte is the bit-rate index: 9 gives 288, 160 or 128 in version 1,
  // depending on the layer. The E0 rows use 14, the last valid index, and so test the end of each
  // table column.
  struct Case { const char* header; const char* version; int rate; int kbit; } cases[] = {
      {"\xFF\xFF\x90\x00", "version 1 layer 1", 44100, 288}, {"\xFF\xFD\x90\x00", "version 1 layer 2", 44100, 160},
      {"\xFF\xFB\x94\x00", "version 1 layer 3", 48000, 128}, {"\xFF\xF7\x98\x00", "version 2 layer 1", 16000, 144},
      {"\xFF\xF5\x90\x00", "version 2 layer 2", 22050, 80},  {"\xFF\xE3\x98\x00", "version 2.5 layer 3", 8000, 80},
      {"\xFF\xFF\xE0\x00", "version 1 layer 1", 44100, 448}, {"\xFF\xFD\xE0\x00", "version 1 layer 2", 44100, 384},
      {"\xFF\xFB\xE0\x00", "version 1 layer 3", 44100, 320}, {"\xFF\xF7\xE0\x00", "version 2 layer 1", 22050, 256},
      {"\xFF\xF3\xE0\x00", "version 2 layer 3", 22050, 160}};
  for (const auto& c : cases) {
    // The length is given because the headers contain zero bytes, at which a plain conversion from
    // a C string would stop.
    MpegInfo i = info(QByteArray(c.header, 4) + QByteArray(1000, '\0'));
    EXPECT_EQ(i.Version, c.version) << c.version << c.kbit;
    EXPECT_EQ(i.SampleRate, c.rate) << c.version << c.kbit;
    EXPECT_EQ(i.Bitrate, c.kbit) << c.version;
    EXPECT_EQ(i.ChannelMode, "Stereo");
    // The lowest bit of the second byte works the other way round: set means no checksum.
    EXPECT_TRUE(i.Checksums != bool(c.header[1] & 1));
  }
  MpegInfo flags = info(QByteArray("\xFF\xFA\x90\xCD", 4) + QByteArray(100, '\0'));
  EXPECT_TRUE(flags.Checksums);
  EXPECT_TRUE(flags.Copyrighted);
  EXPECT_TRUE(flags.IsOriginal);
  EXPECT_TRUE(flags.Emphasis);
  EXPECT_EQ(flags.ChannelMode, "Mono");
}

TEST_F(MpegInfoTest, ReservedValuesAndZeroDivisors) {
  // The version bits are valid here but the layer bits are reserved, so the version is stored
  // without a layer and the read reports failure.
  EXPECT_EQ(info(QByteArray("\xFF\xE0\x90\x44", 4) + QByteArray(100, '\0'), false).Version, "version 2.5");
  // With reserved version bits nothing is stored in the version at all.
  EXPECT_EQ(info(QByteArray("\xFF\xE8\x90\x44", 4) + QByteArray(100, '\0'), false).Version, "untouched");

  // Free or bad bit-rate index without VBR data, and sampling index 3 with it: 0 and 0.
  for (const char* h : {"\xFF\xFB\x00\x44", "\xFF\xFB\xF0\x44"}) {
    MpegInfo i = info(QByteArray(h, 4) + QByteArray(1000, '\0'));
    EXPECT_EQ(i.Version, "version 1 layer 3");
    EXPECT_EQ(i.Bitrate, 0);
    EXPECT_EQ(i.Duration, 0);
    // The header still counts as found, so the size is filled in although rate and duration are
    // unknown.
    EXPECT_EQ(i.FileSize, 1004);
  }
  // 9C carries sampling index 3, which is reserved and gives a rate of 0. The duration from frame
  // counts divides by that rate, so it has to be caught before the division.
  QByteArray withXing = QByteArray("\xFF\xFB\x9C\x44", 4) + QByteArray(1000, '\0');
  withXing.replace(36, 16, xing("Xing", 100, 10000));
  MpegInfo i = info(withXing);
  EXPECT_EQ(i.SampleRate, 0);
  EXPECT_EQ(i.Bitrate, 0);
  EXPECT_EQ(i.Duration, 0);
}

TEST_F(MpegInfoTest, FilesWithoutAHeaderAndTagVersions) {
  // A WAV-like file: the first FF followed by E0 or above is taken, wherever it is.
  QByteArray wav = QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(5000, '\x11');
  // Without a header the read fails, yet the file size and the tag versions (-1 for none) are
  // filled.
  MpegInfo none = info(wav, false);
  EXPECT_EQ(none.V1Version, -1);
  EXPECT_EQ(none.V2Version, -1);
  EXPECT_EQ(none.FileSize, wav.size());
  // Two bytes are swapped for two, so the length stays; the filler 0x11 after them completes the
  // four-byte header.
  wav.replace(3000, 2, "\xFF\xF3");
  EXPECT_EQ(info(wav).Version, "version 2 layer 3");

  // No sync in a megabyte (ends in a sync cut short by the end of the file).
  EXPECT_EQ(info(QByteArray(1 << 20, '\x7F') + "\xFF\xFB\x90", false).FileSize, (1 << 20) + 3);

  // An ID3v1 tag is the last 128 bytes of a file and starts with "TAG".
  QByteArray v1(128, '\0');
  v1.replace(0, 3, "TAG");
  const QByteArray mp3 = QByteArray("\xFF\xFB\x90\x44", 4) + QByteArray(1000, '\0');
  EXPECT_EQ(info(mp3 + v1).V1Version, 0);
  // Byte 126 is the track number when byte 125 is zero, which turns version 1.0 (0) into 1.1 (1).
  v1[126] = 3;
  EXPECT_EQ(info(mp3 + v1).V1Version, 1);
  EXPECT_EQ(info(mp3).V1Version, -1);
  EXPECT_EQ(info(tag(4, QByteArray(), 10) + mp3).V2Version, 4);

  // Too short, missing: nothing filled.
  MpegInfo tiny = info(QByteArray("\xFF\xFB\x90", 3), false);
  EXPECT_EQ(tiny.FileSize, 0);
  MpegInfo missing;
  EXPECT_FALSE(ReadMpegInfo(tempPath("missing.mp3"), missing));
  EXPECT_EQ(missing.FileSize, 0);
}

// MP3 files made by ffmpeg/LAME: what we read agrees with ffprobe.
TEST_F(MpegInfoTest, AgreesWithFfprobeOnEncodedFiles) {
  if (!suite::test::haveTool("ffmpeg") || !suite::test::haveTool("ffprobe"))
    GTEST_SKIP() << "ffmpeg/ffprobe not installed";
  // The plain variant is encoded without an Xing/Info frame, so its bit rate must come from the
  // frame header alone.
  struct Case { const char* name; QStringList args; const char* version; int rate; bool vbr; } cases[] = {
      {"cbr128", {"-ac", "2", "-b:a", "128k"}, "version 1 layer 3", 44100, false},
      {"cbr128_plain", {"-ac", "2", "-b:a", "128k", "-write_xing", "0"}, "version 1 layer 3", 44100, false},
      {"vbr", {"-ac", "2", "-q:a", "2"}, "version 1 layer 3", 44100, true},
      {"mpeg2", {"-ac", "1", "-ar", "22050", "-b:a", "64k"}, "version 2 layer 3", 22050, false},
      {"mpeg25", {"-ac", "1", "-ar", "8000", "-b:a", "16k"}, "version 2.5 layer 3", 8000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = tempPath(QString(c.name) + ".mp3");
    ASSERT_TRUE(makeMp3(p, c.args, 7.3));
    MpegInfo i;
    ASSERT_TRUE(ReadMpegInfo(p, i));
    const QJsonObject probe = ffprobe(p);
    const QJsonObject s = probe["streams"].toArray().at(0).toObject();
    const QJsonObject f = probe["format"].toObject();
    EXPECT_EQ(i.Version, c.version);
    EXPECT_EQ(i.SampleRate, s["sample_rate"].toString().toInt());
    EXPECT_EQ(i.SampleRate, c.rate);
    EXPECT_EQ(i.ChannelMode == "Mono", s["channels"].toInt() == 1) << i.ChannelMode.toStdString();
    // With a variable rate the figure to compare is the average over the whole file, so it is
    // taken from the format entry and not from the stream.
    const double probeKbit = (c.vbr ? f["bit_rate"] : s["bit_rate"]).toString().toDouble() / 1000.0;
    EXPECT_NEAR(i.Bitrate, probeKbit, c.vbr ? probeKbit * 0.03 : 1.0);
    // Layer 3 has 1152 samples a frame in version 1 and 576 in versions 2 and 2.5: about 0.026 s
    // at 44100 Hz and 0.072 s at 8000 Hz.
    const double frameSeconds = (c.rate == 44100 ? 1152.0 : 576.0) / c.rate;
    // Our duration is in whole seconds, so rounding alone can put it half a second off; one more
    // frame is allowed on top.
    EXPECT_NEAR(i.Duration, f["duration"].toString().toDouble(), 0.5 + frameSeconds);
    EXPECT_EQ(i.FileSize, QFileInfo(p).size());
    EXPECT_EQ(i.V2Version, 4);  // ffmpeg's own tag
  }
}

}  // namespace
