// Process exit.
#include <cstdio>
#include <cstdlib>

#include <windows.h>

void WINAPI ExitProcess(UINT exit_code) {
  // Flushes every open output stream before the process ends.
  std::fflush(nullptr);
  std::exit(static_cast<int>(exit_code));
}
