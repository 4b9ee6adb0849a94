#pragma once
// The one encoder catalogue of the suite: the output kinds every recorder, exporter, converter
// and ripper offers, each with its settings (which stay until changed) and its lists of modes,
// bit rates and codecs. settingsFor() turns the current choice into an EncodeSettings for
// encodeFile (Encoder.h).
//
// Kinds (EncodeFormatKind, shared by every program; there is no kind 5):
//   1 WAV   ".wav"  EncodeMode 0 8-bit unsigned, 1 16-bit, 2 24-bit, 3 32-bit, 4 32-bit float
//   2 MP3   ".mp3"  EncodeMode 1 constant bit rate CBRBitrate (bit/s); 0 = Preset (MP3 presets)
//   3 WMA   ".wma"  Bitrate (bit/s), Windows Media Audio 2 in ASF; EncodeMode picks a bit rate
//                   of the mode list, which FormatForMode gives for Bitrate
//   4 OGG   ".ogg"  Quality 0..10 (Vorbis)
//   6 AAC   ".m4a"  Quality (100 = normal: 64 kbit/s per channel, scaled in proportion,
//                   16..160 kbit/s per channel), or ExtraOptions "-b <kbit/s>" for the whole
//                   stream; AAC in an MP4 file so that tags can be kept
//   7 ACM   -       the WAV-container codecs, listed only: nothing chooses one, so it writes nothing
//   8 AIFF  ".aif"  9 AU ".au"  10 PAF ".paf"  11 8SVX ".svx"  12 WAV through libsndfile ".wav"
//   13 IRCAM ".sf"  14 VOC ".voc"  15 W64 ".w64"  16 PVF ".pvf"  17 CAF ".caf"
//   18 RAW (headerless) ".raw"  19 FLAC ".flac"
// Every kind has a list of encode modes (EncodeModesCount, EncodeModeName); for the PCM family
// (1, 8-19) the mode is the sample coding, listed in encodeModeTable order in EncodeFormats.cpp.
// ResampleMode 0 asks recordings to be written at ResampleFrequency and ResampleChannels; any
// other mode keeps what the recording is given.
#include "components/audio/Encoder.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace audio {

enum EncodeFormatKind : int {
  KindWav = 1,
  KindMp3 = 2,
  KindWma = 3,
  KindOgg = 4,
  KindAac = 6,
  KindAcm = 7,
  KindAiff = 8,
  KindAu = 9,
  KindPaf = 10,
  KindSvx = 11,
  KindWavAlt = 12,
  KindSf = 13,
  KindVoc = 14,
  KindW64 = 15,
  KindPvf = 16,
  KindCaf = 17,
  KindRaw = 18,
  KindFlac = 19,
};

// The encode modes of a kind: how many, and the name of one ("" outside the list).
int encodeModesCount(int kind);
QString encodeModeName(int kind, int index);

// The mode list of an encoder, for the members the programs call on it.
template <int Kind>
struct EncodeModeList {
  int EncodeModesCount() const { return encodeModesCount(Kind); }
  QString EncodeModeName(int index) const { return encodeModeName(Kind, index); }
};

// The LAME settings of the four MP3 presets (MP3PresetIndex), shared with the ripper.
enum MP3PresetIndex : int { PresetMedium = 0, PresetStandard = 1, PresetExtreme = 2, PresetInsane = 3 };
struct Mp3Preset {
  const char* name;
  int vbrQuality;  // LAME -V 0 (best) .. 9; -1 = constant bit rate
  int cbrKbps;     // with vbrQuality -1
};
// nullopt outside 0..3.
std::optional<Mp3Preset> mp3Preset(int index);

struct WavEncoder : EncodeModeList<KindWav> {
  int EncodeMode = 1;
};

struct Mp3Encoder : EncodeModeList<KindMp3> {
  int EncodeMode = 1;
  int CBRBitrate = 128000;
  int Preset = PresetStandard;
  // The MPEG version's legal bit rates at this sample rate, ascending, in bit/s; 0 entries for a
  // rate MPEG audio does not take.
  int BitratesCount(int rate) const;
  int BitrateItem(int rate, int index) const;  // 0 outside the list
};

// Modes: Windows Media Audio 2 at 48, 64, 96, 128, 160 and 192 kbit/s (stereo).
struct WmaEncoder : EncodeModeList<KindWma> {
  int EncodeMode = 3;
  int Bitrate = 128000;
  // The format id of a rate and channel count (1 or 2 channels, 8000-48000 Hz; 0 for others):
  // rate * 10 + channels. Kept in FormatValue; the session's own rate and channels are written.
  int FormatValue = 441002;
  int FormatFor(int rate, int channels, int flags) const;
  // The bit rate (bit/s) of `mode` at that rate and channel count: the list's stereo rate, half
  // of it for mono (never below the encoder's 24 kbit/s); 0 outside the list or the formats.
  int FormatForMode(int rate, int channels, int mode, int flags) const;
};

struct OggEncoder : EncodeModeList<KindOgg> {
  int EncodeMode = 0;
  int Quality = 5;
};

struct AacEncoder : EncodeModeList<KindAac> {
  int EncodeMode = 0;
  int Quality = 100;
  // Encoder options: "-b <kbit/s>" sets the bit rate of the stream; any other text is ignored
  // (nothing of it is run or passed on).
  QString ExtraOptions;
  bool KeepTags = false;  // kept for the programs that set it; conversions follow SetConversionOutput's flag
};

// The PCM-family kinds: the mode is the sample coding.
template <int Kind, int DefaultMode>
struct SampledEncoder : EncodeModeList<Kind> {
  int EncodeMode = DefaultMode;
};
using AiffEncoder = SampledEncoder<KindAiff, 2>;
using AuEncoder = SampledEncoder<KindAu, 1>;

// The codecs of the WAV container that FFmpeg encodes, with their formats, for the codec chooser.
struct AcmEncoder {
  // Builds the list (again); the other members call it on first use.
  void EnumerateCodecs();
  int CodecsCount();
  QString CodecName(int codec);     // "" outside the list
  int FormatsCount(int codec);      // 0 outside the list
  QString FormatName(int codec, int format);

  struct Codec {
    QString name;
    QStringList formats;
  };

private:
  std::vector<Codec> codecs_;
  bool listed_ = false;
};

// Headerless sample formats, in this order: 0 PCM 8-bit unsigned, 1 PCM 8-bit signed,
// 2 PCM 16-bit, 3 PCM 24-bit, 4 PCM 32-bit, 5 32-bit float, 6 mu-law, 7 A-law, 8 VOX ADPCM.
using RawEncoder = SampledEncoder<KindRaw, 2>;

class EncodeFormats {
public:
  int FormatKind = KindWav;
  WavEncoder WAV;
  Mp3Encoder MP3;
  WmaEncoder WMA;
  OggEncoder OGG;
  AacEncoder AAC;
  AcmEncoder ACM;
  AiffEncoder AIFF;
  AuEncoder AU;
  SampledEncoder<KindPaf, 1> PAF;
  SampledEncoder<KindSvx, 1> SVX;
  SampledEncoder<KindWavAlt, 1> WavAlt;
  SampledEncoder<KindSf, 0> SF;
  SampledEncoder<KindVoc, 1> VOC;
  SampledEncoder<KindW64, 1> W64;
  SampledEncoder<KindPvf, 1> PVF;
  SampledEncoder<KindCaf, 1> CAF;
  RawEncoder RAW;
  SampledEncoder<KindFlac, 1> FLAC;

  int ResampleMode = 0;
  int ResampleFrequency = 44100;
  int ResampleChannels = 2;

  // The file extension of a kind with its dot (".wav", ".mp3", ".wma", ".ogg", ".m4a", ".aif",
  // ".au", ...); "" for kinds that write no file of their own.
  static QString extension(int kind);
  // The encoder settings of the current kind at this rate and channel count; nullopt when the
  // kind or its mode writes nothing (ACM, unknown kinds, modes outside their lists).
  std::optional<EncodeSettings> settingsFor(int sampleRate, int channels) const;
};

}  // namespace audio
