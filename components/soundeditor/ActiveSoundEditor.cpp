// The sound editor control: binding, modes, information, dialogs and the runner that gives every
// long call its events, in the caller's thread or on a worker thread.
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/audio/TimeFormat.h"
#include "components/soundeditor/SoundEditorConversionState.h"
#include "components/soundeditor/SoundFormatCode.h"
#include "components/soundeditor/StorePlayer.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "components/soundeditor/effects/Effects.h"
#include "components/soundeditor/tags/Tags.h"
#include "platform/core/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// Keeps one sound in a sample store and gives it modes, information, dialogs and events. Long
// calls come to runOperation() as a job that takes a progress function and returns an error code.
// In synchronous mode the job runs inside the call; otherwise a worker thread runs it and posts
// its events to the editor's thread, where finishAsync() closes it off. Running holds the thread,
// the kind and number of the operation and its follow-up step in between. busy_ admits one
// operation at a time, and fail() remembers the last error.
struct ActiveSoundEditor::Running {
  OpKind kind;
  int op;
  std::function<void(int)> after;
  std::thread worker;
};

// newStore() reads storageMode_, so that member must be declared before store_ to have its value
// by then.
ActiveSoundEditor::ActiveSoundEditor(QObject* parent)
    : QObject(parent),
      store_(newStore()),
      formats_(std::make_unique<audio::EncodeFormats>()),
      conversion_(std::make_unique<Conversion>()) {}

// A running job is waited for, not cancelled, so this can take as long as the job does. Calls
// still queued for the editor are dropped with it: the follow-up step and the done event then do
// not come.
ActiveSoundEditor::~ActiveSoundEditor() {
  // The worker and the player use the store: they end before the members go.
  if (running_ && running_->worker.joinable()) running_->worker.join();
  player_.reset();
  analyzer_.reset();
}

std::unique_ptr<audio::SampleStore> ActiveSoundEditor::newStore() const {
  const QString folder = storageMode_ == 0 ? audio::SampleStore::kInMemory : platform::paths::scratchFolder();
  return std::make_unique<audio::SampleStore>(kDefaultRate, kDefaultChannels, folder);
}

// --- binding and modes ---------------------------------------------------------------------

void ActiveSoundEditor::InitEditor(platform::ui::Form* host) { host_ = host; }
void ActiveSoundEditor::StartupOptionA(int) {}
void ActiveSoundEditor::StartupOptionB(int) {}
// Read once when an operation starts, so a change during one applies from the next.
void ActiveSoundEditor::SetSynchronousMode(int mode) { synchronous_ = mode != 0; }

// The present store stays where it is. The mode counts when newStore() is next called, as in
// CloseSound().
int ActiveSoundEditor::SetStorageMode(int mode) {
  if (mode != 0 && mode != 1) return fail(soundeditor::ErrInvalidArgument);
  storageMode_ = mode;
  return soundeditor::ErrNone;
}

// Refused while busy, because a worker may be using the store. The store and description are
// replaced before anyone is told, so handlers that query the editor already see the closed state.
int ActiveSoundEditor::CloseSound() {
  if (busy_) return fail(soundeditor::ErrBusy);
  stopForChange();
  store_ = newStore();
  info_ = SoundDescription{};
  SoundClosed();
  soundChanged();
  return soundeditor::ErrNone;
}

int ActiveSoundEditor::SetLoadMode(int mode) {
  if (mode < LoadNew || mode > LoadOverwrite) return fail(soundeditor::ErrInvalidArgument);
  target_.mode = mode;
  return soundeditor::ErrNone;
}

void ActiveSoundEditor::SetMixRange(int32_t begin, int32_t end) {
  target_.mixBegin = begin;
  target_.mixEnd = end;
}

void ActiveSoundEditor::SetInsertPosition(int32_t position) { target_.insertAt = position; }

void ActiveSoundEditor::SetOverwriteRange(int32_t begin, int32_t end) {
  target_.overwriteBegin = begin;
  target_.overwriteEnd = end;
}

void ActiveSoundEditor::SetMixParameters(int, int loop, float heldPercent, float loadedPercent, int) {
  target_.loop = loop != 0;
  target_.heldPercent = heldPercent;
  target_.loadedPercent = loadedPercent;
}

// --- information ---------------------------------------------------------------------------

int32_t ActiveSoundEditor::SoundLength() const { return int32_t(std::min(info_.frames, kMaxFrames)); }
// The default without a sound also keeps the division in FormatPosition() away from zero.
int ActiveSoundEditor::SampleRate() const { return hasSound() ? info_.rate : kDefaultRate; }
int ActiveSoundEditor::Channels() const { return hasSound() ? info_.channels : kDefaultChannels; }
QString ActiveSoundEditor::SoundPathname(int) const { return hasSound() ? info_.path : QString(); }

soundeditor::WaveAnalyzer& ActiveSoundEditor::WaveAnalyzer() {
  if (!analyzer_) analyzer_ = std::make_unique<soundeditor::WaveAnalyzer>(*this);
  return *analyzer_;
}

soundeditor::Tags& ActiveSoundEditor::Tags() {
  // The path is asked for through the function at each use, not copied now, so the object follows
  // a sound loaded later.
  if (!tags_) tags_ = std::make_unique<soundeditor::Tags>([this] { return SoundPathname(0); });
  return *tags_;
}
soundeditor::Effects& ActiveSoundEditor::Effects() {
  if (!effects_) effects_ = std::make_unique<soundeditor::Effects>(*this);
  return *effects_;
}

int ActiveSoundEditor::SoundFormat() const { return hasSound() ? info_.formatCode : -1; }

// An empty string stands for no sound, an unknown selector or a value that cannot be told.
QString ActiveSoundEditor::SoundInfo(int what) const {
  if (!hasSound()) return {};
  switch (what) {
    case 0: return soundeditor::formatDescription(info_.source);
    case 2: return soundeditor::wavSubFormat(info_.source);
    case 3: return QString::number(info_.rate);
    case 4: return QString::number(info_.channels);
    case 5: {
      // The decoder gives no width for compressed streams; a FLAC stream's header has it.
      int bits = info_.source.bitsPerSample;
      if (bits <= 0 && info_.source.codec == "flac") bits = soundeditor::flacBitsPerSample(SoundPathname(0));
      return bits > 0 ? QString::number(bits) : QString();
    }
    default: return {};
  }
}

// Multiplying before dividing keeps the milliseconds: frame 66150 at 44100 Hz gives 1500 ms.
// Negative positions count as 0.
QString ActiveSoundEditor::FormatPosition(int64_t position, int, int withMilliseconds) const {
  const int64_t ms = std::max<int64_t>(position, 0) * 1000 / SampleRate();
  return audio::formatTimeSeparated(ms, true, true, ":", ".", withMilliseconds ? 3 : 0);
}

QString ActiveSoundEditor::FormattedDuration(int, int withMilliseconds) const {
  return FormatPosition(info_.frames, 1, withMilliseconds);
}

// Length, rate and channels come from the store, but the format code from info_.source, which must
// therefore be set before this call.
void ActiveSoundEditor::refreshDescription() {
  info_.frames = store_->frames();
  info_.rate = store_->sampleRate();
  info_.channels = store_->channels();
  info_.formatCode = soundeditor::soundFormatCode(info_.source);
}

void ActiveSoundEditor::onSoundChanged(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void ActiveSoundEditor::soundChanged() {
  for (const auto& listener : listeners_) listener();
}

QString ActiveSoundEditor::scratchFolder() const { return platform::paths::scratchFolder(); }

// Success does not clear the stored error, so lastError_ keeps the latest failure even after later
// calls succeed.
int ActiveSoundEditor::fail(int code) {
  if (code != soundeditor::ErrNone) lastError_ = code;
  return code;
}

// --- dialogs -------------------------------------------------------------------------------

namespace {

void prepareDialog(platform::ui::CommonDialog& dialog, const QString& title, const QString& folder,
                   const QString& filter, int filterIndex) {
  dialog.setDialogTitle(title);
  dialog.setInitDir(folder);
  dialog.setFilter(filter);
  // Filters count from 1 in these dialogs, so 0 or less selects the first.
  dialog.setFilterIndex(std::max(filterIndex, 1));
}

}  // namespace

// On cancel the result is empty and filterIndex keeps the caller's value; it is written only after
// a choice.
QString ActiveSoundEditor::ShowOpenDialog(const QString& title, const QString& folder, const QString& filter,
                                          int& filterIndex) {
  platform::ui::CommonDialog dialog(nullptr, QStringLiteral("SoundEditorOpen"));
  prepareDialog(dialog, title, folder, filter, filterIndex);
  dialog.setFlags(platform::ui::cdlOFNFileMustExist | platform::ui::cdlOFNHideReadOnly);
  if (!dialog.ShowOpen()) return {};
  filterIndex = dialog.FilterIndex();
  return dialog.FileName();
}

// The callers ask before they replace a file, so the dialog does not.
QString ActiveSoundEditor::ShowSaveDialog(const QString& title, const QString& folder, const QString& filter,
                                          int& filterIndex) {
  platform::ui::CommonDialog dialog(nullptr, QStringLiteral("SoundEditorSave"));
  prepareDialog(dialog, title, folder, filter, filterIndex);
  dialog.setFlags(platform::ui::cdlOFNHideReadOnly | platform::ui::cdlOFNPathMustExist);
  if (!dialog.ShowSave()) return {};
  filterIndex = dialog.FilterIndex();
  return dialog.FileName();
}

// --- the runner ----------------------------------------------------------------------------

namespace {

void raiseStart(ActiveSoundEditor& e, ActiveSoundEditor::OpKind kind, int op) {
  switch (kind) {
    case ActiveSoundEditor::OpKind::Load: e.LoadStart(); break;
    case ActiveSoundEditor::OpKind::Edit: e.EditStart(op); break;
    case ActiveSoundEditor::OpKind::Export: e.ExportStart(); break;
    case ActiveSoundEditor::OpKind::Analysis: e.WaveAnalysisStart(); break;
  }
}

void raisePercent(ActiveSoundEditor& e, ActiveSoundEditor::OpKind kind, int op, int percent) {
  switch (kind) {
    case ActiveSoundEditor::OpKind::Load: e.LoadPerc(percent); break;
    case ActiveSoundEditor::OpKind::Edit: e.EditPerc(op, percent); break;
    case ActiveSoundEditor::OpKind::Export: e.ExportPerc(percent); break;
    case ActiveSoundEditor::OpKind::Analysis: e.WaveAnalysisPerc(percent); break;
  }
}

void raiseDone(ActiveSoundEditor& e, ActiveSoundEditor::OpKind kind, int op, int result) {
  const int success = result == soundeditor::ErrNone ? 1 : 0;
  switch (kind) {
    case ActiveSoundEditor::OpKind::Load: e.LoadDone(success); break;
    case ActiveSoundEditor::OpKind::Edit: e.EditDone(op, success); break;
    case ActiveSoundEditor::OpKind::Export: e.ExportDone(success); break;
    // The analysis's op number is the resolution it was made at.
    case ActiveSoundEditor::OpKind::Analysis: e.WaveAnalysisDone(success, e.SoundLength(), op, 0); break;
  }
}

// Percentages rise without repeats and stay within 0..100.
class PercentRule {
public:
  // Clamps the caller's value in place and tells whether to report it. The inputs -5, 3, 3, 2, 140
  // report 0, 3 and 100; the second 3 and the 2 are dropped.
  bool next(int& percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent <= last_) return false;
    last_ = percent;
    return true;
  }
  bool finished() const { return last_ >= 100; }

private:
  int last_ = -1;
};

}  // namespace

// In synchronous mode the return value is the job's own result. Otherwise ErrNone means only that
// the job has started, and its result comes with the done event. The after step gets the code on
// failure as well, so it must check it.
int ActiveSoundEditor::runOperation(OpKind kind, int op, Job job, std::function<void(int)> after) {
  if (busy_) return fail(soundeditor::ErrBusy);
  // Only loads and edits change the samples; an export or analysis just reads them and stops
  // nothing.
  if (kind == OpKind::Load || kind == OpKind::Edit) stopForChange();
  busy_ = true;
  if (synchronous_) {
    raiseStart(*this, kind, op);
    PercentRule rule;
    audio::ProgressFn progress = [&](int p) {
      if (rule.next(p)) raisePercent(*this, kind, op, p);
    };
    const int rc = job(progress);
    // A successful job that last reported 97 still gets its 100, and one that already reached 100
    // gets no second.
    if (rc == soundeditor::ErrNone && !rule.finished()) progress(100);
    // Runs while busy_ is still set, so no other operation can start before the follow-up is
    // complete.
    if (after) after(rc);
    // Cleared before the done event, so that a handler can start the next operation from inside
    // it.
    busy_ = false;
    fail(rc);
    // A load that returns its code raises no LoadDone: the caller shows the one message.
    if (kind != OpKind::Load || rc == soundeditor::ErrNone) raiseDone(*this, kind, op, rc);
    return rc;
  }
  running_ = std::make_unique<Running>();
  running_->kind = kind;
  running_->op = op;
  running_->after = std::move(after);
  // Posted before the thread exists, so the start event is queued ahead of any percentage from the
  // worker.
  QMetaObject::invokeMethod(this, [this, kind, op] { raiseStart(*this, kind, op); }, Qt::QueuedConnection);
  // The job, kind and number are held by the thread itself, because this call returns before they
  // are used. The editor outlives the thread, as its destructor joins it.
  running_->worker = std::thread([this, kind, op, job = std::move(job)] {
    PercentRule rule;
    audio::ProgressFn progress = [&](int p) {
      if (rule.next(p))
        QMetaObject::invokeMethod(this, [this, kind, op, p] { raisePercent(*this, kind, op, p); },
                                  Qt::QueuedConnection);
    };
    const int rc = job(progress);
    if (rc == soundeditor::ErrNone && !rule.finished()) progress(100);
    // Posted last, so it is handled after every percentage. Joining, the follow-up and clearing
    // busy_ thus happen in the editor's thread.
    QMetaObject::invokeMethod(this, [this, rc] { finishAsync(rc); }, Qt::QueuedConnection);
  });
  return soundeditor::ErrNone;
}

void ActiveSoundEditor::finishAsync(int result) {
  // Taken out of the member first, so a done handler that starts another operation can fill
  // running_ again while this one is still being read.
  std::unique_ptr<Running> done = std::move(running_);
  // The wait is short: posting this call was the worker's last step.
  done->worker.join();
  if (done->after) done->after(result);
  busy_ = false;
  fail(result);
  // A failed load does raise LoadDone here, with 0, because its caller has long had ErrNone back
  // and learns of the failure only this way.
  raiseDone(*this, done->kind, done->op, result);
}

