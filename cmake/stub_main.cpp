// Placeholder entry point for a program whose windows are not built yet.
#include <cstdio>
int main() {
  std::fprintf(stderr, "%s: this program is not available yet\n", SUITE_PROGRAM_NAME);
  return 1;
}
