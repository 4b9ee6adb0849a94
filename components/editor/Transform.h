#pragma once
// The editor control's Transform object: effects on the selection of the owning editor.
//
// Every member acts on the current selection (InsertSilence: at the cursor) and only on the
// channels that are enabled, as one undo step, raising Progress while it works. The sound is
// streamed through in blocks, so documents of any length are handled without being loaded whole.
// A member on an empty document or an empty selection changes nothing. Results are 0 on success
// or a negative audio::Error; no caller needs to test them.
//
// Changes of length (tempo, rate, inserting and trimming silence) act on every channel, since a
// document has one length; the enabled channels still decide where trimming finds sound.
// Numbers come as the dialogs pass them; out-of-range values are held to what makes sense, and
// the result is always finite and held inside full scale.
#include "components/audio/SampleStore.h"

#include <cstdint>
#include <functional>
#include <vector>

class AudioEditor2;

namespace editor {

// What a transform acts on, read afresh at every call.
struct TransformTarget {
  audio::SampleStore* store = nullptr;
  int64_t start = 0;   // selection start, frames
  int64_t frames = 0;  // selection length, frames (0: nothing selected / empty selection)
  int64_t cursor = 0;  // where insertions go
  audio::ChannelMask channels = audio::kAllChannels;
  audio::ProgressFn progress;  // Progress(percent), 100 once when done
};

// What a successful edit left: the edited range as it now stands.
struct TransformResult {
  int64_t start = 0;
  int64_t frames = 0;
  bool lengthChanged = false;
  bool edited = false;  // false: nothing was changed
  bool inserted = false;  // new frames at the cursor (the selection is left alone)
};

// Runs `processor` (prepared here) over [start, start + frames) of the store in blocks, in place,
// on the channels of `mask`, holding what it writes inside full scale. 0 or a negative audio::Error.
int processRange(audio::SampleStore& store, int64_t start, int64_t frames, audio::ChannelMask mask,
                 dsp::Processor& processor, const audio::ProgressFn& progress);

// The members with the meaning of their arguments; `EditorTransform` wires them to an editor,
// tests may give a store and a range directly.
class TransformActions {
public:
  using TargetFn = std::function<TransformTarget()>;
  using ChangedFn = std::function<void(const TransformResult&)>;
  explicit TransformActions(TargetFn target, ChangedFn changed = {});
  virtual ~TransformActions() = default;

  // Runs one edit on the present target and reports what it changed. The editor runs it as one
  // of its long calls (busy guard, Progress, Modified, selection afterwards).
  using Job = std::function<int(const TransformTarget&, TransformResult&)>;
  virtual int perform(const Job& job);

  // --- level ---
  // Gain in percent of the present level (100 = unchanged, 145 = +3.2 dB, 55 = -5.2 dB);
  // samples that would pass full scale are held at it.
  int Amplify(double percent);
  // Peak normalisation: the loudest sample becomes `percent` % of full scale (100 = 0 dBFS).
  // allChannelsTogether True: one gain for all enabled channels (the balance stays);
  // False: each enabled channel is normalised on its own. Silence stays silence.
  int Normalize(double percent, bool allChannelsTogether);
  // Linear fade of the selection from startPercent to endPercent of the source level
  // (0 = silence, 100 = unchanged): Fade(0, 100) fades in, Fade(100, 0) fades out.
  int Fade(double startPercent, double endPercent);
  // The selected samples become silence; the length stays.
  int Silence();
  // Inserts `milliseconds` ms of silence at the cursor (into every channel).
  int InsertSilence(double milliseconds);
  // Polarity inversion (x -> -x).
  int Invert();
  // The selection played backwards.
  int Reverse();
  // Cuts the quiet start (front = 1) or end (front = 0) off the selection: frames whose samples
  // on the enabled channels all stay at or below thresholdDb dBFS (peak, e.g. -20.0).
  // percentOfSilence: how much of that quiet run goes, taken from the outer edge (100.0 = all
  // of it; 50.0 cuts the outer half and keeps the half next to the sound).
  int TrimSilence(double thresholdDb, double percentOfSilence, int front);
  // Adds noise whose RMS is levelDb dBFS (-92..0 on the dialog): kind 1 Gaussian, 2 white.
  int AddNoise(double levelDb, int kind);
  // Stereo cross-mix in percent: left' = LL% left + RL% right, right' = LR% left + RR% right
  // (100, 0, 0, 100 leaves the sound as it is).
  int MixStereoChannels(double ll, double lr, double rl, double rr);

  // --- time and pitch (SoundTouch) ---
  // Tempo in percent of the present (120 = 20 % faster and shorter, same pitch; 50..200 and beyond).
  int ChangeTempo(double percent);
  // Speed and pitch together in percent (120 = 1.2x faster and 1.2x higher; 200 doubles the speed).
  int ChangeRate(double percent);
  // Pitch in percent of the present (140 = frequencies x1.4, same length).
  int ChangePitch(double percent);

  // --- modulation and delay ---
  // Chorus from the window's sliders: delayRate 1..99 (centre delay 5 + v/4 ms), mixDepth 1..99 %
  // (wet share), feedbackGain 1..99 %, sweepDepth 1..99 % (swing, v/4 % of the delay),
  // sweepRate 1..100 (LFO v/100 Hz), waveform 0 sine / 1 triangle.
  int Chorus(double delayRate, double mixDepth, double feedbackGain, double sweepDepth, double sweepRate,
             int waveform);
  // Flanger: delayRate 1..99 (centre delay v/10 ms), mixDepth 1..99 %, feedbackGain 1..99 %,
  // sweepDepth 1..99 % (swing, v % of the delay), sweepRate 1..99 (LFO v/100 Hz), waveform.
  int Flanger(double delayRate, double mixDepth, double feedbackGain, double sweepDepth, double sweepRate,
              int waveform);
  // Vibrato: depth 1..99 % (pitch swing by a delay swinging v/20 ms, held within +-50 % pitch),
  // frequency 1..99 Hz, waveform 0 sine / 1 triangle.
  int Vibrato(double depthPercent, double frequencyHz, int waveform);
  // Echo: delay 10..900 ms, mix depth 1..99 % (echo level), feedback gain 1..99 % (share of each
  // echo that comes back).
  int Delay(double delayMs, double mixDepth, double feedbackGain);
  // Echo/reverb: delayTime 1..10 (echo spacing in tens of ms), depth 10..95 % (wet level),
  // gain 10..95 % (level into the echoes), echoRate 10..95 % (each echo keeps this share of the
  // last: the tail's length), dampingHz (8000.0: highs above it die sooner), lines (10: number of
  // echo lines, 1..16).
  int Reverb(double delayTime, double depthPercent, double gainPercent, double echoRatePercent,
             double dampingHz, int lines);

  // --- dynamics (RMS level over all enabled channels) ---
  // thresholdDb -92..0 dBFS; rate 1..100 % of the excess over the threshold taken off (50 = 2:1,
  // 100 = a limiter); rmsMs 10..1000 ms level averaging.
  int Compressor(double thresholdDb, double ratePercent, double rmsMs);
  // thresholdDb -92..0; rate 1..100 %: below the threshold the distance to it grows by
  // 1 / (1 - rate %) (50 = 1:2, 100 = a gate); rmsMs 1..100 ms.
  int Expander(double thresholdDb, double ratePercent, double rmsMs);

  // --- filters: ratio = sample rate / frequency in Hz (44.1 = 1000 Hz at 44100 Hz) ---
  // Steep 1..100 sets the sharpness: Q = 0.707 at 50, doubled every 25 up, halved every 25 down.
  // A frequency at or above half the sample rate is held just below it.
  int LowPassFilter(double ratio, double steep);
  int HighPassFilter(double ratio, double steep);
  int BandPassFilter(double ratio, double steep);  // 0 dB at the centre
  int NotchFilter(double ratio, double steep);
  // Shelves: gainDb (-92..0 on the dialog; positive boosts) below (low) or above (high) the
  // corner; slopePercent 100.0 = the steepest shelf without overshoot, less is gentler.
  int LowShelfFilter(double ratio, double gainDb, double slopePercent);
  int HighShelfFilter(double ratio, double gainDb, double slopePercent);
  // Peak: gainDb at the centre (0..100 on the dialog), widthPercent 100.0 = one octave wide.
  int PeakEQFilter(double gainDb, double ratio, double widthPercent);
  // Graphic equaliser: band i raised by gainsDb[i] dB (+-20 on the dialog) at centresHz[i],
  // each band one octave wide; the shorter array sets the number of bands.
  int Equalizer(const std::vector<float>& gainsDb, const std::vector<float>& centresHz);

private:
  TargetFn target_;
  ChangedFn changed_;
};

}  // namespace editor

// On an editor: the selection (nothing selected: nothing happens; the dialogs select the whole
// sound first where they mean it), the cursor, the enabled channels. After a change of length
// a selection covers the changed range as it now stands.
class EditorTransform : public editor::TransformActions {
public:
  explicit EditorTransform(AudioEditor2& editor);
  int perform(const Job& job) override;

private:
  editor::TransformTarget targetNow() const;
  void selectResult(const editor::TransformResult& r, bool wasSelected);

  AudioEditor2& editor_;
};
