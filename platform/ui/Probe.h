#pragma once
// What a real-window test reads back from a running program: when SUITE_UI_PROBE names a file,
// the program writes a JSON picture of its visible windows there each time it receives SIGUSR1
// (titles, every named control with its place on screen, text, state, and the items of the menus
// that are open). Nothing is installed when the variable is unset.
#include <QJsonObject>

namespace platform::ui {

// Installs the probe once, if SUITE_UI_PROBE is set (called when the first form is made).
void installProbe();
// The picture the probe writes (also usable in-process).
QJsonObject probeSnapshot();

}  // namespace platform::ui
