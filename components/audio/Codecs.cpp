#include "components/audio/Codecs.h"

#include <QtGlobal>

#include <dlfcn.h>
#include <iterator>
#include <mutex>
#include <type_traits>

namespace audio {
namespace {

struct LibraryFile {
  Codecs::Library library;
  unsigned with;  // it and the libraries it depends on, loaded first
  const char* soname;
};

// The sonames of the versions the headers describe, so that a table entry always has the type
// its library exports.
const LibraryFile kFiles[] = {
    {Codecs::Util, Codecs::Util, "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)},
    {Codecs::Resample, Codecs::Resample | Codecs::Util, "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)},
    {Codecs::Codec, Codecs::Codec | Codecs::Util, "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)},
    {Codecs::Format, Codecs::All & ~Codecs::Resample, "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)},
};

struct State {
  Codecs table;
  std::once_flag once[std::size(kFiles)];
  QString failure[std::size(kFiles)];  // empty once loaded
};

State& state() {
  static State s;
  return s;
}

// Fills the table's entries of one library; the reason when the library or an entry is missing.
QString load(const LibraryFile& file, Codecs& table) {
  // Never unloaded: the table points into it for the rest of the process.
  void* handle = ::dlopen(file.soname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle)
    return QStringLiteral("cannot load %1: %2").arg(QLatin1String(file.soname), QString::fromLocal8Bit(::dlerror()));
  QString missing;
  auto fill = [&](auto& entry, Codecs::Library library, const char* name) {
    if (library != file.library) return;
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(::dlsym(handle, name));
    if (!entry && missing.isEmpty())
      missing = QStringLiteral("%1 has no %2").arg(QLatin1String(file.soname), QLatin1String(name));
  };
#define SUITE_CODEC_LOAD(library, name) fill(table.name, Codecs::library, #name);
  SUITE_CODEC_FUNCTIONS(SUITE_CODEC_LOAD)
#undef SUITE_CODEC_LOAD
  return missing;
}

}  // namespace

const Codecs* codecs(unsigned libraries, QString* why) {
  State& s = state();
  for (const LibraryFile& file : kFiles)
    if (libraries & file.library) libraries |= file.with;
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    if (!(libraries & kFiles[i].library)) continue;
    std::call_once(s.once[i], [&] {
      s.failure[i] = load(kFiles[i], s.table);
      // Errors only: the callers report failures themselves.
      if (s.failure[i].isEmpty() && kFiles[i].library == Codecs::Util) s.table.av_log_set_level(AV_LOG_ERROR);
      if (!s.failure[i].isEmpty())
        qWarning("FFmpeg %s: sound formats other than 16-bit WAV, rate changes and spectral effects are "
                 "unavailable",
                 qUtf8Printable(s.failure[i]));
    });
    if (!s.failure[i].isEmpty()) {
      if (why) *why = s.failure[i];
      return nullptr;
    }
  }
  return &s.table;
}

}  // namespace audio
