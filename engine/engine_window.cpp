/*
 * Gives every back-end the same window creation, aspect ratio and sprite scaling.
 * create_engine_window reads the window's fullscreen, size, title and icons, and sets its style.
 */
#include "engine/engine_window.h"

HWND create_engine_window(mox23_window& w, const char* class_name) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = w.wndproc;
  wc.hInstance = w.instance;
  wc.hIcon = w.icon;
  wc.hIconSm = w.icon_small;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = class_name;
  RegisterClassExA(&wc);

  if (w.fullscreen) {
    w.style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    w.set_display_mode();
  } else {
    w.style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  }
  // AdjustWindowRect grows the requested client rectangle by the style's frame. A 1024 x 768
  // request therefore gives a larger outer window whose client area is 1024 x 768.
  RECT r = {0, 0, LONG(w.width), LONG(w.height)};
  AdjustWindowRect(&r, w.style, FALSE);
  HWND h = CreateWindowExA(0, class_name, w.title, w.style, 0, 0, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, w.instance, nullptr);
  ShowWindow(h, SW_SHOWNORMAL);
  UpdateWindow(h);
  SetFocus(h);
  return h;
}

float window_aspect(const mox23_window& w) {
  return float(w.width > 0 ? w.width : 1) / float(w.height > 0 ? w.height : 1);
}

void update_sprite_scale(const mox23_window& w, mox23_sprite* sprite) {
  if (!sprite) return;
  sprite->scale_x = float(w.width) / 1024.0f;
  // At a window of 1280 x 960, both factors are 1.25.
  sprite->scale_y = float(w.height) / 768.0f;
}
