/*
 * Runs arbitrary bytes through the view-settings parser and the recent list, then rebuilds a
 * second list from the first one's output and compares three captions.
 */
#include "editor/main/SettingsFiles.h"
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"

namespace readerfuzz {

int EditorSettings(const uint8_t* data, size_t size) {
  const quorvel::LinesFile file = quorvel::readLinesFile(putScratch(QStringLiteral("2013_history.dat"), data, size));
  // Reading must succeed whatever the bytes, even with none.
  check(file.status == quorvel::LinesFile::Read);
  quorvel::parseViewLines(file.lines);
  // The recent list reads back what it writes.
  quorvel::RecentList recent, again;
  recent.takeLines(file.lines);
  again.takeLines(quorvel::splitLines(recent.fileBytes()));
  for (int i = 1; i <= 3; ++i) check(again.caption(i) == recent.caption(i));
  return 0;
}

}  // namespace readerfuzz
