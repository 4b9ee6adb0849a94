/*
 * Answers the tag editor's questions about a sound format code from constant tables, and builds
 * its picture, counter and dialog filter texts without keeping any state that changes. The text,
 * the listing flag and the add items of a code sit in one table row, and three of the functions
 * find that row by the same linear search. A code without a row comes out as an empty text, false
 * or nullopt. Kinds are single bits, so one number can hold several of them.
 */
#include "tagging/trellic/TagEditorTables.h"

#include <cmath>

namespace trellic {

const std::array<KindName, 7>& listingOrder() {
  static const std::array<KindName, 7> order = {{{2, "ID3V2"},
                                                 {1, "ID3V1"},
                                                 {0x40, "APE"},
                                                 {0x20, "MP4"},
                                                 {0x100, "FLAC"},
                                                 {8, "OGG Vorbis"},
                                                 {0x10, "WMA"}}};
  return order;
}

// The comparison is exact and case-sensitive, so "ogg vorbis" gives 0. No listed kind has the
// value 0, which leaves it free to mean no kind.
int32_t kindBit(const QString& name) {
  for (const KindName& k : listingOrder())
    if (name == QLatin1String(k.name)) return k.bit;
  return 0;
}

namespace {

struct FormatRow {
  int code;
  const char* text;
  bool listed;
  int32_t addItems;  // -1: the items stay as they are
};

constexpr int32_t kId3Items = 2 | 1;

// Codes 5 and 20 carry a null text because fileTypeText answers them before it looks here. Listing
// and add items are independent: WavPack (19) lists its kinds yet holds -1.
const FormatRow kFormats[] = {
    {0, "MP3", true, kId3Items},       {1, "WAV", false, -1},         {2, "MP2", true, kId3Items},
    {3, "MP1", true, kId3Items},       {4, "OGG Vorbis", true, 8},    {5, nullptr, true, 0x10},
    {6, "MOD music", false, -1},       {7, "MTM MOD music", false, -1}, {8, "S3M MOD music", false, -1},
    {9, "XM MOD music", false, -1},    {10, "IT MOD music", false, -1}, {11, "MO3 MOD music", false, -1},
    {12, "CD track", false, -1},       {13, "AIFF", false, -1},       {14, "FLAC", true, 0x100},
    {15, "AAC", true, -1},             {16, "MP4", true, 0x20},       {17, "AC3", true, -1},
    {18, "ALAC", true, -1},            {19, "WavPack", true, -1},     {20, nullptr, false, -1},
    {21, "AU", false, -1},             {22, "PAF", false, -1},        {23, "SVX", false, -1},
    {24, "NIST", false, -1},           {25, "VOC", false, -1},        {26, "IRCAM", false, -1},
    {27, "W64", false, -1},            {28, "PVF", false, -1},        {29, "CAF", false, -1},
    {31, "Monkey's audio (APE)", true, 0x40}, {32, "MusePack", true, -1}, {33, "Speex", false, -1},
};

const FormatRow* formatRow(int code) {
  for (const FormatRow& row : kFormats)
    if (row.code == code) return &row;
  return nullptr;  // 30 and unknown codes: no text, nothing listed
}

}  // namespace

QString fileTypeText(int code, const QString& description, const QString& wavSubFormat) {
  if (code == 5) return description;
  if (code == 20) return "WAV " + wavSubFormat;
  const FormatRow* row = formatRow(code);
  return row ? QString::fromUtf8(row->text) : QString();
}

bool kindsListed(int code) {
  const FormatRow* row = formatRow(code);
  return row && row->listed;
}

std::optional<int32_t> addItemsShown(int code) {
  const FormatRow* row = formatRow(code);
  // A code without a row and a row holding -1 give the same answer, so a caller cannot tell them
  // apart.
  if (!row || row->addItems < 0) return std::nullopt;
  return row->addItems;
}

int64_t kilobytes(int64_t bytes) {
  const int64_t whole = bytes / 1024, rest = bytes % 1024;
  // An exact half goes up only from an odd whole: 1536 is 1 rest 512 and gives 2, while 2560 is 2
  // rest 512 and stays 2.
  if (rest > 512 || (rest == 512 && whole % 2 == 1)) return whole + 1;
  return whole;
}

QString pictureText(bool mp4, const QString& type, const QString& description, const QString& format, int width,
                    int height, int64_t bytes) {
  const QString sizes = QString("%1 - %2x%3 - %4 KB").arg(format).arg(width).arg(height).arg(kilobytes(bytes));
  return mp4 ? sizes : type + ": " + description + "\r\n" + sizes;
}

// An index of -1 with a count of 0 gives "0/0", the text for an empty list.
QString counterText(int index, int count) { return QString("%1/%2").arg(index + 1).arg(count); }

QString soundFilter() {
  // Labels and patterns alternate, separated by bars, so each entry takes two fields.
  return "Supported sound formats (*.mp3;*.mp2;*.ogg;*.wma;*.mp4;*.flac)|*.mp3;*.mp2;*.wav;*.ogg;*.wma;*.mp4;*.flac|"
         "MP3 and MP2 sounds (*.mp3;*.mp2)|*.mp3;*.mp2|"
         "AAC and MP4 sounds (*.aac;*.mp4)|*.aac;*.mp4|"
         "OGG Vorbis sounds (*.ogg)|*.ogg|"
         "Windows Media sounds (*.wma)|*.wma|"
         "FLAC sounds (*.flac)|*.flac|";
}

QString graphicsFilter() {
  return "Supported graphic formats (*.bmp;*.gif;*.jpg;*.png;*.tif)|*.bmp;*.gif;*.jpg;*.png;*.tif;*.tiff|"
         "All files (*.*)|*.*";
}

QString extractFilter() {
  return "Keep current format (*.*)|*.*|"
         "Windows Bitmap (*.bmp)|*.bmp|"
         "JPEG (*.jpg)|*.jpg|"
         "PNG (*.png)|*.png|"
         "GIF (*.gif)|*.gif|"
         "TIFF (*.tif; *.tiff)|*.tif; *.tiff|";
}

}  // namespace trellic
