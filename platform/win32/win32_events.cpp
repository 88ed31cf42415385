// SDL events become window messages the way Windows would post them.
#include "common/code_page.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_state.h"

namespace {

bool left_alt_held = false;  // plain Alt (AltGr counts as Ctrl+Alt)
// Left Alt took part in a combination: Ctrl was held when it went down, or
// another key went down while it was held. Its release is then a plain key-up,
// as on Windows; only Alt pressed and let go alone gives a system key-up.
bool alt_combination = false;

WPARAM mouse_key_flags() {
  const auto& st = win32();
  WPARAM flags = st.mouse_buttons;
  if (st.key_down[VK_SHIFT]) flags |= MK_SHIFT;
  if (st.key_down[VK_CONTROL]) flags |= MK_CONTROL;
  return flags;
}

// One key message. Keys pressed while plain Alt is held (Alt itself and F10
// too) are system keys, unless Ctrl is down as well.
void post_key(HWND hwnd, const key_code& key, bool down, bool system_release_allowed = true) {
  auto& st = win32();
  const UINT vk = key.vk;
  const bool was_down = st.key_down[vk];
  st.key_down[vk] = down;
  const bool ctrl = st.key_down[VK_CONTROL];
  const bool alt = left_alt_held;
  const bool system = !ctrl && (alt || vk == VK_F10) && (down || system_release_allowed);

  LPARAM lparam = 1;  // repeat count
  lparam |= static_cast<LPARAM>(key.scan) << 16;
  if (key.extended) lparam |= 1L << 24;
  if (system && alt) lparam |= 1L << 29;
  if (down ? was_down : true) lparam |= 1L << 30;
  if (!down) lparam |= 1L << 31;

  UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  win32_post(hwnd, msg, vk, lparam);
}

void translate_key(const SDL_KeyboardEvent& e) {
  HWND hwnd = win32_window_from_sdl(e.windowID);
  if (!hwnd) return;
  const bool down = e.type == SDL_KEYDOWN;
  if (e.keysym.scancode == SDL_SCANCODE_RALT) {
    // AltGr: a left Ctrl, then the right Alt; both let go in the same order.
    if (down && left_alt_held) alt_combination = true;
    post_key(hwnd, {VK_CONTROL, false, 0x1D}, down);
    post_key(hwnd, {VK_MENU, true, 0x38}, down);
    return;
  }
  const key_code key =
      win32_key_from_scancode(e.keysym.scancode, SDL_GetKeyFromScancode, (e.keysym.mod & KMOD_NUM) != 0);
  if (!key.vk) return;
  if (e.keysym.scancode == SDL_SCANCODE_LALT) {
    if (down && !e.repeat) {
      left_alt_held = true;
      alt_combination = win32().key_down[VK_CONTROL];
    }
    post_key(hwnd, key, down, !alt_combination);
    if (!down) left_alt_held = false;
    return;
  }
  if (down && left_alt_held) alt_combination = true;
  post_key(hwnd, key, down);
}

// Decodes one UTF-8 sequence; returns 0xFFFD for a broken one.
uint32_t next_code_point(const unsigned char*& p) {
  uint32_t c = *p++;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (c >= 0x80 && extra == 0) return 0xFFFD;
  c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (*p++ & 0x3F);
  }
  return c;
}

void translate_text(const SDL_TextInputEvent& e) {
  HWND hwnd = win32_window_from_sdl(e.windowID);
  if (!hwnd) return;
  const bool system = left_alt_held && !win32().key_down[VK_CONTROL];
  const unsigned char* p = reinterpret_cast<const unsigned char*>(e.text);
  while (*p) {
    int byte = cp1250_from_unicode(next_code_point(p));
    if (byte < 0x20 || byte == 0x7F) continue;  // no such character, or a control key's
    win32_post(hwnd, system ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(byte), 1);
  }
}

void track_cursor(HWND hwnd, int x, int y) {
  if (hwnd == win32().game_window) win32().cursor = POINT{x, y};
}

void translate_button(const SDL_MouseButtonEvent& e) {
  HWND hwnd = win32_window_from_sdl(e.windowID);
  if (!hwnd) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  UINT msg;
  WPARAM flag;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      flag = MK_LBUTTON;
      break;
    case SDL_BUTTON_RIGHT:
      msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      flag = MK_RBUTTON;
      break;
    case SDL_BUTTON_MIDDLE:
      msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      flag = MK_MBUTTON;
      break;
    default:
      return;
  }
  if (down)
    win32().mouse_buttons |= static_cast<unsigned>(flag);
  else
    win32().mouse_buttons &= ~static_cast<unsigned>(flag);
  track_cursor(hwnd, e.x, e.y);
  win32_post(hwnd, msg, mouse_key_flags(), MAKELPARAM(e.x, e.y));
}

// One WM_MOUSEWHEEL of +-120 per notch.
void translate_wheel(const SDL_MouseWheelEvent& e) {
  HWND hwnd = win32_window_from_sdl(e.windowID);
  if (!hwnd) return;
  int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  const short delta = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
  const POINT at = win32().cursor;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i)
    win32_post(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(mouse_key_flags(), delta), MAKELPARAM(at.x, at.y));
}

void translate_window(const SDL_WindowEvent& e) {
  HWND hwnd = win32_window_from_sdl(e.windowID);
  if (!hwnd || !hwnd->sdl || SDL_GetWindowID(hwnd->sdl) != e.windowID) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      win32_post(hwnd, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      hwnd->width = e.data1;
      hwnd->height = e.data2;
      win32_post(hwnd, WM_SIZE,
                 (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      win32_post(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      win32_post(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(hwnd->width, hwnd->height));
      hwnd->needs_paint = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      hwnd->needs_paint = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
      hwnd->x = e.data1;
      hwnd->y = e.data2;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      win32().focus = hwnd;
      break;
    default:
      break;
  }
}

}  // namespace

void win32_pump_events() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        translate_key(e.key);
        break;
      case SDL_TEXTINPUT:
        translate_text(e.text);
        break;
      case SDL_MOUSEMOTION: {
        HWND hwnd = win32_window_from_sdl(e.motion.windowID);
        if (!hwnd) break;
        track_cursor(hwnd, e.motion.x, e.motion.y);
        win32_post(hwnd, WM_MOUSEMOVE, mouse_key_flags(), MAKELPARAM(e.motion.x, e.motion.y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        translate_button(e.button);
        break;
      case SDL_MOUSEWHEEL:
        translate_wheel(e.wheel);
        break;
      case SDL_WINDOWEVENT:
        translate_window(e.window);
        break;
      default:
        break;  // SDL_QUIT included: closing goes through WM_CLOSE
    }
  }
}
