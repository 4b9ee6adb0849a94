#pragma once
// The window-free half of the file-dialog class: the "|"-separated filter in the dialog's form,
// the record's flags, the fixed buffers and the initial folder.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace morquel::osdialog {

constexpr int32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr int32_t OFN_HIDEREADONLY = 0x4;
constexpr int32_t OFN_ENABLEHOOK = 0x20;
constexpr int32_t OFN_ENABLETEMPLATE = 0x40;
constexpr int BufferSize = 2048;

struct FilterEntry {
  QString description;
  QString pattern;
};

// Every "|" and ":" becomes NUL, then two NULs close the list.
QByteArray nulFilter(const QString& filter);
// The (description, pattern) pairs of that NUL form, in order.
QList<FilterEntry> filterEntries(const QString& filter);
// The same pairs as the toolkit's dialog writes them: "Save wav (*.wav)".
QStringList toolkitFilters(const QString& filter);
// The text up to its first NUL character.
QString TrimAtNull(const QString& text);
int32_t recordFlags(bool overWritePrompt, int32_t flags);
// A chosen path the 2048-character buffer cannot hold comes back empty, like a failed dialog.
QString fitBuffer(const QString& chosen);
// The folder to open in: InitDir itself, or the folder of a file path (the generator passes its
// last saved file after the first save).
QString initialFolder(const QString& initDir);

}  // namespace morquel::osdialog
