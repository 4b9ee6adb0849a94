#pragma once
// Start-up decisions of the main window that need no window: the player-start failure text.
// (Theme, toolbar and tag-alert options are in editor/themes; the input lists in shared/InputLists.)
#include <QString>
#include <QStringList>

#include <cstdint>

namespace quorvel {

// The box shown when the players cannot start; the program then ends.
QString initErrorText(int32_t lastErrorCode);

}  // namespace quorvel
