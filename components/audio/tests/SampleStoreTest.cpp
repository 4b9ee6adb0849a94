#include "components/audio/SampleStore.h"
#include "components/audio/BlockPool.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/tests/InPlace.h"
#include "components/dsp/Processor.h"

#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <csignal>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace suite::test;
using audio::SampleStore;

namespace {

constexpr float kPcmStep = 1.0f / 32768;  // what 16-bit storage may change

// A decoder over samples in memory.
class MemoryDecoder : public audio::Decoder {
public:
  explicit MemoryDecoder(const Sound& s) : s_(s) {
    info_.sampleRate = s.rate;
    info_.channels = s.channels;
    info_.frames = s.frames();
  }
  const audio::StreamInfo& info() const override { return info_; }
  int64_t read(float* out, int64_t frames) override {
    int64_t n = std::min(frames, s_.frames() - pos_);
    std::copy_n(s_.samples.begin() + pos_ * s_.channels, n * s_.channels, out);
    pos_ += n;
    return n;
  }
  bool seek(int64_t f) override {
    pos_ = std::clamp<int64_t>(f, 0, s_.frames());
    return true;
  }

private:
  Sound s_;
  audio::StreamInfo info_;
  int64_t pos_ = 0;
};

// Frame i, channel c holds a value that tells where it came from.
Sound numbered(int64_t frames, int channels) {
  Sound s;
  s.rate = 8000;
  s.channels = channels;
  for (int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) s.samples.push_back(float(((f * 7 + c * 1000) % 60000) - 30000) / 32768.f);
  return s;
}

std::vector<float> all(const SampleStore& st) {
  std::vector<float> v(size_t(st.frames() * st.channels()));
  st.read(0, st.frames(), v.data());
  return v;
}

void expectSame(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (std::fabs(got[i] - want[i]) > kPcmStep) FAIL() << "sample " << i << ": " << got[i] << " vs " << want[i];
}

class SampleStoreTest : public SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    work = tempPath("work");
    QDir().mkpath(work);
  }
  void load(SampleStore& st, const Sound& s) {
    MemoryDecoder d(s);
    ASSERT_EQ(st.load(d), audio::Ok);
  }
  QString work;
};

TEST_F(SampleStoreTest, LoadsReadsAndLeavesNoNamedFileInTheWorkFolder) {
  SampleStore st(44100, 2, work);
  Sound s = numbered(SampleStore::kBlockFrames * 2 + 123, 2);
  std::vector<int> seen;
  MemoryDecoder d(s);
  ASSERT_EQ(st.load(d, [&](int p) { seen.push_back(p); }), audio::Ok);
  EXPECT_EQ(st.frames(), s.frames());
  EXPECT_EQ(st.sampleRate(), 8000);
  expectSame(all(st), s.samples);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 100), 1);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(QDir(work).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SampleStoreTest, EditsSpliceAndUndoRedoRestoreEachVersion) {
  SampleStore st(8000, 1, work);
  Sound s = numbered(200000, 1);
  load(st, s);
  std::vector<float> v0 = all(st);

  std::vector<float> ins(1000, 0.25f);
  ASSERT_EQ(st.insert(70000, ins.data(), 1000), audio::Ok);
  std::vector<float> want = v0;
  want.insert(want.begin() + 70000, ins.begin(), ins.end());
  expectSame(all(st), want);
  std::vector<float> v1 = all(st);

  ASSERT_EQ(st.remove(10, 150000), audio::Ok);
  want.erase(want.begin() + 10, want.begin() + 150010);
  expectSame(all(st), want);

  // Shorter replacement across block edges.
  int64_t given = 0;
  ASSERT_EQ(st.replace(5, 20, [&](float* out, int64_t max) -> int64_t {
    int64_t n = std::min<int64_t>(max, 3 - given);
    std::fill_n(out, n, -0.5f);
    given += n;
    return n;
  }), audio::Ok);
  want.erase(want.begin() + 5, want.begin() + 25);
  want.insert(want.begin() + 5, 3, -0.5f);
  expectSame(all(st), want);

  ASSERT_TRUE(st.undo());
  ASSERT_TRUE(st.undo());
  expectSame(all(st), v1);
  ASSERT_TRUE(st.undo());
  expectSame(all(st), v0);
  EXPECT_FALSE(st.undo());
  ASSERT_TRUE(st.redo());
  expectSame(all(st), v1);
  // A new edit after undo drops the redo branch.
  ASSERT_EQ(st.remove(0, 1), audio::Ok);
  EXPECT_FALSE(st.canRedo());
}

TEST_F(SampleStoreTest, AnEditCostsTheRangeNotTheDocument) {
  SampleStore st(8000, 2, work);
  load(st, numbered(SampleStore::kBlockFrames * 20, 2));
  const int64_t before = st.poolBytes();
  ASSERT_EQ(st.process(SampleStore::kBlockFrames * 10 + 5, 100, audio::kAllChannels, [](const audio::Chunk& c) {
    for (int64_t i = 0; i < c.frames * 2; ++i) c.samples[i] = 0;
    return true;
  }), audio::Ok);
  // One new (partial) block, nowhere near a copy of the file.
  EXPECT_LE(st.poolBytes() - before, SampleStore::kBlockFrames * 2 * 2);
}

TEST_F(SampleStoreTest, ProcessingChangesOnlyTheEnabledChannels) {
  SampleStore st(8000, 2, work);
  Sound s = stereoTones(440, 660, 2.0, 8000);
  load(st, s);
  struct Halve : dsp::Processor {
    int prepared = 0;
    void prepare(int, int ch) override { prepared = ch; }
    void process(float* x, int64_t n) override {
      for (int64_t i = 0; i < n * prepared; ++i) x[i] *= 0.5f;
    }
    void reset() override {}
  } halve;
  ASSERT_EQ(st.process(1000, 8000, 0b10, halve), audio::Ok);
  std::vector<float> got = all(st);
  for (int64_t f = 0; f < s.frames(); ++f) {
    bool inside = f >= 1000 && f < 9000;
    ASSERT_NEAR(got[f * 2], s.samples[f * 2], kPcmStep) << f;
    ASSERT_NEAR(got[f * 2 + 1], s.samples[f * 2 + 1] * (inside ? 0.5f : 1.f), kPcmStep) << f;
  }
  // A partial mask cannot change the length.
  EXPECT_EQ(st.replace(0, 100, [](float*, int64_t) -> int64_t { return 0; }, 0b01), audio::BadArgument);
  EXPECT_EQ(st.frames(), s.frames());
}

TEST_F(SampleStoreTest, ReentrantAndCancelledEditsLeaveTheDocumentIntact) {
  SampleStore st(8000, 1, work);
  Sound s = numbered(SampleStore::kBlockFrames * 3, 1);
  load(st, s);
  int inner = 1;
  auto zero = [](const audio::Chunk& c) {
    std::fill_n(c.samples, c.frames, 0.f);
    return true;
  };
  ASSERT_EQ(st.process(0, st.frames(), audio::kAllChannels, zero, [&](int p) {
    if (p < 100) inner = st.remove(0, 10);
  }), audio::Ok);
  EXPECT_EQ(inner, audio::Busy);
  EXPECT_EQ(st.frames(), s.frames());
  ASSERT_TRUE(st.undo());
  expectSame(all(st), s.samples);

  EXPECT_EQ(st.process(0, st.frames(), audio::kAllChannels, [](const audio::Chunk& c) { return c.position == 0; }),
            audio::Cancelled);
  expectSame(all(st), s.samples);
  EXPECT_TRUE(st.canRedo());  // a cancelled edit is no edit
}

// Blocks are written by a thread of the writer while the caller goes on: a write the disk
// refuses part-way must still fail the whole call and leave the document as it was.
TEST_F(SampleStoreTest, ARefusedWriteFailsTheCallAndKeepsTheDocument) {
  const Sound small = numbered(1000, 2), big = numbered(SampleStore::kBlockFrames * 12, 2);
  std::vector<int16_t> pcm(small.samples.size());
  audio::toPcm16(small.samples.data(), pcm.data(), int64_t(pcm.size()));
  std::vector<float> want(pcm.size());
  audio::fromPcm16(pcm.data(), want.data(), int64_t(want.size()));
  for (bool edit : {false, true}) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      SampleStore st(8000, 2, work);
      MemoryDecoder first(small);
      if (st.load(first) != audio::Ok) ::_exit(10);
      const rlimit lim{1 << 20, 1 << 20};  // the pool may grow to 1 MB, a quarter of the run
      ::setrlimit(RLIMIT_FSIZE, &lim);
      MemoryDecoder second(big);
      int64_t given = 0;
      const int rc = edit ? st.replace(500, 0, [&](float* out, int64_t max) -> int64_t {
                              const int64_t n = std::min(max, big.frames() - given);
                              std::copy_n(big.samples.begin() + given * 2, n * 2, out);
                              given += n;
                              return n;
                            })
                          : st.load(second);
      if (rc != audio::WriteFailed) ::_exit(11);
      if (st.frames() != small.frames() || st.canUndo() || all(st) != want) ::_exit(12);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (edit ? "edit" : "load") << " status " << status;
  }
}

TEST_F(SampleStoreTest, PlainWavIsCopiedAsItIsUpToTheFilesEnd) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  Sound s = stereoTones(300, 700, 3.0, 22050);
  QString path = tempPath("list chunk.wav");  // ffmpeg puts a LIST chunk before the data
  ASSERT_TRUE(encodeWithFfmpeg(s, path, {"-c:a", "pcm_s16le"}));
  auto d = audio::Decoder::open(path);
  ASSERT_TRUE(d);
  SampleStore st(44100, 2, work);
  ASSERT_EQ(st.load(*d), audio::Ok);
  expectSame(all(st), s.samples);

  // Cut short after the header was written: only what is in the file.
  QFile f(path);
  ASSERT_TRUE(f.resize(f.size() - 4 * 1000 - 2));
  d = audio::Decoder::open(path);
  ASSERT_TRUE(d);
  ASSERT_EQ(st.load(*d), audio::Ok);
  EXPECT_EQ(st.frames(), s.frames() - 1001);
  expectSame(all(st), std::vector<float>(s.samples.begin(), s.samples.end() - 2 * 1001));
}

// A 16-bit WAV is read where it lies instead of being copied into the work folder; whatever a
// program then does to the file, the document keeps the samples it had at open.
TEST_F(SampleStoreTest, AWavReadInPlaceKeepsItsSamplesWhateverHappensToTheFile) {
  if (!audio::test::readsInPlaceIn(tempDir())) GTEST_SKIP() << "no read leases in the temporary folder's file system";
  const Sound s = numbered(SampleStore::kBlockFrames * 3 + 1000, 2);
  const QString path = tempPath("source.wav"), other = tempPath("other.wav");
  ASSERT_TRUE(writeWav(other, stereoTones(100, 200, 1.0, 8000)));
  const struct {
    const char* what;
    std::function<void()> change;
    bool copies;  // whether the document must copy what it uses first
  } cases[] = {
      {"overwritten in place by another program",
       [&] {
         EXPECT_EQ(runTool({"dd", "if=/dev/urandom", "of=" + path, "bs=4096", "seek=1", "count=64", "conv=notrunc"}), 0);
       },
       true},
      {"written over by this program",
       [&] {
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.seek(1000);
         f.write(QByteArray(100000, '\x7f'));
       },
       true},
      {"copied over", [&] { EXPECT_EQ(runTool({"cp", other, path}), 0); }, true},
      {"truncated", [&] { EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), 100), 0); }, true},
      {"emptied by another program", [&] { EXPECT_EQ(runTool({"sh", "-c", ": > \"$1\"", "sh", path}), 0); }, true},
      {"deleted", [&] { EXPECT_EQ(runTool({"rm", path}), 0); }, false},
      {"replaced by rename",
       [&] { EXPECT_EQ(runTool({"sh", "-c", "cp \"$1\" \"$2.new\" && mv \"$2.new\" \"$2\"", "sh", other, path}), 0); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeWav(path, s));
    SampleStore st(44100, 2, work);
    {
      auto d = audio::Decoder::open(path);
      ASSERT_TRUE(d);
      ASSERT_EQ(st.load(*d), audio::Ok);
    }
    EXPECT_EQ(st.poolBytes(), 0) << "read in place";
    const std::vector<float> atOpen = all(st);
    expectSame(atOpen, s.samples);
    // An edit costs the range it touches, not a copy of the file.
    ASSERT_EQ(st.process(5000, 100, audio::kAllChannels, [](const audio::Chunk& ch) {
      std::fill_n(ch.samples, ch.frames * 2, 0.5f);
      return true;
    }), audio::Ok);
    const int64_t edited = st.poolBytes();
    EXPECT_LE(edited, 64 * 1024);
    ASSERT_TRUE(st.undo());
    c.change();
    EXPECT_EQ(all(st), atOpen);
    EXPECT_EQ(st.poolBytes() > edited, c.copies);
    ASSERT_EQ(st.remove(100, SampleStore::kBlockFrames), audio::Ok);
    ASSERT_TRUE(st.undo());
    EXPECT_EQ(all(st), atOpen);
  }
}

// Where no lease can be had (here: the file is open for writing), the file is copied at open.
TEST_F(SampleStoreTest, AWavOpenForWritingElsewhereIsCopied) {
  const Sound s = numbered(SampleStore::kBlockFrames + 10, 2);
  const QString path = tempPath("busy.wav");
  ASSERT_TRUE(writeWav(path, s));
  QFile writer(path);
  ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
  SampleStore st(44100, 2, work);
  auto d = audio::Decoder::open(path);
  ASSERT_TRUE(d);
  ASSERT_EQ(st.load(*d), audio::Ok);
  EXPECT_GT(st.poolBytes(), 0);
  const std::vector<float> atOpen = all(st);
  writer.seek(44);
  writer.write(QByteArray(40000, '\x11'));
  writer.close();
  EXPECT_EQ(all(st), atOpen);
  expectSame(atOpen, s.samples);
}

TEST_F(SampleStoreTest, PeaksFollowTheSamples) {
  SampleStore st(8000, 1, work);
  Sound s = silence(2.0, 8000);
  s.samples[3000] = 0.75f;
  s.samples[12500] = -0.5f;  // summaries place a peak to within 256 frames
  load(st, s);
  std::vector<audio::Peak> p;
  st.peaks(0, st.frames(), 0, 4, p);  // 4000 frames per column
  ASSERT_EQ(p.size(), 4u);
  EXPECT_NEAR(p[0].max, 0.75f, kPcmStep);
  EXPECT_NEAR(p[3].min, -0.5f, kPcmStep);
  EXPECT_EQ(p[1].max, 0.f);
  st.peaks(2990, 20, 0, 20, p);  // zoomed in past the summaries
  EXPECT_NEAR(p[10].max, 0.75f, kPcmStep);
  EXPECT_EQ(p[9].max, 0.f);
}

// A block's range table answers every run of entries as a scan of them would: whole blocks and a
// short last block (a tail shorter than a group), one, two and three channels.
TEST(SampleStoreCoarseTest, RangeTableGivesEveryRunsMinAndMax) {
  auto pool = audio::BlockPool::create(SampleStore::kInMemory);
  ASSERT_TRUE(pool);
  std::mt19937 rng(28);
  std::uniform_real_distribution<float> amp(-1.f, 1.f);
  for (int ch : {1, 2, 3})
    for (int64_t frames : {SampleStore::kBlockFrames, int64_t(23 * SampleStore::kSummaryFrames + 17)}) {
      std::vector<float> v(size_t(frames) * ch);
      for (float& x : v) x = amp(rng) * amp(rng);
      audio::BlockWriter w(pool, ch);
      std::vector<audio::Slice> out;
      ASSERT_EQ(w.append(v.data(), frames), audio::Ok);
      ASSERT_EQ(w.finish(out), audio::Ok);
      ASSERT_EQ(out.size(), 1u);
      const audio::Block& b = *out[0].block;
      const int64_t entries = int64_t(b.summary.size()) / (2 * ch);
      for (int c = 0; c < ch; ++c)
        for (int64_t first = 0; first < entries; ++first) {
          int16_t lo = 32767, hi = -32768;
          for (int64_t last = first + 1; last <= entries; ++last) {
            lo = std::min(lo, b.summary[size_t(((last - 1) * ch + c) * 2)]);
            hi = std::max(hi, b.summary[size_t(((last - 1) * ch + c) * 2 + 1)]);
            int16_t l, h;
            b.entryRange(first, last, c, l, h);
            ASSERT_TRUE(l == lo && h == hi) << ch << " channels, " << frames << " frames, channel " << c << ", entries "
                                            << first << ".." << last;
          }
        }
    }
}

// Wide views take runs of summary entries from the blocks' range tables; they must give exactly
// what reading every entry gives, also where a cut and a paste leave slices that start and end
// inside entries and blocks shared between versions.
TEST(SampleStoreCoarseTest, CoarseLevelsGiveWhatEveryEntryGivesAfterCutAndPaste) {
  auto pool = audio::BlockPool::create(SampleStore::kInMemory);
  ASSERT_TRUE(pool);
  constexpr int kCh = 2;
  std::mt19937 rng(18);
  std::uniform_real_distribution<float> amp(-1.f, 1.f);
  auto written = [&](int64_t frames, audio::SampleWidth width) {
    std::vector<float> v(size_t(frames) * kCh);
    for (size_t i = 0; i < v.size(); ++i) v[i] = amp(rng) * (i % 7919 < 40 ? 1.f : 0.3f);  // rare tall peaks
    audio::BlockWriter w(pool, kCh, width);
    std::vector<audio::Slice> out;
    EXPECT_EQ(w.append(v.data(), frames), audio::Ok);
    EXPECT_EQ(w.finish(out), audio::Ok);
    return out;
  };
  const std::vector<audio::Slice> original = written(5 * SampleStore::kBlockFrames + 1234, audio::SampleWidth::Pcm16);
  auto total = [](const std::vector<audio::Slice>& sl) {
    int64_t n = 0;
    for (const auto& s : sl) n += s.frames;
    return n;
  };
  // Cut 100003 frames at 70001, then paste a float run of 50021 frames at 123457.
  const std::vector<audio::Slice> cut = audio::spliceSlices(original, 70001, 100003, {});
  const std::vector<audio::Slice> pasted =
      audio::spliceSlices(cut, 123457, 0, written(50021, audio::SampleWidth::Float32));
  for (const auto* slices : {&original, &cut, &pasted}) {
    const int64_t n = total(*slices);
    struct View {
      int64_t start, frames;
      int columns;
    };
    for (View v : {View{0, n, 1}, View{0, n, 221}, View{0, n, 16384}, View{1, n - 2, 977}, View{65000, 200000, 50},
                   View{123000, 777, 3}, View{70001, 2 * SampleStore::kBlockFrames, 4096}, View{n - 5000, 5000, 7},
                   View{300, 100000, 100000}, View{1, n - 2, 97}, View{12345, 150000, 30},
                   View{70001, 2 * SampleStore::kBlockFrames, 64}})
      for (bool summariesOnly : {false, true}) {
        std::vector<std::vector<audio::Peak>> together;  // every channel in one walk
        audio::summarize(*slices, kCh, n, v.start, v.frames, v.columns, together, summariesOnly, true);
        ASSERT_EQ(together.size(), size_t(kCh));
        for (int ch = 0; ch < kCh; ++ch) {
          std::vector<audio::Peak> fast, every;
          audio::summarize(*slices, kCh, n, v.start, v.frames, ch, v.columns, fast, summariesOnly, true);
          audio::summarize(*slices, kCh, n, v.start, v.frames, ch, v.columns, every, summariesOnly, false);
          ASSERT_EQ(fast.size(), every.size());
          ASSERT_EQ(together[size_t(ch)].size(), every.size());
          for (size_t c = 0; c < fast.size(); ++c) {
            const audio::Peak& t = together[size_t(ch)][c];
            ASSERT_TRUE(fast[c].min == every[c].min && fast[c].max == every[c].max && t.min == every[c].min &&
                        t.max == every[c].max)
                << "view " << v.start << "+" << v.frames << "/" << v.columns << " summariesOnly " << summariesOnly
                << " channel " << ch << " column " << c << ": " << fast[c].min << ".." << fast[c].max << " and "
                << t.min << ".." << t.max << " vs " << every[c].min << ".." << every[c].max;
          }
        }
      }
  }
}

// The array conversion runs eight lanes at a time: it must round and clip exactly as the
// one-sample rule does, at every rounding edge, at the clip points, for NaN and infinities, and
// for lengths and positions that leave a tail.
TEST(PcmConvertTest, ArrayConversionGivesWhatTheOneSampleRuleGives) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    int16_t want;
  } table[] = {{0.f, 0},         {-0.f, 0},           {1.f, 32767},          {-1.f, -32768},
               {2.f, 32767},     {-2.f, -32768},      {kInf, 32767},         {-kInf, -32768},
               {kNaN, -32768},   {0.5f / 32768, 1},   {-0.5f / 32768, -1},   {0.49f / 32768, 0},
               {-0.49f / 32768, 0}, {32766.5f / 32768, 32767}, {-32767.5f / 32768, -32768}, {1.5f / 32768, 2}};
  std::vector<float> in;
  std::vector<int16_t> want;
  for (const auto& t : table) {
    in.push_back(t.in);
    want.push_back(t.want);
  }
  // Every half step and its float neighbours, then random values past full scale.
  for (int k = -32769; k <= 32768; ++k) {
    const float edge = (float(k) + 0.5f) / 32768;
    for (float v : {edge, std::nextafter(edge, -2.f), std::nextafter(edge, 2.f), float(k) / 32768}) {
      in.push_back(v);
      want.push_back(audio::toPcm16(v));
    }
  }
  std::mt19937 rng(47);
  std::uniform_real_distribution<float> any(-1.2f, 1.2f);
  for (int i = 0; i < 100000; ++i) {
    in.push_back(any(rng));
    want.push_back(audio::toPcm16(in.back()));
  }
  for (size_t i = 0; i < std::size(table); ++i) ASSERT_EQ(audio::toPcm16(table[i].in), table[i].want) << table[i].in;
  for (size_t offset : {0, 1, 3, 7}) {
    std::vector<int16_t> got(in.size() - offset);
    audio::toPcm16(in.data() + offset, got.data(), int64_t(got.size()));
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], want[i + offset]) << "offset " << offset << " value " << in[i + offset];
  }
}

TEST_F(SampleStoreTest, FloatWidthKeepsEverySampleExactlyThroughEditsAndUndo) {
  SampleStore st(44100, 2, work);
  st.setSampleWidth(audio::SampleWidth::Float32);
  // Values between 16-bit steps, and one past full scale.
  Sound s = numbered(SampleStore::kBlockFrames + 777, 2);
  for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] += float(i % 7) * 1e-6f;
  s.samples[4] = 1.25f;
  load(st, s);
  EXPECT_EQ(all(st), s.samples);
  const std::vector<float> middle(s.samples.begin() + 2000, s.samples.begin() + 2200);
  ASSERT_EQ(st.remove(100, 1000), audio::Ok);
  ASSERT_EQ(st.insert(0, middle.data(), 100), audio::Ok);
  ASSERT_TRUE(st.undo());
  ASSERT_TRUE(st.undo());
  EXPECT_EQ(all(st), s.samples);

  // The summaries and the 16-bit WAV copy see the samples rounded, clipped at full scale.
  std::vector<audio::Peak> p;
  st.peaks(0, 2560, 0, 1, p);
  EXPECT_NEAR(p[0].max, 32767.0f / 32768, kPcmStep);
  ASSERT_EQ(st.writeWav16(tempPath("f.wav"), 0, st.frames()), audio::Ok);
  const Sound back = readWav(tempPath("f.wav"));
  expectSame(back.samples, [&] {
    std::vector<float> v = s.samples;
    v[4] = 32767.0f / 32768;
    return v;
  }());
}

}  // namespace

// A 16-bit save copies the blocks as they lie (the source WAV read in place, the pool of edits),
// joining stretches that follow each other in one file: every layout an edit leaves gives the
// document's samples exactly, for the whole document and for a range cut inside blocks.
TEST_F(SampleStoreTest, ASavedWavHoldsTheDocumentsSamplesWhereverTheyLie) {
  const Sound s = numbered(SampleStore::kBlockFrames * 40 + 1234, 2);  // more than one copy call
  const QString source = tempPath("source.wav"), out = tempPath("saved.wav");
  ASSERT_TRUE(writeWav(source, s));
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "read in place" : "loaded into the pool");
    SampleStore st(44100, 2, work);
    if (inPlace) {
      auto d = audio::Decoder::open(source);
      ASSERT_TRUE(d);
      ASSERT_EQ(st.load(*d), audio::Ok);
    } else {
      load(st, s);
    }
    std::vector<float> want = all(st);  // what the document holds at open
    ASSERT_EQ(want.size(), s.samples.size());
    auto check = [&](int64_t start, int64_t frames) {
      ASSERT_EQ(st.writeWav16(out, start, frames), audio::Ok);
      const Sound back = readWav(out);
      EXPECT_EQ(back.rate, 8000);
      ASSERT_EQ(back.channels, 2);
      EXPECT_TRUE(back.samples == std::vector<float>(want.begin() + start * 2, want.begin() + (start + frames) * 2))
          << "frames " << start << "+" << frames;
    };
    check(0, st.frames());  // untouched: one stretch of one file
    // A gap inside a block (same file, not contiguous), new blocks between old ones, a block
    // boundary moved by an insert.
    ASSERT_EQ(st.remove(SampleStore::kBlockFrames * 3 + 10, 500), audio::Ok);
    want.erase(want.begin() + (SampleStore::kBlockFrames * 3 + 10) * 2,
               want.begin() + (SampleStore::kBlockFrames * 3 + 510) * 2);
    ASSERT_EQ(st.process(SampleStore::kBlockFrames * 20 - 7, 300, audio::kAllChannels, [](const audio::Chunk& ch) {
      std::fill_n(ch.samples, ch.frames * 2, 0.5f);
      return true;
    }), audio::Ok);
    std::fill_n(want.begin() + (SampleStore::kBlockFrames * 20 - 7) * 2, 600, 0.5f);
    const std::vector<float> ins(2 * 999, -0.25f);
    ASSERT_EQ(st.insert(SampleStore::kBlockFrames * 30 + 1, ins.data(), 999), audio::Ok);
    want.insert(want.begin() + (SampleStore::kBlockFrames * 30 + 1) * 2, ins.begin(), ins.end());
    ASSERT_EQ(all(st), want);
    check(0, st.frames());
    check(SampleStore::kBlockFrames * 3 + 5, SampleStore::kBlockFrames * 30);
    check(17, 1);
  }
}
