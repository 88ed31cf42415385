// "Save settings" on a disk that takes no more, in the real game played
// through its menus: the Settings page says that the save failed and why
// (read back as pixels), under its Save settings button and hiding none of
// the page's items; the old configuration stays whole; a later save that can
// write says so on the page until the next click. With each renderer family.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/tests/full_disk.h"
#include "game/menus/host_procs.h"
#include "game/menus/page_notice.h"
#include "game/settings/settings.h"
#include "game/startup/startup.h"
#include "game/tests/support/running_game.h"
#include "game/tests/support/screen_pixels.h"

namespace {

using namespace running_game;

struct point {
  int x, y;
};
constexpr point kMainSettings{500, 308}, kSaveSettings{850, 640}, kEmptySpot{950, 150}, kMainMenu{150, 720};
constexpr point kAnisoHalfStep{540 + 320 * 11 / 32, 456};  // 5.5 of the gauge's 0 to 16
// Points of the page's own items, which a notice must leave in sight.
constexpr point kPanel[] = {{300, 320}, {700, 320}, {400, 360}, {600, 400}, {512, 470}};
// Where the notice stands: under Save settings.
constexpr screen_pixels::area kNotice{300, 668, 964, 716};

// Window pixels of the notice's place in the plain green of the game's
// "done" lines.
int green_pixels(const screen_pixels::picture& p) {
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  int green = 0;
  for (int y = static_cast<int>(kNotice.y0 * sy); y < static_cast<int>(kNotice.y1 * sy); y++)
    for (int x = static_cast<int>(kNotice.x0 * sx); x < static_cast<int>(kNotice.x1 * sx); x++) {
      const size_t i = p.offset(x, y);
      green += p.rgb[i] < 80 && p.rgb[i + 1] > 150 && p.rgb[i + 2] < 80;
    }
  return green;
}

screen_pixels::picture frame_without_pointer() {
  engine->input->set_cursor(0, 0);
  pump();
  return screen_pixels::last_frame();
}

// The colour of a point of the virtual screen in the last frame drawn.
uint32_t colour_at(point p) {
  const int x = static_cast<int>(p.x * engine->sprite->scale_x);
  const int y = static_cast<int>(engine->window->height) - 1 - static_cast<int>(p.y * engine->sprite->scale_y);
  unsigned char rgba[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

// How many of the panel's points look as they did.
int unchanged(const uint32_t (&before)[std::size(kPanel)]) {
  int same = 0;
  for (size_t i = 0; i < std::size(kPanel); i++) same += colour_at(kPanel[i]) == before[i];
  return same;
}

void click_with_a_full_disk(point p) {
  full_disk full(64);
  click_at(p.x, p.y);
}

int save_fails_where_the_player_looks(const char* renderer) {
  const std::string tree = race_world::copy_game_tree("kordax_savefail");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  const std::string command_line = std::string("sets renderer ") + renderer;
  if (FILE* f = fopen("scripts/renderer.cfg", "wb")) {
    fputs(command_line.c_str(), f);
    fclose(f);
  }
  if (!game_init(nullptr, "/exec scripts\\renderer.cfg")) return fail("start-up");
  const std::string saved = read_text("base/config.cfg");
  if (saved.empty()) return fail("no configuration written at start-up");

  click_at(kMainSettings.x, kMainSettings.y);
  if (gui.getmenulevel() != 3) return fail("settings not opened");
  // The anisotropy gauge clicked between two steps sends a fraction
  // ("seta aniso_acc 5.500000"): taken, the nearest whole number, no warning.
  click_at(kAnisoHalfStep.x, kAnisoHalfStep.y);
  if (setting(SET_ANISO_ACC) != 6 || log_problem() != "") return fail("the gauge's fraction was not taken");
  engine->input->set_cursor(0, 0);
  pump();
  uint32_t page[std::size(kPanel)];
  for (size_t i = 0; i < std::size(kPanel); i++) page[i] = colour_at(kPanel[i]);

  // The save fails: the page says so and why, the old file stays, and the
  // page's items stay in sight.
  click_with_a_full_disk(kSaveSettings);
  if (!log_has("^1Config could not be saved into base\\config.cfg: File too large"))
    return fail("no reason in the log");
  if (read_text("base/config.cfg") != saved) return fail("the old configuration was not kept");
  const std::string failed =
      "^1Settings not saved: base\\config.cfg could not be written: File too large.\xA4^7The file stays as it was.";
  if (page_notice_shown() != failed) return fail("the Settings page does not say why the save failed");
  screen_pixels::picture told = frame_without_pointer();
  if (screen_pixels::red_pixels(told, kNotice) < 200) return fail("the failed save is not seen on the page");
  if (unchanged(page) != static_cast<int>(std::size(kPanel))) return fail("the notice hides the page's items");

  // A click on the page leaves the reason in sight.
  click_at(kEmptySpot.x, kEmptySpot.y);
  if (gui.getmenulevel() != 3 || page_notice_shown() != failed) return fail("a click took the reason away");

  // With room on the disk the save goes through, and the page says so until
  // the next click.
  click_at(kSaveSettings.x, kSaveSettings.y);
  if (!log_has("Config saved into base\\config.cfg")) return fail("the later save failed");
  if (read_text("base/config.cfg").find("seta aniso_acc 6\n") == std::string::npos)
    return fail("the gauge's setting was not saved");
  if (page_notice_shown() != "^2Settings saved into base\\config.cfg.") return fail("a good save is not told");
  told = frame_without_pointer();
  if (green_pixels(told) < 200 || screen_pixels::red_pixels(told, kNotice) > 0)
    return fail("the good save is not seen on the page");
  click_at(kEmptySpot.x, kEmptySpot.y);
  if (page_notice_shown() != "" || green_pixels(frame_without_pointer()) > 0) return fail("the saved line stayed");

  // A failure's notice goes with its page.
  click_with_a_full_disk(kSaveSettings);
  click_at(kMainMenu.x, kMainMenu.y);
  click_at(kMainSettings.x, kMainSettings.y);
  if (page_notice_shown() != "") return fail("the notice came back with the page");
  game_shutdown();
  std::filesystem::remove_all(tree);
  return 0;
}

TEST(SaveFailed, TheSettingsPageShowsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* renderer : {"OpenGL", "DirectX9"})
    EXPECT_EXIT(_exit(save_fails_where_the_player_looks(renderer)), ::testing::ExitedWithCode(0), "") << renderer;
}

}  // namespace
