#pragma once
// Reading text files for the rich-text box, apart from any window (Qt Core only).
#include <QByteArray>
#include <QString>

namespace platform::ui {

// A text file's bytes: UTF-8 when they are valid UTF-8, else the 8-bit code page (Windows-1252).
QString decodeTextFile(const QByteArray& data);

// RTF to plain text: groups, control words, escapes (\'hh in the 8-bit code page, \uN), \par and
// \line as line breaks, \tab; destinations (font tables, pictures, \*) skipped; binary data and
// unknown words ignored. Bad input never throws; plain text (no "{\rtf") comes back decoded.
QString rtfToPlainText(const QByteArray& data);

}  // namespace platform::ui
