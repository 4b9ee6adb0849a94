#pragma once
// How the ripper names its files and reads its quality presets (no window needed).
#include <QString>
#include <optional>

namespace ripper {

// Artist or title text from outside (disc information) made safe as part of one file name:
// path separators, the characters : * ? " < > |, control characters and NUL become "_".
QString safeNamePart(const QString& text);

// The file a rip writes, directly inside `destFolder` (which ends in a separator):
// "artist - title.ext" with album information, else "Track<n>.ext" (n without leading zeros).
// The name is cut to 255 bytes (extension kept) on a character boundary, trailing dots and blanks
// are trimmed, and a name that comes out empty, "." or ".." falls back to "Track<n>".
QString ripFilePath(const QString& destFolder, bool albumInfo, const QString& artist, const QString& title, int n,
                    bool mp3);

// The MP3 preset number of a quality text of the preset box (exact, case-sensitive), or none.
std::optional<int> presetOfText(const QString& text);
// The text that asks for a one-channel rip.
inline const char* kMonoPresetText = "Low, 44kHz, Mono";
// The four listed texts, in the box's order.
const QString& presetText(int preset);

}  // namespace ripper
