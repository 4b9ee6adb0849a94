/*
 * Reads Presets.txt when the form loads, lists the preset names, and on a click hands the chosen
 * preset's values to the generator form. Form_Load keeps the parsed list in kept_, so a click
 * looks the name up in memory and does not read the file again. A failed read or a failed
 * extraction ends with a message box and PresetsOpen false.
 */
#include "generator/frmPresets.h"

#include "generator/Form1.h"
#include "generator/engine/WavImage.h"

namespace morquel {

using namespace platform::ui;

frmPresets::frmPresets(Form1* generator) : Form(QStringLiteral("frmPresets")), generator_(generator) {
  List1.Click = [this] { List1_Click(); };
}

void frmPresets::Design() {
  setCaption(QStringLiteral("Presets"));
  setBorderStyle(vbFixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setClientSize(3180, 4800);
  lblCount.Move(105, 0, 2925, 255);
  lblCount.setCaption(QString());
  List1.Move(105, 270, 2925, 4140);
  List1.setFontName(QStringLiteral("MS Sans Serif"));
  List1.setFontSize(9.75);
}

void frmPresets::Form_Load() {
  PresetsFailed = false;
  PresetsOpen = true;
  setTopMost(true);
  Move(20 * kTwipsPerPixel, 20 * kTwipsPerPixel, 3270, 5090);
  Show();
  const QString path = generator_->AppFolder + QStringLiteral("Presets.txt");
  if (!FileNonEmpty(path)) {
    MsgBox(QStringLiteral(" Presets.txt not there    "), vbInformation, QStringLiteral("Loading"));
    PresetsFailed = true;
    return;
  }
  const auto list = PresetsList::load(path);
  if (!list) return failReading();
  // Filled before the names are listed, because List1_Click passes the row's text to kept_.extract
  // as the key.
  kept_ = *list;
  const QStringList names = kept_.names();
  for (const QString& n : names) List1.AddItem(n);
  lblCount.setCaption(QString::number(names.size()));
}

void frmPresets::failReading() {
  MsgBox(QStringLiteral("Error reading Presets.txt"), vbCritical, QStringLiteral("Presets"));
  PresetsFailed = true;
  PresetsOpen = false;
}

void frmPresets::Form_Unload(int&) { PresetsOpen = false; }

void frmPresets::List1_Click() {
  // Without a selected row there is no name to look up.
  if (List1.ListIndex() < 0) return;
  const auto values = kept_.extract(List1.Text());
  if (!values) {
    MsgBox(QStringLiteral("Error extracting values"), vbCritical, QStringLiteral("Presets"));
    PresetsOpen = false;
    Unload();
    return;
  }
  generator_->Presets(*values);
}

}  // namespace morquel
