#pragma once
// The editor control's ChannelSelection object: which channels take edits and effects.
// `Channel` (1 = left, 2 = right) chooses the channel the next `ChannelEnabled` applies to;
// the flags take effect when `Refresh` is set to True.
#include "components/audio/SampleStore.h"

#include <algorithm>

class EditorChannelSelection {
public:
  int Channel() const { return channel_; }
  void setChannel(int channel) { channel_ = std::clamp(channel, 1, 32); }
  bool ChannelEnabled() const { return (pending_ >> (channel_ - 1)) & 1u; }
  void setChannelEnabled(bool on) {
    const audio::ChannelMask bit = audio::ChannelMask(1) << (channel_ - 1);
    pending_ = on ? (pending_ | bit) : (pending_ & ~bit);
  }
  bool Refresh() const { return false; }
  void setRefresh(bool on) {
    if (on) applied_ = pending_;
  }
  // Channels of the document.
  int Count() const { return count_; }

  // --- for the editor ---
  void setCount(int channels) { count_ = channels; }
  audio::ChannelMask mask() const { return applied_; }

private:
  int channel_ = 1;
  int count_ = 2;
  audio::ChannelMask pending_ = audio::kAllChannels;
  audio::ChannelMask applied_ = audio::kAllChannels;
};
