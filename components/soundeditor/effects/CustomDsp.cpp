/*
 * Keeps custom DSPs in a map under handles that count up from 1 and are not reused. An internal
 * DSP takes one callback of the program's own, while a library DSP is loaded from the program
 * folder and has its exports bound one at a time. Both kinds keep their functions in the same slot
 * array, and a null library pointer tells them apart.
 */
#include "components/soundeditor/effects/CustomDsp.h"

#include "components/soundeditor/SoundEditorErrors.h"
#include "platform/core/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <dlfcn.h>

namespace soundeditor {

// Libraries stay loaded until the program ends: an editor or about box a library made may still
// sit in a window of the host, and its code must not go away under it.
CustomDsps::~CustomDsps() = default;

int32_t CustomDsps::createInternal() {
  dsps_[next_] = Dsp{};
  return next_++;
}

CustomDsps::Dsp* CustomDsps::find(int32_t handle) {
  auto it = dsps_.find(handle);
  return it == dsps_.end() ? nullptr : &it->second;
}

bool CustomDsps::setCallback(int32_t handle, SuiteDspCallback fn) {
  Dsp* d = find(handle);
  if (!d || d->library || !fn) return false;
  // Slot 0 is also where a library's callback is bound, so both kinds of DSP keep it in the same
  // place.
  d->exports[0] = reinterpret_cast<void*>(fn);
  return true;
}

QString CustomDsps::libraryPath(const QString& name) {
  static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9 _.-]+$"));
  if (!bare.match(name).hasMatch() || name.contains(QStringLiteral("..")) || name.startsWith('.')) return {};
  QString file = name;
  // "Echo.DLL" loses its last four characters and becomes "Echo.so"; "Echo.so" stays as it is.
  if (file.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive)) file.chop(4);
  if (!file.endsWith(QStringLiteral(".so"))) file += QStringLiteral(".so");
  return QFileInfo(platform::paths::programFile(file)).absoluteFilePath();
}

int32_t CustomDsps::loadLibrary(const QString& name) {
  const QString path = libraryPath(name);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return 0;
  void* lib = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) return 0;
  Dsp d;
  d.library = lib;
  dsps_[next_] = d;
  return next_++;
}

int CustomDsps::bind(int32_t handle, int slot, const QString& exportName) {
  Dsp* d = find(handle);
  if (!d || slot < 0 || slot >= kSlots) return ErrInvalidArgument;
  if (!d->library) return ErrUnsupported;
  void* fn = dlsym(d->library, exportName.toLatin1().constData());
  if (!fn) return ErrUnsupported;
  // Written only once the export is found, so a failed bind leaves the slot's earlier function in
  // place.
  d->exports[size_t(slot)] = fn;
  return ErrNone;
}

}  // namespace soundeditor
