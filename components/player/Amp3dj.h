#pragma once
// The player control: numbered players (from 0) that load, play, seek, shape and decode sound
// files, report positions when polled, and raise their events on the UI thread.
//
// Sound path: every output number in use has one device stream; the players on it are mixed
// there (44.1 kHz stereo float). A feeder thread decodes and shapes each player's sound into a
// lock-free block ring; the device's callback only copies, applies the volume and mixes.
// Positions and lengths use PositionUnit: 0 (and 1) milliseconds, 4 percent.
// A failed call returns a negative code (Amp3djErrors.h); LoadSound returns 0 when loaded.
#include "components/player/Displays.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

class QWidget;

namespace audio {
class OutputDevice;
}

namespace player {

class Player;

class Amp3dj : public QObject {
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
  int32_t GetOutputDeviceCount() const;

  int16_t PositionUnit() const { return unit_; }
  void setPositionUnit(int16_t unit) { unit_ = unit; }
  // The step of Forward and Rewind of `Player`, in seconds (5 at start).
  int32_t SetPlayerOption(int16_t Player, double Value);

  int32_t LoadSound(int16_t Player, const QString& Path);
  int32_t PlaySound(int16_t Player);
  // A range whose To is not after From (the cursor behind a selection's end) plays from From to
  // the end of the sound; a To past the end stops at the end.
  int32_t PlaySoundRange(int16_t Player, int32_t From, int32_t To);
  // Loops: -1 (or 0) until stopped, n > 0 plays the range n times.
  int32_t PlaySoundRangeLoop(int16_t Player, int32_t From, int32_t To, int32_t Loops);
  int32_t PlaySoundLoop(int16_t Player);
  int32_t PauseSound(int16_t Player);
  int32_t ResumeSound(int16_t Player);
  int32_t StopSound(int16_t Player);
  int32_t SeekSound(int16_t Player, int32_t Position);
  int32_t Forward(int16_t Player);
  int32_t Rewind(int16_t Player);
  // Negative when no sound is loaded. After a natural end it stays at the end of what was played
  // (100 % for the whole sound) until the next stop, load, seek or play.
  int32_t GetPosition(int16_t Player) const;
  QString GetPositionString(int16_t Player, int16_t ShowHours, int16_t ShowFraction) const;
  int32_t GetDuration(int16_t Player) const;
  QString GetDurationString(int16_t Player) const;
  QString FormatTimeSeparated(int32_t Milliseconds, int16_t ShowHours, int16_t ShowMinutes,
                              const QString& Separator, const QString& FractionSeparator, int16_t Precision) const;
  // 0 no sound loaded, 1 playing, 2 paused, 3 stopped (also after a natural end).
  int16_t GetPlayerStatus(int16_t Player) const;

  int32_t SetVolume(int16_t Player, int16_t Volume);
  int32_t GetVolume(int16_t Player) const;
  // Bandwidth in semitones (12 = one octave); the last argument is accepted and not used.
  int32_t EqualizerBandCreate(int16_t Player, int16_t Band, int32_t CentreHz, int16_t Bandwidth, int32_t Flag);
  // Gain in dB. Before the band exists it is kept and applied when the band is made.
  int32_t EqualizerBandSetGain(int16_t Player, int16_t Band, double Gain);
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

  DisplayObject& VuMeter() { return *vu_; }
  DisplayObject& Spectrum() { return *spectrum_; }
  DisplayObject& Waveform() { return *waveform_; }

  // For tests and benchmarks: the device of an output number, and a player.
  audio::OutputDevice* outputDevice(int output = 0) const;
  Player* player(int n) const;

public slots:
  // Raises the events the players have gathered (runs every few ms on the UI thread).
  void deliverPendingEvents();

signals:
  void SoundLoaded(short Player, int Index);
  void SoundDone(short Player);
  void DecodeDone(short Player, const QString& WavPath);
  void DecodeFailed(short Player, int ErrorCode);
  void BpmAvailable(short Player, float Bpm);

private:
  struct Impl;
  int32_t fail(int32_t code) const;
  int64_t toFrames(const Player& p, int64_t value) const;
  int32_t fromFrames(const Player& p, int64_t frames) const;
  void shutDown();
  void startBackgroundBpm(int player, const QString& path);

  std::unique_ptr<Impl> d_;
  mutable int32_t lastError_ = 0;
  int16_t unit_ = UnitMilliseconds;
  QTimer events_;
  std::unique_ptr<DisplayObject> vu_, spectrum_, waveform_;
};

}  // namespace player
