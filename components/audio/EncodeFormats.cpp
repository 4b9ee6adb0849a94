#include "components/audio/EncodeFormats.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace audio {
namespace {

constexpr Mp3Preset kMp3Presets[] = {
    {"Medium", 4, 0},      // LAME -V 4, about 165 kbit/s
    {"Standard", 2, 0},    // LAME -V 2, about 190 kbit/s
    {"Extreme", 0, 0},     // LAME -V 0, about 245 kbit/s
    {"Insane", -1, 320},   // constant 320 kbit/s
};

const char* const kRawModes[] = {"PCM 8 bit unsigned", "PCM 8 bit signed", "PCM 16 bit", "PCM 24 bit", "PCM 32 bit",
                                 "32 bit float",       "u-Law",            "A-Law",      "VOX ADPCM"};

EncodeSettings sampled(FileKind kind, int bits, bool isFloat) {
  EncodeSettings s;
  s.kind = kind;
  s.bits = bits;
  s.floatSamples = isFloat;
  return s;
}

// Sample widths by encode mode: bits, with 0 = the mode writes nothing and -1 = float.
std::optional<EncodeSettings> byWidth(FileKind kind, const std::vector<int>& widths, int mode) {
  if (mode < 0 || mode >= int(widths.size()) || widths[size_t(mode)] == 0) return std::nullopt;
  const int bits = widths[size_t(mode)];
  return sampled(kind, bits < 0 ? 32 : bits, bits < 0);
}

QString formatName(int rate, int bits, int channels) {
  return QStringLiteral("%1.%2 kHz, %3 Bit, %4")
      .arg(rate / 1000)
      .arg(rate % 1000, 3, 10, QLatin1Char('0'))
      .arg(bits)
      .arg(channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
}

QStringList formatsOf(const std::vector<int>& rates, const std::vector<int>& widths, int maxChannels) {
  QStringList out;
  for (int rate : rates)
    for (int bits : widths)
      for (int ch = 1; ch <= maxChannels; ++ch) out << formatName(rate, bits, ch);
  return out;
}

}  // namespace

std::optional<Mp3Preset> mp3Preset(int index) {
  if (index < 0 || index >= int(std::size(kMp3Presets))) return std::nullopt;
  return kMp3Presets[index];
}

int Mp3Encoder::BitratesCount(int rate) const { return int(mpegBitRates(FileKind::Mp3, rate).size()); }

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
  codecs_.clear();
  for (const Candidate& c : candidates)
    if (avcodec_find_encoder_by_name(c.encoder))
      codecs_.push_back(Codec{QString::fromLatin1(c.name), formatsOf(c.rates, c.widths, c.maxChannels)});
  listed_ = true;
}

int AcmEncoder::CodecsCount() {
  if (!listed_) EnumerateCodecs();
  return int(codecs_.size());
}

QString AcmEncoder::CodecName(int codec) {
  return codec >= 0 && codec < CodecsCount() ? codecs_[size_t(codec)].name : QString();
}

int AcmEncoder::FormatsCount(int codec) {
  return codec >= 0 && codec < CodecsCount() ? int(codecs_[size_t(codec)].formats.size()) : 0;
}

QString AcmEncoder::FormatName(int codec, int format) {
  if (format < 0 || format >= FormatsCount(codec)) return {};
  return codecs_[size_t(codec)].formats[format];
}

int RawEncoder::EncodeModesCount() const { return int(std::size(kRawModes)); }

QString RawEncoder::EncodeModeName(int index) const {
  return index >= 0 && index < EncodeModesCount() ? QString::fromLatin1(kRawModes[index]) : QString();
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
    default: return {};
  }
}

std::optional<EncodeSettings> EncodeFormats::settingsFor(int sampleRate, int channels) const {
  std::optional<EncodeSettings> s;
  switch (FormatKind) {
    case KindWav: s = byWidth(FileKind::Wav, {8, 16, 24, 32, -1}, WAV.EncodeMode); break;
    case KindAiff: s = byWidth(FileKind::Aiff, {8, 0, 16, 24, 32, -1}, AIFF.EncodeMode); break;
    case KindAu: s = byWidth(FileKind::Au, {8, 16, 24, 32, -1}, AU.EncodeMode); break;
    case KindMp3: {
      s = sampled(FileKind::Mp3, 16, false);
      s->mpegPolicy = MpegPolicy::MoveSampleRate;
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
      const int perChannel = std::clamp(64 * AAC.Quality / 100, 16, 160);
      s->bitRateKbps = perChannel * std::clamp(channels, 1, 8);
      break;
    }
    default: break;  // ACM and unknown kinds write nothing
  }
  if (s) {
    s->sampleRate = sampleRate;
    s->channels = channels;
  }
  return s;
}

}  // namespace audio
