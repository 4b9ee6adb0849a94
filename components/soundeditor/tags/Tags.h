#pragma once
// The sound editor's tags object: reads and writes seven kinds of tags through TagLib, with the
// pictures of the four kinds that carry them.
//
// Source: LoadFromSound (the file of the sound loaded in the control) or LoadFromFile (any path)
// returns the `TagKind` mask (1 ID3v1, 2 ID3v2, 8 Ogg Vorbis, 0x10 WMA, 0x20 MP4, 0x40 APE,
// 0x100 FLAC; 0 none or unreadable) and makes that file the current source. Held changes of the
// previous source are dropped.
//
// Sets, picture adds and picture removals are held until the save of their kind; reads see them
// at once. RemoveTag writes at once (and drops that kind's held changes). Every operation returns
// 0 or a code of SoundEditorErrors.h, also kept in LastError, so a writer can stop at a failing call.
//
// Decisions:
// - A save or removal writes a copy in the same folder and renames it over the original (mode bits
//   kept). A read-only file, a full disk or a crash leave the original byte for byte; no tag
//   operation changes the audio. A file without write permission bits is refused even for root.
// - ID3V2_SaveChanges writes ID3v2.3 whatever the option, so "TYER" stays a frame; text that
//   Latin-1 cannot hold is written as UTF-16. The first argument must be 2; option 1 (tagging
//   programs) and 0 (the others) write the same tag. "TYER" reads and writes the year also when the
//   stored tag is v2.4 (TDRC). ID3 tags inside FLAC are edited only when present and are written
//   by TagLib as v2.4.
// - An empty text removes that field, frame or attribute; with EmptyText::Kept (Ogg fields, ID3v2
//   text frames, WMA attributes) it is stored as an empty value instead.
// - ID3v1 holds Latin-1: other characters are written as '?'. Its genre is set by name
//   (an unknown name stores none) and read as the name; year and track take the leading number.
// - MP4 track "n" or "n/total"; other text is refused. MP4 pictures are JPEG, PNG, BMP or GIF.
// - Picture adds read the file at once and store it byte for byte; an empty path, a missing file,
//   a file over 16 MiB or one that does not decode as an image is refused and the count stays.
// - Bitmap: the handle passed in is not freed here (its owner frees it, BitmapHandles.h); the new
//   handle belongs to the caller. The picture is scaled to the largest size of its shape that fits
//   the box (up or down); the box arguments come back as that drawn size.
// - Indexes outside 0..count-1, unknown field numbers and malformed frame ids give a code and
//   change nothing; an unknown number reads "".
#include "components/soundeditor/SoundEditorErrors.h"
#include "components/soundeditor/tags/TagFile.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace soundeditor {

enum TagKind : int32_t {
  TagKindNone = 0,
  TagKindId3v1 = 1,
  TagKindId3v2 = 2,
  TagKindOggVorbis = 8,
  TagKindWma = 0x10,
  TagKindMp4 = 0x20,
  TagKindApe = 0x40,
  TagKindFlac = 0x100,
};

// What ID3V2_CommentFrameInfo gives of a comment frame.
enum CommentInfoKind : int32_t { CommentInfoLanguage = 0, CommentInfoDescription = 1, CommentInfoText = 2 };

enum PictureInfoKind : int32_t { PictureInfoDescription = 1, PictureInfoType = 3, PictureInfoFormat = 4 };

enum PictureFileFormat : int32_t {
  PictureFileStored = -1,
  PictureFileBmp = 0,
  PictureFileJpeg = 1,
  PictureFilePng = 2,
  PictureFileGif = 3,
  PictureFileTiff = 4,
};

class Tags {
public:
  // `soundPath` gives the pathname of the sound loaded in the owning control ("" when none).
  explicit Tags(std::function<QString()> soundPath = {});
  ~Tags();
  Tags(const Tags&) = delete;
  Tags& operator=(const Tags&) = delete;

  int32_t LoadFromSound();
  int32_t LoadFromFile(const QString& path);
  int32_t LastError() const { return lastError_; }
  QString SourcePath() const { return path_; }

  QString ID3V1_FieldGet(int32_t field);
  int32_t ID3V1_FieldSet(int32_t field, const QString& text);
  int32_t ID3V1_SaveChanges();
  int32_t ID3V1_RemoveTag();
  // The held ID3v2 and ID3v1 changes in one save: a kill leaves the file with both or neither.
  int32_t ID3_SaveBoth();

  QString APE_FieldGet(int32_t field);
  int32_t APE_FieldSet(int32_t field, const QString& text);
  int32_t APE_SaveChanges();
  int32_t APE_RemoveTag();

  QString MP4_FieldGet(int32_t field);
  int32_t MP4_FieldSet(int32_t field, const QString& text);
  int32_t MP4_SaveChanges();
  int32_t MP4_RemoveTag();

  QString OGG_FieldGet(int32_t field);
  int32_t OGG_FieldSet(int32_t field, const QString& text);
  int32_t OGG_FieldSet(int32_t field, const QString& text, EmptyText empty);
  int32_t OGG_SaveChanges();
  int32_t OGG_RemoveTag();

  QString ID3V2_TextFrameGet(const QString& id);
  int32_t ID3V2_TextFrameSet(const QString& id, const QString& text);
  int32_t ID3V2_TextFrameSet(const QString& id, const QString& text, EmptyText empty);
  int16_t ID3V2_FrameCount(const QString& id);
  // Comment frames, counted with ID3V2_FrameCount("COMM"); changes are kept until the save.
  QString ID3V2_CommentFrameInfo(int16_t index, int32_t infoKind);
  int32_t ID3V2_CommentFrameAdd(const QString& language, const QString& description, const QString& text);
  int32_t ID3V2_CommentFrameModify(int16_t index, const QString& text);
  int32_t ID3V2_CommentFrameRemove(int16_t index);
  int32_t ID3V2_SaveChanges(int32_t version, int32_t option);
  int32_t ID3V2_RemoveTag();

  QString WMA_AttributeGet(const QString& name);
  int32_t WMA_AttributeSet(const QString& name, const QString& text);
  int32_t WMA_AttributeSet(const QString& name, const QString& text, EmptyText empty);
  int32_t WMA_SaveChanges();
  int32_t WMA_RemoveTag();

  QString FLAC_FieldGet(const QString& name);
  int32_t FLAC_FieldSet(const QString& name, const QString& text);
  int32_t FLAC_SaveChanges();
  int32_t FLAC_RemoveTag();

  // Pictures. ID3v2 counts its pictures with ID3V2_FrameCount("APIC").
  QString ID3V2_PictureFrameInfo(int16_t index, int32_t infoKind);
  int32_t ID3V2_PictureFrameSize(int16_t index, int32_t& size);
  int32_t ID3V2_PictureFrameBitmap(int16_t index, int32_t& handle, int32_t& width, int32_t& height,
                                   int32_t& boxWidth, int32_t& boxHeight);
  int32_t ID3V2_PictureFrameExport(int16_t index, const QString& path, int32_t format, int32_t quality);
  int32_t ID3V2_PictureFrameAdd(const QString& path, const QString& description, int32_t type);
  int32_t ID3V2_PictureFrameRemove(int16_t index);

  int16_t WMA_PictureCount();
  QString WMA_PictureInfo(int16_t index, int32_t infoKind);
  int32_t WMA_PictureSize(int16_t index, int32_t& size);
  int32_t WMA_PictureBitmap(int16_t index, int32_t& handle, int32_t& width, int32_t& height, int32_t& boxWidth,
                            int32_t& boxHeight);
  int32_t WMA_PictureExport(int16_t index, const QString& path, int32_t format, int32_t quality);
  int32_t WMA_PictureAdd(const QString& path, const QString& description, int32_t type);
  int32_t WMA_PictureRemove(int16_t index);

  int16_t MP4_PictureCount();
  QString MP4_PictureInfo(int16_t index);  // the image format
  int32_t MP4_PictureSize(int16_t index, int32_t& size);
  int32_t MP4_PictureBitmap(int16_t index, int32_t& handle, int32_t& width, int32_t& height, int32_t& boxWidth,
                            int32_t& boxHeight);
  int32_t MP4_PictureExport(int16_t index, const QString& path, int32_t format, int32_t quality);
  int32_t MP4_PictureAdd(const QString& path);
  int32_t MP4_PictureRemove(int16_t index);

  int16_t FLAC_PictureCount();
  QString FLAC_PictureInfo(int16_t index, int32_t infoKind);
  int32_t FLAC_PictureSize(int16_t index, int32_t& size);
  int32_t FLAC_PictureBitmap(int16_t index, int32_t& handle, int32_t& width, int32_t& height, int32_t& boxWidth,
                             int32_t& boxHeight);
  int32_t FLAC_PictureExport(int16_t index, const QString& path, int32_t format, int32_t quality);
  int32_t FLAC_PictureAdd(const QString& path, const QString& description, int32_t type);
  int32_t FLAC_PictureRemove(int16_t index);

private:
  using Change = std::function<int32_t(TagFile&)>;

  int32_t load(const QString& path, bool fromSound);
  int32_t done(int32_t result);
  QString text(int32_t result, const QString& value);
  TagFile* source(Kind k);
  // Applies the change to the view now and keeps it for the kind's next save.
  int32_t hold(Kind k, Change change);
  int32_t save(std::initializer_list<Kind> kinds);
  int32_t removeTag(Kind k);
  // Copies the source beside itself, runs `write` on the copy and renames it over the source.
  int32_t rewrite(const std::function<bool(TagFile&)>& write, qint64 growth);
  void reopen();

  QString numberedGet(Kind k, int32_t field);
  int32_t numberedSet(Kind k, int32_t field, const QString& text);
  int16_t count(Kind k);
  QString info(Kind k, int16_t index, int32_t infoKind);
  int32_t size(Kind k, int16_t index, int32_t& size);
  int32_t bitmap(Kind k, int16_t index, int32_t& handle, int32_t& width, int32_t& height, int32_t& boxWidth,
                 int32_t& boxHeight);
  int32_t exportTo(Kind k, int16_t index, const QString& path, int32_t format, int32_t quality);
  int32_t add(Kind k, const QString& path, const QString& description, int32_t type);
  int32_t remove(Kind k, int16_t index);

  std::function<QString()> soundPath_;
  QString path_;
  std::unique_ptr<TagFile> view_;
  std::array<std::vector<Change>, 7> held_;
  std::array<qint64, 7> heldBytes_{};
  int32_t lastError_ = ErrNone;
};

}  // namespace soundeditor
