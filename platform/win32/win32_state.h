#pragma once
// State shared by the pieces of the Win32 layer: window classes, windows, the
// message queue and the cursor. One instance lives in libmox_win32.so, so every
// library of the game sees the same windows and the same queue.
#include <windows.h>

#include <SDL.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

struct HDC__ {
  HWND owner = nullptr;
  int pixel_format = 0;  // 0 until SetPixelFormat
};

struct HWND__ {
  SDL_Window* sdl = nullptr;
  std::string class_key;  // lower-case class name
  WNDPROC proc = nullptr;
  DWORD style = 0;
  std::string title;
  int x = 0, y = 0;
  int width = 0, height = 0;  // client area
  bool visible = false;
  bool needs_paint = false;
  HDC__ dc;
};

struct HGLRC__ {
  SDL_GLContext context = nullptr;
};

struct win32_state {
  std::map<std::string, WNDCLASSEXA> classes;  // by lower-case name
  std::map<std::string, std::string> class_names;
  std::vector<HWND> windows;
  HWND game_window = nullptr;  // the most recently created window
  HWND focus = nullptr;
  std::deque<MSG> queue;
  bool quit_posted = false;
  int quit_code = 0;
  POINT cursor = {0, 0};  // in the game window's client area
  int cursor_count = 0;   // ShowCursor's display counter
  bool fullscreen_mode_set = false;
  SDL_DisplayMode fullscreen_mode = {};
  unsigned mouse_buttons = 0;  // MK_ flags of the buttons held
  bool key_down[256] = {};
};

win32_state& win32();

// Starts SDL's video part once; false (with a message) when there is no display.
bool win32_video_ready();
// Whether a video driver shows its windows to someone: the offscreen and
// dummy drivers do only when asked for (SDL_VIDEODRIVER names a driver).
bool win32_video_driver_shows(const char* driver, const char* asked_for);
bool win32_is_window(HWND hwnd);
HWND win32_window_from_sdl(Uint32 window_id);

// Queue helpers.
// A message stamped with the time and the cursor's place, as the queue holds it.
MSG win32_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
void win32_post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Turns the pending SDL events into messages.
void win32_pump_events();
