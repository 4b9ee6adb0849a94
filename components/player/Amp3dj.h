#pragma once
// The player control: numbered players (from 0) that load, play, seek, shape and decode sound
// files, report positions when polled, and raise their events on the UI thread.
//
// Sound path: every output number in use has one device stream; the players on it are mixed
// there (44.1 kHz stereo float). A feeder thread decodes and shapes each player's sound into a
// lock-free block ring; the device's callback only copies, applies the volume and mixes.
// Positions and lengths use PositionUnit: 0 (and 1) milliseconds, 4 percent.
// A failed call returns a negative code (Amp3djErrors.h) and leaves it in GetLastErrorCode();
// LoadSound, PlayListLoad and PlayListSave return 0 on success. Every call on a player that was
// not created (or before InitPlayers) returns ErrInvalidPlayer (-1).
//
// Events are queued and raised after the call that caused them has returned, in the order of
// the calls (StopSound, LoadSound, PlaySound gives SoundStopped, SoundLoaded, SoundPlaying),
// never from inside a call.
#include "components/discinfo/PlayerDiscInfo.h"
#include "components/player/Displays.h"
#include "components/player/Fader.h"
#include "components/player/Playlist.h"
#include "components/player/TagReader.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace audio {
class OutputDevice;
}
namespace cd {
class DiscWatcher;
}

namespace player {

class Player;

// The DiscInfo… members and events of the disc-information lookup come from PlayerDiscInfo.
class Amp3dj : public discinfo::PlayerDiscInfo {
  Q_OBJECT
public:
  static constexpr int kMaxPlayers = 16;
  static constexpr int kMixRate = 44100;
  enum Unit : int16_t { UnitMilliseconds = 0, UnitPercent = 4 };

  explicit Amp3dj(QObject* parent = nullptr);
  ~Amp3dj() override;

  // Creates `Players` players (1..16) on outputs Output0..Output3 (players from 4 on use
  // Output0; 0 = the default output). Returns the number created; 0 on failure, with the reason
  // in GetLastErrorCode(). A second call replaces the players.
  int16_t InitPlayers(int16_t Players, QWidget* hWnd, int16_t Output0 = 0, int16_t Output1 = 0,
                      int16_t Output2 = 0, int16_t Output3 = 0);
  int32_t GetLastErrorCode() const { return lastError_; }
  // Outputs of the sound back end: the server's sinks; 1 for the null and file devices; 0 when
  // there is no sound card (audio::forceNoOutputDevices in tests).
  int32_t GetOutputDeviceCount() const;
  // Readies a player that monitors (pre-listens) beside the others. Every player is ready once
  // InitPlayers has made it, so this only checks the number: 0 or -1.
  int32_t PreparePlayer(int16_t Player);
  // Options of the whole control. Ours needs none of the device tuning they stood for: every
  // option is accepted and returns 0.
  int32_t SetGlobalOption(int32_t Option);

  int16_t PositionUnit() const { return unit_; }
  void setPositionUnit(int16_t unit);
  // A position trigger of `Player`, in the unit current at the call (a percent trigger follows
  // each sound loaded later). Reaching it while playing lets an armed fader chain (Fader.h).
  // -33 for an Id already set on the player.
  int32_t SetPositionTrigger(int16_t Player, int16_t Id, int32_t Position);
  // The step of Forward and Rewind of `Player`, in seconds (5 at start).
  int32_t SetPlayerOption(int16_t Player, double Value);

  // 0, or -6 for a file the decoder refuses (the earlier sound stays). Raises
  // SoundLoaded(Player, 0) and DurationAvailable.
  int32_t LoadSound(int16_t Player, const QString& Path);
  // Lets go of the sound: the status is 0 afterwards. No event.
  int32_t CloseSound(int16_t Player);
  int32_t PlaySound(int16_t Player);
  // A range whose To is not after From (the cursor behind a selection's end) plays from From to
  // the end of the sound; a To past the end stops at the end.
  int32_t PlaySoundRange(int16_t Player, int32_t From, int32_t To);
  // Loops: -1 (or 0) until stopped, n > 0 plays the range n times.
  int32_t PlaySoundRangeLoop(int16_t Player, int32_t From, int32_t To, int32_t Loops);
  int32_t PlaySoundLoop(int16_t Player);
  // PlaySound and its range and loop forms: -20 with nothing loaded; raise SoundPlaying.
  // PauseSound pauses a playing sound and does nothing otherwise; ResumeSound goes on with a paused
  // one and raises SoundPlaying.
  int32_t PauseSound(int16_t Player);
  int32_t ResumeSound(int16_t Player);
  // Raises SoundStopped whenever the player holds a sound (also one standing still); without a
  // sound it returns 0 and raises nothing.
  int32_t StopSound(int16_t Player);
  int32_t SeekSound(int16_t Player, int32_t Position);
  int32_t Forward(int16_t Player);
  int32_t Rewind(int16_t Player);
  // Negative when no sound is loaded. After a natural end it stays at the end of what was played
  // (100 % for the whole sound) until the next stop, load, seek or play.
  int32_t GetPosition(int16_t Player) const;
  // The position unrounded in the current unit (percent with fractions); `Flag` is not used.
  // 0, or -1 / -20 with Position set to 0.
  int32_t GetPositionFloat(int16_t Player, double& Position, int32_t Flag) const;
  QString GetPositionString(int16_t Player, int16_t ShowHours, int16_t ShowFraction) const;
  // The position as FormatTimeSeparated gives it ("00:01:02.345" for (p, 1, 1, ":", ".", 3, 1));
  // the last argument is not used. "00:00:00.000" with nothing loaded.
  QString GetPositionSeparated(int16_t Player, int16_t ShowHours, int16_t ShowMinutes, const QString& Separator,
                               const QString& FractionSeparator, int16_t Precision, int16_t Flag) const;
  int32_t GetDuration(int16_t Player) const;
  // "03:25" (hours once the sound reaches an hour); "00:00" with nothing loaded.
  QString GetDurationString(int16_t Player) const;
  // "03:25:123", as FormatTime(p, ms, 0, 1); "00:00:000" with nothing loaded.
  QString GetDurationFormatted(int16_t Player) const;
  // Minutes and seconds; ShowHours 1 always, 0 never, -1 from an hour on; ShowMilliseconds
  // non-zero adds ":" and three digits. FormatTime(p, 205123, 0, 1) == "03:25:123",
  // FormatTime(0, 205123, -1, 0) == "03:25". The player number is not used.
  QString FormatTime(int16_t Player, int32_t Milliseconds, int16_t ShowHours, int16_t ShowMilliseconds) const;
  QString FormatTimeSeparated(int32_t Milliseconds, int16_t ShowHours, int16_t ShowMinutes,
                              const QString& Separator, const QString& FractionSeparator, int16_t Precision) const;
  // 0 no sound loaded, 1 playing, 2 paused, 3 stopped (also after a natural end).
  int16_t GetPlayerStatus(int16_t Player) const;

  // Volume 0..100 (-3 outside); the float form takes fractions, its last argument is not used.
  int32_t SetVolume(int16_t Player, int16_t Volume);
  int32_t SetVolumeFloat(int16_t Player, float Volume, int32_t Flag);
  int32_t GetVolume(int16_t Player) const;
  // Bandwidth in semitones (12 = one octave); the last argument is accepted and not used.
  int32_t EqualizerBandCreate(int16_t Player, int16_t Band, int32_t CentreHz, int16_t Bandwidth, int32_t Flag);
  // Gain in dB. Before the band exists it is kept and applied when the band is made.
  int32_t EqualizerBandSetGain(int16_t Player, int16_t Band, double Gain);
  // Bands named by their centre frequency: creation takes the next free band (a frequency made
  // before is made again, keeping its gain); a gain for a frequency without a band is kept and
  // applied when that band is made. The last argument of the creation is not used.
  // Bands, gains, effects, tempo, rate and pitch stay across loads.
  int32_t EqualizerBandCreateAtFrequency(int16_t Player, float CentreHz, float Bandwidth, float Flag);
  int32_t EqualizerBandSetGainAtFrequency(int16_t Player, float CentreHz, float Gain);
  // Percent changes: tempo keeps the pitch, pitch keeps the length, rate changes both.
  int32_t SetTempo(int16_t Player, double Percent);
  int32_t SetPitch(int16_t Player, double Percent);
  int32_t SetPlaybackRate(int16_t Player, double Percent);
  // 0 chorus, 1 compressor, 2 distortion, 3 echo, 4 flanger, 5 gargle, 6 room reverb,
  // 7 parametric equaliser, 8 "Waves" reverb. OnOff non-zero switches on.
  int32_t DmoEffectEnable(int16_t Player, int16_t Effect, int16_t OnOff);
  int32_t DmoEffectIsEnabled(int16_t Player, int16_t Effect) const;

  // Decodes the sound loaded in `Player` (From..To ms, To = -1 for the end) into a 16-bit WAV in
  // the background: DecodeDone when complete, DecodeFailed (with the code) when not. A new load
  // or decode on the player cancels an earlier one (which then reports nothing).
  int32_t DecodeToWav(int16_t Player, const QString& WavPath, int32_t From, int32_t To);

  // ---- Playlists: one per player, at most 32767 items, numbered from 0 -------------------
  // -1 (Option) goes on to the next item at each natural end and raises SoundDone only after the
  // last; 0 stops after each item (SoundDone at each end).
  int32_t PlayListSetOption(int16_t Player, int32_t Option);
  int32_t PlayListGetCount(int16_t Player) const;
  // Fields: 0 path, 1 file name, 10 title (tag, list title, else name without extension),
  // 19 duration text ("03:25"). "" for an item or field that does not exist.
  QString PlayListGetItemString(int16_t Player, int16_t Index, int32_t Field) const;
  // Inserts so that the file becomes item Position (0..count): -10 outside, -3 when full, -6 for
  // an empty path. A missing file is still inserted (playing it gives -6).
  int32_t PlayListInsertItem(int16_t Player, const QString& Path, int16_t Position);
  // The same, with the file probed in the background as a loaded list's are: until
  // PlayListItemChanged the item has its name without extension and no duration.
  int32_t PlayListInsertItemLater(int16_t Player, const QString& Path, int16_t Position);
  // -9 for an item that does not exist.
  int32_t PlayListRemoveItem(int16_t Player, int16_t Index);
  // -9 for a source, -10 for a destination outside the items.
  int32_t PlayListMoveItem(int16_t Player, int16_t From, int16_t To);
  // Replaces the items with those of an M3U or PLS file; -7 for a file that cannot be read, is
  // no regular file or is too large (the items stay). The flag is not used. The items are there
  // at once with the list's title (else the name without extension) and length; each file is
  // then probed in the background, and PlayListItemChanged tells when an item has its own fields.
  int32_t PlayListLoad(int16_t Player, const QString& Path, int32_t Flag);
  // The items still waiting for their probe.
  int32_t PlayListGetWaitingCount(int16_t Player) const;
  // Format 0 M3U, 1 PLS (-3 otherwise), whatever the extension; -8 when it cannot be written.
  // Items still waiting are probed first.
  int32_t PlayListSave(int16_t Player, const QString& Path, int32_t Format);
  // Loads and plays an item: SoundLoaded(Player, Index), then SoundPlaying. -9 for an item that
  // does not exist, -6 for a file that cannot be played (no SoundLoaded).
  int32_t PlayListPlayItem(int16_t Player, int16_t Index);
  // The item after / before the one loaded last (the first with none loaded yet), passing over
  // items that cannot be played, as continuous play does. Past the last or before the first: -9,
  // nothing changes; when no item that way plays, the first item's code (-6), nothing changes.
  int32_t PlayListNext(int16_t Player);
  int32_t PlayListPrevious(int16_t Player);

  // ---- CD tracks, on the drives of the CD layer (components/cd) ---------------------------
  // The number of CD drives, the list read afresh. From this call on the drives are watched:
  // CdDriveStateChanged(drive, state) reports each later change (0 no disc, an open tray or an
  // unreadable disc; 1 a disc is ready), not the state found now.
  int16_t CdGetDriveCount();
  // "D", "E", ... and the drive's name ("" for a drive that does not exist).
  QString CdGetDriveLetter(int16_t Drive);
  QString CdGetDriveName(int16_t Drive);
  // The disc's audio tracks; 0 without a disc, ErrCdDriveNotReady for an unreadable one.
  int16_t CdGetTrackCount(int16_t Drive);
  // Whole seconds, rounded; 0 for a track the disc lacks.
  int32_t CdGetTrackLength(int16_t Drive, int16_t Track);
  // The CD-Text title, else "Track 01", "Track 02", ...; "" for a track the disc lacks.
  QString CdGetTrackName(int16_t Drive, int16_t Track);
  // 0 opens the tray, 1 closes it; the watcher looks again at once.
  int32_t CdSetDoor(int16_t Drive, int16_t Close);
  // Loads an audio track (from 1) into `Player`; it then plays like a file (status, positions,
  // SoundDone). A track of the same drive the player held is let go first. ErrCdDriveBusy while
  // another reader (a rip, another player) holds the drive, ErrCdDriveNotReady, ErrInvalidCdTrack
  // for a track the disc lacks, ErrNoAudioTrack for a disc without audio.
  int32_t CdLoadTrack(int16_t Player, int16_t Drive, int16_t Track);

  FaderObject& Fader() { return *fader_; }
  TagReaderObject& TagReader() { return *tagReader_; }

  DisplayObject& VuMeter() { return *vu_; }
  DisplayObject& Spectrum() { return *spectrum_; }
  DisplayObject& Waveform() { return *waveform_; }

  // For tests: each call of a shaping or transport member, as "SetTempo(0, 12)", in call order.
  void setCallTrace(std::function<void(const QString&)> trace) { trace_ = std::move(trace); }
  // For tests: the next `times` calls of `member` ("InitPlayers", "SetTempo") fail with `code`
  // (times < 0: every call; 0 ends it). Members that take it: InitPlayers, SetTempo, CloseSound.
  static void injectFailure(const QString& member, int32_t code, int times);

  // For tests and benchmarks: the device of an output number, and a player.
  audio::OutputDevice* outputDevice(int output = 0) const;
  Player* player(int n) const;

public slots:
  // Notices natural ends and raises every queued event (runs every few ms on the UI thread).
  // The outputs rest (corked) after a while with nothing playing.
  bool outputsResting() const { return outputsResting_; }
  void deliverPendingEvents();

signals:
  void SoundLoaded(short Player, int Index);
  void DurationAvailable(short Player, int Seconds);
  void SoundPlaying(short Player);
  void SoundStopped(short Player);
  // A natural end: the status is 3 and the position 100 % until the next stop, close, load,
  // seek or play.
  void SoundDone(short Player);
  void DecodeDone(short Player, const QString& WavPath);
  void DecodeFailed(short Player, int ErrorCode);
  void BpmAvailable(short Player, float Bpm);
  // Item `Index` of a loaded list now gives its file's title and duration.
  void PlayListItemChanged(short Player, int Index);
  // The fader's ramps: the volume heard (0..100) while it changes, then the end of the ramp of
  // deck A (1) or deck B (2).
  void VolumeChanging(short Player, float Volume);
  void VolumeSettled1(short Player);
  void VolumeSettled2(short Player);
  void CdDriveStateChanged(short Drive, int State);

private:
  friend class FaderObject;
  struct Impl;
  void started(int16_t player);
  void checkTriggers();
  int32_t fail(int32_t code) const;
  int32_t result(int32_t code) const { return code == 0 ? code : fail(code); }
  void post(std::function<void()> event);
  void raiseLoaded(int16_t player, int index);
  int32_t playItem(int16_t player, int index);
  int32_t playNextPlayable(int16_t player, int step);
  void takeProbes(int16_t player, bool all);
  void startInsertedProbes(int16_t player);
  void onNaturalEnd(int16_t player);
  template <typename... A>
  void trace(const char* member, A... args) const {
    if (!trace_) return;
    QStringList texts;
    (texts << ... << QString::number(args));
    trace_(QStringLiteral("%1(%2)").arg(QLatin1String(member), texts.join(QStringLiteral(", "))));
  }
  int64_t toFrames(const Player& p, int64_t value) const;
  int32_t fromFrames(const Player& p, int64_t frames) const;
  void shutDown();
  void startBackgroundBpm(int player, const QString& path);

  std::unique_ptr<Impl> d_;
  mutable int32_t lastError_ = 0;
  int16_t unit_ = UnitMilliseconds;
  QTimer events_;
  QElapsedTimer quietSince_;  // since no player made sound
  bool outputsResting_ = false;
  void restOutputs(bool resting);
  void recoverLostOutputs();
  void lookForServer();
  std::deque<std::function<void()>> queue_;
  std::function<void(const QString&)> trace_;
  bool flushPosted_ = false;
  std::unique_ptr<DisplayObject> vu_, spectrum_, waveform_;
  std::unique_ptr<FaderObject> fader_;
  std::unique_ptr<TagReaderObject> tagReader_;
  std::unique_ptr<cd::DiscWatcher> watcher_;
  std::vector<int> discStates_;  // the last state reported (or found) per drive
};

}  // namespace player
