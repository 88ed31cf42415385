#pragma once
// The one table from keyboard keys to virtual-key codes and scan codes.
#include <windows.h>

#include <SDL.h>

struct key_code {
  UINT vk;        // 0 when the key has no virtual-key code
  bool extended;  // the extended-key bit (24) of the key message's lParam
  BYTE scan;      // the key's scan code (lParam bits 16 to 23)
};

// The character a layout puts on a key without modifiers, as SDL reports it
// (SDL_GetKeyFromScancode). SDL always reports the digit keys 1 to 0 as
// their digits, whatever the layout puts there.
typedef SDL_Keycode (*layout_lookup)(SDL_Scancode scancode);

// The code Windows gives a key with the user's layout: letters and digits
// give their own code and the ASCII punctuation of the US layout its OEM
// code, wherever the layout puts them. Keys whose character is none of these
// (the accented letters of the Hungarian layout) keep the codes the
// Hungarian layout gives them by position, and so does the key right of 9
// when the layout has its 0 left of 1: that layout comes out exactly as it
// always did. The number pad gives digits with Num Lock on and cursor keys
// without. AltGr (right Alt) is not in the table: it arrives as Ctrl followed
// by Alt.
key_code win32_key_from_scancode(SDL_Scancode scancode, layout_lookup layout, bool numlock);
