#include "platform/core/LazyLibrary.h"
#include "testsupport/TestEnvironment.h"

#include <cstring>

namespace {

#define TEST_STRING_FUNCTIONS(X) X(str, len) X(str, cmp)
struct Strings {
  TEST_STRING_FUNCTIONS(SUITE_LIBRARY_ENTRY)
};
void bindStrings(Strings& table, core::LibrarySymbols& symbols) { TEST_STRING_FUNCTIONS(SUITE_LIBRARY_BIND) }

#define TEST_MISSING_FUNCTIONS(X) X(str, len) X(suite_no_, such_function)
extern "C" int suite_no_such_function();  // declared, never defined anywhere
struct Missing {
  TEST_MISSING_FUNCTIONS(SUITE_LIBRARY_ENTRY)
};
void bindMissing(Missing& table, core::LibrarySymbols& symbols) { TEST_MISSING_FUNCTIONS(SUITE_LIBRARY_BIND) }

}  // namespace

// What a program meets on a machine where a library (or the version with a function) is absent:
// a reason naming it, every time it asks, and never a call through an empty entry. (Static, as
// in the programs: the reason is kept for the process.)
TEST(LazyLibraryTest, OpensOnFirstUseAndExplainsAMissingLibraryOrFunction) {
  QString why;
  static core::LazyLibrary<Strings> present("libc.so.6", "nothing", bindStrings);
  const Strings* s = present.get(&why);
  ASSERT_NE(s, nullptr) << qPrintable(why);
  EXPECT_EQ(s->len("four"), 4u);
  EXPECT_EQ(present.get(), s);

  static core::LazyLibrary<Strings> absent("libsuite-absent.so.7", "nothing", bindStrings);
  for (int attempt = 0; attempt < 2; ++attempt) {
    why.clear();
    EXPECT_EQ(absent.get(&why), nullptr);
    EXPECT_TRUE(why.startsWith("cannot load libsuite-absent.so.7")) << qPrintable(why);
  }

  static core::LazyLibrary<Missing> old("libc.so.6", "nothing", bindMissing);
  why.clear();
  EXPECT_EQ(old.get(&why), nullptr);
  EXPECT_EQ(why, "libc.so.6 has no suite_no_such_function");
}
