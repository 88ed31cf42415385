/*
 * Tests how the layer turns SDL events into Win32 window messages. Each test makes a test_window,
 * pushes synthetic SDL events with the push_* helpers, and calls drain, which pumps the queue
 * through TranslateMessage and DispatchMessageA and returns what the window procedure recorded,
 * filtered to the kinds asked for. The checks cover the bit fields in key lParams, Alt and AltGr
 * handling, text converted to code page 1250, mouse coordinates and wheel deltas, window close and
 * resize, PeekMessageA's loop semantics and GetTickCount.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "win32_test_window.h"

namespace {

// sym is derived from the scancode with SDL_GetKeyFromScancode, so it follows the current layout.
// A nonzero repeat marks an auto-repeated key-down.
void push_key(Uint32 window, SDL_Scancode sc, bool down, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void push_text(Uint32 window, const char* utf8) {
  SDL_Event e = {};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = window;
  // Copies at most one byte less than the buffer, so the zeroed event keeps the text terminated;
  // longer input is cut.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void push_button(Uint32 window, Uint8 button, bool down, int x, int y) {
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void push_wheel(Uint32 window, int y, bool flipped = false) {
  SDL_Event e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window;
  e.wheel.y = y;
  // With the flipped direction the layer is expected to negate y: a flipped +1 yields a delta of
  // -120 in the wheel test.
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

// WM_CHAR is left out, so characters that TranslateMessage adds do not count in the key tests.
const std::vector<UINT> kKeyMessages = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP};

// Expected wParam virtual key, extended bit (lParam bit 24) and scan code (lParam bits 16-23) for
// one SDL scancode pressed with the given modifiers.
struct key_case {
  SDL_Scancode scancode;
  Uint16 mod;
  UINT vk;
  bool extended;
  BYTE scan;
};

// Keys whose codes no layout changes, with their scan codes. The codes that
// follow the layout are checked in keys_table_test.cpp and, with real key
// presses under two layouts, in keyboard_layout_test.cpp.
const key_case kKeyCases[] = {
    {SDL_SCANCODE_A, 0, 'A', false, 0x1E},
    {SDL_SCANCODE_W, 0, 'W', false, 0x11},
    {SDL_SCANCODE_1, 0, '1', false, 0x02},
    {SDL_SCANCODE_9, 0, '9', false, 0x0A},
    {SDL_SCANCODE_SPACE, 0, VK_SPACE, false, 0x39},
    {SDL_SCANCODE_RETURN, 0, VK_RETURN, false, 0x1C},
    {SDL_SCANCODE_KP_ENTER, 0, VK_RETURN, true, 0x1C},
    {SDL_SCANCODE_ESCAPE, 0, VK_ESCAPE, false, 0x01},
    {SDL_SCANCODE_BACKSPACE, 0, VK_BACK, false, 0x0E},
    {SDL_SCANCODE_TAB, 0, VK_TAB, false, 0x0F},
    {SDL_SCANCODE_DELETE, 0, VK_DELETE, true, 0x53},
    {SDL_SCANCODE_UP, 0, VK_UP, true, 0x48},
    {SDL_SCANCODE_LEFT, 0, VK_LEFT, true, 0x4B},
    {SDL_SCANCODE_PAGEDOWN, 0, VK_NEXT, true, 0x51},
    {SDL_SCANCODE_LSHIFT, 0, VK_SHIFT, false, 0x2A},
    {SDL_SCANCODE_RSHIFT, 0, VK_SHIFT, false, 0x36},
    {SDL_SCANCODE_LCTRL, 0, VK_CONTROL, false, 0x1D},
    {SDL_SCANCODE_RCTRL, 0, VK_CONTROL, true, 0x1D},
    {SDL_SCANCODE_F1, 0, VK_F1, false, 0x3B},
    {SDL_SCANCODE_F12, 0, VK_F12, false, 0x58},
    {SDL_SCANCODE_KP_0, KMOD_NUM, VK_NUMPAD0, false, 0x52},
    {SDL_SCANCODE_KP_9, KMOD_NUM, VK_NUMPAD9, false, 0x49},
    {SDL_SCANCODE_KP_0, 0, VK_INSERT, false, 0x52},
    {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, VK_DECIMAL, false, 0x53},
    {SDL_SCANCODE_KP_PLUS, 0, VK_ADD, false, 0x4E},
    {SDL_SCANCODE_PAUSE, 0, VK_PAUSE, false, 0x45},
};

// Each case pushes one down and one up and must yield exactly two messages. Keypad 0 gives
// VK_NUMPAD0 with Num Lock and VK_INSERT without it.
TEST(Win32Messages, KeysArriveAsVirtualKeyCodes) {
  test_window w;
  for (const key_case& k : kKeyCases) {
    SCOPED_TRACE(SDL_GetScancodeName(k.scancode));
    push_key(w.sdl_id(), k.scancode, true, k.mod);
    push_key(w.sdl_id(), k.scancode, false, k.mod);
    auto got = w.drain(kKeyMessages);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(got[0].wparam, k.vk);
    // lParam layout: bits 0-15 repeat count, 16-23 scan code, 24 extended, 29 context (Alt held),
    // 30 previous state, 31 transition.
    EXPECT_EQ((got[0].lparam >> 24) & 1, k.extended ? 1 : 0);
    EXPECT_EQ((got[0].lparam >> 16) & 0xFF, k.scan);
    EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(got[1].wparam, k.vk);
    EXPECT_EQ((got[1].lparam >> 16) & 0xFF, k.scan);
  }
}

TEST(Win32Messages, AutoRepeatRepeatsKeyDownWithThePreviousStateBit) {
  test_window w;
  push_key(w.sdl_id(), SDL_SCANCODE_W, true);
  push_key(w.sdl_id(), SDL_SCANCODE_W, true, 0, 1);
  push_key(w.sdl_id(), SDL_SCANCODE_W, false);
  auto got = w.drain(kKeyMessages);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_KEYDOWN));
  // Bits 30-31 as a pair: a first press gives 0, an auto-repeat gives 1 (the key was already
  // down), and a release gives 3 (it was down and is going up).
  EXPECT_EQ((got[0].lparam >> 30) & 3, 0);
  EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ((got[1].lparam >> 30) & 3, 1);
  EXPECT_EQ(got[2].msg, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ((got[2].lparam >> 30) & 3, 3);
  EXPECT_EQ(got[0].lparam & 0xFFFF, 1);  // repeat count
}

// Right Alt arrives as VK_CONTROL down then VK_MENU down and is released in the same order. The
// '1' between them stays a plain WM_KEYDOWN/WM_KEYUP, not a system key.
TEST(Win32Messages, AltGrArrivesAsControlThenAlt) {
  test_window w;
  push_key(w.sdl_id(), SDL_SCANCODE_RALT, true);
  push_key(w.sdl_id(), SDL_SCANCODE_1, true);
  push_key(w.sdl_id(), SDL_SCANCODE_1, false);
  push_key(w.sdl_id(), SDL_SCANCODE_RALT, false);
  auto got = w.drain(kKeyMessages);
  ASSERT_EQ(got.size(), 6u);
  const UINT msgs[] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYUP};
  const WPARAM vks[] = {VK_CONTROL, VK_MENU, '1', '1', VK_CONTROL, VK_MENU};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(got[i].msg, msgs[i]) << i;
    EXPECT_EQ(got[i].wparam, vks[i]) << i;
  }
  EXPECT_EQ((got[1].lparam >> 24) & 1, 1);  // the right Alt is an extended key
}

TEST(Win32Messages, PlainAltMakesSystemKeysAndAltF4DoesNotClose) {
  test_window w;
  push_key(w.sdl_id(), SDL_SCANCODE_LALT, true);
  push_key(w.sdl_id(), SDL_SCANCODE_F4, true);
  push_key(w.sdl_id(), SDL_SCANCODE_F4, false);
  push_key(w.sdl_id(), SDL_SCANCODE_LALT, false);
  // WM_SYSCOMMAND and WM_CLOSE are collected to see whether Alt+F4 would close the window.
  // record_proc answers both with 0, so the five expected messages hold no WM_CLOSE.
  auto got = w.drain({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCOMMAND, WM_CLOSE});
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_SYSKEYDOWN));
  EXPECT_EQ(got[0].wparam, static_cast<WPARAM>(VK_MENU));
  EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_SYSKEYDOWN));
  EXPECT_EQ(got[1].wparam, static_cast<WPARAM>(VK_F4));
  EXPECT_EQ(got[2].msg, static_cast<UINT>(WM_SYSCOMMAND));  // from DefWindowProcA; the window swallows it
  EXPECT_EQ(got[2].wparam, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_EQ(got[3].msg, static_cast<UINT>(WM_SYSKEYUP));
  // Alt let go after a combination is a plain key-up without the context bit.
  EXPECT_EQ(got[4].msg, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(got[4].wparam, static_cast<WPARAM>(VK_MENU));
  // Bit 29 is the context (Alt) bit.
  EXPECT_EQ((got[4].lparam >> 29) & 1, 0);
}

// Alt alone, including its auto-repeat, gives system key messages both down and up. When Ctrl is
// held first, Alt's press is a plain WM_KEYDOWN, Ctrl's release comes as WM_SYSKEYUP while Alt is
// still down, and Alt's release is a plain WM_KEYUP.
TEST(Win32Messages, AltAloneIsASystemKeyBothWays) {
  test_window w;
  push_key(w.sdl_id(), SDL_SCANCODE_LALT, true);
  push_key(w.sdl_id(), SDL_SCANCODE_LALT, true, 0, 1);  // held: auto-repeat
  push_key(w.sdl_id(), SDL_SCANCODE_LALT, false);
  // Ctrl, then Alt, then both let go: a combination.
  push_key(w.sdl_id(), SDL_SCANCODE_LCTRL, true);
  push_key(w.sdl_id(), SDL_SCANCODE_LALT, true);
  push_key(w.sdl_id(), SDL_SCANCODE_LCTRL, false);
  push_key(w.sdl_id(), SDL_SCANCODE_LALT, false);
  auto got = w.drain(kKeyMessages);
  const UINT msgs[] = {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYDOWN, WM_KEYDOWN, WM_SYSKEYUP, WM_KEYUP};
  ASSERT_EQ(got.size(), std::size(msgs));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].msg, msgs[i]) << i;
  // got[2] is the lone Alt's release: the context bit is set and the scan code is 0x38.
  EXPECT_EQ((got[2].lparam >> 29) & 1, 1);
  EXPECT_EQ((got[2].lparam >> 16) & 0xFF, 0x38);
}

TEST(Win32Messages, TextArrivesAsCodePage1250Characters) {
  test_window w;
  // a, ő, Ű, €, a Cyrillic letter (no byte in 1250), é
  push_text(w.sdl_id(), "a\xC5\x91\xC5\xB0\xE2\x82\xAC\xD0\xB6\xC3\xA9");
  auto got = w.drain({WM_CHAR});
  // The Cyrillic letter yields no message, so six characters give five WM_CHARs.
  ASSERT_EQ(got.size(), 5u);
  const WPARAM expected[] = {'a', 0xF5, 0xDB, 0x80, 0xE9};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(got[i].wparam, expected[i]) << i;
}

// TranslateMessage turns Return and Backspace key-downs into WM_CHAR 13 and 8. The letter key
// yields none here, since only two characters are expected.
TEST(Win32Messages, TranslateMessageTypesTheControlCharacters) {
  test_window w;
  push_key(w.sdl_id(), SDL_SCANCODE_RETURN, true);
  push_key(w.sdl_id(), SDL_SCANCODE_BACKSPACE, true);
  push_key(w.sdl_id(), SDL_SCANCODE_A, true);
  auto got = w.drain({WM_CHAR});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].wparam, static_cast<WPARAM>(13));
  EXPECT_EQ(got[1].wparam, static_cast<WPARAM>(8));
  push_key(w.sdl_id(), SDL_SCANCODE_RETURN, false);
  push_key(w.sdl_id(), SDL_SCANCODE_BACKSPACE, false);
  push_key(w.sdl_id(), SDL_SCANCODE_A, false);
  w.drain();
}

TEST(Win32Messages, MouseButtonsMovesAndWheel) {
  test_window w;
  SDL_Event move = {};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = w.sdl_id();
  move.motion.x = 10;
  move.motion.y = 20;
  SDL_PushEvent(&move);
  push_button(w.sdl_id(), SDL_BUTTON_LEFT, true, 5, 6);
  push_button(w.sdl_id(), SDL_BUTTON_LEFT, false, 5, 6);
  push_button(w.sdl_id(), SDL_BUTTON_RIGHT, true, 7, 8);
  push_button(w.sdl_id(), SDL_BUTTON_RIGHT, false, 7, 8);
  push_button(w.sdl_id(), SDL_BUTTON_MIDDLE, true, 9, 10);
  push_button(w.sdl_id(), SDL_BUTTON_MIDDLE, false, 9, 10);
  // A button's down message carries its MK_ flag in wParam; the up message carries 0 because no
  // button is left held.
  auto got = w.drain({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN,
                      WM_MBUTTONUP});
  struct expected_msg {
    UINT msg;
    WPARAM wparam;
    int x, y;
  };
  const expected_msg expected[] = {
      {WM_MOUSEMOVE, 0, 10, 20},          {WM_LBUTTONDOWN, MK_LBUTTON, 5, 6}, {WM_LBUTTONUP, 0, 5, 6},
      {WM_RBUTTONDOWN, MK_RBUTTON, 7, 8}, {WM_RBUTTONUP, 0, 7, 8},            {WM_MBUTTONDOWN, MK_MBUTTON, 9, 10},
      {WM_MBUTTONUP, 0, 9, 10},
  };
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].msg, expected[i].msg) << i;
    EXPECT_EQ(got[i].wparam, expected[i].wparam) << i;
    // lParam holds x in its low word and y in its high word.
    EXPECT_EQ(LOWORD(got[i].lparam), expected[i].x) << i;
    EXPECT_EQ(HIWORD(got[i].lparam), expected[i].y) << i;
  }

  push_wheel(w.sdl_id(), 1);
  push_wheel(w.sdl_id(), -2);
  push_wheel(w.sdl_id(), 1, true);
  got = w.drain({WM_MOUSEWHEEL});
  ASSERT_EQ(got.size(), 4u);
  // One notch is 120. y = -2 becomes two messages of -120 each, and a flipped +1 becomes -120, so
  // three events give four messages.
  const short deltas[] = {120, -120, -120, -120};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[i].wparam), deltas[i]) << i;
}

// The close box yields only WM_CLOSE. record_proc returns 0 for it, so no WM_DESTROY follows and
// the window handle stays valid for GetClientRect.
TEST(Win32Messages, CloseBoxSendsWmCloseAndTheWindowStays) {
  test_window w;
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = w.sdl_id();
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  auto got = w.drain({WM_CLOSE, WM_DESTROY});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_CLOSE));
  RECT r;
  EXPECT_TRUE(GetClientRect(w.hwnd(), &r));
}

TEST(Win32Messages, ResizeAndExposeBecomeSizeAndOnePaint) {
  test_window w(WS_OVERLAPPEDWINDOW, 320, 240);
  // Clears the messages from creation, such as the first size and paint, so only the pushed events
  // are counted.
  w.drain();
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = w.sdl_id();
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 200;
  e.window.data2 = 100;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  auto got = w.drain({WM_SIZE, WM_PAINT});
  ASSERT_EQ(got.size(), 2u);  // the paint is validated by DefWindowProcA and comes once
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_SIZE));
  // Width goes in the low word and height in the high word: MAKELPARAM(200, 100).
  EXPECT_EQ(got[0].lparam, MAKELPARAM(200, 100));
  EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_PAINT));
  RECT r;
  ASSERT_TRUE(GetClientRect(w.hwnd(), &r));
  // The client area follows the size given in the SDL event.
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 100);
}

TEST(Win32Messages, OneMessagePerPeekAndQuitEndsTheLoop) {
  test_window w;
  w.drain();
  PostMessageA(w.hwnd(), WM_USER + 1, 11, 0);
  PostMessageA(w.hwnd(), WM_USER + 2, 22, 0);
  // WM_QUIT is posted before WM_USER + 3 yet is expected only after all three user messages, as on
  // Windows, where the quit is returned once the queue is empty.
  PostQuitMessage(7);
  PostMessageA(w.hwnd(), WM_USER + 3, 33, 0);

  std::vector<UINT> order;
  int quit_code = -1;
  MSG m;
  // The bound of 1000 passes makes a missing WM_QUIT fail the test instead of hanging it.
  for (int passes = 0; passes < 1000; ++passes) {
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) continue;
    if (m.message == WM_QUIT) {
      quit_code = static_cast<int>(m.wParam);
      break;
    }
    if (m.message >= WM_USER) order.push_back(m.message);
    DispatchMessageA(&m);
  }
  EXPECT_EQ(quit_code, 7);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
  // The quit message is taken once.
  bool quit_again = false;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) quit_again |= m.message == WM_QUIT;
  EXPECT_FALSE(quit_again);
}

TEST(Win32Messages, PeekWithoutRemoveLeavesTheMessage) {
  test_window w;
  w.drain();
  PostMessageA(w.hwnd(), WM_USER + 5, 1, 2);
  MSG m;
  // PM_NOREMOVE leaves the message for the next peek; once PM_REMOVE takes it, a third peek finds
  // nothing.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 5, WM_USER + 5, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
  EXPECT_EQ(m.lParam, 2);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
}

TEST(Win32Clock, TickCountIsMonotonicMilliseconds) {
  DWORD a = GetTickCount();
  SDL_Delay(30);
  DWORD b = GetTickCount();
  // A 30 ms delay must show at least 29 ms, allowing for rounding. The 5000 ms upper bound only
  // catches a clock that runs wild.
  EXPECT_GE(b - a, 29u);
  EXPECT_LT(b - a, 5000u);
}

}  // namespace
