/*
 * Shows the Win32 message box raised when every texture pool entry is taken.
 */
#include "engine/texture_pool.h"

#include <windows.h>

void report_texture_pool_full() {
  MessageBoxA(nullptr, "Run out of free texture-space!\nPlease check for updates!", "MOX v2.3",
              MB_OK);
}
