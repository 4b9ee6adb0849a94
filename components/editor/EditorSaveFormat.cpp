/*
 * Keeps one set of encoder settings per kind of file in chosen_; a setter replaces the whole entry
 * of its kind. A save asks settingsFor(), which goes from the remembered entry to the kind's own
 * default and then to the document's rate and channel count, so a zero in either of those fields
 * means "the document's".
 */
#include "components/editor/EditorSaveFormat.h"

using audio::EncodeSettings;
using audio::FileKind;

namespace {

// The profile the programs pass when none was chosen.
EncodeSettings wmaDefault() {
  auto p = audio::wmaProfile(24);
  EncodeSettings s;
  s.sampleRate = p->sampleRate;
  s.channels = p->channels;
  s.bitRateKbps = p->bitRateKbps;
  return s;
}

}  // namespace

void EditorSaveFormat::SetWavFormat(int sampleRate, int channels, int bits) {
  EncodeSettings s;
  s.kind = FileKind::Wav;
  s.sampleRate = sampleRate;
  s.channels = channels;
  // Two depths come out: 8 or less gives 8 and anything above gives 16, so a request for 24 is
  // kept as 16.
  s.bits = bits <= 8 ? 8 : 16;
  chosen_[FileKind::Wav] = s;
}

void EditorSaveFormat::SetMp3Format(int sampleRate, int bitRateKbps, int channels) {
  EncodeSettings s;
  s.kind = FileKind::Mp3;
  s.sampleRate = sampleRate;
  s.channels = channels;
  s.bitRateKbps = bitRateKbps > 0 ? bitRateKbps : 128;
  chosen_[FileKind::Mp3] = s;
}

void EditorSaveFormat::UseMp3Settings(const Mp3Settings& m) { SetMp3Format(m.SampleRate(), m.Bitrate(), m.Channels()); }

void EditorSaveFormat::SetOggFormat(int sampleRate, int channels, int bitRateKbps, int minKbps, int maxKbps, int) {
  EncodeSettings s;
  s.kind = FileKind::Ogg;
  s.sampleRate = sampleRate;
  s.channels = channels;
  s.bitRateKbps = bitRateKbps > 0 ? bitRateKbps : 128;
  // Limits equal to the nominal rate would force a constant rate; only real limits are passed on.
  s.minBitRateKbps = minKbps > 0 && minKbps < s.bitRateKbps ? minKbps : 0;
  // With a nominal rate of 128, limits of 96 and 160 both pass; limits of 128 and 128 both become
  // 0.
  s.maxBitRateKbps = maxKbps > s.bitRateKbps ? maxKbps : 0;
  chosen_[FileKind::Ogg] = s;
}

bool EditorSaveFormat::SetWmaProfile(int profile) {
  auto p = audio::wmaProfile(profile);
  if (!p) return false;
  EncodeSettings s;
  s.kind = FileKind::Wma;
  s.sampleRate = p->sampleRate;
  s.channels = p->channels;
  s.bitRateKbps = p->bitRateKbps;
  chosen_[FileKind::Wma] = s;
  return true;
}

void EditorSaveFormat::SetVoxFormat(int sampleRate) {
  voxRate_ = sampleRate > 0 ? sampleRate : 8000;
  EncodeSettings s;
  s.kind = FileKind::Vox;
  s.sampleRate = voxRate_;
  s.channels = 1;
  chosen_[FileKind::Vox] = s;
}

EncodeSettings EditorSaveFormat::settingsFor(FileKind kind, int docRate, int docChannels) const {
  // MP2 has no setter of its own and borrows the MP3 choice; s.kind is set again below, or an MP2
  // save would be marked as MP3.
  auto it = chosen_.find(kind == FileKind::Mp2 ? FileKind::Mp3 : kind);
  EncodeSettings s;
  if (it != chosen_.end()) s = it->second;
  else if (kind == FileKind::Wma) s = wmaDefault();
  else if (kind == FileKind::Vox) s.sampleRate = voxRate_;
  s.kind = kind;
  if (s.sampleRate <= 0) s.sampleRate = docRate;
  if (s.channels <= 0) s.channels = docChannels;
  return s;
}
