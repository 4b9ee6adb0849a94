/*
 * Paints level bars and a waveform with QPainter and gives the control handles to them. Setters
 * store values and ask for an update; the drawing happens later in paintEvent(), from what the
 * widget then holds. The widgets are children of the host window, which may delete them first, so
 * the managers hold them through QPointer, which then turns null, and check it before use.
 */
#include "components/recorder/VuMeters.h"

#include "platform/ui/Geometry.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace recorder {

namespace {

constexpr int kSegmentPx = 4;

}  // namespace

void VuMeterWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), platform::ui::toQColor(settings.BackColor));
  // At least 1, so an empty range cannot divide by zero.
  const int span = std::max(1, maximum - minimum);
  const double share = std::clamp(double(level - minimum) / span, 0.0, 1.0);
  const int length = settings.Vertical ? height() : width();
  const int filled = int(share * length);
  const int threshold = length * std::clamp(int(settings.ThresholdPercent), 0, 100) / 100;
  // Segments of kSegmentPx with a gap, or one run per colour.
  const int step = settings.Segmented ? kSegmentPx + 1 : std::max(1, length);
  // With a length of 100, a threshold of 80 and 90 filled, the solid bar takes two runs: 0 to 80
  // low, 80 to 90 high. Segments start at 0, 5, 10 and so on, each in the colour its first pixel
  // calls for.
  for (int at = 0; at < filled;) {
    const int limit = at < threshold ? std::min(filled, threshold) : filled;
    const int size = settings.Segmented ? std::min(kSegmentPx, filled - at) : limit - at;
    const QColor c = platform::ui::toQColor(at >= threshold ? settings.ColorHigh : settings.ColorLow);
    if (settings.Vertical) p.fillRect(0, height() - at - size, width(), size, c);
    else p.fillRect(at, 0, size, height(), c);
    at += settings.Segmented ? step : size;
  }
}

VuMeters::~VuMeters() {
  for (auto& [id, w] : meters_) delete w.data();
}

int32_t VuMeters::Create(QWidget* host, int left, int top, int width, int height) {
  if (!host) return 0;
  auto* w = new VuMeterWidget(host);
  w->setGeometry(left, top, std::max(1, width), std::max(1, height));
  w->show();
  meters_[next_] = w;
  return next_++;
}

// Null for an unknown id and also for a meter whose widget went with its host, so callers need one
// check.
VuMeterWidget* VuMeters::meter(int32_t id) const {
  const auto it = meters_.find(id);
  return it == meters_.end() ? nullptr : it->second.data();
}

int32_t VuMeters::SetRange(int32_t id, int minimum, int maximum) {
  VuMeterWidget* w = meter(id);
  if (!w || maximum <= minimum) return -1;
  w->minimum = minimum;
  w->maximum = maximum;
  w->update();
  return 0;
}

int32_t VuMeters::SetLevel(int32_t id, int level) {
  VuMeterWidget* w = meter(id);
  if (!w) return -1;
  if (w->level != level) {
    w->level = level;
    w->update();
  }
  return 0;
}

int32_t VuMeters::GetSettings(int32_t id, VuMeterSettings* out) const {
  VuMeterWidget* w = meter(id);
  if (!w || !out) return -1;
  *out = w->settings;
  return 0;
}

int32_t VuMeters::SetSettings(int32_t id, const VuMeterSettings* in) {
  VuMeterWidget* w = meter(id);
  if (!w || !in) return -1;
  w->settings = *in;
  w->update();
  return 0;
}

int32_t VuMeters::Destroy(int32_t id) {
  VuMeterWidget* w = meter(id);
  if (!w) return -1;
  delete w;
  meters_.erase(id);
  return 0;
}

// Each channel's line is written straight into one picture, drawn at once: from one column to
// the next the line runs as a vertical span between the two heights, as a line one pixel wide
// does (a polyline through the painter cost far more for a sound that moves much).
void LiveDisplayWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
  frame_.fill(Qt::black);
  const int64_t frames = channels > 0 ? int64_t(samples.size()) / channels : 0;
  uchar* bits = frame_.bits();
  const qsizetype stride = frame_.bytesPerLine();
  for (int c = 0; c < std::min(channels, 2) && frames >= 2 && w > 0 && h > 0; ++c) {
    const QRgb colour = platform::ui::toQColor(c == 0 ? color1 : color2).rgb();
    // Stereo gives each channel half the height: at h = 100 the left line centres on 25 and swings
    // 25 either way.
    const double mid = channels == 1 ? h / 2.0 : h * (c == 0 ? 0.25 : 0.75);
    const double scale = channels == 1 ? h / 2.0 : h / 4.0;
    int last = -1;
    for (int x = 0; x < w; ++x) {
      // Spreads the frames so that the first and last columns show the first and last frame: with
      // w = 101 and 1001 frames, column 50 reads frame 500.
      const int64_t f = int64_t(x) * (frames - 1) / std::max(1, w - 1);
      // Samples beyond full scale are held at the edge rows; without the clamp the loop below
      // would write outside the image.
      const int y = std::clamp(int(std::lround(mid - samples[size_t(f * channels + c)] * scale)), 0, h - 1);
      const int from = last < 0 ? y : std::min(last, y), to = last < 0 ? y : std::max(last, y);
      for (int row = from; row <= to; ++row) reinterpret_cast<QRgb*>(bits + row * stride)[x] = colour;
      last = y;
    }
  }
  p.drawImage(0, 0, frame_);
}

LiveDisplay::~LiveDisplay() { Detach(); }

int32_t LiveDisplay::Attach(QWidget* host) {
  if (!host) return -1;
  // Removes an earlier widget first, so only one exists. Colours and visibility live in this
  // object and carry over to the new one.
  Detach();
  widget_ = new LiveDisplayWidget(host);
  widget_->setGeometry(host->rect());
  widget_->color1 = color1_;
  widget_->color2 = color2_;
  widget_->setVisible(shown_);
  return 0;
}

int32_t LiveDisplay::Detach() {
  delete widget_.data();
  widget_ = nullptr;
  return 0;
}

int32_t LiveDisplay::Show(int32_t on) {
  shown_ = on != 0;
  // The wish is kept even without a widget, for the next Attach() to apply.
  if (!widget_) return -1;
  widget_->setVisible(shown_);
  return 0;
}

uint32_t LiveDisplay::Color1(int32_t) const { return color1_; }
void LiveDisplay::setColor1(int32_t, uint32_t color) {
  color1_ = color;
  if (widget_) widget_->color1 = color1_, widget_->update();
}
uint32_t LiveDisplay::Color2(int32_t) const { return color2_; }
void LiveDisplay::setColor2(int32_t, uint32_t color) {
  color2_ = color;
  if (widget_) widget_->color2 = color2_, widget_->update();
}

void LiveDisplay::draw(const float* interleaved, int64_t frames, int channels) {
  if (!widget_ || !shown_ || frames <= 0) return;
  widget_->channels = channels;
  // Copied, since painting happens after this call has returned, when the caller's buffer may hold
  // something else.
  widget_->samples.assign(interleaved, interleaved + frames * channels);
  widget_->update();
}

}  // namespace recorder
