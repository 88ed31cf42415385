/*
 * Checks the Win32 window calls as a test program meets them. A test_window's recorded messages
 * and client rectangle are checked after creation, and its style is checked against the SDL flags
 * of the window behind it. The tests also cover failures for an unknown class, a null handle and a
 * pointer that is no window, case-insensitive class names, and distinct handles for stock icons,
 * cursors and brushes.
 */
#include <gtest/gtest.h>

#include "platform/win32/win32_layer.h"
#include "win32_test_window.h"

namespace {

// True when any recorded message has that kind; order and parameters are ignored.
bool has(const std::vector<seen_message>& log, UINT msg) {
  for (const auto& s : log)
    if (s.msg == msg) return true;
  return false;
}

TEST(Win32Window, CreationSendsSizeAndFirstPaint) {
  test_window w(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 320, 240);
  ASSERT_NE(w.hwnd(), nullptr);
  // WM_SIZE comes from inside CreateWindowExA, the first WM_PAINT from UpdateWindow.
  ASSERT_FALSE(test_window::log.empty());
  // The size message must be the very first one the procedure records, before any paint.
  EXPECT_EQ(test_window::log[0].msg, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(LOWORD(test_window::log[0].lparam), 320);
  EXPECT_EQ(HIWORD(test_window::log[0].lparam), 240);
  EXPECT_TRUE(has(test_window::log, WM_PAINT));

  RECT r;
  ASSERT_TRUE(GetClientRect(w.hwnd(), &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 240);
  // Two GetDC calls on one window give the same handle.
  EXPECT_EQ(GetDC(w.hwnd()), GetDC(w.hwnd()));
}

TEST(Win32Window, StyleDecidesBorderAndSizing) {
  test_window framed(WS_OVERLAPPEDWINDOW);
  Uint32 flags = SDL_GetWindowFlags(mox_win32_sdl_window(framed.hwnd()));
  EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
  EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);

  test_window popup(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  flags = SDL_GetWindowFlags(mox_win32_sdl_window(popup.hwnd()));
  EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
}

TEST(Win32Window, UnknownClassOrHandleFails) {
  EXPECT_EQ(CreateWindowExA(0, "no_such_class", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  RECT r;
  EXPECT_FALSE(GetClientRect(nullptr, &r));
  // The address of a local RECT is not a window the layer made, so posting to it fails.
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(&r), WM_USER, 0, 0));

  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "twice_class";
  EXPECT_NE(RegisterClassExA(&wc), 0);
  wc.lpszClassName = "TWICE_CLASS";
  // Registering the same name in other letter case fails, since the first registration already
  // holds it.
  EXPECT_EQ(RegisterClassExA(&wc), 0);  // names are case-insensitive
}

TEST(Win32Window, HandlesForIconsCursorsAndBrushes) {
  EXPECT_NE(LoadIconA(nullptr, MAKEINTRESOURCE(107)), nullptr);
  // Different resource numbers give different icon handles.
  EXPECT_NE(LoadIconA(nullptr, MAKEINTRESOURCE(107)), LoadIconA(nullptr, MAKEINTRESOURCE(108)));
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
  EXPECT_NE(GetStockObject(BLACK_BRUSH), GetStockObject(WHITE_BRUSH));
}

}  // namespace
