/*
 * Checks the cursor and display calls against the SDL window beneath them: the show counter
 * against SDL's cursor state, cursor positions in client coordinates, and display modes with a
 * full-screen switch that a popup window then takes up.
 */
#include <gtest/gtest.h>

#include "platform/win32/win32_layer.h"
#include "win32_test_window.h"

namespace {

TEST(Win32Cursor, ShowCursorKeepsADisplayCounter) {
  test_window w;
  // The counter starts at 0, so one FALSE hides the cursor, a second takes it to -2, and only the
  // second TRUE brings it back to 0 and shows it again.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(Win32Cursor, PositionIsInTheGameWindowsClientArea) {
  test_window w(WS_OVERLAPPEDWINDOW, 400, 300);
  w.drain();
  ASSERT_TRUE(SetCursorPos(200, 150));
  POINT p = {};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 150);
  // The pointer's own move to there arrives a little later; let it pass
  // (within 10 s, a guard far above the few milliseconds it takes).
  for (int tries = 0; tries < 1000; ++tries) {
    if (!w.drain({WM_MOUSEMOVE}).empty()) break;
    SDL_Delay(10);
  }
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 150);

  // A motion event pushed straight into SDL counts as the pointer moving, so GetCursorPos then
  // reports its window-relative 7, 9.
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = w.sdl_id();
  e.motion.x = 7;
  e.motion.y = 9;
  SDL_PushEvent(&e);
  w.drain();
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 9);
  EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST(Win32Display, CurrentModeAndFullScreenSwitch) {
  DEVMODEA mode = {};
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1024u);  // the virtual screen of the tests
  EXPECT_EQ(mode.dmPelsHeight, 768u);
  EXPECT_GE(mode.dmBitsPerPel, 24u);
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
  // Mode index 9999 lies beyond the listed modes, so the call fails.
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 9999, &mode));

  // What the OpenGL window asks for before a full-screen window.
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode.dmPelsWidth = 1000;
  mode.dmPelsHeight = 700;
  // 1000x700 is not a mode of the 1024x768 screen, so the switch is refused; CDS_TEST only checks
  // that the mode is possible, without switching to it.
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
  mode.dmPelsWidth = 1024;
  mode.dmPelsHeight = 768;
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
  ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  {
    test_window popup(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 1024, 768);
    EXPECT_TRUE(SDL_GetWindowFlags(mox_win32_sdl_window(popup.hwnd())) & SDL_WINDOW_FULLSCREEN);
    // Restoring the display takes the already open popup window out of full screen.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(SDL_GetWindowFlags(mox_win32_sdl_window(popup.hwnd())) & SDL_WINDOW_FULLSCREEN);
  }
  // Once the display is back to normal, a new popup window opens windowed, so full screen comes
  // only from a switched display.
  test_window windowed_popup(WS_POPUP, 100, 100);
  EXPECT_FALSE(SDL_GetWindowFlags(mox_win32_sdl_window(windowed_popup.hwnd())) & SDL_WINDOW_FULLSCREEN);
}

}  // namespace
