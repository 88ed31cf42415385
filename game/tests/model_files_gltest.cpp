// The real game started in-process on a copy of the demo tree, loading the
// demo race with props whose model files claim far more than they hold:
// MS3D files of tens of thousands of empty groups or meshes and a joint of
// 65 535 keyframes, 3DS files of 100 000 empty materials or of as many face
// groups, and a model no file provides, placed by a hundred race lines
// each (the two that hold real geometry, by one). The race loads within 20 s of processor time and 1 GiB, each file
// is read once, and race frames stay quick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/tests/peak_memory.h"
#include "game/menus/host_procs.h"
#include "game/tests/load_bounds.h"
#include "game/tests/running_game.h"
#include "common/memory/memory_ledger.h"
#include "modellib/fuzz/count_recipe.h"
#include "tools/modelgen/modelgen.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;
using load_bounds::cpu_seconds;

// A model file from a recipe of counts (modellib/fuzz/count_recipe.h).
void write_model(const char* path, const count_recipe::writer& recipe) {
  bool is_3ds = false;
  const count_recipe::bytes file = count_recipe::build(recipe.out.data(), recipe.out.size(), is_3ds);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

count_recipe::writer ms3d_recipe(std::initializer_list<uint32_t> counts, uint8_t bone, uint8_t flags) {
  count_recipe::writer w;
  w.u8(0);
  for (uint32_t c : counts) w.u16(c);
  w.u8(bone);
  w.u8(flags);
  return w;
}

count_recipe::writer tds_recipe(uint32_t materials, uint8_t shape, std::initializer_list<uint32_t> object,
                                uint32_t groups, uint16_t per_group, uint8_t naming) {
  count_recipe::writer w;
  w.u8(1);
  w.u32(materials);
  w.u8(shape);
  for (uint32_t c : object) w.u16(c);
  w.u32(groups);
  w.u16(per_group);
  w.u8(naming);
  return w;
}

int log_count_starting(const std::string& text) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += std::string(con_log_line(i)).rfind(text, 0) == 0;
  return n;
}

// Runs in a child process: the game keeps its state in globals and starts
// once per process.
int run_race() {
  const std::string tree = race_world::copy_game_tree("kordax_models");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  // 65 535 empty groups and a joint of 65 535 keys (3.4 MB); 1 024 meshes
  // moved by one joint of 65 535 keyframes; 100 000 empty 3DS materials;
  // 20 000 3DS materials and as many face groups of a face each, half naming
  // no material (a model of 20 000 triangles, placed fewer times).
  write_model("models/groups.ms3d", ms3d_recipe({3, 1, 65535, 0, 0, 1, 0, 65535, 0}, 0, 0));
  write_model("models/poses.ms3d", ms3d_recipe({64, 1024, 1024, 1, 1, 1, 65535, 65535, 0}, 0, 2));
  write_model("models/materials.3ds", tds_recipe(100000, 0, {}, 0, 0, 0));
  write_model("models/groups.3ds", tds_recipe(20000, 1, {1, 3, 20000}, 20000, 1, 2));
  std::ifstream demo("races/demo.dat");
  std::string race((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
  for (int i = 0; i < 100; ++i) {
    const std::string at = " " + std::to_string(10 + i % 10) + " 0 " + std::to_string(100 + i / 10) + "\n";
    for (const char* model : {"groups.ms3d", "materials.3ds", "missing.ms3d"})
      race += std::string("/addobj static ") + model + " 0" + at;
    if (i == 0) race += "/addobj static poses.ms3d 0" + at + "/addobj static groups.3ds 0" + at;
  }
  std::ofstream("races/models.dat") << race;

  if (!race_world::start_game("OpenGL")) return fail("start-up");
  const double cpu_start = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  peak_memory watch;
  console_run("/loadrace models");
  for (int i = 0; i < 5; i++) pump();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpu_seconds() - cpu_start;
  const long long peak_mib = peak_memory::status_kib("VmHWM:") / 1024;
  printf("race load %.1f s (%.1f s of processor time), peak %lld MiB\n", seconds, cpu, peak_mib);
  fflush(stdout);
  if (cpu > load_bounds::kSeconds || seconds > 90) return fail("race load took longer than 20 s");
  if (peak_mib > load_bounds::kMiB) return fail("race load took more than 1 GiB");
  if (!current_race.race_loaded || screen.menu_active) return fail("race not running");

  // Each file read once; the 100 000 empty materials, within the memory
  // budget, load.
  for (const char* model : {"models\\groups.ms3d", "models\\poses.ms3d", "models\\materials.3ds",
                            "models\\groups.3ds"})
    if (log_count_starting(std::string("^3Model summary^7:^5 ") + model) != 1) return fail(model);
  if (log_count_starting("^1Model file^5 ") != 0) return fail("a model file was refused");

  // Race frames with these props stay quick.
  const double frames_start = cpu_seconds();
  for (int i = 0; i < 20; i++) pump();
  const double per_frame = (cpu_seconds() - frames_start) / 20;
  printf("a race frame %.3f s of processor time\n", per_frame);
  fflush(stdout);
  if (per_frame > load_bounds::kFrameSeconds) return fail("race frames slow");
  quit();
  fs::remove_all(tree);
  return 0;
}

// A 3DS of ten objects of 60 000 faces (a 6 MB file, past the old cap of
// 524 288 triangles) placed twice in the demo race: it loads whole, once,
// within the bounds, holding its memory in the race's budget.
int run_large_model_race() {
  const std::string tree = race_world::copy_game_tree("kordax_large_model");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!modelgen::write_file("models/large.3ds", modelgen::write_3ds(modelgen::grid_3ds(600000, 60000))))
    return fail("no model file");
  std::ifstream demo("races/demo.dat");
  std::string race((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
  race += "/addobj static large.3ds 0 10 0 100\n/addobj static large.3ds 0 40 0 100\n";
  std::ofstream("races/large.dat") << race;

  if (!race_world::start_game("OpenGL")) return fail("start-up");
  const double cpu_start = cpu_seconds();
  peak_memory watch;
  console_run("/loadrace large");
  for (int i = 0; i < 5; i++) pump();
  const double cpu = cpu_seconds() - cpu_start;
  const long long peak_mib = peak_memory::status_kib("VmHWM:") / 1024;
  printf("race load %.1f s of processor time, peak %lld MiB, models hold %zu MiB of the budget\n", cpu, peak_mib,
         memory_held_by(memory_use::model) >> 20);
  fflush(stdout);
  if (cpu > load_bounds::kSeconds) return fail("race load took longer than 20 s");
  if (peak_mib > load_bounds::kMiB) return fail("race load took more than 1 GiB");
  if (!current_race.race_loaded || screen.menu_active) return fail("race not running");
  if (log_count_starting("^3Model summary^7:^5 models\\large.3ds") != 1) return fail("the model is not read once");
  if (!log_has(" ^8Meshes^7: 1 ^8Triangles^7: 600000 ^8Materials^7: 1 ^8Bones^7: 0")) return fail("not whole");
  if (log_count_starting("^1Model file^5 ") != 0) return fail("a model file was refused");
  if (memory_held_by(memory_use::model) < size_t{600000} * 400) return fail("the model holds no budget");
  quit();
  fs::remove_all(tree);
  return 0;
}

TEST(ModelFiles, RaceWithAModelPastTheOldTriangleCapLoads) {
#ifdef __SANITIZE_ADDRESS__
  // Checked, the load of 600 000 triangles takes some 70 s of processor
  // time; the sanitizers read the same file in the model library's tests.
  GTEST_SKIP() << "too slow under the sanitizers";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_large_model_race()), ::testing::ExitedWithCode(0), "");
}

TEST(ModelFiles, RaceWithModelCountBombsLoadsWithinBounds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_race()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
