// The demo tree played as a player plays it, in the real game started in its
// own process: the menus driven by mouse clicks and keys, a race picked from
// the race list and driven past its first checkpoint, the race menu's resume,
// restart and leave, a volume set with a gauge, a key captured for an action, the
// configuration saved and the game left with its Quit button. Also a race
// given on the command line, which must start once the game is up.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/sound/core_sound.h"
#include "core/world/obj_world.h"
#include "game/input/keys.h"
#include "game/menus/host_procs.h"
#include "game/race/race.h"
#include "game/settings/settings.h"
#include "game/startup/startup.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace {

using namespace running_game;

// Where the menus of the demo tree put their items (virtual screen).
struct point {
  int x, y;
};
constexpr point kMainRace{500, 252}, kMainSettings{500, 308}, kMainControls{500, 364}, kMainQuit{500, 618};
constexpr point kFirstListedRace{330, 204};
constexpr point kRaceMenuResume{500, 262}, kRaceMenuRestart{500, 318}, kRaceMenuLeave{500, 486};
constexpr point kVolumeGaugeMiddle{300, 286};  // the gauge runs 0 to 100 over x 110 to 490
constexpr point kForwardKey{300, 189}, kSaveSettings{850, 640}, kMainMenu{150, 720};

// The n-th checkpoint of the world list (0 the start).
obj_world* checkpoint(int n) {
  obj_world* c = world_find_type(OBJ_KDX_RACEORDER, world_root, 0);
  for (int i = 0; c && i < n; i++) c = world_find_type(OBJ_KDX_RACEORDER, c->next, 0);
  return c;
}

float distance(const Vector3& a, const Vector3& b) { return (a - b).length(); }

// Seconds of the clock the countdown's 5 may take on a busy machine.
constexpr double kCountdownGuard = 60;

int play_the_demo() {
  const std::string tree = race_world::copy_game_tree("kordax_play");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!game_init(nullptr, "")) return fail("start-up");
  if (!screen.menu_active || gui.getmenulevel() != 1) return fail("main menu not shown");

  // The race menu, and the demo race picked from its list.
  click_at(kMainRace.x, kMainRace.y);
  if (gui.getmenulevel() != 2) return fail("race menu not opened");
  // On a fresh start the list's "Last race" names a race of the demo.
  if (!std::filesystem::exists("races/" + std::string(setting_text(STR_LASTRACE)) + ".dat"))
    return fail("the last race of a fresh start is no race of the demo");
  click_at(kFirstListedRace.x, kFirstListedRace.y);
  if (!current_race.race_loaded || screen.menu_active || !current_race.player_car) return fail("the race from the list did not start");
  if (std::string(setting_text(STR_LASTRACE)) != "demo") return fail("the list did not pick the demo race");
  if (!log_has("Race loaded: demo at races\\demo.dat")) return fail("no race loaded line");
  obj_world* start = checkpoint(0);
  if (!start || !checkpoint(5) || distance(current_race.player_car->position, start->position) > 1) return fail("car not at the start");

  // Full throttle once the countdown is over, until the car has passed the
  // checkpoint ahead of the start and makes for the next one. The game runs
  // on the clock, as it does for a player: the countdown's 5 s and the
  // drive's 5 s are waited for with guards far above them, which a machine
  // that draws few frames a second still keeps.
  if (!pump_until([] { return race.started != 0; }, kCountdownGuard)) return fail("the countdown did not end");
  key_down(VK_UP);
  const bool passed = pump_until([] { return current_race.player_car->owner == checkpoint(2); }, 120);
  key_up(VK_UP);
  pump();
  if (!passed) {
    fprintf(stderr, "car at %g %g %g\n", current_race.player_car->position.x, current_race.player_car->position.y, current_race.player_car->position.z);
    return fail("the car did not pass the first checkpoint");
  }

  // Esc brings the race menu; Resume goes back to the race as it was.
  press(VK_ESCAPE);
  if (!screen.menu_active || gui.getmenulevel() != MENU_LEVEL_RACE) return fail("Esc did not open the race menu");
  click_at(kRaceMenuResume.x, kRaceMenuResume.y);
  if (screen.menu_active || !race.started || current_race.player_car->owner != checkpoint(2)) return fail("resume did not go back to the race");

  // Restart puts the car back on the start with a new countdown.
  press(VK_ESCAPE);
  if (!screen.menu_active || gui.getmenulevel() != MENU_LEVEL_RACE) return fail("Esc did not open the race menu again");
  click_at(kRaceMenuRestart.x, kRaceMenuRestart.y);
  // A new countdown, running on the clock: what is left of its 5 s depends
  // on how long the frames since took.
  if (screen.menu_active || race.started || !(race.countdown > 0 && race.countdown <= 5))
    return fail("restart did not start the race over");
  if (distance(current_race.player_car->position, start->position) > 1) return fail("restart left the car where it was");
  // Standing on the start, the car makes for the checkpoint after it again.
  if (current_race.player_car->owner != start && current_race.player_car->owner != checkpoint(1)) return fail("restart kept the car's checkpoints");

  // Leave the race: back to the main menu, the world empty.
  press(VK_ESCAPE);
  click_at(kRaceMenuLeave.x, kRaceMenuLeave.y);
  if (current_race.race_loaded || current_race.player_car || !screen.menu_active || gui.getmenulevel() != 1) return fail("leaving did not end the race");

  // The effects volume set to a half with its gauge; it takes effect at once.
  click_at(kMainSettings.x, kMainSettings.y);
  if (gui.getmenulevel() != 3) return fail("settings not opened");
  click_at(kVolumeGaugeMiddle.x, kVolumeGaugeMiddle.y);
  if (setting(SET_SND_VOLUME) != 50.0f || sound_settings->volume != 0.5f) return fail("the gauge did not set the volume");

  // W captured for driving forward.
  click_at(kMainMenu.x, kMainMenu.y);
  click_at(kMainControls.x, kMainControls.y);
  if (gui.getmenulevel() != 4) return fail("controls not opened");
  click_at(kForwardKey.x, kForwardKey.y);
  if (!input.key_input.active) return fail("the key item did not ask for a key");
  press('W');
  if (input.key_input.active || action_key(ACTION_FORWARD) != 'W') return fail("W was not captured for forward");

  // Saved, then quit with the main menu's button.
  click_at(kSaveSettings.x, kSaveSettings.y);
  click_at(kMainMenu.x, kMainMenu.y);
  click_at(kMainQuit.x, kMainQuit.y);
  if (!quit_taken) return fail("Quit did not end the game");
  game_shutdown();

  const std::string config = read_text("base/config.cfg");
  if (config.find("seta snd_volume 50\n") == std::string::npos) return fail("the volume was not saved");
  if (config.find("bind W \"_forward\"\n") == std::string::npos) return fail("the binding was not saved");
  if (config.find("bind UpArrow") != std::string::npos) return fail("forward still on the arrow key");
  if (log_clean() != 0) return 1;
  std::filesystem::remove_all(tree);
  return 0;
}

// The command line runs before the engine starts: its settings choose the
// renderer, and the race it asks for waits until the game is up.
int race_from_the_command_line() {
  const std::string tree = race_world::copy_game_tree("kordax_cmdline");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (FILE* f = fopen("scripts/hill.cfg", "wb")) {
    fputs("sets renderer OpenGL_noshader\n/loadrace hillclimb\n/com_showstat 0\n", f);
    fclose(f);
  }
  if (!game_init(nullptr, "/exec scripts\\hill.cfg")) return fail("start-up");
  if (std::string(engine->shader->get_error()) != "NoShader mode is active (OpenGL)")
    return fail("the renderer of the command line not used");
  if (!log_has("Race loaded: hillclimb at races\\hillclimb.dat")) return fail("the race did not load");
  if (!current_race.race_loaded || screen.menu_active || !current_race.player_car || screen.show_statistics != 0) return fail("not in the race");
  if (!race.active || race.started || race.countdown < 4.5f) return fail("no countdown");
  if (!pump_until([] { return race.started != 0; }, kCountdownGuard)) return fail("the countdown did not end");
  press(VK_ESCAPE);
  if (!screen.menu_active || gui.getmenulevel() != MENU_LEVEL_RACE) return fail("Esc did not open the race menu");
  if (quit_clean() != 0) return 1;
  std::filesystem::remove_all(tree);
  return 0;
}

TEST(DemoPlay, RaceFromTheMenusRestartLeaveVolumeKeySaveAndQuit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(play_the_demo()), ::testing::ExitedWithCode(0), "");
}

TEST(DemoPlay, RaceOnTheCommandLineStartsOnceTheGameIsUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(race_from_the_command_line()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
