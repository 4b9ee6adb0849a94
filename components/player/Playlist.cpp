/*
 * Keeps an ordered list of items whose titles and lengths may still be provisional, and works out
 * those fields from the files themselves. An item may go in carrying a probe id; findProbe locates
 * it again after edits have shifted the indexes, and setProbed settles it. Edits keep the waiting
 * count and the current index in step with the items. Nothing here locks, so calls on one list
 * must not overlap.
 */
#include "components/player/Playlist.h"

#include "components/audio/Decoder.h"
#include "components/player/Amp3djErrors.h"
#include "components/player/HeaderLength.h"
#include "components/player/ProbeFile.h"
#include "components/audio/TimeFormat.h"

#include <QFileInfo>
#include <algorithm>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace player {

namespace {

QString titleTag(ProbeFile& file) {
  // Passing false skips the audio properties, as only the tag is wanted here.
  TagLib::FileRef f(&file, false);
  if (f.isNull() || !f.tag()) return {};
  return QString::fromStdString(f.tag()->title().to8Bit(true)).trimmed();
}

}  // namespace

std::optional<HeaderLength> decoderLength(const QString& path) {
  auto d = audio::Decoder::open(path);
  if (!d) return std::nullopt;
  const audio::StreamInfo& info = d->info();
  HeaderLength len{info.frames, info.sampleRate};
  if (info.container == QLatin1String("mp3")) {
    const int64_t held = truncatedMp3Frames(path);
    if (held >= 0) len.frames = held;
  }
  return len;
}

PlaylistItem probePlaylistItem(const QString& path, const QString& listTitle, int64_t listMs) {
  PlaylistItem item;
  item.path = path;
  item.durationMs = listMs;
  // The header alone where it decides the length, which spares the decoder's costly open; the
  // title comes through the same open.
  ProbeFile file(path);
  std::optional<HeaderLength> len = headerLength(file);
  if (!len && file.opened()) len = decoderLength(path);
  if (len) {
    // Multiplies before dividing to keep the milliseconds: 66150 frames at 44100 Hz give 1500.
    // With an unknown frame count the list's length stays.
    if (len->frames >= 0 && len->sampleRate > 0) item.durationMs = len->frames * 1000 / len->sampleRate;
    item.title = titleTag(file);
  }
  if (item.title.isEmpty()) item.title = listTitle.trimmed();
  if (item.title.isEmpty()) item.title = QFileInfo(path).completeBaseName();
  return item;
}

int Playlist::insert(PlaylistItem item, int position) {
  if (count() >= kMaxItems) return ErrOutOfRange;
  if (position < 0 || position > count()) return ErrInvalidDestinationPosition;
  if (item.probeId) ++waiting_;
  items_.insert(items_.begin() + position, std::move(item));
  // An insert at the current index pushes that item up too: current 2, position 2 gives 3. At -1
  // it never moves.
  if (current >= position) ++current;
  return Ok;
}

int Playlist::remove(int index) {
  if (!valid(index)) return ErrInvalidSourcePosition;
  if (items_[size_t(index)].probeId) --waiting_;
  items_.erase(items_.begin() + index);
  // Removing the current item leaves the cursor before the item that took its place.
  if (current >= index) --current;
  return Ok;
}

int Playlist::move(int from, int to) {
  if (!valid(from)) return ErrInvalidSourcePosition;
  if (!valid(to)) return ErrInvalidDestinationPosition;
  PlaylistItem item = std::move(items_[size_t(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  // `to` is the index after the removal. With current 2, moving 0 to 4 closes the gap below it, so
  // current becomes 1.
  if (current == from)
    current = to;
  else if (from < current && to >= current)
    --current;
  else if (from > current && to <= current && current >= 0)
    ++current;
  return Ok;
}

void Playlist::replace(std::vector<PlaylistItem> items) {
  items_ = std::move(items);
  waiting_ = int(std::count_if(items_.begin(), items_.end(), [](const PlaylistItem& i) { return i.probeId != 0; }));
  current = -1;
}

int Playlist::findProbe(uint64_t id, int hint) const {
  const int n = count();
  // The inner max keeps the upper bound from falling below 0 on an empty list, which clamp does
  // not allow.
  hint = std::clamp(hint, 0, std::max(0, n - 1));
  // Edits during the probing move items by a few places at most, mostly.
  for (int d = 0; d < n; ++d) {
    if (hint + d < n && items_[size_t(hint + d)].probeId == id) return hint + d;
    if (d > 0 && hint - d >= 0 && items_[size_t(hint - d)].probeId == id) return hint - d;
    // Stops once both sides have run out. With 5 items and hint 3 the order is 3, 4, 2, 1, 0.
    if (hint + d >= n && hint - d < 0) break;
  }
  return -1;
}

void Playlist::setProbed(int index, PlaylistItem probed) {
  PlaylistItem& item = items_[size_t(index)];
  item.title = std::move(probed.title);
  item.durationMs = probed.durationMs;
  // Clearing the id afterwards keeps a second call from lowering the count again. The index is not
  // checked, and the path stays.
  if (item.probeId) --waiting_;
  item.probeId = 0;
}


QString Playlist::field(int index, int field) const {
  if (!valid(index)) return {};
  const PlaylistItem& item = at(index);
  switch (field) {
    case FieldPath: return item.path;
    case FieldName: return QFileInfo(item.path).fileName();
    case FieldTitle: return item.title;
    case FieldDuration:
      return item.durationMs < 0 ? QString() : audio::formatDuration(item.durationMs);
    default: return {};
  }
}

}  // namespace player
