// Export of the sound editor control: a range of the held sound written in the catalogue's kind.
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/soundeditor/SoundEditorRange.h"

using namespace soundeditor;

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
