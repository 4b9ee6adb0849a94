#pragma once
// The player control's tag reader: the tags of a player's current file, read through the sound
// editor's tags engine. ReadTags gives the `TagKind` mask (1 ID3v1, 2 ID3v2, 8 Ogg Vorbis, 0x10
// WMA, 0x20 MP4, 0x40 APE, 0x100 FLAC; 0 for no tags, no sound or an unreadable file); the other
// members answer about the tags read last.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace soundeditor {
class Tags;
}

namespace player {

class TagReaderObject {
public:
  explicit TagReaderObject(std::function<QString(int16_t)> pathOf);
  ~TagReaderObject();

  int16_t ReadTags(int16_t Player);
  // Fields by the ID3v1 numbers: 0 title, 1 artist, 2 album, 3 year, 4 comment, 5 track,
  // 7 genre; taken from the first kind present in the order ID3v2, ID3v1, APE, MP4, FLAC,
  // Ogg Vorbis, WMA. "" for other numbers or no tags.
  QString GetTagField(int32_t Field);
  // Frames of the ID3v2 tag with this identifier ("APIC" counts the pictures).
  int16_t GetFrameCount(const QString& FrameId);
  int16_t GetWmaPictureCount();
  int16_t GetMp4PictureCount();
  int16_t GetFlacPictureCount();

private:
  std::function<QString(int16_t)> pathOf_;
  std::unique_ptr<soundeditor::Tags> tags_;
  int32_t mask_ = 0;
};

}  // namespace player
