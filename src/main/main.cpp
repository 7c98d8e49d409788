// Program entry. The window and the per-frame application arrive with the shell; until then the
// program prints its version line and exits.

#include <cstdio>

#ifndef TALVERN_VERSION
#define TALVERN_VERSION "0.1.0"
#endif

int main(int /*argc*/, char** /*argv*/) {
  std::printf("Talvern %s\n", TALVERN_VERSION);
  return 0;
}
