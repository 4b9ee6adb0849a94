#pragma once
// The module Declares of the two-deck player: the program's title and the player's messages.
#include <QString>
#include <cstdint>

namespace orsinade {

// The title of the program's own message boxes.
inline const QString kProgramTitle = QStringLiteral("Orsinade");

// Shows the player control's text for `code` in a modal warning box titled "Error" with an OK
// button; a code without a text shows nothing.
void ShowPlayerError(int16_t code);

}  // namespace orsinade
