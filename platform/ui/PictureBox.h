#pragma once
// PictureBox (a drawing surface that can also hold controls) and Image (a picture, optionally
// stretched). Pictures load from BMP, JPG, GIF and PNG files.
#include "platform/ui/Control.h"

#include <QImage>
#include <QPalette>
#include <QString>
#include <functional>

class QPainter;

namespace platform::ui {

enum ScaleMode : int { vbUser = 0, vbTwips = 1, vbPixels = 3 };

class PictureBox : public Container {
public:
  using Container::Container;
  bool clickOnRelease() const override { return true; }
  // LoadPicture: false (and the picture unchanged) when the file is missing or unreadable.
  bool LoadPicture(const QString& path);
  void ClearPicture();
  // SavePicture: writes the drawing (BMP by default; PNG/JPG by the extension). False on failure.
  bool SavePicture(const QString& path);
  bool HasPicture();
  bool AutoSize();
  void setAutoSize(bool on);
  int ScaleMode();
  void setScaleMode(int mode);  // vbTwips (default) or vbPixels, for drawing coordinates
  int ScaleWidth();
  int ScaleHeight();
  int BorderStyle();
  void setBorderStyle(int style);

  // Drawing (coordinates in ScaleMode units); what is drawn stays (AutoRedraw).
  void Cls();
  void PSet(double x, double y, uint32_t colour);
  void Line(double x1, double y1, double x2, double y2, uint32_t colour);
  void Box(double x1, double y1, double x2, double y2, uint32_t colour, bool filled);
  void Print(double x, double y, const QString& text);
  // Any other drawing, in pixels.
  void Draw(const std::function<void(QPainter&)>& draw);
  // The current drawing (background, picture and what was drawn).
  QImage Image();

  Event<> Paint;  // raised after the surface is drawn
  Event<> Resize;

  void setBackColor(uint32_t colour) override;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  QPalette palette();
  double toPx(double v) const;
  int scaleMode_ = vbTwips;
};

class Image : public Control {
public:
  using Control::Control;
  bool clickOnRelease() const override { return true; }
  bool LoadPicture(const QString& path);
  // A picture the program draws itself; false for a null image.
  bool setPicture(const QImage& picture);
  void ClearPicture();
  bool HasPicture();
  bool Stretch();
  void setStretch(bool on);
  int BorderStyle();
  void setBorderStyle(int style);  // 0 none, 1 fixed single (the picture inside the border)
  bool SavePicture(const QString& path);

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:

private:
  void applyPicture();
  bool stretch_ = false;
  int border_ = 0;
  QImage picture_;
};

// Shape: a rectangle drawn on its container, its inside transparent (BackStyle vbTransparent, the
// default) or filled with BackColor. It takes no clicks and never hides what lies under it.
class Shape : public Control {
public:
  using Control::Control;
  void setBorderColor(uint32_t colour);
  void setBorderWidth(int pixels);
  void setBackStyle(int style);  // vbTransparent / vbOpaque
  void setBackColor(uint32_t colour) override;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
};

}  // namespace platform::ui
