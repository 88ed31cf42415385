#include "game/startup/game_window.h"

#include "common/text_utils.h"
#include "core/core_mox2.h"
#include "engine/mox23.h"
#include "game/input/keys.h"
#include "game/shared/game_state.h"

namespace {
HWND no_window = nullptr;

// The layout's character for a key arrives as a character message right
// behind its key-down; the console and text fields type that one.
bool character_follows(HWND window) {
  MSG next;
  return PeekMessageA(&next, window, 0, 0, PM_NOREMOVE) && next.message == WM_CHAR;
}
// A mouse message's point in the client area: two signed 16-bit words.
int point_x(LPARAM lparam) { return static_cast<int16_t>(LOWORD(lparam)); }
int point_y(LPARAM lparam) { return static_cast<int16_t>(HIWORD(lparam)); }
}  // namespace

HWND* box_owner = &no_window;

void game_msgbox(const char* text) { MessageBoxA(box_owner ? *box_owner : nullptr, text, "Kordax", MB_OK); }

void game_quit() { PostQuitMessage(0); }

LRESULT CALLBACK game_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const int key = static_cast<int>(wparam & 0xFF);
  switch (message) {
    case WM_KEYDOWN:
      if (wparam == VK_SHIFT) input.shift_down = 1;
      if (wparam == VK_MENU) input.alt_down = 1;
      input.char_message_follows = character_follows(window);
      key_event(key);
      input.char_message_follows = 0;
      return 0;
    case WM_KEYUP:
      if (wparam == VK_SHIFT) input.shift_down = 0;
      if (wparam == VK_MENU) input.alt_down = 0;
      key_release(key);
      return 0;
    case WM_CHAR:
      char_event(static_cast<unsigned char>(wparam & 0xFF));
      return 0;
    case WM_SYSKEYUP:
      // Alt let go as a system key still ends the Alt column of text entry.
      if (wparam == VK_MENU) input.alt_down = 0;
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_LBUTTONDOWN: mouse_press(1, point_x(lparam), point_y(lparam)); return 0;
    case WM_LBUTTONUP: key_release(1); return 0;
    case WM_RBUTTONDOWN: mouse_press(2, point_x(lparam), point_y(lparam)); return 0;
    case WM_RBUTTONUP: key_release(2); return 0;
    case WM_MBUTTONDOWN: key_event(4); return 0;
    case WM_MBUTTONUP: key_release(4); return 0;
    case WM_MOUSEWHEEL: {
      const int16_t delta = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
      if (delta > 0) key_event(KEY_WHEEL_UP);
      if (delta < 0) key_event(KEY_WHEEL_DOWN);
      return 0;
    }
    case WM_SIZE:
      if (engine && engine->window) engine->window->resize();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_CLOSE:
      // The close box does not end the game. The packs stay open because the
      // game goes on reading from them; only the scratch file is emptied.
      file_clear(SCRATCH_FILE);
      return 0;
    case WM_SYSCOMMAND:
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}
