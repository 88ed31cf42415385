// Frames of the demo race as a player sees them: the game started on a copy of
// the demo tree in a window of 1024 x 768 (the demo's default), the lap
// "demo" loaded, the countdown over and the car driven along the start
// straight with the throttle held; with "ai" 8, eight more cars driven by the
// computer driver (made by the core's new_kdx_ai) on a grid behind it. Each
// renderer runs in a process of its own; the time is one whole frame (input,
// race, collisions, update, drawing, present) and "fps" its inverse. Run
// under Xvfb from the build folder:
//   xvfb-run -a -s "-screen 0 1024x768x24" bench/demo_bench
// To see where a frame goes, profile one case (perf follows the child):
//   perf record -g -- bench/demo_bench --benchmark_filter='renderer:0/ai:8'
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/bench/bench_setup.h"
#include "engine/mox23.h"
#include "engine/tests/support/backends.h"
#include "game/bench/race_world.h"
#include "game/frame.h"
#include "game/game_state.h"

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

namespace {

constexpr int kWarmUpFrames = 60, kTimedFrames = 300;

// Made once, before anything is timed, and removed at exit.
const std::string& tree() {
  static const std::string* t = [] {
    setenv("MOX_NONINTERACTIVE", "1", 1);
    std::atexit([] { fs::remove_all(tree()); });
    return new std::string(race_world::copy_game_tree("kordax_demo_bench"));
  }();
  return *t;
}

void frame() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  game_frame();
}

// In the child: seconds per frame of the running demo race, or 0.
double race_frame_seconds(const char* renderer, int computer_cars) {
  if (chdir(tree().c_str()) != 0 || !race_world::start_game(renderer)) return 0;
  if (!race_world::write_common_files() || !race_world::load_race("demo", computer_cars)) return 0;
  race_world::start_now();
  PostMessageA(engine->window->hwnd, WM_KEYDOWN, VK_UP, 0);
  for (int i = 0; i < kWarmUpFrames; i++) frame();
  const auto start = steady::now();
  for (int i = 0; i < kTimedFrames; i++) frame();
  return std::chrono::duration<double>(steady::now() - start).count() / kTimedFrames;
}

void BM_DemoRaceFrame(benchmark::State& state) {
  const char* renderer = kBackends[state.range(0)].name;
  const int computer_cars = static_cast<int>(state.range(1));
  state.SetLabel(renderer);
  if (tree().empty()) state.SkipWithError("no game tree");
  double seconds = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) state.SkipWithError("pipe");
    const pid_t child = fork();
    if (child == 0) {
      const double s = race_frame_seconds(renderer, computer_cars);
      _exit(write(out[1], &s, sizeof s) == sizeof s && s > 0 ? 0 : 1);
    }
    close(out[1]);
    const bool got = read(out[0], &seconds, sizeof seconds) == sizeof seconds;
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || status != 0) {
      state.SkipWithError("the demo race did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["fps"] = 1.0 / seconds;
}
BENCHMARK(BM_DemoRaceFrame)
    ->ArgNames({"renderer", "ai"})
    ->ArgsProduct({{0, 1, 2, 3}, {0}})
    ->Args({0, 8})  // "OpenGL" and "DirectX9" with eight computer drivers
    ->Args({2, 8})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

MOX_BENCHMARK_MAIN()
