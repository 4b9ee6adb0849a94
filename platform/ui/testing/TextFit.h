#pragma once
// Text-fit check for any form: every visible label, button, check box, option button and frame
// caption must show its whole text in its box with the font it actually uses. A test loads its
// forms (offscreen) and expects no problems:
//
//   EXPECT_EQ(platform::ui::test::textFitProblems(form), QStringList{});
//
// Lists and text boxes scroll, so they are not checked; nor are controls that draw their own
// caption (they can test themselves with captionFits()).
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace platform::ui::test {

// The text as shown: "&&" is an ampersand, a single "&" only marks the access key.
inline QString shownText(const QString& caption) {
  QString out;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == '&') continue;
    out += caption[i];
  }
  return out;
}

// Width and height a text needs in `font`, lines broken at LF (or wrapped within `wrapWidth` > 0).
inline QSize textNeeds(const QString& text, const QFont& font, int wrapWidth = 0) {
  QFontMetrics fm(font);
  if (wrapWidth > 0)
    return fm.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap, text).size();
  const QStringList lines = text.split('\n');
  int w = 0;
  for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
  return QSize(w, fm.height() * int(lines.size()));
}

// True when `text` fits a box of `room` (with `spare` pixels of it taken by frames or indicators).
inline bool captionFits(const QString& text, const QFont& font, QSize room, int spare = 0) {
  const QSize need = textNeeds(text, font);
  return need.width() + spare <= room.width() && QFontMetrics(font).ascent() <= room.height();
}

namespace detail {

inline QString describe(QWidget* w, const QString& text, QSize need, QSize room) {
  return QStringLiteral("%1.%2 \"%3\": needs %4x%5 px, has %6x%7")
      .arg(w->window()->objectName(), w->objectName(), text)
      .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
}

// Pixels an indicator (box or circle) and its gap to the caption take.
inline int indicatorRoom(QAbstractButton* b, bool radio) {
  QStyle* s = b->style();
  return radio ? s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                     s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b)
               : s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                     s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
}

}  // namespace detail

// One line per control whose text does not fit; empty when everything fits.
inline QStringList textFitProblems(QWidget* window) {
  QStringList problems;
  if (!window) return problems;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->width() <= 0) continue;
    QString text;
    int spare = 0;
    bool wrap = false;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (!l->pixmap().isNull() || l->textFormat() == Qt::RichText) continue;
      text = l->text();
      wrap = l->wordWrap();
      spare = 2 * (l->frameWidth() + l->margin());
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      text = shownText(c->text());
      spare = detail::indicatorRoom(c, false);
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
      text = shownText(r->text());
      spare = detail::indicatorRoom(r, true);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      text = shownText(b->text());
      spare = 4 + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      text = shownText(g->title());
      spare = 16;  // the frame's corner and the gaps either side of the title
    } else {
      continue;
    }
    if (text.trimmed().isEmpty()) continue;
    const QSize room = w->contentsRect().size();
    if (wrap) {
      const QSize need = textNeeds(text, w->font(), std::max(1, room.width() - spare));
      if (need.height() > room.height()) problems << detail::describe(w, text, need, room);
      continue;
    }
    if (!captionFits(text, w->font(), room, spare))
      problems << detail::describe(w, text, textNeeds(text, w->font()) + QSize(spare, 0), room);
  }
  return problems;
}

inline QStringList textFitProblems(Form& form) { return textFitProblems(form.window()); }

}  // namespace platform::ui::test
