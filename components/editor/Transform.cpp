/*
 * Applies audio effects to a range of a sample store by rewriting that range through
 * SampleStore::replace(). An effect member wraps its work in a job and gives it to perform(),
 * which supplies the target; the job limits it to what the document holds and returns early when
 * nothing is left. The processor path, the stretch path and the peak scan read through Ahead,
 * whose helper threads must end before replace() changes the store. EditorTransform overrides
 * perform() to run the same jobs as long calls of the editor and to set the selection after a
 * change of length.
 */
#include "components/editor/Transform.h"

#include "components/editor/AudioEditor2.h"

#include "components/dsp/Biquad.h"
#include "components/dsp/ChannelMix.h"
#include "components/dsp/Dynamics.h"
#include "components/dsp/Echo.h"
#include "components/dsp/Equalizer.h"
#include "components/dsp/Gain.h"
#include "components/dsp/Modulation.h"
#include "components/dsp/Noise.h"
#include "components/dsp/Quiet.h"
#include "components/dsp/Reverb.h"
#include "components/dsp/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace editor {

namespace {

constexpr int64_t kChunk = audio::SampleStore::kBlockFrames;

// The selection clamped to the document, with the channels that exist.
struct Span {
  audio::SampleStore* store = nullptr;
  int64_t start = 0, frames = 0;
  int channels = 0, rate = 0;
  audio::ChannelMask mask = 0;
  audio::ProgressFn progress;
  int64_t end() const { return start + frames; }
};

// The start is clamped first, so that the length can be limited to what remains after it: start
// 900 with 500 frames in a document of 1000 gives 100 frames. A missing or empty store leaves
// s.store null, which nothingToDo() tests before anything else.
Span spanOf(const TransformTarget& t) {
  Span s;
  if (!t.store || t.store->frames() <= 0) return s;
  s.store = t.store;
  s.channels = t.store->channels();
  s.rate = t.store->sampleRate();
  s.start = std::clamp<int64_t>(t.start, 0, t.store->frames());
  s.frames = std::clamp<int64_t>(t.frames, 0, t.store->frames() - s.start);
  // Bits for channels the document lacks are dropped here; if no bit is left the mask is 0 and the
  // edit is skipped.
  s.mask = t.channels & t.store->allChannelsMask();
  s.progress = t.progress;
  return s;
}

bool nothingToDo(const Span& s) { return !s.store || s.frames <= 0 || s.mask == 0; }

// Meant to run before std::clamp or std::min, since NaN fails every comparison and std::clamp
// would hand it through. Infinity also becomes the fallback, not the nearest limit.
double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Chunks made on a thread of their own a few steps ahead of the caller (reading the store,
// running SoundTouch), so that the caller's thread only processes and stores them. Chunks come
// in the order made, each exactly as `make` left it.
class Ahead {
public:
  // make(buffer, maxFrames) fills up to maxFrames frames and returns how many; 0 ends the run.
  using Make = std::function<int64_t(float*, int64_t)>;
  Ahead(int channels, Make make) : make_(std::move(make)) {
    // The slots get their full size before the thread starts, because run() writes into them
    // without the lock and without growing them.
    for (auto& b : slots_) b.samples.resize(size_t(kChunk) * size_t(std::max(channels, 1)));
    thread_ = std::thread([this] { run(); });
  }
  ~Ahead() { stop(); }
  // Ends the thread (at once when it waits, else once its chunk is made); no chunk after it.
  void stop() {
    // Makes a second call harmless: handOn() stops the run at its end and the destructor calls
    // stop() again.
    if (!thread_.joinable()) return;
    {
      // The flag is set under the lock so that run() cannot miss it between testing its condition
      // and going to sleep.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;

  // The next chunk (valid until the following call); 0 frames at the end of the run.
  int64_t next(const float*& samples) {
    std::unique_lock lock(mutex_);
    // The previous chunk is given back only now, which is what keeps its pointer valid between
    // calls. Until then its slot counts as occupied and the thread does not refill it.
    if (holding_) {
      holding_ = false;
      ++taken_;
      changed_.notify_all();
    }
    // stop() does not end this wait, only a made chunk does. The end chunk is not counted as
    // taken, so a call after the end still finds made_ above taken_ and returns 0.
    changed_.wait(lock, [&] { return made_ > taken_; });
    const Slot& slot = slots_[size_t(taken_ % kSlots)];
    if (slot.frames <= 0) return 0;  // the end stays in its slot for any later call
    holding_ = true;
    samples = slot.samples.data();
    return slot.frames;
  }

private:
  static constexpr int kSlots = 3;
  struct Slot {
    std::vector<float> samples;
    int64_t frames = 0;
  };
  void run() {
    for (;;) {
      int64_t index;
      {
        std::unique_lock lock(mutex_);
        // made_ - taken_ counts the waiting chunks and the one the caller holds. At 3 the thread
        // must wait: with taken_ at 4 and made_ at 7, the next index 7 falls on slot 1, the same
        // slot as chunk 4, which may still be in use.
        changed_.wait(lock, [&] { return stop_ || made_ - taken_ < kSlots; });
        if (stop_) return;
        index = made_;
      }
      Slot& slot = slots_[size_t(index % kSlots)];
      // Runs without the lock so that the caller can take earlier chunks meanwhile. The caller
      // does not look at this slot until made_ is raised under the lock, so samples and frames
      // must both be complete before that. A negative count is treated as the end.
      slot.frames = std::max<int64_t>(make_(slot.samples.data(), kChunk), 0);
      {
        std::lock_guard lock(mutex_);
        ++made_;
      }
      changed_.notify_all();
      // The end is counted and announced before the thread leaves; returning earlier would leave a
      // caller waiting in next().
      if (slot.frames == 0) return;
    }
  }
  Make make_;
  Slot slots_[kSlots];
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t made_ = 0, taken_ = 0;  // chunks made; chunks the caller is done with
  bool holding_ = false, stop_ = false;
  std::thread thread_;
};

// The store's frames [start, end) read ahead in chunks of kChunk.
Ahead::Make reading(const audio::SampleStore& store, int64_t start, int64_t end) {
  // The position lives in the returned function and moves on with each call, so one thread must
  // make the calls in order. The store is held by reference and must outlive the run. A range of
  // two and a half chunks comes as two full chunks, a half one and then 0.
  return [&store, pos = start, end](float* out, int64_t maxFrames) mutable -> int64_t {
    const int64_t n = std::min(maxFrames, end - pos);
    if (n <= 0) return 0;
    store.read(pos, n, out);
    pos += n;
    return n;
  };
}

// A source for SampleStore::replace() that hands on the chunks of `ahead`, with `use` run on
// each piece (in place) as it is handed on. At the end of the run it stops `ahead` and
// `upstream` (the reader feeding it) before replace() changes the document they read.
template <typename Use>
audio::SourceFn handOn(Ahead& ahead, int channels, Use use, Ahead* upstream = nullptr) {
  // `at` and `left` carry the rest of a chunk over to the next call: a chunk of 1000 frames asked
  // for 600 at a time is handed on as 600 and then 400.
  return [&ahead, channels, use, upstream, at = (const float*)nullptr, left = int64_t(0)](
             float* out, int64_t maxFrames) mutable -> int64_t {
    if (left == 0) left = ahead.next(at);
    const int64_t n = std::min(maxFrames, left);
    if (n <= 0) {
      // The order matters: the thread of `ahead` may be waiting in upstream->next(), and that wait
      // ends only if the upstream thread is still running to make a chunk.
      ahead.stop();
      if (upstream) upstream->stop();
      return 0;
    }
    std::memcpy(out, at, size_t(n) * size_t(channels) * sizeof(float));
    at += n * channels;
    left -= n;
    // Works on the copy in `out`, in pieces whose size the caller of the source sets. A processor
    // therefore has to carry its state from one call to the next.
    use(out, n);
    return n;
  };
}

// Runs a processor over the selection; what it writes is held inside full scale.
int runProcessor(const Span& s, dsp::Processor& p) {
  return processRange(*s.store, s.start, s.frames, s.mask, p, s.progress);
}

// Reports the first half of a two-pass job while it scans, the second while it writes.
audio::ProgressFn secondHalf(const audio::ProgressFn& progress) {
  // An empty function stays empty, so the later tests of whether progress is wanted still work.
  // Otherwise 0 becomes 50, 40 becomes 70 and 99 becomes 99, leaving 100 for the real end.
  if (!progress) return {};
  return [progress](int p) { progress(p >= 100 ? 100 : 50 + p / 2); };
}

// Largest absolute sample per channel over the selection.
std::vector<double> channelPeaks(const Span& s) {
  std::vector<double> peaks(size_t(s.channels), 0.0);
  Ahead ahead(s.channels, reading(*s.store, s.start, s.end()));
  const float* buf = nullptr;
  for (int64_t pos = s.start, n; (n = ahead.next(buf)) > 0; pos += n) {
    for (int c = 0; c < s.channels; ++c)
      peaks[size_t(c)] = std::max(peaks[size_t(c)], dsp::peakOf(buf, n, s.channels, c));
    // pos is still the start of the chunk just scanned, so the figure begins at 0 and stays at 48
    // or less, below the 50 at which secondHalf() takes over.
    if (s.progress) s.progress(int(49 * (pos - s.start) / std::max<int64_t>(s.frames, 1)));
  }
  return peaks;
}

// Channels from 32 on count as not enabled, which also keeps the shift below 32.
bool inMask(audio::ChannelMask mask, int c) { return c < 32 && ((mask >> c) & 1u); }

// Gains per channel, applied in place.
class ChannelGains final : public dsp::Processor {
public:
  explicit ChannelGains(std::vector<double> g) : g_(std::move(g)) {}
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* x, int64_t frames) override {
    // For stereo, g holds left, right, left, right, so i % 4 finds the right gain in the tail too.
    // Five stereo frames are 10 samples: 8 go through the block loop and 2 through the tail. Three
    // channels do not fit a pattern of four and take the general loop below.
    if (channels_ > 0 && 4 % channels_ == 0) {  // 1, 2 or 4 channels: the gains repeat every four samples
      float g[4];
      for (int k = 0; k < 4; ++k) g[k] = float(g_[size_t(k % channels_)]);
      const int64_t n = frames * channels_, whole = n / 4 * 4;
      for (int64_t i = 0; i < whole; i += 4)
        for (int k = 0; k < 4; ++k) x[i + k] *= g[k];
      for (int64_t i = whole; i < n; ++i) x[i] *= g[i % 4];
      return;
    }
    for (int64_t i = 0; i < frames; ++i)
      for (int c = 0; c < channels_; ++c) x[i * channels_ + c] *= float(g_[size_t(c)]);
  }
  void reset() override {}

private:
  std::vector<double> g_;
  int channels_ = 0;
};

// Quiet frames at the front or back of the selection, read in chunks from that end.
int64_t quietFrames(const Span& s, float threshold, bool front) {
  std::vector<float> buf(size_t(kChunk * s.channels));
  int64_t quiet = 0;
  while (quiet < s.frames) {
    int64_t n = std::min(kChunk, s.frames - quiet);
    // From the back, the chunk ends where the quiet part counted so far begins: with the end at
    // 1000, 300 quiet frames found and n = 300, reading starts at 400.
    int64_t from = front ? s.start + quiet : s.end() - quiet - n;
    s.store->read(from, n, buf.data());
    int64_t run = dsp::quietRun(buf.data(), n, s.channels, threshold, front, s.mask);
    quiet += run;
    // Sound was met inside this chunk, so the run ends here. A selection that is quiet throughout
    // leaves through the loop condition and returns its full length.
    if (run < n) break;
  }
  return quiet;
}

int removeFrames(const Span& s, int64_t start, int64_t frames) {
  return s.store->replace(
      start, frames, [](float*, int64_t) -> int64_t { return 0; }, audio::kAllChannels, 0, s.progress);
}

// Streams the selection through SoundTouch and puts the result in its place.
int stretch(const Span& s, double tempo, double pitch, double rate) {
  dsp::TimeStretch ts;
  ts.prepare(s.rate, s.channels);
  ts.setTempo(tempo);
  ts.setPitch(pitch);
  ts.setRate(rate);
  // Read back from ts after setting, not taken from the arguments. A change of pitch passes 1 for
  // tempo and rate and so compares equal exactly. The result also decides below whether the edit
  // may keep to the enabled channels or must take them all.
  const bool sameLength = ts.tempo() * ts.rate() == 1.0;
  const int64_t expected = sameLength ? s.frames : ts.outputLength(s.frames);
  const int ch = s.channels;
  if (s.store->busy()) return audio::Busy;  // before any thread reads it
  // Three threads: one reads, one runs SoundTouch, the caller's saturates and stores.
  Ahead input(ch, reading(*s.store, s.start, s.end()));
  // made, finished and ts are used by the output thread alone once it has started, so they need no
  // lock. They must be declared before `output`, whose thread may use them at once.
  int64_t made = 0;
  bool finished = false;
  // Declared after `input` and therefore destroyed first: its thread calls input.next() and has to
  // be joined while `input` still exists.
  Ahead output(ch, [&](float* out, int64_t maxFrames) -> int64_t {
    // Limits the run to exactly `expected` frames, the length announced to replace(). Surplus from
    // SoundTouch is not fetched, and a shortfall is filled up below.
    int64_t want = std::min(maxFrames, expected - made);
    if (want <= 0) return 0;
    // Feeds chunks until enough output is ready or the input has ended. finish() is called once,
    // at that end, and `finished` keeps the loop from asking for input again.
    while (ts.ready() < want && !finished) {
      const float* in = nullptr;
      if (int64_t n = input.next(in); n > 0) {
        ts.put(in, n);
      } else {
        ts.finish();
        finished = true;
      }
    }
    int64_t got = ts.receive(out, want);
    if (got < want) {  // what SoundTouch keeps back at the very end: silence
      std::fill(out + got * ch, out + want * ch, 0.f);
      got = want;
    }
    made += got;
    return got;
  });
  audio::SourceFn source =
      handOn(output, ch, [ch](float* out, int64_t n) { dsp::saturate(out, n * ch); }, &input);
  return s.store->replace(s.start, s.frames, source, sameLength ? s.mask : audio::kAllChannels, expected,
                          s.progress);
}

// The frequency comes from the call's ratio when the sample rate is known.
dsp::FilterShape passShape(dsp::FilterKind kind, double steep) {
  dsp::FilterShape f;
  f.kind = kind;
  f.q = dsp::qFromSteep(steep);
  return f;
}

}  // namespace

int processRange(audio::SampleStore& store, int64_t start, int64_t frames, audio::ChannelMask mask,
                 dsp::Processor& p, const audio::ProgressFn& progress) {
  const int ch = store.channels();
  p.prepare(store.sampleRate(), ch);
  if (store.busy()) return audio::Busy;  // before any thread reads it
  // Clamped here as well, because this function can be called directly with a range that did not
  // pass through spanOf().
  start = std::clamp<int64_t>(start, 0, store.frames());
  frames = std::clamp<int64_t>(frames, 0, store.frames() - start);
  // The next chunks are read while this one is processed and stored.
  Ahead ahead(ch, reading(store, start, start + frames));
  // The processor sees all channels, interleaved, and may change each of them in the copy; the
  // mask goes to replace() to confine the edit. Saturation comes after process(), since a gain or
  // filter can push samples past full scale.
  return store.replace(start, frames, handOn(ahead, ch, [&](float* x, int64_t n) {
                         p.process(x, n);
                         dsp::saturate(x, n * ch);
                       }),
                       mask, frames, progress);
}

TransformActions::TransformActions(TargetFn target, ChangedFn changed)
    : target_(std::move(target)), changed_(std::move(changed)) {}

// The target is asked for at each call, so edits follow the present selection. A job with nothing
// to do returns Ok with `edited` still false, and changed_ is then not called.
int TransformActions::perform(const Job& job) {
  TransformResult r;
  int rc = job(target_(), r);
  if (rc == audio::Ok && r.edited && changed_) changed_(r);
  return rc;
}

namespace {

// The common ending of a same-length edit: what changed, when it worked.
int sameLength(int rc, const Span& s, TransformResult& out) {
  // On failure `out` keeps its defaults, so `edited` stays false and the edit is not reported as a
  // change.
  if (rc == audio::Ok) out = {s.start, s.frames, false, true};
  return rc;
}

// A same-length edit over the selection by the processor that `make` builds.
template <typename Make>
int withProcessor(TransformActions& self, Make&& make) {
  // The processor is built inside the job, once the span is known: Fade needs its length. Each
  // call gets a new one, so no state is left from an earlier edit.
  return self.perform([&](const TransformTarget& t, TransformResult& out) {
    Span s = spanOf(t);
    if (nothingToDo(s)) return int(audio::Ok);
    auto p = make(s);
    return sameLength(runProcessor(s, p), s, out);
  });
}

}  // namespace

int TransformActions::Amplify(double percent) {
  return withProcessor(*this, [&](const Span&) { return dsp::Amplify(percent); });
}

int TransformActions::Normalize(double percent, bool allChannelsTogether) {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    Span s = spanOf(t);
    if (nothingToDo(s)) return int(audio::Ok);
    // A first pass over the selection finds the peaks, and a second applies the gains. With
    // percent 100 and peaks of 0.5 and 0.25, one common gain is 2 for both channels, while
    // separate gains are 2 and 4.
    std::vector<double> peaks = channelPeaks(s);
    double together = 0;
    // All channels were measured, but a loud disabled channel must not hold down the common gain
    // of the enabled ones.
    for (int c = 0; c < s.channels; ++c)
      if (inMask(s.mask, c)) together = std::max(together, peaks[size_t(c)]);
    std::vector<double> gains(peaks.size());
    for (size_t c = 0; c < peaks.size(); ++c)
      gains[c] = dsp::normalizeFactor(allChannelsTogether ? together : peaks[c], percent);
    ChannelGains g(gains);
    Span writing = s;
    writing.progress = secondHalf(s.progress);
    return sameLength(runProcessor(writing, g), s, out);
  });
}

int TransformActions::Fade(double startPercent, double endPercent) {
  return withProcessor(*this, [&](const Span& s) { return dsp::Fade(startPercent, endPercent, s.frames); });
}

int TransformActions::Silence() {
  return withProcessor(*this, [](const Span&) { return dsp::Silence(); });
}

int TransformActions::Invert() {
  return withProcessor(*this, [](const Span&) { return dsp::Invert(); });
}

int TransformActions::InsertSilence(double milliseconds) {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    // Tests the target itself and not a Span, because an insertion needs no selection;
    // nothingToDo() would refuse an empty one.
    if (!t.store || t.store->frames() <= 0) return int(audio::Ok);
    const int ch = t.store->channels();
    // Held to one day; NaN and infinity become 0 and insert nothing. 250 ms at 44100 Hz gives
    // 11025 frames, and a time that rounds to 0 frames leaves the document alone.
    double ms = std::clamp(finite(milliseconds, 0), 0.0, 24 * 3600e3);
    int64_t total = std::llround(ms * t.store->sampleRate() / 1000);
    if (total <= 0) return int(audio::Ok);
    int64_t at = std::clamp<int64_t>(t.cursor, 0, t.store->frames());
    int64_t made = 0;
    int rc = t.store->replace(
        at, 0,
        [&](float* buf, int64_t maxFrames) -> int64_t {
          int64_t n = std::min(maxFrames, total - made);
          std::fill(buf, buf + n * ch, 0.f);
          made += n;
          return n;
        },
        audio::kAllChannels, total, t.progress);
    if (rc == audio::Ok) out = {at, total, true, true, true};
    return rc;
  });
}

int TransformActions::Reverse() {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    Span s = spanOf(t);
    if (nothingToDo(s)) return int(audio::Ok);
    const int ch = s.channels;
    // Walks backwards from the end while the output runs forwards. Ten frames in blocks of four
    // are read as 6-9, 2-5 and 0-1, and each block is turned round frame by frame so that the
    // channels inside a frame keep their order. This relies on read() still giving the old sound
    // while replace() collects the new.
    int64_t pos = s.end();
    std::vector<float> tmp;
    int rc = s.store->replace(
        s.start, s.frames,
        [&](float* buf, int64_t maxFrames) -> int64_t {
          int64_t n = std::min(maxFrames, pos - s.start);
          if (n <= 0) return 0;
          tmp.resize(size_t(n * ch));
          s.store->read(pos - n, n, tmp.data());
          for (int64_t i = 0; i < n; ++i) std::copy_n(tmp.data() + (n - 1 - i) * ch, ch, buf + i * ch);
          pos -= n;
          return n;
        },
        s.mask, s.frames, s.progress);
    return sameLength(rc, s, out);
  });
}

int TransformActions::TrimSilence(double thresholdDb, double percentOfSilence, int front) {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    Span s = spanOf(t);
    if (nothingToDo(s)) return int(audio::Ok);
    // A threshold above 0 dB is held at 0, full scale; -20 dB corresponds to an amplitude of 0.1.
    float threshold = float(dsp::dbToLinear(std::min(finite(thresholdDb, -20), 0.0)));
    bool fromFront = front != 0;
    int64_t quiet = quietFrames(s, threshold, fromFront);
    double share = std::clamp(finite(percentOfSilence, 100), 0.0, 100.0) / 100;
    // With 1000 quiet frames and 50 percent, 500 are cut from the outer edge. A share that rounds
    // to 0 leaves everything as it was.
    int64_t cut = std::llround(double(quiet) * share);
    if (cut <= 0) return int(audio::Ok);
    int rc = removeFrames(s, fromFront ? s.start : s.end() - cut, cut);
    // The start is the same for both ends, since a cut at the front moves the remaining sound down
    // to s.start. Start 100 with 1000 frames and a cut of 300 leaves 100 and 700 either way.
    if (rc == audio::Ok) out = {s.start, s.frames - cut, true, true};
    return rc;
  });
}

int TransformActions::AddNoise(double levelDb, int kind) {
  return withProcessor(*this, [&](const Span&) {
    // Any kind other than 2 gives Gaussian noise, not just 1.
    return dsp::AddNoise(levelDb, kind == 2 ? dsp::NoiseKind::White : dsp::NoiseKind::Gaussian);
  });
}

int TransformActions::MixStereoChannels(double ll, double lr, double rl, double rr) {
  return withProcessor(*this, [&](const Span&) { return dsp::ChannelMix(ll, lr, rl, rr); });
}

namespace {
// 120 becomes 1.2, and NaN or infinity becomes 1, no change. Zero and negative values pass through
// and are turned away in stretchJob().
double ratioOf(double percent) { return finite(percent, 100) / 100; }
}  // namespace

namespace {

// Tempo and rate change the length of every channel; pitch keeps it.
int stretchJob(const TransformTarget& t, TransformResult& out, double tempo, double pitch, double rate) {
  Span s = spanOf(t);
  // A ratio of zero or below counts as nothing to do and returns Ok without an edit. Written as
  // !(x > 0), the test catches NaN as well.
  if (nothingToDo(s) || !(tempo > 0) || !(pitch > 0) || !(rate > 0)) return audio::Ok;
  int64_t before = s.store->frames();
  int rc = stretch(s, tempo, pitch, rate);
  if (rc != audio::Ok) return rc;
  // Taken from how far the document's length really moved: a selection of 1000 in a document that
  // went from 5000 to 4500 frames now covers 500.
  int64_t now = s.frames + (s.store->frames() - before);
  out = {s.start, now, now != s.frames, true};
  return rc;
}

}  // namespace

int TransformActions::ChangeTempo(double percent) {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    return stretchJob(t, out, ratioOf(percent), 1, 1);
  });
}

int TransformActions::ChangeRate(double percent) {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    return stretchJob(t, out, 1, 1, ratioOf(percent));
  });
}

int TransformActions::ChangePitch(double percent) {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    return stretchJob(t, out, 1, ratioOf(percent), 1);
  });
}

int TransformActions::Chorus(double delayRate, double mixDepth, double feedbackGain, double sweepDepth,
                             double sweepRate, int waveform) {
  return withProcessor(*this, [&](const Span&) {
    return dsp::ModulatedDelay(dsp::chorusSettings(delayRate, mixDepth, feedbackGain, sweepDepth, sweepRate, waveform));
  });
}

int TransformActions::Flanger(double delayRate, double mixDepth, double feedbackGain, double sweepDepth,
                              double sweepRate, int waveform) {
  return withProcessor(*this, [&](const Span&) {
    return dsp::ModulatedDelay(dsp::flangerSettings(delayRate, mixDepth, feedbackGain, sweepDepth, sweepRate, waveform));
  });
}

int TransformActions::Vibrato(double depthPercent, double frequencyHz, int waveform) {
  return withProcessor(*this, [&](const Span&) {
    return dsp::ModulatedDelay(dsp::vibratoSettings(depthPercent, frequencyHz, waveform));
  });
}

int TransformActions::Delay(double delayMs, double mixDepth, double feedbackGain) {
  return withProcessor(*this, [&](const Span&) {
    return dsp::Echo(dsp::Echo::fromDelayDialog(delayMs, mixDepth, feedbackGain));
  });
}

int TransformActions::Reverb(double delayTime, double depthPercent, double gainPercent, double echoRatePercent,
                             double dampingHz, int lines) {
  return withProcessor(*this, [&](const Span&) {
    return dsp::Reverb(
        dsp::reverbSettings(delayTime, depthPercent, gainPercent, echoRatePercent, dampingHz, lines));
  });
}

int TransformActions::Compressor(double thresholdDb, double ratePercent, double rmsMs) {
  return withProcessor(*this, [&](const Span&) {
    return dsp::Dynamics(dsp::Dynamics::Mode::Compress, thresholdDb, ratePercent, rmsMs);
  });
}

int TransformActions::Expander(double thresholdDb, double ratePercent, double rmsMs) {
  return withProcessor(*this, [&](const Span&) {
    return dsp::Dynamics(dsp::Dynamics::Mode::Expand, thresholdDb, ratePercent, rmsMs);
  });
}

namespace {

int filterWith(TransformActions& self, double ratio, dsp::FilterShape shape) {
  return self.perform([&](const TransformTarget& t, TransformResult& out) {
    Span s = spanOf(t);
    if (nothingToDo(s)) return int(audio::Ok);
    // The frequency can be worked out only here, where the target's sample rate is known; `shape`
    // is this function's own copy, so filling it in does not touch the caller's.
    shape.frequencyHz = dsp::frequencyFromRatio(ratio, s.rate);
    // Unlike an empty selection, a ratio that yields no positive frequency is an error. An empty
    // selection is tested first and returns Ok whatever the ratio.
    if (!(shape.frequencyHz > 0)) return int(audio::BadArgument);
    dsp::Biquad b(shape);
    return sameLength(runProcessor(s, b), s, out);
  });
}

dsp::FilterShape shelfShape(dsp::FilterKind kind, double gainDb, double slopePercent) {
  dsp::FilterShape f;
  f.kind = kind;
  f.gainDb = std::clamp(finite(gainDb, 0), -120.0, 120.0);
  f.slope = finite(slopePercent, 100) / 100;
  return f;
}

}  // namespace

int TransformActions::LowPassFilter(double ratio, double steep) {
  return filterWith(*this, ratio, passShape(dsp::FilterKind::LowPass, steep));
}

int TransformActions::HighPassFilter(double ratio, double steep) {
  return filterWith(*this, ratio, passShape(dsp::FilterKind::HighPass, steep));
}

int TransformActions::BandPassFilter(double ratio, double steep) {
  return filterWith(*this, ratio, passShape(dsp::FilterKind::BandPass, steep));
}

int TransformActions::NotchFilter(double ratio, double steep) {
  return filterWith(*this, ratio, passShape(dsp::FilterKind::Notch, steep));
}

int TransformActions::LowShelfFilter(double ratio, double gainDb, double slopePercent) {
  return filterWith(*this, ratio, shelfShape(dsp::FilterKind::LowShelf, gainDb, slopePercent));
}

int TransformActions::HighShelfFilter(double ratio, double gainDb, double slopePercent) {
  return filterWith(*this, ratio, shelfShape(dsp::FilterKind::HighShelf, gainDb, slopePercent));
}

// The gain comes before the ratio here, the reverse of the shelf filters. A width of 50 percent
// becomes half an octave.
int TransformActions::PeakEQFilter(double gainDb, double ratio, double widthPercent) {
  dsp::FilterShape f;
  f.kind = dsp::FilterKind::Peak;
  f.gainDb = std::clamp(finite(gainDb, 0), -120.0, 120.0);
  f.bandwidthOctaves = finite(widthPercent, 100) / 100;
  return filterWith(*this, ratio, f);
}

int TransformActions::Equalizer(const std::vector<float>& gainsDb, const std::vector<float>& centresHz) {
  return perform([&](const TransformTarget& t, TransformResult& out) {
    Span s = spanOf(t);
    if (nothingToDo(s)) return int(audio::Ok);
    dsp::Equalizer eq;
    // The bands are set before runProcessor(), which goes on to call prepare() with the sample
    // rate and channel count.
    dsp::setUpGraphicEqualizer(eq, std::vector<double>(gainsDb.begin(), gainsDb.end()),
                               std::vector<double>(centresHz.begin(), centresHz.end()));
    return sameLength(runProcessor(s, eq), s, out);
  });
}

}  // namespace editor

// editor_ is not yet set when the base is built. That works because the base constructor just
// stores the function and does not call it.
EditorTransform::EditorTransform(AudioEditor2& editor)
    : editor::TransformActions([this] { return targetNow(); }), editor_(editor) {}

editor::TransformTarget EditorTransform::targetNow() const {
  editor::TransformTarget t;
  t.store = &editor_.document();
  EditorPosition& pos = editor_.Position();
  if (pos.Selected()) {
    t.start = pos.StartSelect();
    // The end is exclusive. An end before the start gives a negative length, which spanOf() turns
    // into 0, so nothing is edited.
    t.frames = pos.EndSelect() - t.start;
  } else {
    t.start = pos.CurrentPosition();
    // With no selection, the effects that work on a span do nothing, while InsertSilence still has
    // the cursor to go by.
    t.frames = 0;
  }
  t.cursor = pos.CurrentPosition();
  t.channels = editor_.channelMask();
  return t;
}

int EditorTransform::perform(const Job& job) {
  // Read before the job runs, so that selectResult() goes by the state from before the edit.
  const bool wasSelected = editor_.Position().Selected();
  editor::TransformResult result;
  int rc = editor_.runLong([&](const audio::ProgressFn& progress) {
    editor::TransformTarget t = targetNow();
    t.progress = progress;
    return job(t, result);
  });
  // After an edit of the same length the old selection still fits and is left alone.
  if (rc == audio::Ok && result.edited && result.lengthChanged) selectResult(result, wasSelected);
  return rc;
}

void EditorTransform::selectResult(const editor::TransformResult& r, bool wasSelected) {
  // A selection that was stretched or trimmed still covers the same sound.
  if (!wasSelected || r.inserted || r.frames <= 0) return;
  EditorPosition& pos = editor_.Position();
  pos.setStartSelect(r.start);
  // Uses the same exclusive end as targetNow(): start 1000 with 500 frames is selected as 1000 to
  // 1500, so a following effect acts on exactly the changed range.
  pos.setEndSelect(r.start + r.frames);
  pos.setSelected(true);
}
