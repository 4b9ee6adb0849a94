#pragma once
// The effects dialog of a deck: six check boxes that switch the player's effects on and off.
// It shows the states of player m_nCurrentPlayer when it loads, and again whenever an Effects
// button re-targets it while it is open (refill), with the loading flag set so that filling the
// boxes sends nothing to the player.
#include "components/player/Amp3dj.h"
#include "platform/ui/Ui.h"

#include <array>
#include <cstdint>

namespace orsinade {

using namespace platform::ui;

class FormEffects2Form : public Form {
public:
  FormEffects2Form();

  // The player whose effects the dialog shows and changes (0 deck A, 1 deck B), and the control.
  int16_t m_nCurrentPlayer = 0;
  player::Amp3dj* DJC = nullptr;

  Frame FrameDX{this, "FrameDX"};
  CheckBox CheckChorus{FrameDX, "CheckChorus"};
  CheckBox CheckDistortion{FrameDX, "CheckDistortion"};
  CheckBox CheckEcho{FrameDX, "CheckEcho"};
  CheckBox CheckFlanger{FrameDX, "CheckFlanger"};
  CheckBox CheckGargle{FrameDX, "CheckGargle"};
  CheckBox CheckWavReverb{FrameDX, "CheckWavReverb"};

  void Form_Load() override { refill(); }
  // Reads the six states of m_nCurrentPlayer into the boxes.
  void refill();

protected:
  void Design() override;

private:
  struct Box {
    CheckBox* box;
    int16_t effect;
  };
  std::array<Box, 6> boxes();
  void Check_Click(CheckBox& box, int16_t effect);
  bool loading_ = false;
};

}  // namespace orsinade
