/*
 * Opens a library and lets the caller's callback look up its functions; a failed load or the first
 * missing name becomes the one reason returned.
 */
#include "platform/core/LazyLibrary.h"

#include <dlfcn.h>

namespace core {

void* LibrarySymbols::find(const char* name) {
  void* symbol = ::dlsym(handle_, name);
  if (!symbol && missing_.isEmpty())
    missing_ = QStringLiteral("%1 has no %2").arg(QLatin1String(soname_), QLatin1String(name));
  return symbol;
}

QString openLibrary(const char* soname, const char* unavailable, const std::function<void(LibrarySymbols&)>& bind) {
  QString failure;
  // RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded later.
  if (void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL)) {
    LibrarySymbols symbols(handle, soname);
    bind(symbols);
    failure = symbols.missing();
  } else {
    failure = QStringLiteral("cannot load %1: %2").arg(QLatin1String(soname), QString::fromLocal8Bit(::dlerror()));
  }
  if (!failure.isEmpty()) qWarning("%s: %s are unavailable", qUtf8Printable(failure), unavailable);
  return failure;
}

}  // namespace core
