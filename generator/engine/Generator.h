#pragma once
// RenderWave: the drawing pass on every change, and on a Play request the sound pass that leaves
// the finished WAV image in memory. Owns the settings, the header and the last image.
#include "generator/engine/Synth.h"
#include "generator/engine/WavImage.h"

#include <QByteArray>
#include <QImage>

class QPainter;

namespace morquel {

constexpr uint32_t WaveColour = 16776960;   // #00FFFF
constexpr uint32_t CentreColour = 65280;    // #00FF00

// Colour number R + 256 G + 65536 B as a Qt colour.
QColor colourFromNumber(uint32_t n);

// Clears the surface to black and draws the columns and the centre line.
void paintWave(QPainter& p, const WaveDrawing& d);

class Generator {
public:
  Generator();

  GeneratorState state;
  WavHeader header;

  // The drawing pass for a W x H surface; on a Play request also the sound and its WAV image.
  const WaveDrawing& RenderWave(int W, int H, float Amplitude, float Frequency, float Duration, bool PlayRequest);
  // The same, drawn into `picture` (its size is the surface).
  void RenderWave(QImage& picture, float Amplitude, float Frequency, float Duration, bool PlayRequest);
  const WaveDrawing& lastDrawing() const { return drawing_; }
  const QByteArray& wavImage() const { return image_; }

private:
  UniformRandom rnd_;
  WaveDrawing drawing_;
  QByteArray image_;
};

}  // namespace morquel
