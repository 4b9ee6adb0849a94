/*
 * Turns the container and codec names of a stream into the fixed format number and the texts shown
 * for it. The container decides first, and the codec is consulted where one container can hold
 * several formats. The description is chosen by that number, so the two agree, and it adds the
 * sub-format name for WAV files that are not plain PCM or float. Nothing is kept between calls
 * except constant lookup tables.
 */
#include "components/soundeditor/SoundFormatCode.h"

#include <QHash>

namespace soundeditor {
namespace {

bool isWavContainer(const QString& container) { return container == "wav" || container == "rf64"; }

// The names must match exactly. Any other codec in a WAV file, such as pcm_mulaw, makes
// soundFormatCode report 20 and not 1.
bool isPlainPcm(const QString& codec) {
  return codec == "pcm_u8" || codec == "pcm_s16le" || codec == "pcm_s24le" || codec == "pcm_s32le" ||
         codec == "pcm_f32le" || codec == "pcm_f64le";
}

int codeOfMp4(const QString& codec) {
  if (codec == "alac") return FormatAlac;
  return FormatMp4;
}

// FLAC inside Ogg shares the number of a bare FLAC file. A codec without a case here, such as
// opus, gives 30.
int codeOfOgg(const QString& codec) {
  if (codec == "vorbis") return FormatOgg;
  if (codec == "flac") return FormatFlac;
  if (codec == "speex") return FormatSpeex;
  return FormatOther;
}

// The codec outweighs the container: an "mp2" container holding mp3 data gives 0. An unknown or
// empty codec also counts as MP3.
int codeOfMpeg(const QString& codec) {
  if (codec == "mp2") return FormatMp2;
  if (codec == "mp1") return FormatMp1;
  return FormatMp3;
}

}  // namespace

int soundFormatCode(const audio::StreamInfo& info) {
  const QString& c = info.container;
  // This test comes before the MPEG one, so a WAV file that carries mp3 data is 20 and not 0.
  if (isWavContainer(c)) return isPlainPcm(info.codec) ? FormatWav : FormatWavOther;
  if (c == "mp3" || c == "mp2") return codeOfMpeg(info.codec);
  if (c == "ogg") return codeOfOgg(info.codec);
  if (c == "mov" || c == "mp4" || c == "m4a") return codeOfMp4(info.codec);
  if (c == "asf") return info.codec.startsWith("wma") ? FormatWma : FormatOther;
  // For these containers the codec makes no difference; a w64 file is 27 whether it holds PCM or
  // ADPCM.
  static const QHash<QString, int> byContainer{
      {"aiff", FormatAiff}, {"flac", FormatFlac}, {"aac", FormatAac},     {"ac3", FormatAc3},
      {"eac3", FormatAc3},  {"wv", FormatWavPack}, {"au", FormatAu},       {"voc", FormatVoc},
      {"w64", FormatW64},   {"caf", FormatCaf},   {"ape", FormatApe},     {"mpc", FormatMusePack},
      {"mpc8", FormatMusePack},
  };
  return byContainer.value(c, FormatOther);
}

QString formatDescription(const audio::StreamInfo& info) {
  switch (soundFormatCode(info)) {
    case FormatMp3: return QStringLiteral("MP3");
    case FormatWav: return QStringLiteral("WAV");
    case FormatMp2: return QStringLiteral("MP2");
    case FormatMp1: return QStringLiteral("MP1");
    case FormatOgg: return QStringLiteral("OGG Vorbis");
    case FormatWma: return QStringLiteral("Windows Media Audio");
    case FormatAiff: return QStringLiteral("AIFF");
    case FormatFlac: return QStringLiteral("FLAC");
    case FormatAac: return QStringLiteral("AAC");
    case FormatMp4: return QStringLiteral("MP4");
    case FormatAc3: return QStringLiteral("AC3");
    case FormatAlac: return QStringLiteral("ALAC");
    case FormatWavPack: return QStringLiteral("WavPack");
    // A WAV file with mp3 data reads "WAV MPEG Layer 3".
    case FormatWavOther: return QStringLiteral("WAV ") + wavSubFormat(info);
    case FormatAu: return QStringLiteral("AU");
    case FormatVoc: return QStringLiteral("VOC");
    case FormatW64: return QStringLiteral("W64");
    case FormatCaf: return QStringLiteral("CAF");
    case FormatApe: return QStringLiteral("Monkey's audio (APE)");
    case FormatMusePack: return QStringLiteral("MusePack");
    case FormatSpeex: return QStringLiteral("Speex");
    // Reached for FormatOther, where the raw names are all there is to show: opus in Ogg reads
    // "OGG opus".
    default: return info.container.toUpper() + " " + info.codec;
  }
}

QString wavSubFormat(const audio::StreamInfo& info) {
  // W64 is let through as well, although formatDescription says just "W64"; its sample format has
  // to be asked for here.
  if (!isWavContainer(info.container) && info.container != "w64") return {};
  static const QHash<QString, QString> names{
      {"pcm_u8", "PCM"},           {"pcm_s16le", "PCM"},        {"pcm_s24le", "PCM"},
      {"pcm_s32le", "PCM"},        {"pcm_f32le", "IEEE float"}, {"pcm_f64le", "IEEE float"},
      {"pcm_mulaw", "mu-law"},     {"pcm_alaw", "A-law"},       {"adpcm_ima_wav", "IMA ADPCM"},
      {"adpcm_ms", "MS ADPCM"},    {"gsm_ms", "GSM 6.10"},      {"adpcm_g726", "G.726 ADPCM"},
      {"adpcm_yamaha", "Yamaha ADPCM"}, {"mp3", "MPEG Layer 3"}, {"truespeech", "TrueSpeech"},
  };
  // A codec missing from the table is returned under its own name, so the text is empty only if
  // the codec name is.
  return names.value(info.codec, info.codec);
}

}  // namespace soundeditor
