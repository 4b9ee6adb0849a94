/*
 * Binds the libsndfile functions listed in the header into one table that all callers share.
 */
#include "components/audio/Sndfile.h"

namespace audio {

const Sndfile* sndfile(QString* why) {
  // The static is constructed once, even when threads race here.
  static core::LazyLibrary<Sndfile> library(SUITE_SNDFILE_SONAME, "headerless, VOX, AIFF, AU and the other libsndfile formats",
                                            [](Sndfile& table, core::LibrarySymbols& symbols) {
                                              SUITE_SNDFILE_FUNCTIONS(SUITE_LIBRARY_BIND)
                                            });
  return library.get(why);
}

}  // namespace audio
