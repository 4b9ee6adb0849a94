/*
 * Keeps a row of sliders and the engine's equaliser bands in step. A moved slider passes through
 * sliderMoved to the band with its centre frequency, while ReadEqualizerBands carries gains back
 * to the sliders, as after a preset. The gains live in the engine's effects object. Set engine
 * before using the methods that touch bands or sample rate; only sliderMoved accepts a null one.
 */
#include "batch/engine/EqualizerBands.h"

#include "components/soundeditor/effects/Effects.h"

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace batch {

// A vertical slider has its minimum at the top, so the sign is turned to make up mean louder:
// position -350 is 3.5 dB.
float gainOfPosition(int position) { return -(float(position) / 100.0f); }

int positionOfGain(float gainDb) {
  const double position = -double(gainDb) * 100.0;
  // An infinite or NaN gain puts the slider in the middle.
  if (!std::isfinite(position)) return 0;
  // The inner clamp keeps the rounding within integer range; the outer one sets the limit, so 20
  // dB gives -2000 and then -1500.
  return int(std::clamp<long long>(roundHalfEven(std::clamp(position, -1e6, 1e6)), -kSliderLimit, kSliderLimit));
}

QString gainText(float gainDb) {
  return QString::number(double(gainDb) + 0.0, 'g', 7);  // + 0.0: no "-0"
}

const QStringList& presetNames() {
  static const QStringList names = {"None",  "Classical", "Club",  "Dance", "Full Bass", "Full Bass Treble",
                                    "Full Treble", "Laptop Speakers", "Large Hall", "Live", "Party", "Pop",
                                    "Reggae", "Rock",     "Ska",   "Soft",  "Soft Rock", "Techno"};
  return names;
}

EqualizerView::EqualizerView(Sliders sliders, ComboBox& presets) : sliders_(sliders), presets_(presets) {
  for (int i = 0; i < kBandCount; ++i) {
    sliders_[size_t(i)]->Change = [this, i] { sliderMoved(i); };
    sliders_[size_t(i)]->Scroll = [this, i] { sliderMoved(i); };
  }
  presets_.Click = [this] { ComboPresets_Click(); };
}

soundeditor::Effects& EqualizerView::effects() { return engine->Effects(); }

void EqualizerView::designSliders() {
  for (Slider* s : sliders_) {
    s->setOrientation(ccOrientationVertical);
    s->setMin(-kSliderLimit);
    s->setMax(kSliderLimit);
    s->setSmallChange(1);
    s->setLargeChange(5);
    s->setTickFrequency(150);
    s->setValue(0);
  }
}

void EqualizerView::fillPresets() {
  presets_.Clear();
  for (const QString& p : presetNames()) presets_.AddItem(p);
}

void EqualizerView::showUpperSlidersByRate() {
  // Shows all upper sliders first, so those hidden for a lower rate come back.
  for (int i = 6; i < kBandCount; ++i) sliders_[size_t(i)]->setVisible(true);
  const int r = engine->SampleRate();
  // At 22050 the first hidden index is 7, which leaves the bands up to 6000 Hz.
  const int firstHidden = r <= 11025 ? 6 : r <= 22050 ? 7 : r <= 44100 ? 9 : kBandCount;
  for (int i = firstHidden; i < kBandCount; ++i) sliders_[size_t(i)]->setVisible(false);
}

void EqualizerView::addOrReadBands() {
  if (effects().EqBandsCount() > 0) {
    ReadEqualizerBands();
    return;
  }
  for (float centre : kBandCentres) effects().EqBandAdd(centre, kBandWidth, 0.0f);
}

void EqualizerView::ResetEqualizerBands() {
  const int n = effects().EqBandsCount();
  for (int i = 0; i < n; ++i) effects().EqBandGainSet(effects().EqBandFrequency(i), 0.0f);
  for (Slider* s : sliders_) s->setValue(0);
}

void EqualizerView::ReadEqualizerBands() {
  const int n = effects().EqBandsCount();
  for (int i = 0; i < n; ++i) {
    const float centre = effects().EqBandFrequency(i);
    float width = 0, gain = 0;
    effects().EqBandGet(centre, width, gain);
    // Exact comparison works for bands added from this same table; a band with another centre is
    // skipped.
    const auto* at = std::find(std::begin(kBandCentres), std::end(kBandCentres), centre);
    if (at != std::end(kBandCentres)) sliders_[size_t(at - std::begin(kBandCentres))]->setValue(positionOfGain(gain));
  }
}

void EqualizerView::sliderMoved(int band) {
  Slider* s = sliders_[size_t(band)];
  const float gain = gainOfPosition(s->Value());
  s->setToolTipText(gainText(gain));
  if (engine) effects().EqBandGainSet(kBandCentres[band], gain);
}

void EqualizerView::ComboPresets_Click() {
  const int k = presets_.ListIndex();
  // An index of -1, nothing chosen, matches neither branch.
  if (k == 0) {
    ResetEqualizerBands();
  } else if (k > 0) {
    effects().EqPresetLoad(k - 1);
    ReadEqualizerBands();
  }
}

}  // namespace batch
