#pragma once
// A disc's table of contents as the programs see it: its audio tracks numbered from 1 in disc
// order (data tracks left out), and every track's start for disc identification.
#include <QList>
#include <QString>
#include <cstdint>

namespace cd {

constexpr int kFramesPerSector = 588;  // 2352 bytes of 16-bit stereo at 44.1 kHz
constexpr int kSectorsPerSecond = 75;
constexpr int kLeadInSectors = 150;    // LBA = LSN + 150

struct AudioTrack {
  int discNumber = 0;     // the track's number on the disc
  int32_t startLsn = 0;
  int32_t sectors = 0;
  QString title;          // CD-Text, "" when none
  QString performer;
  double seconds() const { return double(sectors) / kSectorsPerSecond; }
};

struct Toc {
  QList<AudioTrack> audio;
  int firstTrack = 1;             // the disc's number of its first track
  QList<int32_t> trackStartsLba;  // every track, data ones included, in disc order
  int32_t leadOutLba = 0;
  QString albumTitle;             // CD-Text of the disc
  QString albumPerformer;
};

}  // namespace cd
