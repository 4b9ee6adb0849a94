#pragma once
// Lengths read from a file's first bytes, without opening the decoder (whose container probing
// costs ten times more than reading the title tag): a list of thousands of files fills in at
// the speed of its tags.
#include <QString>
#include <cstdint>
#include <optional>

namespace player {

struct HeaderLength {
  int64_t frames = 0;  // sample frames
  int sampleRate = 0;
};

// Exactly the frames and rate opening the decoder gives (with a cut MP3's frames as
// truncatedMp3Frames tells them), for the layouts where the header alone decides them: an MP3
// whose first frame is a Xing/Info frame with a frame count, and a FLAC file's stream
// information. nullopt for every other file, and for anything in doubt, which the decoder then
// opens: the two rules must agree to the frame, since a list shows the decoder's length too.
// The audio itself is not decoded: a file whose header reads well but of which no frame at all
// decodes keeps the header's length, where the decoder would refuse the file.
std::optional<HeaderLength> headerLength(const QString& path);
class ProbeFile;
std::optional<HeaderLength> headerLength(const ProbeFile& file);

// The length an MP3 file plays when it holds less than its Xing/Info header announces (a file cut
// short in a copy or a download): the header's frame count would list the whole original.
// Sample frames the file holds, from the header's byte count, frame count and table of contents
// (for a constant bit rate, the share of bytes present); -1 when the file is whole, has no such
// header, or is no MPEG audio file.
int64_t truncatedMp3Frames(const QString& path);

}  // namespace player
