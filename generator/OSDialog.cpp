/*
 * Wraps the common save dialog: each ShowSave call loads all settings into the hidden dialog
 * control, shows it, and returns the chosen path both as the result and through FileName.
 */
#include "generator/OSDialog.h"

#include "generator/engine/OSDialogFilter.h"

namespace morquel {

OSDialog::OSDialog(platform::ui::Form* form) : dialog_(form, QStringLiteral("OSDialog")) {}

QString OSDialog::ShowSave(QString& FileName, const QString& DlgTitle, const QString& Filter, const QString& InitDir,
                           const QString& DefaultExt, platform::ui::Form* owner, int32_t& FilterIndex,
                           const QString& FileTitle, bool OverWritePrompt, int32_t Flags) {
  using namespace osdialog;
  // The owner is the form the dialog lives on; -1 (none) has no meaning here.
  (void)owner;
  (void)FileTitle;
  // Flattens each entry to description, pattern, ready to be joined with "|".
  QStringList pairs;
  for (const FilterEntry& e : filterEntries(Filter)) pairs << e.description << e.pattern;
  dialog_.setFlags(recordFlags(OverWritePrompt, Flags));
  dialog_.setInitDir(initialFolder(InitDir));
  dialog_.setDefaultExt(DefaultExt);
  dialog_.setDialogTitle(DlgTitle);
  dialog_.setFilter(pairs.join('|'));
  dialog_.setFilterIndex(FilterIndex);
  dialog_.setFileName(TrimAtNull(FileName));
  dialog_.setMaxFileSize(BufferSize);
  // With this off, cancelling shows up as a false result from ShowSave below.
  dialog_.setCancelError(false);
  if (dialog_.ShowSave()) {
    FileName = fitBuffer(dialog_.FileName());
    // The caller's FilterIndex is left alone when no path comes back.
    if (!FileName.isEmpty()) FilterIndex = dialog_.FilterIndex();
  } else {
    FileName.clear();
  }
  return FileName;
}

}  // namespace morquel
