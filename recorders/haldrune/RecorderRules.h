#pragma once
// The arithmetic and lists of the simple and timed recorder that need no window: the durations
// of the timed recorder, the silence lengths, the level the meters show, the rate table of the
// Configuration tab, and the output file's name. The bit-rate and bits sliders read the
// conversion dialogs' tables (shared/ConvertChoices.h).
#include <QString>
#include <QStringList>
#include <array>

namespace haldrune {

// "2 minutes" ... "300 minutes", the 42 entries of the duration list.
QStringList durationEntries();
// Seconds of a duration text: an entry of the list, or "21 minutes"; -1 for any other text.
int durationSeconds(const QString& text);

inline const QString kNotSelected = QStringLiteral("Not selected...");
// "Not selected...", "10 seconds" ... "60 seconds".
QStringList silenceEntries();
// Milliseconds of a silence text ("10 seconds" = 10000 ... "60 seconds" = 60000); 0 for others.
int silenceMilliseconds(const QString& text);
// Whether `count` seconds of silence end a recording with the chosen length.
bool silenceStops(int durationMs, int count);

// The meters' level (2-100) of a capture tick's right level (0-100).
int meterLevel(int levelRight);

// The rate of the frequency options F1..F8 (index 0..7).
constexpr std::array<int, 8> kOptionRates{8000, 16000, 24000, 32000, 11025, 22050, 44100, 48000};

// The output path: folder, separator, name and extension (".wav" or ".mp3").
QString outputPath(const QString& folder, const QString& name, bool mp3);
// A name that would make no proper file of its own in the folder: empty, "." or "..", or one
// holding a folder separator.
bool validFileName(const QString& name);

}  // namespace haldrune
