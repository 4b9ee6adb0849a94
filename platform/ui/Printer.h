#pragma once
// The system printer (the Printer object): pictures drawn in twips on the current page, EndDoc
// sends the document to the desktop's default printer. Tests (or a user without a printer) send
// it to a PDF file instead: $SUITE_PRINTER_PDF, or Printer::setOutputFile.
#include <QImage>
#include <QString>

namespace platform::ui::Printer {

// Draws `picture` stretched to w x h twips with its top-left corner at x, y twips from the
// page's printable corner. Starts a document when none is open.
void PaintPicture(const QImage& picture, double x, double y, double w, double h);
// Ends the document: the pages go to the printer. False when no printer took them (none set up,
// or the PDF could not be written) or nothing was drawn.
bool EndDoc();
// "" = the default printer.
void setOutputFile(const QString& pdfPath);

}  // namespace platform::ui::Printer
