// Loading, transport, positions and the end-of-sound event, checked on what the file device heard.
#include "components/player/tests/PlayerFixture.h"

#include "components/audio/device/Devices.h"
#include "components/audio/TimeFormat.h"

#include <QFile>

namespace player::test {
namespace {

// Every frame different, so a shifted or repeated piece shows: a slow and a fast tone together.
Sound distinctSignal(double seconds) {
  // The two amplitudes add up to at most 0.5, so the sum stays clear of full scale. The tones
  // share length, rate and channel count, which lets the loop add them sample by sample.
  Sound a = sine(3.0, seconds, 44100, 1, 0.4);
  const Sound b = sine(1234.5, seconds, 44100, 1, 0.1);
  for (size_t i = 0; i < a.samples.size(); ++i) a.samples[i] += b.samples[i];
  return a;
}

class TransportTest : public PlayerTest {};

// The range 1000 to 3000 ms is 88200 frames starting at frame 44100. The first check falls halfway
// through it, the second 500 ms past its end, and the third shows that more time brings no second
// event.
TEST_F(TransportTest, RangePlayRendersExactlyThatRangeAndEndsOnce) {
  const QString src = fixture(distinctSignal(4.0));
  const Sound ref = readWav(src);
  ASSERT_EQ(amp().LoadSound(0, src), 0);
  ASSERT_EQ(amp().PlaySoundRange(0, 1000, 3000), 0);
  advance(1000);
  EXPECT_NEAR(amp().GetPosition(0), 2000, 15);
  EXPECT_EQ(done_[0], 0);
  advance(1500);
  EXPECT_EQ(done_[0], 1);
  advance(500);
  EXPECT_EQ(done_[0], 1);
  // The position stays at the end of what was played: 3000 ms, 75 % of the 4 s sound.
  EXPECT_EQ(amp().GetPosition(0), 3000);
  // The unit is set on the whole object, not per player, and applies to positions read from here
  // on.
  amp().setPositionUnit(Amp3dj::UnitPercent);
  EXPECT_EQ(amp().GetPosition(0), 75);

  const Sound out = heard();
  ASSERT_EQ(out.channels, 2);
  ASSERT_EQ(out.rate, 44100);
  // The reference is read back from the file, so any rounding done in writing it is on both sides
  // and exact equality can be asked for. The mono source must appear unchanged in both output
  // channels.
  const std::vector<float> want = slice(ref, 44100, 88200);
  for (int c = 0; c < 2; ++c) EXPECT_EQ(slice(out, 0, 88200, c), want) << "channel " << c;
  EXPECT_EQ(peak(slice(out, 88200, out.frames() - 88200)), 0.0);
}

TEST_F(TransportTest, RangeLoopRepeatsUntilStopWithoutSoundDone) {
  const QString src = fixture(distinctSignal(2.0));
  const Sound ref = readWav(src);
  ASSERT_EQ(amp().LoadSound(0, src), 0);
  // A count of -1 repeats the range until StopSound.
  ASSERT_EQ(amp().PlaySoundRangeLoop(0, 500, 1000, -1), 0);
  advance(2250);  // four and a half passes of 0.5 s
  EXPECT_EQ(amp().GetPlayerStatus(0), 1);
  ASSERT_EQ(amp().StopSound(0), 0);
  advance(300);
  EXPECT_EQ(done_[0], 0);
  // Stopping goes back to the start of the sound, not to the 500 ms where the range begins.
  EXPECT_EQ(amp().GetPosition(0), 0);

  const Sound out = heard();
  const std::vector<float> pass = slice(ref, 22050, 22050);
  // Passes must follow each other without a gap or a lost frame: pass k starts exactly at frame k
  // * 22050. The 2250 ms make 99225 frames, that is four passes plus 11025 frames of the fifth,
  // and silence follows.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(slice(out, int64_t(k) * 22050, 22050), pass) << "pass " << k;
  EXPECT_EQ(slice(out, 4 * 22050, 11025), slice(ref, 22050, 11025));
  EXPECT_EQ(peak(slice(out, 99225, out.frames() - 99225)), 0.0);
}

TEST_F(TransportTest, LoopWithCountEndsAfterItsPasses) {
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 0.5))), 0);
  // Three passes of 250 ms last 750 ms, so the sound is still running at 700 ms and has ended by
  // 900 ms.
  ASSERT_EQ(amp().PlaySoundRangeLoop(0, 0, 250, 3), 0);
  advance(700);
  EXPECT_EQ(done_[0], 0);
  advance(200);
  EXPECT_EQ(done_[0], 1);
}

TEST_F(TransportTest, PercentAndMillisecondsAgreeAndEndStaysAtHundred) {
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 2.0))), 0);
  EXPECT_EQ(amp().GetDuration(0), 2000);
  EXPECT_EQ(amp().GetDurationString(0), "00:02");
  ASSERT_EQ(amp().PlaySound(0), 0);
  for (int step = 0; step < 4; ++step) {
    advance(370);
    amp().setPositionUnit(Amp3dj::UnitMilliseconds);
    // Both units are read without advancing in between, so they describe the same moment. The
    // percentage is rounded down: 1110 ms of 2000 gives 55, not 56.
    const int ms = amp().GetPosition(0);
    amp().setPositionUnit(Amp3dj::UnitPercent);
    EXPECT_EQ(amp().GetPosition(0), ms * 100 / 2000) << ms;
  }
  advance(1000);
  EXPECT_EQ(done_[0], 1);
  EXPECT_EQ(amp().GetPosition(0), 100);
  // Status values as these tests see them: 0 with nothing loaded, 1 playing, 2 paused, 3 loaded
  // but not playing, which includes having reached the end.
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  advance(200);
  EXPECT_EQ(amp().GetPosition(0), 100);
  // A seek (here in percent) leaves the end behind.
  EXPECT_EQ(amp().SeekSound(0, 50), 0);
  EXPECT_EQ(amp().GetPosition(0), 50);
  amp().setPositionUnit(Amp3dj::UnitMilliseconds);
  EXPECT_EQ(amp().GetPosition(0), 1000);
  EXPECT_EQ(amp().GetPositionString(0, 0, 1), "00:01.000");
}

TEST_F(TransportTest, StopPauseResumeSeekAndSteps) {
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 20.0))), 0);
  EXPECT_EQ(amp().PauseSound(0), 0);  // nothing plays: harmless
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(500);
  EXPECT_EQ(amp().PauseSound(0), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 2);
  // Time spent paused must not count. 500 ms played, 500 paused and 500 played again leave the
  // position near 1000, not 1500.
  const int paused = amp().GetPosition(0);
  advance(500);
  EXPECT_EQ(amp().GetPosition(0), paused);
  EXPECT_EQ(amp().ResumeSound(0), 0);
  advance(500);
  EXPECT_NEAR(amp().GetPosition(0), 1000, 15);
  // The option is the step of Forward and Rewind in seconds: 5.0 moves the position from about
  // 1000 to about 6000 ms.
  ASSERT_EQ(amp().SetPlayerOption(0, 5.0), 0);
  EXPECT_EQ(amp().Forward(0), 0);
  EXPECT_NEAR(amp().GetPosition(0), 6000, 15);
  advance(100);
  EXPECT_NEAR(amp().GetPosition(0), 6100, 15);
  EXPECT_EQ(amp().Rewind(0), 0);
  // The first step back leaves about 1100 ms, less than a whole step, so the second stops at 0
  // instead of going negative or failing.
  EXPECT_EQ(amp().Rewind(0), 0);
  EXPECT_EQ(amp().GetPosition(0), 0);
  // The seek does not interrupt playback: 1000 ms remain, and advancing 1100 reaches the end.
  EXPECT_EQ(amp().SeekSound(0, 19000), 0);
  advance(1100);
  EXPECT_EQ(done_[0], 1);
  // Play from the very end (the editor's cursor at the end): it ends at once, reported.
  EXPECT_EQ(amp().PlaySoundRange(0, 20000, 20000), 0);
  advance(50);
  EXPECT_EQ(done_[0], 2);
  // Sets the count back by hand, so the check after StopSound shows whether another event arrived.
  done_[0] = 1;
  // Stop after the end: no second event, the position back at the start.
  EXPECT_EQ(amp().StopSound(0), 0);
  advance(100);
  EXPECT_EQ(done_[0], 1);
  EXPECT_EQ(amp().GetPosition(0), 0);
}

TEST_F(TransportTest, TwoPlayersMixAndEndSeparately) {
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(300, 1.0, 44100, 1, 0.25), "a.wav")), 0);
  ASSERT_EQ(amp().LoadSound(1, fixture(sine(2000, 0.5, 44100, 1, 0.25), "b.wav")), 0);
  // Volume is a percentage that acts linearly on amplitude: 50 turns 0.25 into 0.125, which the
  // level check below expects.
  ASSERT_EQ(amp().SetVolume(1, 50), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  ASSERT_EQ(amp().PlaySound(1), 0);
  advance(700);
  EXPECT_EQ(done_[0], 0);
  EXPECT_EQ(done_[1], 1);
  advance(400);
  EXPECT_EQ(done_[0], 1);
  const Sound out = heard();
  // Frames 4410 to 13230 lie within the first 0.5 s, where both players sound. The later slice
  // starts at 0.6 s, after player 1 has ended, so its tone must be gone while player 0 goes on.
  const auto both = slice(out, 4410, 8820);
  EXPECT_NEAR(toDb(toneAmplitude(both, 44100, 300)), toDb(0.25), kLevelDb);
  EXPECT_NEAR(toDb(toneAmplitude(both, 44100, 2000)), toDb(0.125), kLevelDb);
  EXPECT_LT(toneAmplitude(slice(out, 26460, 8820), 44100, 2000), 0.001);
}

TEST_F(TransportTest, LoadRaisesSoundLoadedAndReleasesTheOldFile) {
  const QString first = fixture(sine(440, 0.5), "first.wav");
  ASSERT_EQ(amp().LoadSound(0, first), 0);
  EXPECT_EQ(loaded_[0], 0);  // arrives through the event loop, like every event
  QCoreApplication::processEvents();
  EXPECT_EQ(loaded_[0], 1);
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(100);
  // Loading over a playing sound stops it: the status is 3 straight afterwards, without a
  // StopSound call.
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 0.5), "second.wav")), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  // Windows normally refuses to rename a file that is still open, so success there shows that the
  // first file was let go.
  EXPECT_TRUE(QFile::rename(first, first + ".moved"));
  QCoreApplication::processEvents();
  EXPECT_EQ(loaded_[0], 2);
}

TEST_F(TransportTest, BadCallsReturnTheirCodesAndChangeNothing) {
  QFile junk(tempPath("junk.mp3"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The content is not MP3 data, so loading has to fail on what is in the file even though its
  // extension looks right.
  junk.write(QByteArray(5000, 'x'));
  junk.close();
  EXPECT_EQ(amp().PlaySound(0), ErrNoSoundLoaded);
  EXPECT_EQ(amp().PlaySoundRange(0, 0, 1000), ErrNoSoundLoaded);
  EXPECT_LT(amp().GetPosition(0), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 0);
  EXPECT_EQ(amp().StopSound(0), 0);
  EXPECT_NE(amp().LoadSound(0, tempPath("missing.wav")), 0);
  EXPECT_NE(amp().LoadSound(0, tempPath("junk.mp3")), 0);
  EXPECT_EQ(amp().LoadSound(7, fixture(sine(440, 1.0))), ErrInvalidPlayer);
  EXPECT_EQ(amp().GetLastErrorCode(), ErrInvalidPlayer);
  // Events are queued, so the loop must run before the count means anything; a wrongly raised
  // event would show up here.
  QCoreApplication::processEvents();
  EXPECT_EQ(loaded_[0], 0);

  // With a sound of 1000 ms loaded, the calls below get past the check for a loaded sound and fail
  // on their own arguments.
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 1.0))), 0);
  EXPECT_EQ(amp().SeekSound(0, 1500), ErrOutOfRange);  // past the end
  EXPECT_EQ(amp().SeekSound(0, -1), ErrOutOfRange);
  EXPECT_EQ(amp().PlaySoundRange(0, 5000, 6000), ErrOutOfRange);  // starts past the end
  EXPECT_EQ(amp().SetVolume(0, 101), ErrOutOfRange);
  // These values are changes in percent, so -100 would leave a factor of zero, at which the sound
  // could not advance or have a pitch.
  EXPECT_EQ(amp().SetTempo(0, -100), ErrTempo);
  EXPECT_EQ(amp().SetPitch(0, -100), ErrPitch);
  EXPECT_EQ(amp().SetPlaybackRate(0, -100), ErrPlaybackRate);
  EXPECT_EQ(amp().EqualizerBandCreate(0, 99, 1000, 12, 1), ErrEqualizerBand);
  for (int effect : {-1, 9, 42}) EXPECT_EQ(amp().DmoEffectEnable(0, int16_t(effect), 1), ErrDmoUnavailable);
  EXPECT_EQ(amp().DecodeToWav(1, tempPath("x.wav"), 0, -1), ErrNoSoundLoaded);
  // None of the refused seeks and plays may have moved the position.
  EXPECT_EQ(amp().GetPosition(0), 0);
}

TEST_F(TransportTest, InitPlayersWithoutServerAndWithForcedFailure) {
  setAudio("Output", "Pulse");
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // The socket path does not exist, so connecting to a server fails. The variable belongs to the
  // whole process, hence the saved value that is put back once `a` is destroyed.
  qputenv("PULSE_SERVER", ("unix:" + tempPath("nothing-here")).toLocal8Bit());
  {
    Amp3dj a;
    // A missing server is not an error: the three players are still created, on the Null device.
    EXPECT_EQ(a.InitPlayers(3, nullptr, 0, 0, 0, 0), 3);
    EXPECT_EQ(a.outputDevice(0)->kind(), audio::OutputDevice::Kind::Null);
    ASSERT_EQ(a.LoadSound(2, fixture(sine(440, 0.2))), 0);
    EXPECT_EQ(a.PlaySound(2), 0);
    // This device is not driven by advance(), so the test waits for the 200 ms sound to finish,
    // for 3 s at most.
    EXPECT_TRUE(waitFor([&] { return a.GetPlayerStatus(2) == 3; }, 3000));  // plays on in real time
  }
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER"); else qputenv("PULSE_SERVER", saved);

  Amp3dj b;
  // Unlike a missing server, a forced failure makes InitPlayers return 0 players. The switch is
  // global and must be turned off again, or later device openings would fail too.
  audio::forceOpenFailure(true);
  EXPECT_EQ(b.InitPlayers(2, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(b.GetLastErrorCode(), ErrInvalidSoundCard);
  audio::forceOpenFailure(false);
  EXPECT_EQ(b.InitPlayers(0, nullptr), 0);
  EXPECT_EQ(b.InitPlayers(17, nullptr), 0);
  EXPECT_EQ(b.GetLastErrorCode(), ErrOutOfRange);
  // After the failed calls no player exists, so even number 0 is invalid.
  EXPECT_EQ(b.LoadSound(0, fixture(sine(440, 0.2))), ErrInvalidPlayer);
}

TEST(TimeFormatTest, FieldsSeparatorsAndPrecision) {
  struct Case { int64_t ms; bool h, m; const char* sep; const char* frac; int prec; const char* want; };
  // Fractions are cut, not rounded: 83456 ms with one digit gives .4. A field that is switched off
  // passes its amount to the next one down, so 4000000 ms without hours reads 66:40 and 83456 ms
  // without minutes reads 83. Negative times show as zero.
  for (const Case& c : {Case{3723456, true, true, ":", ".", 3, "01:02:03.456"},
                        Case{83456, false, true, ":", ":", 3, "01:23:456"},
                        Case{83456, false, true, ":", ".", 1, "01:23.4"},
                        Case{83456, false, false, ":", ".", 0, "83"},
                        Case{4000000, false, true, ":", ".", 0, "66:40"},
                        Case{-5, true, true, ":", ".", 2, "00:00:00.00"}})
    EXPECT_EQ(audio::formatTimeSeparated(c.ms, c.h, c.m, c.sep, c.frac, c.prec), c.want);
}

}  // namespace
}  // namespace player::test
