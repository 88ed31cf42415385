// Window classes and windows over SDL windows.
#include <cstdio>
#include <cstdlib>

#include "common/code_page.h"
#include "platform/win32/win32_layer.h"
#include "platform/win32/win32_state.h"

namespace {

// Only ASCII letters are folded, and null gives an empty string. Class names are matched through
// this, so "Game" and "GAME" are the same class.
std::string lower(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// SDL window flags for a window style. A pop-up window becomes full screen
// when a full-screen display mode has been set (ChangeDisplaySettingsA).
Uint32 sdl_flags_for_style(DWORD style) {
  // Every window is made OpenGL and hidden, and ShowWindow shows it. WS_POPUP takes precedence
  // over WS_THICKFRAME. A pop-up without a full-screen mode stays a borderless window.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (style & WS_POPUP) {
    flags |= SDL_WINDOW_BORDERLESS;
    if (win32().fullscreen_mode_set) flags |= SDL_WINDOW_FULLSCREEN;
  } else if (style & WS_THICKFRAME) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  return flags;
}

}  // namespace

// Null for any handle not in the window list.
SDL_Window* mox_win32_sdl_window(HWND hwnd) { return win32_is_window(hwnd) ? hwnd->sdl : nullptr; }

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  // An atom in place of the class name is refused, as is a class without a window procedure.
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string key = lower(wc->lpszClassName);
  auto& classes = win32().classes;
  if (classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  WNDCLASSEXA copy = *wc;
  win32().class_names[key] = wc->lpszClassName;
  // The copy's name points into class_names and keeps the caller's case. Duplicates are refused
  // above, so that string is never reassigned under the pointer. The menu name is dropped rather
  // than kept as the caller's pointer.
  copy.lpszClassName = win32().class_names[key].c_str();
  copy.lpszMenuName = nullptr;
  classes[key] = copy;
  // Atoms only need to be distinct and non-zero.
  return static_cast<ATOM>(0xC000 + classes.size());
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                            int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
  if (!class_name || IS_INTRESOURCE(class_name)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  auto found = win32().classes.find(lower(class_name));
  if (found == win32().classes.end()) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (!win32_video_ready()) return nullptr;

  // CW_USEDEFAULT in x lets SDL place the window on both axes, whatever y was. A zero, negative or
  // default size becomes 640 by 480.
  if (x == CW_USEDEFAULT) x = y = SDL_WINDOWPOS_UNDEFINED;
  if (width == CW_USEDEFAULT || width <= 0) width = 640;
  if (height == CW_USEDEFAULT || height <= 0) height = 480;

  HWND hwnd = new HWND__;
  hwnd->class_key = found->first;
  hwnd->proc = found->second.lpfnWndProc;
  hwnd->style = style;
  hwnd->title = title ? title : "";
  hwnd->x = x;
  hwnd->y = y;
  hwnd->width = width;
  hwnd->height = height;
  hwnd->dc.owner = hwnd;

  Uint32 flags = sdl_flags_for_style(style);
  // hwnd->title keeps the caller's bytes, and only SDL gets the text converted by cp1250_to_utf8.
  hwnd->sdl = SDL_CreateWindow(cp1250_to_utf8(hwnd->title.c_str()).c_str(), x, y, width, height, flags);
  if (!hwnd->sdl) {
    std::fprintf(stderr, "Win32: CreateWindowExA: %s\n", SDL_GetError());
    delete hwnd;
    // Any SDL failure is reported as ERROR_NOT_ENOUGH_MEMORY, with SDL's own message on stderr.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if ((flags & SDL_WINDOW_FULLSCREEN) && win32().fullscreen_mode_set)
    SDL_SetWindowDisplayMode(hwnd->sdl, &win32().fullscreen_mode);
  // Reads back the size SDL really gave, which a full-screen mode can change. GetClientRect and
  // the WM_SIZE below then report that size.
  SDL_GetWindowSize(hwnd->sdl, &hwnd->width, &hwnd->height);

  win32().windows.push_back(hwnd);
  win32().game_window = hwnd;
  // The cursor starts wherever the pointer is, seen from the new client area.
  int px = 0, py = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&px, &py);
  SDL_GetWindowPosition(hwnd->sdl, &wx, &wy);
  win32().cursor = POINT{px - wx, py - wy};
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNORMAL);
  // Sent straight to the window procedure after any showing, with the size read back from SDL.
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(hwnd->width, hwnd->height));
  return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  if (!win32_is_window(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Sent while the window is still listed, so the procedure can still use the handle.
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  auto& state = win32();
  std::erase(state.windows, hwnd);
  // Dropping its queued messages keeps any of them from reaching the freed handle.
  std::erase_if(state.queue, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  // game_window falls back to the most recently created window still alive, or null.
  if (state.game_window == hwnd) state.game_window = state.windows.empty() ? nullptr : state.windows.back();
  if (state.focus == hwnd) state.focus = nullptr;
  if (hwnd->sdl) SDL_DestroyWindow(hwnd->sdl);
  delete hwnd;
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  if (!win32_is_window(hwnd)) return FALSE;
  // Returns the earlier visibility, as Windows does. Hiding does not mark the window for painting.
  BOOL was_visible = hwnd->visible ? TRUE : FALSE;
  switch (cmd) {
    case SW_HIDE:
      SDL_HideWindow(hwnd->sdl);
      hwnd->visible = false;
      return was_visible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      SDL_ShowWindow(hwnd->sdl);
      SDL_MinimizeWindow(hwnd->sdl);
      break;
    case SW_MAXIMIZE:
      SDL_ShowWindow(hwnd->sdl);
      SDL_MaximizeWindow(hwnd->sdl);
      break;
    case SW_RESTORE:
      SDL_ShowWindow(hwnd->sdl);
      SDL_RestoreWindow(hwnd->sdl);
      break;
    default:
      SDL_ShowWindow(hwnd->sdl);
      break;
  }
  // Every kind of show marks the window for painting, so the next UpdateWindow sends WM_PAINT.
  hwnd->visible = true;
  hwnd->needs_paint = true;
  return was_visible;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  if (!win32_is_window(hwnd)) return FALSE;
  // BeginPaint clears needs_paint, so a second UpdateWindow with nothing new shown sends nothing.
  if (hwnd->visible && hwnd->needs_paint) SendMessageA(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

// Null clears the focus. An invalid handle returns null and leaves the focus as it was.
HWND WINAPI SetFocus(HWND hwnd) {
  HWND previous = win32().focus;
  if (!hwnd) {
    win32().focus = nullptr;
    return previous;
  }
  if (!win32_is_window(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A hidden window takes the focus without being raised.
  if (hwnd->visible) SDL_RaiseWindow(hwnd->sdl);
  win32().focus = hwnd;
  return previous;
}

// The window manager draws the frame outside the SDL window, so the client
// area is the whole window and the rectangle stays as it is.
BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect || !win32_is_window(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  rect->left = 0;
  rect->top = 0;
  rect->right = hwnd->width;
  rect->bottom = hwnd->height;
  return TRUE;
}

// Alt+F4 becomes WM_SYSCOMMAND with SC_CLOSE, which becomes WM_CLOSE and then DestroyWindow. The
// low four bits of wparam are masked off before comparing with SC_CLOSE. Every other message
// returns 0 untouched.
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SYSKEYDOWN:
      if (wparam == VK_F4) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  if (!win32_is_window(hwnd) || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  ps->hdc = &hwnd->dc;
  // The whole client area is always reported as needing paint.
  ps->rcPaint = RECT{0, 0, hwnd->width, hwnd->height};
  hwnd->needs_paint = false;
  return ps->hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

// Icons and cursors come from resources the Linux build does not have; the
// handles only need to be distinct and non-null.
HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name) {
  static char icons[65536];
  // Integer resource ids from 0 to 65535 each get their own byte's address, so different ids give
  // different handles. All string names share icons[0].
  return reinterpret_cast<HICON>(&icons[IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0]);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR) {
  // Every cursor name gives the same handle.
  static char arrow;
  return reinterpret_cast<HCURSOR>(&arrow);
}

HGDIOBJ WINAPI GetStockObject(int object) {
  static char stock[16];
  // Only indices 0 to 15 have a handle, and any other index gets null.
  if (object < 0 || object >= 16) return nullptr;
  return &stock[object];
}

HDC WINAPI GetDC(HWND hwnd) {
  if (!win32_is_window(hwnd)) return nullptr;
  // Each window carries exactly one DC, so GetDC returns the same pointer every time. ReleaseDC
  // gives 1 only for that pair.
  return &hwnd->dc;
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) { return (win32_is_window(hwnd) && hdc == &hwnd->dc) ? 1 : 0; }
