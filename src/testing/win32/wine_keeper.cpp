// The long-lived Wine process of a Windows test run (cmake/wine-keeper.sh): it says it is ready,
// then waits to be ended. A run that never reaches its cleanup leaves it behind for an hour at
// most.
#include <windows.h>

#include <cstdio>

int main() {
  std::puts("ready");
  std::fflush(stdout);
  ::Sleep(60 * 60 * 1000);
  return 0;
}
