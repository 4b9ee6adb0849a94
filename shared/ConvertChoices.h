#pragma once
// The choices of the conversion dialog that need no window: the rate options, the MP3 bit rates
// of the slider, the WAV bits, and the text of a failed save.
#include <QString>

#include <array>

// The rate options opFq(0..9); opFq(0), 6000 Hz, is hidden.
constexpr std::array<int, 10> kRateButtons{6000, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// The option of a rate, or -1 when the rate has none (nothing is marked and the rate stays).
int rateButtonFor(int rate);
// MP3 bit rates of the slider positions 0..14, in kbit/s.
constexpr std::array<int, 15> kMp3BitRates{8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320};
// The position whose value text is exactly `text`, or -1.
int mp3PositionFor(const QString& text);
QString bitTip(int value);  // "128 bit"
// Bits slider: position 1 is 8 bits, 2 is 16.
inline int wavBitsAt(int position) { return position == 1 ? 8 : 16; }

// "Cannot save file " + path + " due to error " + number.
QString cannotSaveText(const QString& path, int error);
