// Playback of the held sound and the choice of output device.
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/audio/device/Devices.h"
#include "components/soundeditor/StorePlayer.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"

#include <algorithm>

namespace {
// Milliseconds between polls. pollPlayback is what notices the end of a play, so PlaybackDone can
// trail the last sample by about this long.
constexpr int kPollMs = 20;
}

// The queued connection runs the event from the event loop of this object's thread, after the
// current call has returned. A handler that calls back into the control therefore finds its state
// already settled.
void ActiveSoundEditor::post(std::function<void()> event) {
  QMetaObject::invokeMethod(this, std::move(event), Qt::QueuedConnection);
}

// Gives 0 without a sound, 1 while playing, 2 while paused and 3 for a sound at rest. The player
// still counts as playing during a pause, so paused() is asked second.
int ActiveSoundEditor::PlayerStatus() const {
  if (!hasSound()) return 0;
  if (player_ && player_->playing()) return player_->paused() ? 2 : 1;
  return 3;
}

int32_t ActiveSoundEditor::PlaybackPosition() const {
  if (!hasSound() || !player_) return 0;
  return int32_t(std::clamp<int64_t>(player_->position(), 0, info_.frames));
}

int ActiveSoundEditor::PlaySound() { return startPlay(0, -1); }

int ActiveSoundEditor::PlayRange(int32_t begin, int32_t end) { return startPlay(begin, end); }

int ActiveSoundEditor::startPlay(int64_t begin, int64_t end) {
  if (!hasSound()) return fail(soundeditor::ErrNoSound);
  // The store is being replaced by an asynchronous call.
  if (busy_ && !synchronous_) return fail(soundeditor::ErrBusy);
  const int64_t total = info_.frames;
  // The end is settled first because begin is clamped against it. With 1000 frames, (800, 500)
  // becomes (500, 500) and (1200, -1) becomes (1000, 1000); both are empty ranges that still start
  // and end normally.
  end = end < 0 ? total : std::min<int64_t>(end, total);
  begin = std::clamp<int64_t>(begin, 0, std::max<int64_t>(end, 0));
  if (!player_) player_ = std::make_unique<soundeditor::StorePlayer>();
  // outputDevice_ counts the sinks from 0 and is negative for the default, while the player takes
  // 0 as the default and counts from 1. Index 2 is therefore passed as 3.
  if (!player_->play(*store_, begin, end, outputDevice_ < 0 ? 0 : outputDevice_ + 1))
    return fail(soundeditor::ErrBusy);  // the device is taken
  if (!playbackPoll_) {
    playbackPoll_ = new QTimer(this);
    playbackPoll_->setInterval(kPollMs);
    connect(playbackPoll_, &QTimer::timeout, this, &ActiveSoundEditor::pollPlayback);
  }
  playbackPoll_->start();
  post([this] { PlaybackStarted(); });
  return soundeditor::ErrNone;
}

int ActiveSoundEditor::PauseSound() {
  if (PlayerStatus() != 1) return soundeditor::ErrNone;
  player_->pause();
  post([this] { PlaybackPaused(); });
  return soundeditor::ErrNone;
}

int ActiveSoundEditor::ResumeSound() {
  if (PlayerStatus() != 2) return soundeditor::ErrNone;
  player_->resume();
  post([this] { PlaybackStarted(); });
  return soundeditor::ErrNone;
}

int ActiveSoundEditor::StopSound() {
  const int status = PlayerStatus();
  if (status != 1 && status != 2) return soundeditor::ErrNone;
  player_->stop();
  // The play may reach its end between the status check and the stop. Taking the end mark here
  // keeps a later poll from posting PlaybackDone on top of PlaybackStopped.
  player_->takeEnded();
  if (playbackPoll_) playbackPoll_->stop();
  post([this] { PlaybackStopped(); });
  if (analyzer_) analyzer_->Refresh();
  return soundeditor::ErrNone;
}

void ActiveSoundEditor::stopForChange() { StopSound(); }

int ActiveSoundEditor::SeekPlayback(int32_t position, int) {
  if (!hasSound() || !player_) {
    if (!hasSound()) return fail(soundeditor::ErrNoSound);
    player_ = std::make_unique<soundeditor::StorePlayer>();
  }
  player_->seek(std::clamp<int64_t>(position, 0, info_.frames));
  if (analyzer_) analyzer_->Refresh();
  return soundeditor::ErrNone;
}

void ActiveSoundEditor::pollPlayback() {
  if (!player_) return;
  if (analyzer_) analyzer_->Refresh();
  // The sound server went away: the play ends as Stop ends it, and the next one opens a device anew.
  if (player_->device() && player_->device()->lost()) {
    // StopSound has to come before closeDevice, which clears the playing state; in the other order
    // the status would be 3 and no PlaybackStopped would be posted.
    StopSound();
    player_->closeDevice();
    return;
  }
  // Taking the mark also clears it, so one finished play posts one PlaybackDone.
  if (!player_->takeEnded()) return;
  if (playbackPoll_) playbackPoll_->stop();
  post([this] { PlaybackDone(); });
}

audio::OutputDevice* ActiveSoundEditor::playbackDevice() const { return player_ ? player_->device() : nullptr; }

int ActiveSoundEditor::OutputDeviceCount() const { return int(audio::listOutputDevices().size()); }

QString ActiveSoundEditor::OutputDeviceName(int index) const {
  const auto sinks = audio::listOutputDevices();
  if (index < 0 || index >= int(sinks.size())) return {};
  return sinks[size_t(index)].description;
}

int ActiveSoundEditor::SelectOutputDevice(int16_t index) {
  if (index < 0 || index >= OutputDeviceCount()) return fail(soundeditor::ErrInvalidArgument);
  // Only the index is stored. A running play stays on its device, and the next play reopens if the
  // output differs.
  outputDevice_ = index;
  return soundeditor::ErrNone;
}
