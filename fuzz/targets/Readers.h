#pragma once
// One entry per file reader of the suite, shared by the libFuzzer harnesses (fuzz/CMakeLists.txt,
// run by scripts/fuzz) and the corpus replay test (fuzz/tests). Each entry hands the bytes to the
// reader as the programs would (through a scratch file where the reader opens files itself) and
// aborts when an invariant of the reader breaks. Entries return 0.
#include <cstddef>
#include <cstdint>

namespace readerfuzz {

int Decoder(const uint8_t* data, size_t size);          // components/audio Decoder (FFmpeg, libsndfile)
int WavImage(const uint8_t* data, size_t size);         // components/audio/device parseWavImage
int GeneratorPresets(const uint8_t* data, size_t size); // generator Presets.txt
int EditorSettings(const uint8_t* data, size_t size);   // editor recent list and view settings
int EffectPreset(const uint8_t* data, size_t size);     // editor effect presets
int SettingsJson(const uint8_t* data, size_t size);     // platform settings store
int Rtf(const uint8_t* data, size_t size);              // platform/ui RTF and text reader
int Playlist(const uint8_t* data, size_t size);         // player control M3U and PLS lists
int PlenvicList(const uint8_t* data, size_t size);      // Plenvic's list file
int PlenvicPresets(const uint8_t* data, size_t size);   // Plenvic's equaliser presets (PVX.dat)
int DiscInfoReply(const uint8_t* data, size_t size);    // disc information (CDDB) replies and xmcd
int Tags(const uint8_t* data, size_t size);             // tags object: fields and cover pictures
int CoverPicture(const uint8_t* data, size_t size);     // tags object: a graphic file for a cover

}  // namespace readerfuzz
