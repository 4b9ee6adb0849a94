/*
 * Draws a framed, optionally captioned panel and keeps the properties that shape it. Setters store
 * a value, announce it and request a repaint; painting then gathers the current values through
 * look() and hands them to DrawPanel, which Snapshot uses too. Properties can be set before the
 * widget exists, and onCreated applies those the widget itself must hold. Loading and saving go
 * through a property bag, where the border style has to be set before the border width.
 */
#include "generator/Container.h"

#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace morquel {

namespace {

using platform::ui::toQColor;

// In the default rounding mode halves go to the even number: 6.5 gives 6 and 7.5 gives 8.
int roundPx(double v) { return static_cast<int>(std::nearbyint(v)); }

// A rounded outline from (l, t) to (r, b), the right and bottom edges left out.
void roundRect(QPainter& p, int l, int t, int r, int b, int corner, uint32_t colour) {
  p.setPen(toQColor(colour));
  p.setBrush(Qt::NoBrush);
  if (r - l < 1 || b - t < 1) return;
  // Qt draws an outline one pixel beyond the given width and height, hence the minus one: edges 0
  // and 100 give width 99 and colour pixels 0 to 99.
  const QRect rect(l, t, r - l - 1, b - t - 1);
  if (corner <= 1)
    p.drawRect(rect);
  else
    p.drawRoundedRect(rect, corner / 2.0, corner / 2.0);
}

// Paints the panel's surface and tells the control when the host's colour changes.
class PanelWidget : public QWidget {
public:
  PanelWidget(QWidget* parent, Container* owner) : QWidget(parent), owner_(owner) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawPanel(p, size(), owner_->look());
  }

private:
  Container* owner_;
};

// A panel showing its host's colour must repaint when the host's palette or style changes. The
// filter returns false so that the host still handles the event itself.
class HostWatcher : public QObject {
public:
  HostWatcher(QObject* parent, Container* owner) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) && owner_->BackStyle() == 1 &&
        owner_->existingWidget())
      owner_->existingWidget()->update();
    return false;
  }

private:
  Container* owner_;
};

}  // namespace

// The order matters: the fill covers everything, the picture lies on it, the frame goes over both,
// and the caption last, over the frame.
void DrawPanel(QPainter& p, QSize size, const PanelLook& look) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(QPoint(0, 0), size), toQColor(look.back));
  if (!look.picture.isNull()) p.drawImage(0, 0, look.picture);
  p.setFont(look.font);
  const QFontMetrics fm(look.font);
  const bool captioned = !look.caption.isEmpty();
  int left = 0, right = size.width(), bottom = size.height();
  // With a caption the frame starts halfway down the text, so its top line meets the middle of the
  // letters: a height of 16 puts it at 8.
  int top = captioned ? roundPx(fm.height() / 2.0) : 0;
  const int corner = captioned ? 5 : 1;

  switch (look.borderStyle) {
    case 0:
      // Each pass draws one frame and moves in a pixel on all sides. Once no room is left,
      // roundRect draws nothing.
      for (int i = 0; i < look.borderWidth; ++i) {
        roundRect(p, left, top, right, bottom, corner, look.dark);
        ++left, ++top, --right, --bottom;
      }
      break;
    case 1:
      // Two outlines one pixel apart give the etched look. The second covers the first where they
      // cross, so style 2 is this with the colours swapped.
      roundRect(p, 1, top + 1, right, bottom, corner, look.dark);
      roundRect(p, 0, top, right - 1, bottom - 1, corner, look.light);
      break;
    case 2:
      roundRect(p, 1, top + 1, right, bottom, corner, look.light);
      roundRect(p, 0, top, right - 1, bottom - 1, corner, look.dark);
      break;
    default:
      break;
  }
  if (captioned) {
    // Clears the frame line behind the caption. Both corners of this QRect are inclusive, hence
    // the minus ones: a text 40 wide clears columns 4 to 47.
    const QPoint br(roundPx(fm.horizontalAdvance(look.caption) + 8) - 1, roundPx(fm.height()) - 1);
    p.fillRect(QRect(QPoint(4, 0), br), toQColor(look.back));
    const auto text = [&](int l, int t, uint32_t colour) {
      p.setPen(toQColor(colour));
      p.drawText(QRect(QPoint(l, t), QPoint(right - 1, bottom - 1)), Qt::AlignLeft | Qt::AlignTop, look.caption);
    };
    if (look.enabled) {
      text(7, 0, look.fore);
    } else {
      text(8, 1, 16777215);  // engraved: white one pixel down and right, grey on top
      text(7, 0, 8421504);
    }
  }
  p.restore();
}

Container::Container(platform::ui::Form* form, const QString& name, int index)
    : platform::ui::Container(form, name, index), caption_(name) {}

Container::Container(platform::ui::Container& parent, const QString& name, int index)
    : platform::ui::Container(parent, name, index), caption_(name) {}

QWidget* Container::createWidget(QWidget* parent) { return new PanelWidget(parent, this); }

// Font, enabled state and cursor may have been set while there was no widget to receive them, so
// they are applied now.
void Container::onCreated() {
  QWidget* w = existingWidget();
  if (!w) return;
  w->setFont(theFont_);
  w->setEnabled(enabled_);
  if (QWidget* host = w->window()) host->installEventFilter(new HostWatcher(context(), this));
  if (!mouseIcon_.isEmpty()) w->setCursor(QCursor(QPixmap(mouseIcon_)));
}

void Container::changed(const QString& key) {
  PropertyChanged(key);
  if (QWidget* w = existingWidget()) w->update();
}

// Without a form the panel's own colour is used.
uint32_t Container::hostBackColor() { return form_ ? form_->BackColor() : backColor_; }

PanelLook Container::look() {
  PanelLook l;
  l.back = backStyle_ != 0 ? hostBackColor() : backColor_;
  l.dark = dark_;
  l.light = light_;
  l.borderStyle = borderStyle_;
  l.borderWidth = borderWidth_;
  l.caption = caption_;
  l.enabled = enabled_;
  l.fore = foreColor_;
  l.font = theFont_;
  l.picture = picture_;
  return l;
}

// A new QImage has uninitialised pixels; DrawPanel's opening fill over the full size is what
// clears them.
QImage Container::Snapshot() {
  QWidget* w = widget();
  QImage img(w->size(), QImage::Format_RGB32);
  QPainter p(&img);
  DrawPanel(p, w->size(), look());
  return img;
}

void Container::setBackColor(uint32_t c) {
  backColor_ = c;
  changed("BackColor");
}

void Container::setBackStyle(int s) {
  backStyle_ = s;
  changed("BackStyle");
}

void Container::setBorderColorDark(uint32_t c) {
  dark_ = c;
  changed("BorderColorDark");
}

void Container::setBorderColorLight(uint32_t c) {
  light_ = c;
  changed("BorderColorLight");
}

void Container::setBorderStyle(int s) {
  borderStyle_ = s;
  changed("BorderStyle");
}

// The width is checked against the style at this moment, so set the style first: with style 2, a
// width of 3 is stored as 1.
void Container::setBorderWidth(int16_t w) {
  // Nested frames exist only for the flat style.
  borderWidth_ = (w > 1 && borderStyle_ != 0) ? 1 : w;
  changed("BorderWidth");
}

void Container::setCaption(const QString& c) {
  caption_ = c;
  changed("Caption");
}

void Container::setEnabled(bool on) {
  enabled_ = on;
  if (QWidget* w = existingWidget()) w->setEnabled(on);
  changed("Enabled");
}

// Copies the listed attributes and leaves the rest of the current font alone; null changes
// nothing. The weight comes after bold because both set the same value, and the exact weight must
// win.
void Container::setFont(const QFont* f) {
  if (!f) return;
  theFont_.setBold(f->bold());
  theFont_.setItalic(f->italic());
  theFont_.setFamily(f->family());
  theFont_.setPointSizeF(f->pointSizeF());
  theFont_.setStrikeOut(f->strikeOut());
  theFont_.setUnderline(f->underline());
  theFont_.setWeight(f->weight());
  if (QWidget* w = existingWidget()) w->setFont(theFont_);
  changed("Font");
}

void Container::setForeColor(uint32_t c) {
  foreColor_ = c;
  changed("ForeColor");
}

// An empty path is stored, but the widget keeps the cursor it has.
void Container::setMouseIcon(const QString& imagePath) {
  mouseIcon_ = imagePath;
  if (QWidget* w = existingWidget(); w && !imagePath.isEmpty()) w->setCursor(QCursor(QPixmap(imagePath)));
  PropertyChanged("MouseIcon");
}

void Container::setPanelMousePointer(int16_t p) {
  mousePointer_ = p;
  setMousePointer(p);
  PropertyChanged("MousePointer");
}

void Container::setPicture(const QImage& picture) {
  picture_ = picture;
  changed("Picture");
}

// The style precedes the width, which is checked against it.
void Container::InitProperties() {
  setBackColor(DefaultBackColor);
  setBorderColorDark(DefaultBorderDark);
  setBorderColorLight(DefaultBorderLight);
  setBorderStyle(2);
  setBorderWidth(1);
  setCaption(Name());
  setEnabled(true);
  QFont f = theFont_;
  f.setFamily(QStringLiteral("Arial"));
  setFont(&f);
  setForeColor(0);
}

// A missing key gives its default, except that a missing font or picture leaves the current one.
// Numbers are read as 64-bit so that large unsigned colours survive.
void Container::ReadProperties(const PropertyBag& bag) {
  const auto num = [&](const char* key, qlonglong def) { return bag.value(key, def).toLongLong(); };
  setBackColor(uint32_t(num("BackColor", DefaultBackColor)));
  setBackStyle(int(num("BackStyle", 0)));
  setBorderColorDark(uint32_t(num("BorderColorDark", DefaultBorderDark)));
  setBorderColorLight(uint32_t(num("BorderColorLight", DefaultBorderLight)));
  setBorderStyle(int(num("BorderStyle", 2)));
  setBorderWidth(int16_t(num("BorderWidth", 1)));
  setCaption(bag.value("Caption", Name()).toString());
  setEnabled(bag.value("Enabled", true).toBool());
  if (bag.contains("Font")) {
    const QFont f = bag.value("Font").value<QFont>();
    setFont(&f);
  }
  setForeColor(uint32_t(num("ForeColor", 0)));
  mousePointer_ = int16_t(num("MousePointer", 0));
  setMousePointer(mousePointer_);
  mouseIcon_ = bag.value("MouseIcon").toString();
  if (bag.contains("Picture")) setPicture(bag.value("Picture").value<QImage>());
}

// The keys must match those in ReadProperties, or a saved value comes back as its default.
void Container::WriteProperties(PropertyBag& bag) const {
  bag["BackColor"] = qlonglong(backColor_);
  bag["BackStyle"] = backStyle_;
  bag["BorderColorDark"] = qlonglong(dark_);
  bag["BorderColorLight"] = qlonglong(light_);
  bag["BorderStyle"] = borderStyle_;
  bag["BorderWidth"] = borderWidth_;
  bag["Caption"] = caption_;
  bag["Enabled"] = enabled_;
  bag["Font"] = theFont_;
  bag["ForeColor"] = qlonglong(foreColor_);
  bag["MousePointer"] = mousePointer_;
  bag["MouseIcon"] = mouseIcon_;
  bag["Picture"] = picture_;
}

}  // namespace morquel
