// The effects object's custom DSPs: handles, libraries, their exports, and ApplyCustomDsp.
#include "components/dsp/Processor.h"
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/effects/CustomDsp.h"
#include "components/soundeditor/effects/EffectSpan.h"
#include "components/soundeditor/effects/Effects.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <vector>

namespace soundeditor {

namespace {

// Hands the samples to a DSP callback in stereo blocks, in order.
class CallbackProcessor final : public dsp::Processor {
public:
  CallbackProcessor(SuiteDspCallback fn, int32_t user) : fn_(fn), user_(user) {}
  // Sizes the scratch for one full block at two floats a frame, so process never has to grow it.
  void prepare(int, int channels) override {
    channels_ = channels;
    stereo_.assign(size_t(2 * SUITE_DSP_BLOCK_FRAMES), 0.f);
  }
  // Works in place. Stereo goes to the callback directly; any other count is read as one channel,
  // which holds because ApplyCustomDsp refuses more than two. The last block may be shorter.
  void process(float* x, int64_t frames) override {
    for (int64_t done = 0; done < frames; done += SUITE_DSP_BLOCK_FRAMES) {
      const int64_t n = std::min<int64_t>(SUITE_DSP_BLOCK_FRAMES, frames - done);
      if (channels_ == 2) {
        // The length is in bytes: two 4-byte floats a frame, so 100 frames give 800.
        fn_(x + 2 * done, int32_t(n * 8), user_);
        continue;
      }
      float* mono = x + done;
      for (int64_t i = 0; i < n; ++i) stereo_[size_t(2 * i)] = stereo_[size_t(2 * i + 1)] = mono[i];
      fn_(stereo_.data(), int32_t(n * 8), user_);
      // Folds back to mono by averaging: 0.5 and 0.3 come back as 0.4.
      for (int64_t i = 0; i < n; ++i) mono[i] = (stereo_[size_t(2 * i)] + stereo_[size_t(2 * i + 1)]) / 2;
    }
  }
  void reset() override {}

private:
  SuiteDspCallback fn_;
  int32_t user_;
  int channels_ = 0;
  std::vector<float> stereo_;
};

void* widgetOf(platform::ui::Form* host) { return host ? static_cast<void*>(host->window()) : nullptr; }

}  // namespace

// Created on first use, so the members below go through here and not to dsps_ directly.
CustomDsps& Effects::dsps() {
  if (!dsps_) dsps_ = std::make_unique<CustomDsps>();
  return *dsps_;
}

int32_t Effects::CustomDspCreateInternal() { return dsps().createInternal(); }

int Effects::CustomDspSetCallback(int32_t handle, SuiteDspCallback callback) {
  return dsps().setCallback(handle, callback) ? int(ErrNone) : owner_.fail(ErrInvalidArgument);
}

// Handle 0 means the load failed; the error is then recorded with the owner as well.
int32_t Effects::CustomDspLoadFromDll(const QString& name) {
  const int32_t handle = dsps().loadLibrary(name);
  if (!handle) owner_.fail(ErrFileMissing);
  return handle;
}

int Effects::CustomDspBindFunction(int32_t handle, int32_t slot, const QString& exportName) {
  const int rc = dsps().bind(handle, slot, exportName);
  return rc ? owner_.fail(rc) : rc;
}

int Effects::CustomDspSetParameters(int32_t handle, const void* block) {
  CustomDsps::Dsp* d = dsps().find(handle);
  if (!d || !block) return owner_.fail(ErrInvalidArgument);
  // A handle with no library has no export to take the block, so the call succeeds without doing
  // anything. This has to come before the export test, which reports a missing one as
  // ErrUnsupported.
  if (!d->library) return ErrNone;
  auto fn = reinterpret_cast<SuiteDspSetParameters>(d->exports[2]);
  if (!fn) return owner_.fail(ErrUnsupported);
  fn(block);
  return ErrNone;
}

int Effects::CustomDspSendCommand(int32_t handle, platform::ui::Form* host, const QString& command) {
  CustomDsps::Dsp* d = dsps().find(handle);
  if (!d) return owner_.fail(ErrInvalidArgument);
  auto fn = reinterpret_cast<SuiteDspSendCommand>(d->exports[3]);
  if (!fn) return owner_.fail(ErrUnsupported);
  return fn(widgetOf(host), command.toUtf8().constData()) == 0 ? int(ErrNone) : owner_.fail(ErrInvalidArgument);
}

// A host is needed to show the editor but not to hide it, so the export may get a null window when
// show is 0.
int Effects::CustomDspEditorShow(int32_t handle, int32_t show, platform::ui::Form* host, int32_t left, int32_t top) {
  CustomDsps::Dsp* d = dsps().find(handle);
  if (!d || (show && !host)) return owner_.fail(ErrInvalidArgument);
  auto fn = reinterpret_cast<SuiteDspEditorDisplay>(d->exports[4]);
  if (!fn) return owner_.fail(ErrUnsupported);
  return fn(show ? 1 : 0, widgetOf(host), left, top) == 0 ? int(ErrNone) : owner_.fail(ErrUnsupported);
}

int Effects::CustomDspEnable(int32_t enable) {
  dspEnabled_ = enable != 0;
  return ErrNone;
}

// Errors found here are not returned at once but handed to apply together with the work. The
// lambda copies fn and user, so it does not look the handle up again.
int Effects::ApplyCustomDsp(int32_t begin, int32_t end, int32_t handle, int32_t user) {
  CustomDsps::Dsp* d = dsps().find(handle);
  auto fn = d ? reinterpret_cast<SuiteDspCallback>(d->exports[0]) : nullptr;
  int code = ErrNone;
  // Tested first because fn is null for an unknown handle too, and that case has to report
  // ErrInvalidArgument.
  if (!d || !dspEnabled_) code = ErrInvalidArgument;
  else if (!fn || owner_.Channels() > 2) code = ErrUnsupported;
  return apply(OpCustomDsp, begin, end, code, [fn, user](EffectSpan& s) {
    CallbackProcessor p(fn, user);
    return processSpan(s, p);
  });
}

}  // namespace soundeditor
