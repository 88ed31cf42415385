#pragma once
// The one table from keyboard keys to virtual-key codes.
#include <windows.h>

#include <SDL.h>

struct key_code {
  UINT vk;        // 0 when the key has no virtual-key code
  bool extended;  // the extended-key bit (24) of the key message's lParam
};

// The code Windows gives a physical key with the Hungarian layout, the game's
// layout (Z and Y swapped, the accented letters on the OEM codes, "0" left of
// "1"). The number pad gives digits with Num Lock on and cursor keys without.
// AltGr (right Alt) is not in the table: it arrives as Ctrl followed by Alt.
key_code win32_key_from_scancode(SDL_Scancode scancode, bool numlock);
