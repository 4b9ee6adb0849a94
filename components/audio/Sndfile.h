#pragma once
// libsndfile (headerless samples, VOX, and the containers FFmpeg does not write), opened on first
// use like the codecs: it pulls in its own codec libraries, and most starts never read such a file.
#include "platform/core/LazyLibrary.h"

#include <sndfile.h>

namespace audio {

#define SUITE_SNDFILE_FUNCTIONS(X)                                                                    \
  X(sf_, open) X(sf_, open_virtual) X(sf_, close) X(sf_, readf_float) X(sf_, writef_float) X(sf_, seek) \
  X(sf_, write_sync) X(sf_, format_check) X(sf_, command)

struct Sndfile {
  SUITE_SNDFILE_FUNCTIONS(SUITE_LIBRARY_ENTRY)
};

// Null (after a warning with the reason) when the library cannot be loaded.
const Sndfile* sndfile(QString* why = nullptr);

}  // namespace audio
