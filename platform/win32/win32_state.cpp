// The layer's shared state: window classes, windows, the message queue and
// SDL's video part, which every piece of the layer stands on.
#include <cstdio>
#include <initializer_list>

#include "platform/win32/win32_state.h"

win32_state& win32() {
  static win32_state state;
  return state;
}

bool win32_video_driver_shows(const char* driver, const char* asked_for) {
  if (asked_for && asked_for[0]) return true;
  if (!driver) return false;
  for (const char* unseen : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, unseen) == 0) return false;
  return true;
}

bool win32_video_ready() {
  static bool no_display = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (no_display) return false;
  // Ctrl+C must still end the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "Win32: no display: %s\n", SDL_GetError());
    no_display = true;
    return false;
  }
  // Without a display SDL falls back to drivers that draw nowhere: a window
  // there would run unseen for ever. They serve only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!win32_video_driver_shows(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::fprintf(stderr, "Win32: no display: neither DISPLAY nor WAYLAND_DISPLAY names one (SDL offered \"%s\")\n",
                 driver);
    no_display = true;
    return false;
  }
  return true;
}

bool win32_is_window(HWND hwnd) {
  if (!hwnd) return false;
  for (HWND w : win32().windows)
    if (w == hwnd) return true;
  return false;
}

HWND win32_window_from_sdl(Uint32 window_id) {
  for (HWND w : win32().windows)
    if (w->sdl && SDL_GetWindowID(w->sdl) == window_id) return w;
  return win32().game_window;
}

MSG win32_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wparam;
  m.lParam = lparam;
  m.time = GetTickCount();
  m.pt = win32().cursor;
  return m;
}

void win32_post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  win32().queue.push_back(win32_message(hwnd, msg, wparam, lparam));
}
