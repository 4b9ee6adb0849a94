/*
 * Implements three controls that paint themselves. PictureBox flattens background, picture and
 * drawing into the off-screen canvas of a Surface; its drawing methods pass through Draw, and
 * painting merely copies the canvas. Image keeps picture and settings in its own fields and hands
 * them to its widget in applyPicture, while Shape stores everything in the widget. Methods call
 * widget() before they touch a field, even when they ignore the result, because onCreated resets
 * the fields and would otherwise undo a value already set.
 */
#include "platform/ui/PictureBox.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Internal.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace platform::ui {

namespace {

QImage readPicture(const QString& path) {
  QImageReader r(path);
  // The content decides the format, so a JPEG file named .bmp still loads. An unreadable file
  // gives a null image, which the callers treat as failure.
  r.setDecideFormatFromContent(true);
  QImage img = r.read();
  return img;
}

// The drawing surface: a background, an optional picture at the top-left, and what was drawn.
class Surface : public QWidget {
public:
  // The attribute promises Qt that paintEvent covers every pixel, so Qt does not erase the
  // background first. This holds because the canvas is brought to the widget's size before it is
  // copied.
  explicit Surface(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  QImage canvas;
  QImage picture;
  QColor back = Qt::white;
  std::function<void()> onPaint, onResize;
  // Discards all drawing and starts again from the background and the picture. The minimum of 1
  // matters because an image with a zero side is null and cannot be painted on.
  void clear() {
    canvas = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    canvas.fill(back);
    if (!picture.isNull()) {
      QPainter p(&canvas);
      p.drawImage(0, 0, picture);
    }
    update();
  }
  // Fits the canvas to the widget and keeps what was drawn, anchored at the top-left. Going from
  // 100x50 to 150x50 keeps the 100 columns and fills the other 50 with the background; shrinking
  // cuts off what no longer fits.
  void ensureCanvas() {
    if (canvas.size() == size()) return;
    QImage old = canvas;
    canvas = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    canvas.fill(back);
    QPainter p(&canvas);
    // The old canvas already contains the picture, so the picture is drawn separately only when
    // there was no canvas yet.
    if (!old.isNull()) p.drawImage(0, 0, old);
    else if (!picture.isNull()) p.drawImage(0, 0, picture);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    ensureCanvas();
    QPainter p(this);
    p.drawImage(0, 0, canvas);
    // The border goes on the widget and not on the canvas, so SavePicture and Image() do not
    // include it. The -1 keeps the right and bottom lines inside, as drawRect reaches one pixel
    // beyond the given size.
    if (property("vbBorder").toBool()) {
      p.setPen(palette().color(QPalette::Dark));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (onPaint) {
      Dispatch d;
      onPaint();
    }
  }
  void resizeEvent(QResizeEvent*) override {
    // Comes before the handler, so that a Resize event already draws on a canvas of the new size.
    ensureCanvas();
    if (onResize) {
      Dispatch d;
      onResize();
    }
  }
};

// The suffix picks the format, and anything but png, jpg or jpeg is written as BMP: "a.gif" gets
// BMP content. A null image is refused.
bool saveImage(const QImage& img, const QString& path) {
  if (img.isNull()) return false;
  QString ext = QFileInfo(path).suffix().toLower();
  const char* fmt = (ext == "png") ? "PNG" : (ext == "jpg" || ext == "jpeg") ? "JPG" : "BMP";
  return img.save(path, fmt);
}

}  // namespace

// ---- PictureBox ----
QWidget* PictureBox::createWidget(QWidget* parent) {
  auto* s = new Surface(parent);
  s->back = toQColor(vbButtonFace);
  return s;
}
void PictureBox::onCreated() {
  scaleMode_ = vbTwips;
  auto* s = static_cast<Surface*>(existingWidget());
  s->onPaint = [this] { Paint(); };
  s->onResize = [this] { Resize(); };
  // Comes after createWidget has set the background colour, which clear() fills in.
  s->clear();
}
double PictureBox::toPx(double v) const { return scaleMode_ == vbPixels ? v : v / kTwipsPerPixel; }
bool PictureBox::LoadPicture(const QString& path) {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return false;
  QImage img = readPicture(path);
  // A failed load leaves the present picture and drawing untouched.
  if (img.isNull()) return false;
  s->picture = img.convertToFormat(QImage::Format_RGB32);
  // Resizing comes before clear(), which takes the canvas size from the widget.
  if (AutoSize()) s->resize(img.size());
  s->clear();
  return true;
}
void PictureBox::ClearPicture() {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return;
  s->picture = QImage();
  s->clear();
}
bool PictureBox::SavePicture(const QString& path) {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return false;
  // The canvas may lag behind the widget's size until the next paint or resize event, so it is
  // fitted first. What gets saved is picture and drawing together.
  s->ensureCanvas();
  return saveImage(s->canvas, path);
}
bool PictureBox::HasPicture() {
  auto* s = static_cast<Surface*>(widget());
  return s && !s->picture.isNull();
}
bool PictureBox::AutoSize() { return widget() && widget()->property("vbAutoSize").toBool(); }
void PictureBox::setAutoSize(bool on) {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return;
  s->setProperty("vbAutoSize", on);
  if (on && !s->picture.isNull()) s->resize(s->picture.size());
}
int PictureBox::ScaleMode() {
  widget();
  return scaleMode_;
}
void PictureBox::setScaleMode(int mode) {
  widget();
  // Any mode other than pixels falls back to twips.
  scaleMode_ = mode == vbPixels ? vbPixels : vbTwips;
}
int PictureBox::ScaleWidth() {
  QWidget* s = widget();
  if (!s) return 0;
  return scaleMode_ == vbPixels ? s->width() : int(pixelsToTwips(s->width()));
}
int PictureBox::ScaleHeight() {
  QWidget* s = widget();
  if (!s) return 0;
  return scaleMode_ == vbPixels ? s->height() : int(pixelsToTwips(s->height()));
}
int PictureBox::BorderStyle() { return widget() && widget()->property("vbBorder").toBool() ? 1 : 0; }
void PictureBox::setBorderStyle(int style) {
  if (QWidget* s = widget()) {
    s->setProperty("vbBorder", style != 0);
    s->update();
  }
}
void PictureBox::Cls() {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return;
  s->clear();
}
// Gives the callback a fresh painter in canvas pixels, so a pen or font set in one call does not
// carry over to the next. Drawing stays until clear() runs, through Cls, a new or cleared picture,
// or a new background colour.
void PictureBox::Draw(const std::function<void(QPainter&)>& draw) {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return;
  s->ensureCanvas();
  {
    QPainter p(&s->canvas);
    draw(p);
  }
  s->update();
}
void PictureBox::PSet(double x, double y, uint32_t colour) {
  Draw([&](QPainter& p) {
    p.setPen(toQColor(colour));
    p.drawPoint(QPointF(toPx(x), toPx(y)));
  });
}
void PictureBox::Line(double x1, double y1, double x2, double y2, uint32_t colour) {
  Draw([&](QPainter& p) {
    p.setPen(toQColor(colour));
    p.drawLine(QPointF(toPx(x1), toPx(y1)), QPointF(toPx(x2), toPx(y2)));
  });
}
void PictureBox::Box(double x1, double y1, double x2, double y2, uint32_t colour, bool filled) {
  Draw([&](QPainter& p) {
    p.setPen(toQColor(colour));
    // The corners may come in any order: (10,10)-(0,0) would give a negative size, which
    // normalized() turns into the same rectangle from the top-left.
    QRectF r(QPointF(toPx(x1), toPx(y1)), QPointF(toPx(x2), toPx(y2)));
    if (filled) p.fillRect(r.normalized(), toQColor(colour));
    else p.drawRect(r.normalized());
  });
}
void PictureBox::Print(double x, double y, const QString& text) {
  QFont f = widget() ? widget()->font() : QFont();
  uint32_t fore = ForeColor();
  Draw([&](QPainter& p) {
    p.setFont(f);
    p.setPen(toQColor(fore));
    QFontMetricsF fm(f);
    // drawText takes the baseline, so the ascent is added to make y the top of the text.
    p.drawText(QPointF(toPx(x), toPx(y) + fm.ascent()), text);
  });
}
QImage PictureBox::Image() {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return {};
  s->ensureCanvas();
  // QImage shares its pixels until one side changes, so later drawing does not alter the image
  // returned here.
  return s->canvas;
}
QPalette PictureBox::palette() { return widget() ? widget()->palette() : QPalette(); }
void PictureBox::setBackColor(uint32_t colour) {
  auto* s = static_cast<Surface*>(widget());
  if (!s) return;
  Control::setBackColor(colour);
  s->back = toQColor(colour);
  s->clear();
}

// ---- Image ----
namespace {
class ImageWidget : public QWidget {
public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {}
  QImage picture;
  bool stretch = false;
  int border = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The border takes its width from each side, and the picture is placed inside it: stretched to
    // fill without regard to proportions, or at its own size from the top-left.
    const QRect inside = rect().adjusted(border, border, -border, -border);
    if (!picture.isNull()) {
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      if (stretch) p.drawImage(inside, picture);
      else p.drawImage(inside.topLeft(), picture);
    }
    if (border) {
      p.setPen(palette().color(QPalette::Dark));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
};

class ShapeWidget : public QWidget {
public:
  // Mouse events pass through the shape to whatever lies beneath it.
  explicit ShapeWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  QColor line = Qt::black, fill = Qt::white;
  int width = 1;
  bool opaque = false;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (opaque) p.fillRect(rect(), fill);
    // A thick outline is made of one-pixel rectangles, each one step further in, so it never grows
    // past the widget. In a 20x10 widget with width 3 they start at 0, 1 and 2; width 0 draws
    // none.
    for (int i = 0; i < width; ++i) {
      p.setPen(line);
      p.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    }
  }
};
}  // namespace

// ---- Shape ----
QWidget* Shape::createWidget(QWidget* parent) { return new ShapeWidget(parent); }
void Shape::onCreated() {}
void Shape::setBorderColor(uint32_t colour) {
  if (auto* w = static_cast<ShapeWidget*>(widget())) {
    w->line = toQColor(colour);
    w->update();
  }
}
void Shape::setBorderWidth(int pixels) {
  if (auto* w = static_cast<ShapeWidget*>(widget())) {
    w->width = std::max(0, pixels);
    w->update();
  }
}
void Shape::setBackStyle(int style) {
  if (auto* w = static_cast<ShapeWidget*>(widget())) {
    w->opaque = style == vbOpaque;
    w->update();
  }
}
void Shape::setBackColor(uint32_t colour) {
  if (auto* w = static_cast<ShapeWidget*>(widget())) {
    // The colour is kept even while the shape is transparent and shows once the style becomes
    // vbOpaque.
    w->fill = toQColor(colour);
    w->update();
  }
}

QWidget* Image::createWidget(QWidget* parent) { return new ImageWidget(parent); }
void Image::onCreated() {
  stretch_ = false;
  border_ = 0;
  picture_ = QImage();
}
// Copies all the fields to the widget at once, so a setter need only change its field and call
// this.
void Image::applyPicture() {
  auto* w = static_cast<ImageWidget*>(existingWidget());
  if (!w) return;
  w->picture = picture_;
  w->stretch = stretch_;
  w->border = border_;
  // Without Stretch the control takes the picture's size.
  if (!stretch_ && !picture_.isNull()) w->resize(picture_.size());
  w->update();
}
bool Image::LoadPicture(const QString& path) { return setPicture(readPicture(path)); }
bool Image::setPicture(const QImage& picture) {
  // A null picture is refused and the old one stays; ClearPicture is the way to remove it.
  if (!widget() || picture.isNull()) return false;
  picture_ = picture;
  applyPicture();
  return true;
}
void Image::ClearPicture() {
  if (!widget()) return;
  picture_ = QImage();
  // The control keeps its size here, because applyPicture resizes only for a picture that is not
  // null.
  applyPicture();
}
bool Image::HasPicture() {
  widget();
  return !picture_.isNull();
}
bool Image::Stretch() {
  widget();
  return stretch_;
}
void Image::setStretch(bool on) {
  if (!widget()) return;
  stretch_ = on;
  applyPicture();
}
int Image::BorderStyle() {
  widget();
  return border_;
}
void Image::setBorderStyle(int style) {
  if (!widget()) return;
  border_ = style ? 1 : 0;
  applyPicture();
}
bool Image::SavePicture(const QString& path) {
  widget();
  // Saves the picture as it was loaded, without stretching or border.
  return saveImage(picture_, path);
}
void Image::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<Image*>(&other)) {
    // Stretch() calls widget() on the source first, so picture_ is read only after that.
    stretch_ = o->Stretch();
    picture_ = o->picture_;
    applyPicture();
    existingWidget()->hide();
  }
}

}  // namespace platform::ui
