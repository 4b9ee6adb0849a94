#pragma once
// The repeat count of sample-and-loop: the number at the start of the count box's text, the
// entries of its list, and how many copies Do it! makes of it.
#include <QString>
#include <QStringList>

namespace quorvel {

// The number at the start of the text (blanks before it skipped, anything after it ignored);
// 0 when the text starts with no number.
double LeadingNumber(const QString& text);

// Passes of Do it!: the whole part of n for n of 1 or more, else 0.
int LoopPasses(double n);

// The 52 entries of the count list, in list order.
QStringList LoopCountEntries();

}  // namespace quorvel
