// The mouse cursor: ShowCursor's display counter, and a position kept in the
// game window's client area (updated by mouse messages and SetCursorPos).
#include "platform/win32/win32_state.h"

int WINAPI ShowCursor(BOOL show) {
  int& count = win32().cursor_count;
  count += show ? 1 : -1;
  if (win32_video_ready()) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return count;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = win32().cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  HWND game = win32().game_window;
  if (!game || !game->sdl) return FALSE;
  SDL_WarpMouseInWindow(game->sdl, x, y);
  win32().cursor = POINT{x, y};
  return TRUE;
}
