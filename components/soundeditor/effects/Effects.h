#pragma once
// The sound editor's effects object (`ActiveSoundEditor::Effects()`): equaliser bands and
// presets, volume, reverb, tempo and pitch, level, vocal removal, filters, hiss and click removal.
//
// Every Apply* works on a range of the held sound in frames (end -1 = to the end; values past the
// ends are clamped), raises EditStart(op), EditPerc(op, %) and EditDone(op, 1 | 0) with the op
// numbers below, is one undo step, streams the sound through in blocks (nothing is sized by the
// sound's length), and holds the result inside full scale. Arguments are checked before any work:
// a value out of range or not finite, no sound, an empty range or a call while another runs
// fails with a code of SoundEditorErrors.h (also in LastError) and changes nothing; EditStart and
// EditDone(op, 0) are still raised for a refused argument, so a handler sees every attempt.
// In the control's asynchronous mode an Apply returns 0 (or the code of a refused argument) and
// does its work afterwards; bands, points and the noise profile are copied when the call is made.
//
// State kept for the control's life, across loads: the equaliser bands (a new control has none),
// the volume automation points and the noise profile.
#include "components/soundeditor/SoundEditorErrors.h"
#include "components/soundeditor/effects/CustomDspLibrary.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ActiveSoundEditor;
namespace platform::ui {
class Form;
}

namespace soundeditor {

class CustomDsps;
class Lv2Effect;
class Lv2Panel;
struct EffectSpan;

class Effects {
public:
  // The op numbers of the edit events.
  enum Op : int {
    OpEqualizer = 100,
    OpFlatVolume = 101,
    OpSlidingVolume = 102,
    OpVolumeAutomation = 103,
    OpDmoEffect = 104,
    OpTempo = 105,
    OpRate = 106,
    OpPitch = 107,
    OpReverse = 108,
    OpNormalizeToPeak = 109,
    OpNormalizeToLevel = 110,
    OpDcOffset = 111,
    OpVocalRemoval = 112,
    OpFilter = 113,
    OpDeHiss = 114,
    OpDeClick = 115,
    OpCustomDsp = 116,
    OpVst = 117,
  };
  // The effect number of ApplyDmoEffect: our reverb.
  static constexpr int kDmoReverb = 8;
  // Results of ApplyFilter.
  static constexpr int kFilterOk = 0, kFilterFailed = -1, kFilterOutOfRange = -3;
  static constexpr int kMaxBands = 32;
  // The centre frequencies the built-in presets set, in Hz.
  static constexpr float kPresetCentres[10] = {80, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};
  static constexpr int kPresetCount = 17;

  // The plug-in a bare name gives when the settings name none (value "KarmaFX Equalizer.dll").
  static inline const QString kDefaultEqualizerName = QStringLiteral("KarmaFX Equalizer.dll");
  static inline const QString kDefaultEqualizerUri = QStringLiteral("http://plugin.org.uk/swh-plugins/mbeq");

  explicit Effects(ActiveSoundEditor& owner);
  ~Effects();

  // --- equaliser ---
  // Bands are peaking filters. bandwidth: the width between the half-gain points in twelfths of
  // an octave (12.0 = one octave); gain in dB, -60..+30. A band whose centre lies at or above
  // half the sound's sample rate is kept but left out when applied.
  int16_t EqBandsCount() const;
  // The centre of band `index` (from 0, in the order added) in Hz; 0 and ErrInvalidArgument
  // outside the bands.
  float EqBandFrequency(int index);
  // Adds a band (centre > 0 Hz, no other band at that centre, at most kMaxBands).
  int EqBandAdd(float centreHz, float bandwidth, float gainDb);
  // Sets the gain of the band whose centre is exactly `centreHz`.
  int EqBandGainSet(float centreHz, float gainDb);
  // Reads the band whose centre is exactly `centreHz`; the two references are left alone when
  // there is none.
  int EqBandGet(float centreHz, float& bandwidth, float& gainDb);
  // Built-in preset 0..16 (Classical, Club, Dance, Full Bass, Full Bass Treble, Full Treble,
  // Laptop Speakers, Large Hall, Live, Party, Pop, Reggae, Rock, Ska, Soft, Soft Rock, Techno):
  // sets the gains of the bands whose centres are those of kPresetCentres; other bands keep
  // theirs. presetGains() gives the table.
  int EqPresetLoad(int index);
  static const float* presetGains(int index);  // 10 gains in dB, null outside 0..16
  int ApplyEqualizer(int32_t begin, int32_t end);

  // --- volume (channels: 0 both, 1 left, 2 right; a mono sound's one channel for any) ---
  // percent: 100 unchanged, 200 double (+6.02 dB), 50 half; 0..10000. The last is reserved.
  int ApplyFlatVolume(int32_t begin, int32_t end, int32_t channels, float percent, int32_t reserved);
  // A straight line from `initialPercent` at the range's first frame to `finalPercent` at its last.
  int ApplySlidingVolume(int32_t begin, int32_t end, int32_t channels, float initialPercent, float finalPercent,
                         int32_t reserved);
  int VolumeAutomationClear();
  // positionPercent 0..100 of the range an automation is applied to, volumePercent 0..10000;
  // at most 1000 points. The last two are reserved.
  int VolumeAutomationAddPoint(float positionPercent, float volumePercent, int32_t reserved1, int32_t reserved2);
  // Straight lines between the points (in position order); before the first point and after the
  // last the volume stays at that point's. ErrInvalidArgument without points.
  int ApplyVolumeAutomation(int32_t begin, int32_t end, int32_t channels);

  // --- reverb ---
  // effect kDmoReverb with `params` pointing at four floats: input gain dB (-96..0, the level of
  // the whole sound going in), reverb mix dB (-96..0, the reverberated sound's level beside the
  // dry one), reverb time ms (0..3000, the time the tail takes to fall by 60 dB), high-frequency
  // time ratio (0..1, how long the highs ring against the lows: 1 as long, 0.001 much shorter).
  int ApplyDmoEffect(int32_t begin, int32_t end, int32_t effect, const void* params);

  // --- time and pitch (SoundTouch) ---
  // percent -90..+90: +50 plays the range 1.5 times as fast (2/3 of its length), same pitch.
  int ApplyTempoChange(int32_t begin, int32_t end, float percent);
  // percent -90..+90: speed and pitch together, as a tape run faster.
  int ApplyRateChange(int32_t begin, int32_t end, float percent);
  // semitones -50..+50, the length kept.
  int ApplyPitchChange(int32_t begin, int32_t end, float semitones);

  // --- level ---
  int ApplyReverse(int32_t begin, int32_t end);
  // The loudest sample of all channels becomes full scale (one gain for all); silence stays.
  int ApplyNormalizeToPeak(int32_t begin, int32_t end);
  // removeDc 1: each channel's mean over the range is taken off first. Then the peak (in % of full
  // scale) is brought to targetPercent (0 < t <= 100) only when it lies below belowPercent or
  // above abovePercent (both 0..100).
  int ApplyNormalizeToLevel(int32_t begin, int32_t end, float targetPercent, float belowPercent, float abovePercent,
                            int32_t removeDc);
  // Each channel's mean over the whole sound is taken off.
  int ApplyDcOffsetRemoval();

  // --- vocal removal (stereo only, dsp::CentreCut) ---
  // attenuation 0..100 % of the centre above cutoffHz (0 < cutoff < half the rate), the result
  // scaled by gain 0..1000 %.
  int ApplyVocalRemoval(int32_t begin, int32_t end, int16_t attenuationPercent, int16_t gainPercent, int32_t cutoffHz);

  // --- filters ---
  // window: 0 Bessel and 1 Butterworth (IIR, fourth order: two cascaded biquads, dsp::IirFilter);
  // 2 Hamming, 3 Hanning, 4 Blackman, 5 Rectangular, 6 Kaiser (windowed-sinc FIR, linear phase,
  // FFT convolution: widthMs of impulse response, that is widthMs x rate / 1000 taps, at most
  // 8191; the pass band scaled by gainPercent). type: 0 low pass (f1), 1 high pass (f1), 2 band
  // pass and 3 band stop (f1 to f2), frequencies in Hz. gainPercent and widthMs matter for FIR only.
  // Returns kFilterOk, kFilterOutOfRange for: window or type out of range, f1 <= 0 or >= half the
  // rate, for types 2-3 f2 <= f1 or >= half the rate, for FIR width <= 0 or gain < 0, any value
  // not finite; kFilterFailed for any other failure (LastError says which).
  int ApplyFilter(int32_t begin, int32_t end, int32_t window, int32_t type, float f1Hz, float f2Hz, float gainPercent,
                  float widthMs);

  // --- noise ---
  // Keeps the held sound from beginMs to endMs (0 <= begin < end <= the sound's length; at most
  // its first 30 s are kept) as the noise profile for ApplyDeHiss.
  int NoiseProfileFromRange(int32_t beginMs, int32_t endMs);
  // Spectral noise reduction with the profile (dsp::NoiseReduction): windowType 0 Bartlett,
  // 1 Blackman, 2 Gaussian, 3 Hamming, 4 Hanning, 5 Harris, 6 Welch; windowSize 4..65536 samples
  // and no more than the sound's length; noiseGainDb -100..0 (what noise is turned down to);
  // smoothingHz 0..half the rate; attackDecaySec 0..10. Fails without a profile, or when the
  // profile was taken from a sound of another rate or channel count.
  int ApplyDeHiss(int32_t begin, int32_t end, int32_t windowType, int32_t windowSize, float noiseGainDb,
                  float smoothingHz, float attackDecaySec);
  // Click and pop removal (dsp::ClickRemoval, which says what the values do): sensitivity and
  // groupSensitivity 0..100, recoverPitch 1 (cubic bridge) or 0 (straight line).
  int ApplyDeClick(int32_t begin, int32_t end, int32_t sensitivity, int32_t groupSensitivity, int32_t recoverPitch);

  // --- custom DSPs (CustomDsp.h: handles, libraries and the slots of CustomDspLibrary.h) ---
  // A new handle for a callback of the program's own.
  int32_t CustomDspCreateInternal();
  // The callback of an internal DSP; 0 or a code.
  int CustomDspSetCallback(int32_t handle, SuiteDspCallback callback);
  // A DSP library by bare file name from the program folder ("Name.dll" is "Name.so" there);
  // a new handle, or 0 when it cannot be loaded. Each call loads anew (tried again next time).
  int32_t CustomDspLoadFromDll(const QString& name);
  // Binds export `name` of the handle's library to slot 0..5; 0 or a code (a missing export:
  // ErrUnsupported, the slot left as it was).
  int CustomDspBindFunction(int32_t handle, int32_t slot, const QString& exportName);
  // Hands the parameter block to slot 2 (the library reads its own size); an internal DSP
  // ignores it.
  int CustomDspSetParameters(int32_t handle, const void* block);
  // Slot 3 with the host window: "AboutBox" shows the library's about box over it.
  int CustomDspSendCommand(int32_t handle, platform::ui::Form* host, const QString& command);
  // Slot 4: show 1 puts the library's editor into the host window at (left, top) pixels; 0 hides it.
  int CustomDspEditorShow(int32_t handle, int32_t show, platform::ui::Form* host, int32_t left, int32_t top);
  // 0 keeps ApplyCustomDsp from running (ErrInvalidArgument) until 1 is given again; 1 at first.
  int CustomDspEnable(int32_t enable);
  // Hands the range to the DSP's callback (slot 0) in order, as whole stereo frames in blocks of
  // SUITE_DSP_BLOCK_FRAMES (4096) frames or fewer, and writes back what it returns, held inside
  // full scale. A mono sound goes as two equal channels and gets their mean back. `user` is passed
  // on to the callback. An empty slot 0 fails with ErrUnsupported and calls nothing.
  int ApplyCustomDsp(int32_t begin, int32_t end, int32_t handle, int32_t user);

  // --- plug-ins (LV2 through lilv; the names keep the programs' calls) ---
  // pathOrName: a file of an LV2 bundle (the plug-in whose binary it is, else the bundle's first)
  // or the bundle folder; or a bare name, which the settings key
  // SOFTWARE\AudioSuite\SoundEditor\Plugins (value: the name, data: a plug-in URI) maps to an
  // installed plug-in (kDefaultEqualizerName to kDefaultEqualizerUri when the key has no entry),
  // else the program folder's bundle "Name.lv2" for "Name.dll". A new handle, or 0 (Lv2Effect.h
  // says what is accepted).
  int32_t VstLoad(const QString& pathOrName);
  int VstFree(int32_t handle);
  // what 0: the plug-in's name; 1: its author.
  QString VstGetName(int32_t handle, int32_t what);
  // 32 bytes: 4-7 the version (minor x 1000 + micro), 8-11 audio channels per instance, 12-15
  // control inputs, 16-19 programs; the rest 0.
  int VstGetInfo(int32_t handle, void* block);
  // 12 bytes, six 16-bit values: [0] 1 when it has an editor (it has control inputs), [1] 1 while
  // the editor is shown, [4] and [5] the editor's width and height in pixels.
  int VstGetEditorInfo(int32_t handle, void* block);
  // show 1: the generated editor (Lv2Panel.h) inside the host window at (left, top) pixels;
  // show 0 (other arguments 0): hidden.
  int VstEditorShow(int32_t handle, int32_t show, platform::ui::Form* host, int32_t left, int32_t top);
  // The plug-in's presets.
  int16_t VstProgramsCount(int32_t handle);
  QString VstProgramName(int32_t handle, int32_t index);
  int VstProgramSelect(int32_t handle, int16_t index);
  // Runs the plug-in over the range with its present values, in blocks of Lv2Effect::kBlock
  // frames; a mono plug-in once per channel of a stereo sound.
  int ApplyVst(int32_t begin, int32_t end, int32_t handle);
  // The hosted plug-in of a handle (null for none), for the generated editor and tests.
  Lv2Effect* pluginEffect(int32_t handle);

  int LastError() const;

  struct Band {
    float centreHz;
    float bandwidth;
    float gainDb;
  };
  struct Point {
    float positionPercent;
    float volumePercent;
  };

private:
  struct Plugin {
    std::unique_ptr<Lv2Effect> effect;
    QPointer<Lv2Panel> panel;
  };
  // The checks every Apply shares, then `work` as one edit of the held sound (work returns 0 or a
  // negative audio::Error or a positive code).
  int apply(int op, int32_t begin, int32_t end, int code, std::function<int(EffectSpan&)> work);
  int refuse(int op, int code);
  int indexOf(float centreHz) const;
  CustomDsps& dsps();
  Plugin* plugin(int32_t handle);
  static QString pluginUriFor(const QString& bareName);

  ActiveSoundEditor& owner_;
  std::vector<Band> bands_;
  std::vector<Point> points_;
  struct Profile {
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;
  } profile_;
  std::unique_ptr<CustomDsps> dsps_;
  bool dspEnabled_ = true;
  std::map<int32_t, Plugin> plugins_;
  int32_t nextPlugin_ = 1;
};

}  // namespace soundeditor
