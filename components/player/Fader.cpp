/*
 * Cross-fades between two players, called decks here. Init names the decks; FadeNow starts deck A
 * or fades to the silent deck, and arms the fader. While armed, onTrigger fades on to the other
 * deck and onNaturalEnd starts it plainly, but only if it was loaded since its last start. A
 * running fade is kept in out_ and in_ (-1 for none), and poll has to be called regularly to
 * report volumes, stop the outgoing deck and settle both.
 */
#include "components/player/Fader.h"

#include "components/player/Amp3dj.h"
#include "components/player/Amp3djErrors.h"
#include "components/player/Player.h"

#include <algorithm>
#include <cmath>

namespace player {

namespace {
constexpr int64_t kReportEveryFrames = Amp3dj::kMixRate / 20;  // 50 ms of sound
int64_t framesOf(int ms) { return int64_t(std::max(0, ms)) * Amp3dj::kMixRate / 1000; }
}  // namespace

int32_t FaderObject::Init(int32_t Flags, int16_t PlayerA, int16_t PlayerB) {
  amp_.trace("Fader.Init", Flags, PlayerA, PlayerB);
  if (!amp_.player(PlayerA) || !amp_.player(PlayerB)) return amp_.fail(ErrInvalidPlayer);
  if (PlayerA == PlayerB) return amp_.fail(ErrFadeSamePlayer);
  // Reached only with two valid, different players, so a refused Init leaves the earlier pair and
  // its fade alone.
  reset();
  a_ = PlayerA;
  b_ = PlayerB;
  ready_ = true;
  return Ok;
}

int32_t FaderObject::Close() {
  amp_.trace("Fader.Close");
  reset();
  return Ok;
}

void FaderObject::reset() {
  for (int16_t p : {out_, in_})
    if (Player* pl = amp_.player(p)) pl->clearFade();
  ready_ = armed_ = false;
  out_ = in_ = -1;
  // Automatic changes need a load after this point; FadeNow asks only that the deck has a sound.
  fresh_[0] = fresh_[1] = false;
}

void FaderObject::setFadeTime1(int16_t ms) {
  amp_.trace("Fader.FadeTime1", ms);
  // Negative times count as 0 in all three setters. A cross-fade already under way keeps the times
  // it started with.
  fadeOutMs_ = std::max<int>(0, ms);
}
void FaderObject::setFadeTime2(int16_t ms) {
  amp_.trace("Fader.FadeTime2", ms);
  fadeInMs_ = std::max<int>(0, ms);
}
void FaderObject::setFadeTime3(int16_t ms) {
  amp_.trace("Fader.FadeTime3", ms);
  mixMs_ = std::max<int>(0, ms);
}

bool FaderObject::sounding(int16_t player) const {
  const Player* p = amp_.player(player);
  // A paused deck counts as sounding: it can be faded out but is not picked as the next one to
  // start.
  return p && (p->state() == Player::State::Playing || p->state() == Player::State::Paused);
}

int64_t FaderObject::lengthMs(int16_t player) const {
  const Player* p = amp_.player(player);
  return p && p->hasSound() ? p->durationFrames() * 1000 / std::max(1, p->sourceRate()) : 0;
}

int32_t FaderObject::FadeNow() {
  amp_.trace("Fader.FadeNow");
  if (!ready_) return amp_.fail(ErrFaderNotReady);
  if (!amp_.player(a_) || !amp_.player(b_)) return amp_.fail(ErrInvalidPlayer);
  const bool aOn = sounding(a_), bOn = sounding(b_);
  if (aOn && bOn) return amp_.fail(ErrFadeBothPlaying);
  if (!aOn && !bOn) {
    if (!amp_.player(a_)->hasSound()) return amp_.fail(ErrFadeNoPlaylistA);
    startPlain(a_);
    armed_ = true;
    return Ok;
  }
  const int16_t out = aOn ? a_ : b_, in = other(out);
  if (!amp_.player(in)->hasSound()) return amp_.fail(in == a_ ? ErrFadeNoPlaylistA : ErrFadeNoPlaylistB);
  // A song shorter than the mix would be over before the outgoing one is.
  if (lengthMs(in) < mixMs_) return amp_.fail(ErrFadeSongTooShort);
  startCrossFade(out, in);
  armed_ = true;
  return Ok;
}

void FaderObject::startPlain(int16_t player) {
  Player* p = amp_.player(player);
  p->clearFade();
  if (p->play(0, -1, 1) == Ok) amp_.started(player);
}

void FaderObject::startCrossFade(int16_t out, int16_t in) {
  Player* o = amp_.player(out);
  Player* i = amp_.player(in);
  // The fade-out sits at the end of the mix. With a mix of 5000 ms and a fade-out of 2000, the old
  // song holds for 3000 ms, fades for 2000 and is stopped at 5000; a longer fade-out is cut to the
  // mix.
  const int outLength = std::min(fadeOutMs_, mixMs_);
  // Starts from the present fade level, so a deck still fading in does not jump to full volume.
  o->setFade(o->fadeLevel(), 0.0f, framesOf(mixMs_ - outLength), framesOf(outLength));
  outStopAt_ = o->renderedFrames() + framesOf(mixMs_);
  // Set before play, so the new song begins at silence.
  i->setFade(0.0f, 1.0f, 0, framesOf(fadeInMs_));
  out_ = out;
  in_ = in;
  lastReport_[deck(out)] = o->renderedFrames();
  if (i->play(0, -1, 1) == Ok) amp_.started(in);
  lastReport_[deck(in)] = i->renderedFrames();
  report(in, true);
}

// The volume heard, when it moved and at most every 50 ms of that deck's sound.
void FaderObject::report(int16_t player, bool force) {
  Player* p = amp_.player(player);
  const int d = deck(player);
  if (!p || d < 0) return;
  const float volume = float(p->volume()) * p->fadeLevel();
  const int64_t now = p->renderedFrames();
  if (!force && (volume == lastVolume_[d] || now - lastReport_[d] < kReportEveryFrames)) return;
  lastVolume_[d] = volume;
  lastReport_[d] = now;
  amp_.post([c = &amp_, player, volume] { emit c->VolumeChanging(player, volume); });
}

void FaderObject::settle(int16_t player) {
  if (Player* p = amp_.player(player)) p->clearFade();
  // Forgets the reported volume, so the next fade reports even if it begins at the same one.
  lastVolume_[std::max(0, deck(player))] = -1;
  if (player == a_)
    amp_.post([c = &amp_, player] { emit c->VolumeSettled1(player); });
  else
    amp_.post([c = &amp_, player] { emit c->VolumeSettled2(player); });
}

void FaderObject::poll() {
  if (out_ >= 0) {
    Player* o = amp_.player(out_);
    const int16_t out = out_;
    if (!sounding(out)) {  // ended by itself, stopped or reloaded meanwhile
      out_ = -1;
      settle(out);
    } else if (o->renderedFrames() >= outStopAt_) {
      // Cleared before stop(), so that an onStopped for this deck finds no fade to settle a second
      // time.
      out_ = -1;
      o->stop();
      settle(out);
      amp_.post([c = &amp_, out] { emit c->SoundDone(out); });
    } else {
      report(out, false);
    }
  }
  if (in_ >= 0) {
    Player* i = amp_.player(in_);
    const int16_t in = in_;
    // The two sides finish independently: a fade-in longer than the mix goes on after the old deck
    // has stopped.
    if (!sounding(in) || i->fadeFinished()) {
      in_ = -1;
      settle(in);
    } else {
      report(in, false);
    }
  }
}

void FaderObject::onTrigger(int16_t player) {
  if (!ready_ || !armed_ || fading() || deck(player) < 0) return;
  const int16_t next = other(player);
  Player* n = amp_.player(next);
  // The fresh mark keeps a song that has already been started from being played again unasked.
  if (!n || !fresh_[deck(next)] || !n->hasSound() || sounding(next)) return;
  // Too short to fade in: it starts when this one ends (onNaturalEnd).
  if (lengthMs(next) < mixMs_) return;
  startCrossFade(player, next);
}

void FaderObject::onNaturalEnd(int16_t player) {
  if (!ready_ || !armed_ || deck(player) < 0) return;
  const int16_t next = other(player);
  Player* n = amp_.player(next);
  if (n && fresh_[deck(next)] && n->hasSound() && !sounding(next)) startPlain(next);
}

void FaderObject::onStopped(int16_t player) {
  if (deck(player) < 0) return;
  if (player == out_ || player == in_) {
    if (player == out_) out_ = -1;
    if (player == in_) in_ = -1;
    settle(player);
  }
  // With both decks silent the automatic changes end, and FadeNow is needed to begin again.
  if (!sounding(a_) && !sounding(b_)) armed_ = false;
}

void FaderObject::onLoaded(int16_t player) {
  if (deck(player) >= 0) fresh_[deck(player)] = true;
}

void FaderObject::onStarted(int16_t player) {
  if (deck(player) >= 0) fresh_[deck(player)] = false;
}

}  // namespace player
