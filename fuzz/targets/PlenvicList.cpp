#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"
#include "players/plenvic/ListFile.h"
#include "players/plenvic/PresetsFile.h"

namespace readerfuzz {

int PlenvicList(const uint8_t* data, size_t size) {
  QStringList lines;
  if (!plenvic::readListFile(putScratch(QStringLiteral("list.lst"), data, size), &lines)) return 0;
  check(lines.size() <= plenvic::kMaxListEntries);
  // The list the player writes back reads as the same lines.
  const QString again = scratchFolder() + QStringLiteral("/again.lst");
  check(plenvic::writeListFile(again, lines));
  QStringList back;
  check(plenvic::readListFile(again, &back));
  // Each line's text is UTF-8 or Windows-1252; a byte-order mark opening one is no part of it.
  auto withoutMarks = [](QStringList l) {
    for (QString& s : l)
      while (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    return l;
  };
  check(withoutMarks(back) == withoutMarks(lines));
  return 0;
}

int PlenvicPresets(const uint8_t* data, size_t size) {
  const plenvic::PresetsFile file(putScratch(QStringLiteral("PVX.dat"), data, size));
  for (const plenvic::PresetRecord& r : file.records()) {
    for (int p : r.positions) check(p >= -15 && p <= 15);
    // A record written back reads as itself (a name holding a quotation mark cannot be quoted).
    if (r.name.contains(QLatin1Char('"'))) continue;
    QString line = QString::fromUtf8(plenvic::PresetsFile::formatRecord(r.name, r.positions));
    line.chop(2);
    const auto back = plenvic::PresetsFile::parseRecord(line);
    check(back && back->name == r.name && back->positions == r.positions);
  }
  return 0;
}

}  // namespace readerfuzz
