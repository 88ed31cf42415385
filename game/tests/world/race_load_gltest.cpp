// The real game started in-process on a copy of the demo tree, with each
// renderer: both demo races load from a script in the running game with
// their whole track (terrain and lake, sky, music, checkpoints with gates,
// cones, barriers, trees, props) and the player's car with its engine sound
// on the start; race frames are drawn, and the console log shows the loading
// and neither an error nor a warning.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/world/obj_world.h"
#include "engine/tests/support/backend_params.h"
#include "game/console/console_run.h"
#include "game/startup/startup.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace {

using namespace running_game;

int count_type(int type) {
  int n = 0;
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == type) n++;
  return n;
}

// The track of a race as its file built it.
int check_track(const char* race, int checkpoints) {
  const int counts[][2] = {{OBJ_KDX_RACEORDER, checkpoints}, {OBJ_HEIGHTMAP, 1}, {OBJ_WATER, 1}, {OBJ_SKYBOX2, 1},
                           {OBJ_SND_LOOP, 1}};
  for (const auto& c : counts)
    if (count_type(c[0]) != c[1]) {
      fprintf(stderr, "%s: %d objects of type %d\n", race, count_type(c[0]), c[0]);
      return fail("track incomplete");
    }
  for (int type : {OBJ_KDX_MARK, OBJ_STATIC, OBJ_DECOR, OBJ_PLANE})
    if (count_type(type) < 5) return fail("props missing");
  if (!current_race.player_car || current_race.player_car->getType() != OBJ_KDX_CAR) return fail("no player car");
  const obj_world* start = world_find_type(OBJ_KDX_RACEORDER, world_root, 0);
  if ((current_race.player_car->position - start->position).length() > 0.01f) return fail("car not on the first checkpoint");
  return 0;
}

// Runs in a child process: the game keeps its state in globals and starts
// once per process.
int run_race(const std::string& renderer) {
  const std::string tree = race_world::copy_game_tree("kordax_race");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (FILE* f = fopen("scripts/race.cfg", "wb")) {
    fputs("/loadrace demo\n", f);
    fclose(f);
  }
  const std::string command = "/sets renderer " + renderer;
  if (!game_init(nullptr, command.c_str())) return fail("start-up");
  for (int i = 0; i < 3; i++) pump();

  console_run("/exec scripts\\race.cfg");
  if (!current_race.race_loaded || screen.menu_active) return fail("race not running");
  if (check_track("demo", 10) != 0) return 1;
  for (int i = 0; i < 10; i++) pump();
  console_run("/loadrace hillclimb");
  if (check_track("hillclimb", 6) != 0) return 1;
  for (int i = 0; i < 10; i++) pump();
  console_run("/logconsole");
  console_run("/quit");
  game_message_loop();
  game_shutdown();

  for (const char* line : {"New heightmap loaded: demo", "New skybox loaded: demo", "Music loaded: music\\demo.wav",
                           "^8SND: sound loaded: vehicles\\mini_engine.wav",
                           "Race loaded: demo at races\\demo.dat", "Race loaded: hillclimb at races\\hillclimb.dat"})
    if (!log_has(line)) return fail(line);
  if (log_clean() != 0) return 1;
  std::filesystem::remove_all(tree);
  return 0;
}

class RaceLoad : public ::testing::TestWithParam<backend> {};

TEST_P(RaceLoad, DemoRacesLoadFromAScriptWithoutErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_race(GetParam().name)), ::testing::ExitedWithCode(0), "");
}

MOX_ON_EVERY_BACKEND(RaceLoad);

}  // namespace
