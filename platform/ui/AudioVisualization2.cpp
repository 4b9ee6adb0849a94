#include "platform/ui/AudioVisualization2.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform::ui {

class VisualizationWidget : public QWidget {
public:
  VisualizationWidget(AudioVisualization2& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const std::vector<int16_t>& s = owner_.samples_;
    if (s.empty() || owner_.style_ == 2 || owner_.style_ == 1) p.fillRect(rect(), Qt::black);
    if (s.empty()) return;
    const int w = width(), h = height();
    // Colours of the styles: analog, linear, normal, fire, glass, kryptonite.
    static const QColor colours[] = {QColor(255, 200, 0), QColor(0, 200, 255), QColor(0, 255, 0),
                                     QColor(255, 60, 0),  QColor(180, 220, 255), QColor(120, 255, 120)};
    const QColor c = colours[std::clamp(owner_.style_, 0, 5)];
    const size_t n = s.size();
    if (owner_.style_ == 2 || owner_.style_ == 1) {
      QPolygonF line;
      for (int x = 0; x < w; ++x) {
        const double v = s[std::min(n - 1, size_t(double(x) / w * double(n)))] / 32768.0;
        line << QPointF(x, h / 2.0 - v * h / 2.0);
      }
      p.setPen(c);
      p.drawPolyline(line);
      return;
    }
    // Bar styles: the peak of each column, drawn from the bottom in a shading that runs over the
    // whole height. The shading is worked out once per height and style; the bars are written
    // straight into one picture, which is drawn at once.
    if (int(shade_.size()) != h || shadeStyle_ != owner_.style_) {
      QImage strip(1, std::max(1, h), QImage::Format_RGB32);
      QPainter sp(&strip);
      QLinearGradient g(0, h, 0, 0);
      g.setColorAt(0, c.darker(owner_.style_ == 4 ? 120 : 200));
      g.setColorAt(1, c);
      sp.fillRect(strip.rect(), g);
      sp.end();
      shade_.resize(size_t(h));
      for (int y = 0; y < h; ++y) shade_[size_t(y)] = strip.pixel(0, y);
      shadeStyle_ = owner_.style_;
    }
    if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
    const int columns = std::max(1, w / 4);
    tops_.resize(size_t(columns));
    for (int col = 0; col < columns; ++col) {
      const size_t from = size_t(double(col) / columns * double(n)), to = size_t(double(col + 1) / columns * double(n));
      int peak = 0;
      for (size_t i = from; i < std::max(to, from + 1) && i < n; ++i) peak = std::max(peak, std::abs(int(s[i])));
      tops_[size_t(col)] = h - int(double(peak) / 32768.0 * h);
    }
    // Row by row: each row is black where no bar reaches it, and the row's shade where one does.
    const QRgb black = qRgb(0, 0, 0);
    uchar* bits = frame_.bits();
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(bits + qsizetype(y) * frame_.bytesPerLine());
      std::fill(line, line + w, black);
      const QRgb shade = shade_[size_t(y)];
      for (int col = 0; col < columns; ++col)
        if (y >= tops_[size_t(col)]) std::fill(line + col * 4, line + std::min(w, col * 4 + 3), shade);
    }
    p.drawImage(0, 0, frame_);
  }

private:
  AudioVisualization2& owner_;
  QImage frame_;
  std::vector<QRgb> shade_;
  std::vector<int> tops_;  // the first row of each bar
  int shadeStyle_ = -1;
};

QWidget* AudioVisualization2::createWidget(QWidget* parent) { return new VisualizationWidget(*this, parent); }

void AudioVisualization2::resetState() {
  style_ = 3;
  sampleCount_ = 512;
  samples_.clear();
}

void AudioVisualization2::setStyle(int style) {
  style_ = std::clamp(style, 0, 5);
  if (QWidget* w = existingWidget()) w->update();
}

void AudioVisualization2::setSampleCount(int frames) { sampleCount_ = std::max(1, frames); }

void AudioVisualization2::DrawSamples(const std::vector<int16_t>& samples) {
  samples_ = samples;
  if (QWidget* w = existingWidget()) w->update();
}

}  // namespace platform::ui
