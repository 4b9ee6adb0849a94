// Export of the sound editor control: a range of the held sound written in the catalogue's kind.
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/soundeditor/SoundEditorRange.h"

using namespace soundeditor;

namespace {

bool plainCopy(const audio::SampleStore& s, const audio::EncodeSettings& settings) {
  return settings.kind == audio::FileKind::Wav && settings.bits == 16 && !settings.floatSamples &&
         settings.sampleRate == s.sampleRate() && settings.channels == s.channels() &&
         s.sampleWidth() == audio::SampleWidth::Pcm16;
}

}  // namespace

int ActiveSoundEditor::ExportToFile(int rate, int channels, int, int32_t begin, int32_t end, const QString& path) {
  if (busy()) return fail(ErrBusy);
  if (!hasSound()) return fail(ErrNoSound);
  if (rate <= 0 || rate > 384000 || channels < 1 || channels > 2 || path.isEmpty()) return fail(ErrInvalidArgument);
  const FrameRange r = clampRange(begin, end, store().frames());
  if (r.length() == 0) return fail(ErrInvalidArgument);
  const std::optional<audio::EncodeSettings> settings = EncodeFormats().settingsFor(rate, channels);
  if (!settings) return fail(ErrUnsupported);
  return runOperation(OpKind::Export, 0, [this, r, settings, path](const audio::ProgressFn& progress) {
    const audio::SampleStore& s = store();
    if (plainCopy(s, *settings))  // 16-bit WAV of a 16-bit sound: the blocks as they are
      return fromAudioError(audio::writeAtomically(
          path, [&](const QString& temporary) { return s.writeWav16(temporary, r.begin, r.length(), progress, false); }));
    int64_t pos = r.begin;
    return fromAudioError(audio::encodeFile(
        path, *settings, s.sampleRate(), s.channels(), r.length(),
        [&](float* out, int64_t maxFrames) {
          const int64_t n = s.read(pos, std::min(maxFrames, r.end - pos), out);
          pos += n;
          return n;
        },
        progress));
  });
}
