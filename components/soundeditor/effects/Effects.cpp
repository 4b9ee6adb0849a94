// The effects object: argument checks, then each effect as a streamed edit of the held sound.
#include "components/soundeditor/effects/Effects.h"

#include "components/dsp/CentreCut.h"
#include "components/dsp/ClickRemoval.h"
#include "components/dsp/Equalizer.h"
#include "components/dsp/Fft.h"
#include "components/dsp/FirFilter.h"
#include "components/dsp/Gain.h"
#include "components/dsp/IirFilter.h"
#include "components/dsp/NoiseReduction.h"
#include "components/dsp/Reverb.h"
#include "components/editor/Transform.h"
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/SoundEditorRange.h"
#include "components/soundeditor/effects/CustomDsp.h"
#include "components/soundeditor/effects/EffectSpan.h"
#include "components/soundeditor/effects/Lv2Effect.h"
#include "components/soundeditor/effects/Lv2Panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace soundeditor {

namespace {

constexpr int kMaxPoints = 1000;
constexpr int64_t kMaxProfileSeconds = 30;
constexpr int kMaxDeHissWindow = 65536;

// The built-in presets' gains at kPresetCentres, dB.
constexpr float kPresets[Effects::kPresetCount][10] = {
    {0, 0, 0, 0, 0, 0, -6, -6, -6, -8},        // Classical
    {0, 0, 6, 4, 4, 4, 2, 0, 0, 0},            // Club
    {8, 6, 2, 0, 0, -4, -5, -5, 0, 0},         // Dance
    {8, 8, 8, 4, 1, -4, -8, -10, -11, -11},    // Full Bass
    {6, 5, 0, -6, -4, 1, 6, 9, 10, 10},        // Full Bass Treble
    {-8, -8, -8, -3, 2, 9, 12, 12, 12, 13},    // Full Treble
    {4, 10, 5, -3, -2, 1, 4, 8, 10, 11},       // Laptop Speakers
    {9, 9, 5, 5, 0, -4, -4, -4, 0, 0},         // Large Hall
    {-4, 0, 3, 4, 4, 4, 3, 2, 2, 2},           // Live
    {6, 6, 0, 0, 0, 0, 0, 0, 6, 6},            // Party
    {-1, 4, 6, 7, 5, 0, -2, -2, -1, -1},       // Pop
    {0, 0, -1, -5, 0, 5, 5, 0, 0, 0},          // Reggae
    {7, 4, -5, -7, -3, 4, 8, 10, 10, 10},      // Rock
    {-2, -4, -4, -1, 3, 4, 7, 8, 9, 8},        // Ska
    {4, 1, -1, -2, -1, 3, 6, 7, 8, 9},         // Soft
    {3, 3, 1, -1, -4, -5, -3, -1, 2, 7},       // Soft Rock
    {7, 5, 0, -5, -4, 0, 7, 8, 8, 7},          // Techno
};

// Both limits are themselves allowed; NaN and infinity are refused.
bool within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }
bool allFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// 0 both, 1 left, 2 right; a mono sound's one channel for any of them. 0 = not a choice.
audio::ChannelMask channelMask(int32_t channels, int soundChannels) {
  if (channels < 0 || channels > 2) return 0;
  if (soundChannels < 2 || channels == 0) return audio::kAllChannels;
  // The mask has one bit per channel: bit 0 is left, bit 1 is right.
  return channels == 1 ? 1u : 2u;
}

// Two processors one after the other.
class Chain final : public dsp::Processor {
public:
  // Keeps references only, so both processors must outlive the chain. The callers below build all
  // three as locals of the same edit.
  Chain(dsp::Processor& a, dsp::Processor& b) : a_(a), b_(b) {}
  void prepare(int rate, int channels) override {
    a_.prepare(rate, channels);
    b_.prepare(rate, channels);
  }
  // Works in place: the second processor gets what the first one left in the buffer, so the order
  // of the two matters.
  void process(float* x, int64_t frames) override {
    a_.process(x, frames);
    b_.process(x, frames);
  }
  void reset() override {
    a_.reset();
    b_.reset();
  }

private:
  dsp::Processor& a_;
  dsp::Processor& b_;
};

// Adds a value per channel.
class Offsets final : public dsp::Processor {
public:
  explicit Offsets(std::vector<double> add, double gain = 1) : add_(std::move(add)), gain_(gain) {}
  // The channel count comes from here; until it is set, process() changes nothing. The list of
  // offsets needs an entry for each channel.
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* x, int64_t frames) override {
    for (int64_t i = 0; i < frames; ++i)
      for (int c = 0; c < channels_; ++c) {
        float& v = x[i * channels_ + c];
        // The offset goes on before the gain, so it is given in the level of the unscaled sound:
        // 0.3 with an offset of -0.1 and a gain of 2 becomes 0.4.
        v = float((v + add_[size_t(c)]) * gain_);
      }
  }
  void reset() override {}

private:
  std::vector<double> add_;
  double gain_;
  int channels_ = 0;
};

// Per channel over a range: the mean, and the largest and smallest sample.
struct Levels {
  std::vector<double> mean, low, high;
};

// First pass of the two-pass effects. It reads the span block by block through one buffer, so
// memory does not grow with the range, and it changes nothing in the store.
Levels levelsOf(const EffectSpan& s, const audio::ProgressFn& progress) {
  const int ch = s.store->channels();
  Levels l{std::vector<double>(size_t(ch), 0.0), std::vector<double>(size_t(ch), 0.0),
           std::vector<double>(size_t(ch), 0.0)};
  const int64_t chunk = audio::SampleStore::kBlockFrames;
  std::vector<float> buf(size_t(chunk * ch));
  const int64_t end = s.begin + s.frames;
  for (int64_t pos = s.begin; pos < end; pos += chunk) {
    const int64_t n = s.store->read(pos, std::min(chunk, end - pos), buf.data());
    for (int c = 0; c < ch; ++c) {
      double sum = 0, lo = l.low[size_t(c)], hi = l.high[size_t(c)];
      for (int64_t i = 0; i < n; ++i) {
        const double v = buf[size_t(i * ch + c)];
        sum += v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      // Holds the plain sum until the loop over the blocks is done; the division by the frame
      // count comes last.
      l.mean[size_t(c)] += sum;
      l.low[size_t(c)] = lo;
      l.high[size_t(c)] = hi;
    }
    // This pass stays below 49 %, so the writing pass can carry on from 50 without the figure
    // going back. Halfway through the range it reports 24.
    if (progress) progress(int(49 * (pos - s.begin) / std::max<int64_t>(s.frames, 1)));
  }
  for (double& m : l.mean) m /= double(std::max<int64_t>(s.frames, 1));
  return l;
}

// The progress of the writing pass of a two-pass effect: its second half.
audio::ProgressFn secondHalf(const audio::ProgressFn& progress) {
  // Passing on an empty function keeps it empty; wrapping it would give a callable that fails when
  // it is called.
  if (!progress) return {};
  // Maps 0..100 onto 50..100: 40 becomes 70.
  return [progress](int p) { progress(p >= 100 ? 100 : 50 + p / 2); };
}

// The editor's Transform over the span.
editor::TransformActions transformOf(const EffectSpan& s) {
  // The lambda holds its own copy of the span, so the actions object does not depend on the
  // caller's `s`; the store itself is still shared through the pointer.
  return editor::TransformActions([s] {
    editor::TransformTarget t;
    t.store = s.store;
    t.start = s.begin;
    t.frames = s.frames;
    t.cursor = s.begin;
    t.channels = s.mask;
    t.progress = s.progress;
    return t;
  });
}

// Takes the window numbers of ApplyFilter. Its checks let only 2 to 6 through to here, so the
// default case stands for 6.
dsp::WindowKind firWindow(int32_t window) {
  switch (window) {
    case 2: return dsp::WindowKind::Hamming;
    case 3: return dsp::WindowKind::Hanning;
    case 4: return dsp::WindowKind::Blackman;
    case 5: return dsp::WindowKind::Rectangular;
    default: return dsp::WindowKind::Kaiser;
  }
}

// Indexed directly by ApplyDeHiss's windowType, so the order is part of the interface.
constexpr dsp::WindowKind kDeHissWindows[7] = {
    dsp::WindowKind::Bartlett, dsp::WindowKind::Blackman, dsp::WindowKind::Gaussian, dsp::WindowKind::Hamming,
    dsp::WindowKind::Hanning,  dsp::WindowKind::Harris,   dsp::WindowKind::Welch};

}  // namespace

Effects::Effects(ActiveSoundEditor& owner) : owner_(owner) {}
// The panel pointer is a QPointer, which turns null when the panel has already been deleted along
// with its window; the delete then does nothing. The panels go here, before the members and the
// effects they show are destroyed.
Effects::~Effects() {
  // A plug-in's editor may sit in a window that outlives the control; it must not outlive its plug-in.
  for (auto& [handle, plugin] : plugins_) delete plugin.panel.data();
}

int Effects::LastError() const { return owner_.LastError(); }

// Runs an edit whose only work is to return the code, so that handlers see the attempt start and
// fail. The code is then set and returned directly, which gives the caller the refusal at once
// even when edits are done later.
int Effects::refuse(int op, int code) {
  owner_.runEdit(op, [code](const audio::ProgressFn&) { return code; });
  return owner_.fail(code);
}

// Common path of the Apply methods. They work out `code` from their arguments but leave the
// reporting to this method, so that a busy control or a missing sound is reported ahead of a bad
// argument. `work` gets a span already clamped to the sound and may narrow its mask or replace its
// progress function.
int Effects::apply(int op, int32_t begin, int32_t end, int code, std::function<int(EffectSpan&)> work) {
  if (owner_.busy()) return owner_.fail(ErrBusy);
  if (!owner_.hasSound()) return owner_.fail(ErrNoSound);
  const FrameRange r = clampRange(begin, end, owner_.store().frames());
  // An empty range counts as a bad argument, but a code the caller has already found is kept.
  if (code == ErrNone && r.length() == 0) code = ErrInvalidArgument;
  if (code != ErrNone) return refuse(op, code);
  ActiveSoundEditor* owner = &owner_;
  // The work may run after this call has returned, so the lambda owns `work` and the range by
  // value and refers to none of the arguments.
  return owner_.runEdit(op, [owner, r, work = std::move(work)](const audio::ProgressFn& progress) {
    // The span is built when the edit runs and starts with all channels; effects with a channel
    // choice set the mask themselves.
    EffectSpan s{&owner->store(), r.begin, r.length(), audio::kAllChannels, progress};
    return fromAudioError(work(s));
  });
}

// --- equaliser ---------------------------------------------------------------------------------

int Effects::indexOf(float centreHz) const {
  // The centre is the key of a band and is compared exactly: 1000 finds a band at 1000, 1000.5
  // does not.
  for (size_t i = 0; i < bands_.size(); ++i)
    if (bands_[i].centreHz == centreHz) return int(i);
  return -1;
}

int16_t Effects::EqBandsCount() const { return int16_t(bands_.size()); }

float Effects::EqBandFrequency(int index) {
  if (index < 0 || index >= int(bands_.size())) {
    owner_.fail(ErrInvalidArgument);
    return 0;
  }
  return bands_[size_t(index)].centreHz;
}

int Effects::EqBandAdd(float centreHz, float bandwidth, float gainDb) {
  // Written as !(centreHz > 0) so that NaN is refused too. A second band at the same centre is
  // refused because the other calls find a band by its centre and would only ever reach the first.
  if (!(centreHz > 0) || !std::isfinite(centreHz) || !within(bandwidth, 0.01, 120) || !within(gainDb, -60, 30) ||
      indexOf(centreHz) >= 0 || int(bands_.size()) >= kMaxBands)
    return owner_.fail(ErrInvalidArgument);
  bands_.push_back({centreHz, bandwidth, gainDb});
  return ErrNone;
}

int Effects::EqBandGainSet(float centreHz, float gainDb) {
  const int i = indexOf(centreHz);
  if (i < 0 || !within(gainDb, -60, 30)) return owner_.fail(ErrInvalidArgument);
  bands_[size_t(i)].gainDb = gainDb;
  return ErrNone;
}

int Effects::EqBandGet(float centreHz, float& bandwidth, float& gainDb) {
  const int i = indexOf(centreHz);
  if (i < 0) return owner_.fail(ErrInvalidArgument);
  bandwidth = bands_[size_t(i)].bandwidth;
  gainDb = bands_[size_t(i)].gainDb;
  return ErrNone;
}

const float* Effects::presetGains(int index) {
  return index >= 0 && index < kPresetCount ? kPresets[index] : nullptr;
}

int Effects::EqPresetLoad(int index) {
  const float* gains = presetGains(index);
  if (!gains) return owner_.fail(ErrInvalidArgument);
  // Presets change bands but add none. With bands at 310 and 500 Hz, preset 1 sets the first to 6
  // dB and leaves the second alone; with no bands it succeeds and changes nothing.
  for (int k = 0; k < 10; ++k)
    if (int i = indexOf(kPresetCentres[k]); i >= 0) bands_[size_t(i)].gainDb = gains[k];
  return ErrNone;
}

int Effects::ApplyEqualizer(int32_t begin, int32_t end) {
  const std::vector<Band> bands = bands_;
  return apply(OpEqualizer, begin, end, ErrNone, [bands](EffectSpan& s) {
    dsp::Equalizer eq;
    // Counts only the bands that are really made, so their numbers run on without gaps. Of a flat
    // band at 80 Hz and one of +6 dB at 310 Hz, only the second is made, as number 0. At 44100 Hz
    // a centre of 22050 Hz is already too high.
    int made = 0;
    for (const Band& b : bands)
      if (b.centreHz < s.store->sampleRate() / 2.0 && b.gainDb != 0)
        eq.createBand(made++, b.centreHz, b.bandwidth, b.gainDb);
    if (made == 0) return int(audio::Ok);  // every band flat: nothing to change
    return processSpan(s, eq);
  });
}

// --- volume --------------------------------------------------------------------------------------

int Effects::ApplyFlatVolume(int32_t begin, int32_t end, int32_t channels, float percent, int32_t) {
  // Worked out before it is known whether there is a sound. That does no harm, since apply()
  // returns ErrNoSound before it looks at the code made from this mask.
  const audio::ChannelMask mask = channelMask(channels, owner_.Channels());
  const int code = mask && within(percent, 0, 10000) ? ErrNone : ErrInvalidArgument;
  return apply(OpFlatVolume, begin, end, code, [mask, percent](EffectSpan& s) {
    s.mask = mask;
    dsp::Amplify amp(percent);
    return processSpan(s, amp);
  });
}

int Effects::ApplySlidingVolume(int32_t begin, int32_t end, int32_t channels, float initialPercent,
                                float finalPercent, int32_t) {
  const audio::ChannelMask mask = channelMask(channels, owner_.Channels());
  const int code =
      mask && within(initialPercent, 0, 10000) && within(finalPercent, 0, 10000) ? ErrNone : ErrInvalidArgument;
  return apply(OpSlidingVolume, begin, end, code, [mask, initialPercent, finalPercent](EffectSpan& s) {
    s.mask = mask;
    // The slope needs the clamped length of the range, which is known only inside the edit; an
    // `end` of -1 says nothing about it.
    dsp::Fade fade(initialPercent, finalPercent, s.frames);
    return processSpan(s, fade);
  });
}

int Effects::VolumeAutomationClear() {
  points_.clear();
  return ErrNone;
}

int Effects::VolumeAutomationAddPoint(float positionPercent, float volumePercent, int32_t, int32_t) {
  if (!within(positionPercent, 0, 100) || !within(volumePercent, 0, 10000) || int(points_.size()) >= kMaxPoints)
    return owner_.fail(ErrInvalidArgument);
  points_.push_back({positionPercent, volumePercent});
  return ErrNone;
}

int Effects::ApplyVolumeAutomation(int32_t begin, int32_t end, int32_t channels) {
  const audio::ChannelMask mask = channelMask(channels, owner_.Channels());
  std::vector<dsp::GainEnvelope::Point> points;
  // The envelope takes fractions where the points are kept in percent: a point at 50 % with volume
  // 200 % becomes 0.5 and 2.0. This local list is also what the edit keeps, so clearing the points
  // afterwards does not affect it.
  for (const Point& p : points_) points.push_back({p.positionPercent / 100.0, p.volumePercent / 100.0});
  const int code = mask && !points.empty() ? ErrNone : ErrInvalidArgument;
  return apply(OpVolumeAutomation, begin, end, code, [mask, points](EffectSpan& s) {
    s.mask = mask;
    dsp::GainEnvelope envelope(points, s.frames);
    return processSpan(s, envelope);
  });
}

// --- reverb --------------------------------------------------------------------------------------

int Effects::ApplyDmoEffect(int32_t begin, int32_t end, int32_t effect, const void* params) {
  float v[4] = {0, 0, 0, 0};
  // Copies 16 bytes at once, so the caller's block need not be aligned for floats and is not
  // touched after the call returns. With a null pointer the zeros stay, and the check below
  // refuses the call.
  if (params) std::memcpy(v, params, sizeof v);
  const bool ok = effect == kDmoReverb && params && within(v[0], -96, 0) && within(v[1], -96, 0) &&
                  within(v[2], 0, 3000) && within(v[3], 0, 1);
  return apply(OpDmoEffect, begin, end, ok ? ErrNone : ErrInvalidArgument, [v](EffectSpan& s) {
    // Example for the decay: with 70 ms spacing and a reverb time of 1000 ms each round keeps
    // 10^-0.21, about 0.62, and the 14.3 rounds in a second add up to 60 dB. A time of 0 takes the
    // other branch, which avoids dividing by zero. A high-frequency ratio of 0.5 puts the damping
    // corner near 4470 Hz.
    dsp::ReverbSettings rs;
    rs.spacingMs = 70;
    rs.lines = 10;
    rs.inputGain = 1;
    rs.mix = dsp::dbToLinear(v[1]);
    // Each round through the longest comb loses 60 dB x spacing / reverb time.
    rs.decay = v[2] > 0 ? std::pow(10.0, -3 * rs.spacingMs / v[2]) : 0;
    // The highs die sooner the lower the ratio: the loop's damping corner from 1 kHz to 20 kHz.
    rs.dampingHz = 1000 * std::pow(20.0, double(v[3]));
    // Amplify takes percent, hence the factor 100: -20 dB is 0.1, or 10 %. It runs ahead of the
    // reverb, so the dry sound is turned down along with the tail.
    dsp::Amplify input(100 * dsp::dbToLinear(v[0]));
    dsp::Reverb reverb(rs);
    Chain chain(input, reverb);
    return processSpan(s, chain);
  });
}

// --- time and pitch ------------------------------------------------------------------------------

int Effects::ApplyTempoChange(int32_t begin, int32_t end, float percent) {
  // The limit of -90 matters because the change is added to 100 below: -90 gives 10 % of the
  // tempo, while -100 would give 0.
  const int code = within(percent, -90, 90) ? ErrNone : ErrInvalidArgument;
  return apply(OpTempo, begin, end, code,
               [percent](EffectSpan& s) { return transformOf(s).ChangeTempo(100.0 + percent); });
}

int Effects::ApplyRateChange(int32_t begin, int32_t end, float percent) {
  const int code = within(percent, -90, 90) ? ErrNone : ErrInvalidArgument;
  return apply(OpRate, begin, end, code,
               [percent](EffectSpan& s) { return transformOf(s).ChangeRate(100.0 + percent); });
}

int Effects::ApplyPitchChange(int32_t begin, int32_t end, float semitones) {
  const int code = within(semitones, -50, 50) ? ErrNone : ErrInvalidArgument;
  return apply(OpPitch, begin, end, code, [semitones](EffectSpan& s) {
    // Turns equal-tempered semitones into a percentage: +12 gives 200, -12 gives 50.
    return transformOf(s).ChangePitch(100.0 * std::pow(2.0, semitones / 12.0));
  });
}

// --- level ---------------------------------------------------------------------------------------

int Effects::ApplyReverse(int32_t begin, int32_t end) {
  return apply(OpReverse, begin, end, ErrNone, [](EffectSpan& s) { return transformOf(s).Reverse(); });
}

int Effects::ApplyNormalizeToPeak(int32_t begin, int32_t end) {
  return apply(OpNormalizeToPeak, begin, end, ErrNone,
               [](EffectSpan& s) { return transformOf(s).Normalize(100, true); });
}

int Effects::ApplyNormalizeToLevel(int32_t begin, int32_t end, float targetPercent, float belowPercent,
                                   float abovePercent, int32_t removeDc) {
  // The separate test for more than 0 is needed because within() allows its lower limit, and a
  // target of 0 would silence the range.
  const bool ok = targetPercent > 0 && within(targetPercent, 0, 100) && within(belowPercent, 0, 100) &&
                  within(abovePercent, 0, 100) && (removeDc == 0 || removeDc == 1);
  return apply(OpNormalizeToLevel, begin, end, ok ? ErrNone : ErrInvalidArgument,
               [=](EffectSpan& s) {
                 const Levels l = levelsOf(s, s.progress);
                 std::vector<double> offsets(l.mean.size(), 0.0);
                 double peak = 0;
                 for (size_t c = 0; c < l.mean.size(); ++c) {
                   if (removeDc) offsets[c] = -l.mean[c];
                   // One peak is kept for all channels, so they all get the same gain and the
                   // balance between them stays.
                   peak = std::max({peak, l.high[c] + offsets[c], -(l.low[c] + offsets[c])});
                 }
                 const double percent = 100 * peak;
                 // Without DC removal, a peak of 25 % with limits 50 and 90 and a target of 80
                 // gets a gain of 80 / 25 = 3.2, while a peak of 70 % is left alone. The test for
                 // a peak above 0 keeps silence from causing a division by zero.
                 const bool normalise = peak > 0 && (percent < belowPercent || percent > abovePercent);
                 // Nothing to change, so the range is not written again. The cast gives every
                 // return of the lambda the type int, as its deduced return type requires.
                 if (!normalise && !removeDc) return int(audio::Ok);
                 Offsets shift(offsets, normalise ? targetPercent / percent : 1.0);
                 // Must come after levelsOf(), which reports the first half through the original
                 // function.
                 s.progress = secondHalf(s.progress);
                 return processSpan(s, shift);
               });
}

int Effects::ApplyDcOffsetRemoval() {
  // The range 0 to -1 is the whole sound; the mean of a part would not be the offset of the rest.
  return apply(OpDcOffset, 0, -1, ErrNone, [](EffectSpan& s) {
    const Levels l = levelsOf(s, s.progress);
    std::vector<double> offsets(l.mean.size());
    for (size_t c = 0; c < offsets.size(); ++c) offsets[c] = -l.mean[c];
    Offsets shift(offsets);
    s.progress = secondHalf(s.progress);
    return processSpan(s, shift);
  });
}

// --- vocal removal -------------------------------------------------------------------------------

int Effects::ApplyVocalRemoval(int32_t begin, int32_t end, int16_t attenuationPercent, int16_t gainPercent,
                               int32_t cutoffHz) {
  const bool ok = owner_.Channels() == 2 && within(attenuationPercent, 0, 100) && within(gainPercent, 0, 1000) &&
                  cutoffHz > 0 && cutoffHz < owner_.SampleRate() / 2;
  return apply(OpVocalRemoval, begin, end, ok ? ErrNone : ErrInvalidArgument, [=](EffectSpan& s) {
    if (!dsp::RealFft::available()) return int(ErrUnsupported);
    dsp::CentreCut cut(attenuationPercent / 100.0, gainPercent / 100.0, cutoffHz);
    // processSpanDelayed() does not prepare the processor, so it is done here, before the latency
    // is asked for.
    cut.prepare(s.store->sampleRate(), s.store->channels());
    return processSpanDelayed(s, cut, cut.latency());
  });
}

// --- filters -------------------------------------------------------------------------------------

int Effects::ApplyFilter(int32_t begin, int32_t end, int32_t window, int32_t type, float f1Hz, float f2Hz,
                         float gainPercent, float widthMs) {
  // Checked here although apply() does so too: this method has its own result values, and a bad
  // argument goes to refuse() directly, which would otherwise start an edit while another is
  // running or with no sound.
  if (owner_.busy() || !owner_.hasSound()) {
    owner_.fail(owner_.busy() ? ErrBusy : ErrNoSound);
    return kFilterFailed;
  }
  const double nyquist = owner_.SampleRate() / 2.0;
  const bool fir = window >= 2;
  const bool band = type >= 2;
  // For low and high pass f2 is not compared with anything, but it must still be finite; the same
  // goes for gain and width with the two IIR windows.
  const bool ok = window >= 0 && window <= 6 && type >= 0 && type <= 3 && allFinite({f1Hz, f2Hz, gainPercent, widthMs}) &&
                  f1Hz > 0 && f1Hz < nyquist && (!band || (f2Hz > f1Hz && f2Hz < nyquist)) &&
                  (!fir || (widthMs > 0 && gainPercent >= 0));
  if (!ok) {
    refuse(OpFilter, ErrInvalidArgument);
    return kFilterOutOfRange;
  }
  // The arguments have passed by now, so a failure from here on, such as an empty range, comes
  // back as kFilterFailed and not as kFilterOutOfRange.
  const int rc = apply(OpFilter, begin, end, ErrNone, [=](EffectSpan& s) {
    if (!fir) {
      // The cast needs IirKind to list its kinds in the order of `type`; the cast to FirKind below
      // needs the same.
      dsp::IirFilter f(window == 0 ? dsp::IirFamily::Bessel : dsp::IirFamily::Butterworth, dsp::IirKind(type), f1Hz,
                       f2Hz);
      return processSpan(s, f);
    }
    if (!dsp::RealFft::available()) return int(ErrUnsupported);
    dsp::FirShape shape;
    shape.kind = dsp::FirKind(type);
    shape.f1Hz = f1Hz;
    shape.f2Hz = f2Hz;
    shape.window = firWindow(window);
    // At 44100 Hz a width of 10 ms gives 441 taps. A width of 0.01 ms rounds to 0 and is raised to
    // 3, and 1000 ms is cut to the largest size the filter takes.
    shape.taps = int(std::clamp<double>(std::llround(widthMs * s.store->sampleRate() / 1000.0), 3,
                                        dsp::FirFilter::kMaxTaps));
    shape.gain = gainPercent / 100.0;
    dsp::FirFilter f(shape);
    f.prepare(s.store->sampleRate(), s.store->channels());
    return processSpanDelayed(s, f, f.latency());
  });
  return rc == ErrNone ? kFilterOk : kFilterFailed;
}

// --- noise ---------------------------------------------------------------------------------------

int Effects::NoiseProfileFromRange(int32_t beginMs, int32_t endMs) {
  // Only reads the sound, so it does not go through apply(): there are no edit events, and the
  // copy is complete when the call returns.
  if (owner_.busy()) return owner_.fail(ErrBusy);
  if (!owner_.hasSound()) return owner_.fail(ErrNoSound);
  const audio::SampleStore& s = owner_.store();
  // Rounded down to whole milliseconds: 44150 frames at 44100 Hz count as 1001 ms, so an end of
  // 1002 is refused.
  const int64_t lengthMs = s.frames() * 1000 / s.sampleRate();
  if (beginMs < 0 || endMs <= beginMs || endMs > lengthMs) return owner_.fail(ErrInvalidArgument);
  // Widened before the multiplication: 60000 ms at 44100 Hz is already more than 32 bits hold.
  const int64_t first = int64_t(beginMs) * s.sampleRate() / 1000;
  const int64_t last = std::min<int64_t>(int64_t(endMs) * s.sampleRate() / 1000, s.frames());
  const int64_t frames = std::min(last - first, kMaxProfileSeconds * s.sampleRate());
  // Rounding can leave nothing when the rate is below 1000 Hz: at 500 Hz the range from 0 to 1 ms
  // holds no whole frame.
  if (frames <= 0) return owner_.fail(ErrInvalidArgument);
  // The old profile is replaced only after every check has passed, so a refused call leaves it
  // usable. The buffer must have its full size before read() fills it.
  profile_.samples.assign(size_t(frames * s.channels()), 0.f);
  s.read(first, frames, profile_.samples.data());
  // Kept with the samples so that ApplyDeHiss can refuse a sound of another rate or channel count.
  profile_.rate = s.sampleRate();
  profile_.channels = s.channels();
  return ErrNone;
}

int Effects::ApplyDeHiss(int32_t begin, int32_t end, int32_t windowType, int32_t windowSize, float noiseGainDb,
                         float smoothingHz, float attackDecaySec) {
  const int rate = owner_.SampleRate();
  const bool ok = !profile_.samples.empty() && profile_.rate == rate && profile_.channels == owner_.Channels() &&
                  windowType >= 0 && windowType <= 6 && windowSize >= 4 && windowSize <= kMaxDeHissWindow &&
                  windowSize <= owner_.SoundLength() && within(noiseGainDb, -100, 0) &&
                  within(smoothingHz, 0, rate / 2.0) && within(attackDecaySec, 0, 10);
  // Shared because std::function needs a copyable lambda: copying it then copies a pointer and not
  // up to 30 seconds of samples. A profile taken later does not change this one.
  auto profile = std::make_shared<const std::vector<float>>(profile_.samples);
  dsp::NoiseReductionSettings settings;
  // Filled only when the checks have passed, since a windowType outside 0 to 6 would read past the
  // table.
  if (ok) settings = {kDeHissWindows[windowType], windowSize, noiseGainDb, smoothingHz, attackDecaySec};
  return apply(OpDeHiss, begin, end, ok ? ErrNone : ErrInvalidArgument, [profile, settings](EffectSpan& s) {
    if (!dsp::RealFft::available()) return int(ErrUnsupported);
    dsp::NoiseReduction nr(settings);
    nr.prepare(s.store->sampleRate(), s.store->channels());
    // The vector counts interleaved samples and the call takes frames: 88200 stereo samples are
    // 44100 frames.
    nr.setProfile(profile->data(), int64_t(profile->size()) / s.store->channels());
    return processSpanDelayed(s, nr, nr.latency());
  });
}

int Effects::ApplyDeClick(int32_t begin, int32_t end, int32_t sensitivity, int32_t groupSensitivity,
                          int32_t recoverPitch) {
  const bool ok = sensitivity >= 0 && sensitivity <= 100 && groupSensitivity >= 0 && groupSensitivity <= 100 &&
                  (recoverPitch == 0 || recoverPitch == 1);
  return apply(OpDeClick, begin, end, ok ? ErrNone : ErrInvalidArgument, [=](EffectSpan& s) {
    dsp::ClickRemoval clicks(sensitivity, groupSensitivity, recoverPitch == 1);
    clicks.prepare(s.store->sampleRate(), s.store->channels());
    // The length of the range itself, without the silence that processSpanDelayed() feeds in after
    // it.
    clicks.setStreamLength(s.frames);
    return processSpanDelayed(s, clicks, clicks.latency());
  });
}

}  // namespace soundeditor
