// The effects object's plug-in members (LV2 through lilv; Lv2Effect.h says what is accepted).
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/effects/EffectSpan.h"
#include "components/soundeditor/effects/Effects.h"
#include "components/soundeditor/effects/Lv2Effect.h"
#include "components/soundeditor/effects/Lv2Panel.h"
#include "components/dsp/Processor.h"
#include "platform/core/Paths.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/Form.h"

#include <QFileInfo>
#include <cstring>

namespace soundeditor {

namespace {

const QString kPluginNames = QStringLiteral("SOFTWARE\\AudioSuite\\SoundEditor\\Plugins");

// Runs a started plug-in over the store's chunks.
class PluginProcessor final : public dsp::Processor {
public:
  explicit PluginProcessor(Lv2Effect& effect) : effect_(effect) {}
  // Nothing to set up: ApplyVst has already passed the rate and channel count to Lv2Effect::start,
  // which must succeed before process runs.
  void prepare(int, int) override {}
  void process(float* x, int64_t frames) override { effect_.run(x, frames); }
  void reset() override {}

private:
  Lv2Effect& effect_;
};

// Copies bytes, so the offset needs no alignment. The value is cut to its low 16 bits.
void put16(void* block, int offset, int value) {
  const int16_t v = int16_t(value);
  std::memcpy(static_cast<char*>(block) + offset, &v, sizeof v);
}
void put32(void* block, int offset, int value) {
  const int32_t v = value;
  std::memcpy(static_cast<char*>(block) + offset, &v, sizeof v);
}

}  // namespace

// The setting is asked first, so it can replace the built-in equalizer's URI. An empty result
// means that the name is not known here.
QString Effects::pluginUriFor(const QString& bareName) {
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(kPluginNames, bareName, v) == platform::SettingsStore::Status::Ok)
    return v.data;
  if (bareName.compare(kDefaultEqualizerName, Qt::CaseInsensitive) == 0) return kDefaultEqualizerUri;
  return {};
}

// A name with a slash or backslash is opened as a path, any other as a bare name. An empty name,
// or a bare one starting with a dot, loads nothing. Each failure records ErrUnsupported and
// returns 0, which is no valid handle.
int32_t Effects::VstLoad(const QString& pathOrName) {
  std::unique_ptr<Lv2Effect> effect;
  const bool bare = !pathOrName.contains(QLatin1Char('/')) && !pathOrName.contains(QLatin1Char('\\'));
  if (bare && !pathOrName.isEmpty() && !pathOrName.startsWith(QLatin1Char('.'))) {
    // A bare name: the setting's plug-in, else a bundle of that name in the program folder.
    const QString uri = pluginUriFor(pathOrName);
    if (!uri.isEmpty()) {
      effect = Lv2Effect::fromUri(uri);
    } else {
      QString stem = pathOrName;
      // Callers may still use a .dll name: "Reverb.dll" looks for the folder "Reverb.lv2".
      if (stem.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive)) stem.chop(4);
      const QString bundle = platform::paths::programFile(stem + QStringLiteral(".lv2"));
      if (QFileInfo(bundle).isDir()) effect = Lv2Effect::fromFile(bundle);
    }
  } else if (!bare) {
    effect = Lv2Effect::fromFile(pathOrName);
  }
  if (!effect) {
    owner_.fail(ErrUnsupported);
    return 0;
  }
  const int32_t handle = nextPlugin_++;
  plugins_[handle].effect = std::move(effect);
  return handle;
}

// Records ErrInvalidArgument itself on an unknown handle, so callers can simply return. The
// pointer is good until VstFree erases the entry.
Effects::Plugin* Effects::plugin(int32_t handle) {
  auto it = plugins_.find(handle);
  if (it != plugins_.end()) return &it->second;
  owner_.fail(ErrInvalidArgument);
  return nullptr;
}

int Effects::VstFree(int32_t handle) {
  if (!plugin(handle)) return ErrInvalidArgument;
  // An effect may be in use while the owner is busy, so it is not destroyed then.
  if (owner_.busy()) return owner_.fail(ErrBusy);
  delete plugins_[handle].panel.data();  // it edits the plug-in's values
  plugins_.erase(handle);
  return ErrNone;
}

// 0 asks for the name and 1 for the vendor; another value gives an empty string without recording
// an error.
QString Effects::VstGetName(int32_t handle, int32_t what) {
  Plugin* p = plugin(handle);
  if (!p || (what != 0 && what != 1)) return {};
  return what == 0 ? p->effect->name() : p->effect->vendor();
}

// The caller's block must hold 32 bytes. All are cleared first, so the fields not written below
// read as 0.
int Effects::VstGetInfo(int32_t handle, void* block) {
  Plugin* p = plugin(handle);
  if (!p || !block) return owner_.fail(ErrInvalidArgument);
  std::memset(block, 0, 32);
  put32(block, 4, p->effect->version());
  put32(block, 8, p->effect->audioChannels());
  put32(block, 12, int(p->effect->controls().size()));
  put32(block, 16, p->effect->programCount());
  return ErrNone;
}

// Fills 12 bytes: editor flag at 0, visible flag at 2, width at 8 and height at 10. The size stays
// 0 for a plug-in without controls, as it has no editor.
int Effects::VstGetEditorInfo(int32_t handle, void* block) {
  Plugin* p = plugin(handle);
  if (!p || !block) return owner_.fail(ErrInvalidArgument);
  std::memset(block, 0, 12);
  const bool hasEditor = !p->effect->controls().empty();
  put16(block, 0, hasEditor ? 1 : 0);
  put16(block, 2, p->panel && p->panel->isVisible() ? 1 : 0);
  if (hasEditor) {
    // With no panel open, a temporary one without a parent is built just to ask its preferred
    // size.
    QSize size = p->panel ? p->panel->size() : Lv2Panel(*p->effect, nullptr).sizeHint();
    put16(block, 8, size.width());
    put16(block, 10, size.height());
  }
  return ErrNone;
}

int Effects::VstEditorShow(int32_t handle, int32_t show, platform::ui::Form* host, int32_t left, int32_t top) {
  Plugin* p = plugin(handle);
  if (!p) return ErrInvalidArgument;
  if (!show) {
    if (p->panel) p->panel->hide();
    return ErrNone;
  }
  if (!host || p->effect->controls().empty()) return owner_.fail(ErrInvalidArgument);
  QWidget* parent = host->window();
  // A panel belongs to one window. When the host's window differs from its parent, it is deleted
  // and built anew there; otherwise the hidden one is reused.
  if (!p->panel || p->panel->parentWidget() != parent) {
    delete p->panel.data();
    p->panel = new Lv2Panel(*p->effect, parent);
  }
  p->panel->move(left, top);
  p->panel->show();
  return ErrNone;
}

int16_t Effects::VstProgramsCount(int32_t handle) {
  Plugin* p = plugin(handle);
  return p ? int16_t(p->effect->programCount()) : int16_t(0);
}

QString Effects::VstProgramName(int32_t handle, int32_t index) {
  Plugin* p = plugin(handle);
  if (!p) return {};
  if (index < 0 || index >= p->effect->programCount()) {
    owner_.fail(ErrInvalidArgument);
    return {};
  }
  return p->effect->programName(index);
}

int Effects::VstProgramSelect(int32_t handle, int16_t index) {
  Plugin* p = plugin(handle);
  if (!p) return ErrInvalidArgument;
  if (owner_.busy()) return owner_.fail(ErrBusy);
  if (!p->effect->selectProgram(index)) return owner_.fail(ErrInvalidArgument);
  // The program changed the control values behind the panel's back, so an open panel has to read
  // them again.
  if (p->panel) p->panel->refresh();
  return ErrNone;
}

int Effects::ApplyVst(int32_t begin, int32_t end, int32_t handle) {
  // Looks the handle up without plugin(), which would record the error here; the code goes to
  // apply instead.
  Plugin* p = plugins_.count(handle) ? &plugins_[handle] : nullptr;
  int code = ErrNone;
  if (!p) code = ErrInvalidArgument;
  else if (owner_.hasSound() && p->effect->audioChannels() > owner_.Channels()) code = ErrUnsupported;
  Lv2Effect* effect = p ? p->effect.get() : nullptr;
  return apply(OpVst, begin, end, code, [effect](EffectSpan& s) {
    if (!effect->start(s.store->sampleRate(), s.store->channels())) return int(ErrUnsupported);
    PluginProcessor run(*effect);
    const int rc = processSpan(s, run);
    // Reached whatever processSpan returned, so the instances are released after a failed run too.
    effect->stop();
    return rc;
  });
}

// For callers that handle a missing plug-in themselves: it returns null and records no error.
Lv2Effect* Effects::pluginEffect(int32_t handle) {
  auto it = plugins_.find(handle);
  return it == plugins_.end() ? nullptr : it->second.effect.get();
}

}  // namespace soundeditor
