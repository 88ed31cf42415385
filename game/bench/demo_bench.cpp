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
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/bench/bench_setup.h"
#include "engine/mox23.h"
#include "engine/tests/support/backends.h"
#include "game/frame/frame.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/shader_work.h"

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

namespace {

using load_bounds::cpu_seconds;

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

// Runs `work` in a child process (the game keeps its state in globals and
// starts once per process) and hands back what it gave: false when the child
// failed or `ok` does not hold for the result.
template <class T, class Work, class Ok>
bool in_child(T& result, const Work& work, const Ok& ok) {
  int out[2];
  if (pipe(out) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    const T got = work();
    _exit(write(out[1], &got, sizeof got) == sizeof got && ok(got) ? 0 : 1);
  }
  close(out[1]);
  const bool got = read(out[0], &result, sizeof result) == sizeof result;
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return got && status == 0;
}

void BM_DemoRaceFrame(benchmark::State& state) {
  const char* renderer = kBackends[state.range(0)].name;
  const int computer_cars = static_cast<int>(state.range(1));
  state.SetLabel(renderer);
  if (tree().empty()) state.SkipWithError("no game tree");
  double seconds = 0;
  for (auto _ : state) {
    if (!in_child(seconds, [&] { return race_frame_seconds(renderer, computer_cars); },
                  [](double s) { return s > 0; })) {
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

// In the child: the start of the game and the load of the demo race, in
// seconds of real time and of processor time (the game's and its helper
// programs', such as the shader compiler, once they have ended), or zeros;
// and the shader compiler program's peak memory, as it measures it and as the
// system counts it once the program has ended (a count that starts from what
// the game held when the program started).
struct load_times {
  double seconds = 0, processor = 0, compiler_peak_mib = 0, compiler_maxrss_mib = 0;
};


// The engine keeps its shader compiler program until the process ends: it
// is ended here and waited for, so that its time and memory are counted.
void end_shader_compiler() {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    std::string line, name;
    long parent = -1;
    while (std::getline(status, line)) {
      if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.rfind("PPid:", 0) == 0) parent = std::stol(line.substr(5));
    }
    if (name != "cg_compile" || parent != getpid()) continue;
    kill(std::stoi(pid), SIGKILL);
    waitpid(std::stoi(pid), nullptr, 0);
  }
}

load_times start_and_load(const char* renderer) {
  const double processor = cpu_seconds() + cpu_seconds(RUSAGE_CHILDREN);
  const auto start = steady::now();
  if (chdir(tree().c_str()) != 0 || !race_world::start_game(renderer)) return {};
  if (!race_world::write_common_files() || !race_world::load_race("demo", 0)) return {};
  load_times t;
  t.seconds = std::chrono::duration<double>(steady::now() - start).count();
  t.compiler_peak_mib = shader_work().compiler_peak_kib / 1024.0;
  game_shutdown();  // ends the helper programs, whose time then counts
  end_shader_compiler();
  t.processor = cpu_seconds() + cpu_seconds(RUSAGE_CHILDREN) - processor;
  rusage helpers{};
  getrusage(RUSAGE_CHILDREN, &helpers);
  t.compiler_maxrss_mib = helpers.ru_maxrss / 1024.0;
  return t;
}

// The start and the demo race's load with each renderer, each in a process
// of its own: every program text is compiled then.
void BM_DemoStartAndLoad(benchmark::State& state) {
  const char* renderer = kBackends[state.range(0)].name;
  state.SetLabel(renderer);
  if (tree().empty()) state.SkipWithError("no game tree");
  load_times t;
  for (auto _ : state) {
    if (!in_child(t, [&] { return start_and_load(renderer); }, [](const load_times& got) { return got.seconds > 0; })) {
      state.SkipWithError("the demo race did not load");
      return;
    }
    state.SetIterationTime(t.seconds);
  }
  state.counters["processor_s"] = t.processor;
  state.counters["compiler_peak_MiB"] = t.compiler_peak_mib;
  state.counters["compiler_maxrss_MiB"] = t.compiler_maxrss_mib;
}
BENCHMARK(BM_DemoStartAndLoad)
    ->ArgName("renderer")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

MOX_BENCHMARK_MAIN()
