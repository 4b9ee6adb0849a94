#pragma once
// The length an MP3 file plays when it holds less than its Xing/Info header announces (a file cut
// short in a copy or a download): the header's frame count would list the whole original.
#include <QString>
#include <cstdint>

namespace player {

// Sample frames the file holds, from the header's byte count, frame count and table of contents
// (for a constant bit rate, the share of bytes present); -1 when the file is whole, has no such
// header, or is no MPEG audio file.
int64_t truncatedMp3Frames(const QString& path);

}  // namespace player
