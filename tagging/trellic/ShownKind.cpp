/*
 * Translates a kind's name into a K value and switches on it to reach the matching call of the
 * tags object. Text fields go through one table per kind, indexed by box, while pictures go
 * straight to the calls of the four kinds that have them. No state is kept between calls, and
 * result codes from the tags object are returned unchanged. A name without a match is handled in
 * two ways: field, save and remove calls return empty text or ErrNone, while picture operations
 * that return a code give ErrUnsupported.
 */
#include "tagging/trellic/ShownKind.h"

#include "components/soundeditor/SoundEditorErrors.h"

namespace trellic {

using soundeditor::Tags;

namespace {

enum class K { Id3v2, Id3v1, Ape, Wma, Mp4, Ogg, Flac, None };

// The match is exact and case-sensitive: "OGG Vorbis" gives Ogg, but "OGG" gives None.
K kindOf(const QString& name) {
  if (name == "ID3V2") return K::Id3v2;
  if (name == "ID3V1") return K::Id3v1;
  if (name == "APE") return K::Ape;
  if (name == "WMA") return K::Wma;
  if (name == "MP4") return K::Mp4;
  if (name == "OGG Vorbis") return K::Ogg;
  if (name == "FLAC") return K::Flac;
  return K::None;
}

// Field of each box per kind, in the rows' order: year, track, artist, title, album, genre,
// simple comment, copyright. Empty names and -1 mark a box the kind does not have.
const char* const kId3v2Frames[kBoxCount] = {"TYER", "TRCK", "TPE1", "TIT2", "TALB", "TCON", "", "TCOP"};
// The numbers are the tags object's own and differ by kind: BoxTitle is field 0 here, 22 for MP4
// and 13 for Ogg. Entries must follow the Box enum. If a box is added there, extend all seven
// tables, since C++ fills a missing number with 0, which is a real field, and a missing name with
// a null pointer.
const int kId3v1Fields[kBoxCount] = {3, 5, 1, 0, 2, 7, 4, -1};
const int kApeFields[kBoxCount] = {3, 5, 1, 0, 2, 7, 4, 9};
const char* const kWmaAttributes[kBoxCount] = {"WM/Year",  "WM/TrackNumber", "Author",      "Title",
                                               "WM/AlbumTitle", "WM/Genre", "Description", "Copyright"};
const int kMp4Fields[kBoxCount] = {13, 32, 1, 22, 0, 31, 8, 12};
const int kOggFields[kBoxCount] = {5, 14, 1, 13, 0, 7, 2, 4};
const char* const kFlacNames[kBoxCount] = {"DATE", "TRACKNUMBER", "ARTIST", "TITLE", "ALBUM", "GENRE", "COMMENT", "COPYRIGHT"};

// kBoxCount is one past the last box, so 0 to 7 pass and 8 is refused before it can index a table.
bool validBox(int box) { return box >= 0 && box < kBoxCount; }

}  // namespace

bool kindHasBox(const QString& kind, int box) {
  if (!validBox(box)) return false;
  switch (kindOf(kind)) {
    // Looks at the first character of the name. The entry for BoxComment is an empty string, not a
    // null pointer, so it can be dereferenced and yields false.
    case K::Id3v2: return *kId3v2Frames[box] != 0;
    case K::Id3v1: return kId3v1Fields[box] >= 0;
    case K::None: return false;
    // Covers APE, WMA, MP4, Ogg and FLAC, whose tables fill all eight boxes. A new kind with a gap
    // needs its own case.
    default: return true;
  }
}

QString readBox(Tags& tags, const QString& kind, int box) {
  // Also protects the table lookups below, because an invalid box or an unknown kind returns here.
  if (!kindHasBox(kind, box)) return {};
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_TextFrameGet(kId3v2Frames[box]);
    case K::Id3v1: return tags.ID3V1_FieldGet(kId3v1Fields[box]);
    case K::Ape: return tags.APE_FieldGet(kApeFields[box]);
    case K::Wma: {
      QString value = tags.WMA_AttributeGet(kWmaAttributes[box]);
      if (value.isEmpty() && box == BoxTrack) value = tags.WMA_AttributeGet("WM/Track");
      if (value.isEmpty() && box == BoxCopyright) value = tags.WMA_AttributeGet("WM/Copyright");
      return value;
    }
    case K::Mp4: return tags.MP4_FieldGet(kMp4Fields[box]);
    case K::Ogg: return tags.OGG_FieldGet(kOggFields[box]);
    case K::Flac: return tags.FLAC_FieldGet(kFlacNames[box]);
    case K::None: break;
  }
  return {};
}

int32_t writeBox(Tags& tags, const QString& kind, int box, const QString& text) {
  if (!kindHasBox(kind, box)) return soundeditor::ErrNone;  // nothing to write for this box
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_TextFrameSet(kId3v2Frames[box], text);
    case K::Id3v1: return tags.ID3V1_FieldSet(kId3v1Fields[box], text);
    case K::Ape: return tags.APE_FieldSet(kApeFields[box], text);
    // Writes under the table's name alone, so a track number that was read from "WM/Track" is
    // written to "WM/TrackNumber".
    case K::Wma: return tags.WMA_AttributeSet(kWmaAttributes[box], text);
    case K::Mp4: return tags.MP4_FieldSet(kMp4Fields[box], text);
    case K::Ogg: return tags.OGG_FieldSet(kOggFields[box], text);
    case K::Flac: return tags.FLAC_FieldSet(kFlacNames[box], text);
    case K::None: break;
  }
  return soundeditor::ErrNone;
}

// Separate from writeBox, so that several boxes can be set before one save. An unknown name also
// returns ErrNone, so that code alone does not prove that something was saved.
int32_t saveKind(Tags& tags, const QString& kind) {
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_SaveChanges(2, 1);
    case K::Id3v1: return tags.ID3V1_SaveChanges();
    case K::Ape: return tags.APE_SaveChanges();
    case K::Wma: return tags.WMA_SaveChanges();
    case K::Mp4: return tags.MP4_SaveChanges();
    case K::Ogg: return tags.OGG_SaveChanges();
    case K::Flac: return tags.FLAC_SaveChanges();
    case K::None: break;
  }
  return soundeditor::ErrNone;
}

// Acts on the tags object only; the window's flags and its list of kinds are left for the caller
// to update.
int32_t removeKind(Tags& tags, const QString& kind) {
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_RemoveTag();
    case K::Id3v1: return tags.ID3V1_RemoveTag();
    case K::Ape: return tags.APE_RemoveTag();
    case K::Wma: return tags.WMA_RemoveTag();
    case K::Mp4: return tags.MP4_RemoveTag();
    case K::Ogg: return tags.OGG_RemoveTag();
    case K::Flac: return tags.FLAC_RemoveTag();
    case K::None: break;
  }
  return soundeditor::ErrNone;
}

// Must name the same kinds as the switches below. A kind added here alone would show a count of 0
// and get ErrUnsupported from the other operations.
bool isPictureKind(const QString& kind) {
  const K k = kindOf(kind);
  return k == K::Id3v2 || k == K::Wma || k == K::Mp4 || k == K::Flac;
}

int16_t pictureCount(Tags& tags, const QString& kind) {
  switch (kindOf(kind)) {
    // ID3v2 stores each picture in an APIC frame, so counting those frames counts the pictures.
    case K::Id3v2: return tags.ID3V2_FrameCount("APIC");
    case K::Wma: return tags.WMA_PictureCount();
    case K::Mp4: return tags.MP4_PictureCount();
    case K::Flac: return tags.FLAC_PictureCount();
    default: return 0;
  }
}

QString pictureInfo(Tags& tags, const QString& kind, int16_t index, int32_t infoKind) {
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_PictureFrameInfo(index, infoKind);
    case K::Wma: return tags.WMA_PictureInfo(index, infoKind);
    case K::Mp4: return tags.MP4_PictureInfo(index);
    case K::Flac: return tags.FLAC_PictureInfo(index, infoKind);
    default: return {};
  }
}

// For a kind without pictures, such as "APE", `size` is left untouched, so check the returned code
// before using it.
int32_t pictureSize(Tags& tags, const QString& kind, int16_t index, int32_t& size) {
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_PictureFrameSize(index, size);
    case K::Wma: return tags.WMA_PictureSize(index, size);
    case K::Mp4: return tags.MP4_PictureSize(index, size);
    case K::Flac: return tags.FLAC_PictureSize(index, size);
    default: return soundeditor::ErrUnsupported;
  }
}

// The handle and all four sizes likewise keep their old values when the kind is unsupported.
int32_t pictureBitmap(Tags& tags, const QString& kind, int16_t index, int32_t& handle, int32_t& width, int32_t& height,
                      int32_t& boxWidth, int32_t& boxHeight) {
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_PictureFrameBitmap(index, handle, width, height, boxWidth, boxHeight);
    case K::Wma: return tags.WMA_PictureBitmap(index, handle, width, height, boxWidth, boxHeight);
    case K::Mp4: return tags.MP4_PictureBitmap(index, handle, width, height, boxWidth, boxHeight);
    case K::Flac: return tags.FLAC_PictureBitmap(index, handle, width, height, boxWidth, boxHeight);
    default: return soundeditor::ErrUnsupported;
  }
}

int32_t pictureExport(Tags& tags, const QString& kind, int16_t index, const QString& path, int32_t format) {
  // The same quality is passed for each kind and format, so callers choose only the format.
  constexpr int32_t kQuality = 100;
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_PictureFrameExport(index, path, format, kQuality);
    case K::Wma: return tags.WMA_PictureExport(index, path, format, kQuality);
    case K::Mp4: return tags.MP4_PictureExport(index, path, format, kQuality);
    case K::Flac: return tags.FLAC_PictureExport(index, path, format, kQuality);
    default: return soundeditor::ErrUnsupported;
  }
}

int32_t pictureAdd(Tags& tags, const QString& kind, const QString& path, const QString& description, int32_t type) {
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_PictureFrameAdd(path, description, type);
    case K::Wma: return tags.WMA_PictureAdd(path, description, type);
    // A success code here says nothing about the description and type, which are dropped.
    case K::Mp4: return tags.MP4_PictureAdd(path);
    case K::Flac: return tags.FLAC_PictureAdd(path, description, type);
    default: return soundeditor::ErrUnsupported;
  }
}

// A count or index obtained before a removal may no longer fit, so ask pictureCount again
// afterwards.
int32_t pictureRemove(Tags& tags, const QString& kind, int16_t index) {
  switch (kindOf(kind)) {
    case K::Id3v2: return tags.ID3V2_PictureFrameRemove(index);
    case K::Wma: return tags.WMA_PictureRemove(index);
    case K::Mp4: return tags.MP4_PictureRemove(index);
    case K::Flac: return tags.FLAC_PictureRemove(index);
    default: return soundeditor::ErrUnsupported;
  }
}

}  // namespace trellic
