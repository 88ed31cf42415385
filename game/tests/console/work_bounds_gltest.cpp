// The real game started in-process on a copy of the demo tree. Races whose
// lines each look cheap and cost much (the terrain rebuilt 200 times, the
// skybox loaded 1 000 times, a music of 20 MiB loaded 200 times) stop at
// their bounds, counted, and are not loaded: the race before stays, and the
// file is named. Honest races load whole, a long one too, and one of 5 000
// props naming models no file provides. Scripts of hundreds of megabytes (sparse: a
// line and a hole) cost no more memory than a block of them. At start-up the
// configuration and the command line are each a command of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/tests/peak_memory.h"
#include "core/world/obj_world.h"
#include "game/console/command_budget.h"
#include "game/console/script_file.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/log_lines.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;
using load_bounds::cpu_seconds;

// Runs one console command and draws a frame; its processor seconds are
// printed for the reader, never judged: the verdicts count the work.
void cpu_of(const std::string& line) {
  clear_log();
  const double start = cpu_seconds();
  console_run(line.c_str());
  pump();
  const double cpu = cpu_seconds() - start;
  printf("%s: %.2f s of processor time\n", line.c_str(), cpu);
  fflush(stdout);
}

std::string stop_warning(const std::string& command, const std::string& why, const std::string& file) {
  return "^3Warning! \"" + command + "\" takes more work than one command may: " + why + " (stopped in " + file +
         "); the rest of it is not run.";
}

// A script of one line and a hole of `bytes` (sparse: it takes no disk).
void write_sparse(const char* path, const std::string& line, uintmax_t bytes) {
  std::ofstream(path, std::ios::binary) << line << "\n";
  fs::resize_file(path, bytes);
}

// A WAV of `bytes` of silence (sparse).
void write_sparse_wav(const char* path, uint32_t bytes) {
  const uint32_t header[] = {0x46464952u, 36 + bytes, 0x45564157u, 0x20746d66u, 16, 0x00020001u, 44100, 44100 * 4,
                             0x00100004u, 0x61746164u, bytes};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  fs::resize_file(path, sizeof header + bytes);
}

// The plain race loaded and in place: its root, car and objects.
struct world_shot {
  obj_world* root = nullptr;
  obj_world* car = nullptr;
  int objects = 0;
  bool same_as_now() const {
    int n = 0;
    for (obj_world* o = world_root; o; o = o->next) n++;
    return root == world_root && car == current_race.player_car && n == objects && current_race.race_loaded &&
           !screen.menu_active;
  }
};

world_shot shoot() {
  world_shot shot{world_root, current_race.player_car, 0};
  for (obj_world* o = world_root; o; o = o->next) shot.objects++;
  return shot;
}

int run() {
  const std::string tree = race_world::copy_game_tree("kordax_work");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  std::ifstream demo("races/demo.dat");
  const std::string plain((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
  std::ofstream("races/plain.dat") << plain;
  const struct {
    const char* name;
    std::string line;  // {} for the line's number
    int times;
    const char* why;
  } races[] = {
      {"terrains", "/heightmap demo 0 -5 0", 200, "it builds the same terrain, skybox or music more than 8 times over"},
      {"skyboxes", "/skybox demo", 1000, "it builds the same terrain, skybox or music more than 8 times over"},
      // Five thousand objects whose files are not there: each told, and
      // each looked for at the cost of a line.
      {"missing", "/addobj static missing{}.ms3d 0 10 0 100", 5000, nullptr},
      {"musics", "/music long", 200, "it builds the same terrain, skybox or music more than 8 times over"},
      // An honest race: twenty thousand props of the demo's own models.
      {"props", "/addobj static gate.ms3d {} 0 -40 0", 20000, nullptr},
  };
  write_sparse_wav("music/long.wav", uint32_t{20} << 20);
  for (const auto& r : races) {
    std::string race = plain;
    for (int i = 0; i < r.times; i++) {
      std::string line = r.line;
      if (const size_t at = line.find("{}"); at != std::string::npos) line.replace(at, 2, std::to_string(i));
      race += line + "\n";
    }
    std::ofstream(std::string("races/") + r.name + ".dat") << race;
  }
  if (!race_world::start_game("OpenGL")) return fail("start-up");

  // The demo's races and a long honest one load whole, every line run.
  for (const char* honest : {"hillclimb", "props", "missing", "plain"}) {
    const std::string command = std::string("/loadrace ") + honest;
    cpu_of(command);
    if (!current_race.race_loaded || log_contains("takes more work") ||
        log_contains("Race " + std::string(honest) + " not loaded"))
      return fail(honest);
    if (std::string(honest) == "missing" &&
        (command_budget_counts().lines < 5000 || !log_contains("Model not loaded: models\\missing4999.ms3d")))
      return fail("the lines naming missing models were not all run and told");
  }
  if (command_budget_counts().lines < 185) return fail("the plain race's lines were not all run");
  const world_shot plain_race = shoot();

  // A race whose lines build the same thing again and again stops within
  // its bounds and is not loaded: the plain race stays, and the player is
  // told which file and why.
  for (const auto& r : races) {
    if (!r.why) continue;
    const std::string command = std::string("/loadrace ") + r.name;
    cpu_of(command);
    const command_counts c = command_budget_counts();
    if (c.builds_again > COMMAND_BUILDS_AGAIN_MAX + 1)
      return fail("the work went on past its bound");
    const std::string file = std::string("races\\") + r.name + ".dat";
    if (lines_saying(stop_warning(command, r.why, file)) != 1) return fail("the stop is not told once, naming the file");
    if (lines_saying("^3Warning! Race " + std::string(r.name) + " not loaded: " + file + ": " + r.why + ".") != 1)
      return fail("the race not loaded is not told");
    if (log_contains(std::string("Race loaded: ") + r.name)) return fail("a race not loaded said it loaded");
    if (!plain_race.same_as_now()) return fail("the race before did not stay");
    pump();
  }

  // Seven scripts of 250 MiB each running the next, and fourteen runs of
  // one in one command: read as they run, a block at a time, and each stops
  // once its line that runs on has been passed over to the bound.
  for (int i = 0; i < 7; i++)
    write_sparse(("scripts/big" + std::to_string(i) + ".cfg").c_str(),
                 i < 6 ? "/exec scripts\\big" + std::to_string(i + 1) + ".cfg" : "/echo deepest", uintmax_t{250} << 20);
  std::string fourteen;
  for (int i = 0; i < 14; i++) fourteen += "/exec scripts\\big6.cfg\n";
  std::ofstream("scripts/fourteen.cfg") << fourteen;
  for (const char* command : {"/exec scripts\\big0.cfg", "/exec scripts\\fourteen.cfg"}) {
    peak_memory watch;
    cpu_of(command);
    printf("peak memory rose by %lld MiB\n", watch.growth_mib());
    fflush(stdout);
    if (watch.growth_mib() > 64) return fail("a script was held whole");
    if (command_budget_counts().bytes > COMMAND_PASSED_OVER_MAX + 8 * static_cast<long long>(script_file::BLOCK_BYTES))
      return fail("read past the bound");
    const char* why = "its over-long lines run on for more than 16 MiB past their limit";
    if (lines_saying(stop_warning(command, why, "scripts\\big6.cfg")) != 1)
      return fail("the stop is not told once, naming the file");
  }
  console_run("/echo after");
  if (std::string(con_log_line(LOG_LINES - 1)) != "after") return fail("the next command did not run");
  quit();
  fs::remove_all(tree);
  return 0;
}

// The configuration and the command line are each a command of their own: a
// configuration holding a race and a command line loading another load both
// whole, and the command line's later lines run, /quit among them. A race the
// configuration asks for that cannot load whole is not loaded, told with the
// configuration's name and the race's file, and the command line still runs.
int startup_races() {
  const std::string tree = race_world::copy_game_tree("kordax_startup_races");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  std::ifstream demo("races/demo.dat");
  std::string skies((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
  for (int i = 0; i < 1000; i++) skies += "/skybox demo\n";
  std::ofstream("races/skies.dat") << skies;
  std::ofstream("scripts/go.cfg") << "/loadrace hillclimb\n/echo \"after the race\"\n/quit\n";
  const struct {
    const char* config_race;
    const char* config_told;  // the configuration's line, or null when its race loads
  } starts[] = {
      {"demo", nullptr},
      {"skies",
       "^3Warning! \"base\\config.cfg\" takes more work than one command may: it builds the same terrain, skybox or "
       "music more than 8 times over (stopped in races\\skies.dat); the rest of it is not run."},
  };
  race_world::run_unattended();
  for (const auto& s : starts) {
    std::ofstream("base/config.cfg") << "sets renderer OpenGL\nseta wnd_fullscreen 0\n/loadrace " << s.config_race
                                     << "\n";
    if (!game_init(nullptr, "/exec scripts\\go.cfg")) return fail("start-up");
    const std::string loaded = std::string("Race loaded: ") + s.config_race + " at races\\" + s.config_race + ".dat";
    if (log_has(loaded) != !s.config_told) return fail(s.config_race);
    if (s.config_told && !log_has(s.config_told)) return fail("the configuration's stop does not name its file");
    if (!log_has("Race loaded: hillclimb at races\\hillclimb.dat") || !log_has("after the race"))
      return fail("the command line did not run whole");
    if (log_contains("\"/exec scripts\\go.cfg\" takes more work")) return fail("the command line was cut");
    if (!current_race.race_loaded || !current_race.player_car) return fail("not in the race");
    take_messages();
    if (!quit_taken) return fail("/quit did not run");
    quit_taken = false;
    game_shutdown();
  }
  fs::remove_all(tree);
  return 0;
}

TEST(WorkBounds, CostlyLinesAndHugeScriptsStopAtTheirBoundsAndHonestRacesLoadWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run()), ::testing::ExitedWithCode(0), "");
}

TEST(WorkBounds, TheConfigurationAndTheCommandLineAreEachACommand) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(startup_races()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
