#pragma once
// The choices of the save windows that need no window: where Save As sends a target, the rate,
// channel, bit-rate and WMA profile tables, and how the remembered values read back.
#include "shared/ConvertChoices.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace quorvel {

// Save As by the last three characters: OGG and VOX are written at once, WMA goes to the WMA
// window, everything else to the conversion window. Both cases of "ogg" and "wma" count (an
// upper-case ending goes to its own save rather than to a window that cannot write it).
enum class SaveRoute { Direct, Wma, Convert };
SaveRoute saveRouteFor(const QString& ext);

// What the conversion window writes for a target ending.
enum class ConvertKind { Mp3, Wav, ByExtension };
ConvertKind convertKindFor(const QString& ext);

// Remembered `Chans`: "1" is mono; "2", "0", empty and anything else stereo.
int channelsFromStored(const QString& stored);

// Remembered `WAV_BitRate`: "1" is position 1 (8 bits); anything else position 2 (16 bits).
int wavPositionFromStored(const QString& stored);

// The WMA profiles of the list, in list order, and the profile for an empty list text.
struct WmaProfile {
  const char* text;
  int number;
};
const std::array<WmaProfile, 8>& wmaProfiles();
constexpr int kWmaProfileNoEntry = 24;
// Remembered `WMA_Format` as a list index: empty gives 7; the number at the start of the text
// (0 when there is none); a number outside -1..7 gives 7.
int wmaIndexFromStored(const QString& stored);

}  // namespace quorvel
