// What the game's start and its frames cost, each case in processes of its
// own, set up as the game's process is (platform/win32/process_setup.h):
// - start to the first main-menu frame against a bare SDL2 + OpenGL window
//   (bench/bare_window) showing its first frame, both started afresh as
//   programs, in turn: wall time, processor time and peak memory of each,
//   and the game's over the bare window's;
// - a frame of the idle main menu and a frame of the demo race: processor
//   time (every thread's) and fresh pages (minor faults) a frame;
// - folders read and game files opened by a start and the demo race's load,
//   as the path layer counts them.
// Run under Xvfb from the build folder:
//   xvfb-run -a -s "-screen 0 1024x768x24" bench/game_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/bench/bench_setup.h"
#include "common/path_map.h"
#include "engine/mox23.h"
#include "game/frame/frame.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "platform/win32/process_setup.h"

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

namespace {

constexpr const char* kFirstFrameArgument = "--start-to-first-frame";

// A fresh copy of the built game tree for each case, removed after it.
class game_tree {
 public:
  game_tree() : path_(race_world::copy_game_tree("kordax_game_bench")) {}
  ~game_tree() {
    if (!path_.empty()) fs::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string beside_this_program(const char* name) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// One program run from its start to its end.
struct program_run {
  bool ok = false;
  double wall_ms = 0, processor_ms = 0, peak_mib = 0;
};

program_run run_program(const std::vector<std::string>& arguments, const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = steady::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage used{};
  if (child < 0 || wait4(child, &status, 0, &used) != child) return {};
  program_run run;
  run.wall_ms = std::chrono::duration<double, std::milli>(steady::now() - start).count();
  run.processor_ms = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
                     (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
  run.peak_mib = used.ru_maxrss / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// The game's start in a program of its own: this one, started again with
// kFirstFrameArgument and a renderer, which starts the game with that
// renderer as its WinMain does and ends after the first frame of the
// message loop.
std::vector<std::string> game_program(const char* renderer) {
  return {beside_this_program("game_bench"), kFirstFrameArgument, renderer};
}
std::vector<std::string> bare_program() { return {beside_this_program("bare_window")}; }

int start_to_first_frame(const char* renderer) {
  setup_game_process();
  race_world::run_unattended();
  const std::string command = std::string("/sets renderer ") + renderer;
  if (!game_init(nullptr, command.c_str())) return 1;
  game_frame();
  std::_Exit(0);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The OpenGL renderers a start is measured with: the menus look the same
// with and without programmable shading.
constexpr const char* kStartRenderers[] = {"OpenGL", "OpenGL_noshader"};

// The game and the bare window, in turn (after one start of each that is
// not counted): medians of each figure, and the game's over the window's.
void BM_StartAgainstBareWindow(benchmark::State& state) {
  const char* renderer = kStartRenderers[state.range(0)];
  state.SetLabel(renderer);
  game_tree tree;
  if (tree.path().empty()) return state.SkipWithError("no game tree");
  const auto game = game_program(renderer), bare = bare_program();
  std::vector<double> figures[6];
  if (!run_program(game, tree.path()).ok || !run_program(bare, tree.path()).ok)
    return state.SkipWithError("the game or the bare window did not start");
  for (auto _ : state) {
    const program_run g = run_program(game, tree.path()), b = run_program(bare, tree.path());
    if (!g.ok || !b.ok) return state.SkipWithError("the game or the bare window did not start");
    const double each[6] = {g.wall_ms, g.processor_ms, g.peak_mib, b.wall_ms, b.processor_ms, b.peak_mib};
    for (int i = 0; i < 6; i++) figures[i].push_back(each[i]);
    state.SetIterationTime(g.wall_ms / 1e3);
  }
  const char* names[6] = {"game_wall_ms", "game_processor_ms", "game_peak_MiB",
                          "bare_wall_ms", "bare_processor_ms", "bare_peak_MiB"};
  double m[6];
  for (int i = 0; i < 6; i++) state.counters[names[i]] = m[i] = median(figures[i]);
  state.counters["wall_x_bare"] = m[0] / m[3];
  state.counters["processor_x_bare"] = m[1] / m[4];
  state.counters["memory_x_bare"] = m[2] / m[5];
}
BENCHMARK(BM_StartAgainstBareWindow)->ArgName("renderer")->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs `work` in a child process (the game keeps its state in globals and
// starts once per process) and hands back what it gave; false when the
// child failed.
template <class T, class Work>
bool in_child(T& result, const Work& work) {
  int out[2];
  if (pipe(out) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    T got{};
    const bool ok = work(got);
    _exit(ok && write(out[1], &got, sizeof got) == sizeof got ? 0 : 1);
  }
  close(out[1]);
  const bool got = read(out[0], &result, sizeof result) == sizeof result;
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct frame_cost {
  double wall_ms = 0, processor_ms = 0, fresh_pages = 0;
};

double processor_ms(const rusage& r) {
  return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

void pump_frame() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  game_frame();
}

// Frames of the running game, after some that are not counted: what one
// costs on average.
frame_cost measure_frames(int frames) {
  for (int i = 0; i < 30; i++) pump_frame();
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const auto start = steady::now();
  for (int i = 0; i < frames; i++) pump_frame();
  const double wall = std::chrono::duration<double, std::milli>(steady::now() - start).count();
  getrusage(RUSAGE_SELF, &after);
  return {wall / frames, (processor_ms(after) - processor_ms(before)) / frames,
          double(after.ru_minflt - before.ru_minflt) / frames};
}

// In a child: the game on the tree, on the idle main menu (race 0) or in the
// demo race with the throttle held (race 1).
bool frames_of(const std::string& tree, bool race, frame_cost& cost) {
  if (chdir(tree.c_str()) != 0 || !race_world::start_game("OpenGL")) return false;
  if (race) {
    if (!race_world::write_common_files() || !race_world::load_race("demo", 0)) return false;
    race_world::start_now();
    PostMessageA(engine->window->hwnd, WM_KEYDOWN, VK_UP, 0);
  }
  cost = measure_frames(200);
  return true;
}

// An idle main-menu frame against a demo-race frame, each in a game of its
// own.
void BM_Frame(benchmark::State& state) {
  const bool race = state.range(0) == 1;
  state.SetLabel(race ? "demo race" : "idle main menu");
  game_tree tree;
  if (tree.path().empty()) return state.SkipWithError("no game tree");
  frame_cost cost;
  for (auto _ : state) {
    if (!in_child(cost, [&](frame_cost& c) { return frames_of(tree.path(), race, c); }))
      return state.SkipWithError("the game did not run");
    state.SetIterationTime(cost.wall_ms / 1e3);
  }
  state.counters["processor_ms"] = cost.processor_ms;
  state.counters["fresh_pages"] = cost.fresh_pages;
}
BENCHMARK(BM_Frame)->ArgName("race")->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

struct file_counts {
  double folder_reads = 0, file_opens = 0;
};

// In a child: a start and the demo race's load on a fresh tree.
bool files_of_start_and_load(file_counts& counts) {
  game_tree tree;
  if (tree.path().empty() || chdir(tree.path().c_str()) != 0) return false;
  const path_map_counts before = path_map_count();
  if (!race_world::start_game("OpenGL") || !race_world::load_race("demo", 0)) return false;
  const path_map_counts after = path_map_count();
  counts = {double(after.folder_reads - before.folder_reads), double(after.file_opens - before.file_opens)};
  return true;
}

void BM_FilesOfAStartAndARaceLoad(benchmark::State& state) {
  file_counts counts;
  for (auto _ : state)
    if (!in_child(counts, files_of_start_and_load)) return state.SkipWithError("the demo race did not load");
  state.counters["folder_reads"] = counts.folder_reads;
  state.counters["file_opens"] = counts.file_opens;
}
BENCHMARK(BM_FilesOfAStartAndARaceLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kFirstFrameArgument) == 0) return start_to_first_frame(argv[2]);
  bench_arguments args(argc, argv);
  if (!args) return 1;
  return run_benchmarks(args);
}
