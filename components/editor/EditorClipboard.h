#pragma once
// The one editor clipboard of the process, shared by every editor control (the overdub
// program copies in one deck and pastes in the other).
#include "components/audio/SampleStore.h"

class EditorClipboard {
public:
  static EditorClipboard& instance();

  bool empty() const { return store_.frames() == 0; }
  audio::SampleStore& store() { return store_; }

private:
  EditorClipboard() = default;
  audio::SampleStore store_{44100, 2};
};
