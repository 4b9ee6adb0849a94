#pragma once
// The editor control's MixerDevice: the lines of the input it records from. Lines.Balance turns
// one side of that input down on the sound server (0 left only, 50 centre, 100 right only); the
// louder side keeps the input's volume. Without a server directory nothing is changed.
#include "components/audio/capture/CaptureSources.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class EditorMixerLines {
public:
  int16_t Balance() const;
  void setBalance(int16_t balance);
  // The server's directory, and the input recorded from ("" = the server's default source).
  void attach(std::shared_ptr<audio::CaptureSources> sources, std::function<QString()> input);

private:
  QString input() const;
  std::shared_ptr<audio::CaptureSources> sources_;
  std::function<QString()> input_;
  int16_t balance_ = 50;
};

class EditorMixerDevice {
public:
  EditorMixerLines& Lines() { return lines_; }

private:
  EditorMixerLines lines_;
};
