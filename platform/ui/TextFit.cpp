#include "platform/ui/TextFit.h"

#include "platform/ui/Control.h"
#include "platform/ui/Internal.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

namespace {

// The smallest face a caption is shrunk to.
constexpr int kMinPixelSize = 9;

QString plain(QString s) {
  s.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  s.remove(QLatin1Char('&'));
  s.replace(QChar(1), QLatin1Char('&'));
  return s;
}

QString captionText(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return plain(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return plain(b->text());
  return {};
}

int fontPixels(const QFont& f) {
  return f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
}

}  // namespace

std::optional<TextOverflow> textOverflow(QWidget* w) {
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->objectName().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return std::nullopt;
    // Leading blanks are drawn (and may push a word onto the next line); trailing ones are not.
    QString t = plain(l->text());
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    if (t.trimmed().isEmpty()) return std::nullopt;
    const QRect r = l->contentsRect();
    if (l->wordWrap()) {
      const int need = fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, t).height();
      if (need > r.height() + 1) return TextOverflow{t, need, r.height(), true};
      return std::nullopt;
    }
    int widest = 0;
    for (const QString& line : t.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest > r.width() + 1) return TextOverflow{t, widest, r.width(), false};
    return std::nullopt;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    const QString t = plain(b->text());
    if (t.isEmpty()) return std::nullopt;
    int need = fm.horizontalAdvance(t);
    const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
    if (check || qobject_cast<QRadioButton*>(b)) {
      QStyleOptionButton opt;
      opt.initFrom(b);
      need += b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &opt, b) +
              b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                      &opt, b);
    } else if (qobject_cast<QPushButton*>(b)) {
      // The frame; the suite's own buttons (SMButton) add a border and padding of their own.
      need += b->styleSheet().contains(QLatin1String("padding")) ? 10 : 4;
      if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    }
    if (need > b->width()) return TextOverflow{t, need, b->width(), false};
    return std::nullopt;
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    const QString t = plain(g->title());
    if (t.isEmpty()) return std::nullopt;
    const int need = fm.horizontalAdvance(t) + 8;
    if (need > g->width()) return TextOverflow{t, need, g->width(), false};
  }
  return std::nullopt;
}

namespace {
// A control parked out of sight: it, or a container it is in, lies wholly outside its container.
bool parked(QWidget* w) {
  for (; w && !w->isWindow(); w = w->parentWidget()) {
    QWidget* parent = w->parentWidget();
    if (parent && !parent->rect().intersects(w->geometry())) return true;
  }
  return false;
}
}  // namespace

QStringList textsThatDoNotFit(QWidget* window) {
  applyPendingSheets();
  QStringList out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->width() <= 0 || parked(w)) continue;
    if (auto o = textOverflow(w))
      out << QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(w->objectName(), o->text).arg(o->need).arg(o->have);
  }
  return out;
}

namespace {

// The form's own control widgets (not the parts Qt builds inside a control), visible in `window`.
std::vector<QWidget*> controlWidgets(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    Control* c = controlOf(w);
    if (c && c->existingWidget() == w && w->parentWidget() && !w->isWindow() && w->isVisibleTo(window))
      out.push_back(w);
  }
  return out;
}

// Where a caption's words are drawn, in the parent's coordinates: one rectangle per run of words
// (a wide run of blanks leaves room for a control placed in it); none for controls without a
// caption of their own.
std::vector<QRect> captionRects(QWidget* w) {
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<QLabel*>(w)) {
    const QString t = plain(l->text());
    if (t.trimmed().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return {};
    const QRect r = l->contentsRect();
    const QRect need = fm.boundingRect(r, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), t);
    if (need.height() > fm.height() + 1 || !(l->alignment() & Qt::AlignLeft))
      return {need.intersected(r).translated(l->pos())};
    std::vector<QRect> out;
    static const QRegularExpression gap(QStringLiteral(" {3,}"));
    int from = 0;
    for (;;) {
      const QRegularExpressionMatch m = gap.match(t, from);
      const int end = m.hasMatch() ? int(m.capturedStart()) : int(t.size());
      if (end > from) {
        const int x = r.left() + fm.horizontalAdvance(t.left(from));
        const QRect run(x, need.top(), fm.horizontalAdvance(t.mid(from, end - from)), need.height());
        out.push_back(run.intersected(r).translated(l->pos()));
      }
      if (!m.hasMatch()) break;
      from = int(m.capturedEnd());
    }
    return out;
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    auto* b = static_cast<QAbstractButton*>(w);
    if (plain(b->text()).isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(b);
    const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
    const int used = textOverflow(b) ? b->width()  // a caption cut short fills its box
                                     : fm.horizontalAdvance(plain(b->text())) +
                                           b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &opt, b) +
                                           b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    return {QRect(w->pos(), QSize(std::min(used, w->width()), w->height()))};
  }
  return {};
}

}  // namespace

QStringList controlsOutside(QWidget* window) {
  QStringList out;
  for (QWidget* w : controlWidgets(window)) {
    QWidget* parent = w->parentWidget();
    const QRect r = w->geometry();
    // Inside a frame's border; a control wholly outside is parked out of sight on purpose.
    if (parked(w)) continue;
    // A captioned frame's border belongs to the frame.
    auto* frame = qobject_cast<QGroupBox*>(parent);
    const bool border = frame && !frame->property("vbNoBorder").toBool() && !frame->title().isEmpty();
    const QRect room = border ? parent->rect().adjusted(1, 0, -1, -1) : parent->rect().adjusted(-1, -1, 1, 1);
    if (room.contains(r) || !room.intersects(r)) continue;
    out << QStringLiteral("%1 at %2,%3 %4x%5 cut by the edge of %6 (%7x%8)")
               .arg(w->objectName())
               .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
               .arg(parent == window || !controlOf(parent) ? QStringLiteral("the window") : parent->objectName())
               .arg(parent->width()).arg(parent->height());
  }
  return out;
}

QStringList captionsRunningInto(QWidget* window) {
  QStringList out;
  const std::vector<QWidget*> all = controlWidgets(window);
  for (QWidget* w : all) {
    if (parked(w)) continue;
    for (const QRect& text : captionRects(w)) {
      for (QWidget* s : all) {
        if (s == w || s->parentWidget() != w->parentWidget() || parked(s)) continue;
        // What a caption may not touch: another caption, or a control that takes input.
        std::vector<QRect> others;
        if (qobject_cast<QLabel*>(s) || qobject_cast<QCheckBox*>(s) || qobject_cast<QRadioButton*>(s))
          others = captionRects(s);
        else if (qobject_cast<QLineEdit*>(s) || qobject_cast<QComboBox*>(s) || qobject_cast<QAbstractButton*>(s) ||
                 qobject_cast<QAbstractSlider*>(s) || qobject_cast<QAbstractScrollArea*>(s) || qobject_cast<QSpinBox*>(s))
          others = {s->geometry()};
        for (const QRect& other : others) {
          const QRect both = text.intersected(other);
          if (both.width() < 2 || both.height() < 2) continue;
          out << QStringLiteral("%1 \"%2\" runs into %3 at %4,%5").arg(w->objectName(), captionText(w), s->objectName())
                     .arg(both.x()).arg(both.y());
        }
      }
    }
  }
  out.removeDuplicates();
  return out;
}

namespace {

// Free room to the right of `w` inside its parent, up to `want` more pixels: no visible sibling
// may lie in the widened box.
int roomToTheRight(QWidget* w, int want) {
  QWidget* parent = w->parentWidget();
  if (!parent) return 0;
  // A frame's border and a little air inside it stay clear.
  const int edge = qobject_cast<QGroupBox*>(parent) && !parent->property("vbNoBorder").toBool() ? 4 : 0;
  int room = std::min(want, parent->width() - w->geometry().right() - 1 - edge);
  if (room <= 0) return 0;
  const QRect wide = w->geometry().adjusted(0, 0, room, 0);
  for (QObject* o : parent->children()) {
    auto* s = qobject_cast<QWidget*>(o);
    if (!s || s == w || !s->isVisibleTo(parent) || !s->geometry().intersects(wide)) continue;
    room = std::min(room, s->geometry().left() - w->geometry().right() - 2);
  }
  return std::max(0, room);
}

}  // namespace

void fitTexts(QWidget* window) {
  applyPendingSheets();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    auto o = textOverflow(w);
    if (!o) continue;
    if (!o->wrapped && !qobject_cast<QGroupBox*>(w)) {
      const int room = roomToTheRight(w, o->need - o->have + 2);
      if (room > 0) w->resize(w->width() + room, w->height());
      if (!(o = textOverflow(w))) continue;
    }
    QFont f = w->font();
    for (int px = fontPixels(f) - 1; px >= kMinPixelSize; --px) {
      f.setPixelSize(px);
      w->setFont(f);
      if (!textOverflow(w)) break;
    }
  }
}

}  // namespace platform::ui
