/*
 * Runs a set of numbered players behind one Qt object: callers get integer result codes, the
 * devices pull mixed sound through Mix::render, and a feeder thread tops up the players.
 * InitPlayers builds the players, outputs and jobs and has to succeed before a player number is
 * valid; shutDown takes them apart in dependency order. Files, playlist items and CD tracks meet
 * in Player::load, after which the same notifications follow. Most notifications wait in queue_
 * until deliverPendingEvents raises them on the control's thread; that poll also handles natural
 * ends, triggers, lost servers and resting outputs. Decodes and tempo detections run on threads
 * with shared cancel flags.
 */
#include "components/player/Amp3dj.h"

#include "components/audio/device/Devices.h"
#include "components/audio/device/OutputDevice.h"
#include "components/cd/CdDrives.h"
#include "components/cd/DiscWatcher.h"
#include "components/cd/TrackReader.h"
#include "components/player/Amp3djErrors.h"
#include "components/player/CdTrackDecoder.h"
#include "components/player/BpmDetect.h"
#include "components/player/DecodeToWav.h"
#include "components/player/Player.h"
#include "components/player/PlaylistFile.h"
#include "components/player/PlaylistProber.h"
#include "components/audio/TimeFormat.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace player {

namespace {

// A natural end or a passed trigger is noticed on a poll, so it can be reported about this much
// late.
constexpr int kEventPollMs = 10;
// The feeder's pause after a pass in which no feed() returned true while some player is still
// producing.
constexpr auto kFeederIdle = std::chrono::milliseconds(2);
constexpr auto kFeederRest = std::chrono::seconds(1);  // a safety net; a starting player wakes it
constexpr int kEventRestMs = 250;                      // the event poll while no player plays
constexpr int kRestAfterMs = 2000;                     // quiet this long: the outputs rest
// The distance Forward and Rewind move until SetPlayerOption gives the player another.
constexpr double kDefaultStepSeconds = 5.0;
// Checked between batches of probe results, so one batch can run past it.
constexpr int kProbeSliceMs = 8;

// The players on one output, mixed into that output's stream.
struct Mix : audio::RenderSource {
  // Borrowed from Impl::players. The list is complete before the device starts and stays unchanged
  // while it runs, so render walks it without a lock.
  std::vector<Player*> players;
  // Copied from the device when it is opened and passed to each renderAdd. It stays true for the
  // life of the output because reopen refuses a device of the other kind.
  bool stepped = false;
  void render(float* out, int frames) noexcept override {
    // The players add to the buffer instead of overwriting it, so it has to start at zero; with no
    // players the result is silence. A frame holds one sample per channel: 480 frames of two
    // channels would clear 960 floats.
    std::memset(out, 0, size_t(frames) * Block::kChannels * sizeof(float));
    for (Player* p : players) p->renderAdd(out, frames, stepped);
  }
};

// Held through a unique_ptr, so the address of mix that the device was given stays the same when
// the vector of outputs grows. mix is destroyed before device, being declared after it, so the
// device has to be stopped first, as shutDown does.
struct Output {
  int number = 0;
  std::unique_ptr<audio::OutputDevice> device;
  Mix mix;
};

// Opens the output's device again (on the server when it answers, silent otherwise) and starts
// it; the old one is kept when nothing opens.
bool reopen(Output& o) {
  auto device = audio::openOutput(o.number, audio::AudioFormat{Amp3dj::kMixRate, Block::kChannels});
  // InitPlayers decides once, from the stepped flags, whether a feeder thread runs. A device of
  // the other kind would no longer fit that decision, so it is refused and the old one stays.
  if (!device || device->isStepped() != o.mix.stepped) return false;
  // The old device stops before the new one starts, so that two devices do not pull the same
  // players at once.
  o.device->stop();
  if (!device->start(&o.mix)) {
    // The new device failed after the old one was stopped, so the old one is given the mix again
    // and remains the output's device.
    o.device->start(&o.mix);
    return false;
  }
  // This destroys the old device, which is stopped by now. The mix itself does not move, so the
  // pointer the new device holds stays good.
  o.device = std::move(device);
  return true;
}

// A silent stand-in for a sound server that was not there when the output was opened.
bool waitingForServer(const Output& o) {
  // With another backend selected a Null device is not standing in for a server, so lookForServer
  // leaves it alone.
  return o.device->kind() == audio::OutputDevice::Kind::Null &&
         audio::currentDeviceSettings().backend == audio::Backend::Pulse;
}

// A background job of one player (a decode or a tempo detection), cancelled by a newer one.
struct Job {
  std::thread thread;
  // Shared with the thread and with the result it queues, so both can still read the flag after
  // the Job has let go of it. Each run gets a flag of its own, which keeps a cancelled run
  // cancelled when the next one starts.
  std::shared_ptr<std::atomic<bool>> cancel;
  // Blocks the caller until the worker has noticed the flag and returned. Afterwards the thread is
  // no longer joinable, which a new start needs: assigning to a joinable std::thread ends the
  // program. With no job running it does nothing.
  void stop() {
    if (cancel) cancel->store(true);
    if (thread.joinable()) thread.join();
    cancel.reset();
  }
  // Destroying a joinable std::thread would end the program too, so clearing the job vectors is
  // enough to cancel and join everything.
  ~Job() { stop(); }
};

// What the control keeps beside each player: its playlist, its step and its bands by frequency.
struct Trigger {
  // The unit in force when the trigger was set; a later change of the position unit does not
  // reinterpret it.
  bool percent = false;
  // A percentage from 0 to 100, or milliseconds from the start.
  int32_t value = 0;
  bool fired = false;
};

// Entry n belongs to player n. InitPlayers fills both vectors together, so a number that player()
// accepts is also a valid index here.
struct PlayerSide {
  Playlist list;
  std::unique_ptr<PlaylistProber> prober;
  uint64_t firstProbe = 0;  // the probe id of the loaded list's first item
  std::vector<PlaylistProber::Job> insertedJobs;  // items inserted to be probed later, gathered
  std::map<int16_t, Trigger> triggers;
  double stepSeconds = kDefaultStepSeconds;
  // Bands are numbered in the order their frequencies were first created, and entries are not
  // removed one by one.
  std::map<int64_t, int> bandAt;      // centre frequency (centi-Hz) -> band
  // Holds gains for frequencies without a band too; they are applied when the band is created.
  std::map<int64_t, double> gainAt;   // centre frequency (centi-Hz) -> gain in dB
  int cdDrive = -1;                   // the drive of the CD track loaded, -1 for none
};

int64_t frequencyKey(float hz) { return std::llround(double(hz) * 100.0); }

// A positive times counts down with each failure, zero means spent, and a negative one is not
// counted down, so it lasts until it is replaced.
struct Injected {
  int32_t code = 0;
  int times = 0;
};
// One map for the whole process, shared by every control in it and used without a lock.
std::map<QString, Injected>& injected() {
  static std::map<QString, Injected> m;
  return m;
}
// The code to fail with when a test injected a failure of `member`; 0 otherwise.
int32_t injectedFailure(const QString& member) {
  auto it = injected().find(member);
  if (it == injected().end() || it->second.times == 0) return 0;
  // With times 2 the next two calls fail and the third goes through; with -1 each call fails.
  if (it->second.times > 0) --it->second.times;
  return it->second.code;
}

}  // namespace

struct Amp3dj::Impl {
  std::vector<std::unique_ptr<Player>> players;
  std::vector<PlayerSide> sides;
  std::vector<std::unique_ptr<Output>> outputs;
  // One Job of each kind per player, indexed by player number. They exist from InitPlayers on,
  // idle until a load or a decode uses them.
  std::vector<std::unique_ptr<Job>> decodes, bpms;
  std::thread feeder;
  std::atomic<bool> running{false};
  // One counter serves all the players' lists. It is raised before use, so ids start at 1 and no
  // two new items get the same one.
  uint64_t lastProbe = 0;
  std::mutex wakeMutex;
  std::condition_variable wakeUp;
  // Guarded by wakeMutex. It remembers a wake that arrives while the feeder is busy with a pass,
  // when a bare notification would be lost.
  bool kicked = false;

  // While a player makes sound the feeder tops its blocks up every few ms; while none does it
  // sleeps until one starts (or the control shuts down), so an idle program costs nothing.
  void runFeeder() {
    while (running.load(std::memory_order_relaxed)) {
      bool any = false, producing = false;
      for (auto& p : players) {
        // The |= is needed: feed() has to run for each player, and a short-circuiting || would
        // skip the players after the first that returned true.
        any |= p->feed();
        producing = producing || p->producing();
      }
      // While some feed() returned true another pass follows without a pause.
      if (any) continue;
      std::unique_lock lock(wakeMutex);
      auto woken = [this] { return kicked || !running.load(std::memory_order_relaxed); };
      // The predicate ends the wait at once if a kick came before it began, and sends a spurious
      // wake-up back to sleep.
      if (producing) wakeUp.wait_for(lock, kFeederIdle, woken);
      else wakeUp.wait_for(lock, kFeederRest, woken);
      // Cleared while the lock is held, so a kick that comes during the next pass is kept for the
      // wait after it.
      kicked = false;
    }
  }
  void wake() {
    {
      // Taking the mutex keeps the change from falling between the feeder's check of the predicate
      // and its going to sleep.
      std::lock_guard lock(wakeMutex);
      kicked = true;
    }
    wakeUp.notify_one();
  }
};

Amp3dj::Amp3dj(QObject* parent) : discinfo::PlayerDiscInfo(parent), d_(std::make_unique<Impl>()) {
  // The display objects get a lookup by number instead of a pointer, so they can reach the players
  // that a later InitPlayers creates. A number without a player gives null.
  auto lookup = [this](int n) -> MeterTap* {
    Player* p = player(n);
    return p ? &p->tap() : nullptr;
  };
  vu_ = std::make_unique<DisplayObject>(DisplayObject::Kind::VuMeter, lookup);
  spectrum_ = std::make_unique<DisplayObject>(DisplayObject::Kind::Spectrum, lookup);
  waveform_ = std::make_unique<DisplayObject>(DisplayObject::Kind::Waveform, lookup);
  spectrum_->setTrace([this](const QString& call) {
    // trace_ is tested at the time of the call, so it may be set or cleared after construction.
    if (trace_) trace_(QStringLiteral("Spectrum.") + call);
  });
  fader_ = std::make_unique<FaderObject>(*this);
  tagReader_ = std::make_unique<TagReaderObject>([this](int16_t n) {
    Player* p = player(n);
    return p && p->hasSound() ? p->path() : QString();
  });
  events_.setInterval(kEventPollMs);
  connect(&events_, &QTimer::timeout, this, &Amp3dj::deliverPendingEvents);
}

// The watcher and the displays go first because their callbacks reach into this object and its
// players; only then are the players taken down.
Amp3dj::~Amp3dj() {
  watcher_.reset();
  vu_.reset();
  spectrum_.reset();
  waveform_.reset();
  shutDown();
}

// Runs from the destructor, at the start of InitPlayers and after a failed InitPlayers, so it has
// to cope with nothing built and with a half-built set. The order matters: whatever uses the
// players stops before they are destroyed.
void Amp3dj::shutDown() {
  events_.stop();
  // Destroying the jobs cancels and joins their threads. A result already queued finds its cancel
  // flag set and is dropped.
  d_->decodes.clear();
  d_->bpms.clear();
  // After this no device should be rendering from the raw Player pointers in the mixes.
  for (auto& o : d_->outputs) o->device->stop();
  d_->running = false;
  // Comes after running is cleared: by taking the mutex it makes the feeder see the change now
  // instead of sleeping out its rest of up to a second.
  d_->wake();
  if (d_->feeder.joinable()) d_->feeder.join();
  d_->outputs.clear();
  d_->players.clear();
  d_->sides.clear();
  // Notifications about the old players are dropped. A flush still scheduled just finds the queue
  // empty or filled with newer events.
  queue_.clear();
  if (fader_) fader_->reset();
}

// Replaces an earlier setting for the same name. The name has to match what the member passes to
// injectedFailure; InitPlayers, CloseSound and SetTempo ask there.
void Amp3dj::injectFailure(const QString& member, int32_t code, int times) { injected()[member] = Injected{code, times}; }

// Holds for all players, and for positions passed in, positions returned and triggers set from now
// on.
void Amp3dj::setPositionUnit(int16_t unit) {
  trace("PositionUnit", unit);
  unit_ = unit;
}

// Needs no sound loaded, and loading another sound keeps the triggers. An id already in use for
// this player is refused, not replaced.
int32_t Amp3dj::SetPositionTrigger(int16_t Player, int16_t Id, int32_t Position) {
  trace("SetPositionTrigger", Player, Id, Position);
  if (!player(Player)) return fail(ErrInvalidPlayer);
  // Milliseconds have no upper limit here: a mark beyond the end is accepted and simply is not
  // reached.
  if (Position < 0 || (unit_ == UnitPercent && Position > 100)) return fail(ErrOutOfRange);
  auto& triggers = d_->sides[size_t(Player)].triggers;
  if (triggers.count(Id)) return fail(ErrTriggerExists);
  triggers[Id] = Trigger{unit_ == UnitPercent, Position, false};
  return Ok;
}

// A trigger fires once as the playing sound passes it; going back before it re-arms it.
void Amp3dj::checkTriggers() {
  for (size_t n = 0; n < d_->players.size(); ++n) {
    auto& triggers = d_->sides[n].triggers;
    if (triggers.empty()) continue;
    const Player& p = *d_->players[n];
    // A negative position counts as zero, so that a trigger at 0 is not taken for one still ahead.
    const int64_t at = p.hasSound() ? std::max<int64_t>(0, p.positionFrames()) : 0;
    for (auto& [id, t] : triggers) {
      // Marks are worked out anew on each poll from the loaded sound. At 44100 Hz, 1500 ms becomes
      // frame 66150; 25 percent of 441000 frames becomes 110250.
      const int64_t mark = t.percent ? p.durationFrames() * t.value / 100 : int64_t(t.value) * p.sourceRate() / 1000;
      // This comes before the state test, so a seek back re-arms the trigger even while the player
      // is paused or stopped.
      if (!p.hasSound() || at < mark) {
        t.fired = false;
        continue;
      }
      // A mark passed by seeking while paused stays unfired and fires on the first poll after
      // playing resumes. The test compares positions, so a seek beyond the mark during play fires
      // it as well.
      if (t.fired || p.state() != Player::State::Playing) continue;
      t.fired = true;
      // The fader learns which player it was, but not which trigger id.
      fader_->onTrigger(int16_t(n));
    }
  }
}

// Common end of the play calls and of a real resume. The fader is told at once, while SoundPlaying
// waits in the queue.
void Amp3dj::started(int16_t n) {
  post([this, n] { emit SoundPlaying(n); });
  fader_->onStarted(n);
}


// Const so that the getters can record an error too; it returns the code so that callers can fail
// in one statement.
int32_t Amp3dj::fail(int32_t code) const {
  lastError_ = code;
  return code;
}

// The bounds check that the other members rely on before they index sides, decodes or bpms. After
// shutDown every number gives null.
Player* Amp3dj::player(int n) const {
  return n >= 0 && n < int(d_->players.size()) ? d_->players[size_t(n)].get() : nullptr;
}

audio::OutputDevice* Amp3dj::outputDevice(int output) const {
  for (auto& o : d_->outputs)
    if (o->number == output) return o->device.get();
  return nullptr;
}

// Returns the number of players, or 0 with the reason in lastError_. The old set is taken down
// before the arguments are checked, so a failed call leaves no players at all.
int16_t Amp3dj::InitPlayers(int16_t Players, QWidget*, int16_t Output0, int16_t Output1, int16_t Output2,
                            int16_t Output3) {
  trace("InitPlayers", Players, Output0, Output1, Output2, Output3);
  shutDown();
  if (const int32_t code = injectedFailure(QStringLiteral("InitPlayers"))) {
    fail(code);
    return 0;
  }
  if (Players < 1 || Players > kMaxPlayers) {
    fail(ErrOutOfRange);
    return 0;
  }
  const int16_t outs[4] = {Output0, Output1, Output2, Output3};
  for (int i = 0; i < Players; ++i) {
    // Only the first four players have an output of their own to name; later ones use Output0.
    // With six players on outputs 0, 1, 0, 1, players 0, 2, 4 and 5 share the mix of output 0.
    const int number = i < 4 ? outs[i] : Output0;
    auto it = std::find_if(d_->outputs.begin(), d_->outputs.end(), [&](auto& o) { return o->number == number; });
    if (it == d_->outputs.end()) {
      int error = 0;
      auto out = std::make_unique<Output>();
      out->number = number;
      out->device = audio::openOutput(number, audio::AudioFormat{kMixRate, Block::kChannels}, &error);
      if (!out->device) {
        shutDown();
        fail(ErrInvalidSoundCard);
        return 0;
      }
      out->mix.stepped = out->device->isStepped();
      d_->outputs.push_back(std::move(out));
      it = d_->outputs.end() - 1;
    }
    d_->players.push_back(std::make_unique<Player>(kMixRate));
    // The callback can arrive on a thread other than the control's, hence the thread test: a
    // QTimer may be changed only from its own thread.
    d_->players.back()->setOnProducing([this] {
      d_->wake();
      // A start on the UI thread brings the event poll back to its pace at once; resting outputs
      // wake as soon as the call that started the player has returned.
      if (QThread::currentThread() == thread() && events_.interval() != kEventPollMs) events_.setInterval(kEventPollMs);
      // Reopening and waking devices is queued to the control's thread, whichever thread reported
      // the start.
      QMetaObject::invokeMethod(this, [this] {
        lookForServer();
        restOutputs(false);
      }, Qt::QueuedConnection);
    });
    d_->sides.emplace_back();
    d_->sides.back().prober = std::make_unique<PlaylistProber>(this, [this, i] { takeProbes(int16_t(i), false); });
    (*it)->mix.players.push_back(d_->players.back().get());
  }
  for (int i = 0; i < Players; ++i) {
    d_->decodes.push_back(std::make_unique<Job>());
    d_->bpms.push_back(std::make_unique<Job>());
  }
  // Devices start after all the mixes are filled, because from here on render may walk them at any
  // moment.
  for (auto& o : d_->outputs) {
    if (!o->device->start(&o->mix)) {
      shutDown();
      fail(ErrInvalidSoundCard);
      return 0;
    }
  }
  // The feeder serves real-time outputs. If all outputs are stepped no thread is started, and
  // renderAdd learns of it through its stepped argument.
  const bool anyRealTime = std::any_of(d_->outputs.begin(), d_->outputs.end(), [](auto& o) { return !o->mix.stepped; });
  if (anyRealTime) {
    d_->running = true;
    // The thread walks the players vector without a lock, so the vector must not change until
    // shutDown has joined it.
    d_->feeder = std::thread([this] { d_->runFeeder(); });
  }
  outputsResting_ = false;
  // An invalid timer makes the next poll start the quiet time afresh.
  quietSince_.invalidate();
  events_.start();
  lastError_ = Ok;
  return Players;
}

int32_t Amp3dj::GetOutputDeviceCount() const {
  trace("GetOutputDeviceCount");
  return audio::outputDeviceCount();
}

int32_t Amp3dj::PreparePlayer(int16_t Player) {
  trace("PreparePlayer", Player);
  return player(Player) ? Ok : fail(ErrInvalidPlayer);
}

// Accepts every option and has no effect.
int32_t Amp3dj::SetGlobalOption(int32_t) { return Ok; }

int32_t Amp3dj::SetPlayerOption(int16_t Player, double Value) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  // Written as a negated comparison so that NaN is refused as well.
  if (!(Value > 0)) return fail(ErrOutOfRange);
  d_->sides[size_t(Player)].stepSeconds = Value;
  return Ok;
}

// ---------------------------------------------------------------------------------------------
// Units

int64_t Amp3dj::toFrames(const Player& p, int64_t value) const {
  // Multiplies in 64 bits before dividing, to keep the precision: 50 percent of 441000 frames is
  // 220500, and 2000 ms at 44100 Hz is 88200.
  if (unit_ == UnitPercent) return value * p.durationFrames() / 100;
  return value * p.sourceRate() / 1000;
}

int32_t Amp3dj::fromFrames(const Player& p, int64_t frames) const {
  if (unit_ == UnitPercent) {
    const int64_t d = p.durationFrames();
    // Rounds down, so 110000 of 441000 frames is 24 percent. A sound without a known length
    // reports 0 instead of dividing by zero.
    return d > 0 ? int32_t(std::clamp<int64_t>(frames * 100 / d, 0, 100)) : 0;
  }
  const int rate = std::max(1, p.sourceRate());
  // Capped because the result is 32 bits wide: the limit is reached after almost 25 days of sound.
  return int32_t(std::min<int64_t>(frames * 1000 / rate, INT32_MAX));
}

// ---------------------------------------------------------------------------------------------
// Loading and transport

int32_t Amp3dj::LoadSound(int16_t Player, const QString& Path) {
  if (trace_) trace_(QStringLiteral("LoadSound(%1, %2)").arg(Player).arg(Path));
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  // Both jobs belong to the sound being replaced. Stopping them first keeps a late BpmAvailable or
  // DecodeDone from being raised for the new one.
  d_->decodes[size_t(Player)]->stop();
  d_->bpms[size_t(Player)]->stop();
  const int r = p->load(Path);
  // Any code other than the format error reaches the caller as ErrInvalidFile.
  if (r != Ok) return fail(r == ErrInvalidSoundFormat ? r : ErrInvalidFile);
  // The sound is no longer an item of the list, so its end does not move the list on, and
  // PlayListNext begins at item 0.
  d_->sides[size_t(Player)].list.current = -1;
  d_->sides[size_t(Player)].cdDrive = -1;
  fader_->onLoaded(Player);
  raiseLoaded(Player, 0);
  startBackgroundBpm(Player, Path);
  return Ok;
}

// Needs a valid player number with its sound already loaded. SoundLoaded is queued ahead of
// DurationAvailable, which is left out when the length comes to zero.
void Amp3dj::raiseLoaded(int16_t n, int index) {
  post([this, n, index] { emit SoundLoaded(n, index); });
  const Player* p = player(n);
  const int64_t ms = p->sourceRate() > 0 ? p->durationFrames() * 1000 / p->sourceRate() : 0;
  if (ms > 0) {
    // Rounds to the nearest second: 2499 ms gives 2, 2500 ms gives 3, and 400 ms gives 0.
    const int seconds = int((ms + 500) / 1000);
    post([this, n, seconds] { emit DurationAvailable(n, seconds); });
  }
}

int32_t Amp3dj::CloseSound(int16_t Player) {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (const int32_t code = injectedFailure(QStringLiteral("CloseSound"))) return fail(code);
  d_->decodes[size_t(Player)]->stop();
  d_->bpms[size_t(Player)]->stop();
  d_->sides[size_t(Player)].cdDrive = -1;
  return p->close();
}

// The caller must have stopped the previous job, as LoadSound and playItem do, because assigning
// to a running thread would end the program.
void Amp3dj::startBackgroundBpm(int n, const QString& path) {
  Job& job = *d_->bpms[size_t(n)];
  job.cancel = std::make_shared<std::atomic<bool>>(false);
  job.thread = std::thread([this, n, path, cancel = job.cancel] {
    const float bpm = detectBpm(path, *cancel);
    if (cancel->load()) return;
    // The signal is raised on the control's thread. The flag is read again there, since another
    // load can cancel the job between the queueing and the delivery.
    QMetaObject::invokeMethod(
        this, [this, n, bpm, cancel] { if (!cancel->load()) emit BpmAvailable(short(n), bpm); }, Qt::QueuedConnection);
  });
}

int32_t Amp3dj::PlaySound(int16_t Player) {
  trace("PlaySound", Player);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  // From where a stop or seek left it; from the start after a natural end.
  const int64_t from = p->state() == Player::State::Stopped ? std::max<int64_t>(0, p->positionFrames()) : 0;
  const int r = p->play(from, -1, 1);
  if (r != Ok) return fail(r);
  started(Player);
  return Ok;
}

int32_t Amp3dj::PlaySoundRange(int16_t Player, int32_t From, int32_t To) {
  return PlaySoundRangeLoop(Player, From, To, 1);
}

int32_t Amp3dj::PlaySoundRangeLoop(int16_t Player, int32_t From, int32_t To, int32_t Loops) {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  if (From < 0) return fail(ErrOutOfRange);
  // Both ends are converted with the unit in force now. To is not checked here; whatever it
  // converts to goes on to Player::play.
  const int r = p->play(toFrames(*p, From), toFrames(*p, To), Loops);
  if (r != Ok) return fail(r);
  started(Player);
  return Ok;
}

int32_t Amp3dj::PlaySoundLoop(int16_t Player) {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  const int r = p->play(0, -1, -1);
  if (r != Ok) return fail(r);
  started(Player);
  return Ok;
}

int32_t Amp3dj::PauseSound(int16_t Player) {
  trace("PauseSound", Player);
  auto* p = player(Player);
  return p ? p->pause() : fail(ErrInvalidPlayer);
}

int32_t Amp3dj::ResumeSound(int16_t Player) {
  trace("ResumeSound", Player);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  // Read before resume() changes it. Resuming a player that is not paused returns Ok but raises no
  // SoundPlaying.
  const bool paused = p->state() == Player::State::Paused;
  p->resume();
  if (paused) started(Player);
  return Ok;
}

int32_t Amp3dj::StopSound(int16_t Player) {
  trace("StopSound", Player);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  // Nothing to stop is not an error, and no SoundStopped is raised for it. With a sound loaded the
  // event comes even if the player was already stopped.
  if (!p->hasSound()) return Ok;
  p->stop();
  fader_->onStopped(Player);
  post([this, Player] { emit SoundStopped(Player); });
  return Ok;
}

int32_t Amp3dj::SeekSound(int16_t Player, int32_t Position) {
  trace("SeekSound", Player, Position);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  if (Position < 0 || (unit_ == UnitPercent && Position > 100)) return fail(ErrOutOfRange);
  const int r = p->seek(toFrames(*p, Position));
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::Forward(int16_t Player) {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  // The step in frames of the source: 5 seconds at 44100 Hz is 220500.
  const int64_t step = int64_t(d_->sides[size_t(Player)].stepSeconds * p->sourceRate());
  const int64_t to = std::min(p->positionFrames() + step, std::max<int64_t>(0, p->durationFrames()));
  const int r = p->seek(to);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::Rewind(int16_t Player) {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  const int64_t step = int64_t(d_->sides[size_t(Player)].stepSeconds * p->sourceRate());
  // Stops at the start: from 3 seconds in, a step of 5 leads to 0.
  const int r = p->seek(std::max<int64_t>(0, p->positionFrames() - step));
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::GetPosition(int16_t Player) const {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  return fromFrames(*p, p->positionFrames());
}

int32_t Amp3dj::GetPositionFloat(int16_t Player, double& Position, int32_t) const {
  // Set before the checks, so that Position has a defined value on failure too.
  Position = 0;
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  const double frames = double(std::max<int64_t>(0, p->positionFrames()));
  if (unit_ == UnitPercent) {
    const int64_t d = p->durationFrames();
    Position = d > 0 ? std::clamp(frames * 100.0 / double(d), 0.0, 100.0) : 0.0;
  } else {
    // Keeps the fraction that GetPosition cuts off: frame 100 at 44100 Hz is about 2.27 ms here
    // and 2 there.
    Position = frames * 1000.0 / std::max(1, p->sourceRate());
  }
  return Ok;
}

QString Amp3dj::GetPositionSeparated(int16_t Player, int16_t ShowHours, int16_t ShowMinutes,
                                     const QString& Separator, const QString& FractionSeparator,
                                     int16_t Precision, int16_t) const {
  auto* p = player(Player);
  // Without a player or a sound the text shows time zero and no error is recorded. The position
  // unit plays no part in it.
  const int64_t frames = p && p->hasSound() ? p->positionFrames() : 0;
  const int64_t ms = p ? frames * 1000 / std::max(1, p->sourceRate()) : 0;
  return audio::formatTimeSeparated(ms, ShowHours != 0, ShowMinutes != 0, Separator, FractionSeparator, Precision);
}

QString Amp3dj::GetPositionString(int16_t Player, int16_t ShowHours, int16_t ShowFraction) const {
  auto* p = player(Player);
  const int64_t frames = p && p->hasSound() ? p->positionFrames() : 0;
  const int64_t ms = p ? frames * 1000 / std::max(1, p->sourceRate()) : 0;
  return audio::formatTimeSeparated(ms, ShowHours != 0, true, QStringLiteral(":"), QStringLiteral("."), ShowFraction ? 3 : 0);
}

int32_t Amp3dj::GetDuration(int16_t Player) const {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  return fromFrames(*p, p->durationFrames());
}

namespace {
int64_t durationMs(const Player* p) {
  return p && p->hasSound() ? p->durationFrames() * 1000 / std::max(1, p->sourceRate()) : 0;
}
}  // namespace

QString Amp3dj::GetDurationString(int16_t Player) const { return audio::formatDuration(durationMs(player(Player))); }

QString Amp3dj::GetDurationFormatted(int16_t Player) const { return audio::formatTime(durationMs(player(Player)), 0, 1); }

QString Amp3dj::FormatTime(int16_t, int32_t Milliseconds, int16_t ShowHours, int16_t ShowMilliseconds) const {
  return audio::formatTime(Milliseconds, ShowHours, ShowMilliseconds);
}

QString Amp3dj::FormatTimeSeparated(int32_t Milliseconds, int16_t ShowHours, int16_t ShowMinutes,
                                    const QString& Separator, const QString& FractionSeparator,
                                    int16_t Precision) const {
  return audio::formatTimeSeparated(Milliseconds, ShowHours != 0, ShowMinutes != 0, Separator, FractionSeparator, Precision);
}

int16_t Amp3dj::GetPlayerStatus(int16_t Player) const {
  auto* p = player(Player);
  if (!p) return int16_t(fail(ErrInvalidPlayer));
  switch (p->state()) {
    case Player::State::Empty: return 0;
    case Player::State::Playing: return 1;
    case Player::State::Paused: return 2;
    // Any state but the three above, Stopped among them, is reported as 3.
    default: return 3;
  }
}

// ---------------------------------------------------------------------------------------------
// Sound shaping

int32_t Amp3dj::SetVolume(int16_t Player, int16_t Volume) {
  trace("SetVolume", Player, Volume);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  const int r = p->setVolume(Volume);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::SetVolumeFloat(int16_t Player, float Volume, int32_t) {
  trace("SetVolumeFloat", Player, Volume);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  return result(p->setVolume(double(Volume)));
}

int32_t Amp3dj::GetVolume(int16_t Player) const {
  auto* p = player(Player);
  return p ? p->volume() : fail(ErrInvalidPlayer);
}

int32_t Amp3dj::EqualizerBandCreate(int16_t Player, int16_t Band, int32_t CentreHz, int16_t Bandwidth, int32_t Flag) {
  trace("EqualizerBandCreate", Player, Band, CentreHz, Bandwidth, Flag);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  const int r = p->createBand(Band, CentreHz, Bandwidth);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::EqualizerBandSetGain(int16_t Player, int16_t Band, double Gain) {
  trace("EqualizerBandSetGain", Player, Band, Gain);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  const int r = p->setBandGain(Band, Gain);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::EqualizerBandCreateAtFrequency(int16_t Player, float CentreHz, float Bandwidth, float) {
  trace("EqualizerBandCreateAtFrequency", Player, CentreHz, Bandwidth);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  PlayerSide& side = d_->sides[size_t(Player)];
  const int64_t key = frequencyKey(CentreHz);
  auto it = side.bandAt.find(key);
  // A known frequency reuses its band. A new one gets the current size of the map as its number: 0
  // for the first, 1 for the second.
  const int band = it != side.bandAt.end() ? it->second : int(side.bandAt.size());
  if (band >= dsp::Equalizer::kMaxBands) return fail(ErrEqualizerBand);
  const int r = p->createBand(band, CentreHz, Bandwidth > 0 ? Bandwidth : 12.0);
  if (r != Ok) return fail(r);
  // Entered only after the band was created, so that a failed attempt does not use up a number.
  side.bandAt[key] = band;
  auto gain = side.gainAt.find(key);
  return gain == side.gainAt.end() ? Ok : result(p->setBandGain(band, gain->second));
}

// The gain is remembered even when no band has this frequency yet, and
// EqualizerBandCreateAtFrequency applies it later; the two calls may come in either order.
int32_t Amp3dj::EqualizerBandSetGainAtFrequency(int16_t Player, float CentreHz, float Gain) {
  trace("EqualizerBandSetGainAtFrequency", Player, CentreHz, Gain);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  // NaN needs the isfinite test, because comparing it with 60 is false.
  if (!std::isfinite(Gain) || std::abs(Gain) > 60) return fail(ErrOutOfRange);
  PlayerSide& side = d_->sides[size_t(Player)];
  const int64_t key = frequencyKey(CentreHz);
  side.gainAt[key] = Gain;
  auto it = side.bandAt.find(key);
  return it == side.bandAt.end() ? Ok : result(p->setBandGain(it->second, Gain));
}

int32_t Amp3dj::SetTempo(int16_t Player, double Percent) {
  trace("SetTempo", Player, Percent);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (const int32_t code = injectedFailure(QStringLiteral("SetTempo"))) return fail(code);
  const int r = p->setTempo(Percent);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::SetPitch(int16_t Player, double Percent) {
  trace("SetPitch", Player, Percent);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  const int r = p->setPitch(Percent);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::SetPlaybackRate(int16_t Player, double Percent) {
  trace("SetPlaybackRate", Player, Percent);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  const int r = p->setRate(Percent);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::DmoEffectEnable(int16_t Player, int16_t Effect, int16_t OnOff) {
  trace("DmoEffectEnable", Player, Effect, OnOff);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  const int r = p->enableEffect(Effect, OnOff != 0);
  return r == Ok ? r : fail(r);
}

int32_t Amp3dj::DmoEffectIsEnabled(int16_t Player, int16_t Effect) const {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  return p->effectEnabled(Effect) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Decoding

int32_t Amp3dj::DecodeToWav(int16_t Player, const QString& WavPath, int32_t From, int32_t To) {
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  if (!p->hasSound()) return fail(ErrNoSoundLoaded);
  if (WavPath.isEmpty() || From < 0) return fail(ErrOutOfRange);
  Job& job = *d_->decodes[size_t(Player)];
  // A player has one decode at a time: a new request cancels the running one and waits for it, and
  // the cancelled one raises neither DecodeDone nor DecodeFailed.
  job.stop();
  job.cancel = std::make_shared<std::atomic<bool>>(false);
  // The thread decodes from the path and does not touch the Player, whose position and playback go
  // on undisturbed.
  const QString source = p->path();
  job.thread = std::thread([this, Player, source, WavPath, From, To, cancel = job.cancel] {
    const int r = decodeToWav(source, WavPath, From, To, *cancel);
    if (cancel->load()) return;
    QMetaObject::invokeMethod(
        this,
        [this, Player, WavPath, r, cancel] {
          if (cancel->load()) return;
          if (r == Ok)
            emit DecodeDone(Player, WavPath);
          else
            emit DecodeFailed(Player, r);
        },
        Qt::QueuedConnection);
  });
  // Ok means that the decode was started; its outcome arrives as DecodeDone or DecodeFailed.
  return Ok;
}

// ---------------------------------------------------------------------------------------------
// Events

// ---------------------------------------------------------------------------------------------
// Playlists

int32_t Amp3dj::PlayListSetOption(int16_t Player, int32_t Option) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  // Only -1 turns continuous play on; any other option turns it off.
  d_->sides[size_t(Player)].list.continuous = Option == -1;
  return Ok;
}

int32_t Amp3dj::PlayListGetCount(int16_t Player) const {
  return player(Player) ? d_->sides[size_t(Player)].list.count() : fail(ErrInvalidPlayer);
}

QString Amp3dj::PlayListGetItemString(int16_t Player, int16_t Index, int32_t Field) const {
  return player(Player) ? d_->sides[size_t(Player)].list.field(Index, Field) : QString();
}

// Probes the file within the call, so the caller waits for it; PlayListInsertItemLater returns
// with a provisional title instead. A Position equal to the count appends.
int32_t Amp3dj::PlayListInsertItem(int16_t Player, const QString& Path, int16_t Position) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  Playlist& list = d_->sides[size_t(Player)].list;
  if (list.count() >= Playlist::kMaxItems) return fail(ErrOutOfRange);
  if (Position < 0 || Position > list.count()) return fail(ErrInvalidDestinationPosition);
  if (Path.trimmed().isEmpty()) return fail(ErrInvalidFile);
  return result(list.insert(probePlaylistItem(QFileInfo(Path).absoluteFilePath()), Position));
}

int32_t Amp3dj::PlayListInsertItemLater(int16_t Player, const QString& Path, int16_t Position) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  PlayerSide& side = d_->sides[size_t(Player)];
  if (side.list.count() >= Playlist::kMaxItems) return fail(ErrOutOfRange);
  if (Position < 0 || Position > side.list.count()) return fail(ErrInvalidDestinationPosition);
  if (Path.trimmed().isEmpty()) return fail(ErrInvalidFile);
  PlaylistItem item;
  item.path = QFileInfo(Path).absoluteFilePath();
  item.title = QFileInfo(item.path).completeBaseName();
  item.probeId = ++d_->lastProbe;
  // Made before the item is moved into the list, since it needs the item's path.
  PlaylistProber::Job job{item.probeId, item.path, {}, -1};
  if (const int r = side.list.insert(std::move(item), Position); r != Ok) return fail(r);
  // The first job after a hand-over schedules startInsertedProbes and the following ones just join
  // the vector: 200 inserts in one pass lead to one add().
  side.insertedJobs.push_back(std::move(job));
  // The inserts of one pass (a folder's files) go to the prober together.
  if (side.insertedJobs.size() == 1)
    QMetaObject::invokeMethod(this, [this, Player] { startInsertedProbes(Player); }, Qt::QueuedConnection);
  return Ok;
}

void Amp3dj::startInsertedProbes(int16_t n) {
  // The call was queued, and InitPlayers may have left fewer players by the time it runs.
  if (!player(n)) return;
  PlayerSide& side = d_->sides[size_t(n)];
  // Leaves the vector empty, so that the next insert schedules a hand-over again. If takeProbes
  // took the jobs earlier, an empty batch is added.
  side.prober->add(std::exchange(side.insertedJobs, {}));
}

int32_t Amp3dj::PlayListRemoveItem(int16_t Player, int16_t Index) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  return result(d_->sides[size_t(Player)].list.remove(Index));
}

int32_t Amp3dj::PlayListMoveItem(int16_t Player, int16_t From, int16_t To) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  return result(d_->sides[size_t(Player)].list.move(From, To));
}

int32_t Amp3dj::PlayListLoad(int16_t Player, const QString& Path, int32_t) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  std::vector<PlaylistEntry> entries;
  // Read in full before the list is touched, so a file that cannot be read leaves the old list and
  // its probes as they were.
  const int r = readPlaylistFile(Path, &entries);
  if (r != Ok) return fail(r);
  // The rows come at once with what the list says; the files' own fields follow from the
  // probes (PlayListItemChanged), so that a long list never holds up the caller.
  PlayerSide& side = d_->sides[size_t(Player)];
  std::vector<PlaylistItem> items;
  std::vector<PlaylistProber::Job> jobs;
  items.reserve(entries.size());
  jobs.reserve(entries.size());
  // The loop below hands out consecutive ids from here, so an id minus firstProbe is the row the
  // item had when the list was loaded.
  side.firstProbe = d_->lastProbe + 1;
  for (PlaylistEntry& e : entries) {
    PlaylistItem item;
    item.path = e.path;
    item.title = e.title.trimmed();
    if (item.title.isEmpty()) item.title = QFileInfo(e.path).completeBaseName();
    item.durationMs = e.durationMs;
    item.probeId = ++d_->lastProbe;
    // Moves the path and title out of the entry, so it has to come after the item has taken its
    // copies.
    jobs.push_back({item.probeId, std::move(e.path), std::move(e.title), e.durationMs});
    items.push_back(std::move(item));
  }
  side.list.replace(std::move(items));
  // Jobs gathered for the old list are dropped, as their items are gone.
  side.insertedJobs.clear();
  side.prober->start(std::move(jobs));
  return Ok;
}

int32_t Amp3dj::PlayListGetWaitingCount(int16_t Player) const {
  return player(Player) ? d_->sides[size_t(Player)].list.waitingCount() : fail(ErrInvalidPlayer);
}

// Hands the probes' results to their items, for a few milliseconds at a time so that the window
// goes on answering; the rest comes after the events that wait meanwhile. `all`: until every
// item has its fields.
void Amp3dj::takeProbes(int16_t n, bool all) {
  if (!player(n)) return;
  PlayerSide& side = d_->sides[size_t(n)];
  // Inserts of the current pass may not have reached the prober yet; they have to be handed over
  // before finish().
  if (all) startInsertedProbes(n);
  if (all && side.list.waitingCount() > 0) side.prober->finish();
  QElapsedTimer slice;
  slice.start();
  constexpr size_t kBatch = 64;
  for (;;) {
    std::vector<PlaylistProber::Result> results = side.prober->take(kBatch);
    for (PlaylistProber::Result& r : results) {
      // The second argument is the row at loading time: with firstProbe 101, id 105 points to row
      // 4. Inserts, moves and removals since then can make the real row differ, so the returned
      // index is the one to use.
      const int index = side.list.findProbe(r.id, int(r.id - side.firstProbe));
      if (index < 0) continue;  // removed meanwhile
      side.list.setProbed(index, std::move(r.item));
      if (!all) emit PlayListItemChanged(n, index);
    }
    // A batch that is not full means nothing more is ready now. The prober's callback calls again
    // for later results.
    if (results.size() < kBatch) return;
    if (!all && slice.elapsed() >= kProbeSliceMs) break;
  }
  // Reached when the time slice is used up with results possibly left; queueing the rest lets
  // other events in between.
  QMetaObject::invokeMethod(this, [this, n] { takeProbes(n, false); }, Qt::QueuedConnection);
}

int32_t Amp3dj::PlayListSave(int16_t Player, const QString& Path, int32_t Format) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  // The file gets the files' own fields, as the rows will show them.
  takeProbes(Player, true);
  return result(writePlaylistFile(Path, d_->sides[size_t(Player)].list.items(), Format));
}

int32_t Amp3dj::playItem(int16_t n, int index) {
  Playlist& list = d_->sides[size_t(n)].list;
  if (!list.valid(index)) return fail(ErrInvalidSourcePosition);
  Player* p = player(n);
  d_->decodes[size_t(n)]->stop();
  d_->bpms[size_t(n)]->stop();
  const QString path = list.at(index).path;
  const int r = p->load(path);
  if (r != Ok) return fail(r == ErrInvalidSoundFormat ? r : ErrInvalidFile);
  // Set after the load succeeded, so an item that cannot be loaded leaves the old position in the
  // list.
  list.current = index;
  d_->sides[size_t(n)].cdDrive = -1;
  fader_->onLoaded(n);
  raiseLoaded(n, index);
  startBackgroundBpm(n, path);
  const int played = p->play(0, -1, 1);
  if (played != Ok) return fail(played);
  started(n);
  return Ok;
}

int32_t Amp3dj::PlayListPlayItem(int16_t Player, int16_t Index) {
  if (!player(Player)) return fail(ErrInvalidPlayer);
  return playItem(Player, Index);
}

int32_t Amp3dj::PlayListNext(int16_t Player) { return playNextPlayable(Player, +1); }

int32_t Amp3dj::PlayListPrevious(int16_t Player) { return playNextPlayable(Player, -1); }

// As continuous play does, an item that cannot be played is passed over; when none in that
// direction plays, the first refusal is the result (-9 when there is no item at all).
int32_t Amp3dj::playNextPlayable(int16_t n, int step) {
  if (!player(n)) return fail(ErrInvalidPlayer);
  const Playlist& list = d_->sides[size_t(n)].list;
  // With no current item both directions begin at item 0.
  const int from = list.current < 0 ? 0 : list.current + step;
  if (!list.valid(from)) return fail(ErrInvalidSourcePosition);
  int32_t first = Ok;
  // Goes by its own index, because playItem moves list.current as soon as an item has loaded, even
  // if it then refuses to play. From item 2 going forward with item 3 unplayable, item 4 is tried
  // next.
  for (int i = from; list.valid(i); i += step) {
    const int32_t r = playItem(n, i);
    if (r == Ok) return Ok;
    if (first == Ok) first = r;
  }
  return fail(first);
}

// ---------------------------------------------------------------------------------------------
// CD tracks

static_assert(int(cd::NotReady) == ErrCdDriveNotReady && int(cd::InvalidTrack) == ErrInvalidCdTrack &&
              int(cd::NoAudioTrack) == ErrNoAudioTrack && int(cd::DriveBusy) == ErrCdDriveBusy);

// The first call also sets up the disc watcher, so CdDriveStateChanged is not raised before it.
int16_t Amp3dj::CdGetDriveCount() {
  auto& drives = cd::CdDrives::instance();
  drives.rescan();
  const int n = drives.count();
  // What is in the drives now is the starting point: only what changes later is reported.
  discStates_.assign(size_t(n), 0);
  for (int d = 0; d < n; ++d) discStates_[size_t(d)] = drives.discState(d);
  if (!watcher_) {
    watcher_ = std::make_unique<cd::DiscWatcher>();
    connect(watcher_.get(), &cd::DiscWatcher::stateChanged, this, [this](int drive, int state) {
      if (drive < 0) return;
      // A drive that was not there at the count starts at -1, so its first real state is reported
      // as a change.
      if (size_t(drive) >= discStates_.size()) discStates_.resize(size_t(drive) + 1, -1);
      // Stores the new state and compares it with the old one in one step, so a repeated state
      // raises nothing.
      if (std::exchange(discStates_[size_t(drive)], state) == state) return;
      emit CdDriveStateChanged(short(drive), state);
    });
  } else {
    watcher_->poke();
  }
  return int16_t(n);
}

QString Amp3dj::CdGetDriveLetter(int16_t Drive) {
  const QChar letter = cd::CdDrives::instance().letter(Drive);
  return letter.isNull() ? QString() : QString(letter);
}

QString Amp3dj::CdGetDriveName(int16_t Drive) { return cd::CdDrives::instance().name(Drive); }

int16_t Amp3dj::CdGetTrackCount(int16_t Drive) {
  const int n = cd::CdDrives::instance().trackCount(Drive);
  // A negative count is an error code of the CD layer and is recorded as such.
  return int16_t(n < 0 ? fail(n) : n);
}

int32_t Amp3dj::CdGetTrackLength(int16_t Drive, int16_t Track) {
  // Rounds to the nearest second, so 245.5 becomes 246.
  return int32_t(std::lround(cd::CdDrives::instance().trackSeconds(Drive, Track)));
}

QString Amp3dj::CdGetTrackName(int16_t Drive, int16_t Track) {
  cd::Toc toc;
  // Track numbers start at 1. A drive without a cached table of contents, or a number out of
  // range, gives an empty string.
  if (cd::CdDrives::instance().cachedToc(Drive, toc) != cd::Ok || Track < 1 || Track > toc.audio.size()) return {};
  const QString title = toc.audio[Track - 1].title;
  // A track without a title gets its number in two digits, so track 7 becomes Track 07.
  return title.isEmpty() ? QStringLiteral("Track %1").arg(int(Track), 2, 10, QChar('0')) : title;
}

int32_t Amp3dj::CdSetDoor(int16_t Drive, int16_t Close) {
  trace("CdSetDoor", Drive, Close);
  const int r = cd::CdDrives::instance().door(Drive, Close == 0 ? 0 : 1);
  // Asks the watcher to look again whether or not the door call succeeded.
  if (watcher_) watcher_->poke();
  return result(r);
}

int32_t Amp3dj::CdLoadTrack(int16_t Player, int16_t Drive, int16_t Track) {
  trace("CdLoadTrack", Player, Drive, Track);
  auto* p = player(Player);
  if (!p) return fail(ErrInvalidPlayer);
  PlayerSide& side = d_->sides[size_t(Player)];
  // The player's own reader of this drive would make the drive look busy.
  if (side.cdDrive == Drive) CloseSound(Player);
  int error = 0;
  std::unique_ptr<cd::TrackReader> reader = cd::TrackReader::open(Drive, Track, &error);
  if (!reader) return fail(error);  // the CD layer's codes are ours
  // Done after the reader has opened, so a drive that refuses leaves the jobs of another loaded
  // sound running.
  d_->decodes[size_t(Player)]->stop();
  d_->bpms[size_t(Player)]->stop();
  // A CD track has no file path, and no tempo detection is started for it because detectBpm works
  // from a path.
  const int r = p->load(std::make_unique<CdTrackDecoder>(std::move(reader)), QString());
  if (r != Ok) return fail(r);
  side.cdDrive = Drive;
  side.list.current = -1;
  fader_->onLoaded(Player);
  raiseLoaded(Player, 0);
  return Ok;
}

// ---------------------------------------------------------------------------------------------
// Events

void Amp3dj::post(std::function<void()> event) {
  queue_.push_back(std::move(event));
  // One flush serves all events posted before it runs. Neither the flag nor the queue is locked,
  // so post has to be called on the control's thread; the job threads queue their results to it
  // instead.
  if (flushPosted_) return;
  flushPosted_ = true;
  QMetaObject::invokeMethod(this, &Amp3dj::deliverPendingEvents, Qt::QueuedConnection);
}

// In continuous play the next item that loads starts; after the last, the end is reported.
void Amp3dj::onNaturalEnd(int16_t n) {
  const Playlist& list = d_->sides[size_t(n)].list;
  // A current of -1 means that the sound was loaded directly, so the list does not take over at
  // its end.
  if (list.continuous && list.current >= 0) {
    for (int next = list.current + 1; next < list.count(); ++next)
      if (playItem(n, next) == Ok) return;
  }
  // Reached when no further item started. When one did, neither the fader's onNaturalEnd nor
  // SoundDone reports the end of the item before it.
  fader_->onNaturalEnd(n);
  post([this, n] { emit SoundDone(n); });
}

void Amp3dj::restOutputs(bool resting) {
  // Devices are told only of a change. Code that replaces a device therefore resets
  // outputsResting_ itself, or the new device would miss the next rest.
  if (resting == outputsResting_) return;
  outputsResting_ = resting;
  for (auto& o : d_->outputs) o->device->setResting(resting);
}

// A server that went away leaves its players stopped as StopSound stops them (a window shows
// them stopped, not frozen mid-sound) and their output silent until the server is back.
void Amp3dj::recoverLostOutputs() {
  for (auto& o : d_->outputs) {
    if (!o->device->lost()) continue;
    for (size_t i = 0; i < d_->players.size(); ++i) {
      Player* p = d_->players[i].get();
      // StopSound takes a player number while the mix holds pointers, so each player is looked up
      // in the lost output's mix.
      const bool here = std::find(o->mix.players.begin(), o->mix.players.end(), p) != o->mix.players.end();
      if (here && (p->state() == Player::State::Playing || p->state() == Player::State::Paused))
        StopSound(int16_t(i));
    }
    // If this fails the old device stays, and the next poll tries again for as long as it reports
    // itself lost.
    reopen(*o);
    outputsResting_ = false;
  }
}

// A player starts: an output standing in for an absent server goes back to the server if it
// answers now.
void Amp3dj::lookForServer() {
  for (auto& o : d_->outputs)
    if (waitingForServer(*o) && reopen(*o)) outputsResting_ = false;
}

void Amp3dj::deliverPendingEvents() {
  // Cleared first, so that an event posted during this run can schedule a flush of its own.
  flushPosted_ = false;
  recoverLostOutputs();
  bool producing = false;
  for (size_t i = 0; i < d_->players.size(); ++i) {
    // Before the test for producing, because in continuous play this may start the next item, and
    // the poll then keeps its quick pace across the change.
    if (d_->players[i]->takeEnded()) onNaturalEnd(int16_t(i));
    producing = producing || d_->players[i]->producing() || d_->players[i]->state() == Player::State::Playing;
  }
  // Nothing plays: the poll slows down until a player starts (which speeds it up again), and
  // after a while the outputs rest.
  const int pace = producing ? kEventPollMs : kEventRestMs;
  // Setting the interval of a running QTimer restarts it, so it is touched only when the pace
  // really changes.
  if (events_.isActive() && events_.interval() != pace) events_.setInterval(pace);
  // Restarted on each poll while something plays, so that elapsed() measures the quiet since then.
  if (producing || !quietSince_.isValid()) quietSince_.start();
  if (producing) restOutputs(false);
  else if (quietSince_.elapsed() >= kRestAfterMs) restOutputs(true);
  fader_->poll();
  checkTriggers();
  // A handler may call the control again: what that queues is raised after it, in order.
  while (!queue_.empty()) {
    auto event = std::move(queue_.front());
    // Removed before it is run, so that a handler that leads back here does not raise the same
    // event twice, and one that clears the queue does not destroy the function being executed.
    queue_.pop_front();
    event();
  }
}

}  // namespace player
