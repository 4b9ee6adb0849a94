#pragma once
// The tool tips of the main window's three button rows, and giving them to a window's buttons.
#include <QString>
#include <functional>
#include <vector>

namespace platform::ui {
class Form;
}

namespace themes {

struct ToolTip {
  const char* button;  // the button's name on the main window
  const char* text;
};

// Row 1, row 2 and the transport row, left to right. Title and separator buttons have none.
const std::vector<ToolTip>& mainToolTips();

// Gives each tip through `set`, one button after another; a failing one is skipped.
void applyToolTips(const std::function<void(const QString& button, const QString& text)>& set);
// The same on a form's controls found by name (a name the form lacks is skipped).
void applyToolTips(platform::ui::Form& form);

}  // namespace themes
