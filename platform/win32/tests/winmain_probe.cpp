// A program started through mox_winmain: prints the command line it got.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmd_line, int show) {
  std::printf("instance=%d previous=%d show=%d [%s]\n", instance != nullptr, previous != nullptr, show, cmd_line);
  return 0;
}
