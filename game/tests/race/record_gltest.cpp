// A record set in the real game outlasts it: three starts of the game on one
// game tree, each in a process of its own. The first picks a short straight
// race from the race list, drives it to a new record with the bound key and
// leaves with the results page's and the main menu's buttons. The second
// finds the record, drives the race again more slowly, with a visit to the
// race menu on the way, and is quit from the console at once. The third finds the first record and the slower last run.
// Every click's press and release reach the game within one frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/settings/settings.h"
#include "game/startup/startup.h"
#include "game/tests/support/straight_race.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;
using namespace straight_race;

// Each start in a process of its own: the game keeps its state in globals.
int start_in(const std::string& tree) {
  if (chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  if (!screen.menu_active || gui.getmenulevel() != 1) return fail("main menu not shown");
  return 0;
}

// A new record, then out through the results page and the main menu's Quit.
int set_a_record(const std::string& tree) {
  const std::string config_before = read_text((tree + "/base/config.cfg").c_str());
  if (start_in(tree) != 0) return 1;
  if (std::string(setting_text(STR_R_R_TIME)) != "05:00:00") return fail("not the default record");
  race_world::stepped_clock clock(engine);
  const std::string time = race_to_the_finish(clock, 0);
  if (time.empty()) return fail("the straight was not driven to the finish");
  fprintf(stderr, "record %s\n", time.c_str());
  if (setting_text(STR_R_R_TIME) != time) return fail("the finish set no record");
  if (!wait_for_results(clock)) return fail("no results page");
  quick_click_at(kResultsLeaveX, kResultsLeaveY);
  if (current_race.race_loaded || gui.getmenulevel() != 1) return fail("the results page's Leave race did not go to the main menu");
  quick_click_at(kMainQuitX, kMainQuitY);
  pump();  // the quit message the click posted
  if (!quit_taken) return fail("Quit did not end the game");
  game_shutdown();
  if (saved_line("r_r_time") != "sets r_r_time " + quoted(time)) return fail("the record is not in the file");
  if (read_text("base/config.cfg").rfind(config_before, 0) != 0) return fail("the configuration's other lines changed");
  std::ofstream("record.txt") << time;
  return 0;
}

// The record found; a slower run does not replace it; quit from the console
// right after the finish.
int race_slower(const std::string& tree) {
  if (start_in(tree) != 0) return 1;
  const std::string record = read_text("record.txt");
  if (setting_text(STR_R_R_TIME) != record) return fail("the record did not come back");
  race_world::stepped_clock clock(engine);
  const std::string time = race_to_the_finish(clock, 3000);
  if (time.empty()) return fail("the straight was not driven to the finish again");
  fprintf(stderr, "slower run %s\n", time.c_str());
  if (race_time_from_text(time.c_str()) <= race_time_from_text(record.c_str())) return fail("the run was not slower");
  if (setting_text(STR_R_R_TIME) != record || setting_text(STR_R_L_TIME) != time) return fail("the slower run took the record");
  const int console_key = keynames_index("Tab");
  key_down(console_key);
  key_up(console_key);
  pump();
  if (!screen.console_open) return fail("the console did not open");
  type_line("/quit");
  pump();
  if (!quit_taken) return fail("/quit did not end the game");
  game_shutdown();
  std::ofstream("last.txt") << time;
  return 0;
}

int find_both(const std::string& tree) {
  if (start_in(tree) != 0) return 1;
  if (setting_text(STR_R_R_TIME) != read_text("record.txt")) return fail("the record did not outlast the slower run");
  if (setting_text(STR_R_L_TIME) != read_text("last.txt")) return fail("the last run did not come back");
  return quit_clean();
}

TEST(Record, OutlastsQuittingAndASlowerRun) {
  // The test itself starts no game: each start forks from a process without
  // threads, and all three share the tree made here.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string tree = make_tree("kordax_record");
  ASSERT_FALSE(tree.empty());
  EXPECT_EXIT(_exit(set_a_record(tree)), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(_exit(race_slower(tree)), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(_exit(find_both(tree)), ::testing::ExitedWithCode(0), "");
  fs::remove_all(tree);
}

}  // namespace
