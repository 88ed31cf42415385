// "Save settings" on a disk that takes no more, in the real game played
// through its menus: the Settings page shows that the save failed (read back
// as pixels), the old configuration stays whole, the next click closes the
// message without acting on the page, and a later save that can write
// succeeds without it. With each renderer family.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/tests/full_disk.h"
#include "game/menus/host_procs.h"
#include "game/settings/settings.h"
#include "game/startup/startup.h"
#include "game/tests/running_game.h"

namespace {

using namespace running_game;

struct point {
  int x, y;
};
constexpr point kMainSettings{500, 308}, kSaveSettings{850, 640}, kPopupOk{512, 444}, kEmptySpot{950, 150};
constexpr point kAnisoHalfStep{540 + 320 * 11 / 32, 456};  // 5.5 of the gauge's 0 to 16
// Points inside the message's panel, away from the page's own items.
constexpr point kPanel[] = {{300, 320}, {700, 320}, {400, 360}, {600, 400}, {512, 470}};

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

  // The save fails: the page says so, the old file stays.
  click_with_a_full_disk(kSaveSettings);
  if (!log_has("^1Config could not be saved into base\\config.cfg: File too large"))
    return fail("no reason in the log");
  if (read_text("base/config.cfg") != saved) return fail("the old configuration was not kept");
  engine->input->set_cursor(0, 0);
  pump();
  if (unchanged(page) > 1) return fail("the Settings page does not show that the save failed");

  // The next click closes the message and does nothing on the page beneath.
  click_at(kEmptySpot.x, kEmptySpot.y);
  engine->input->set_cursor(0, 0);
  pump();
  if (gui.getmenulevel() != 3 || unchanged(page) != static_cast<int>(std::size(kPanel)))
    return fail("a click did not close the message");

  // Its OK button closes it too.
  click_with_a_full_disk(kSaveSettings);
  click_at(kPopupOk.x, kPopupOk.y);
  engine->input->set_cursor(0, 0);
  pump();
  if (unchanged(page) != static_cast<int>(std::size(kPanel))) return fail("OK did not close the message");

  // With room on the disk the save goes through and shows no message.
  click_at(kSaveSettings.x, kSaveSettings.y);
  engine->input->set_cursor(0, 0);
  pump();
  if (!log_has("Config saved into base\\config.cfg")) return fail("the later save failed");
  if (read_text("base/config.cfg").find("seta aniso_acc 6\n") == std::string::npos)
    return fail("the gauge's setting was not saved");
  if (unchanged(page) != static_cast<int>(std::size(kPanel))) return fail("a message after a good save");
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
