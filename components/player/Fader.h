#pragma once
// The cross-fader of the player control: it joins two players (deck A and deck B) and fades the
// sound from the one that plays into the other.
//
// Fade times, in milliseconds (10000 each until written):
//   FadeTime1  fade-out: how long the outgoing deck takes to fall to silence;
//   FadeTime2  fade-in: how long the incoming deck takes to rise from silence to its volume;
//   FadeTime3  total mixing time: from the start of a cross-fade to the stop of the outgoing deck.
//              Its fade-out is placed at the end of that time (starting FadeTime3 - FadeTime1 in).
//
// FadeNow: with one deck playing (or paused) it starts the other from its beginning and
// cross-fades; with neither playing it starts deck A. When the fade-out ends the fader stops the
// outgoing deck, gives it its volume back and raises SoundDone for it (the fader ended that
// sound). During the ramps the control raises VolumeChanging(player, volume) at most every 50 ms
// of sound per deck, then VolumeSettled1 (deck A) or VolumeSettled2 (deck B) when a ramp ends.
// Results: 0; -32 before Init or after Close; -43 / -44 for deck A / B without a sound; -45 when
// the incoming sound is shorter than the mixing time; -46 when both decks play.
//
// Chaining: a successful FadeNow arms the fader. While armed, when the playing deck reaches its
// position trigger (SetPositionTrigger) and the other deck holds a sound loaded since it last
// played, the fader cross-fades into it. A sound shorter than the mixing time is not faded in: it
// starts when the playing deck ends. A deck that ends during its own fade-out simply ends there
// (SoundDone as for any end). Whenever an armed deck ends with no cross-fade running, the other
// deck starts at once if it holds such a fresh sound, so the chain never stalls. A StopSound that
// leaves neither deck playing or paused, Close, and a new InitPlayers disarm it.
#include <cstdint>

namespace player {

class Amp3dj;

class FaderObject {
public:
  explicit FaderObject(Amp3dj& control) : amp_(control) {}

  // Flags are not used; the two players must exist and differ (-1, -31).
  int32_t Init(int32_t Flags, int16_t PlayerA, int16_t PlayerB);
  int32_t Close();
  int32_t FadeNow();

  void setFadeTime1(int16_t ms);
  void setFadeTime2(int16_t ms);
  void setFadeTime3(int16_t ms);
  int16_t FadeTime1() const { return int16_t(fadeOutMs_); }
  int16_t FadeTime2() const { return int16_t(fadeInMs_); }
  int16_t FadeTime3() const { return int16_t(mixMs_); }

  bool ready() const { return ready_; }
  bool armed() const { return armed_; }
  bool fading() const { return out_ >= 0 || in_ >= 0; }

  // ---- The control's side ----
  void reset();
  void poll();
  void onTrigger(int16_t player);
  void onNaturalEnd(int16_t player);
  void onStopped(int16_t player);
  void onLoaded(int16_t player);
  void onStarted(int16_t player);

private:
  int deck(int16_t player) const { return player == a_ ? 0 : player == b_ ? 1 : -1; }
  int16_t other(int16_t player) const { return player == a_ ? b_ : a_; }
  bool sounding(int16_t player) const;
  int64_t lengthMs(int16_t player) const;
  void startCrossFade(int16_t out, int16_t in);
  void startPlain(int16_t player);
  void report(int16_t player, bool force);
  void settle(int16_t player);

  Amp3dj& amp_;
  bool ready_ = false, armed_ = false;
  int16_t a_ = 0, b_ = 1;
  int fadeOutMs_ = 10000, fadeInMs_ = 10000, mixMs_ = 10000;
  int16_t out_ = -1, in_ = -1;
  int64_t outStopAt_ = 0;
  bool fresh_[2] = {false, false};
  float lastVolume_[2] = {-1, -1};
  int64_t lastReport_[2] = {0, 0};
};

}  // namespace player
