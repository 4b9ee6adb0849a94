/*
 * Keeps one open print document for the whole program. The first picture opens it through begin(),
 * later pictures are drawn on the same document, and EndDoc() closes it so that the next picture
 * starts a new one. The output path is read when a document opens, so a path set in between counts
 * from the next document.
 */
#include "platform/ui/Printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace platform::ui::Printer {

namespace {

struct Document {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
};

Document& doc() {
  static Document d;
  return d;
}

QString& outputFile() {
  static QString path;
  return path;
}

bool begin() {
  Document& d = doc();
  if (d.painter) return true;
  const QString pdf = !outputFile().isEmpty() ? outputFile() : qEnvironmentVariable("SUITE_PRINTER_PDF");
  if (pdf.isEmpty() && QPrinterInfo::defaultPrinter().isNull()) return false;  // no printer to take it
  d.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!pdf.isEmpty()) {
    d.printer->setOutputFormat(QPrinter::PdfFormat);
    d.printer->setOutputFileName(pdf);
  }
  d.painter = std::make_unique<QPainter>();
  if (!d.painter->begin(d.printer.get())) {
    d.painter.reset();
    d.printer.reset();
    return false;
  }
  return true;
}

}  // namespace

void PaintPicture(const QImage& picture, double x, double y, double w, double h) {
  if (picture.isNull() || !begin()) return;
  Document& d = doc();
  // A twip is 1/1440 inch: at 1200 dots per inch, 720 twips become 600 device units.
  const double perTwip = d.printer->resolution() / 1440.0;
  d.painter->drawImage(QRectF(x * perTwip, y * perTwip, w * perTwip, h * perTwip), picture);
}

bool EndDoc() {
  Document& d = doc();
  if (!d.painter) return false;
  const bool ok = d.painter->end();
  // The painter goes before the printer it draws on. A null painter is what tells begin() that no
  // document is open.
  d.painter.reset();
  d.printer.reset();
  return ok;
}

void setOutputFile(const QString& pdfPath) {
  outputFile() = pdfPath;
}

}  // namespace platform::ui::Printer
