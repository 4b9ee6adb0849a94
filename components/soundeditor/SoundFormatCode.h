#pragma once
// The SoundFormatCode table: the number SoundFormat reports for a loaded sound, and the texts of
// SoundInfo. The numbers are fixed (the tag editors pick their tag kinds by them):
//   0 MP3, 1 WAV (PCM or float), 2 MP2, 3 MP1, 4 OGG Vorbis, 5 WMA, 6-11 tracker music,
//   12 CD track, 13 AIFF, 14 FLAC, 15 AAC, 16 MP4, 17 AC3, 18 ALAC, 19 WavPack,
//   20 WAV of another sub-format (mu-law, A-law, ADPCM, GSM, ...), 21 AU, 22 PAF, 23 SVX,
//   24 NIST, 25 VOC, 26 IRCAM, 27 W64, 28 PVF, 29 CAF, 31 APE, 32 MusePack, 33 Speex,
//   30 = a sound we decode that has no entry of its own.
// What we decode reaches 0-5, 13-21, 25, 27, 29, 31-33 and 30; tracker music (6-11), CD tracks
// (12) and the libsndfile-only containers PAF, SVX, NIST, IRCAM and PVF (22-24, 26, 28) are not
// decoded, so those codes never come back.
#include "components/audio/Decoder.h"

#include <QString>

namespace soundeditor {

enum SoundFormatCode : int {
  FormatMp3 = 0, FormatWav = 1, FormatMp2 = 2, FormatMp1 = 3, FormatOgg = 4, FormatWma = 5,
  FormatAiff = 13, FormatFlac = 14, FormatAac = 15, FormatMp4 = 16, FormatAc3 = 17, FormatAlac = 18,
  FormatWavPack = 19, FormatWavOther = 20, FormatAu = 21, FormatVoc = 25, FormatW64 = 27, FormatCaf = 29,
  FormatOther = 30, FormatApe = 31, FormatMusePack = 32, FormatSpeex = 33,
};

int soundFormatCode(const audio::StreamInfo& info);
// "MP3", "WAV", "Windows Media Audio", ... (SoundInfo 0).
QString formatDescription(const audio::StreamInfo& info);
// The sample format inside a WAV file: "PCM", "IEEE float", "mu-law", "A-law", "IMA ADPCM", ...
// (SoundInfo 2); "" for other containers.
QString wavSubFormat(const audio::StreamInfo& info);

}  // namespace soundeditor
