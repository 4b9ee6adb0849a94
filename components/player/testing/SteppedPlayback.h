#pragma once
// Tests of a player control on the stepped file device: the test moves the sound's clock (and,
// for a window, its test clock) and lets the player's events through after each step.
#include "components/audio/device/ClockedOutput.h"
#include "components/player/Amp3dj.h"
#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace player::testing {

// Renders `ms` of sound on the player's device and delivers the events that raised.
inline ::testing::AssertionResult renderSound(Amp3dj& amp, int ms) {
  auto* dev = dynamic_cast<audio::FileOutput*>(amp.outputDevice(0));
  if (!dev) return ::testing::AssertionFailure() << "the player does not play to the stepped file device";
  if (!dev->advance(int64_t(ms) * Amp3dj::kMixRate / 1000))
    return ::testing::AssertionFailure() << "the stepped device did not render " << ms << " ms";
  QCoreApplication::processEvents();
  amp.deliverPendingEvents();
  return ::testing::AssertionSuccess();
}

// The sound on by `ms` in steps of `step` ms; with `clock`, the window's test clock moves along
// and ticks its timers between the steps.
inline ::testing::AssertionResult playSteps(Amp3dj& amp, int ms, int step, bool clock = true) {
  for (int t = 0; t < ms; t += step) {
    if (auto r = renderSound(amp, step); !r) return r;
    if (clock) platform::ui::TestClock::advance(step);
    platform::ui::DoEvents();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace player::testing
