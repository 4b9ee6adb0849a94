/*
 * Looks up the text for a player error code and shows it, leaving early when there is no text.
 */
#include "players/orsinade/Declares.h"

#include "components/player/Amp3djErrors.h"
#include "platform/ui/Dialogs.h"

namespace orsinade {

void ShowPlayerError(int16_t code) {
  const QString text = player::errorText(code);
  if (text.isEmpty()) return;
  platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Error"));
}

}  // namespace orsinade
