#pragma once
// The editor control's SaveFormat object and the MP3 settings object it takes.
// Each setter remembers the settings of its kind of file; Save uses the remembered settings of
// the kind it writes (by the path's extension or the format number), and for a kind never set
// the document's own rate and channels with that kind's defaults. When both MP3 setters were
// called, the later one counts.
#include "components/audio/Encoder.h"

#include <map>

// Handed to SaveFormat.UseMp3Settings; Bitrate in kbit/s.
class Mp3Settings {
public:
  int SampleRate() const { return rate_; }
  void setSampleRate(int v) { rate_ = v; }
  int Channels() const { return channels_; }
  void setChannels(int v) { channels_ = v; }
  int Bitrate() const { return kbps_; }
  void setBitrate(int v) { kbps_ = v; }

private:
  int rate_ = 0;      // 0 = the document's
  int channels_ = 0;  // 0 = the document's
  int kbps_ = 128;
};

class EditorSaveFormat {
public:
  void SetWavFormat(int sampleRate, int channels, int bits);
  // Note the order: rate, bit rate, channels.
  void SetMp3Format(int sampleRate, int bitRateKbps, int channels);
  void UseMp3Settings(const Mp3Settings& settings);
  // Nominal, lowest and highest bit rate in kbit/s; `mode` is kept but not used.
  void SetOggFormat(int sampleRate, int channels, int bitRateKbps, int minKbps, int maxKbps, int mode);
  // A profile number of our WMA table (17-24, 44); false for another number (nothing changes).
  bool SetWmaProfile(int profile);
  // Rate of raw VOX files, for Open(path, 3) and VOX saves (6000 or 8000; default 8000).
  void SetVoxFormat(int sampleRate);
  int VoxRate() const { return voxRate_; }

  // The settings a save of `kind` uses for a document of this format.
  audio::EncodeSettings settingsFor(audio::FileKind kind, int docRate, int docChannels) const;

private:
  std::map<audio::FileKind, audio::EncodeSettings> chosen_;
  int voxRate_ = 8000;
};
