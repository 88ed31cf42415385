// Game start-up and the idle main menu on a copy of the demo tree. Run under
// Xvfb from the build folder:
//   xvfb-run -a -s "-screen 0 1024x768x24" bench/game_bench
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/bench/bench_setup.h"
#include "game/frame/frame.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

namespace {

// Made once, before anything is timed, and removed at exit.
const std::string& tree() {
  static const std::string* t = [] {
    race_world::run_unattended();
    std::atexit([] { fs::remove_all(tree()); });
    return new std::string(race_world::copy_game_tree("kordax_bench"));
  }();
  return *t;
}

// From a fresh process (forked before anything is started) to the end of the
// first frame of the message loop, which presents the main menu. The game
// loads its engine, menu and console libraries itself, as in a real start.
void BM_StartToFirstFrame(benchmark::State& state) {
  if (tree().empty()) state.SkipWithError("no game tree");
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) state.SkipWithError("pipe");
    const auto start = steady::now();
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(tree().c_str()) != 0 || !game_init(nullptr, "")) _exit(1);
      game_frame();
      const double seconds = std::chrono::duration<double>(steady::now() - start).count();
      _exit(write(out[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
    }
    close(out[1]);
    double seconds = 0;
    const bool got = read(out[0], &seconds, sizeof seconds) == sizeof seconds;
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || status != 0) state.SkipWithError("the game did not start");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the idle main menu: light, blinker, cursor, input, drawing
// and present.
void BM_IdleMainMenuFrame(benchmark::State& state) {
  static const bool started = chdir(tree().c_str()) == 0 && game_init(nullptr, "");
  if (!started) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) game_frame();
}
BENCHMARK(BM_IdleMainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

MOX_BENCHMARK_MAIN()
