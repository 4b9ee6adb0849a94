#pragma once
// Reading text files for the rich-text box, apart from any window (Qt Core only).
#include <QByteArray>
#include <QString>
#include <vector>

namespace platform::ui {

// A text file's bytes: UTF-8 when they are valid UTF-8, else the 8-bit code page (Windows-1252).
QString decodeTextFile(const QByteArray& data);

// RTF to plain text: groups, control words, escapes (\'hh in the 8-bit code page, \uN), \par and
// \line as line breaks, \tab; destinations (font tables, pictures, \*) skipped; binary data and
// unknown words ignored. Bad input never throws; plain text (no "{\rtf") comes back decoded.
QString rtfToPlainText(const QByteArray& data);

// A stretch of RTF text with one look: the character formatting and the alignment of the paragraph
// it stands in. The box shows what these say; whatever else the file asks for is left out.
struct RtfRun {
  enum Align { Left, Right, Centre, Justify };
  QString text;  // '\n' ends a paragraph
  bool bold = false, italic = false, underline = false, strike = false;
  int halfPoints = 0;  // font size in half points; 0: the box's own
  int colour = -1;     // 0xRRGGBB; -1: the box's own
  QString font;        // family from the font table; empty: the box's own
  Align align = Left;

  bool sameLook(const RtfRun& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline && strike == o.strike &&
           halfPoints == o.halfPoints && colour == o.colour && font == o.font && align == o.align;
  }
};

// The runs of an RTF file, in order, with the same text as rtfToPlainText; plain text comes back as
// one run without formatting.
std::vector<RtfRun> rtfToRuns(const QByteArray& data);

}  // namespace platform::ui
