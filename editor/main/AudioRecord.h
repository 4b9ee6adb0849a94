#pragma once
// The record object the main window keeps for the input devices: the capture object of the
// components (devices, their sources and the input volume).
#include "components/audio/capture/AudioRecord.h"

namespace quorvel {

using AudioRecord = audio::AudioRecord;

}  // namespace quorvel
