#pragma once
// The tag editor's fixed tables and texts, free of any window: what each sound format shows and
// offers, the order and names of the tag kinds, the picture texts and the dialog filters.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace trellic {

// A tag kind as the editor names it (also the text it compares, exactly).
struct KindName {
  int32_t bit;       // `TagKind`
  const char* name;  // "ID3V2", "ID3V1", "APE", "MP4", "FLAC", "OGG Vorbis", "WMA"
};
// The kinds in the order they are listed.
const std::array<KindName, 7>& listingOrder();
// The bit of a kind's name; 0 for any other text.
int32_t kindBit(const QString& name);

// TextFileType for a `SoundFormatCode`; codes 5 and 20 take the control's texts.
QString fileTypeText(int code, const QString& description, const QString& wavSubFormat);
// Whether a sound of that code has its tag kinds listed.
bool kindsListed(int code);
// The add-tag items (`TagKind` bits) the code shows; none means the items stay as they are.
std::optional<int32_t> addItemsShown(int code);

// Byte size in kilobytes: bytes / 1024 rounded to the nearest whole number, halves to even.
int64_t kilobytes(int64_t bytes);
// LabelPictureTypeAndDesc: "type: desc" CR LF "format - WxH - N KB"; MP4 only the second part.
QString pictureText(bool mp4, const QString& type, const QString& description, const QString& format, int width,
                    int height, int64_t bytes);
// "i/n" of a counter (index from 0).
QString counterText(int index, int count);

// The dialog filters, as the control's dialogs take them.
QString soundFilter();
QString graphicsFilter();
QString extractFilter();

}  // namespace trellic
