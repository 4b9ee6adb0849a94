#pragma once
// Libraries that most runs of a program never call are opened on first use rather than linked:
// the dynamic loader would otherwise map and relocate them, and everything they pull in, before
// the first window shows. A library's functions sit in a table of pointers filled once per
// process; a missing library or function gives a reason for the caller's message, never a crash.
//
//   #define SUITE_CURL_FUNCTIONS(X) X(curl_, easy_init) X(curl_, easy_cleanup)
//   struct Curl { SUITE_CURL_FUNCTIONS(SUITE_LIBRARY_ENTRY) };       // curl->easy_init()
//   static core::LazyLibrary<Curl> library("libcurl.so.4", [](Curl& table, core::LibrarySymbols& symbols) {
//     SUITE_CURL_FUNCTIONS(SUITE_LIBRARY_BIND) });
//   const Curl* curl = library.get(&why);                             // null and why when missing
#include <QString>

#include <functional>
#include <mutex>
#include <type_traits>

// A table entry named without the library's prefix (some libraries define their full names as
// macros), typed from the library's own declaration.
#define SUITE_LIBRARY_ENTRY(prefix, name) decltype(&::prefix##name) name = nullptr;
#define SUITE_LIBRARY_BIND(prefix, name) symbols(table.name, #prefix #name);

namespace core {

// Looks names up in an opened library (and the libraries it depends on); keeps the first one
// missing.
class LibrarySymbols {
 public:
  LibrarySymbols(void* handle, const char* soname) : handle_(handle), soname_(soname) {}
  template <class F>
  void operator()(F*& entry, const char* name) {
    entry = reinterpret_cast<F*>(find(name));
  }
  const QString& missing() const { return missing_; }

 private:
  void* find(const char* name);
  void* handle_;
  const char* soname_;
  QString missing_;
};

// Opens the library (never closed: tables point into it) and binds; the reason when the library
// or one of its functions is missing, after a warning naming what becomes unavailable.
QString openLibrary(const char* soname, const char* unavailable, const std::function<void(LibrarySymbols&)>& bind);

template <class Table>
class LazyLibrary {
  static_assert(std::is_trivially_destructible_v<Table>, "a table of function pointers only");

 public:
  using Bind = void (*)(Table&, LibrarySymbols&);
  // `unavailable`: what the program cannot do without the library, for the warning.
  LazyLibrary(const char* soname, const char* unavailable, Bind bind)
      : soname_(soname), unavailable_(unavailable), bind_(bind) {}

  // The table, the library opened on the first call (any thread); null and the reason when it
  // cannot be used.
  const Table* get(QString* why = nullptr) {
    std::call_once(once_, [this] {
      QString failure = openLibrary(soname_, unavailable_, [this](LibrarySymbols& symbols) { bind_(table_, symbols); });
      if (!failure.isEmpty()) failure_ = new QString(failure);
    });
    if (!failure_) return &table_;
    if (why) *why = *failure_;
    return nullptr;
  }

 private:
  const char* soname_;
  const char* unavailable_;
  Bind bind_;
  std::once_flag once_;
  Table table_;
  // Kept for the process (no destructor): threads such as the sound server's may still call
  // through the table while statics are destroyed at exit.
  const QString* failure_ = nullptr;
};

}  // namespace core
