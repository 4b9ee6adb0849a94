#pragma once
// The level meters and the live display the sound recorder control draws on its host window.
// A meter is a bar of the level within its range; the live display draws the newest sound as a
// waveform. Both are plain widgets on the host, owned by the control.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

namespace recorder {

// The settings block of a meter (GetSettings/SetSettings), 32-bit fields in this order.
struct VuMeterSettings {
  int32_t Segmented = 0;          // 1: drawn as separate segments (LED style), 0: one solid bar
  int32_t Vertical = 0;           // 1: fills upwards, 0: left to right
  uint32_t ColorLow = 0x00FF00;   // 0xBBGGRR, below ThresholdPercent
  uint32_t ColorHigh = 0x0000FF;  // at and above ThresholdPercent
  uint32_t BackColor = 0x000000;
  int32_t ThresholdPercent = 80;
  int32_t PeakHoldMs = 1000;      // 0 = no peak mark
};

class VuMeterWidget : public QWidget {
public:
  // Each picture covers the whole widget: a new level repaints the meter alone.
  explicit VuMeterWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  VuMeterSettings settings;
  int minimum = 0, maximum = 32767, level = 0;

protected:
  void paintEvent(QPaintEvent*) override;
};

class VuMeters {
public:
  ~VuMeters();
  // A meter on `host` at left, top, width, height in pixels; its id (>= 1), or 0 without a host.
  int32_t Create(QWidget* host, int left, int top, int width, int height);
  // 0, or -1 for an unknown id (also below).
  int32_t SetRange(int32_t id, int minimum, int maximum);
  int32_t SetLevel(int32_t id, int level);
  int32_t GetSettings(int32_t id, VuMeterSettings* out) const;
  int32_t SetSettings(int32_t id, const VuMeterSettings* in);
  int32_t Destroy(int32_t id);
  VuMeterWidget* meter(int32_t id) const;

private:
  std::map<int32_t, QPointer<VuMeterWidget>> meters_;
  int32_t next_ = 1;
};

class LiveDisplayWidget : public QWidget {
public:
  explicit LiveDisplayWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  std::vector<float> samples;  // one channel per colour: left in Color1, right in Color2
  int channels = 2;
  uint32_t color1 = 0x0000FF, color2 = 0x00FF00;  // colour numbers (0xBBGGRR)

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QImage frame_;
};

class LiveDisplay {
public:
  ~LiveDisplay();
  // Draws into `host` (covering it). 0, or -1 without a host.
  int32_t Attach(QWidget* host);
  int32_t Detach();
  // 1 shows, 0 hides.
  int32_t Show(int32_t on);
  // Colours as 0xBBGGRR numbers, per channel index (0 left, 1 right).
  uint32_t Color1(int32_t index) const;
  void setColor1(int32_t index, uint32_t color);
  uint32_t Color2(int32_t index) const;
  void setColor2(int32_t index, uint32_t color);
  // The control hands over its newest sound.
  void draw(const float* interleaved, int64_t frames, int channels);
  LiveDisplayWidget* widget() const { return widget_; }

private:
  QPointer<LiveDisplayWidget> widget_;
  uint32_t color1_ = 0x0000FF, color2_ = 0x00FF00;
  bool shown_ = false;
};

}  // namespace recorder
