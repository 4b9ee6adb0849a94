/*
 * Turns a chosen output kind into what the window may offer and into the encoder settings of a
 * run, and works out the overall percentage and the open dialog's filter text. Nothing is
 * remembered between calls: formatRule and totalPercent return plain values, while setEncoder
 * writes into the catalogue it is handed and returns the bit depth that goes with it.
 */
#include "rip_convert/converter/FormatChoice.h"

#include <QStringList>

namespace converter {

// The cases only switch members off in a rule that starts with everything allowed, so WAV, AIFF,
// AU and an unknown kind leave with the defaults.
FormatRule formatRule(int kind) {
  FormatRule r;
  switch (kind) {
    case audio::KindMp3:
    case audio::KindOgg:
      r.showBits = false;
      break;
    case audio::KindWma:
      r.rate11025 = r.mono = r.bits8 = false;
      r.showBits = false;
      r.forceWmaChoices = true;
      break;
    case audio::KindAac:
      r.rate22050 = r.rate11025 = false;
      r.showChannels = r.showBits = false;
      break;
    default:
      break;
  }
  return r;
}

namespace {
// Encode modes of 8, 16 and 32 bits: WAV and AU count 0, 1, 3; AIFF 0, 2, 4.
int pcmMode(int bits, int mode16, int mode32) { return bits == 8 ? 0 : bits == 32 ? mode32 : mode16; }
}  // namespace

// Besides FormatKind, only the settings of the given kind are written. The PCM kinds keep the
// chosen depth and the compressed ones return 16: 32 bits with AIFF gives mode 4 and 32, with MP3
// it gives 16.
int setEncoder(audio::EncodeFormats& f, int kind, int rate, int bits, bool keepTags) {
  f.FormatKind = kind;
  switch (kind) {
    case audio::KindWav:
      f.WAV.EncodeMode = pcmMode(bits, 1, 3);
      return bits;
    case audio::KindMp3:
      f.MP3.EncodeMode = 0;
      f.MP3.Preset = audio::PresetStandard;
      return 16;
    case audio::KindWma:
      f.WMA.EncodeMode = 1;
      f.WMA.Bitrate = rate == 48000 || rate == 44100 ? 128000 : 32000;
      return 16;
    case audio::KindOgg:
      f.OGG.EncodeMode = 0;
      f.OGG.Quality = 5;
      return 16;
    case audio::KindAac:
      f.AAC.EncodeMode = 0;
      f.AAC.Quality = 100;
      if (keepTags) f.AAC.KeepTags = true;  // never cleared here: the output flag decides
      return 16;
    case audio::KindAiff:
      f.AIFF.EncodeMode = pcmMode(bits, 2, 4);
      return bits;
    case audio::KindAu:
      f.AU.EncodeMode = pcmMode(bits, 1, 3);
      return bits;
    default:
      return bits;
  }
}

int totalPercent(int index, int count) {
  if (count <= 0) return 0;
  // Widened before multiplying, because index * 100 would overflow an int above about 21 million.
  const long long scaled = (long long)index * 100;
  long long q = scaled / count;
  const long long twice = (scaled % count) * 2;
  // Doubling the remainder finds the half without fractions: 1 of 8 is 12.5 and stays 12, 3 of 8
  // is 37.5 and becomes 38.
  if (twice > count || (twice == count && q % 2 != 0)) ++q;
  return int(q);
}

QString addFileFilter() {
  static const char* const kEntries[][2] = {
      {"Supported sound formats (*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;*.m4a;*.mp4;*.flac;*.aac;*.ac3;"
       "*.wv;*.au;*.aif;*.w64;*.voc;*.sf;*.paf;*.pvf;*.caf;*.svx ;*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3;*.cda)",
       "*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv;*.au;*.aif;*.w64;"
       "*.voc;*.sf;*.paf;*.pvf;*.caf;*.svx;*.ape;*.mpc;*.spx;*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3;*.cda"},
      {"MP3 and MP2 sounds (*.mp3;*.mp2)", "*.mp3;*.mp2"},
      {"AAC and MP4 sounds (*.aac;*.mp4)", "*.aac;*.mp4"},
      {"WAV sounds (*.wav)", "*.wav"},
      {"OGG Vorbis sounds (*.ogg)", "*.ogg"},
      {"AIFF sounds (*.aiff)", "*.aiff"},
      {"Windows Media sounds (*.wma;*.wmv;*.asx;*.asf)", "*.wma;*.wmv;*.asx;*.asf"},
      {"AC3 sounds (*.ac3)", "*.ac3"},
      {"ALAC sounds (*.m4a)", "*.m4a"},
      {"FLAC sounds (*.flac)", "*.flac"},
      {"WavPack sounds (*.wv)", "*.wv"},
      {"MOD music (*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3)", "*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3"},
      {"CD tracks (*.cda)", "*.cda"},
  };
  QStringList parts;
  // Label and patterns alternate around the same separator, so no entry may contain a bar itself.
  for (const auto& e : kEntries) parts << QString::fromLatin1(e[0]) << QString::fromLatin1(e[1]);
  return parts.join('|');
}

}  // namespace converter
