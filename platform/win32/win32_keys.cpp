#include "platform/win32/win32_keys.h"

namespace {

struct key_entry {
  SDL_Scancode scancode;
  UINT vk;
  bool extended;
};

constexpr key_entry kKeys[] = {
    // Letters, QWERTZ: the key right of T is Z, the one right of left Shift is Y.
    {SDL_SCANCODE_A, 'A', false}, {SDL_SCANCODE_B, 'B', false}, {SDL_SCANCODE_C, 'C', false},
    {SDL_SCANCODE_D, 'D', false}, {SDL_SCANCODE_E, 'E', false}, {SDL_SCANCODE_F, 'F', false},
    {SDL_SCANCODE_G, 'G', false}, {SDL_SCANCODE_H, 'H', false}, {SDL_SCANCODE_I, 'I', false},
    {SDL_SCANCODE_J, 'J', false}, {SDL_SCANCODE_K, 'K', false}, {SDL_SCANCODE_L, 'L', false},
    {SDL_SCANCODE_M, 'M', false}, {SDL_SCANCODE_N, 'N', false}, {SDL_SCANCODE_O, 'O', false},
    {SDL_SCANCODE_P, 'P', false}, {SDL_SCANCODE_Q, 'Q', false}, {SDL_SCANCODE_R, 'R', false},
    {SDL_SCANCODE_S, 'S', false}, {SDL_SCANCODE_T, 'T', false}, {SDL_SCANCODE_U, 'U', false},
    {SDL_SCANCODE_V, 'V', false}, {SDL_SCANCODE_W, 'W', false}, {SDL_SCANCODE_X, 'X', false},
    {SDL_SCANCODE_Y, 'Z', false}, {SDL_SCANCODE_Z, 'Y', false},
    // Number row: "0" sits left of "1"; ö, ü and ó follow "9".
    {SDL_SCANCODE_GRAVE, '0', false}, {SDL_SCANCODE_1, '1', false}, {SDL_SCANCODE_2, '2', false},
    {SDL_SCANCODE_3, '3', false}, {SDL_SCANCODE_4, '4', false}, {SDL_SCANCODE_5, '5', false},
    {SDL_SCANCODE_6, '6', false}, {SDL_SCANCODE_7, '7', false}, {SDL_SCANCODE_8, '8', false},
    {SDL_SCANCODE_9, '9', false}, {SDL_SCANCODE_0, VK_OEM_3, false},
    {SDL_SCANCODE_MINUS, VK_OEM_2, false}, {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},
    // Accented letters and punctuation.
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},   // ő
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false},  // ú
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},     // é
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},    // á
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},     // ű
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, false},     // ű on keyboards that report it here
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, false},  // í
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false}, {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false},
    {SDL_SCANCODE_SLASH, VK_OEM_MINUS, false},
    // Control keys.
    {SDL_SCANCODE_RETURN, VK_RETURN, false}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false}, {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, false}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false}, {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false}, {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LALT, VK_MENU, false}, {SDL_SCANCODE_LGUI, VK_LWIN, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, true}, {SDL_SCANCODE_APPLICATION, VK_APPS, true},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, true}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, false}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, true},
    {SDL_SCANCODE_CLEAR, VK_CLEAR, false}, {SDL_SCANCODE_SELECT, VK_SELECT, false},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE, false}, {SDL_SCANCODE_HELP, VK_HELP, false},
    // Cursor block.
    {SDL_SCANCODE_INSERT, VK_INSERT, true}, {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_HOME, VK_HOME, true}, {SDL_SCANCODE_END, VK_END, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true}, {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, true}, {SDL_SCANCODE_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_UP, VK_UP, true}, {SDL_SCANCODE_DOWN, VK_DOWN, true},
    // Number pad keys that do not depend on Num Lock.
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false}, {SDL_SCANCODE_KP_PLUS, VK_ADD, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    // Function keys.
    {SDL_SCANCODE_F1, VK_F1, false}, {SDL_SCANCODE_F2, VK_F2, false}, {SDL_SCANCODE_F3, VK_F3, false},
    {SDL_SCANCODE_F4, VK_F4, false}, {SDL_SCANCODE_F5, VK_F5, false}, {SDL_SCANCODE_F6, VK_F6, false},
    {SDL_SCANCODE_F7, VK_F7, false}, {SDL_SCANCODE_F8, VK_F8, false}, {SDL_SCANCODE_F9, VK_F9, false},
    {SDL_SCANCODE_F10, VK_F10, false}, {SDL_SCANCODE_F11, VK_F11, false},
    {SDL_SCANCODE_F12, VK_F12, false}, {SDL_SCANCODE_F13, VK_F13, false},
    {SDL_SCANCODE_F14, VK_F14, false}, {SDL_SCANCODE_F15, VK_F15, false},
    {SDL_SCANCODE_F16, VK_F16, false}, {SDL_SCANCODE_F17, VK_F17, false},
    {SDL_SCANCODE_F18, VK_F18, false}, {SDL_SCANCODE_F19, VK_F19, false},
    {SDL_SCANCODE_F20, VK_F20, false}, {SDL_SCANCODE_F21, VK_F21, false},
    {SDL_SCANCODE_F22, VK_F22, false}, {SDL_SCANCODE_F23, VK_F23, false},
    {SDL_SCANCODE_F24, VK_F24, false},
};

// Number pad keys: digits with Num Lock, cursor keys without.
struct pad_entry {
  SDL_Scancode scancode;
  UINT digit_vk;
  UINT cursor_vk;
};

constexpr pad_entry kPad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},   {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},   {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},     {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

}  // namespace

key_code win32_key_from_scancode(SDL_Scancode scancode, bool numlock) {
  for (const key_entry& k : kKeys)
    if (k.scancode == scancode) return {k.vk, k.extended};
  for (const pad_entry& p : kPad)
    if (p.scancode == scancode) return {numlock ? p.digit_vk : p.cursor_vk, false};
  return {0, false};
}
