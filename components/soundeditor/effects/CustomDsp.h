#pragma once
// Custom DSPs of the effects object: a callback of the program's own (CustomDspCreateInternal +
// CustomDspSetCallback) or the functions of a DSP library (CustomDspLoadFromDll +
// CustomDspBindFunction, the exports of CustomDspLibrary.h), each under a handle (1, 2, ...).
//
// A bare library name is looked up in the program folder only, by absolute path; "Name.dll" is
// the program folder's "Name.so". Names with a folder, "..", or characters outside letters,
// digits, space, '.', '-' and '_' are refused. The current folder and the library search path
// are never used. A library runs in our process: a crash inside it is not contained. Libraries
// stay loaded until the program ends.
#include "components/soundeditor/effects/CustomDspLibrary.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace soundeditor {

class CustomDsps {
public:
  static constexpr int kSlots = 6;
  ~CustomDsps();

  int32_t createInternal();
  bool setCallback(int32_t handle, SuiteDspCallback fn);
  // 0 when the library cannot be found or loaded.
  int32_t loadLibrary(const QString& name);
  // 0, or the code of SoundEditorErrors.h (an unknown handle or slot, an internal DSP, a missing export).
  int bind(int32_t handle, int slot, const QString& exportName);
  struct Dsp {
    void* library = nullptr;  // dlopen handle; null for an internal DSP
    std::array<void*, kSlots> exports{};
  };
  // Null for an unknown handle.
  Dsp* find(int32_t handle);
  // Where a bare name is looked for; "" for a name that is refused.
  static QString libraryPath(const QString& name);

private:
  std::map<int32_t, Dsp> dsps_;
  int32_t next_ = 1;
};

}  // namespace soundeditor
