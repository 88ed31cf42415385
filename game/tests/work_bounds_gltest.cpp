// The real game started in-process on a copy of the demo tree, loading races
// whose lines each look cheap and cost much (the terrain rebuilt 200 times,
// the skybox loaded 1 000 times, 5 000 props naming models no file provides,
// a music of 20 MiB loaded 200 times) and running scripts of hundreds of
// megabytes (sparse: a line and a hole). Each race load takes at most a few
// seconds of processor time more than the plain race's in the same process,
// says once that its budget is spent, and the game goes on; the scripts cost
// no more memory than a block of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/tests/peak_memory.h"
#include "game/tests/load_bounds.h"
#include "game/tests/running_game.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;
using load_bounds::cpu_seconds;

// What a race load may take over the plain race's.
constexpr double kExtraSeconds = load_bounds::kSeconds / 5;

int log_count(const std::string& text) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += con_log_line(i) == text;
  return n;
}

void clear_log() {
  for (int i = 0; i < LOG_LINES; i++) con_printf("%s", "");
}

// Processor seconds of one console command.
double cpu_of(const std::string& line) {
  clear_log();
  const double start = cpu_seconds();
  console_run(line.c_str());
  pump();
  const double cpu = cpu_seconds() - start;
  printf("%s: %.2f s of processor time\n", line.c_str(), cpu);
  fflush(stdout);
  return cpu;
}

std::string spent_warning(const std::string& command) {
  return "^3Warning! \"" + command + "\" takes more work than one command may; the rest of it is not run.";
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

int run() {
  const std::string tree = race_world::copy_game_tree("kordax_work");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  std::ifstream demo("races/demo.dat");
  const std::string plain((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
  std::ofstream("races/plain.dat") << plain;
  const struct {
    const char* name;
    std::string line;  // {} for the prop's number
    int times;
  } races[] = {
      {"terrains", "/heightmap demo 0 -5 0", 200},
      {"skyboxes", "/skybox demo", 1000},
      {"missing", "/addobj static missing{}.ms3d 0 10 0 100", 5000},
      {"musics", "/music long", 200},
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

  // The demo's races load whole, as before.
  for (const char* honest : {"hillclimb", "plain"}) {
    const std::string command = std::string("/loadrace ") + honest;
    cpu_of(command);
    if (!current_race.race_loaded || log_count(spent_warning(command)) != 0) return fail(honest);
  }
  const double plain_cpu = cpu_of("/loadrace plain");
  for (const auto& r : races) {
    const std::string command = std::string("/loadrace ") + r.name;
    if (cpu_of(command) > plain_cpu + kExtraSeconds) return fail(r.name);
    if (log_count(spent_warning(command)) != 1) return fail("the spent budget is not told once");
    // The race is there, with the player's car, and the game goes on.
    if (!current_race.race_loaded || !current_race.player_car || screen.menu_active) return fail("race not running");
    pump();
  }

  // Seven scripts of 250 MiB each running the next, and fourteen runs of
  // one in one command: read as they run, a block at a time, within the
  // command's budget of bytes.
  for (int i = 0; i < 7; i++)
    write_sparse(("scripts/big" + std::to_string(i) + ".cfg").c_str(),
                 i < 6 ? "/exec scripts\\big" + std::to_string(i + 1) + ".cfg" : "/echo deepest", uintmax_t{250} << 20);
  std::string fourteen;
  for (int i = 0; i < 14; i++) fourteen += "/exec scripts\\big6.cfg\n";
  std::ofstream("scripts/fourteen.cfg") << fourteen;
  for (const char* command : {"/exec scripts\\big0.cfg", "/exec scripts\\fourteen.cfg"}) {
    peak_memory watch;
    if (cpu_of(command) > kExtraSeconds) return fail(command);
    printf("peak memory rose by %lld MiB\n", watch.growth_mib());
    fflush(stdout);
    if (watch.growth_mib() > 64) return fail("a script was held whole");
    if (log_count(spent_warning(command)) != 1) return fail("the spent budget is not told once");
  }
  console_run("/echo after");
  if (std::string(con_log_line(LOG_LINES - 1)) != "after") return fail("the next command did not run");
  quit();
  fs::remove_all(tree);
  return 0;
}

TEST(WorkBounds, CostlyLinesAndHugeScriptsStopAtTheCommandsBudget) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
