/*
 * Answers questions about the tags of a player's file by passing them on to the tags engine.
 * ReadTags turns the player number into a path through pathOf_, loads that file and keeps the
 * kinds found in mask_. The other methods pick the engine call by that mask, so they depend on the
 * last ReadTags; before the first one the mask is 0 and they give empty texts and zero counts.
 */
#include "components/player/TagReader.h"

#include "components/soundeditor/tags/Tags.h"

#include <algorithm>
#include <array>
#include <utility>

namespace player {

using soundeditor::Tags;

TagReaderObject::TagReaderObject(std::function<QString(int16_t)> pathOf)
    : pathOf_(std::move(pathOf)), tags_(std::make_unique<Tags>()) {}

// Defined here because the header only declares Tags, and unique_ptr needs the whole type to
// delete it.
TagReaderObject::~TagReaderObject() = default;

int16_t TagReaderObject::ReadTags(int16_t Player) {
  const QString path = pathOf_ ? pathOf_(Player) : QString();
  // A fresh engine each time, so nothing of the previous file is left behind.
  tags_ = std::make_unique<Tags>();
  mask_ = path.isEmpty() ? 0 : tags_->LoadFromFile(path);
  // A negative result must not stay in the mask: -1 has all bits set and would pass for every kind
  // of tag.
  if (mask_ < 0) mask_ = 0;
  return int16_t(mask_);
}

QString TagReaderObject::GetTagField(int32_t Field) {
  // Keeps the table lookups below within 0..7.
  if (Field < 0 || Field > 7 || Field == 6) return {};
  // Per field number (0..7): the name or number in each kind.
  static const std::array<const char*, 8> id3v2 = {"TIT2", "TPE1", "TALB", "TYER", "", "TRCK", "", "TCON"};
  static const std::array<int, 8> mp4 = {22, 1, 0, 13, 8, 32, -1, 31};
  static const std::array<const char*, 8> flac = {"TITLE", "ARTIST", "ALBUM", "DATE", "COMMENT", "TRACKNUMBER", "",
                                                   "GENRE"};
  static const std::array<int, 8> ogg = {13, 1, 0, 5, 2, 14, -1, 7};
  static const std::array<const char*, 8> wma = {"Title", "Author", "WM/AlbumTitle", "WM/Year", "Description",
                                                  "WM/TrackNumber", "", "WM/Genre"};
  const auto f = size_t(Field);
  // The first kind present decides alone: with mask 3 (ID3v1 and ID3v2) the ID3v2 answer is
  // returned even when it is empty.
  if (mask_ & soundeditor::TagKindId3v2) return tags_->ID3V2_TextFrameGet(QString::fromLatin1(id3v2[f]));
  if (mask_ & soundeditor::TagKindId3v1) return tags_->ID3V1_FieldGet(Field);
  if (mask_ & soundeditor::TagKindApe) return tags_->APE_FieldGet(Field);
  if (mask_ & soundeditor::TagKindMp4) return mp4[f] < 0 ? QString() : tags_->MP4_FieldGet(mp4[f]);
  if (mask_ & soundeditor::TagKindFlac) return tags_->FLAC_FieldGet(QString::fromLatin1(flac[f]));
  if (mask_ & soundeditor::TagKindOggVorbis) return ogg[f] < 0 ? QString() : tags_->OGG_FieldGet(ogg[f]);
  if (mask_ & soundeditor::TagKindWma) return tags_->WMA_AttributeGet(QString::fromLatin1(wma[f]));
  return {};
}

int16_t TagReaderObject::GetFrameCount(const QString& FrameId) {
  // Without an ID3v2 tag the engine is not asked; a negative count from it reads as 0.
  return mask_ & soundeditor::TagKindId3v2 ? std::max<int16_t>(0, tags_->ID3V2_FrameCount(FrameId)) : 0;
}

int16_t TagReaderObject::GetWmaPictureCount() {
  return mask_ & soundeditor::TagKindWma ? std::max<int16_t>(0, tags_->WMA_PictureCount()) : 0;
}

int16_t TagReaderObject::GetMp4PictureCount() {
  return mask_ & soundeditor::TagKindMp4 ? std::max<int16_t>(0, tags_->MP4_PictureCount()) : 0;
}

int16_t TagReaderObject::GetFlacPictureCount() {
  return mask_ & soundeditor::TagKindFlac ? std::max<int16_t>(0, tags_->FLAC_PictureCount()) : 0;
}

}  // namespace player
