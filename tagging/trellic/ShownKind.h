#pragma once
// The tag editor's calls into the tags object for the kind it shows, by the kind's name: which
// field of each kind each box holds, the save and removal of each kind, and the picture
// operations of the four kinds that carry pictures. Any other name reaches nothing.
#include "components/soundeditor/tags/Tags.h"

#include <QString>

namespace trellic {

// The boxes in the order every reader reads and every writer writes.
enum Box : int { BoxYear, BoxTrack, BoxArtist, BoxTitle, BoxAlbum, BoxGenre, BoxComment, BoxCopyright, kBoxCount };

// Whether the kind has a field for the box (ID3V2 keeps no simple comment, ID3V1 no copyright).
bool kindHasBox(const QString& kind, int box);
// The box's field; WMA falls back to "WM/Track" and "WM/Copyright" when the first names read empty.
QString readBox(soundeditor::Tags& tags, const QString& kind, int box);
int32_t writeBox(soundeditor::Tags& tags, const QString& kind, int box, const QString& text);
int32_t saveKind(soundeditor::Tags& tags, const QString& kind);
int32_t removeKind(soundeditor::Tags& tags, const QString& kind);

bool isPictureKind(const QString& kind);
int16_t pictureCount(soundeditor::Tags& tags, const QString& kind);
// MP4 has only its format text; the others the text of `infoKind` (`PictureInfoKind`).
QString pictureInfo(soundeditor::Tags& tags, const QString& kind, int16_t index, int32_t infoKind);
int32_t pictureSize(soundeditor::Tags& tags, const QString& kind, int16_t index, int32_t& size);
int32_t pictureBitmap(soundeditor::Tags& tags, const QString& kind, int16_t index, int32_t& handle, int32_t& width,
                      int32_t& height, int32_t& boxWidth, int32_t& boxHeight);
int32_t pictureExport(soundeditor::Tags& tags, const QString& kind, int16_t index, const QString& path, int32_t format);
// MP4 takes the path only.
int32_t pictureAdd(soundeditor::Tags& tags, const QString& kind, const QString& path, const QString& description,
                   int32_t type);
int32_t pictureRemove(soundeditor::Tags& tags, const QString& kind, int16_t index);

}  // namespace trellic
