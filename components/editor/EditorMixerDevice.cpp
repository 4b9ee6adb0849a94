/*
 * Reads and sets the balance of the recording input through the sound server's directory, keeping
 * the last value set as a fallback.
 */
#include "components/editor/EditorMixerDevice.h"

#include <algorithm>

void EditorMixerLines::attach(std::shared_ptr<audio::CaptureSources> sources, std::function<QString()> input) {
  sources_ = std::move(sources);
  input_ = std::move(input);
}

QString EditorMixerLines::input() const {
  const QString name = input_ ? input_() : QString();
  // The name is looked up on every call, so a changed input or default source is followed.
  return name.isEmpty() && sources_ ? sources_->defaultSource() : name;
}

int16_t EditorMixerLines::Balance() const {
  if (sources_) {
    const QString name = input();
    for (const audio::CaptureSource& s : sources_->list())
      if (s.name == name) return int16_t(s.balance);
  }
  // Reached without a directory or when the input is not listed in it.
  return balance_;
}

void EditorMixerLines::setBalance(int16_t balance) {
  balance_ = std::clamp<int16_t>(balance, 0, 100);
  if (sources_) sources_->setBalance(input(), balance_);
}
