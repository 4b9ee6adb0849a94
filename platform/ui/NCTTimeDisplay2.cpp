#include "platform/ui/NCTTimeDisplay2.h"

#include <QLabel>

namespace platform::ui {

QString NCTTimeDisplay2::text(int64_t ms) {
  if (ms < 0) ms = 0;
  const int64_t cs = ms / 10;
  return QString::asprintf("%02lld:%02lld:%02lld.%02lld", static_cast<long long>(cs / 360000),
                           static_cast<long long>(cs / 6000 % 60), static_cast<long long>(cs / 100 % 60),
                           static_cast<long long>(cs % 100));
}

void NCTTimeDisplay2::SetTime(int64_t milliseconds) {
  ms_ = milliseconds;
  setCaption(text(milliseconds));
}

void NCTTimeDisplay2::resetState() {
  Label::resetState();
  ms_ = 0;
}

void NCTTimeDisplay2::onCreated() {
  Label::onCreated();
  setCaption(text(0));
  if (auto* l = static_cast<QLabel*>(existingWidget())) {
    l->setAlignment(Qt::AlignCenter);
    // Painted on its own background: a new time repaints the display alone, not what lies
    // behind it (a frame would redraw itself at every tick).
    l->setAutoFillBackground(true);
  }
}

}  // namespace platform::ui
