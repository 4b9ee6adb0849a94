// The sound recorder control: loopback tracks of a tone in each format, input sessions with
// pause and continue, the ways a session ends badly, and the members that answer without a
// server.
#include "components/recorder/ActiveSoundRecorder.h"

#include "components/audio/Decoder.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/device/WavImagePlayer.h"
#include "components/audio/device/tests/PipeSource.h"
#include "components/audio/device/tests/PushInput.h"
#include "components/audio/device/tests/PrivateSink.h"
#include "platform/core/SettingsStore.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace suite::test {
namespace {

using recorder::ActiveSoundRecorder;

// Lists no capture source at all. Tests that push their own samples pass it to the recorder, so
// they run on a machine without a sound server.
class NoSources : public audio::CaptureSources {
public:
  std::vector<audio::CaptureSource> list() const override { return {}; }
  QString defaultSource() const override { return {}; }
  void setActivePort(const QString&, const QString&) override {}
  void setVolume(const QString&, int) override {}
  void setBalance(const QString&, int) override {}
};

// The events of a recorder, in order, with the last size and duration.
struct EventLog {
  // Only the state changes and the two loopback notices go into the ordered list; size, duration
  // and level arrive repeatedly and would swamp it, so just the newest value is kept. The numbers
  // start at -1, which tells "no event yet" from a reported 0. The lambdas in attach() capture the
  // address of this log, so it must not be copied or moved afterwards.
  QStringList names;
  qint64 size = -1, duration = -1;
  int result = -1, vuLeft = -1;
  void attach(ActiveSoundRecorder& r) {
    QObject::connect(&r, &ActiveSoundRecorder::RecordingStarted, [this] { names << "Started"; });
    QObject::connect(&r, &ActiveSoundRecorder::RecordingPaused, [this] { names << "Paused"; });
    QObject::connect(&r, &ActiveSoundRecorder::RecordingResumed, [this] { names << "Resumed"; });
    QObject::connect(&r, &ActiveSoundRecorder::RecordingFinalizing, [this] { names << "Finalizing"; });
    QObject::connect(&r, &ActiveSoundRecorder::RecordingStopped, [this](int res) { names << "Stopped", result = res; });
    QObject::connect(&r, &ActiveSoundRecorder::RecordingSize, [this](qint64 b) { size = b; });
    QObject::connect(&r, &ActiveSoundRecorder::RecordingDuration, [this](qint64 ms) { duration = ms; });
    QObject::connect(&r, &ActiveSoundRecorder::VuLevels, [this](int l, int) { vuLeft = l; });
    QObject::connect(&r, &ActiveSoundRecorder::LoopbackNoticeA, [this] { names << "A"; });
    QObject::connect(&r, &ActiveSoundRecorder::LoopbackNoticeC, [this] { names << "C"; });
  }
};

// Runs the recorder until its session holds `frames` frames.
bool recordUntil(ActiveSoundRecorder& r, int64_t frames) {
  // Delivers the recorder's pending events on each poll, as the tests run no event loop of their
  // own here. It also returns true when recording has ended early, so a caller still has to check
  // the outcome afterwards.
  return waitFor([&] {
    r.deliverPendingEvents();
    return !r.Recording() || (r.currentSession() && r.currentSession()->frames() >= frames);
  });
}

class RecorderTest : public SuiteTest {};

// Plays a tone into a private sink and records that sink's monitor once per format, with one
// recorder throughout. Each file is probed and decoded right after its stop, which proves that the
// stop itself completes the file and that settings of one case do not leak into the next.
TEST_F(RecorderTest, LoopbackTracksOfATonePlayedIntoASinkInEachFormat) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  PrivateSink sink;
  ASSERT_TRUE(writeWav(tempPath("tone.wav"), sine(1000, 2.0, 44100, 2, 0.5), 16));
  audio::WavImagePlayer player;
  ASSERT_TRUE(player.play(fileBytes(tempPath("tone.wav")), true));

  ActiveSoundRecorder r;
  EventLog log;
  log.attach(r);
  EXPECT_EQ(r.CheckSystemSupport(4), 0);
  int count = 0;
  ASSERT_EQ(r.loopbackDevices().DeviceCount(recorder::KindPlayback, count), 0);
  int endpoint = -1;
  // The position in the list depends on what else the machine has, so the sink is found by its
  // monitor's source name and the index is used from there on.
  for (int i = 0; i < count; ++i)
    if (r.EndpointSourceName(i) == sink.monitor()) endpoint = i;
  ASSERT_GE(endpoint, 0);
  EXPECT_FALSE(r.loopbackDevices().DeviceName(endpoint, recorder::KindPlayback).isEmpty());
  ASSERT_EQ(r.InitLoopback(nullptr), 0);
  ASSERT_EQ(r.loopbackDevices().StartDevice(endpoint, recorder::KindPlayback, 1, 0, 0), 0);

  // The window's choices: WAV, MP3 at the four constant rates, WMA at the first four modes (its
  // two look-ups as the window makes them), Ogg Vorbis at the four qualities.
  struct Case {
    int kind, mode;
    QString ext, codec;
    int bitrate;  // expected bit rate (bit/s); 0 = not checked
  };
  // Thirteen cases: one WAV and four each of MP3, WMA and Ogg Vorbis. The first number is the
  // value given to FormatKind below; the second is read per kind, as a bit rate in kbit/s for MP3
  // (64 becomes 64000 bit/s), as a mode position for WMA and as a quality for Ogg Vorbis.
  std::vector<Case> cases = {{1, 1, "wav", "pcm_s16le", 0}};
  for (int kbps : {64, 128, 192, 320}) cases.push_back({2, kbps, "mp3", "mp3", kbps * 1000});
  for (int mode = 0; mode < 4; ++mode) {
    ASSERT_GT(r.EncodeFormats().WMA.EncodeModesCount(), mode);
    cases.push_back({3, mode, "wma", "wmav2", r.EncodeFormats().WMA.FormatForMode(44100, 2, mode, 0)});
  }
  for (int q : {2, 4, 6, 10}) cases.push_back({4, q, "ogg", "vorbis", 0});
  // Carried from case to case, so the comparison below relies on the Ogg Vorbis qualities being
  // listed in rising order; starting at 0 lets the first one pass with any positive rate.
  int lastVorbisRate = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE((c.ext + " " + QString::number(c.mode)).toStdString());
    audio::EncodeFormats& f = r.EncodeFormats();
    f.FormatKind = c.kind;
    if (c.kind == 2) f.MP3.EncodeMode = 1, f.MP3.CBRBitrate = c.bitrate;
    if (c.kind == 3) {
      f.WMA.EncodeMode = c.mode;
      // The general look-up gives the format value and the look-up by mode gives the bit rate; the
      // latter is the same call that filled the expected rate of the case.
      f.WMA.FormatValue = f.WMA.FormatFor(44100, 2, 0);
      f.WMA.Bitrate = f.WMA.FormatForMode(44100, 2, c.mode, 0);
    }
    if (c.kind == 4) f.OGG.Quality = c.mode;
    f.ResampleMode = 0, f.ResampleFrequency = 44100, f.ResampleChannels = 2;
    const QString path = tempPath(QString("track%1-%2.%3").arg(c.kind).arg(c.mode).arg(c.ext));
    ASSERT_EQ(r.StartLoopbackRecording(endpoint, path), 0);
    // 44100 frames are one second at the rate set above, enough for the half-second window
    // examined further down.
    ASSERT_TRUE(recordUntil(r, 44100));
    EXPECT_EQ(r.StopLoopbackRecording(), 0);
    EXPECT_FALSE(r.Recording());
    const auto p = probeAudio(path);  // complete and closed when the stop returned
    EXPECT_EQ(p.value("codec_name"), c.codec);
    EXPECT_EQ(p.value("sample_rate"), "44100");
    EXPECT_EQ(p.value("channels"), "2");
    if (c.kind == 2) EXPECT_EQ(p.value("bit_rate").toInt(), c.bitrate);
    if (c.kind == 3) {
      EXPECT_EQ(p.value("format_name"), "asf");
      // WMA gets 5 per cent of room where MP3 at a constant rate must match exactly: an expected
      // 128000 bit/s would accept 121600 to 134400.
      EXPECT_NEAR(p.value("bit_rate").toDouble(), c.bitrate, c.bitrate * 0.05);
    }
    if (c.kind == 4) {  // the nominal rate of the stream rises with the quality
      EXPECT_GT(p.value("bit_rate").toInt(), lastVorbisRate);
      lastVorbisRate = p.value("bit_rate").toInt();
    }
    const Sound back = decodeWithFfmpeg(path);
    ASSERT_GT(back.frames(), 22050);
    // Half a second before the end (the encoder pads the very end).
    const std::vector<float> left = back.channel(0);
    // From 0.6 s to 0.1 s before the end: 26460 - 4410 = 22050 frames, half a second at 44100 Hz.
    const std::vector<float> tail(left.end() - 26460, left.end() - 4410);
    // Peaking at 1 kHz (a loaded machine may drop a few blocks of the loop, so no zero counting).
    const double at1k = toneAmplitude(tail, 44100, 1000);
    EXPECT_GT(at1k, 0.2);
    // Being loud at 1 kHz is not enough, since noise would be loud everywhere. The tone must stand
    // at least four times above three other frequencies, which also catches a file played at the
    // wrong speed.
    for (double hz : {700.0, 1500.0, 2000.0}) EXPECT_GT(at1k, 4 * toneAmplitude(tail, 44100, hz)) << hz;
  }
  EXPECT_EQ(r.loopbackDevices().StopDevice(endpoint, recorder::KindPlayback, 1), 0);
  EXPECT_EQ(r.loopbackDevices().StopDevice(endpoint, recorder::KindPlayback, 1), 0) << "harmless twice";
  player.stop();
  r.deliverPendingEvents();
  // The order is checked only at its ends: the first and last entries must be the two notices,
  // with the recordings between them. The count of stops shows that each case reported its end
  // exactly once.
  EXPECT_EQ(log.names.first(), "A");
  EXPECT_EQ(log.names.last(), "C");
  EXPECT_EQ(log.names.count("Stopped"), int(cases.size()));
}

// Other programs' sinks come and go between the listing and the start: the index still means the
// sink the program listed, and a listed sink that has gone is refused, never replaced.
TEST_F(RecorderTest, EndpointIndexesMeanTheListTheProgramCounted) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server";
  // Read before the sinks are made and put back in the last lines, so later tests find the
  // variable as it was; an empty value is restored by unsetting it.
  const QByteArray savedSink = qgetenv("PULSE_SINK");
  // This sink is made first so that its removal can shift the positions of later entries, which is
  // the situation the index has to survive.
  auto before = std::make_unique<PrivateSink>();
  auto mine = std::make_unique<PrivateSink>();
  const QString monitor = mine->monitor(), gone = before->monitor();
  // Two recorders with separate lists. r keeps the list it counted at the start, while watcher
  // counts again to see what the server has now. Calling listed() on r in the middle of the test
  // would renew its list and make the index checks meaningless.
  ActiveSoundRecorder r, watcher;
  auto listed = [](ActiveSoundRecorder& x, const QString& source) {
    int n = 0;
    x.loopbackDevices().DeviceCount(recorder::KindPlayback, n);
    for (int i = 0; i < n; ++i)
      if (x.EndpointSourceName(i) == source) return i;
    return -1;
  };
  ASSERT_TRUE(waitFor([&] { return listed(r, monitor) >= 0 && listed(r, gone) >= 0; }));
  const int endpoint = listed(r, monitor);
  const QString name = r.loopbackDevices().DeviceName(endpoint, recorder::KindPlayback);

  before.reset();
  // Waits through watcher until the server has really dropped the first sink; checking r earlier
  // could pass simply because nothing had changed yet.
  ASSERT_TRUE(waitFor([&] { return listed(watcher, gone) < 0; }));
  EXPECT_EQ(r.EndpointSourceName(endpoint), monitor);
  EXPECT_EQ(r.loopbackDevices().DeviceName(endpoint, recorder::KindPlayback), name);
  EXPECT_EQ(r.loopbackDevices().StartDevice(endpoint, recorder::KindPlayback, 1, 0, 0), 0);
  EXPECT_EQ(r.loopbackDevices().StopDevice(endpoint, recorder::KindPlayback, 1), 0);

  mine.reset();
  // The recorder's own view of the server follows the removal a little later than the watcher's.
  ASSERT_TRUE(waitFor([&] { return listed(watcher, monitor) < 0 && r.EndpointSourceName(endpoint).isEmpty(); }));
  EXPECT_EQ(r.loopbackDevices().StartDevice(endpoint, recorder::KindPlayback, 1, 0, 0), audio::NoDevice);
  // A refused start must also leave nothing on disk, so the path is checked for a stray file
  // afterwards.
  EXPECT_EQ(r.StartLoopbackRecording(endpoint, tempPath("gone.wav")), audio::NoDevice);
  EXPECT_FALSE(QFileInfo::exists(tempPath("gone.wav")));
  EXPECT_LT(listed(r, monitor), 0) << "counted again, the list no longer has it";
  if (savedSink.isEmpty()) qunsetenv("PULSE_SINK");
  else qputenv("PULSE_SINK", savedSink);
}

// Records ten seconds, pauses, continues into the same path and records five more. The events, the
// duration and the probed file must all describe one take of fifteen seconds.
TEST_F(RecorderTest, AnInputSessionWithAPauseIsOneFileWithoutTheGap) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  PipeSource pipe(tempDir());
  ASSERT_TRUE(pipe.ok());
  ActiveSoundRecorder r;
  EventLog log;
  log.attach(r);
  // A pipe source is described by its FIFO, whose name is the source's.
  int device = -1;
  // The source is searched by name because its position depends on the machine's other inputs. If
  // several names match, the last one is taken.
  for (int i = 0; i < r.InputDeviceCount(); ++i)
    if (r.InputDeviceName(i).contains(pipe.name())) device = i;
  ASSERT_GE(device, 0);
  ASSERT_EQ(r.SelectInputDevice(device), 0);
  EXPECT_EQ(r.InputChannelCount(device), 1);
  EXPECT_EQ(r.InputChannelCurrent(device), 0);

  // 0 prepares a new session; the call with 1 after the pause marks the next start as a
  // continuation. That is why the second StartRecording with the same path extends the take and is
  // not refused as Busy, like the one made while recording.
  ASSERT_EQ(r.PrepareSession(0), 0);
  r.setSessionEncodeFormat(2);
  r.setMP3EncodeMode(1);
  r.setMP3CBRBitrate(128000);
  r.setEncodeFormat(2);
  const QString path = tempPath("take.mp3");
  ASSERT_EQ(r.StartRecording(44100, 2, 16, path), 0);
  EXPECT_EQ(r.StartRecording(44100, 2, 16, path), audio::Busy);
  pipe.feed(sine(440, 10, 44100, 2, 0.3));
  pipe.join();
  // join() only ends the feeding; the recorder may still be behind it. Waiting for 441000 frames
  // makes sure the pause comes after all ten seconds were taken.
  ASSERT_TRUE(recordUntil(r, 10 * 44100));
  // The pipe source holds what is written while nothing records (it does not run in real
  // time), so the pause is shown by what the file leaves out in the test below; here the
  // take goes on with five more seconds.
  ASSERT_EQ(r.PauseRecording(), 0);
  ASSERT_EQ(r.PrepareSession(1), 0);
  ASSERT_EQ(r.StartRecording(44100, 2, 16, path), 0);
  pipe.feed(sine(440, 5, 44100, 2, 0.3));
  pipe.join();
  // The session's frame count runs on across the pause, so the target is the total of both parts,
  // 15 * 44100 = 661500, and not five seconds' worth.
  ASSERT_TRUE(recordUntil(r, 15 * 44100));
  ASSERT_EQ(r.StopRecording(), 0);
  r.deliverPendingEvents();

  EXPECT_EQ(log.names, (QStringList{"Started", "Paused", "Resumed", "Finalizing", "Stopped"}));
  EXPECT_EQ(log.result, 1);
  const auto p = probeAudio(path);
  EXPECT_EQ(p.value("codec_name"), "mp3");
  EXPECT_EQ(p.value("bit_rate"), "128000");
  // Half a second of room covers encoder padding in the file, while the recorder's own duration,
  // counted in frames, has to be within 30 ms.
  EXPECT_NEAR(p.value("duration").toDouble(), 15.0, 0.5);
  EXPECT_EQ(log.size, QFileInfo(path).size());
  EXPECT_NEAR(log.duration, 15000, 30);
  // 0.3 * 32767 is about 9830, so 9000 leaves some room below the expected peak.
  EXPECT_GT(log.vuLeft, 9000);  // 0.3 of full scale
}

// Compares a paused and continued recording sample by sample with what was pushed, which needs an
// input that delivers exactly what it is given. The later parts cover a session kept in memory and
// a recorder destroyed while recording.
TEST_F(RecorderTest, AContinuedSessionNeitherLosesNorRepeatsAtTheJoin) {
  ActiveSoundRecorder r(nullptr, std::make_shared<NoSources>());
  PushInput* input = nullptr;
  // The factory is given the address of input, so the pointer is used only after a start, and the
  // push after each start goes through whatever it then holds.
  r.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
  r.setEncodeFormat(1);
  const QString path = tempPath("join.wav");
  // The two parts carry different tones, so a block dropped, doubled or swapped at the join
  // changes the samples and cannot hide in a repeating wave.
  const Sound a = stereoTones(300, 500, 0.7), b = stereoTones(700, 900, 0.6);
  ASSERT_EQ(r.StartRecording(44100, 2, 16, path), 0);
  input->push(a.samples);
  ASSERT_EQ(r.PauseRecording(), 0);
  EXPECT_EQ(r.session().Free(), audio::Busy) << "a paused session is not ended by Free";
  ASSERT_EQ(r.PrepareSession(1), 0);
  ASSERT_EQ(r.StartRecording(44100, 2, 16, path), 0);
  input->push(b.samples);
  ASSERT_EQ(r.StopRecording(), 0);
  // The file holds 16-bit samples while floats were pushed, so both sides go through the same
  // conversion and are compared as integers, free of rounding differences.
  std::vector<int16_t> want(a.samples.size() + b.samples.size()), got;
  const Sound ab = concat({a, b});
  audio::toPcm16(ab.samples.data(), want.data(), int64_t(want.size()));
  const Sound back = readWav(path);
  // Sized by what was read, not by what is expected: a file too short or too long makes the
  // vectors unequal by length alone.
  got.resize(back.samples.size());
  audio::toPcm16(back.samples.data(), got.data(), int64_t(got.size()));
  EXPECT_TRUE(got == want) << back.frames() << " frames, " << ab.frames() << " pushed";

  // In memory, and Free afterwards.
  ASSERT_EQ(r.StartRecording(22050, 1, 16, ""), 0);
  input->push(sine(500, 0.5, 22050, 1).samples);
  ASSERT_EQ(r.StopRecording(), 0);
  ASSERT_TRUE(r.currentSession());
  EXPECT_EQ(r.currentSession()->memory().size(), 11025u);
  EXPECT_EQ(r.session().Free(), 0);
  EXPECT_FALSE(r.currentSession());

  // Released while recording: the file is finished with what came.
  {
    // The inner scope destroys the recorder without a stop; the file is read only after the brace,
    // when the destructor has run.
    ActiveSoundRecorder released(nullptr, std::make_shared<NoSources>());
    released.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
    ASSERT_EQ(released.StartRecording(44100, 2, 16, tempPath("released.wav")), 0);
    input->push(a.samples);
  }
  EXPECT_EQ(readWav(tempPath("released.wav")).frames(), a.frames());
}

// Runs one recorder through twelve further kinds and then the headerless one, checking each file
// with an outside reader, so that a container only this suite could read would fail.
TEST_F(RecorderTest, EveryOtherKindWritesAFileItsReaderTakes) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  ActiveSoundRecorder r(nullptr, std::make_shared<NoSources>());
  PushInput* input = nullptr;
  r.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
  audio::EncodeFormats& f = r.EncodeFormats();
  // Each kind at its default mode: the codec and container a reader finds.
  struct Case {
    int kind;
    QString codec, format;
  };
  // Codec and format are the names ffprobe prints, whole: the MP4 family answers with its full
  // list of six names, which is why the AAC entry is that long.
  const Case cases[] = {
      {audio::KindAac, "aac", "mov,mp4,m4a,3gp,3g2,mj2"}, {audio::KindAiff, "pcm_s16be", "aiff"},
      {audio::KindAu, "pcm_s16be", "au"},                {audio::KindPaf, "pcm_s16be", "epaf"},
      {audio::KindSvx, "pcm_s16be_planar", "iff"},              {audio::KindWavAlt, "pcm_s16le", "wav"},
      {audio::KindSf, "pcm_s16le", "ircam"},             {audio::KindVoc, "pcm_s16le", "voc"},
      {audio::KindW64, "pcm_s16le", "w64"},              {audio::KindPvf, "pcm_s16be", "pvf"},
      {audio::KindCaf, "pcm_s16be", "caf"},              {audio::KindFlac, "flac", "flac"},
  };
  // The only extra option set here; its effect is checked below as a bit rate of 96000 give or
  // take 9600.
  f.AAC.ExtraOptions = "-b 96";
  const Sound tone = sine(1000, 1.0, 44100, 2, 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    f.FormatKind = c.kind;
    const QString path = tempPath(QString("kind%1%2").arg(c.kind).arg(audio::EncodeFormats::extension(c.kind)));
    // Two channels are requested each time, but a kind may settle for fewer. The session's
    // settings tell what was really chosen, and the tone is generated to match.
    ASSERT_EQ(r.StartRecording(44100, 2, 16, path), 0);
    // The capture runs at the channels the kind takes.
    input->push(sine(1000, 1.0, 44100, r.currentSession()->settings().channels, 0.5).samples);
    ASSERT_EQ(r.StopRecording(), 0);
    const auto p = probeAudio(path);
    EXPECT_EQ(p.value("codec_name"), c.codec);
    EXPECT_EQ(p.value("format_name"), c.format);
    EXPECT_EQ(p.value("sample_rate"), "44100");
    // 8SVX is mono: the nearest the container takes.
    EXPECT_EQ(p.value("channels"), c.kind == audio::KindSvx ? "1" : "2");
    if (c.kind == audio::KindAac) EXPECT_NEAR(p.value("bit_rate").toDouble(), 96000, 9600);
    const Sound back = decodeWithFfmpeg(path);
    ASSERT_GT(back.frames(), 30000);
    const std::vector<float> left = back.channel(0);
    // 26460 frames, 0.6 s at 44100 Hz, beginning 0.1 s in, so that the padding a lossy encoder
    // puts at the start stays out of the measurement.
    const std::vector<float> middle(left.begin() + 4410, left.begin() + 30870);
    const double at1k = toneAmplitude(middle, 44100, 1000);
    EXPECT_GT(at1k, 0.3);
    EXPECT_GT(at1k, 10 * toneAmplitude(middle, 44100, 500));
  }
  // Headerless: exactly the samples, 16-bit by default.
  f.FormatKind = audio::KindRaw;
  ASSERT_EQ(r.StartRecording(44100, 2, 16, tempPath("take.raw")), 0);
  input->push(tone.samples);
  ASSERT_EQ(r.StopRecording(), 0);
  // Two channels of two bytes make 4 bytes a frame, so one second is 44100 * 4 = 176400 bytes; a
  // header of any size would show.
  EXPECT_EQ(QFileInfo(tempPath("take.raw")).size(), tone.frames() * 4);

  // Every kind's list is long enough for the default the windows select.
  for (auto [kind, position] : std::initializer_list<std::pair<int, int>>{{1, 1}, {3, 3}, {8, 2}, {9, 1}, {19, 1}}) {
    EXPECT_GT(audio::encodeModesCount(kind), position) << kind;
    EXPECT_FALSE(audio::encodeModeName(kind, position).isEmpty()) << kind;
  }
  EXPECT_EQ(audio::encodeModeName(audio::KindAcm, 0), "");
  // A mode or rate that the table lacks answers 0, while mono and stereo at the same rate must
  // give different values.
  EXPECT_EQ(f.WMA.FormatForMode(44100, 2, 99, 0), 0);
  EXPECT_EQ(f.WMA.FormatFor(96000, 2, 0), 0);
  EXPECT_NE(f.WMA.FormatFor(44100, 2, 0), f.WMA.FormatFor(44100, 1, 0));
}

// A session in a child process: killed after a few blocks, or writing under a file-size limit
// (as a full disk). Returns the child's exit code (-1 when killed).
int childSession(const QString& path, int kind, rlim_t limit, bool kill) {
  // The child sends one byte through this pipe after each block, which tells the parent how far
  // the recording has come. Exit code 0 means that the session ended with RecordingStopped(0) and
  // DiskFull; 10 is a refused start, 11 a failed pipe write, 12 another ending. The function
  // returns -2 when the pipe cannot be made.
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return -2;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFd[0]);
    // By default, growing a file past the limit kills the process with SIGXFSZ. With the signal
    // ignored the write fails with an error instead, which the recorder can handle as it would a
    // full disk.
    if (limit) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit lim{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ActiveSoundRecorder r(nullptr, std::make_shared<NoSources>());
    PushInput* input = nullptr;
    r.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
    // -1 until the event arrives, so a session that never reported its end cannot be taken for one
    // that reported 0.
    int result = -1;
    QObject::connect(&r, &ActiveSoundRecorder::RecordingStopped, [&](int res) { result = res; });
    r.setEncodeFormat(kind);
    if (r.StartRecording(44100, 2, 16, path) != 0) ::_exit(10);
    const Sound block = sine(440, 0.2, 44100, 2, 0.5);
    // Stops by itself when the recorder does; the bound of 1000 blocks, 200 s of sound, ends the
    // child even if the limit never bites. Without kill nobody reads the pipe, but 1000 bytes fit
    // into a Linux pipe's default buffer, so the child does not block.
    for (int i = 0; i < 1000 && r.Recording(); ++i) {
      input->push(block.samples);
      r.deliverPendingEvents();
      if (::write(pipeFd[1], "b", 1) != 1) ::_exit(11);
    }
    r.deliverPendingEvents();
    ::_exit(result == 0 && r.LastError() == audio::DiskFull ? 0 : 12);
  }
  ::close(pipeFd[1]);
  char c;
  // Five bytes mean five blocks of 0.2 s were pushed, one second in all. The parent closed its own
  // write end above, so a child that exits early makes read() return 0 and ends the loop instead
  // of hanging it.
  for (int i = 0; i < 5 && kill; ++i)
    if (::read(pipeFd[0], &c, 1) != 1) break;
  if (kill) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeFd[0]);
  // Death by a signal is not a normal exit, so a killed child gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RecorderTest, KilledFullDiskAndUnpluggedSessionsLeavePlayableFiles) {
  const QString killed = tempPath("killed.wav");
  EXPECT_EQ(childSession(killed, 1, 0, true), -1);
  // At least one second was pushed before the kill; 0.8 allows for one block of 0.2 s not having
  // reached the file.
  EXPECT_GE(readWav(killed).seconds(), 0.8);

  const QString full = tempPath("full.wav");
  EXPECT_EQ(childSession(full, 1, 100000, false), 0) << "RecordingStopped(0) with DiskFull";
  // The WAV header takes 44 bytes and a 16-bit stereo frame 4, so a limit of 100000 bytes leaves
  // room for (100000 - 44) / 4 = 24989 whole frames, and none of them may be missing.
  EXPECT_EQ(readWav(full).frames(), (100000 - 44) / 4);
  if (haveTool("ffmpeg")) {
    const QString fullMp3 = tempPath("full.mp3");
    EXPECT_EQ(childSession(fullMp3, 2, 30000, false), 0);
    EXPECT_TRUE(decodesCleanly(fullMp3));
  }

  // Returns instead of skipping, so the results of the parts above, which need no server, still
  // count.
  if (!serverRunning()) return;
  auto sink = std::make_unique<PrivateSink>();
  ActiveSoundRecorder r;
  EventLog log;
  log.attach(r);
  int count = 0, endpoint = -1;
  r.loopbackDevices().DeviceCount(recorder::KindPlayback, count);
  for (int i = 0; i < count; ++i)
    if (r.EndpointSourceName(i) == sink->monitor()) endpoint = i;
  ASSERT_GE(endpoint, 0);
  r.setEncodeFormat(2);
  const QString path = tempPath("unplugged.mp3");
  ASSERT_EQ(r.StartLoopbackRecording(endpoint, path), 0);
  ASSERT_TRUE(recordUntil(r, 22050));
  sink.reset();  // the sink goes, and its monitor with it
  ASSERT_TRUE(waitFor([&] {
    r.deliverPendingEvents();
    return !r.Recording();
  }));
  r.deliverPendingEvents();
  // A lost device ends the session by itself, with no stop call: the event carries 0, where a
  // normal stop gave 1, and LastError() names the cause. The MP3 must still decode up to that
  // point.
  EXPECT_EQ(log.result, 0);
  EXPECT_EQ(r.LastError(), audio::DeviceLost);
  EXPECT_TRUE(decodesCleanly(path));
}

TEST_F(RecorderTest, WithoutAServerEveryMemberAnswers) {
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // Points to a socket that does not exist in the test's own folder, so connecting fails even on a
  // machine with a running server. It is set before the recorder is made, and the inner scope
  // destroys the recorder before the variable is restored.
  qputenv("PULSE_SERVER", QString("unix:" + tempDir() + "/no-server").toUtf8());
  {
    ActiveSoundRecorder r;
    // Starts at -1 so that the 0 expected afterwards shows DeviceCount() really wrote to it.
    int n = -1;
    EXPECT_EQ(r.InputDeviceCount(), 0);
    EXPECT_EQ(r.loopbackDevices().DeviceCount(recorder::KindPlayback, n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_NE(r.SelectInputDevice(0), 0);
    EXPECT_EQ(r.InputChannelVolume(-1, -1), 0);
    EXPECT_EQ(r.SetInputChannelVolume(-1, -1, 50), 0);
    EXPECT_EQ(r.StartRecording(44100, 2, 16, tempPath("x.wav")), audio::NoServer);
    EXPECT_EQ(r.loopbackDevices().StartDevice(0, recorder::KindPlayback), audio::NoDevice);
    EXPECT_EQ(r.StartLoopbackRecording(0, tempPath("y.wav")), audio::NoDevice);
    // Stopping with nothing running counts as success, unlike the starts above, which have to name
    // their error.
    EXPECT_EQ(r.StopRecording(), 0);
    EXPECT_EQ(r.loopbackDevices().StopDevice(0, recorder::KindPlayback), 0);
    EXPECT_NE(r.StartRecordingACM(0, 0, tempPath("z.wav")), 0);
    EXPECT_FALSE(QFileInfo::exists(tempPath("x.wav")));
  }
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER");
  else qputenv("PULSE_SERVER", saved);
}

TEST_F(RecorderTest, SettingsTimesMetersAndRefusals) {
  ActiveSoundRecorder r(nullptr, std::make_shared<NoSources>());
  struct T {
    int64_t ms;
    QString ex, plain;
  };
  // 83456 ms is 83 s and 456 ms, so 01:23.456. Without an hours field the minutes run past 59:
  // 3723004 ms is 3723 s, shown as 62:03.004 and not as 1:02:03.
  for (const T& t : {T{83456, "01:23.456", "01:23"}, T{0, "00:00.000", "00:00"}, T{3723004, "62:03.004", "62:03"}}) {
    EXPECT_EQ(r.FormatTimeEx(t.ms, 0, 1, ":", ".", 3), t.ex);
    EXPECT_EQ(r.FormatTime(t.ms, 0, 0), t.plain);
  }
  EXPECT_EQ(r.FormatTime(83456, 1, 1), "00:01:23.456");

  // The stored value changes the answer for the same argument 4 that gives 0 in the loopback test.
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Recorder", "SystemSupport", {4, "-155"});
  EXPECT_EQ(r.CheckSystemSupport(4), recorder::NotSupported);

  // Declared after the recorder and therefore destroyed before it, taking the meter and the live
  // display along as child widgets; the recorder's own clean-up then meets null pointers.
  QWidget host;
  host.resize(200, 100);
  const int32_t id = r.vuMeters().Create(&host, 10, 10, 100, 8);
  ASSERT_GT(id, 0);
  EXPECT_EQ(r.vuMeters().SetRange(id, 0, 32767), 0);
  recorder::VuMeterSettings s;
  ASSERT_EQ(r.vuMeters().GetSettings(id, &s), 0);
  // SetSettings() replaces the whole block, so the current one is read first and a single field
  // changed; a fresh block would reset the others to their defaults.
  s.Segmented = 1;
  ASSERT_EQ(r.vuMeters().SetSettings(id, &s), 0);
  EXPECT_EQ(r.vuMeters().SetLevel(id, 16000), 0);
  EXPECT_EQ(r.vuMeters().meter(id)->settings.Segmented, 1);
  EXPECT_EQ(r.vuMeters().meter(id)->geometry(), QRect(10, 10, 100, 8));
  EXPECT_EQ(r.vuMeters().SetLevel(id + 1, 5), -1);
  EXPECT_EQ(r.liveDisplay().Attach(&host), 0);
  // Comes after Attach(), since Show() without a widget answers -1.
  EXPECT_EQ(r.liveDisplay().Show(1), 0);
  r.liveDisplay().setColor1(0, 0x0000FF);
  EXPECT_EQ(r.liveDisplay().Color1(0), 0x0000FFu);

  // An unwritable target folder, and stops with nothing running.
  PushInput* input = nullptr;
  r.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
  // Refused because the folder is missing, and the recorder must be idle again afterwards; the
  // next two calls then find nothing to pause and nothing to continue.
  EXPECT_EQ(r.StartRecording(44100, 2, 16, tempPath("missing") + "/no/take.wav"), audio::WriteFailed);
  EXPECT_FALSE(r.Recording());
  EXPECT_EQ(r.PauseRecording(), audio::BadArgument);
  EXPECT_EQ(r.PrepareSession(1), audio::BadArgument);
  // A rate MP3 cannot take is written at the nearest it takes.
  r.setEncodeFormat(2);
  ASSERT_EQ(r.StartRecording(44000, 2, 16, tempPath("near.mp3")), 0);
  // 44100 is 100 Hz away from the requested 44000 and the next rate, 48000, is 4000 away. The
  // session's settings show the rate in use, and the sound pushed next is made at that rate.
  EXPECT_EQ(r.currentSession()->settings().sampleRate, 44100);
  input->push(sine(440, 0.5, 44100, 2).samples);
  EXPECT_EQ(r.StopRecording(), 0);
}

}  // namespace
}  // namespace suite::test
