#pragma once
// A player's playlist: items in play order, each probed once when it is inserted (title and
// duration), and the item the player loaded last.
#include "components/player/HeaderLength.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace player {

struct PlaylistItem {
  QString path;             // native, absolute
  QString title;            // the title tag, the list's title, else the name without extension
  int64_t durationMs = -1;  // -1 when unknown (a missing file without a length in the list)
  // Non-zero while the item waits for its probe: title and duration are then the list's (else
  // the name), and the probe's replace them when it comes.
  uint64_t probeId = 0;
};

// The fields PlayListGetItemString gives.
enum PlaylistField : int { FieldPath = 0, FieldName = 1, FieldTitle = 10, FieldDuration = 19 };

// The length opening the decoder gives (frames -1 when it does not tell, a cut MP3 at the frames
// it holds); nullopt when the decoder cannot open the file.
std::optional<HeaderLength> decoderLength(const QString& path);

// Title and duration of `path`, from the file where it can be read, else from `listTitle` and
// `listMs` (what a playlist file said), else from the name.
PlaylistItem probePlaylistItem(const QString& path, const QString& listTitle = {}, int64_t listMs = -1);

class Playlist {
public:
  static constexpr int kMaxItems = 32767;

  int count() const { return int(items_.size()); }
  const PlaylistItem& at(int i) const { return items_[size_t(i)]; }
  const std::vector<PlaylistItem>& items() const { return items_; }
  bool valid(int i) const { return i >= 0 && i < count(); }

  // Ok, ErrOutOfRange when full, ErrInvalidDestinationPosition outside 0..count.
  int insert(PlaylistItem item, int position);
  // Ok or ErrInvalidSourcePosition.
  int remove(int index);
  // Ok, ErrInvalidSourcePosition or ErrInvalidDestinationPosition (to outside 0..count - 1).
  int move(int from, int to);
  void replace(std::vector<PlaylistItem> items);
  // The index of the item waiting for probe `id` (looked for from `hint` outwards), or -1.
  int findProbe(uint64_t id, int hint) const;
  // Gives the waiting item its probed fields.
  void setProbed(int index, PlaylistItem probed);
  int waitingCount() const { return waiting_; }
  // The text of one field; "" for an item or field that does not exist.
  QString field(int index, int field) const;

  // The item loaded last (-1: none, or the sound came from LoadSound). Edits keep it on its item.
  int current = -1;
  // Set by PlayListSetOption(-1): a natural end goes on to the next item.
  bool continuous = false;

private:
  std::vector<PlaylistItem> items_;
  int waiting_ = 0;  // items with a probe id
};

}  // namespace player
