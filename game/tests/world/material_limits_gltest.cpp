// The running game with a player's shader programs and models at their
// limits: the default fragment program made of a macro that doubles twelve
// times (at sixteen, a few hundred bytes keep the compiler busy for seconds;
// twelve keep the test quick under the sanitizers), the
// sky's fragment program broken, and a prop model that names 600 materials,
// placed before everything else of the demo race. The race loads twice:
// each load compiles each program text once and shares it among every
// material, the broken one shows the compiler's listing in the log, the
// greedy model takes no more than its share of the material slots and is
// named in the log, and every other model keeps its textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/memory/work_ledger.h"
#include "game/console/console_run.h"
#include "game/tests/support/running_game.h"
#include "tools/modelgen/modelgen.h"

namespace {

using namespace running_game;

bool write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

std::string doubling_program() {
  std::string text = "#define A0 uv.x\n";
  for (int i = 1; i <= 12; ++i)
    text += "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + ")\n";
  return text +
         "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1) : COLOR {\n"
         "  return tex2D(Texture1, uv) * A12;\n}\n";
}

// The demo race with the greedy model placed first, after the land and sky.
bool write_greedy_race() {
  modelgen::Ms3dModel greedy = modelgen::box_model(1);
  greedy.materials.clear();
  for (int i = 0; i < 600; ++i) {
    modelgen::Ms3dMaterial material;
    material.name = "greedy" + std::to_string(i) + ".tga";
    greedy.materials.push_back(material);
  }
  if (!modelgen::write_file("models/greedy.ms3d", modelgen::write_ms3d(greedy))) return false;
  std::ifstream demo("races/demo.dat");
  std::ostringstream race;
  int line_number = 0;
  for (std::string line; std::getline(demo, line);) {
    race << line << "\n";
    if (++line_number == 3) race << "/addobj static greedy.ms3d 0 0 0 0\n";
  }
  return line_number > 3 && write("races/greedy.dat", race.str());
}

int programs_alive() {
  int n = 0;
  for (CGprogram p = cgGetFirstProgram(engine->shader->cg_context); p; p = cgGetNextProgram(p)) n++;
  return n;
}

// A log line saying that a texture other than the greedy model's did not load.
std::string other_texture_not_loaded() {
  for (int i = 0; i < LOG_LINES; i++) {
    const std::string line = con_log_line(i);
    if (line.find("^1NOT^6 loaded.") != std::string::npos && line.find("'greedy") == std::string::npos) return line;
  }
  return "";
}

int run() {
  const std::string tree = race_world::copy_game_tree("kordax_materials");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!write("shaders/default.fs", doubling_program()) ||
      !write("shaders/sky.fs", "float4 main() : COLOR {\n  return shade;\n}\n") || !write_greedy_race())
    return fail("files not written");

  if (!race_world::start_game("OpenGL")) return fail("start-up");
  // The texts compiled by each load: default.fs and .vs, sky.fs and .vs,
  // water.fs and .vs, each once at most.
  uint64_t most_compiles = 0;
  auto load = [&most_compiles] {
    const uint64_t before = work_done(work_kind::shader_compiles);
    console_run("/loadrace greedy");
    for (int i = 0; i < 5; i++) pump();
    most_compiles = std::max(most_compiles, work_done(work_kind::shader_compiles) - before);
  };
  load();
  const bool first_running = current_race.race_loaded && !screen.menu_active;
  load();
  const bool running = first_running && current_race.race_loaded && !screen.menu_active;
  const int programs = programs_alive();
  const int free_slots_left = [] {
    int n = 0;
    for (int i = 0; i < MOX23_SHADER_SLOTS; i++) n += engine->texture->shader_slots[i].free;
    return n;
  }();
  const std::string not_loaded = other_texture_not_loaded();
  quit();
  fprintf(stderr, "two race loads: at most %llu texts compiled by one, %d programs alive, %d slots free\n",
          static_cast<unsigned long long>(most_compiles), programs, free_slots_left);

  if (!running) return fail("the race is not running");
  if (most_compiles > 6) return fail("a load compiled a text more than once");
  // default.fs and .vs, sky.vs, water.fs and .vs: one program per text.
  if (programs != 5) return fail("programs were not shared");
  if (free_slots_left < MOX23_SHADER_SLOTS - 128 - 40) return fail("the greedy model took more than its share");
  if (!not_loaded.empty()) return fail(not_loaded.c_str());
  for (const char* part : {"^1CG ERROR: fragment shader cannot compiled under sky.tga",
                           "^3The compile returned an error.", "^3Shader: shaders\\sky.fs",
                           "error C1008: undefined variable \"shade\"",
                           "greedy.ms3d names 600 materials; the 472 after the first 128 draw without texture."})
    if (!log_contains(part)) return fail(part);
  std::filesystem::remove_all(tree);
  return 0;
  return 0;
}

TEST(MaterialLimits, ProgramsCompileOnceAndAGreedyModelLeavesTheOthersTheirTextures) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
