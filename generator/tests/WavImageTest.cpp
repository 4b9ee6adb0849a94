// The WAV image: header bytes, image sizes, header updates, and files that outside readers accept.
#include "generator/engine/Generator.h"
#include "generator/engine/WavImage.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace morquel;
using suite::test::SuiteTest;

namespace {

// Checks the bytes of the WAV image from several sides: header fields read at their offsets,
// headers after changes of rate and width, saved files read back by other programs and by the
// suite's own reader, and the image rendered in place against one assembled from a sound pass. A
// generator needs two things set to match before rendering: its state, which decides the samples,
// and its header, which describes them. Rendering then fills in the sizes that depend on the
// duration. The small readers here take numbers from the image with the low byte first, as WAV
// stores them.
uint32_t u32(const QByteArray& b, int at) {
  // Each byte goes through uint8_t because char may be signed, and a byte of 128 or more would
  // otherwise set all higher bits. The top byte is widened to uint32_t so that the shift by 24
  // does not reach an int's sign bit.
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

struct Fields { uint32_t chunk, rate, byteRate, data; uint16_t align, bits; };
Fields fields(const QByteArray& img) {
  // The values are matched to the struct by position, so the 16-bit fields at offsets 32 and 34
  // come after the data size at 40.
  return {u32(img, 4), u32(img, 24), u32(img, 28), u32(img, 40), u16(img, 32), u16(img, 34)};
}

// The header of g must already fit its state. The picture is needed because RenderWave also draws;
// its content is not checked here.
QByteArray render(Generator& g, float amp, float freq, float dur) {
  QImage pic(480, 191, QImage::Format_RGB32);
  g.RenderWave(pic, amp, freq, dur, true);
  return g.wavImage();
}

}  // namespace

TEST(MorquelWavImage, HeaderLayoutAndSizes) {
  Generator g;
  g.state.SampleRate = 44100;
  g.state.BitsIndex = 1;
  InitWavHeader(g.header, 44100, 1);
  const QByteArray img = render(g, 23000, 300, 2.0f);
  // 2 s * 44100 = 88200 samples of 2 bytes are 176400 bytes, plus 44 for the header. The chunk
  // size leaves out the first 8 bytes: 176436.
  ASSERT_EQ(img.size(), 176444);
  EXPECT_EQ(img.left(4), "RIFF");
  EXPECT_EQ(img.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(img.mid(36, 4), "data");
  // A format block of 16 bytes, format 1 (plain PCM) and one channel.
  EXPECT_EQ(u32(img, 16), 16u);
  EXPECT_EQ(u16(img, 20), 1);
  EXPECT_EQ(u16(img, 22), 1);
  const Fields f = fields(img);
  EXPECT_EQ(f.chunk, 176436u);
  EXPECT_EQ(f.data, 176400u);
  EXPECT_EQ(f.byteRate, 88200u);
  EXPECT_EQ(f.align, 2);
  EXPECT_EQ(f.bits, 16);

  // 8-bit, 0.1 s at 5012 Hz: 501 samples, no pad byte.
  g.state.SampleRate = 5012;
  g.state.BitsIndex = 0;
  // The generator is used again, so the header has to be set anew along with the state; changing
  // the state alone would leave the old rate and width in it.
  InitWavHeader(g.header, 5012, 0);
  const QByteArray small = render(g, 23000, 300, 0.1f);
  // 44 + 501. The data length is odd and stays so, and the chunk size is 545 - 8 = 537.
  EXPECT_EQ(small.size(), 545);
  const Fields s = fields(small);
  EXPECT_EQ(s.data, 501u);
  EXPECT_EQ(s.chunk, 537u);
  EXPECT_EQ(s.rate, 5012u);
  EXPECT_EQ(s.byteRate, 5012u);
  EXPECT_EQ(s.align, 1);
  EXPECT_EQ(s.bits, 8);
}

TEST(MorquelWavImage, RateChangeThenWidthChangeKeepsHeaderConsistent) {
  WavHeader h;
  InitWavHeader(h, 44100, 1);
  // The byte rate follows at once: 22050 * 2 = 44100.
  RateChange(h, 22050, 1);
  EXPECT_EQ(h.ByteRate, 44100u);
  EXPECT_EQ(h.BlockAlign, 2);
  EXPECT_EQ(h.BitsPerSample, 16);
  RateChange(h, 11025, 1);
  // The arguments are in another order than in RateChange: first the bits index, then the rate. At
  // one byte a sample the byte rate equals the sample rate.
  WidthChange(h, 0, 11025);
  EXPECT_EQ(h.SampleRate, 11025u);
  EXPECT_EQ(h.ByteRate, 11025u);
  EXPECT_EQ(h.BlockAlign, 1);
  EXPECT_EQ(h.BitsPerSample, 8);

  Generator g;
  g.state.SampleRate = 11025;
  g.state.BitsIndex = 0;
  // The header comes from the changes made above, not from InitWavHeader, so this shows that a
  // changed header also renders correctly.
  g.header = h;
  const QByteArray img = render(g, 23000, 300, 1.0f);
  const Fields f = fields(img);
  EXPECT_EQ(img.size(), 44 + 11025);
  EXPECT_EQ(f.rate, 11025u);
  EXPECT_EQ(f.byteRate, 11025u);
  EXPECT_EQ(f.align, 1);
  EXPECT_EQ(f.bits, 8);
}

class MorquelWavFile : public SuiteTest {};

// The outside programs are asked if they are installed; the byte comparison and the suite's own
// reader run in any case.
TEST_F(MorquelWavFile, SavedFileReadsBackWithOutsideTools) {
  struct Case { int rate; int bits; float dur; };
  for (Case c : {Case{44100, 1, 2.0f}, Case{5012, 0, 0.1f}, Case{22050, 1, 0.5f}}) {
    SCOPED_TRACE(c.rate);
    Generator g;
    g.state.FormulaIndex = 1;
    g.state.SampleRate = c.rate;
    g.state.BitsIndex = int16_t(c.bits);
    g.state.RampKind = RampNone;
    InitWavHeader(g.header, c.rate, int16_t(c.bits));
    // Amplitude 4000 with the formula's gain of 4 peaks at 16000, so nothing is clipped.
    const QByteArray img = render(g, 4000, 440, c.dur);
    const QString path = tempPath(QStringLiteral("out_%1.wav").arg(c.rate));
    ASSERT_TRUE(WriteImageFile(path, img));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), img);

    // Sample count worked out without the engine; 0.1 s at 5012 Hz gives 501.
    const int n = int(std::lrint(c.dur * c.rate));
    if (suite::test::haveTool("soxi")) {
      QString out;
      ASSERT_EQ(suite::test::runTool({"soxi", "-r", path}, &out), 0);
      EXPECT_EQ(out.trimmed().toInt(), c.rate);
      ASSERT_EQ(suite::test::runTool({"soxi", "-b", path}, &out), 0);
      EXPECT_EQ(out.trimmed().toInt(), c.bits ? 16 : 8);
      ASSERT_EQ(suite::test::runTool({"soxi", "-c", path}, &out), 0);
      EXPECT_EQ(out.trimmed().toInt(), 1);
      ASSERT_EQ(suite::test::runTool({"soxi", "-s", path}, &out), 0);
      EXPECT_EQ(out.trimmed().toInt(), n);
    }
    if (suite::test::haveTool("ffprobe")) {
      QString out;
      ASSERT_EQ(suite::test::runTool({"ffprobe", "-v", "error", "-show_entries",
                                      "stream=sample_rate,channels,codec_name,duration", "-of",
                                      "default=noprint_wrappers=1", path}, &out), 0);
      EXPECT_TRUE(out.contains(QStringLiteral("sample_rate=%1").arg(c.rate))) << out.toStdString();
      EXPECT_TRUE(out.contains("channels=1")) << out.toStdString();
      EXPECT_TRUE(out.contains(c.bits ? "codec_name=pcm_s16le" : "codec_name=pcm_u8")) << out.toStdString();
      // Takes the text between "duration=" and the end of that line.
      const double dur = out.section("duration=", 1).section('\n', 0, 0).toDouble();
      EXPECT_NEAR(dur, double(n) / c.rate, 1e-3);
    }
    // Samples equal the engine's: read independently of the image assembly.
    UniformRandom rnd;
    // Runs the sound pass again with the state just rendered, as the reference for the file's
    // samples.
    const SoundBuffers s = SoundPass(g.state, 4000, 440, c.dur, rnd);
    const suite::test::Sound back = suite::test::readWav(path);
    ASSERT_EQ(int(back.samples.size()), s.NumSamples);
    for (int k = 1; k <= s.NumSamples; ++k) {
      // 16-bit samples are scaled by 32768. 8-bit ones are centred on 128 first, so a byte of 255
      // becomes 127 / 128. The engine's buffers count from 1 and the reader's from 0.
      const float expect = c.bits ? s.Samples16[k] / 32768.f : (int(s.Samples8[k]) - 128) / 128.f;
      ASSERT_NEAR(back.samples[k - 1], expect, 1e-6) << k;
    }
  }
}

TEST_F(MorquelWavFile, WriteReplacesOnlyAfterACompleteWrite) {
  const QString target = tempPath("old.wav");
  {
    // The inner block closes the file, so its bytes are on disk before the checks.
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old contents");
  }
  EXPECT_TRUE(FileNonEmpty(target));
  EXPECT_FALSE(FileNonEmpty(tempPath("missing.wav")));
  // The unnamed QFile is closed at the end of the statement and leaves a file of length 0, which
  // must count as empty like a missing one.
  QFile(tempPath("empty.wav")).open(QIODevice::WriteOnly);
  EXPECT_FALSE(FileNonEmpty(tempPath("empty.wav")));

  ASSERT_TRUE(WriteImageFile(target, QByteArray(100, 'x')));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray(100, 'x'));
  // An unwritable target (its folder is missing) fails and leaves nothing behind.
  EXPECT_FALSE(WriteImageFile(tempDir() + "/no/such/folder/x.wav", QByteArray(10, 'y')));
  // The two are old.wav and empty.wav. Asking about missing.wav must not have created it.
  EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files).size(), 2);
}

// The image rendered in place holds the bytes of the sound pass's buffers assembled, for the
// paths that read back what is already rendered (echo, stagger, repeat), reverse and 8 bits.
TEST(MorquelWavImage, RenderedInPlaceEqualsTheAssembledSoundPass) {
  // The cases mix 16 and 8 bits, forward and reverse, and the effects that read earlier samples.
  struct Case { int formula, bits; bool echo, stagger, repeat, reverse; int32_t ramp; };
  const Case cases[] = {{1, 1, false, false, false, true, RampNone}, {4, 1, true, true, false, false, RampNone},
                        {9, 1, false, false, true, false, RampRiseFall}, {1, 0, true, false, true, true, RampFallRise},
                        {10, 0, false, false, false, false, RampNone}};
  for (const Case& c : cases) {
    GeneratorState st;
    st.FormulaIndex = c.formula;
    st.BitsIndex = int16_t(c.bits);
    st.SampleRate = 22050;
    st.EchoOn = c.echo;
    st.StaggerOn = c.stagger;
    st.RepeatOn = c.repeat;
    st.ReverseOn = c.reverse;
    st.RampKind = c.ramp;
    // Two headers, because both ways of making the image write the sizes into the header they are
    // given.
    WavHeader h1, h2;
    InitWavHeader(h1, st.SampleRate, st.BitsIndex);
    InitWavHeader(h2, st.SampleRate, st.BitsIndex);
    // Two sources that start alike. Formula 4 draws from them, and sharing one would give the
    // second image other noise.
    UniformRandom r1, r2;
    const QByteArray assembled = AssembleImage(h1, SoundPass(st, 20000, 440, 0.5f, r1));
    const QByteArray rendered = RenderImage(h2, st, 20000, 440, 0.5f, r2);
    EXPECT_EQ(rendered, assembled) << "formula " << c.formula << ", bits index " << c.bits;
    // The caller's header must carry the data size as well, not just the bytes of the image.
    EXPECT_EQ(h2.DataSize, h1.DataSize);
  }
}
