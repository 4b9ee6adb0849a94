#pragma once
// The converter's choices that need no window: the output formats of its list with their
// encoder kinds, what each kind enables and shows, the encoder settings a run starts with, the
// whole run's percentage and the open dialog's filter.
#include "components/audio/EncodeFormats.h"

#include <QString>
#include <array>

namespace converter {

struct FormatEntry {
  const char* text;
  int kind;
};

// The entries of the format list, in list order.
inline constexpr std::array<FormatEntry, 7> kFormats{{
    {"Microsoft WAV", audio::KindWav},
    {"MP3", audio::KindMp3},
    {"Windows Media Audio (WMA)", audio::KindWma},
    {"OGG Vorbis", audio::KindOgg},
    {"AAC/MP4", audio::KindAac},
    {"Apple/SGI AIFF", audio::KindAiff},
    {"Sun/NeXT AU", audio::KindAu},
}};

// What choosing a kind enables and shows. "44100", "Stereo", "16 bits" and "32 bits" are never
// disabled.
struct FormatRule {
  bool rate48000 = true, rate22050 = true, rate11025 = true, mono = true, bits8 = true;
  bool showFrequency = true, showChannels = true, showBits = true;
  // WMA takes neither 11025 Hz, mono nor 8 bits: a chosen 11025 moves to 44100, then Stereo and
  // 16 bits are chosen.
  bool forceWmaChoices = false;
};
FormatRule formatRule(int kind);

// Sets the catalogue for a run of `kind` at `rate` with the chosen `bits` (8, 16 or 32) and the
// "Keep existing tags" box; returns the bits to pass with the format.
int setEncoder(audio::EncodeFormats& formats, int kind, int rate, int bits, bool keepTags);

// The share of a run's files finished before file `index` (from 0) of `count`, in whole percent,
// halves to even. 0 for an empty run.
int totalPercent(int index, int count);

// The filter of "Add file...".
QString addFileFilter();

}  // namespace converter
