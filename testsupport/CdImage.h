#pragma once
// BIN/CUE disc images made in the test: raw CD-DA (44.1 kHz 16-bit stereo, little-endian) from
// generated tones and noise, and a .cue with CD-Text TITLE/PERFORMER lines.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace suite::test {

struct CdImageTrack {
  std::vector<int16_t> pcm;  // interleaved stereo, a whole number of sectors (588 frames each)
  QString title, performer;
  bool data = false;         // a MODE1/2352 data track (its bytes are not audio)
};

struct CdImage {
  QString cue, bin;
  QString title = "Test Album", performer = "Test Artist";
  std::vector<CdImageTrack> tracks;
  int32_t sectors(size_t i) const { return int32_t(tracks[i].pcm.size() / (588 * 2)); }
};

// A track of `seconds` (rounded down to whole sectors): a tone of `hz`, or white noise when hz is 0.
CdImageTrack cdTrack(double seconds, double hz, const QString& title = {}, const QString& performer = {},
                     uint32_t seed = 1);
// The standard test disc: `count` tracks of 1 to 2 s, odd ones tones, even ones noise, titled
// "Title N" by "Performer N".
std::vector<CdImageTrack> cdTestTracks(int count = 10, double seconds = 1.0);
// Writes <folder>/<name>.bin and .cue; fills image.cue and image.bin.
bool writeCdImage(const QString& folder, const QString& name, CdImage& image);

}  // namespace suite::test
