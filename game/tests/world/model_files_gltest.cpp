// The real game started in-process on a copy of the demo tree, loading the
// demo race with props whose model files claim far more than they hold:
// MS3D files of tens of thousands of empty groups or meshes and a joint of
// 65 535 keyframes, 3DS files of 100 000 empty materials or of as many face
// groups, and a model no file provides, placed by a hundred race lines
// each (the two that hold real geometry, by one). The race loads within
// 1 GiB, each file is read once, and a race frame draws the meshes that hold
// triangles, not the empty ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/memory/memory_ledger.h"
#include "common/memory/work_ledger.h"
#include "common/tests/peak_memory.h"
#include "common/tests/work_watch.h"
#include "game/menus/host_procs.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/running_game.h"
#include "modellib/fuzz/count_recipe.h"
#include "tools/modelgen/modelgen.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;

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

// The meshes that hold triangles in the props placed: groups.3ds's faces
// (one mesh a material), poses.ms3d's 1 024 meshes, and one of each of the
// others, with room to spare.
constexpr uint64_t kPropMeshes = 20000 + 1024 + 300 + 1000;

// The meshes drawn by a race frame (the most of a few).
uint64_t draws_a_frame() {
  uint64_t most = 0;
  for (int i = 0; i < 5; i++) {
    const uint64_t before = work_done(work_kind::meshes_drawn);
    pump();
    most = std::max(most, work_done(work_kind::meshes_drawn) - before);
  }
  return most;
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
  // The meshes a frame of the demo race draws, for those of this race.
  console_run("/loadrace demo");
  const uint64_t demo_draws = draws_a_frame();
  const long long tree_bytes = load_bounds::tree_file_bytes();
  const read_watch reads;
  peak_memory watch;
  console_run("/loadrace models");
  for (int i = 0; i < 5; i++) pump();
  const long long read = reads.bytes();
  const long long peak_mib = peak_memory::status_kib("VmHWM:") / 1024;
  printf("race load read %lld of the tree's %lld MiB, peak %lld MiB\n", read >> 20, tree_bytes >> 20, peak_mib);
  fflush(stdout);
  if (!reads.counting()) return fail("the kernel keeps no count of the bytes read");
  if (read > tree_bytes + load_bounds::kReadSlack) return fail("race load read more than the tree holds");
  if (peak_mib > load_bounds::kMiB) return fail("race load took more than 1 GiB");
  if (!current_race.race_loaded || screen.menu_active) return fail("race not running");

  // Each file read once; the 100 000 empty materials, within the memory
  // budget, load.
  for (const char* model : {"models\\groups.ms3d", "models\\poses.ms3d", "models\\materials.3ds",
                            "models\\groups.3ds"})
    if (log_count_starting(std::string("^3Model summary^7:^5 ") + model) != 1) return fail(model);
  if (log_count_starting("^1Model file^5 ") != 0) return fail("a model file was refused");

  // A race frame with these props draws what they hold, not their empty
  // groups and materials (millions).
  const uint64_t draws = draws_a_frame();
  printf("a race frame draws %llu meshes, a demo frame %llu\n", static_cast<unsigned long long>(draws),
         static_cast<unsigned long long>(demo_draws));
  fflush(stdout);
  if (draws > demo_draws + kPropMeshes) return fail("race frames draw empty meshes");
  quit();
  fs::remove_all(tree);
  return 0;
}

// A 3DS of ten objects of 60 000 faces (a 6 MB file, past the old cap of
// 524 288 triangles) placed twice in the demo race: it is read and made
// into meshes once, loads whole within 1 GiB, and holds its memory in the
// race's budget.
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
  const long long tree_bytes = load_bounds::tree_file_bytes();
  const read_watch reads;
  const uint64_t vertices_before = work_done(work_kind::mesh_vertices_made);
  peak_memory watch;
  console_run("/loadrace large");
  for (int i = 0; i < 5; i++) pump();
  const long long read = reads.bytes();
  const uint64_t vertices = work_done(work_kind::mesh_vertices_made) - vertices_before;
  const long long peak_mib = peak_memory::status_kib("VmHWM:") / 1024;
  printf("race load read %lld of the tree's %lld MiB, made %llu vertices, peak %lld MiB, models hold %zu MiB of the "
         "budget\n",
         read >> 20, tree_bytes >> 20, static_cast<unsigned long long>(vertices), peak_mib,
         memory_held_by(memory_use::model) >> 20);
  fflush(stdout);
  if (!reads.counting()) return fail("the kernel keeps no count of the bytes read");
  if (read > tree_bytes + load_bounds::kReadSlack) return fail("race load read more than the tree holds");
  // Three engine vertices a triangle, for the model placed twice, and the
  // demo's own meshes.
  if (vertices > 3 * 600000 + 100000) return fail("the model was made into meshes more than once");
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
