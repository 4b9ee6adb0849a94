#include "components/player/Amp3djErrors.h"
#include "components/player/PlaylistFile.h"
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"

namespace readerfuzz {

int Playlist(const uint8_t* data, size_t size) {
  std::vector<player::PlaylistEntry> entries;
  if (player::readPlaylistFile(putScratch(QStringLiteral("list.m3u"), data, size), &entries) != player::Ok) return 0;
  check(entries.size() <= size_t(player::Playlist::kMaxItems));
  // What the player saves of a list it read reads back as the same entries, in either format.
  std::vector<player::PlaylistItem> items;
  for (const auto& e : entries) {
    check(!e.path.isEmpty());
    items.push_back({e.path, e.title, e.durationMs});
  }
  for (int format : {player::FormatM3u, player::FormatPls}) {
    const QString again = scratchFolder() + QStringLiteral("/again.m3u");
    check(player::writePlaylistFile(again, items, format) == player::Ok);
    std::vector<player::PlaylistEntry> back;
    check(player::readPlaylistFile(again, &back) == player::Ok);
    check(back.size() == entries.size());
    // Lines are trimmed and backslashes are folder separators (lists made on other systems), so
    // a name that ends in a blank or holds a backslash (only a file:// entry gives one) changes.
    for (size_t i = 0; i < back.size(); ++i) {
      const QString& p = entries[i].path;
      check(back[i].path == p || p.contains(QLatin1Char('\\')) || p != p.trimmed());
    }
  }
  return 0;
}

}  // namespace readerfuzz
