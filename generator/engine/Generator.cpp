/*
 * Turns the generator state into a wave drawing and, on a play request, into a WAV image. Both
 * RenderWave forms keep the drawing in drawing_; the QImage form also paints it through paintWave.
 */
#include "generator/engine/Generator.h"

#include <QColor>
#include <QPainter>

namespace morquel {

QColor colourFromNumber(uint32_t n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }

void paintWave(QPainter& p, const WaveDrawing& d) {
  p.fillRect(0, 0, d.W, d.H, Qt::black);
  if (d.W <= 0) return;
  p.setPen(colourFromNumber(WaveColour));
  const double top = -1.0;  // lines that leave the top only need to reach its edge
  for (const auto& l : d.lines) {
    const double yEnd = l.yEnd < top ? top : l.yEnd;
    // The half pixel puts each line at the centre of its column.
    p.drawLine(QPointF(l.c + 0.5, yEnd), QPointF(l.c + 0.5, d.halfH));
  }
  p.setPen(colourFromNumber(CentreColour));
  p.drawLine(QPointF(0, d.halfH), QPointF(d.W - 1, d.halfH));
}

Generator::Generator() { InitWavHeader(header, state.SampleRate, state.BitsIndex); }

// The returned reference is to drawing_, which the next call overwrites.
const WaveDrawing& Generator::RenderWave(int W, int H, float Amplitude, float Frequency, float Duration,
                                         bool PlayRequest) {
  drawing_ = DrawPass(state, W, H, Amplitude, Frequency, rnd_);
  if (PlayRequest) {
    // Brings the header to the chosen width before samples are made: 16 bits for index 1,
    // otherwise 8.
    if (header.BitsPerSample != (state.BitsIndex == 1 ? 16 : 8)) WidthChange(header, state.BitsIndex, state.SampleRate);
    image_ = QByteArray();  // the last sound's memory goes before the next is made
    image_ = RenderImage(header, state, Amplitude, Frequency, Duration, rnd_);
  }
  return drawing_;
}

void Generator::RenderWave(QImage& picture, float Amplitude, float Frequency, float Duration, bool PlayRequest) {
  RenderWave(picture.width(), picture.height(), Amplitude, Frequency, Duration, PlayRequest);
  // Checked after rendering, so a null picture still gets its drawing and image computed.
  if (picture.isNull()) return;
  QPainter p(&picture);
  paintWave(p, drawing_);
}

}  // namespace morquel
