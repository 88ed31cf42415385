// The Console page lets go as every page does: opened with the main menu's
// Console button, it closes with Esc, with Tab, and with a click on the
// page's Main menu button below it; a click on the console itself reaches
// none of the buttons hidden under it. The real game, in its own process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/shared/gui_bindings.h"
#include "game/startup/startup.h"
#include "game/tests/support/running_game.h"

namespace {

using namespace running_game;

struct point {
  int x, y;
};
// The main menu's Console button, its Race button (under the console once it
// is open), and the Main menu button every page has below it.
constexpr point kMainConsole{500, 420}, kMainRace{500, 252}, kMainMenu{150, 720};

int console_page() {
  const std::string tree = race_world::copy_game_tree("kordax_console_page");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!game_init(nullptr, "")) return fail("start-up");
  const struct {
    const char* way_out;
    std::function<void()> leave;
  } ways[] = {
      {"Esc", [] { press(VK_ESCAPE); }},
      {"Tab", [] { press(VK_TAB); }},
      {"Main menu", [] { click_at(kMainMenu.x, kMainMenu.y); }},
  };
  for (const auto& way : ways) {
    click_at(kMainConsole.x, kMainConsole.y);
    if (!screen.console_open) return fail("the Console button did not open the console");
    // A click on the console is the console's: the Race button under it
    // does not open the race list.
    click_at(kMainRace.x, kMainRace.y);
    if (!screen.console_open || gui.getmenulevel() != 1) return fail("a click on the console reached the page");
    way.leave();
    if (screen.console_open) {
      fprintf(stderr, "%s\n", way.way_out);
      return fail("the console stayed open");
    }
    if (!screen.menu_active || gui.getmenulevel() != 1) {
      fprintf(stderr, "%s\n", way.way_out);
      return fail("the main menu is not shown");
    }
    if (current_race.race_loaded || quit_taken) return fail("a way out of the console did something else");
  }
  if (quit_clean() != 0) return 1;
  std::filesystem::remove_all(tree);
  return 0;
}

TEST(ConsolePage, EscTabAndMainMenuCloseIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(console_page()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
