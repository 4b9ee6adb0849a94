#include "components/editor/AudioEditor2.h"

#include "components/audio/Decoder.h"
#include "components/audio/device/Devices.h"
#include "components/audio/device/tests/PrivateSink.h"
#include "components/audio/device/WavImagePlayer.h"
#include "components/audio/capture/AutoGain.h"
#include "components/editor/tests/FakeInput.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cmath>

using namespace suite::test;

namespace {

void pumpFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

template <class Pred>
bool pumpUntil(Pred pred, int ms) {
  QElapsedTimer t;
  t.start();
  while (!pred()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

std::vector<float> channelOf(AudioEditor2& ed, int64_t start, int64_t frames, int channel) {
  const int ch = ed.document().channels();
  std::vector<float> all(size_t(frames * ch));
  ed.document().read(start, frames, all.data());
  std::vector<float> out(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i) out[size_t(i)] = all[size_t(i * ch + channel)];
  return out;
}

// Counts a signal's emissions.
struct Count {
  template <class Sig>
  Count(AudioEditor2& ed, Sig sig) {
    QObject::connect(&ed, sig, [this] { ++n; });
  }
  int count() const { return n; }
  int n = 0;
};

class RecordTest : public SuiteTest {
protected:
  // Installs a fake input of this tone; the last one opened is kept in fake_.
  void useFake(AudioEditor2& ed, double hz, double amplitude) {
    ed.setInputFactory([this, hz, amplitude](const QString& source, const audio::AudioFormat& f, int*) {
      lastSource_ = source;
      auto in = std::make_unique<FakeInput>(f, hz, amplitude);
      fake_ = in.get();
      return in;
    });
  }
  void openTones(AudioEditor2& ed, double seconds) {
    const QString p = tempPath("doc.wav");
    ASSERT_TRUE(writeWav(p, stereoTones(440, 1000, seconds, 44100)));
    ASSERT_EQ(ed.Open(p), 0);
  }
  FakeInput* fake_ = nullptr;
  QString lastSource_;
};

TEST_F(RecordTest, StopInsertsTheTakeAtTheCursorAsOneUndoStep) {
  AudioEditor2 ed;
  openTones(ed, 1.0);
  ed.Recorder().setDevice("line_in");
  useFake(ed, 300, 0.25);
  ed.Position().setCurrentPosition(22050);
  Count modified(ed, &AudioEditor2::Modified), stopped(ed, &AudioEditor2::Stopped);

  ASSERT_EQ(ed.Record(AudioEditor2::RecordInsert), 0);
  EXPECT_EQ(lastSource_, "line_in");
  EXPECT_TRUE(ed.recording());
  ASSERT_TRUE(pumpUntil([&] { return ed.Position().CurrentPosition() > 22050 + 11025; }, 5000))
      << "the cursor follows the recording";
  EXPECT_EQ(ed.Cut(), audio::Busy);
  EXPECT_EQ(ed.Record(AudioEditor2::RecordInsert), audio::Busy);
  EXPECT_EQ(ed.Position().TotalSamples(), 44100) << "the document changes only when the recording ends";
  EXPECT_EQ(modified.count(), 0);
  ed.Stop();

  EXPECT_FALSE(ed.recording());
  const int64_t n = ed.Position().TotalSamples() - 44100;
  EXPECT_GT(n, 11025);
  EXPECT_EQ(ed.Position().CurrentPosition(), 22050 + n);
  EXPECT_EQ(modified.count(), 1);
  EXPECT_EQ(stopped.count(), 0) << "an explicit Stop raises no Stopped";
  // The take, sample for sample (16-bit storage), on both channels; the sound around it is kept.
  for (int c = 0; c < 2; ++c) {
    const std::vector<float> take = channelOf(ed, 22050, n, c);
    double worst = 0;
    for (int64_t i = 0; i < n; ++i) worst = std::max(worst, double(std::fabs(take[size_t(i)] - toneAt(i, 300, 0.25, 44100))));
    EXPECT_LT(worst, 1e-4) << "channel " << c;
  }
  EXPECT_NEAR(dominantFrequency(channelOf(ed, 22050 + n, 22050, 1), 44100), 1000, 2);
  ed.Stop();  // nothing runs: nothing changes
  EXPECT_EQ(modified.count(), 1);

  ASSERT_TRUE(ed.Undo());
  EXPECT_EQ(ed.Position().TotalSamples(), 44100);
}

TEST_F(RecordTest, AnInputThatGoesAwayEndsTheRecordingWithStopped) {
  AudioEditor2 ed;
  ed.New(48000, 2);
  useFake(ed, 500, 0.5);
  Count modified(ed, &AudioEditor2::Modified), stopped(ed, &AudioEditor2::Stopped);
  int stopsInHandler = 0;
  // The host's Stopped handler runs its Stop, which must find nothing left to do.
  QObject::connect(&ed, &AudioEditor2::Stopped, [&] {
    ++stopsInHandler;
    ed.Stop();
  });
  ASSERT_EQ(ed.Record(AudioEditor2::RecordInsert), 0);
  ASSERT_TRUE(pumpUntil([&] { return ed.Position().CurrentPosition() >= 24000; }, 5000));
  fake_->vanish();
  ASSERT_TRUE(pumpUntil([&] { return stopped.count() > 0; }, EditorRecording::kStallMs + 3000));
  pumpFor(100);
  EXPECT_EQ(stopped.count(), 1);
  EXPECT_EQ(stopsInHandler, 1);
  EXPECT_FALSE(ed.recording());
  EXPECT_EQ(modified.count(), 1);
  EXPECT_GE(ed.Position().TotalSamples(), 24000);
  EXPECT_EQ(ed.Position().CurrentPosition(), ed.Position().TotalSamples());
  EXPECT_NEAR(dominantFrequency(channelOf(ed, 0, 24000, 0), 48000), 500, 2);
}

TEST_F(RecordTest, RefusedRecordingsLeaveTheDocumentAlone) {
  AudioEditor2 ed;
  openTones(ed, 0.5);
  Count modified(ed, &AudioEditor2::Modified);
  ed.setInputFactory([](const QString&, const audio::AudioFormat&, int* error) {
    *error = audio::Unsupported;
    return std::unique_ptr<audio::InputDevice>();
  });
  EXPECT_EQ(ed.Record(AudioEditor2::RecordInsert), audio::Unsupported);
  EXPECT_FALSE(ed.recording());
  useFake(ed, 300, 0.25);
  EXPECT_EQ(ed.Record(1), audio::BadArgument);
  EXPECT_FALSE(ed.recording());
  // An empty take changes nothing: an input that delivers nothing, so no block can arrive
  // before the stop however the threads are scheduled.
  ed.setInputFactory([](const QString&, const audio::AudioFormat& f, int*) {
    auto in = std::make_unique<FakeInput>(f, 300, 0.25);
    in->vanish();
    return in;
  });
  ASSERT_EQ(ed.Record(AudioEditor2::RecordInsert), 0);
  ed.Stop();
  EXPECT_EQ(ed.Position().TotalSamples(), 22050);
  EXPECT_EQ(modified.count(), 0);
  EXPECT_EQ(ed.Position().CurrentPosition(), 0);
}

TEST_F(RecordTest, DestroyingTheEditorWhileRecordingStopsTheInput) {
  auto ed = std::make_unique<AudioEditor2>();
  useFake(*ed, 300, 0.25);
  ASSERT_EQ(ed->Record(AudioEditor2::RecordInsert), 0);
  pumpFor(100);
  ed.reset();  // ASan catches a capture thread writing into freed memory
  pumpFor(50);
}

// Peak dBFS of the last half second of a tone after the gain control.
double agcOutputDb(double inputDb, double low, double high, double attackMs) {
  Sound s = sine(1000, 2.0, 44100, 2, std::pow(10.0, inputDb / 20.0));
  audio::AutoGain agc(44100, 2, low, high, attackMs);
  // In capture-sized pieces, as the recording hands them over.
  for (size_t i = 0; i < s.samples.size(); i += 2 * 441 * 3)
    agc.process(s.samples.data() + i, int64_t(std::min<size_t>(2 * 441 * 3, s.samples.size() - i) / 2));
  return toDb(peak(std::vector<float>(s.samples.end() - 44100, s.samples.end())));
}

TEST(AutoGainTest, KeepsThePeakBetweenTheLowAndHighLevels) {
  struct Case { double in, low, high, attack, minOut, maxOut; };
  const Case cases[] = {
      {-60, -40, -10, 4, -40.5, -10},    // quiet: raised to the low level
      {-1, -40, -10, 4, -40, -9.5},      // loud: lowered to the high level
      {-20, -40, -10, 4, -20.1, -19.9},  // inside the range: untouched
      {-60, -10, -40, 4, -40.5, -10},    // levels given the wrong way round
      {-90, -40, -10, 4, -90.1, -89.9},  // below the gate (silence, hiss): not pumped up
      {-60, -40, -10, 10, -40.5, -10},   // slower attack settles within the second too
  };
  for (const Case& c : cases) {
    const double out = agcOutputDb(c.in, c.low, c.high, c.attack);
    EXPECT_GE(out, c.minOut) << "in " << c.in << " low " << c.low << " high " << c.high;
    EXPECT_LE(out, c.maxOut) << "in " << c.in << " low " << c.low << " high " << c.high;
  }
}

TEST(AutoGainTest, TheGainMovesNoFasterThanTwentyDbPerAttackTime) {
  audio::AutoGain agc(44100, 1, -40, -10, 10);
  Sound s = sine(1000, 0.01, 44100, 1, 0.001);  // -60 dB, one 10 ms piece: wants +20 dB
  agc.process(s.samples.data(), s.frames());
  EXPECT_NEAR(agc.gainDb(), 20, 0.01);
  audio::AutoGain slow(44100, 1, -40, -10, 100);
  Sound t = sine(1000, 0.01, 44100, 1, 0.001);
  slow.process(t.samples.data(), t.frames());
  EXPECT_NEAR(slow.gainDb(), 2, 0.01);
}

TEST_F(RecordTest, TheRecorderGainSettingsApplyToTheTake) {
  for (bool agc : {false, true}) {
    AudioEditor2 ed;
    ed.New(44100, 1);
    ed.Recorder().setAGCEnabled(agc);
    ed.Recorder().setAGCLowLevel(-30);
    ed.Recorder().setAGCHighLevel(-6);
    ed.Recorder().setAGCAttackTime(4);
    useFake(ed, 400, 0.001);  // -60 dB
    ASSERT_EQ(ed.Record(AudioEditor2::RecordInsert), 0);
    ASSERT_TRUE(pumpUntil([&] { return ed.Position().CurrentPosition() >= 22050; }, 5000));
    ed.Stop();
    const int64_t n = ed.Position().TotalSamples();
    const double db = toDb(peak(channelOf(ed, n / 2, n - n / 2, 0)));
    if (agc) EXPECT_NEAR(db, -30, 1.0);
    else EXPECT_NEAR(db, -60, 1.0);
  }
}

TEST_F(RecordTest, RecordsAToneFromTheSoundServer) {
  if (!audio::soundServerAvailable()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  PrivateSink sink;
  ASSERT_TRUE(writeWav(tempPath("tone.wav"), sine(1000, 1.0, 44100, 2, 0.5)));
  QFile f(tempPath("tone.wav"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  audio::WavImagePlayer player;
  ASSERT_TRUE(player.play(f.readAll(), true));

  AudioEditor2 ed;
  ed.New(48000, 2);
  ed.Recorder().setDevice(sink.monitor());
  Count stopped(ed, &AudioEditor2::Stopped);
  QElapsedTimer clock;
  clock.start();
  ASSERT_EQ(ed.Record(AudioEditor2::RecordInsert), 0);
  // A fresh sink's monitor may take a moment (up to about 2 s) before its first sound arrives;
  // then a second more, however long a loaded machine takes to deliver it.
  ASSERT_TRUE(pumpUntil([&] { return ed.Position().CurrentPosition() >= 4800; }, 6000));
  ASSERT_TRUE(pumpUntil([&] { return ed.Position().CurrentPosition() >= 4800 + 48000; }, 15000));
  ed.Stop();
  player.stop();

  // Never more sound than the time that passed, give or take the delivery.
  const int64_t n = ed.Position().TotalSamples();
  EXPECT_GE(n, 4800 + 48000);
  EXPECT_LT(n, int64_t(48000 * (clock.elapsed() / 1000.0 + 0.5)));
  EXPECT_EQ(ed.Position().CurrentPosition(), n);
  EXPECT_EQ(stopped.count(), 0);
  // The last 0.4 s (the start may hold silence from before the tone reached the monitor).
  const std::vector<float> tail = channelOf(ed, n - 19200, 19200, 0);
  EXPECT_NEAR(dominantFrequency(tail, 48000), 1000, 5);
  EXPECT_NEAR(toDb(toneAmplitude(tail, 48000, 1000)), toDb(0.5), 1.5);
}

}  // namespace
