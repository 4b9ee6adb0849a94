#pragma once
// Texts that fit their boxes. The forms are laid out in twips for a narrow face; where a caption
// still does not fit in the font actually used, the control takes free room beside it (no
// neighbour there) or, failing that, a slightly smaller face — never a shortened text.
// Tests use textsThatDoNotFit() on every window of their program.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform::ui {

struct TextOverflow {
  QString text;
  int need = 0;  // pixels the text needs (width, or height for wrapped labels)
  int have = 0;  // pixels the box gives it
  bool wrapped = false;
};

// How a label, button, check box, option button or frame caption overflows; nothing when it fits.
std::optional<TextOverflow> textOverflow(QWidget* w);
// One line per visible control of the window whose text does not fit.
QStringList textsThatDoNotFit(QWidget* window);
// One line per visible control of the form that its container (the window's client area, a
// frame's border, a picture box) cuts: partly inside, partly out. Controls wholly outside are
// parked out of sight on purpose and not listed.
QStringList controlsOutside(QWidget* window);
// One line per caption (label, check box, option button) whose text runs into another caption or
// into a control beside it that takes input.
QStringList captionsRunningInto(QWidget* window);
// Makes the window's texts fit (called when a form is shown).
void fitTexts(QWidget* window);

}  // namespace platform::ui
