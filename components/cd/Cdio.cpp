#include "components/cd/Cdio.h"

namespace cd {

namespace {
// libcdio reports every missing image file and empty drive on stderr.
void quietLog(cdio_log_level_t, const char*) {}
}  // namespace

const Cdio* cdio(QString* why) {
  // The paranoia library needs the other two, so its handle finds all three's functions.
  static core::LazyLibrary<Cdio> library(SUITE_CDIO_PARANOIA_SONAME, "CD drives and disc images",
                                         [](Cdio& table, core::LibrarySymbols& symbols) {
                                           SUITE_CDIO_FUNCTIONS(SUITE_LIBRARY_BIND)
                                           if (table.log_set_handler) table.log_set_handler(quietLog);
                                         });
  return library.get(why);
}

}  // namespace cd
