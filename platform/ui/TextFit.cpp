#include "platform/ui/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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

int fontPixels(const QFont& f) {
  return f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
}

}  // namespace

std::optional<TextOverflow> textOverflow(QWidget* w) {
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->objectName().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return std::nullopt;
    const QString t = plain(l->text()).trimmed();
    if (t.isEmpty()) return std::nullopt;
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

QStringList textsThatDoNotFit(QWidget* window) {
  QStringList out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->width() <= 0) continue;
    if (auto o = textOverflow(w))
      out << QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(w->objectName(), o->text).arg(o->need).arg(o->have);
  }
  return out;
}

namespace {

// Free room to the right of `w` inside its parent, up to `want` more pixels: no visible sibling
// may lie in the widened box.
int roomToTheRight(QWidget* w, int want) {
  QWidget* parent = w->parentWidget();
  if (!parent) return 0;
  int room = std::min(want, parent->width() - w->geometry().right() - 1);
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
