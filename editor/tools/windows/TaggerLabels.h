#pragma once
// The stream-information lines of the tagger window, from the MPEG header record.
#include "editor/tools/mdlID3.h"

#include <QString>

namespace quorvel::tagger {

struct StreamLabels {
  QString MPEG, Len, kBit, Freq, Copy, Orig, CRC, Emphasis, v1Vers, v2Vers;
};

// "Length: 4:10" for 250 seconds.
QString LengthText(int32_t seconds);
// The lines for a record that ReadMpegInfo filled (opened says whether the file could be read at
// all; a file that could not gives empty lines).
StreamLabels StreamLabelsFor(const mdlID3::MpegInfo& info, bool opened);

}  // namespace quorvel::tagger
