/*
 * Encodes short generated tones through the format catalogue and checks the written files with
 * ffprobe or by walking their MPEG frame headers. A test picks a format by setting FormatKind and
 * the fields of that format on one EncodeFormats object, whose values stay set from case to case.
 * The fixture then asks that object for settings and hands them to encodeFile, which pulls the
 * samples through a callback. The tests of lists and MPEG rules write no files, so they also run
 * where ffprobe is missing.
 */
#include "components/audio/EncodeFormats.h"

#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>

using namespace suite::test;
using namespace audio;

namespace {

class EncodeFormatsTest : public SuiteTest {
protected:
  // Encodes a short stereo tone with the catalogue's current choice.
  int encode(const EncodeFormats& formats, const QString& path, int rate = 44100, int channels = 2,
             double seconds = 0.5) {
    // The source stays 44100 Hz stereo whatever the arguments say: rate and channels only go into
    // the settings, so a call with 22050 also covers the change of sample rate.
    const Sound s = stereoTones(440, 660, seconds, 44100);
    auto settings = formats.settingsFor(rate, channels);
    if (!settings) return Unsupported;
    int64_t pos = 0;
    // The callback counts in frames and returns how many it gave. Once pos reaches the end, n is 0
    // and nothing more is copied. It refers to s and pos on this stack frame, so it must not
    // outlive the call.
    return encodeFile(path, *settings, s.rate, s.channels, s.frames(), [&](float* out, int64_t max) {
      const int64_t n = std::min(max, s.frames() - pos);
      std::copy_n(s.samples.data() + pos * 2, n * 2, out);
      pos += n;
      return n;
    });
  }
};

// Bit rate (kbit/s) of every MPEG audio frame of a file, after its ID3v2 tag; the Xing/Info
// frame a muxer puts first is left out.
std::vector<int> frameBitRates(const QByteArray& f) {
  static const int v1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int v2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  // QByteArray holds plain char, which may be signed; without the cast, a comparison with 0xff
  // could fail.
  auto byte = [&](qsizetype i) { return uint8_t(f[i]); };
  qsizetype pos = 0;
  // The tag size is four bytes of 7 bits each and leaves out the 10-byte tag header. Size bytes 0,
  // 0, 2, 1 give 2 * 128 + 1 = 257, so the first frame is looked for at 267.
  if (f.startsWith("ID3") && f.size() > 10)
    pos = 10 + ((byte(6) & 0x7f) << 21 | (byte(7) & 0x7f) << 14 | (byte(8) & 0x7f) << 7 | (byte(9) & 0x7f));
  std::vector<int> out;
  // The walk stops at the first position without the eleven sync bits, so a wrong frame length
  // shows up as a list that is too short.
  while (pos + 4 <= f.size() && byte(pos) == 0xff && (byte(pos + 1) & 0xe0) == 0xe0) {
    const int version = (byte(pos + 1) >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int index = byte(pos + 2) >> 4, rateIndex = (byte(pos + 2) >> 2) & 3, pad = (byte(pos + 2) >> 1) & 1;
    // These header values have no usable table entry, and without a bit rate and a sample rate the
    // next frame cannot be found.
    if (version == 1 || rateIndex == 3 || index == 0 || index == 15) break;
    const bool mpeg1 = version == 3;
    const int kbps = mpeg1 ? v1[index] : v2[index];
    const int rate = rates[mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
    // A frame holds 1152 samples in MPEG-1 and 576 otherwise; divided by 8 bits that gives 144 and
    // 72. The division rounds down: 128 kbit/s at 44100 Hz gives 417 bytes, or 418 with padding.
    const qsizetype length = (mpeg1 ? 144 : 72) * kbps * 1000 / rate + pad;
    const QByteArray body = f.mid(pos, qMin<qsizetype>(length, 64));
    // The marker counts only while nothing has been collected, so the same letters inside later
    // audio data do not drop a frame.
    if (!(out.empty() && (body.contains("Xing") || body.contains("Info")))) out.push_back(kbps);
    pos += length;
  }
  return out;
}

TEST_F(EncodeFormatsTest, SampleWidthsOfWavAiffAndAuReachTheirCodecs) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  struct Case {
    int kind, mode;
    const char* codec;
  };
  // Mode numbers are not shared between the kinds: mode 2 is 24 bit for WAV and AU but 16 bit for
  // AIFF.
  const Case cases[] = {
      {KindWav, 0, "pcm_u8"},    {KindWav, 1, "pcm_s16le"},  {KindWav, 2, "pcm_s24le"}, {KindWav, 3, "pcm_s32le"},
      {KindWav, 4, "pcm_f32le"}, {KindAiff, 0, "pcm_s8"},    {KindAiff, 2, "pcm_s16be"}, {KindAiff, 3, "pcm_s24be"},
      {KindAiff, 4, "pcm_s32be"}, {KindAiff, 5, "pcm_f32be"}, {KindAu, 0, "pcm_s8"},     {KindAu, 1, "pcm_s16be"},
      {KindAu, 2, "pcm_s24be"},  {KindAu, 3, "pcm_s32be"},   {KindAu, 4, "pcm_f32be"},
  };
  EncodeFormats formats;
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("kind %1 mode %2").arg(c.kind).arg(c.mode).toStdString());
    formats.FormatKind = c.kind;
    formats.WAV.EncodeMode = formats.AIFF.EncodeMode = formats.AU.EncodeMode = c.mode;
    const QString path = tempPath(QString("k%1m%2%3").arg(c.kind).arg(c.mode).arg(EncodeFormats::extension(c.kind)));
    ASSERT_EQ(encode(formats, path), Ok);
    EXPECT_EQ(probeAudio(path).value("codec_name"), c.codec);
  }
  formats.FormatKind = KindAiff;
  formats.AIFF.EncodeMode = 6;  // no such mode
  EXPECT_FALSE(formats.settingsFor(44100, 2).has_value());
}

TEST_F(EncodeFormatsTest, VorbisAacAndWmaGoIntoTheirContainers) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  EncodeFormats formats;
  formats.FormatKind = KindOgg;
  formats.OGG.Quality = 5;
  ASSERT_EQ(encode(formats, tempPath("q5.ogg")), Ok);
  EXPECT_EQ(probeAudio(tempPath("q5.ogg")).value("codec_name"), "vorbis");

  formats.FormatKind = KindAac;
  ASSERT_EQ(encode(formats, tempPath("a.m4a")), Ok);
  const auto aac = probeAudio(tempPath("a.m4a"));
  EXPECT_EQ(aac.value("codec_name"), "aac");
  EXPECT_TRUE(aac.value("format_name").contains("mp4")) << aac.value("format_name").toStdString();

  formats.FormatKind = KindWma;
  for (auto [rate, bitrate] : {std::pair{44100, 128000}, std::pair{22050, 32000}}) {
    formats.WMA.Bitrate = bitrate;
    const QString path = tempPath(QString("w%1.wma").arg(rate));
    ASSERT_EQ(encode(formats, path, rate, 2, 4.0), Ok);
    const auto p = probeAudio(path);
    EXPECT_EQ(p.value("codec_name"), "wmav2");
    EXPECT_EQ(p.value("format_name"), "asf");
    EXPECT_EQ(p.value("sample_rate").toInt(), rate);
    // The tolerance is relative: 6400 bit/s at 128000 and 1600 at 32000.
    EXPECT_NEAR(p.value("bit_rate").toDouble(), bitrate, bitrate * 0.05);
  }

  formats.FormatKind = KindAcm;
  EXPECT_EQ(encode(formats, tempPath("acm.wav")), Unsupported);
}

TEST_F(EncodeFormatsTest, Mp3ConstantBitRatesAtEveryExportRateAreInEveryFrame) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  EncodeFormats formats;
  formats.FormatKind = KindMp3;
  formats.MP3.EncodeMode = 1;
  for (int rate : {48000, 44100, 22050, 11025}) {
    const int n = formats.MP3.BitratesCount(rate);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
      const int bitrate = formats.MP3.BitrateItem(rate, i);
      SCOPED_TRACE(QString("%1 Hz %2 bit/s").arg(rate).arg(bitrate).toStdString());
      formats.MP3.CBRBitrate = bitrate;
      const QString path = tempPath(QString("m%1-%2.mp3").arg(rate).arg(bitrate));
      ASSERT_EQ(encode(formats, path, rate, 2, 0.3), Ok);
      EXPECT_EQ(probeAudio(path).value("sample_rate").toInt(), rate);
      const std::vector<int> frames = frameBitRates(fileBytes(path));
      // 0.3 seconds at 11025 Hz is about 3307 samples, or 5.7 frames of 576, so even the lowest
      // rate needs six. The check also keeps the next one from passing on an empty list, where 0
      // equals 0.
      ASSERT_GT(frames.size(), 5u);
      EXPECT_EQ(std::count(frames.begin(), frames.end(), bitrate / 1000), int64_t(frames.size()));
    }
  }
  // A bit rate 11025 Hz cannot carry moves the output to 22050 Hz.
  formats.MP3.CBRBitrate = 128000;
  ASSERT_EQ(encode(formats, tempPath("moved.mp3"), 11025), Ok);
  EXPECT_EQ(probeAudio(tempPath("moved.mp3")).value("sample_rate"), "22050");
  EXPECT_EQ(frameBitRates(fileBytes(tempPath("moved.mp3"))).back(), 128);
}

TEST_F(EncodeFormatsTest, BitRateListsAndTheMpegRules) {
  const Mp3Encoder mp3;
  struct Case {
    int rate, count, first, last;
  };
  for (const Case& c : {Case{44100, 14, 32000, 320000}, Case{32000, 14, 32000, 320000}, Case{22050, 14, 8000, 160000},
                        Case{16000, 14, 8000, 160000}, Case{11025, 8, 8000, 64000}, Case{8000, 8, 8000, 64000},
                        Case{44000, 0, 0, 0}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(mp3.BitratesCount(c.rate), c.count);
    EXPECT_EQ(mp3.BitrateItem(c.rate, 0), c.first);
    // For a rate without a list the count is 0, so this asks for index -1 and expects 0, just as
    // for an index past the end.
    EXPECT_EQ(mp3.BitrateItem(c.rate, c.count - 1), c.last);
    EXPECT_EQ(mp3.BitrateItem(c.rate, c.count), 0);
  }
  // The same table under both policies.
  EXPECT_EQ(legalMpeg(FileKind::Mp3, 11025, 128, MpegPolicy::MoveSampleRate).rate, 22050);
  // The list for 11025 Hz ends at 64 kbit/s and the one for 22050 Hz at 160, so 128 fits after one
  // doubling of the rate while 192 needs two.
  EXPECT_EQ(legalMpeg(FileKind::Mp3, 11025, 192, MpegPolicy::MoveSampleRate).rate, 44100);
  EXPECT_EQ(legalMpeg(FileKind::Mp3, 12000, 320, MpegPolicy::MoveSampleRate).rate, 48000);
  // The other policy keeps the sample rate and lowers the bit rate to the highest one 11025 Hz
  // has.
  const MpegChoice kept = legalMpeg(FileKind::Mp3, 11025, 128, MpegPolicy::MoveBitRate);
  EXPECT_EQ(kept.rate, 11025);
  EXPECT_EQ(kept.kbps, 64);
  // Values that are in no table move to a close entry: 130 kbit/s to 128, and 44000 Hz to 44100.
  EXPECT_EQ(legalMpeg(FileKind::Mp3, 44100, 130, MpegPolicy::MoveSampleRate).kbps, 128);
  EXPECT_EQ(legalMpeg(FileKind::Mp3, 44000, 128, MpegPolicy::MoveSampleRate).rate, 44100);
  ASSERT_TRUE(mp3Preset(PresetInsane).has_value());
  EXPECT_EQ(mp3Preset(PresetInsane)->cbrKbps, 320);
  EXPECT_FALSE(mp3Preset(4).has_value());
}

TEST_F(EncodeFormatsTest, CodecAndRawListsHoldNamedEntries) {
  EncodeFormats formats;
  formats.ACM.EnumerateCodecs();
  ASSERT_GE(formats.ACM.CodecsCount(), 5);
  QStringList names;
  for (int i = 0; i < formats.ACM.CodecsCount(); ++i) {
    names << formats.ACM.CodecName(i);
    EXPECT_GT(formats.ACM.FormatsCount(i), 0);
    EXPECT_FALSE(formats.ACM.FormatName(i, 0).isEmpty());
  }
  EXPECT_TRUE(names.contains("PCM"));
  EXPECT_TRUE(names.contains("CCITT u-Law"));
  EXPECT_TRUE(names.contains("IMA ADPCM"));
  EXPECT_EQ(formats.ACM.FormatName(0, 0), "8.000 kHz, 8 Bit, Mono");
  // An index out of range on either side gives an empty name or a count of 0.
  EXPECT_EQ(formats.ACM.CodecName(-1), "");
  EXPECT_EQ(formats.ACM.CodecName(99), "");
  EXPECT_EQ(formats.ACM.FormatsCount(99), 0);
  EXPECT_EQ(formats.ACM.FormatName(0, 9999), "");

  // Nine modes means indexes 0 to 8, so 9 below is the first one past the end.
  ASSERT_EQ(formats.RAW.EncodeModesCount(), 9);
  EXPECT_EQ(formats.RAW.EncodeModeName(0), "PCM 8 bit unsigned");
  EXPECT_EQ(formats.RAW.EncodeModeName(8), "VOX ADPCM");
  EXPECT_EQ(formats.RAW.EncodeModeName(9), "");
  EXPECT_EQ(formats.RAW.EncodeModeName(-1), "");
}

}  // namespace
