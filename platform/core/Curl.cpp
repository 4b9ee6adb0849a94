/*
 * Fills a table of libcurl functions on the first call, runs global_init only when every one was
 * found, and returns that table or null.
 */
#include "platform/core/Curl.h"

namespace core {

const Curl* curl(QString* why) {
  static LazyLibrary<Curl> library(SUITE_CURL_SONAME, "disc information lookups and mail",
                                   [](Curl& table, LibrarySymbols& symbols) {
                                     SUITE_CURL_FUNCTIONS(SUITE_LIBRARY_BIND)
                                     if (symbols.missing().isEmpty()) table.global_init(CURL_GLOBAL_DEFAULT);
                                   });
  return library.get(why);
}

}  // namespace core
