/*
 * Turns choices made as list positions into encoder settings. A format position becomes a kind
 * through OutputFormatKind, EncodeModesOf gives that kind's mode list, default and extension, and
 * ApplyEncoderSettings writes the mode position into the kind's own section of the catalogue. The
 * MP3 and Ogg tables must keep the same order as the captions in EncodeModesOf.
 */
#include "recorders/session/OutputFormats.h"

#include <algorithm>

namespace recorders {

namespace {
// Position 10 holds 14 and position 11 holds 13, so a kind cannot be computed from its position
// and has to be looked up.
constexpr int kKinds[] = {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 14, 13, 15, 16, 17, 18, 19};
constexpr int kMp3Bitrates[] = {64000, 128000, 192000, 320000};
constexpr int kOggQualities[] = {2, 4, 6, 10};
}  // namespace

int OutputFormatKind(int position) {
  return position >= 0 && position < int(std::size(kKinds)) ? kKinds[position] : 0;
}

EncodeModeChoice EncodeModesOf(int kind) {
  EncodeModeChoice c;
  if (kind == 0) return c;
  if (kind == audio::KindMp3) {
    c.names = {"Medium - 64kbps", "Standard - 128kbps", "Extreme -192kbps", "Insane - 320kbps"};
  } else if (kind == audio::KindOgg) {
    c.names = {"Quailty = 2 medium", "Quailty = 4 standard", "Quailty = 6 extreme", "Quailty = 10 best"};
  } else {
    for (int i = 0; i < audio::encodeModesCount(kind); ++i) c.names << audio::encodeModeName(kind, i);
  }
  switch (kind) {
    case audio::KindWma: c.defaultPosition = 3; break;
    case audio::KindAiff: c.defaultPosition = 2; break;
    case audio::KindWav: case audio::KindMp3: case audio::KindOgg: case audio::KindAu: case audio::KindFlac:
      c.defaultPosition = 1;
      break;
    default: c.defaultPosition = -1; break;  // AAC and kinds 10-18
  }
  // A list of two entries pulls a default of 3 back to 1; an empty list gives 0 - 1 = -1, which is
  // none, and a default of -1 stays as it is.
  c.defaultPosition = std::min(c.defaultPosition, int(c.names.size()) - 1);
  c.extension = audio::EncodeFormats::extension(kind);
  return c;
}

void ApplyEncoderSettings(audio::EncodeFormats& f, int kind, int position) {
  f.FormatKind = kind;
  switch (kind) {
    case audio::KindMp3:
      f.MP3.EncodeMode = 1;
      // Position 3 writes 320000; a position outside the table leaves the bitrate already in the
      // catalogue.
      if (position >= 0 && position < int(std::size(kMp3Bitrates))) f.MP3.CBRBitrate = kMp3Bitrates[position];
      break;
    case audio::KindWma:
      f.WMA.EncodeMode = position;
      f.WMA.FormatValue = f.WMA.FormatFor(44100, 2, 0);
      f.WMA.Bitrate = f.WMA.FormatForMode(44100, 2, position, 0);
      break;
    case audio::KindOgg:
      if (position >= 0 && position < int(std::size(kOggQualities))) f.OGG.Quality = kOggQualities[position];
      break;
    case audio::KindAac:
      f.AAC.EncodeMode = position;
      f.AAC.Quality = 100;
      f.AAC.ExtraOptions = "-b 96";
      break;
    case audio::KindWav: f.WAV.EncodeMode = position; break;
    case audio::KindAiff: f.AIFF.EncodeMode = position; break;
    case audio::KindAu: f.AU.EncodeMode = position; break;
    case audio::KindPaf: f.PAF.EncodeMode = position; break;
    case audio::KindSvx: f.SVX.EncodeMode = position; break;
    case audio::KindWavAlt: f.WavAlt.EncodeMode = position; break;
    case audio::KindSf: f.SF.EncodeMode = position; break;
    case audio::KindVoc: f.VOC.EncodeMode = position; break;
    case audio::KindW64: f.W64.EncodeMode = position; break;
    case audio::KindPvf: f.PVF.EncodeMode = position; break;
    case audio::KindCaf: f.CAF.EncodeMode = position; break;
    case audio::KindRaw: f.RAW.EncodeMode = position; break;
    case audio::KindFlac: f.FLAC.EncodeMode = position; break;
    // An unlisted kind still ends up in FormatKind, but no encoder section changes.
    default: break;
  }
}

}  // namespace recorders
