#pragma once
// The choices of the save windows that need no window: where Save As sends a target, the rate,
// channel, bit-rate and WMA profile tables, and how the remembered values read back.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace quorvel {

// "Cannot save file " + path + " due to error " + number.
QString cannotSaveText(const QString& path, int32_t error);

// Save As by the last three characters: OGG and VOX are written at once, WMA goes to the WMA
// window, everything else to the conversion window. Both cases of "ogg" and "wma" count (an
// upper-case ending goes to its own save rather than to a window that cannot write it).
enum class SaveRoute { Direct, Wma, Convert };
SaveRoute saveRouteFor(const QString& ext);

// What the conversion window writes for a target ending.
enum class ConvertKind { Mp3, Wav, ByExtension };
ConvertKind convertKindFor(const QString& ext);

// The rate buttons opFq(0..9); opFq(0), 6000 Hz, is hidden.
constexpr std::array<int, 10> kRateButtons{6000, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// The button of a rate, or -1 when the rate has none (nothing is selected and the rate stays).
int rateButtonFor(int rate);

// Remembered `Chans`: "1" is mono; "2", "0", empty and anything else stereo.
int channelsFromStored(const QString& stored);

// MP3 bit rates of the slider positions 0..14, in kbit/s.
constexpr std::array<int, 15> kMp3BitRates{8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320};
// The position whose value text is exactly `text`, or -1.
int mp3PositionFor(const QString& text);
QString bitTip(int value);  // "128 bit"

// Remembered `WAV_BitRate`: "1" is position 1 (8 bits); anything else position 2 (16 bits).
int wavPositionFromStored(const QString& stored);
inline int wavBitsAt(int position) { return position == 1 ? 8 : 16; }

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
