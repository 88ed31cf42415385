// The Settings page as a player meets it, in the real game on a 1024 x 768
// display. Started with `sets renderer DirectX9_noshader`, the "Without
// shaders" switch shows on and a click changes the renderer the next start
// uses. A window larger than the display is told on the page, with either
// renderer; saved all the same, the next start opens at the display's size,
// so Save settings and Main menu stay on the screen. Esc leaves every page
// for the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/settings/settings.h"
#include "game/shared/gui_bindings.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "game/tests/support/screen_pixels.h"

namespace {

using namespace running_game;

constexpr int kMainRaceX = 500, kMainRaceY = 248, kMainSettingsX = 500, kMainSettingsY = 308;
constexpr int kMainControlsX = 500, kMainControlsY = 368;
constexpr int kSaveSettingsX = 850, kSaveSettingsY = 640, kOpenGlX = 200, kOpenGlY = 407, kDirectX9X = 390;
constexpr int kNoShaderX = 295, kNoShaderY = 494;
constexpr screen_pixels::area kNoShader{110, 476, 480, 512};
// The gauges: Width 640 to 1920 over x 540 to 860, Height 480 to 1200 over x
// 540 to 900; a click sets the value under it.
constexpr int kWidthY = 186, kHeightY = 232;
int width_x(int width) { return 540 + (width - 640) * 320 / 1280; }
int height_x(int height) { return 540 + (height - 480) * 360 / 720; }
constexpr screen_pixels::area kWarning{540, 550, 960, 615};

screen_pixels::picture frame_without_pointer() {
  engine->input->set_cursor(0, 0);
  pump();
  return screen_pixels::last_frame();
}

// The renderer the next start of the game would use, as the saved file has it.
std::string saved_renderer() {
  quick_click_at(kSaveSettingsX, kSaveSettingsY);
  const std::string text = read_text("base/config.cfg");
  std::string renderer = text.find("sets renderer \"DirectX9\"") != std::string::npos ? "DirectX9"
                         : text.find("sets renderer \"OpenGL\"") != std::string::npos ? "OpenGL"
                                                                                      : "?";
  if (text.find("seta noshader 1") != std::string::npos) renderer += "_noshader";
  return renderer;
}

bool esc_leaves(int x, int y, const char* page) {
  quick_click_at(x, y);
  if (gui.getmenulevel() == MENU_LEVEL_MAIN) return fprintf(stderr, "%s did not open\n", page), false;
  press(VK_ESCAPE);
  if (gui.getmenulevel() != MENU_LEVEL_MAIN) return fprintf(stderr, "Esc did not leave %s\n", page), false;
  return true;
}

// The first start, in the game tree (the current folder).
int first_start() {
  if (!race_world::start_game("DirectX9_noshader")) return fail("start-up");
  quick_click_at(kMainSettingsX, kMainSettingsY);
  if (gui.getmenulevel() != MENU_LEVEL_SETTINGS) return fail("no Settings page");

  // The switch shows the renderer this start uses, and a click changes it.
  if (setting(SET_NOSHADER) != 1) return fail("the Without shaders switch shows off");
  const screen_pixels::picture lit = frame_without_pointer();
  if (saved_renderer() != "DirectX9_noshader") return fail("the next start would not be DirectX9_noshader");
  quick_click_at(kNoShaderX, kNoShaderY);
  const screen_pixels::picture unlit = frame_without_pointer();
  if (screen_pixels::differing(lit, unlit, kNoShader) < 500) return fail("the switch looks the same off");
  if (saved_renderer() != "DirectX9") return fail("the switch did not change the next start's renderer");
  quick_click_at(kNoShaderX, kNoShaderY);
  if (saved_renderer() != "DirectX9_noshader") return fail("the switch did not come back on");

  // A window larger than the display is told, with each renderer.
  for (const int renderer_x : {kDirectX9X, kOpenGlX}) {
    quick_click_at(renderer_x, kOpenGlY);
    quick_click_at(width_x(800), kWidthY);
    quick_click_at(height_x(600), kHeightY);
    if (screen_pixels::red_pixels(frame_without_pointer(), kWarning) > 200) return fail("told at 800 x 600");
    quick_click_at(width_x(1280), kWidthY);
    quick_click_at(height_x(1024), kHeightY);
    if (setting(SET_WND_WIDTH) != 1280 || setting(SET_WND_HEIGHT) != 1024) return fail("the gauges missed");
    if (screen_pixels::red_pixels(frame_without_pointer(), kWarning) < 200) return fail("1280 x 1024 not told");
  }
  // Saved all the same (with OpenGL without shaders).
  if (saved_renderer() != "OpenGL_noshader") return fail("not saved");
  if (!esc_leaves(kMainSettingsX, kMainSettingsY, "Settings") || !esc_leaves(kMainRaceX, kMainRaceY, "Race") ||
      !esc_leaves(kMainControlsX, kMainControlsY, "Controls"))
    return fail("a page held on to Esc");
  quit();
  return 0;
}

// The next start, at the size saved: the window fits the display, and the
// Settings page's buttons answer.
int next_start() {
  race_world::run_unattended();
  if (!game_init(nullptr, "")) return fail("start-up");
  for (int i = 0; i < 3; i++) pump();
  if (engine->window->width > 1024 || engine->window->height > 768) return fail("the window is larger than the display");
  if (!log_has("^3Warning! A window of 1280 x 1024 is larger than the display (1024 x 768): it opens at 1024 x 768."))
    return fail("the smaller window not told");
  quick_click_at(kMainSettingsX, kMainSettingsY);
  if (gui.getmenulevel() != MENU_LEVEL_SETTINGS) return fail("no Settings page");
  if (screen_pixels::red_pixels(frame_without_pointer(), kWarning) > 200) return fail("a fitting window told");
  quick_click_at(kSaveSettingsX, kSaveSettingsY);
  const std::string text = read_text("base/config.cfg");
  if (text.find("seta wnd_width 1024") == std::string::npos || text.find("seta wnd_height 768") == std::string::npos)
    return fail("Save settings did not keep the size that fits");
  quit();
  return 0;
}

TEST(SettingsPage, NobodyIsStuckOnIt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  race_world::run_unattended();
  const std::string tree = race_world::copy_game_tree("kordax_settings_page");
  ASSERT_FALSE(tree.empty());
  EXPECT_EXIT(_exit(chdir(tree.c_str()) == 0 ? first_start() : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(_exit(chdir(tree.c_str()) == 0 ? next_start() : 1), ::testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(tree);
}

}  // namespace
