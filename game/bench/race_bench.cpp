// A race frame at game scale: the real game started in-process on a copy of
// the game tree, a race built through the core's factories and the world
// list, frames of 16 ms of game time. Run under Xvfb from the build folder:
//   xvfb-run -a -s "-screen 0 1024x768x24" bench/race_bench
// MOX_BENCH_RENDERER picks the renderer (default "OpenGL").
//
// BM_RaceStep     the world step of one frame (race controller, collision
//                 pass, removal of the dead, update), by terrain samples,
//                 cars (the player's and the computer's) and props; 600
//                 frames from the start, so that every run drives the same
//                 race. The label is a hash of where the cars end up.
// BM_StackedMarks the same step with 100 track marks scattered around one
//                 spot of the racing line, or 300 or 1000 on the spot, or 300
//                 on it around a barrier; the longest frame besides the mean.
// BM_LoadRace     loading a race file of 10 000 or 100 000 rocks or cones:
//                 the seconds it takes and the memory each prop costs.
// BM_DataCost     what a race holds for its data, per unit of that data:
//                 bytes per terrain vertex (rough ground of 513 x 513), per
//                 water slice (1024 x 1024 grid points) and per byte of
//                 music (180 MiB): what the resident memory grew by.
//                 These two measure memory: each of their cases runs in a
//                 process of its own, which nothing else ran in.
// BM_RaceDraw     drawing one frame of the same races through the engine.
// BM_ConsoleLog   10 000 lines printed into the console log.
// BM_DeleteAmong  making and deleting one world object while n others live.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/bench/bench_setup.h"
#include "common/bench/own_process.h"
#include "core/world/obj_world.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/race/race.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"
#include "game/tests/support/heavy_files.h"
#include "game/tests/support/race_world.h"
#include "game/world/world_list.h"

namespace {

constexpr uint32_t kFrameMs = 16;

// The game, started once per process in its own copy of the tree.
bool game_running() {
  static const bool started = [] {
    static const std::string tree = race_world::copy_game_tree("kordax_race_bench");
    if (tree.empty()) return false;
    std::atexit([] { std::filesystem::remove_all(tree); });
    std::filesystem::current_path(tree);
    const char* renderer = getenv("MOX_BENCH_RENDERER");
    if (!race_world::start_game(renderer ? renderer : "OpenGL")) return false;
    if (!race_world::write_common_files()) return false;
    for (int samples : {33, 129, 257, 513})
      if (!race_world::write_terrain(samples)) return false;
    return true;
  }();
  return started;
}

race_world::stepped_clock& clock() {
  static race_world::stepped_clock* c = new race_world::stepped_clock(engine);
  return *c;
}

// Loads the race of the configuration afresh and runs it 60 frames past the
// start, so that every run begins from the same moment.
// `write` writes the race into the game's tree and gives its name.
template <class Write>
bool race_ready(benchmark::State& state, Write write, int cars) {
  if (!game_running()) {
    state.SkipWithError("the game did not start");
    return false;
  }
  clock();
  const std::string name = write();
  if (name.empty() || !race_world::load_race(name, cars - 1)) {
    state.SkipWithError("the race did not load");
    return false;
  }
  race_world::start_now();
  for (int i = 0; i < 60; i++) {
    clock().advance(kFrameMs);
    race_world::step_world();
  }
  return true;
}

void BM_RaceStep(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0)), cars = static_cast<int>(state.range(1)),
            props = static_cast<int>(state.range(2));
  if (!race_ready(state, [&] { return race_world::write_race(samples, props); }, cars)) return;
  // The step's parts, timed apart: the race controller, the collision pass,
  // the removal of the dead and the update.
  double part[4] = {};
  auto timed = [&part](int i, auto step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    part[i] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    clock().advance(kFrameMs);
    timed(0, race_proc);
    timed(1, world_collide_all);
    timed(2, world_remove_dead);
    timed(3, world_update_all);
  }
  const char* names[4] = {"race_us", "collide_us", "remove_us", "update_us"};
  for (int i = 0; i < 4; i++) state.counters[names[i]] = part[i] / static_cast<double>(state.iterations());
  char label[64];
  snprintf(label, sizeof label, "cars %d finished %d at %016llx", race_world::car_count(),
           race_world::finished_count(), static_cast<unsigned long long>(race_world::car_positions_hash()));
  state.SetLabel(label);
}

void race_configurations(benchmark::internal::Benchmark* b) {
  b->ArgNames({"samples", "cars", "props"});
  for (int samples : {33, 129, 257, 513}) b->Args({samples, 8, 0});
  for (int cars : {1, 32}) b->Args({129, cars, 0});
  for (int props : {100, 1000, 3000}) b->Args({129, 8, props});
}
// The machine is shared: with repetitions, the least of them is the figure
// that other work disturbed least.
double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_RaceStep)
    ->Apply(race_configurations)
    ->Iterations(600)
    ->ComputeStatistics("min", least)
    ->Unit(benchmark::kMicrosecond);

long resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Track marks on one spot of the racing line, where the seven computer
// drivers run into them: all on the spot, or scattered loosely around it;
// on the spot around a barrier.
// A frame's world step as BM_RaceStep times it; the longest is reported too.
void BM_StackedMarks(benchmark::State& state) {
  const int marks = static_cast<int>(state.range(0));
  const float spread = static_cast<float>(state.range(1));
  const bool on_static = state.range(2) != 0;
  if (!race_ready(state, [&] { return race_world::write_stacked_race(129, marks, spread, on_static); }, 8)) return;
  double longest = 0, total = 0;
  for (auto _ : state) {
    clock().advance(kFrameMs);
    const auto start = std::chrono::steady_clock::now();
    race_world::step_world();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, ms);
    total += ms;
  }
  state.counters["rss_mib"] = static_cast<double>(resident_kib()) / 1024;
  state.counters["longest_ms"] = longest;
  state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
  int alive = 0, hit = 0, fallen = 0;
  for (obj_world* o = world_root; o; o = o->next) {
    if (o->getType() != OBJ_KDX_MARK) continue;
    alive++;
    hit += o->getInt(ATTR_HIT) != 0;
    fallen += o->getInt(ATTR_FALLEN) != 0;
  }
  char label[96];
  snprintf(label, sizeof label, "marks %d hit %d fallen %d, cars at %016llx", alive, hit, fallen,
           static_cast<unsigned long long>(race_world::car_positions_hash()));
  state.SetLabel(label);
}
BENCHMARK(BM_StackedMarks)
    ->ArgNames({"marks", "spread", "static"})
    ->Args({100, 3, 0})
    ->Args({300, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({300, 0, 1})
    ->Iterations(300)
    ->ComputeStatistics("min", least)
    ->Unit(benchmark::kMillisecond);

// Loading a race file of many props: rocks (planes) or cones (track marks),
// three units apart on a square. The time /loadrace takes, and what the
// resident memory grew by, per prop.
void BM_LoadRace(benchmark::State& state) {
  const int props = static_cast<int>(state.range(0));
  const bool cones = state.range(1) != 0;
  if (in_own_process(state, "BM_LoadRace/props:" + std::to_string(props) + "/cones:" + std::to_string(cones) + "/"))
    return;
  if (!game_running()) {
    state.SkipWithError("the game did not start");
    return;
  }
  const std::string name = cones ? "bench_cones" : "bench_rocks";
  {
    std::ofstream race("races/" + name + ".dat", std::ios::binary);
    race << "/addobj kdx_raceorder 0 0 0 0 -10\n/addobj kdx_raceorder 1 1 0 0 -20\n";
    const int side = static_cast<int>(std::ceil(std::sqrt(props)));
    char line[120];
    for (int i = 0; i < props; i++) {
      const int x = i % side * 3, z = i / side * 3;
      if (cones) snprintf(line, sizeof line, "/addobj kdx_mark cone.ms3d 6 %d %d %d\n", i % 360, x, z);
      else snprintf(line, sizeof line, "/addobj plane rock.ms3d %d %d %d\n", i % 360, x, z);
      race << line;
    }
  }
  double seconds = 0, kib = 0;
  for (auto _ : state) {
    console_run("/unloadrace");
    const long before = resident_kib();
    const auto start = std::chrono::steady_clock::now();
    console_run(("/loadrace " + name).c_str());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kib = static_cast<double>(resident_kib() - before);
    state.SetIterationTime(seconds);
  }
  int objects = 0;
  for (obj_world* o = world_root; o; o = o->next) objects++;
  state.counters["objects"] = objects;
  state.counters["load_s"] = seconds;
  state.counters["kib_per_prop"] = kib / props;
  console_run("/unloadrace");
  own_process_report(state, seconds);
}
BENCHMARK(BM_LoadRace)
    ->ArgNames({"props", "cones"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// What the resident memory grows by while a race of one heavy file loads,
// per unit of its data.
void BM_DataCost(benchmark::State& state) {
  enum { terrain, water, music };
  const int kind = static_cast<int>(state.range(0));
  if (in_own_process(state, "BM_DataCost/terrain_water_music:" + std::to_string(kind) + "/")) return;
  if (!game_running()) {
    state.SkipWithError("the game did not start");
    return;
  }
  constexpr size_t kMusicBytes = size_t{180} << 20;
  std::string line;
  double units = 0;
  const char* counter = "";
  bool written = false;
  if (kind == terrain) {
    line = "/heightmap " + heavy_files::write_rough_terrain(513) + " 0 -5 0";
    written = line.size() > 16, units = 513.0 * 513, counter = "bytes_per_vertex";
  } else if (kind == water) {
    line = "/heightmap " + heavy_files::write_wide_water(1024) + " 0 -5 0";
    written = line.size() > 16, units = 1024.0 * 1024, counter = "bytes_per_slice";
  } else {
    written = heavy_files::write_music("long", kMusicBytes);
    line = "/music long", units = static_cast<double>(kMusicBytes), counter = "bytes_per_sound_byte";
  }
  std::ofstream race("races/bench_cost.dat", std::ios::binary);
  race << "/addobj kdx_raceorder 0 0 0 0 -10\n/addobj kdx_raceorder 1 1 0 0 -20\n" << line << "\n";
  race.close();
  if (!written || !race) {
    state.SkipWithError("the files were not written");
    return;
  }
  double grew = 0, seconds = 0;
  for (auto _ : state) {
    console_run("/unloadrace");
    const long before = resident_kib();
    const auto start = std::chrono::steady_clock::now();
    console_run("/loadrace bench_cost");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    grew = static_cast<double>(resident_kib() - before) * 1024;
    state.SetIterationTime(seconds);
  }
  state.counters[counter] = grew / units;
  state.counters["rss_mib"] = static_cast<double>(resident_kib()) / 1024;
  console_run("/unloadrace");
  own_process_report(state, seconds);
}
BENCHMARK(BM_DataCost)
    ->ArgName("terrain_water_music")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_RaceDraw(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0)), cars = static_cast<int>(state.range(1)),
            props = static_cast<int>(state.range(2));
  if (!race_ready(state, [&] { return race_world::write_race(samples, props); }, cars)) return;
  for (auto _ : state) {
    state.PauseTiming();
    clock().advance(kFrameMs);
    race_world::step_world();
    state.ResumeTiming();
    game_render_frame();
  }
}
BENCHMARK(BM_RaceDraw)
    ->ArgNames({"samples", "cars", "props"})
    ->Args({33, 8, 0})
    ->Args({513, 8, 0})
    ->Args({129, 8, 1000})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

void BM_ConsoleLog(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < 10000; i++) con_printf("Executing \"/addobj static checkpoint.ms3d 45 %d 0 7\"", i);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ConsoleLog)->Unit(benchmark::kMillisecond);

// Checkpoints are the plainest objects the core makes.
void BM_DeleteAmong(benchmark::State& state) {
  if (!game_running()) {
    state.SkipWithError("the game did not start");
    return;
  }
  console_run("/unloadrace");  // nothing else alive but the root
  const new_kdx_raceorder_proc make = corep.new_kdx_raceorder;
  std::vector<std::unique_ptr<obj_world>> alive;
  for (int64_t i = 0; i < state.range(0); i++) alive.emplace_back(make(0, 0, Vector3()));
  for (auto _ : state) delete make(0, 0, Vector3());
}
BENCHMARK(BM_DeleteAmong)->ArgName("alive")->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

MOX_BENCHMARK_MAIN()
