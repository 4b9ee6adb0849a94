/*
 * Turns the user's choice of output format into an EncodeSettings record, and supplies the lists
 * of modes, bit rates and format names to choose from. The PCM-family kinds share one table, so
 * the mode names, the mode counts and the resulting settings all come from the same rows; MP3,
 * WMA, Ogg and AAC have their own lists and arithmetic. Choices travel as plain list indexes,
 * which makes the order of the tables part of the contract. EncodeFormats::settingsFor is where a
 * choice becomes settings, and it returns nullopt when the mode is outside its list. The ACM codec
 * list is built on first use and then kept.
 */
#include "components/audio/EncodeFormats.h"

#include "components/audio/Codecs.h"

#include <algorithm>

namespace audio {
namespace {

// MP3.Preset is an index into this table, so inserting a row in the middle changes what an
// existing index selects. A row sets either a VBR quality with rate 0, or quality -1 with a
// constant rate in kbit/s.
constexpr Mp3Preset kMp3Presets[] = {
    {"Medium", 4, 0},      // LAME -V 4, about 165 kbit/s
    {"Standard", 2, 0},    // LAME -V 2, about 190 kbit/s
    {"Extreme", 0, 0},     // LAME -V 0, about 245 kbit/s
    {"Insane", -1, 320},   // constant 320 kbit/s
};

// Sample codings of the PCM-family modes: bits (-1 = float) and coding.
struct PcmMode {
  const char* name;
  int bits;
  SampleCoding coding;
};
constexpr PcmMode kU8{"PCM 8 bit unsigned", 8, SampleCoding::Unsigned8};
constexpr PcmMode kS8{"PCM 8 bit signed", 8, SampleCoding::Signed8};
constexpr PcmMode k16{"PCM 16 bit", 16, SampleCoding::Linear};
constexpr PcmMode k24{"PCM 24 bit", 24, SampleCoding::Linear};
constexpr PcmMode k32{"PCM 32 bit", 32, SampleCoding::Linear};
constexpr PcmMode kFloat{"32 bit float", -1, SampleCoding::Linear};
constexpr PcmMode kULaw{"u-Law", 16, SampleCoding::ULaw};
constexpr PcmMode kALaw{"A-Law", 16, SampleCoding::ALaw};
constexpr PcmMode kIma{"IMA ADPCM", 16, SampleCoding::ImaAdpcm};
constexpr PcmMode kMs{"Microsoft ADPCM", 16, SampleCoding::MsAdpcm};
constexpr PcmMode kVox{"VOX ADPCM", 16, SampleCoding::Linear};  // its own kind (FileKind::Vox)

struct PcmKind {
  int kind;
  FileKind file;
  // EncodeMode is the position in this vector, so new modes belong at the end.
  std::vector<PcmMode> modes;
};

// Built once and never changed, so the pointers that pcmKind() hands out stay valid. KindWav and
// KindWavAlt both write FileKind::Wav and differ just in the modes offered. The KindRaw row
// follows the order of RawFormat in Decoder.h, from 0 for unsigned 8 bit to 8 for VOX.
const std::vector<PcmKind>& pcmKinds() {
  static const std::vector<PcmKind> kinds{
      {KindWav, FileKind::Wav, {kU8, k16, k24, k32, kFloat}},
      {KindAiff, FileKind::Aiff, {kS8, kU8, k16, k24, k32, kFloat}},
      {KindAu, FileKind::Au, {kS8, k16, k24, k32, kFloat, kULaw, kALaw}},
      {KindPaf, FileKind::Paf, {kS8, k16, k24}},
      {KindSvx, FileKind::Svx, {kS8, k16}},
      {KindWavAlt, FileKind::Wav, {kU8, k16, k24, k32, kFloat, kULaw, kALaw, kIma, kMs}},
      {KindSf, FileKind::Ircam, {k16, k32, kFloat, kULaw, kALaw}},
      {KindVoc, FileKind::Voc, {kU8, k16, kULaw, kALaw}},
      {KindW64, FileKind::W64, {kU8, k16, k24, k32, kFloat, kULaw, kALaw, kIma, kMs}},
      {KindPvf, FileKind::Pvf, {kS8, k16, k32}},
      {KindCaf, FileKind::Caf, {kS8, k16, k24, k32, kFloat, kULaw, kALaw}},
      {KindRaw, FileKind::Raw, {kU8, kS8, k16, k24, k32, kFloat, kULaw, kALaw, kVox}},
      {KindFlac, FileKind::Flac, {{"8 bit", 8, SampleCoding::Signed8}, {"16 bit", 16, SampleCoding::Linear},
                                  {"24 bit", 24, SampleCoding::Linear}}},
  };
  return kinds;
}

// A null result also tells callers that the kind is not PCM-family, and encodeModesCount() and
// encodeModeName() then turn to otherModes().
const PcmKind* pcmKind(int kind) {
  for (const PcmKind& k : pcmKinds())
    if (k.kind == kind) return &k;
  return nullptr;
}

// Total kbit/s for stereo, indexed by WMA mode. The mode names and FormatForMode() both read this
// array, which keeps them in step.
constexpr int kWmaKbps[] = {48, 64, 96, 128, 160, 192};

QStringList otherModes(int kind) {
  switch (kind) {
    case KindMp3: return {QStringLiteral("Preset (variable bit rate)"), QStringLiteral("Constant bit rate")};
    case KindWma: {
      QStringList names;
      for (int kbps : kWmaKbps) names << QStringLiteral("Windows Media Audio 2, %1 kbps").arg(kbps);
      return names;
    }
    case KindOgg: return {QStringLiteral("Vorbis, variable bit rate by quality")};
    case KindAac: return {QStringLiteral("AAC Low Complexity")};
    default: return {};
  }
}

// Leaves the coding, rate, channels and bit rate at their defaults; the callers fill in what
// applies.
EncodeSettings sampled(FileKind kind, int bits, bool isFloat) {
  EncodeSettings s;
  s.kind = kind;
  s.bits = bits;
  s.floatSamples = isFloat;
  return s;
}

QString formatName(int rate, int bits, int channels) {
  return QStringLiteral("%1.%2 kHz, %3 Bit, %4")
      .arg(rate / 1000)
      .arg(rate % 1000, 3, 10, QLatin1Char('0'))
      .arg(bits)
      .arg(channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
}

// Channels vary fastest, then widths, then rates. With rates 8000, 11025, ..., widths 8 and 16 and
// two channels, index 5 is 11025 Hz, 8 bit, stereo (1 * 4 + 0 * 2 + 1).
QStringList formatsOf(const std::vector<int>& rates, const std::vector<int>& widths, int maxChannels) {
  QStringList out;
  for (int rate : rates)
    for (int bits : widths)
      for (int ch = 1; ch <= maxChannels; ++ch) out << formatName(rate, bits, ch);
  return out;
}

// The settings of a PCM-family kind's mode; nullopt outside its list.
std::optional<EncodeSettings> pcmSettings(int kind, int mode) {
  const PcmKind* k = pcmKind(kind);
  if (!k || mode < 0 || mode >= int(k->modes.size())) return std::nullopt;
  const PcmMode& m = k->modes[size_t(mode)];
  // VOX is listed among the raw modes but is a file kind of its own, so it leaves here before the
  // general path would label it Raw. The test compares pointers, which works because the table row
  // is a copy of kVox and carries the same name pointer.
  if (kind == KindRaw && m.name == kVox.name) return sampled(FileKind::Vox, 16, false);
  // A negative width marks float: -1 becomes 32 bits with floatSamples set.
  EncodeSettings s = sampled(k->file, m.bits < 0 ? 32 : m.bits, m.bits < 0);
  s.coding = m.coding;
  return s;
}

// "-b 96" in the AAC options: 96 kbit/s. 0 when the text sets no bit rate.
int optionBitRate(const QString& options) {
  const QStringList words = options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Stopping one word early keeps words[i + 1] in range when "-b" comes last. A value that is not
  // a whole number from 8 to 1024, such as "96k", is passed over and the search goes on.
  for (qsizetype i = 0; i + 1 < words.size(); ++i)
    if (words[i] == QLatin1String("-b")) {
      bool ok = false;
      const int kbps = words[i + 1].toInt(&ok);
      if (ok && kbps >= 8 && kbps <= 1024) return kbps;
    }
  return 0;
}

}  // namespace

std::optional<Mp3Preset> mp3Preset(int index) {
  if (index < 0 || index >= int(std::size(kMp3Presets))) return std::nullopt;
  return kMp3Presets[index];
}

int Mp3Encoder::BitratesCount(int rate) const { return int(mpegBitRates(FileKind::Mp3, rate).size()); }

// The list is in kbit/s and the result in bits per second, so 128 is returned as 128000;
// settingsFor() divides by 1000 again. An index outside the list gives 0.
int Mp3Encoder::BitrateItem(int rate, int index) const {
  const std::vector<int> list = mpegBitRates(FileKind::Mp3, rate);
  return index >= 0 && index < int(list.size()) ? list[size_t(index)] * 1000 : 0;
}

void AcmEncoder::EnumerateCodecs() {
  struct Candidate {
    const char* encoder;
    const char* name;
    std::vector<int> rates, widths;
    int maxChannels;
  };
  const std::vector<int> common{8000, 11025, 16000, 22050, 32000, 44100, 48000};
  const std::vector<Candidate> candidates{
      {"pcm_s16le", "PCM", common, {8, 16}, 2},
      {"pcm_mulaw", "CCITT u-Law", common, {8}, 2},
      {"pcm_alaw", "CCITT A-Law", common, {8}, 2},
      {"adpcm_ima_wav", "IMA ADPCM", common, {4}, 2},
      {"adpcm_ms", "Microsoft ADPCM", common, {4}, 2},
      {"libgsm_ms", "GSM 6.10", {8000}, {0}, 1},
  };
  // Clearing first lets a repeated call rebuild the list without duplicates.
  codecs_.clear();
  const Codecs* av = codecs(Codecs::Codec);
  // Encoders that the loaded codec library lacks are left out, so a codec's index depends on the
  // installation and is not a fixed identifier.
  for (const Candidate& c : candidates)
    if (av && av->avcodec_find_encoder_by_name(c.encoder))
      codecs_.push_back(Codec{QString::fromLatin1(c.name), formatsOf(c.rates, c.widths, c.maxChannels)});
  // Set even when nothing was found, so CodecsCount() does not search again after an empty result.
  listed_ = true;
}

int AcmEncoder::CodecsCount() {
  if (!listed_) EnumerateCodecs();
  return int(codecs_.size());
}

QString AcmEncoder::CodecName(int codec) {
  // The call to CodecsCount() fills the list on first use, so it has to run before codecs_ is
  // indexed.
  return codec >= 0 && codec < CodecsCount() ? codecs_[size_t(codec)].name : QString();
}

int AcmEncoder::FormatsCount(int codec) {
  return codec >= 0 && codec < CodecsCount() ? int(codecs_[size_t(codec)].formats.size()) : 0;
}

QString AcmEncoder::FormatName(int codec, int format) {
  // FormatsCount() returns 0 for a bad codec index, so this one test covers both indexes and also
  // makes sure the list is filled.
  if (format < 0 || format >= FormatsCount(codec)) return {};
  return codecs_[size_t(codec)].formats[format];
}

int encodeModesCount(int kind) {
  const PcmKind* k = pcmKind(kind);
  return k ? int(k->modes.size()) : int(otherModes(kind).size());
}

QString encodeModeName(int kind, int index) {
  if (index < 0 || index >= encodeModesCount(kind)) return {};
  const PcmKind* k = pcmKind(kind);
  return k ? QString::fromLatin1(k->modes[size_t(index)].name) : otherModes(kind)[index];
}

// Packs rate and channels into one nonzero number, for example 44100 Hz stereo into 441002; 0
// means the combination is not supported.
int WmaEncoder::FormatFor(int rate, int channels, int) const {
  return rate >= 8000 && rate <= 48000 && (channels == 1 || channels == 2) ? rate * 10 + channels : 0;
}

int WmaEncoder::FormatForMode(int rate, int channels, int mode, int flags) const {
  if (!FormatFor(rate, channels, flags) || mode < 0 || mode >= int(std::size(kWmaKbps))) return 0;
  // Mono gets half the listed rate, but at least 24 kbit/s: mode 3 gives 128000 for stereo and
  // 64000 for mono.
  const int kbps = channels == 2 ? kWmaKbps[mode] : std::max(24, kWmaKbps[mode] / 2);
  return kbps * 1000;
}

QString EncodeFormats::extension(int kind) {
  switch (kind) {
    case KindWav: return QStringLiteral(".wav");
    case KindMp3: return QStringLiteral(".mp3");
    case KindWma: return QStringLiteral(".wma");
    case KindOgg: return QStringLiteral(".ogg");
    case KindAac: return QStringLiteral(".m4a");
    case KindAiff: return QStringLiteral(".aif");
    case KindAu: return QStringLiteral(".au");
    case KindPaf: return QStringLiteral(".paf");
    case KindSvx: return QStringLiteral(".svx");
    case KindWavAlt: return QStringLiteral(".wav");
    case KindSf: return QStringLiteral(".sf");
    case KindVoc: return QStringLiteral(".voc");
    case KindW64: return QStringLiteral(".w64");
    case KindPvf: return QStringLiteral(".pvf");
    case KindCaf: return QStringLiteral(".caf");
    case KindRaw: return QStringLiteral(".raw");
    case KindFlac: return QStringLiteral(".flac");
    default: return {};
  }
}

std::optional<EncodeSettings> EncodeFormats::settingsFor(int sampleRate, int channels) const {
  std::optional<EncodeSettings> s;
  switch (FormatKind) {
    case KindWav: s = pcmSettings(KindWav, WAV.EncodeMode); break;
    case KindAiff: s = pcmSettings(KindAiff, AIFF.EncodeMode); break;
    case KindAu: s = pcmSettings(KindAu, AU.EncodeMode); break;
    case KindPaf: s = pcmSettings(KindPaf, PAF.EncodeMode); break;
    case KindSvx: s = pcmSettings(KindSvx, SVX.EncodeMode); break;
    case KindWavAlt: s = pcmSettings(KindWavAlt, WavAlt.EncodeMode); break;
    case KindSf: s = pcmSettings(KindSf, SF.EncodeMode); break;
    case KindVoc: s = pcmSettings(KindVoc, VOC.EncodeMode); break;
    case KindW64: s = pcmSettings(KindW64, W64.EncodeMode); break;
    case KindPvf: s = pcmSettings(KindPvf, PVF.EncodeMode); break;
    case KindCaf: s = pcmSettings(KindCaf, CAF.EncodeMode); break;
    case KindRaw: s = pcmSettings(KindRaw, RAW.EncodeMode); break;
    case KindFlac: s = pcmSettings(KindFlac, FLAC.EncodeMode); break;
    case KindMp3: {
      s = sampled(FileKind::Mp3, 16, false);
      s->mpegPolicy = MpegPolicy::MoveSampleRate;
      // Mode 1 takes the constant rate, mode 0 a preset; any other mode, or a preset index outside
      // the table, ends in nullopt.
      if (MP3.EncodeMode == 1) {
        s->bitRateKbps = MP3.CBRBitrate / 1000;
      } else if (auto preset = mp3Preset(MP3.Preset); preset && MP3.EncodeMode == 0) {
        s->quality = preset->vbrQuality;
        s->bitRateKbps = preset->cbrKbps;
      } else {
        s.reset();
      }
      break;
    }
    case KindWma:
      s = sampled(FileKind::Wma, 16, false);
      s->bitRateKbps = std::max(WMA.Bitrate / 1000, 1);
      break;
    case KindOgg:
      s = sampled(FileKind::Ogg, 16, false);
      s->quality = std::clamp(OGG.Quality, 0, 10);
      break;
    case KindAac: {
      s = sampled(FileKind::M4a, 16, false);
      // Quality is a percentage of 64 kbit/s per channel, held to 16..160. Quality 150 gives 96
      // per channel, so 192 for stereo.
      const int perChannel = std::clamp(64 * AAC.Quality / 100, 16, 160);
      s->bitRateKbps = perChannel * std::clamp(channels, 1, 8);
      // A rate in the extra options replaces the computed one as the total for all channels; it is
      // not multiplied by the channel count.
      if (const int kbps = optionBitRate(AAC.ExtraOptions)) s->bitRateKbps = kbps;
      break;
    }
    default: break;  // ACM and unknown kinds write nothing
  }
  // Rate and channels are filled in here for all kinds alike, exactly as passed in; an empty
  // result stays empty.
  if (s) {
    s->sampleRate = sampleRate;
    s->channels = channels;
  }
  return s;
}

}  // namespace audio
