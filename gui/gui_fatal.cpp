/*
 * Reports a fatal error and ends the process with kExitStopped: through a message box on Win32,
 * otherwise a line on stderr.
 */
#include "gui/gui_fatal.h"

#include "common/exit_status.h"

#if defined(GUI_HAVE_WIN32)
#include <windows.h>
#else
#include <cstdio>
#include <cstdlib>
#endif

void gui_fatal(const char* text) {
#if defined(GUI_HAVE_WIN32)
  MessageBoxA(nullptr, text, "gui_mox2.dll", MB_OK);
  ExitProcess(kExitStopped);
#else
  std::fprintf(stderr, "gui_mox2.dll: %s\n", text);
  std::exit(static_cast<int>(kExitStopped));
#endif
}
