// The real game started in-process on a copy of the demo tree, loading the
// demo race from a script once the engine runs: the track, the checkpoints
// and the player's car are made, the race frames are drawn, the console log
// shows the loading and no error, and /quit ends the loop.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/startup.h"
#include "game/world_list.h"

namespace fs = std::filesystem;

namespace {

// Copies the built game tree into a fresh folder; the libraries are linked,
// not copied, so the loader sees the ones the test already uses.
std::string make_tree() {
  char templ[] = "/tmp/kordax_race_XXXXXX";
  if (!mkdtemp(templ)) return "";
  const fs::path from(MOX_GAME_DIR);
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const fs::path to = fs::path(templ) / fs::relative(e.path(), from);
    if (e.is_directory()) fs::create_directories(to);
    else if (e.path().extension() == ".so") fs::create_symlink(e.path(), to);
    else if (e.is_regular_file() && e.path().filename() != "config.cfg" &&
             e.path().filename() != "console.log")
      fs::copy_file(e.path(), to);
  }
  return templ;
}

int fail(const char* what) {
  fprintf(stderr, "FAILED: %s\n", what);
  return 1;
}

int count_type(int type) {
  int n = 0;
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == type) n++;
  return n;
}

// Runs in a child process: the game keeps its state in globals and starts
// once per process.
int run_race(const std::string& renderer) {
  const std::string tree = make_tree();
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!fs::exists("races/demo.dat") || !fs::exists("vehicles/mini.kdx")) return fail("no demo race in the tree");
  std::ofstream("scripts/race.cfg") << "/loadrace demo\n/logconsole\n/quit\n";
  const std::string command = "/sets renderer " + renderer;
  if (!game_init(nullptr, command.c_str())) return fail("start-up");
  for (int i = 0; i < 3; i++) game_frame();

  // The command line runs before the engine starts, so the script is run
  // from the console once the main menu is up.
  console_run("/exec scripts\\race.cfg");
  if (!race_loaded || menu_active) return fail("race not running");
  if (!player_car || player_car->getType() != OBJ_KDX_CAR) return fail("no player car");
  if (count_type(OBJ_KDX_RACEORDER) != 4 || count_type(OBJ_HEIGHTMAP) != 1 || count_type(OBJ_SKYBOX2) != 1 ||
      count_type(OBJ_DECOR) != 4)
    return fail("track incomplete");
  // The car stands on the first checkpoint.
  const Vector3 at = player_car->position;
  if (at.x != -40 || at.z != -40) return fail("car not on the first checkpoint");
  for (int i = 0; i < 10; i++) game_frame();
  game_message_loop();  // ends on the quit message the script posted
  game_shutdown();

  std::ifstream in("console.log", std::ios::binary);
  if (!in) return fail("no console.log");
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  for (const char* line : {"New heightmap loaded: demo", "New skybox loaded: demo", "Race loaded: demo at races\\demo.dat"})
    if (log.find(line) == std::string::npos) {
      fprintf(stderr, "%s", log.c_str());
      return fail(line);
    }
  // No error and no warning on the way.
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.find("^1") != std::string::npos || line.find("Warning") != std::string::npos ||
        line.find("ERROR") != std::string::npos) {
      fprintf(stderr, "%s", log.c_str());
      return fail(line.c_str());
    }
  fs::remove_all(tree);
  return 0;
}

class RaceLoad : public ::testing::TestWithParam<const char*> {};

TEST_P(RaceLoad, DemoRaceLoadsFromAScriptWithoutErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_race(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Renderers, RaceLoad, ::testing::Values("OpenGL", "OpenGL_noshader"));

}  // namespace
