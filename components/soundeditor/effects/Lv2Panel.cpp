/*
 * Builds one editor widget per control port and ties it to the port by index: a user's change goes
 * to the effect through setValue(), and refresh() copies values the other way. A position in
 * editors_ is also the index in controls(), and both directions depend on that. The effect is held
 * by reference, so it must outlive the panel.
 */
#include "components/soundeditor/effects/Lv2Panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSignalBlocker>

#include <cmath>

namespace soundeditor {

Lv2Panel::Lv2Panel(Lv2Effect& effect, QWidget* parent) : QFrame(parent), effect_(effect) {
  setObjectName(QStringLiteral("PluginEditor"));
  setFrameShape(QFrame::StyledPanel);
  auto* form = new QFormLayout(this);
  const auto& controls = effect.controls();
  for (int i = 0; i < int(controls.size()); ++i) {
    const Lv2Effect::Control& c = controls[size_t(i)];
    QWidget* editor = nullptr;
    if (c.toggle) {
      auto* box = new QCheckBox(this);
      connect(box, &QCheckBox::toggled, this, [this, i](bool on) { effect_.setValue(i, on ? 1.f : 0.f); });
      editor = box;
    } else if (!c.choices.empty()) {
      auto* list = new QComboBox(this);
      for (const auto& [value, label] : c.choices) list->addItem(label, double(value));
      // Connected after the list is filled: adding the first item changes the current index, which
      // would otherwise overwrite the port's value.
      connect(list, &QComboBox::currentIndexChanged, this,
              [this, i, list](int k) { effect_.setValue(i, float(list->itemData(k).toDouble())); });
      editor = list;
    } else {
      auto* number = new QDoubleSpinBox(this);
      number->setDecimals(c.integer ? 0 : 3);
      number->setRange(c.minimum, c.maximum);
      number->setSingleStep(c.integer ? 1 : (c.maximum - c.minimum) / 100);
      connect(number, &QDoubleSpinBox::valueChanged, this, [this, i](double v) { effect_.setValue(i, float(v)); });
      editor = number;
    }
    editor->setObjectName(c.symbol);
    editors_.push_back(editor);
    form->addRow(c.name + QLatin1Char(':'), editor);
  }
  refresh();
  resize(sizeHint());
}

void Lv2Panel::refresh() {
  const auto& controls = effect_.controls();
  for (size_t i = 0; i < editors_.size(); ++i) {
    // Without the blocker, showing a value would send it back to the effect, rounded to the box's
    // decimals.
    const QSignalBlocker quiet(editors_[i]);
    const float v = controls[i].value;
    if (auto* box = qobject_cast<QCheckBox*>(editors_[i])) box->setChecked(v > 0.5f);
    if (auto* number = qobject_cast<QDoubleSpinBox*>(editors_[i])) number->setValue(v);
    if (auto* list = qobject_cast<QComboBox*>(editors_[i])) {
      // The nearest choice wins, as a float need not match exactly: with choices 0, 1 and 2, a
      // value of 1.4 selects 1.
      int best = 0;
      for (int k = 0; k < list->count(); ++k)
        if (std::abs(list->itemData(k).toDouble() - v) < std::abs(list->itemData(best).toDouble() - v)) best = k;
      list->setCurrentIndex(best);
    }
  }
}

}  // namespace soundeditor
