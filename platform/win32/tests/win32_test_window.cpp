/*
 * Provides the window for the message tests, whose procedure appends every message it receives to
 * the static log. The constructor registers the class once, clears the log and shows and focuses
 * the window. drain clears the log, pumps all queued messages through TranslateMessage and
 * DispatchMessageA, and returns the recorded ones, optionally filtered by kind. The log is shared,
 * so only the latest window's messages can be told apart.
 */
#include "win32_test_window.h"

#include <algorithm>

#include "platform/win32/win32_layer.h"

std::vector<seen_message> test_window::log;

namespace {

LRESULT CALLBACK record_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  test_window::log.push_back({msg, wparam, lparam});
  if (msg == WM_CLOSE || msg == WM_SYSCOMMAND) return 0;  // the game keeps its window
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

void register_once() {
  static bool done = false;
  if (done) return;
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = record_proc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "Mox_Test_Window";
  // done is set only on success, so a failed registration is tried again by the next window.
  done = RegisterClassExA(&wc) != 0;
}

}  // namespace

test_window::test_window(DWORD style, int width, int height) {
  register_once();
  log.clear();
  RECT r = {0, 0, width, height};
  // Grows the rectangle by the frame of the style, so that the client area, not the outer window,
  // is width by height.
  AdjustWindowRect(&r, style, FALSE);
  hwnd_ = CreateWindowExA(0, "mox_test_window", "test", style, 0, 0, r.right - r.left, r.bottom - r.top,
                          nullptr, nullptr, nullptr, nullptr);
  if (hwnd_) {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    SetFocus(hwnd_);
  }
}

// Destroys the window, then dispatches what is still queued so that it cannot reach the next
// test's log. Pumping stops at WM_QUIT.
test_window::~test_window() {
  if (hwnd_) DestroyWindow(hwnd_);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) DispatchMessageA(&m);
}

// Pushed SDL events must carry this id to be routed to this window.
Uint32 test_window::sdl_id() const { return SDL_GetWindowID(mox_win32_sdl_window(hwnd_)); }

std::vector<seen_message> test_window::drain(std::vector<UINT> only) {
  log.clear();
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT ends the pumping and is not dispatched.
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  std::vector<seen_message> out;
  for (const auto& s : log)
    if (only.empty() || std::find(only.begin(), only.end(), s.msg) != only.end()) out.push_back(s);
  return out;
}
