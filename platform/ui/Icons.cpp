/*
 * Draws the icon set with QPainter calls instead of image files. A static table maps each name to
 * an accent colour and a drawing function; suiteIcon checks the name against it and wraps the name
 * in an icon engine. When Qt needs the picture, the engine looks the name up again, chooses the
 * colours for the mode, scales the painter so that the 24-unit grid fits the target, and runs the
 * function. The drawing functions therefore work in grid units and start with an ink pen and no
 * brush already set.
 */
#include "platform/ui/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <functional>
#include <map>

namespace platform::ui {

namespace {

// Every drawing is made on a 24 x 24 grid; the engine scales it to the size asked for.
struct Pens {
  // Colours handed to a drawing: ink for outlines, accent for the coloured parts, fill for
  // paper-like areas. Drawings take their colours from here and not from the constants below,
  // because that is how a disabled icon turns grey.
  QColor ink, accent, fill;
};

using Draw = std::function<void(QPainter&, const Pens&)>;

const QColor kInk(0x2b, 0x2b, 0x2b);
const QColor kGreen(0x1f, 0x8a, 0x3b);
const QColor kRed(0xc6, 0x28, 0x28);
const QColor kBlue(0x1e, 0x5a, 0xa8);
const QColor kAmber(0xc7, 0x7c, 0x0e);

// Approximates a sine wave with 32 straight segments from x0 to x1 around the height mid. The
// phase is in radians, while cycles counts whole waves over the width.
QPainterPath sineAcross(double x0, double x1, double mid, double amp, double cycles, double phase = 0) {
  QPainterPath p;
  const int steps = 32;
  for (int i = 0; i <= steps; ++i) {
    double t = double(i) / steps;
    // Painter y grows downwards, so the sine is subtracted to make a positive amplitude rise
    // first. A quarter of the way through one cycle, with mid 12 and amp 7, the point lies at y =
    // 5.
    QPointF pt(x0 + (x1 - x0) * t, mid - amp * std::sin(phase + t * cycles * 2 * M_PI));
    i == 0 ? p.moveTo(pt) : p.lineTo(pt);
  }
  return p;
}

void line(QPainter& p, double x0, double y0, double x1, double y1) { p.drawLine(QPointF(x0, y0), QPointF(x1, y1)); }

// Fills with the given colour and outlines with the current pen. The save and restore pair keeps
// the brush from leaking into shapes drawn afterwards, which would otherwise be filled too.
void polygon(QPainter& p, std::initializer_list<QPointF> pts, const QColor& fill) {
  p.save();
  p.setBrush(fill);
  p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
  p.restore();
}

// Draws a filled triangle whose tip lies at the given point. Angles run clockwise on screen
// because y grows downwards: 0 points right, 90 down, 180 left and -90 up.
void arrowHead(QPainter& p, QPointF tip, double angleDeg, const QColor& c) {
  const double a = qDegreesToRadians(angleDeg), s = 4.0;
  // The two back corners lie 4 units behind the tip, 0.5 radian to either side of the direction.
  // For a tip at (19, 20) and 90 degrees they fall near (20.9, 16.5) and (17.1, 16.5).
  QPointF l(tip.x() - s * std::cos(a - 0.5), tip.y() - s * std::sin(a - 0.5));
  QPointF r(tip.x() - s * std::cos(a + 0.5), tip.y() - s * std::sin(a + 0.5));
  polygon(p, {tip, l, r}, c);
}

void magnifier(QPainter& p, const Pens& k) {
  p.drawEllipse(QPointF(10, 10), 6, 6);
  // The handle uses a thicker copy of the current pen. The old pen returns before the function
  // ends, so the plus or minus that the zoom icons add inside the lens keeps the normal width.
  QPen thick = p.pen();
  thick.setWidthF(3);
  p.save();
  p.setPen(thick);
  line(p, 14.5, 14.5, 20, 20);
  p.restore();
  Q_UNUSED(k);
}

// Outlines a sheet whose top right corner is cut off by 4 units, so w and h must both be larger
// than 4 for the shape to hold.
void page(QPainter& p, double x, double y, double w, double h, const QColor& fill) {
  p.save();
  p.setBrush(fill);
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + w - 4, y);
  path.lineTo(x + w, y + 4);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.closeSubpath();
  p.drawPath(path);
  p.restore();
}

void flag(QPainter& p, const QColor& c) {
  line(p, 6, 4, 6, 21);
  polygon(p, {QPointF(6, 4), QPointF(16, 7.5), QPointF(6, 11)}, c);
}

// Both bars are outlined every time; a channel that is off just gets no fill, so the pair keeps
// its shape in all three channel icons.
void channelBars(QPainter& p, bool left, bool right, const Pens& k) {
  p.save();
  p.setBrush(left ? QBrush(k.accent) : Qt::NoBrush);
  p.drawRect(QRectF(5, 5, 5, 14));
  p.setBrush(right ? QBrush(k.accent) : Qt::NoBrush);
  p.drawRect(QRectF(14, 5, 5, 14));
  p.restore();
}

// Built once, on the first call, and constant afterwards, so references and iterators into it stay
// valid for the rest of the run. Each entry pairs the accent for the normal state with its
// drawing. The functions may change pen and brush freely, because the engine saves the painter
// before the call and restores it after.
const std::map<QString, std::pair<QColor, Draw>>& drawings() {
  static const std::map<QString, std::pair<QColor, Draw>> d = {
      // ---- Transport ----
      {"play", {kGreen, [](QPainter& p, const Pens& k) { polygon(p, {{7, 4}, {19, 12}, {7, 20}}, k.accent); }}},
      {"pause", {kInk, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawRect(QRectF(6, 5, 4, 14));
         p.drawRect(QRectF(14, 5, 4, 14));
       }}},
      {"stop", {kInk, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawRect(QRectF(6, 6, 12, 12));
       }}},
      {"record", {kRed, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawEllipse(QPointF(12, 12), 7, 7);
       }}},
      {"loop", {kGreen, [](QPainter& p, const Pens& k) {
         // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at
         // 30 and spanning 300 leaves a 60 degree gap on the right, and the arrow head sits at its
         // upper end.
         p.drawArc(QRectF(4, 5, 16, 14), 30 * 16, 300 * 16);
         arrowHead(p, QPointF(19.5, 8), -60, k.accent);
       }}},
      {"rewind", {kInk, [](QPainter& p, const Pens& k) {
         polygon(p, {{12, 6}, {3, 12}, {12, 18}}, k.accent);
         polygon(p, {{21, 6}, {12, 12}, {21, 18}}, k.accent);
       }}},
      {"forward", {kInk, [](QPainter& p, const Pens& k) {
         polygon(p, {{3, 6}, {12, 12}, {3, 18}}, k.accent);
         polygon(p, {{12, 6}, {21, 12}, {12, 18}}, k.accent);
       }}},
      {"to-start", {kInk, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawRect(QRectF(5, 5, 2.5, 14));
         polygon(p, {{19, 5}, {9, 12}, {19, 19}}, k.accent);
       }}},
      {"to-end", {kInk, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawRect(QRectF(16.5, 5, 2.5, 14));
         polygon(p, {{5, 5}, {15, 12}, {5, 19}}, k.accent);
       }}},
      {"timer", {kInk, [](QPainter& p, const Pens& k) {
         p.drawEllipse(QPointF(12, 13), 8, 8);
         line(p, 12, 13, 12, 8);
         line(p, 12, 13, 16, 15);
         line(p, 9, 3, 15, 3);
         Q_UNUSED(k);
       }}},
      {"arrow-down", {kInk, [](QPainter& p, const Pens& k) {
         line(p, 12, 4, 12, 16);
         polygon(p, {{5, 13}, {19, 13}, {12, 21}}, k.accent);
       }}},
      {"arrow-up", {kInk, [](QPainter& p, const Pens& k) {
         line(p, 12, 8, 12, 20);
         polygon(p, {{5, 11}, {19, 11}, {12, 3}}, k.accent);
       }}},
      // ---- Files ----
      {"open", {kAmber, [](QPainter& p, const Pens& k) {
         QPainterPath f;
         f.moveTo(3, 7);
         f.lineTo(9, 7);
         f.lineTo(11, 9);
         f.lineTo(21, 9);
         f.lineTo(21, 19);
         f.lineTo(3, 19);
         f.closeSubpath();
         p.setBrush(k.accent);
         p.drawPath(f);
       }}},
      {"new", {kInk, [](QPainter& p, const Pens& k) { page(p, 5, 3, 14, 18, k.fill); }}},
      {"add-file", {kGreen, [](QPainter& p, const Pens& k) {
         page(p, 3, 3, 12, 16, k.fill);
         line(p, 13, 17, 21, 17);
         line(p, 17, 13, 17, 21);
       }}},
      {"save", {kBlue, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawRect(QRectF(4, 4, 16, 16));
         // The two light panels must come after the body, which would otherwise paint over them.
         p.setBrush(k.fill);
         p.drawRect(QRectF(7, 4, 10, 6));
         p.drawRect(QRectF(7, 13, 10, 7));
       }}},
      // ---- Editing ----
      {"cut", {kInk, [](QPainter& p, const Pens& k) {
         p.drawEllipse(QPointF(7, 18), 3, 3);
         p.drawEllipse(QPointF(17, 18), 3, 3);
         line(p, 9, 16, 17, 3);
         line(p, 15, 16, 7, 3);
         Q_UNUSED(k);
       }}},
      {"copy", {kInk, [](QPainter& p, const Pens& k) {
         page(p, 4, 3, 11, 14, k.fill);
         // The second sheet is drawn later and filled, so it hides the overlapped part of the
         // first and appears to lie in front.
         page(p, 9, 7, 11, 14, k.fill);
       }}},
      {"paste", {kAmber, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawRect(QRectF(4, 5, 14, 16));
         p.setBrush(k.fill);
         p.drawRect(QRectF(8, 3, 6, 4));
         page(p, 10, 10, 10, 12, k.fill);
       }}},
      {"delete", {kRed, [](QPainter& p, const Pens& k) {
         QPen pen = p.pen();
         pen.setColor(k.accent);
         pen.setWidthF(3);
         p.setPen(pen);
         line(p, 6, 6, 18, 18);
         line(p, 18, 6, 6, 18);
       }}},
      {"undo", {kBlue, [](QPainter& p, const Pens& k) {
         QPainterPath a;
         a.moveTo(7, 10);
         a.cubicTo(12, 4, 21, 7, 19, 15);
         a.cubicTo(18, 18, 15, 19, 12, 19);
         p.drawPath(a);
         arrowHead(p, QPointF(4, 12), 160, k.accent);
       }}},
      {"redo", {kBlue, [](QPainter& p, const Pens& k) {
         QPainterPath a;
         // Mirror image of the undo curve: each x is 24 minus its counterpart there, and the arrow
         // angle 160 becomes 20. A change to one shape needs the same change in the other.
         a.moveTo(17, 10);
         a.cubicTo(12, 4, 3, 7, 5, 15);
         a.cubicTo(6, 18, 9, 19, 12, 19);
         p.drawPath(a);
         arrowHead(p, QPointF(20, 12), 20, k.accent);
       }}},
      {"equalizer", {kInk, [](QPainter& p, const Pens& k) {
         // Heights of the knob centres, one for each track; the tracks stand at x = 5, 9.7, 14.4
         // and 19.1.
         const double knob[] = {15, 8, 12, 17};
         for (int i = 0; i < 4; ++i) {
           double x = 5 + i * 4.7;
           line(p, x, 4, x, 20);
           p.save();
           p.setBrush(k.accent);
           p.drawRect(QRectF(x - 2, knob[i] - 1.5, 4, 3));
           p.restore();
         }
       }}},
      {"marker-add", {kGreen, [](QPainter& p, const Pens& k) {
         flag(p, k.accent);
         line(p, 14, 17, 21, 17);
         line(p, 17.5, 13.5, 17.5, 20.5);
       }}},
      {"marker-clear", {kRed, [](QPainter& p, const Pens& k) {
         flag(p, k.accent);
         line(p, 14, 14, 20, 20);
         line(p, 20, 14, 14, 20);
       }}},
      {"channel-left", {kBlue, [](QPainter& p, const Pens& k) { channelBars(p, true, false, k); }}},
      {"channel-right", {kBlue, [](QPainter& p, const Pens& k) { channelBars(p, false, true, k); }}},
      {"channel-both", {kBlue, [](QPainter& p, const Pens& k) { channelBars(p, true, true, k); }}},
      {"zoom-in", {kInk, [](QPainter& p, const Pens& k) {
         magnifier(p, k);
         line(p, 7, 10, 13, 10);
         line(p, 10, 7, 10, 13);
       }}},
      {"zoom-out", {kInk, [](QPainter& p, const Pens& k) {
         magnifier(p, k);
         line(p, 7, 10, 13, 10);
       }}},
      {"zoom-full", {kInk, [](QPainter& p, const Pens& k) {
         line(p, 3, 12, 21, 12);
         arrowHead(p, QPointF(2.5, 12), 180, k.accent);
         arrowHead(p, QPointF(21.5, 12), 0, k.accent);
         line(p, 3, 5, 3, 19);
         line(p, 21, 5, 21, 19);
       }}},
      {"zoom-vertical", {kInk, [](QPainter& p, const Pens& k) {
         line(p, 12, 4, 12, 20);
         arrowHead(p, QPointF(12, 3), -90, k.accent);
         arrowHead(p, QPointF(12, 21), 90, k.accent);
         line(p, 5, 3, 19, 3);
         line(p, 5, 21, 19, 21);
       }}},
      // ---- Effects ----
      {"amplify-up", {kGreen, [](QPainter& p, const Pens& k) {
         p.drawPath(sineAcross(2, 14, 12, 3, 1.5));
         line(p, 19, 19, 19, 6);
         arrowHead(p, QPointF(19, 4), -90, k.accent);
       }}},
      {"amplify-down", {kRed, [](QPainter& p, const Pens& k) {
         p.drawPath(sineAcross(2, 14, 12, 7, 1.5));
         line(p, 19, 5, 19, 18);
         arrowHead(p, QPointF(19, 20), 90, k.accent);
       }}},
      {"chorus", {kBlue, [](QPainter& p, const Pens& k) {
         // Three waves with centre lines at y = 7, 12 and 17, each shifted 0.9 radian further than
         // the one above.
         for (int i = 0; i < 3; ++i) p.drawPath(sineAcross(3, 21, 7 + i * 5, 2.5, 1.5, i * 0.9));
         Q_UNUSED(k);
       }}},
      {"delay", {kBlue, [](QPainter& p, const Pens& k) {
         p.drawPath(sineAcross(2, 10, 12, 7, 1));
         p.drawPath(sineAcross(14, 22, 12, 4, 1));
         Q_UNUSED(k);
       }}},
      {"echo", {kBlue, [](QPainter& p, const Pens& k) {
         const double h[] = {16, 11, 7, 4};
         p.setBrush(k.accent);
         // Bars stand on the line y = 20, so the top is 20 minus the height: the first runs from 4
         // to 20, the last from 16 to 20.
         for (int i = 0; i < 4; ++i) p.drawRect(QRectF(3 + i * 5, 20 - h[i], 3, h[i]));
       }}},
      {"fade-in", {kGreen, [](QPainter& p, const Pens& k) { polygon(p, {{3, 20}, {21, 4}, {21, 20}}, k.accent); }}},
      {"fade-out", {kRed, [](QPainter& p, const Pens& k) { polygon(p, {{3, 4}, {21, 20}, {3, 20}}, k.accent); }}},
      {"fade-auto", {kAmber, [](QPainter& p, const Pens& k) {
         polygon(p, {{2, 20}, {8, 5}, {16, 5}, {22, 20}}, k.accent);
       }}},
      {"invert", {kBlue, [](QPainter& p, const Pens& k) {
         p.drawPath(sineAcross(3, 21, 12, 7, 1));
         QPen dashed = p.pen();
         dashed.setStyle(Qt::DotLine);
         p.save();
         p.setPen(dashed);
         // The negative amplitude flips the wave about the same centre line, which gives the
         // dotted mirror image of the solid one.
         p.drawPath(sineAcross(3, 21, 12, -7, 1));
         p.restore();
         Q_UNUSED(k);
       }}},
      {"normalize", {kGreen, [](QPainter& p, const Pens& k) {
         p.drawPath(sineAcross(3, 21, 12, 7, 1.5));
         QPen dashed = p.pen();
         dashed.setStyle(Qt::DashLine);
         dashed.setColor(k.accent);
         p.save();
         p.setPen(dashed);
         line(p, 2, 4, 22, 4);
         line(p, 2, 20, 22, 20);
         p.restore();
       }}},
      {"reverb", {kBlue, [](QPainter& p, const Pens& k) {
         p.setBrush(k.accent);
         p.drawEllipse(QPointF(5, 12), 2.5, 2.5);
         p.setBrush(Qt::NoBrush);
         // Arcs of radius 6, 11 and 16 share the dot's centre. Each starts 50 degrees below the
         // horizontal and spans 100, so they open to the right.
         for (int r = 6; r <= 16; r += 5) p.drawArc(QRectF(5 - r, 12 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
       }}},
      {"reverse", {kInk, [](QPainter& p, const Pens& k) {
         line(p, 5, 8, 20, 8);
         arrowHead(p, QPointF(21, 8), 0, k.accent);
         line(p, 4, 16, 19, 16);
         arrowHead(p, QPointF(3, 16), 180, k.accent);
       }}},
      {"time-shift", {kAmber, [](QPainter& p, const Pens& k) {
         p.drawEllipse(QPointF(12, 12), 5, 5);
         line(p, 12, 12, 12, 9);
         line(p, 1, 12, 5, 12);
         line(p, 19, 12, 23, 12);
         arrowHead(p, QPointF(1, 12), 180, k.accent);
         arrowHead(p, QPointF(23, 12), 0, k.accent);
       }}},
  };
  return d;
}

// Holds only the name and draws on demand, so the icon stays sharp at each size and no pixels are
// cached here.
class SuiteIconEngine : public QIconEngine {
public:
  explicit SuiteIconEngine(QString name) : name_(std::move(name)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    auto it = drawings().find(name_);
    if (it == drawings().end()) return;
    // Only the disabled mode changes the colours, to three greys; the other modes and both on/off
    // states look the same.
    const bool off = mode == QIcon::Disabled;
    Pens k{off ? QColor(0xa0, 0xa0, 0xa0) : kInk, off ? QColor(0xb8, 0xb8, 0xb8) : it->second.first,
           off ? QColor(0xee, 0xee, 0xee) : QColor(Qt::white)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The drawing stays square and centred. A 32 x 20 rectangle gives side 20, an x offset of 6
    // and a scale of 20/24.
    const double side = std::min(rect.width(), rect.height());
    painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    painter->scale(side / 24.0, side / 24.0);
    // The width is in grid units and is scaled with the drawing: 1.6 becomes 3.2 pixels in a 48
    // pixel icon.
    QPen pen(k.ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    it->second.second(*painter, k);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pm(size);
    // A new QPixmap has undefined contents, so it must be cleared before a drawing that covers
    // only part of it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(&p, QRect(QPoint(0, 0), size), mode, state);
    return pm;
  }

  // Qt asks for a copy when a shared icon has to detach; the caller owns the new engine. The name
  // is all the state there is to copy.
  QIconEngine* clone() const override { return new SuiteIconEngine(name_); }
  QString key() const override { return QStringLiteral("suite"); }
  QString iconName() override { return name_; }

private:
  QString name_;
};

}  // namespace

QIcon suiteIcon(const QString& name) {
  // Tested up front because an icon with an engine is not null even if that engine paints nothing;
  // callers can thus detect an unknown name with isNull().
  if (drawings().find(name) == drawings().end()) return {};
  // QIcon takes ownership of the engine.
  return QIcon(new SuiteIconEngine(name));
}

QStringList suiteIconNames() {
  QStringList names;
  // The map is ordered by its keys, so the names come out sorted and not in the grouping used in
  // the table.
  for (const auto& [name, d] : drawings()) names << name;
  return names;
}

}  // namespace platform::ui
