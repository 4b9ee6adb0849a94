#pragma once
// The one encoder catalogue of the suite: the output kinds every recorder, exporter, converter
// and ripper offers, each with its settings (which stay until changed) and its lists of modes,
// bit rates and codecs. settingsFor() turns the current choice into an EncodeSettings for
// encodeFile (Encoder.h).
//
// Kinds (EncodeFormatKind, shared by every program; there is no kind 5):
//   1 WAV   ".wav"  EncodeMode 0 8-bit unsigned, 1 16-bit, 2 24-bit, 3 32-bit, 4 32-bit float
//   2 MP3   ".mp3"  EncodeMode 1 constant bit rate CBRBitrate (bit/s); 0 = Preset (MP3 presets)
//   3 WMA   ".wma"  EncodeMode 1 with Bitrate (bit/s), Windows Media Audio 2 in ASF
//   4 OGG   ".ogg"  Quality 0..10 (Vorbis)
//   6 AAC   ".m4a"  Quality (100 = normal: 64 kbit/s per channel, scaled in proportion,
//                   16..160 kbit/s per channel), AAC in an MP4 file so that tags can be kept
//   7 ACM   -       the WAV-container codecs, listed only: nothing chooses one, so it writes nothing
//   8 AIFF  ".aif"  EncodeMode 0 8-bit, 2 16-bit, 3 24-bit, 4 32-bit, 5 32-bit float
//   9 AU    ".au"   EncodeMode 0 8-bit, 1 16-bit, 2 24-bit, 3 32-bit, 4 32-bit float
// The sound recorder adds its kinds (10-19) here.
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

struct WavEncoder {
  int EncodeMode = 1;
};

struct Mp3Encoder {
  int EncodeMode = 1;
  int CBRBitrate = 128000;
  int Preset = PresetStandard;
  // The MPEG version's legal bit rates at this sample rate, ascending, in bit/s; 0 entries for a
  // rate MPEG audio does not take.
  int BitratesCount(int rate) const;
  int BitrateItem(int rate, int index) const;  // 0 outside the list
};

struct WmaEncoder {
  int EncodeMode = 1;
  int Bitrate = 128000;
};

struct OggEncoder {
  int EncodeMode = 0;
  int Quality = 5;
};

struct AacEncoder {
  int EncodeMode = 0;
  int Quality = 100;
  bool KeepTags = false;  // conversions to AAC copy the tags also when this is set
};

struct AiffEncoder {
  int EncodeMode = 2;
};

struct AuEncoder {
  int EncodeMode = 1;
};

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
struct RawEncoder {
  int EncodeModesCount() const;
  QString EncodeModeName(int index) const;  // "" outside the list
};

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
  RawEncoder RAW;

  // The file extension of a kind with its dot (".wav", ".mp3", ".wma", ".ogg", ".m4a", ".aif",
  // ".au"); "" for kinds that write no file of their own.
  static QString extension(int kind);
  // The encoder settings of the current kind at this rate and channel count; nullopt when the
  // kind or its mode writes nothing (ACM, unknown kinds, modes outside their lists).
  std::optional<EncodeSettings> settingsFor(int sampleRate, int channels) const;
};

}  // namespace audio
