/*
 * Maps an effect code to the one-slider window's range, caption prefix and effect call. The
 * functions keep no state; each switches on the code by itself, so a new code has to be added to
 * every switch that concerns it. A window takes its range from the setup, asks whether to select
 * the whole sound first, then passes the slider value to runOneSliderEffect.
 */
#include "shared/effects/OneSliderEffects.h"

#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {

// Kinds of added noise.
constexpr int kGaussianNoise = 1;
constexpr int kWhiteNoise = 2;

}  // namespace

// The fields are min, max, start and unit. Codes 3, 10 and 18 give nothing here although they have
// an effect.
std::optional<OneSliderSetup> oneSliderSetup(int code) {
  switch (code) {
    case 1:
    case 2: return OneSliderSetup{10, 90, 45, "%"};
    case 4: return OneSliderSetup{10, 100, 50, "%"};
    case 6:
    case 8: return OneSliderSetup{2, 60, 20, "+ %"};
    case 7:
    case 9: return OneSliderSetup{2, 60, 20, "- %"};
    case 11: return OneSliderSetup{100, 5000, 1000, "Ms"};
    case 14: return OneSliderSetup{10, 90, 40, "- %"};
    case 15: return OneSliderSetup{10, 90, 40, "+ %"};
    case 19:
    case 20: return OneSliderSetup{-92, 0, -50, "- db"};
    case 30: return OneSliderSetup{10, 190, 75, "float"};
    default: return std::nullopt;
  }
}

QString oneSliderCaptionPrefix(int code) {
  switch (code) {
    case 1: return "Amplify - ";
    case 2: return "Amplify + ";
    case 4: return "Normalize ";
    case 6: return "Stretch + w/o freq change ";
    case 7: return "Stretch - w/o freq change ";
    case 8: return "Stretch + w/ freq change ";
    case 9: return "Stretch - w/ freq change ";
    case 14: return "Pitch Shift - ";
    case 15: return "Pitch Shift + ";
    case 19: return "Gaussian ";
    case 20: return "White ";
    case 30: return "Time Shift ";
    default: return "";
  }
}

// These must be the same codes that runOneSliderEffect handles, or the answer and the call
// disagree.
bool oneSliderHasEffect(int code) {
  switch (code) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11:
    case 14: case 15: case 18: case 19: case 20: case 30: return true;
    default: return false;
  }
}

bool oneSliderSelectsFirst(int code) { return oneSliderHasEffect(code) && code != 11; }

bool runOneSliderEffect(TransformActions& t, int code, int32_t v) {
  const float s = single(v);
  switch (code) {
    // The slider holds a change and the call takes a percentage of the present level: 45 gives 55
    // here and 145 for code 2.
    case 1: t.Amplify(100 - s); break;
    case 2: t.Amplify(100 + s); break;
    case 4: t.Normalize(s, true); break;
    case 6: t.ChangeTempo(100 + s); break;
    case 7: t.ChangeTempo(100 - s); break;
    case 8: t.ChangeRate(100 + s); break;
    case 9: t.ChangeRate(100 - s); break;
    case 11: t.InsertSilence(v); break;  // milliseconds, a whole number
    case 14: t.ChangePitch(100 - s); break;
    case 15: t.ChangePitch(100 + s); break;
    // The noise level goes through with its sign, from -92 to 0.
    case 19: t.AddNoise(s, kGaussianNoise); break;
    case 20: t.AddNoise(s, kWhiteNoise); break;
    // Here the slider is the tempo percentage itself, so 75 is passed as 75 and nothing is added
    // to 100.
    case 30: t.ChangeTempo(s); break;
    case 3: t.Delay(s, 85.0f, 10.0f); break;
    case 10: t.Vibrato(s, 3.0f, 0); break;
    case 18: t.Chorus(50.0f, s, 2.0f, 40.0f, 100.0f, 0); break;
    default: return false;
  }
  // True means that the code had a call, not that the effect succeeded.
  return true;
}

}  // namespace editor
