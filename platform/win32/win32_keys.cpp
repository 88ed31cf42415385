/*
 * Turns an SDL scancode into the Windows virtual-key code, extended bit and scan code by a linear
 * search through two constant tables, kKeys first and kPad second. For typing keys with a layout
 * lookup given, layout_vk asks the lookup for the key's character: letters give their uppercase
 * letter, digits themselves, US punctuation its OEM code, and any other character keeps the
 * Hungarian positional code from the table. Number-pad keys choose their digit or cursor code by
 * Num Lock. A scancode in neither table gives all zeros.
 */
#include "platform/win32/win32_keys.h"

namespace {

// One row per physical key; win32_key_from_scancode stops at the first row with the scancode, so
// each scancode should appear once.
struct key_entry {
  SDL_Scancode scancode;
  UINT vk;        // the Hungarian layout's code for the key at this position
  // Set where the key message carries the extended bit; for example LCTRL and RCTRL share scan
  // 0x1D and differ only in this flag.
  bool extended;
  BYTE scan;
  bool typing;    // a letter, digit or punctuation key: its code follows the layout
};

// Short names for the extended and typing columns, which keep each row on one line.
constexpr bool T = true, F = false;

// The vk column is what a key returns when it is not a typing key, when no layout lookup is given,
// or when layout_vk finds no code of its own for the character.
constexpr key_entry kKeys[] = {
    // Letters by position on a QWERTZ board: the key right of T is Z, the
    // one right of left Shift is Y.
    {SDL_SCANCODE_Q, 'Q', F, 0x10, T}, {SDL_SCANCODE_W, 'W', F, 0x11, T}, {SDL_SCANCODE_E, 'E', F, 0x12, T},
    {SDL_SCANCODE_R, 'R', F, 0x13, T}, {SDL_SCANCODE_T, 'T', F, 0x14, T}, {SDL_SCANCODE_Y, 'Z', F, 0x15, T},
    {SDL_SCANCODE_U, 'U', F, 0x16, T}, {SDL_SCANCODE_I, 'I', F, 0x17, T}, {SDL_SCANCODE_O, 'O', F, 0x18, T},
    {SDL_SCANCODE_P, 'P', F, 0x19, T}, {SDL_SCANCODE_A, 'A', F, 0x1E, T}, {SDL_SCANCODE_S, 'S', F, 0x1F, T},
    {SDL_SCANCODE_D, 'D', F, 0x20, T}, {SDL_SCANCODE_F, 'F', F, 0x21, T}, {SDL_SCANCODE_G, 'G', F, 0x22, T},
    {SDL_SCANCODE_H, 'H', F, 0x23, T}, {SDL_SCANCODE_J, 'J', F, 0x24, T}, {SDL_SCANCODE_K, 'K', F, 0x25, T},
    {SDL_SCANCODE_L, 'L', F, 0x26, T}, {SDL_SCANCODE_Z, 'Y', F, 0x2C, T}, {SDL_SCANCODE_X, 'X', F, 0x2D, T},
    {SDL_SCANCODE_C, 'C', F, 0x2E, T}, {SDL_SCANCODE_V, 'V', F, 0x2F, T}, {SDL_SCANCODE_B, 'B', F, 0x30, T},
    {SDL_SCANCODE_N, 'N', F, 0x31, T}, {SDL_SCANCODE_M, 'M', F, 0x32, T},
    // Number row: "0" sits left of "1"; ö, ü and ó follow "9".
    {SDL_SCANCODE_GRAVE, '0', F, 0x29, T}, {SDL_SCANCODE_1, '1', F, 0x02, T}, {SDL_SCANCODE_2, '2', F, 0x03, T},
    {SDL_SCANCODE_3, '3', F, 0x04, T}, {SDL_SCANCODE_4, '4', F, 0x05, T}, {SDL_SCANCODE_5, '5', F, 0x06, T},
    {SDL_SCANCODE_6, '6', F, 0x07, T}, {SDL_SCANCODE_7, '7', F, 0x08, T}, {SDL_SCANCODE_8, '8', F, 0x09, T},
    {SDL_SCANCODE_9, '9', F, 0x0A, T}, {SDL_SCANCODE_0, VK_OEM_3, F, 0x0B, T},
    {SDL_SCANCODE_MINUS, VK_OEM_2, F, 0x0C, T}, {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, F, 0x0D, T},
    // Accented letters and punctuation.
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, F, 0x1A, T},   // ő
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, F, 0x1B, T},  // ú
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, F, 0x27, T},     // é
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, F, 0x28, T},    // á
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, F, 0x2B, T},     // ű
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, F, 0x2B, T},     // ű on keyboards that report it here
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, F, 0x56, T},  // í
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, F, 0x33, T}, {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, F, 0x34, T},
    {SDL_SCANCODE_SLASH, VK_OEM_MINUS, F, 0x35, T},
    // Control keys.
    {SDL_SCANCODE_RETURN, VK_RETURN, F, 0x1C, F}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE, F, 0x01, F},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, F, 0x0E, F}, {SDL_SCANCODE_TAB, VK_TAB, F, 0x0F, F},
    {SDL_SCANCODE_SPACE, VK_SPACE, F, 0x39, F}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, F, 0x3A, F},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, F, 0x2A, F}, {SDL_SCANCODE_RSHIFT, VK_SHIFT, F, 0x36, F},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, F, 0x1D, F}, {SDL_SCANCODE_RCTRL, VK_CONTROL, T, 0x1D, F},
    {SDL_SCANCODE_LALT, VK_MENU, F, 0x38, F}, {SDL_SCANCODE_LGUI, VK_LWIN, T, 0x5B, F},
    {SDL_SCANCODE_RGUI, VK_RWIN, T, 0x5C, F}, {SDL_SCANCODE_APPLICATION, VK_APPS, T, 0x5D, F},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, T, 0x37, F}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, F, 0x46, F},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, F, 0x45, F}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, T, 0x45, F},
    {SDL_SCANCODE_CLEAR, VK_CLEAR, F, 0, F}, {SDL_SCANCODE_SELECT, VK_SELECT, F, 0, F},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE, F, 0, F}, {SDL_SCANCODE_HELP, VK_HELP, F, 0, F},
    // Cursor block.
    {SDL_SCANCODE_INSERT, VK_INSERT, T, 0x52, F}, {SDL_SCANCODE_DELETE, VK_DELETE, T, 0x53, F},
    {SDL_SCANCODE_HOME, VK_HOME, T, 0x47, F}, {SDL_SCANCODE_END, VK_END, T, 0x4F, F},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, T, 0x49, F}, {SDL_SCANCODE_PAGEDOWN, VK_NEXT, T, 0x51, F},
    {SDL_SCANCODE_LEFT, VK_LEFT, T, 0x4B, F}, {SDL_SCANCODE_RIGHT, VK_RIGHT, T, 0x4D, F},
    {SDL_SCANCODE_UP, VK_UP, T, 0x48, F}, {SDL_SCANCODE_DOWN, VK_DOWN, T, 0x50, F},
    // Number pad keys that do not depend on Num Lock.
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, T, 0x35, F}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, F, 0x37, F},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, F, 0x4A, F}, {SDL_SCANCODE_KP_PLUS, VK_ADD, F, 0x4E, F},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, T, 0x1C, F},
    // Function keys.
    {SDL_SCANCODE_F1, VK_F1, F, 0x3B, F}, {SDL_SCANCODE_F2, VK_F2, F, 0x3C, F},
    {SDL_SCANCODE_F3, VK_F3, F, 0x3D, F}, {SDL_SCANCODE_F4, VK_F4, F, 0x3E, F},
    {SDL_SCANCODE_F5, VK_F5, F, 0x3F, F}, {SDL_SCANCODE_F6, VK_F6, F, 0x40, F},
    {SDL_SCANCODE_F7, VK_F7, F, 0x41, F}, {SDL_SCANCODE_F8, VK_F8, F, 0x42, F},
    {SDL_SCANCODE_F9, VK_F9, F, 0x43, F}, {SDL_SCANCODE_F10, VK_F10, F, 0x44, F},
    {SDL_SCANCODE_F11, VK_F11, F, 0x57, F}, {SDL_SCANCODE_F12, VK_F12, F, 0x58, F},
    {SDL_SCANCODE_F13, VK_F13, F, 0x64, F}, {SDL_SCANCODE_F14, VK_F14, F, 0x65, F},
    {SDL_SCANCODE_F15, VK_F15, F, 0x66, F}, {SDL_SCANCODE_F16, VK_F16, F, 0x67, F},
    {SDL_SCANCODE_F17, VK_F17, F, 0x68, F}, {SDL_SCANCODE_F18, VK_F18, F, 0x69, F},
    {SDL_SCANCODE_F19, VK_F19, F, 0x6A, F}, {SDL_SCANCODE_F20, VK_F20, F, 0x6B, F},
    {SDL_SCANCODE_F21, VK_F21, F, 0x6C, F}, {SDL_SCANCODE_F22, VK_F22, F, 0x6D, F},
    {SDL_SCANCODE_F23, VK_F23, F, 0x6E, F}, {SDL_SCANCODE_F24, VK_F24, F, 0x76, F},
};

// Number pad keys: digits with Num Lock, cursor keys without.
struct pad_entry {
  // The number pad's rows carry no extended flag: win32_key_from_scancode always returns false for
  // them.
  SDL_Scancode scancode;
  // Returned when numlock is true.
  UINT digit_vk;
  // Returned when numlock is false; the scan code stays the same either way.
  UINT cursor_vk;
  BYTE scan;
};

// Example: KP_7 gives VK_NUMPAD7 with Num Lock on and VK_HOME with it off, both with scan 0x47;
// HOME in kKeys has the same scan but the extended bit set.
constexpr pad_entry kPad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52}, {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END, 0x4F},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN, 0x50},   {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT, 0x51},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT, 0x4B},   {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR, 0x4C},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT, 0x4D},  {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME, 0x47},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP, 0x48},     {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR, 0x49},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53},
};

// The OEM code Windows gives the US layout's punctuation, by character.
UINT punctuation_vk(SDL_Keycode c) {
  // Returns 0 for any character outside this list, which layout_vk takes to mean that the table's
  // code should stay; '=' and '+' share one code.
  switch (c) {
    case ';': return VK_OEM_1;
    case '=': case '+': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: return 0;
  }
}

// The code of a typing key under the layout.
UINT layout_vk(const key_entry& k, layout_lookup layout) {
  // The layout with its 0 left of 1 (the Hungarian one) has ö right of 9.
  if (k.scancode == SDL_SCANCODE_0) return layout(SDL_SCANCODE_GRAVE) == '0' ? k.vk : '0';
  // SDL_SCANCODE_0 never reaches here: SDL reports that key as '0' on every layout, so the line
  // above asks what the GRAVE key carries instead, keeping the table's code when GRAVE is '0' and
  // giving '0' otherwise.
  const SDL_Keycode c = layout(k.scancode);
  // Example: a US layout reports 'y' for SDL_SCANCODE_Y and gets 'Y', while the Hungarian one
  // reports 'z' and gets 'Z', the code the table already holds.
  if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
  if (c >= '0' && c <= '9') return static_cast<UINT>(c);
  // A character outside the list, such as the é on SDL_SCANCODE_SEMICOLON, gives 0, so that key
  // keeps VK_OEM_1 from the table.
  const UINT oem = punctuation_vk(c);
  return oem ? oem : k.vk;
}

}  // namespace

// The layout only matters for rows marked typing, and numlock only for kPad rows; with a null
// layout every key gets its table code.
key_code win32_key_from_scancode(SDL_Scancode scancode, layout_lookup layout, bool numlock) {
  for (const key_entry& k : kKeys)
    if (k.scancode == scancode) return {k.typing && layout ? layout_vk(k, layout) : k.vk, k.extended, k.scan};
  for (const pad_entry& p : kPad)
    if (p.scancode == scancode) return {numlock ? p.digit_vk : p.cursor_vk, false, p.scan};
  // A vk of 0 tells the caller that the key has no virtual-key code.
  return {0, false, 0};
}
