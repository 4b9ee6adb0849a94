#pragma once
// The window-free steps of the tools menu: starting a program from the program folder and the
// speed conversions of the loaded document.
#include <QString>

class AudioEditor2;

namespace quorvel::tools {

// Speed conversion percentages: half speed, 45 to 78 RPM (173, not 173.33), double speed.
constexpr double kHalfSpeedPercent = 50.0;
constexpr double k45To78Percent = 173.0;
constexpr double kDoubleSpeedPercent = 200.0;

// Starts the program file `exeName` ("Tessomar.exe") from the program folder with a normal window
// and no arguments, without waiting. A missing file or a refused start is ignored: no message.
void StartProgramQuietly(const QString& exeName);

// When nothing is selected: selection on, from sample 0 to the sound's length; each of the three
// steps ignores its own failure. An existing selection stays as it is.
void SelectWholeSoundIfNone(AudioEditor2& editor);

}  // namespace quorvel::tools
