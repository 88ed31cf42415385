// The message queue: posted messages and translated SDL events in arrival
// order, then WM_PAINT for windows that need it, then WM_QUIT.
#include <utility>

#include "platform/win32/win32_layer.h"
#include "platform/win32/win32_state.h"

namespace {

std::vector<std::pair<mox_pump_hook, void*>>& pump_hooks() {
  static std::vector<std::pair<mox_pump_hook, void*>> hooks;
  return hooks;
}

bool matches(const MSG& m, HWND hwnd, UINT filter_min, UINT filter_max) {
  // hwnd (HWND)-1 asks for thread messages only.
  if (hwnd == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd) return false;
  } else if (hwnd && m.hwnd != hwnd) {
    return false;
  }
  if (filter_min == 0 && filter_max == 0) return true;
  return m.message >= filter_min && m.message <= filter_max;
}

}  // namespace

void mox_win32_add_pump_hook(mox_pump_hook hook, void* user) {
  if (hook) pump_hooks().emplace_back(hook, user);
}

void mox_win32_remove_pump_hook(mox_pump_hook hook, void* user) {
  std::erase(pump_hooks(), std::make_pair(hook, user));
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (!msg) return FALSE;
  win32_pump_events();
  // A hook may remove itself while it runs.
  auto hooks = pump_hooks();
  for (auto& [hook, user] : hooks) hook(user);

  auto& state = win32();
  for (auto it = state.queue.begin(); it != state.queue.end(); ++it) {
    if (!matches(*it, hwnd, filter_min, filter_max)) continue;
    *msg = *it;
    if (remove & PM_REMOVE) state.queue.erase(it);
    return TRUE;
  }
  for (HWND w : state.windows) {
    if (!w->visible || !w->needs_paint) continue;
    MSG paint = win32_message(w, WM_PAINT, 0, 0);
    if (!matches(paint, hwnd, filter_min, filter_max)) continue;
    *msg = paint;  // stays pending until BeginPaint validates the window
    return TRUE;
  }
  if (state.quit_posted) {
    MSG quit = win32_message(nullptr, WM_QUIT, static_cast<WPARAM>(state.quit_code), 0);
    if (hwnd == nullptr && matches(quit, nullptr, filter_min, filter_max)) {
      *msg = quit;
      if (remove & PM_REMOVE) state.quit_posted = false;
      return TRUE;
    }
  }
  return FALSE;
}

// Characters come from the keyboard's text events; only the control keys
// that type a character of their own are left for this step.
BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  switch (msg->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      win32_post(msg->hwnd, WM_CHAR, msg->wParam, msg->lParam);
      return TRUE;
    default:
      return TRUE;
  }
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd && !win32_is_window(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  win32_post(hwnd, msg, wparam, lparam);
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!win32_is_window(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return hwnd->proc(hwnd, msg, wparam, lparam);
}

void WINAPI PostQuitMessage(int exit_code) {
  win32().quit_posted = true;
  win32().quit_code = exit_code;
}
