// Status, event order and result codes of the control's transport.
#include "components/player/tests/PlayerFixture.h"
#include "components/player/Player.h"

#include "components/audio/device/Devices.h"

#include <QRegularExpression>
#include <cmath>

namespace player::test {
namespace {

// Puts the control through transport, text and playlist calls and checks the code returned, the
// status afterwards and the events raised. The fixture logs events in events_; takeEvents() runs
// the event loop, hands the log over and empties it, so a list compared here holds what was raised
// since the take before. Playback moves on through advance(), which keeps ends and positions
// repeatable. The statuses seen are 0 with no sound, 1 playing, 2 paused and 3 standing still,
// whether just loaded or run out.
class EventsTest : public PlayerTest {};

TEST_F(EventsTest, EventsFollowTheCallsAfterTheyReturn) {
  const QString a = fixture(sine(440, 2.0), "a.wav");
  ASSERT_EQ(amp().LoadSound(0, a), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  EXPECT_TRUE(events_.isEmpty());  // never from inside the call
  EXPECT_EQ(takeEvents(), QStringList({"Loaded 0 0", "Duration 0 2"}));

  ASSERT_EQ(amp().StopSound(0), 0);  // a sound standing still is stopped all the same
  ASSERT_EQ(amp().LoadSound(0, a), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  // One take covers all three calls: made back to back, their events must still come out in the
  // order of the calls.
  EXPECT_EQ(takeEvents(), QStringList({"Stopped 0", "Loaded 0 0", "Duration 0 2", "Playing 0"}));

  advance(300);
  ASSERT_EQ(amp().PauseSound(0), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 2);
  EXPECT_TRUE(takeEvents().isEmpty());
  ASSERT_EQ(amp().ResumeSound(0), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 1);
  ASSERT_EQ(amp().ResumeSound(0), 0);  // not paused: nothing to resume, nothing raised
  EXPECT_EQ(takeEvents(), QStringList({"Playing 0"}));
}

TEST_F(EventsTest, NaturalEndRaisesOneSoundDoneAndStaysAtTheEndUntilStop) {
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 0.5))), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  // Drops the load and play events, so that the log compared below starts at the end of the sound.
  takeEvents();
  advance(800);
  // The 0.5 s sound ran out in the step before; running on shows that Done is not raised a second
  // time.
  advance(300);
  EXPECT_EQ(takeEvents(), QStringList({"Done 0"}));
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  amp().setPositionUnit(Amp3dj::UnitPercent);
  // Starts at a value no position has, so the 100.0 below must have been written by the call.
  double pos = -1;
  EXPECT_EQ(amp().GetPositionFloat(0, pos, 0), 0);
  EXPECT_EQ(pos, 100.0);
  EXPECT_EQ(amp().GetPosition(0), 100);
  ASSERT_EQ(amp().StopSound(0), 0);
  EXPECT_EQ(amp().GetPosition(0), 0);
  EXPECT_EQ(takeEvents(), QStringList({"Stopped 0"}));
  // Closing raises nothing either: the empty take at the end covers this call as well as the stop
  // after it.
  ASSERT_EQ(amp().CloseSound(0), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 0);
  EXPECT_EQ(amp().StopSound(0), 0);  // nothing loaded: no event
  EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(EventsTest, RefusedCallsReturnTheirCodesAndRaiseNothing) {
  QString junk = writeFile(tempPath("junk.mp3"), QByteArray(4000, 'x'));
  // The first amp() makes the control, so the count has to be given here; the later calls without
  // one return this same control. With 7 players the valid numbers are 0 to 6, and 7 is the first
  // refused.
  amp(7);
  EXPECT_EQ(amp().PlaySound(0), ErrNoSoundLoaded);
  EXPECT_EQ(amp().PlaySoundLoop(0), ErrNoSoundLoaded);
  EXPECT_EQ(amp().GetLastErrorCode(), ErrNoSoundLoaded);
  EXPECT_EQ(amp().LoadSound(0, junk), ErrInvalidFile);
  EXPECT_EQ(amp().LoadSound(0, tempPath("missing.wav")), ErrInvalidFile);
  EXPECT_EQ(amp().LoadSound(7, fixture(sine(440, 0.2))), ErrInvalidPlayer);
  EXPECT_EQ(amp().GetPlayerStatus(7), ErrInvalidPlayer);
  EXPECT_EQ(amp().PlayListGetCount(7), ErrInvalidPlayer);
  EXPECT_EQ(amp().PreparePlayer(6), 0);
  EXPECT_EQ(amp().PreparePlayer(7), ErrInvalidPlayer);
  EXPECT_EQ(amp().SetVolumeFloat(0, 100.5f, 0), ErrOutOfRange);
  EXPECT_EQ(amp().DmoEffectEnable(0, 9, 1), ErrDmoUnavailable);
  EXPECT_TRUE(takeEvents().isEmpty());

  Amp3dj before;  // no InitPlayers yet
  // A control without players refuses even player 0, before it looks at the sound or the file.
  EXPECT_EQ(before.StopSound(0), ErrInvalidPlayer);
  EXPECT_EQ(before.PlayListInsertItem(0, junk, 0), ErrInvalidPlayer);

  // Texts with nothing loaded.
  double pos = 5;
  // The refused call still writes its output: the 5 put in above must come back as 0.
  EXPECT_EQ(amp().GetPositionFloat(1, pos, 0), ErrNoSoundLoaded);
  EXPECT_EQ(pos, 0.0);
  EXPECT_EQ(amp().GetPositionSeparated(1, 1, 1, ":", ".", 3, 1), "00:00:00.000");
  EXPECT_EQ(amp().GetDurationString(1), "00:00");
  EXPECT_EQ(amp().GetDurationFormatted(1), "00:00:000");
  EXPECT_EQ(errorText(ErrCdDriveBusy), "CD drive is busy loading another track");
  EXPECT_EQ(errorText(-35), "");
}

TEST_F(EventsTest, TimeTextsAndFloatPositions) {
  // 205123 ms is 3 min (180000), 25 s and 123 ms. The hours show up only in the 3725000 ms case
  // below: 1 h, 2 min and 5 s.
  EXPECT_EQ(amp().FormatTime(1, 205123, 0, 1), "03:25:123");
  EXPECT_EQ(amp().FormatTime(0, 205123, -1, 0), "03:25");
  EXPECT_EQ(amp().FormatTime(0, 3725000, -1, 0), "01:02:05");
  EXPECT_EQ(amp().FormatTime(0, 0, 0, 1), "00:00:000");
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 3.0))), 0);
  EXPECT_EQ(amp().GetDurationFormatted(0), "00:03:000");
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(1000);
  amp().setPositionUnit(Amp3dj::UnitPercent);
  double pos = 0;
  ASSERT_EQ(amp().GetPositionFloat(0, pos, 0), 0);
  // 1000 ms of 3000 is 33.33 %; the margin of 0.5 % allows 15 ms of the song.
  EXPECT_NEAR(pos, 33.33, 0.5);
  EXPECT_NE(pos, std::floor(pos));  // unrounded
  amp().setPositionUnit(Amp3dj::UnitMilliseconds);
  EXPECT_TRUE(amp().GetPositionSeparated(0, 1, 1, ":", ".", 3, 1).startsWith("00:00:01."));
}

TEST_F(EventsTest, OutputDeviceCountFollowsTheBackEnd) {
  EXPECT_EQ(amp().GetOutputDeviceCount(), 1);  // the file device
  audio::forceNoOutputDevices(true);
  // Not an ASSERT: leaving the test here would skip the line that puts the switch back.
  EXPECT_EQ(amp().GetOutputDeviceCount(), 0);
  audio::forceNoOutputDevices(false);
}

TEST_F(EventsTest, ShapingStaysAcrossLoadsAndGainsWaitForTheirBand) {
  // A gain set before its band exists is applied when the band is made: a 1 kHz band at +12 dB
  // lifts a 1 kHz tone by about 12 dB against the same tone played flat.
  const QString tone = fixture(sine(1000, 1.0, 44100, 1, 0.05));
  ASSERT_EQ(amp().EqualizerBandSetGainAtFrequency(0, 1000.0f, 12.0f), 0);
  ASSERT_EQ(amp().EqualizerBandCreateAtFrequency(0, 1000.0f, 12.0f, 0.0f), 0);
  ASSERT_EQ(amp().SetTempo(0, 50), 0);
  ASSERT_EQ(amp().DmoEffectEnable(0, 8, 1), 0);
  ASSERT_EQ(amp().LoadSound(0, tone), 0);
  ASSERT_EQ(amp().LoadSound(0, tone), 0);  // a second load keeps all of it
  EXPECT_EQ(amp().DmoEffectIsEnabled(0, 8), 1);
  // Off again before playing, so that only the band and the tempo shape what is measured.
  ASSERT_EQ(amp().DmoEffectEnable(0, 8, 0), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(1000);
  // 1 s at tempo +50 %: two thirds of a second of sound, so it has ended.
  EXPECT_EQ(done_[0], 1);
  const Sound out = heard();
  // Measures 0.4 s from 0.1 s on, clear of the start and of the end near 0.67 s. The tone of 0.05
  // is about -26 dB, so +12 dB brings it to about -14 dB, well below full scale.
  EXPECT_NEAR(toDb(toneAmplitude(slice(out, 4410, 17640), 44100, 1000)), toDb(0.05) + 12, 1.5);
}

TEST_F(EventsTest, ContinuousPlayGoesThroughTheListAndEndsOnce) {
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
    const QString path = fixture(sine(440, 0.3), name);
    ASSERT_EQ(amp().PlayListInsertItem(0, path, int16_t(amp().PlayListGetCount(0))), 0);
  }
  ASSERT_EQ(amp().PlayListSetOption(0, -1), 0);
  ASSERT_EQ(amp().PlayListPlayItem(0, 0), 0);
  // 2 s of clock for 0.9 s of sound, so a second Done or a wrap to the first item would show.
  for (int i = 0; i < 20; ++i) advance(100);
  QStringList loadsAndEnds = takeEvents().filter(QRegularExpression("Loaded|Done"));
  EXPECT_EQ(loadsAndEnds, QStringList({"Loaded 0 0", "Loaded 0 1", "Loaded 0 2", "Done 0"}));

  // Without the option, an item plays alone; Next and Previous stop at the ends.
  ASSERT_EQ(amp().PlayListSetOption(0, 0), 0);
  ASSERT_EQ(amp().PlayListPlayItem(0, 1), 0);
  for (int i = 0; i < 5; ++i) advance(100);
  EXPECT_EQ(takeEvents().filter(QRegularExpression("Loaded|Done")), QStringList({"Loaded 0 1", "Done 0"}));
  // Item 1 was played last, so Next loads item 2, the end of the list, and Previous comes back to
  // 1. The refused Next between them adds no event.
  EXPECT_EQ(amp().PlayListNext(0), 0);
  EXPECT_EQ(amp().PlayListNext(0), ErrInvalidSourcePosition);
  EXPECT_EQ(amp().PlayListPrevious(0), 0);
  EXPECT_EQ(takeEvents().filter(QRegularExpression("Loaded|Playing")),
            QStringList({"Loaded 0 2", "Playing 0", "Loaded 0 1", "Playing 0"}));
}

TEST_F(EventsTest, NextAndPreviousPassOverItemsThatCannotPlay) {
  // a, missing, c, missing: Next and Previous step over the missing one both ways.
  const QStringList items = {fixture(sine(440, 1.0), "a.wav"), tempPath("gone.wav"), fixture(sine(440, 1.0), "c.wav"),
                             tempPath("gone2.wav")};
  for (const QString& path : items) ASSERT_EQ(amp().PlayListInsertItem(0, path, int16_t(amp().PlayListGetCount(0))), 0);
  ASSERT_EQ(amp().PlayListPlayItem(0, 0), 0);
  // Next goes from 0 over 1 to 2, Previous back over 1 to 0, and Next to 2 again.
  EXPECT_EQ(amp().PlayListNext(0), 0);
  EXPECT_EQ(amp().PlayListPrevious(0), 0);
  EXPECT_EQ(amp().PlayListNext(0), 0);
  EXPECT_EQ(takeEvents().filter(QRegularExpression("Loaded")),
            QStringList({"Loaded 0 0", "Loaded 0 2", "Loaded 0 0", "Loaded 0 2"}));
  // Only unplayable items ahead: the item's code, and c plays on.
  EXPECT_EQ(amp().PlayListNext(0), ErrInvalidFile);
  // Asked twice: the first refusal must not have moved the current item on, or this one would run
  // off the end with another code.
  EXPECT_EQ(amp().PlayListNext(0), ErrInvalidFile);
  EXPECT_TRUE(takeEvents().filter(QRegularExpression("Loaded")).isEmpty());
  EXPECT_EQ(amp().GetPlayerStatus(0), 1);
  EXPECT_TRUE(amp().player(0)->path().endsWith("c.wav"));
}

}  // namespace
}  // namespace player::test
