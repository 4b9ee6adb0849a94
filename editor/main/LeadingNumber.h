#pragma once
// Numbers typed into the editor's small windows and stored as text: the number at the start of
// a text, blanks ignored ("  2.5 min" is 2.5, "-3" is -3); text that does not begin with a number
// reads as 0.
#include <QString>

namespace quorvel {

double leadingNumber(const QString& text);
// The leading number rounded to the nearest whole number, held inside the int range; an empty
// text gives `whenEmpty`.
int roundedLeadingNumber(const QString& text, int whenEmpty = 0);

}  // namespace quorvel
