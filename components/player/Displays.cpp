/*
 * Draws a player's levels as a meter, spectrum or waveform in a widget laid over a host widget. A
 * timer in each widget takes the peaks and newest samples from the player's tap, keeps its own
 * copy and asks for a repaint; painting works from that copy alone, so it may run at any moment
 * without touching the tap. DisplayObject owns the widgets and colours by player number, and the
 * widgets reach back into it through callbacks, so it has to outlive them.
 */
#include "components/player/Displays.h"

#include "components/player/Amp3djErrors.h"
#include "components/player/Player.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace player {

namespace {

constexpr int kRefreshMs = 40;
constexpr int kQuietRefreshMs = 250;  // while nothing plays
constexpr int kFftSize = 512;
constexpr int kSpectrumBars = 24;
constexpr float kFallPerRefresh = 0.02f;  // of the 60 dB scale: about 30 dB a second

// In-place radix-2 FFT (size a power of two).
void fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  // Bit-reversed reordering: j counts upwards with its carry running from the top bit down. With n
  // = 8, index 1 swaps with 4 and 3 with 6; the test i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins transforms of half the length into longer ones, 2, 4, 8 up to n; w steps round the unit
  // circle by one len-th of a turn for each k.
  for (size_t len = 2; len <= n; len <<= 1) {
    const float ang = float(-2 * M_PI / double(len));
    const std::complex<float> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> w(1);
      for (size_t k = 0; k < len / 2; ++k, w *= wl) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Level 0..1 for a linear amplitude on a 60 dB scale.
float meterLevel(float amplitude) {
  if (amplitude <= 1e-6f) return 0;
  // An amplitude of 0.1 is -20 dB, which gives 1 - 20/60 = 0.67; -60 dB and below give 0.
  return std::clamp(1.0f + 20.0f * std::log10(amplitude) / 60.0f, 0.0f, 1.0f);
}

QColor mix(const QColor& a, const QColor& b, float t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

class DisplayWidget : public QWidget {
public:
  DisplayWidget(QWidget* host, DisplayObject::Kind kind, std::function<MeterTap*()> tap,
                std::function<DisplayObject::Colours()> colours)
      : QWidget(host), kind_(kind), tap_(std::move(tap)), colours_(std::move(colours)) {
    // Qt then leaves out clearing the background, so paintEvent must fill the whole rectangle
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the host keeps its clicks (window dragging)
    setGeometry(host->rect());
    host->installEventFilter(this);
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    timer_.start(kRefreshMs);
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Follows the host's size; returning false lets the host still handle its own events.
    if (o == parent() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto c = colours_();
    p.fillRect(rect(), DisplayObject::toQColor(c.back));
    if (!c.picture.isNull()) p.drawPixmap(rect(), c.picture);
    switch (kind_) {
      case DisplayObject::Kind::VuMeter: paintVu(p, c); break;
      case DisplayObject::Kind::Spectrum: paintSpectrum(p, c); break;
      case DisplayObject::Kind::Waveform: paintWave(p, c); break;
    }
  }

private:
  void refresh() {
    MeterTap* t = tap_();
    if (!t) return;
    for (int ch = 0; ch < 2; ++ch) {
      // Reading and zeroing in one atomic step gives the loudest value since the last refresh and
      // loses no peak stored in between.
      const float now = t->peak[ch].exchange(0.0f, std::memory_order_relaxed);
      level_[ch] = std::max(meterLevel(now), level_[ch] - kFallPerRefresh);  // falls back smoothly
      // The peak line sinks at half the speed of the level: from full scale it needs 100
      // refreshes, about 4 seconds.
      hold_[ch] = std::max(level_[ch], hold_[ch] - 0.01f);
    }
    const uint32_t w = t->scopeWrite.load(std::memory_order_acquire);
    latest_.resize(kFftSize);
    // Nothing new since the last look: the player stopped or ended, and the picture goes quiet.
    const bool fresh = w != lastWrite_;
    lastWrite_ = w;
    // The kFftSize samples before the write index, oldest first. Without new sound they become
    // zeros, so spectrum and waveform drop at once while the meter levels still fall step by step.
    for (int i = 0; i < kFftSize; ++i)
      latest_[size_t(i)] =
          fresh ? t->scope[(w - kFftSize + uint32_t(i)) % MeterTap::kScope].load(std::memory_order_relaxed) : 0.0f;
    // Once the picture has gone quiet it is not drawn again, and it is looked at less often,
    // until sound comes or its colours or picture change.
    const bool quiet = !fresh && level_[0] == 0 && level_[1] == 0 && hold_[0] == 0 && hold_[1] == 0;
    const int pace = quiet ? kQuietRefreshMs : kRefreshMs;
    if (timer_.interval() != pace) timer_.setInterval(pace);
    const QString look = lookOf(colours_());
    // The first quiet refresh still gets past this test, because drawnQuiet_ is false then, and so
    // the emptied picture is drawn once.
    if (quiet && drawnQuiet_ && look == drawnLook_) return;
    drawnQuiet_ = quiet;
    drawnLook_ = look;
    if (isVisible()) update();
  }

  // A short text to compare instead of the pixels: the pixmap's cache key changes when the picture
  // does.
  static QString lookOf(const DisplayObject::Colours& c) {
    return QStringLiteral("%1 %2 %3 %4 %5").arg(c.back).arg(c.fore1).arg(c.fore2).arg(c.line).arg(c.picture.cacheKey());
  }

  void paintVu(QPainter& p, const DisplayObject::Colours& c) {
    // A tall or square widget gets two upright lanes side by side; a wide one gets two lying
    // lanes, one above the other.
    const bool vertical = height() >= width();
    for (int ch = 0; ch < 2; ++ch) {
      const float lvl = level_[ch];
      QRectF lane = vertical ? QRectF(width() * ch / 2.0 + 1, 0, width() / 2.0 - 2, height())
                             : QRectF(0, height() * ch / 2.0 + 1, width(), height() / 2.0 - 2);
      const float hot = 0.85f;  // above this share of the scale the meter shows ForeColor1
      // The piece of the lane between shares a and b of the scale, measured from the bottom or
      // from the left.
      auto part = [&](float a, float b) {
        return vertical ? QRectF(lane.left(), lane.bottom() - lane.height() * b, lane.width(), lane.height() * (b - a))
                        : QRectF(lane.left() + lane.width() * a, lane.top(), lane.width() * (b - a), lane.height());
      };
      // A level of 0.9 is drawn in ForeColor2 up to 0.85 (-9 dB) and in ForeColor1 from there to
      // 0.9.
      p.fillRect(part(0, std::min(lvl, hot)), DisplayObject::toQColor(c.fore2));
      if (lvl > hot) p.fillRect(part(hot, lvl), DisplayObject::toQColor(c.fore1));
      p.fillRect(part(std::max(0.0f, hold_[ch] - 0.01f), hold_[ch]), DisplayObject::toQColor(c.line));
    }
  }

  void paintSpectrum(QPainter& p, const DisplayObject::Colours& c) {
    std::vector<std::complex<float>> a(kFftSize);
    for (int i = 0; i < kFftSize; ++i) {
      // The Hann window fades the block out at both ends, as its cut edges would otherwise spread
      // a tone over many bars.
      const float hann = 0.5f - 0.5f * std::cos(float(2 * M_PI * i / (kFftSize - 1)));
      a[size_t(i)] = latest_.empty() ? 0.0f : latest_[size_t(i)] * hann;
    }
    fft(a);
    const double barW = double(width()) / kSpectrumBars;
    for (int b = 0; b < kSpectrumBars; ++b) {
      // Bars on a logarithmic frequency scale from the second bin to half the FFT.
      const int lo = std::max(1, int(std::pow(kFftSize / 2.0, double(b) / kSpectrumBars)));
      // Bar 12 runs from 256^(12/24) = 16 to 256^(13/24) = 20, so bins 16 to 19. At least one bin
      // is kept per bar, which makes the lowest bars share bin 1.
      const int hi = std::max(lo + 1, int(std::pow(kFftSize / 2.0, double(b + 1) / kSpectrumBars)));
      float m = 0;
      // A sine of amplitude A gives a bin of A * N / 2, and the window halves that; 4 / N brings
      // it back to A.
      for (int k = lo; k < hi && k < kFftSize / 2; ++k) m = std::max(m, std::abs(a[size_t(k)]) * 4.0f / kFftSize);
      const float lvl = meterLevel(m);
      const QRectF bar(b * barW + 1, height() * (1 - lvl), barW - 2, height() * lvl);
      p.fillRect(bar, mix(DisplayObject::toQColor(c.fore2), DisplayObject::toQColor(c.fore1), lvl));
    }
  }

  void paintWave(QPainter& p, const DisplayObject::Colours& c) {
    if (latest_.empty() || width() < 2) return;
    p.setPen(DisplayObject::toQColor(c.fore1));
    QPolygonF line;
    for (int x = 0; x < width(); ++x) {
      // One sample per pixel column, without averaging: a width of 256 takes every second of the
      // 512 samples.
      const float v = latest_[size_t(x) * latest_.size() / size_t(width())];
      line << QPointF(x, height() / 2.0 * (1 - std::clamp(v, -1.0f, 1.0f)));
    }
    p.drawPolyline(line);
  }

  DisplayObject::Kind kind_;
  std::function<MeterTap*()> tap_;
  std::function<DisplayObject::Colours()> colours_;
  QTimer timer_;
  float level_[2] = {0, 0}, hold_[2] = {0, 0};
  // Empty until the first refresh, hence the checks in the paint methods.
  std::vector<float> latest_;
  uint32_t lastWrite_ = 0;
  bool drawnQuiet_ = false;
  QString drawnLook_;
};

}  // namespace

DisplayObject::~DisplayObject() {
  // A host deletes its child widget when it goes first; the QPointer then reads null, and deleting
  // null does nothing.
  for (auto& [player, w] : widgets_) delete w.data();
}

int32_t DisplayObject::Create(int16_t Player, QWidget* host) {
  if (trace_) trace_(QStringLiteral("Create(%1)").arg(Player));
  if (!host) return ErrInvalidWindow;
  if (!lookup_(Player)) return ErrInvalidPlayer;
  // A second Create replaces the earlier display. The result is ignored, since having none before
  // is the usual case.
  Destroy(Player);
  // Both callbacks look things up by number at each use, so later colour changes show, and a
  // refresh is skipped while the lookup gives null.
  auto colours = [this, Player] { return colours_[Player]; };
  auto tap = [this, Player] { return lookup_(Player); };
  auto* w = new DisplayWidget(host, kind_, tap, colours);
  // Stays hidden until Show is called.
  w->hide();
  widgets_[Player] = w;
  return Ok;
}

int32_t DisplayObject::Show(int16_t Player, int32_t Flag) {
  if (trace_) trace_(QStringLiteral("Show(%1, %2)").arg(Player).arg(Flag));
  QWidget* w = widget(Player);
  if (!w) return ErrVisualNotCreated;
  w->setVisible(Flag != 0);
  return Ok;
}

int32_t DisplayObject::Destroy(int16_t Player) {
  auto it = widgets_.find(Player);
  if (it == widgets_.end()) return ErrVisualNotCreated;
  delete it->second.data();
  widgets_.erase(it);
  return Ok;
}

QWidget* DisplayObject::widget(int16_t Player) const {
  auto it = widgets_.find(Player);
  return it == widgets_.end() ? nullptr : it->second.data();
}

}  // namespace player
