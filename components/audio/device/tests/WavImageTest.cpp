// The in-memory WAV reader: every sample width the tone generator may hand over, and images that
// must be refused rather than played as noise.
#include "components/audio/device/WavImage.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QtEndian>

using namespace suite::test;

namespace {

class WavImageTest : public SuiteTest {
protected:
  // The image takes the round trip through a temporary file, so the parser sees the bytes the test
  // writer really puts on disk.
  QByteArray imageOf(const Sound& s, int bits) {
    const QString path = tempPath(QStringLiteral("img%1.wav").arg(bits));
    EXPECT_TRUE(writeWav(path, s, bits));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
};

TEST_F(WavImageTest, ReadsEverySampleWidth) {
  const Sound s = stereoTones(440, 880, 0.05, 22050, 0.5);
  struct Case { int bits; double tolerance; };
  // The bounds follow the step of the width: 8 bits step by 1/128, so 1/64 allows two steps, and
  // 16 bits step by 1/32768, so 1/16384 does the same. The last case must match exactly.
  for (const Case c : {Case{8, 1.0 / 64}, Case{16, 1.0 / 16384}, Case{24, 1e-6}, Case{32, 1e-8}, Case{-32, 0}}) {
    SCOPED_TRACE(c.bits);
    audio::WavImage w;
    ASSERT_TRUE(audio::parseWavImage(imageOf(s, c.bits), w));
    EXPECT_EQ(w.sampleRate, 22050);
    EXPECT_EQ(w.channels, 2);
    ASSERT_EQ(w.frames(), s.frames());
    double worst = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) worst = std::max(worst, double(std::abs(w.samples[i] - s.samples[i])));
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST_F(WavImageTest, RefusesWhatIsNotPlayablePcm) {
  const QByteArray good = imageOf(sine(440, 0.01), 16);
  QByteArray notRiff = good;
  notRiff.replace(0, 4, "RIFX");
  QByteArray adpcm = good;
  qToLittleEndian<uint16_t>(2, adpcm.data() + 20);  // format tag 2 (MS ADPCM)
  // A 12-byte RIFF header and a 24-byte fmt chunk make 36 bytes, so the cut leaves a good format
  // and no data chunk.
  QByteArray noData = good.left(36);
  QByteArray zeroChannels = good;
  qToLittleEndian<uint16_t>(0, zeroChannels.data() + 22);
  for (const QByteArray& bad : {QByteArray(), QByteArray("RIFF"), notRiff, adpcm, noData, zeroChannels}) {
    audio::WavImage w;
    EXPECT_FALSE(audio::parseWavImage(bad, w));
  }
}

TEST_F(WavImageTest, TruncatedDataChunkPlaysWhatIsThere) {
  const QByteArray full = imageOf(sine(440, 0.1, 8000), 16);  // 800 frames
  audio::WavImage w;
  // The header still promises 1600 data bytes but 1001 follow: 500 whole mono frames and one stray
  // byte, half a sample, that must be dropped.
  ASSERT_TRUE(audio::parseWavImage(full.left(44 + 2 * 500 + 1), w));
  EXPECT_EQ(w.frames(), 500);
}

}  // namespace
