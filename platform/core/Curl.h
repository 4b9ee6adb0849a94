#pragma once
// libcurl (HTTP for disc information, SMTP for mail), opened on first use: linked, it and the
// twenty-odd libraries it needs would load with every program before its first window.
#include "platform/core/LazyLibrary.h"

#include <curl/curl.h>

namespace core {

#define SUITE_CURL_FUNCTIONS(X)                                                                  \
  X(curl_, global_init) X(curl_, easy_init) X(curl_, easy_setopt) X(curl_, easy_perform)         \
  X(curl_, easy_getinfo) X(curl_, easy_cleanup) X(curl_, easy_strerror) X(curl_, slist_append)   \
  X(curl_, slist_free_all)

struct Curl {
  SUITE_CURL_FUNCTIONS(SUITE_LIBRARY_ENTRY)
};

// The library, globally initialised once; null and the reason when it cannot be loaded.
const Curl* curl(QString* why = nullptr);

}  // namespace core
