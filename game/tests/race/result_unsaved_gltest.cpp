// A race result that could not be saved at the finish, in the real game
// played through its menus: the disk takes no more as the car finishes; the
// configuration stays whole, the results page says that the result was not
// saved and why (read back as pixels) under its panel, whose time, penalty
// and record lines stay in sight, and the result is kept
// and written by the next save once the disk has room: a later finish (which
// writes an earlier record with its own run), Save settings, leaving the
// game. The configuration is larger than a megabyte: what the game reads at
// its start, the finish rewrites. A configuration the player made read-only
// is not written either, and is told the same way.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common/tests/full_disk.h"
#include "game/menus/page_notice.h"
#include "game/settings/settings.h"
#include "game/startup/startup.h"
#include "game/tests/support/screen_pixels.h"
#include "game/tests/support/straight_race.h"

namespace {

using namespace running_game;
using namespace straight_race;

// The results' panel, and the notice's place under it.
constexpr screen_pixels::area kResultsPanel{312, 160, 712, 590}, kNotice{100, 596, 924, 650};
constexpr int kEmptySpotX = 900, kEmptySpotY = 120;
constexpr int kMainMenuX = 150, kMainMenuY = 720;  // the button every page has

// Window pixels of the area in the game's red, small text's edges included.
int reddish_pixels(const screen_pixels::picture& p, screen_pixels::area in) {
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  int red = 0;
  for (int y = static_cast<int>(in.y0 * sy); y < static_cast<int>(in.y1 * sy); y++)
    for (int x = static_cast<int>(in.x0 * sx); x < static_cast<int>(in.x1 * sx); x++) {
      const size_t i = p.offset(x, y);
      red += p.rgb[i] > 100 && p.rgb[i] > 2 * p.rgb[i + 1] && p.rgb[i] > 2 * p.rgb[i + 2];
    }
  return red;
}

// Lines of blanks, which the game reads and runs as nothing.
std::string blank_lines(size_t bytes) {
  std::string lines;
  while (lines.size() < bytes) lines += std::string(999, ' ') + "\n";
  return lines;
}

// Drives a race to the finish, the disk full as the car finishes unless the
// configuration cannot be written anyway; the result must then show as not
// saved on the results page, with the reason, and stay told after a click
// on the page. Returns the time, "" on failure (printed).
std::string finish_unsaved(race_world::stepped_clock& clock, uint32_t wait_ms, const char* reason = "File too large") {
  const std::string before = read_text("base/config.cfg");
  std::string time;
  {
    std::optional<full_disk> full;
    if (std::string(reason) == "File too large") full.emplace(64);
    time = race_to_the_finish(clock, wait_ms);
  }
  if (time.empty()) return fail("the race was not finished"), "";
  if (!log_has(std::string("^1The race result could not be saved into base\\config.cfg: ") + reason))
    return fail("no reason in the log"), "";
  if (read_text("base/config.cfg") != before) return fail("the configuration was not kept whole"), "";
  if (!wait_for_results(clock)) return fail("no results page"), "";
  const std::string notice = std::string("^1Result not saved: base\\config.cfg could not be written: ") + reason +
                             ".\xA4^7The game writes it with the next save: a later finish, Save settings, or leaving "
                             "the game.";
  if (page_notice_shown() != notice) {
    fprintf(stderr, "notice: %s\n", page_notice_shown().c_str());
    return fail("the results page does not say why the result was not saved"), "";
  }
  quick_click_at(kEmptySpotX, kEmptySpotY);
  engine->input->set_cursor(0, 0);
  pump();
  const screen_pixels::picture told = screen_pixels::last_frame();
  const int red_below = reddish_pixels(told, kNotice), red_over = reddish_pixels(told, kResultsPanel);
  fprintf(stderr, "the notice's red pixels: %d under the panel, %d on it\n", red_below, red_over);
  if (gui.getmenulevel() != kMenuLevelResults || page_notice_shown() != notice)
    return fail("a click on the page took the reason away"), "";
  if (red_below < 100) return fail("the notice is not seen under the results"), "";
  if (red_over > 0) return fail("something red covers the results' lines"), "";
  return time;
}

// Root may write any file: the game then runs as the user nobody, who owns
// the tree and reaches the test's X server with a copy of its cookie.
bool become_a_user(const std::string& tree) {
  constexpr uid_t kNobody = 65534;
  const std::string cookie = tree + "/.Xauthority";
  if (const char* auth = getenv("XAUTHORITY")) {
    std::error_code e;
    std::filesystem::copy_file(auth, cookie, e);
    if (e) return false;
    setenv("XAUTHORITY", cookie.c_str(), 1);
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
  return lchown(tree.c_str(), kNobody, kNobody) == 0 && setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 &&
         setuid(kNobody) == 0;
}

void leave_to_the_main_menu() { quick_click_at(kResultsLeaveX, kResultsLeaveY); }

bool saved(const char* name, const std::string& time) { return saved_line(name) == std::string("sets ") + name + " " + quoted(time); }

int play() {
  const std::string padding = blank_lines(size_t{3} << 20);
  const std::string tree = make_tree("kordax_unsaved", padding);
  if (tree.empty()) return fail("no game tree");
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  std::optional<race_world::stepped_clock> clock;
  clock.emplace(engine);

  // A later finish writes it (a record), with its own run, into the large
  // file the game read at its start, whose own lines stay.
  const std::string record = finish_unsaved(*clock, 0);
  if (record.empty()) return 1;
  leave_to_the_main_menu();
  const std::string slower = race_to_the_finish(*clock, 3000);
  if (slower.empty() || !wait_for_results(*clock)) return fail("the later race was not finished");
  if (!saved("r_r_time", record) || !saved("r_l_time", slower)) return fail("the later finish did not write the record");
  if (read_text("base/config.cfg").find(padding) == std::string::npos) return fail("the configuration's lines were lost");
  leave_to_the_main_menu();

  // Save settings writes it.
  const std::string second = finish_unsaved(*clock, 1000);
  if (second.empty()) return 1;
  leave_to_the_main_menu();
  quick_click_at(kMainSettingsX, kMainSettingsY);
  quick_click_at(kSaveSettingsX, kSaveSettingsY);
  if (!saved("r_l_time", second) || !saved("r_r_time", record)) return fail("Save settings did not write the result");
  quick_click_at(kMainMenuX, kMainMenuY);

  // Leaving the game writes it.
  const std::string last = finish_unsaved(*clock, 2000);
  if (last.empty()) return 1;
  leave_to_the_main_menu();
  clock.reset();
  quick_click_at(kMainQuitX, kMainQuitY);
  pump();
  if (!quit_taken) return fail("Quit did not end the game");
  game_shutdown();
  if (!saved("r_l_time", last) || !saved("r_r_time", record)) return fail("leaving the game did not write the result");
  std::filesystem::remove_all(tree);
  return 0;
}

// The player of a machine that has users (not root, which may write any
// file) makes the configuration read-only, and later writable again.
int play_read_only() {
  const std::string tree = make_tree("kordax_read_only");
  if (tree.empty()) return fail("no game tree");
  if (geteuid() == 0 && !become_a_user(tree)) return fail("could not become a user");
  if (chmod("base/config.cfg", 0444) != 0) return fail("chmod");
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  std::optional<race_world::stepped_clock> clock;
  clock.emplace(engine);
  const std::string time = finish_unsaved(*clock, 0, "Permission denied");
  if (time.empty()) return 1;
  leave_to_the_main_menu();
  if (chmod("base/config.cfg", 0644) != 0) return fail("chmod");
  quick_click_at(kMainSettingsX, kMainSettingsY);
  quick_click_at(kSaveSettingsX, kSaveSettingsY);
  if (!saved("r_r_time", time) || !saved("r_l_time", time)) return fail("Save settings did not write the result");
  clock.reset();
  quit();
  return 0;
}

TEST(ResultUnsaved, IsToldAndWrittenByTheNextSave) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(play()), ::testing::ExitedWithCode(0), "");
}

TEST(ResultUnsaved, OnAReadOnlyConfiguration) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(play_read_only()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
