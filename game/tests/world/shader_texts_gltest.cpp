// The running game with players' shader texts, under each Cg renderer, on
// generated trees:
// - texts the Cg compiler cannot take (a sum of 6 000 terms overflows its
//   stack, an array of a hundred million runs it out of memory, a macro that
//   doubles 40 times keeps it busy, parentheses nested 20 000 deep, a
//   60 MiB comment is more than a text may hold) and
//   includes it must not follow (a FIFO in the tree, a file beside the tree,
//   an absolute path, a file that includes itself, two files that include
//   each other): each text is named once with its own reason and the race
//   runs;
// - what a race load spends on shader texts: the demo race reads each of its
//   six texts once, however many materials share them; a race with ten
//   materials whose texts are larger than a shader may be and twenty that
//   keep the compiler busy for as long as it lets a text compile stays
//   within the load's budget of compiler processor time, each text that
//   fell back named once with why;
// - includes found beside the including text, in the tree and in a pack, and
//   a refusal inside a pack named by the shader's own path.
// Costs are the engine's own counts (mox23_shader_work), never the clock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cg_compile/cg_protocol.h"
#include "engine/shader_load.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/running_game.h"
#include "game/tests/support/shader_work.h"
#include "packs/tests/rar4_writer.h"
#include "tools/modelgen/modelgen.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;

#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryLimited = false;  // the compiler program has no memory limit under the sanitizers
#else
constexpr bool kMemoryLimited = true;
#endif

const char* const kFragmentHead = "float4 main(float2 uv : TEXCOORD0, uniform float4 options) : COLOR {\n";
const char* const kVertexHead = "float4 main(float4 p : POSITION, uniform float4x4 MVPM) : POSITION {\n";

std::string fragment(const std::string& before, const std::string& value = "options") {
  return before + kFragmentHead + "  return " + value + ";\n}\n";
}

std::string deep_sum(int terms) {
  std::string sum = "options.x";
  for (int i = 1; i < terms; ++i) sum += "+options.x";
  return fragment("", "options * (" + sum + ")");
}

std::string doubling_macro(int times, int salt = 0) {
  std::string text = "#define A0 (uv.x + " + std::to_string(salt) + ")\n";
  for (int i = 1; i <= times; ++i)
    text += "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + ")\n";
  return fragment(text, "float4(A" + std::to_string(times) + ", 0, 0, 1)");
}

// 60 000 statements: about 1.7 MB.
std::string many_statements(int salt) {
  std::string text = std::string(kFragmentHead) + "  float x = options.x + " + std::to_string(salt) + ";\n";
  for (int i = 0; i < 60000; ++i) text += "  x = x * 0.999 + options.y;\n";
  return text + "  return float4(x, x, x, 1);\n}\n";
}

std::string including(const char* name, const char* head) {
  return std::string("#include \"") + name + "\"\n" + head + "  return float4(0, 0, 0, 1);\n}\n";
}

bool write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

// The game takes standard error for its own: what failed goes to standard
// output too.
int failed(const std::string& what) {
  printf("FAILED: %s\n", what.c_str());
  fflush(stdout);
  return fail(what.c_str());
}

int log_lines_containing(const std::string& part) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += std::string(con_log_line(i)).find(part) != std::string::npos;
  return n;
}

// Whether the line before the one that is `line` begins with `reason`.
bool reason_before(const std::string& line, const std::string& reason) {
  for (int i = 1; i < LOG_LINES; i++)
    if (con_log_line(i) == line) return std::string(con_log_line(i - 1)).rfind(reason, 0) == 0;
  return false;
}

void print_shader_lines() {
  for (int i = 0; i < LOG_LINES; i++) {
    const std::string line = con_log_line(i);
    if (line.find("CG") != std::string::npos || line.rfind("^3", 0) == 0) printf("log: %s\n", line.c_str());
  }
}

// Whether "^3Shader: shaders\<file>" is in the log once, on the line after
// its reason, under a line of the material loader.
bool named_with(const std::string& file, const std::string& reason) {
  const std::string named = "^3Shader: shaders\\" + file;
  return log_lines_containing(named) == 1 && reason_before(named, "^3" + reason);
}

// named_with, else a failure that says what was looked for.
int named_once(const std::string& file, const std::string& reason) {
  if (named_with(file, reason)) return 0;
  printf("looked for: %s, after %s\n", file.c_str(), reason.c_str());
  print_shader_lines();
  return failed("a text is not named once with its reason");
}


mox23_shader_work work_between(const mox23_shader_work& before, const mox23_shader_work& after) {
  mox23_shader_work d = after;
  d.compiles -= before.compiles;
  d.bytes -= before.bytes;
  d.processor_ns -= before.processor_ns;
  d.files_read -= before.files_read;
  d.not_compiled -= before.not_compiled;
  return d;
}

void print_work(const char* renderer, const char* what, const mox23_shader_work& w) {
  printf("%s, %s: %llu texts compiled (%llu KiB), %.2f s of the compiler's processor time, %llu left uncompiled, "
         "%llu files read; the compiler's peak %u MiB\n",
         renderer, what, static_cast<unsigned long long>(w.compiles), static_cast<unsigned long long>(w.bytes >> 10),
         w.processor_ns / 1e9, static_cast<unsigned long long>(w.not_compiled),
         static_cast<unsigned long long>(w.files_read), w.compiler_peak_kib >> 10);
  fflush(stdout);
}

bool load(const char* race) {
  console_run((std::string("/loadrace ") + race).c_str());
  for (int i = 0; i < 5; i++) pump();
  return current_race.race_loaded && !screen.menu_active;
}

// A race: the demo's lines with a prop of these materials placed after the
// land and sky.
bool write_race_with_materials(const char* race, const char* model, const std::vector<std::string>& materials) {
  modelgen::Ms3dModel m = modelgen::box_model(1);
  m.materials.clear();
  for (const std::string& name : materials) {
    modelgen::Ms3dMaterial material;
    material.name = name + ".tga";
    m.materials.push_back(material);
  }
  if (!modelgen::write_file(std::string("models/") + model + ".ms3d", modelgen::write_ms3d(m))) return false;
  std::ifstream demo("races/demo.dat");
  std::ostringstream text;
  int line_number = 0;
  for (std::string line; std::getline(demo, line);) {
    text << line << "\n";
    if (++line_number == 3) text << "/addobj static " << model << ".ms3d 0 0 0 0\n";
  }
  return line_number > 3 && write(std::string("races/") + race + ".dat", text.str());
}

// Runs `body` in a child process on a fresh copy of the game tree (the game
// keeps its state in globals and starts once per process), after `prepare`
// has written its files there.
int in_game_tree(const char* renderer, const std::function<bool()>& prepare, const std::function<int()>& body) {
  const std::string tree = race_world::copy_game_tree("kordax_shader_texts");
  if (tree.empty() || chdir(tree.c_str()) != 0) return failed("no game tree");
  if (!prepare()) return failed("files not written");
  if (!race_world::start_game(renderer)) return failed("start-up");
  const int result = body();
  quit();
  fs::remove_all(tree);
  fs::remove(tree + "/../outside.h");
  return result;
}

// A material of a generated race whose fragment program is a text the
// compiler cannot take or an include it must not follow.
struct shader_case {
  const char* material;  // its program is shaders\<material>.fs
  std::string text;
  std::string reason;  // in the log line that names it
};

// Three races, each a load of its own and so a budget of its own, far
// from what a load may spend.
std::vector<std::vector<shader_case>> races() {
  std::vector<shader_case> stopping = {
      {"overflow", deep_sum(6000), "the shader compiler crashed on it"},
      {"nested", fragment("", "options * " + std::string(20000, '(') + "uv.x" + std::string(20000, ')')),
       "The compile returned an error."},
  };
  if (kMemoryLimited)
    stopping.push_back({"hoard", fragment("float4 big[100000000];\n", "options + big[3]"),
                        "the shader compiler ran out of the 256 MiB of memory a shader may take"});
  return {
      stopping,
      {
          {"fifo", including("pipe", kFragmentHead), "#include \"shaders/pipe\" refused: it is a FIFO, not a file"},
          // Refused on its length, unread, on any machine: compiled, a
          // comment this long would take most of a text's processor time.
          {"commented", "/*" + std::string(60 << 20, '*') + "*/\n" + fragment(""),
           "larger than the 1 MiB a shader text may hold"},
          {"outside", including("../../outside.h", kFragmentHead),
           "#include \"../outside.h\" refused: the path leaves the game folder"},
          {"absolute", including("/etc/passwd", kFragmentHead), "#include \"etc/passwd\" refused: no such file"},
          {"itself", including("self.h", kFragmentHead), "#include \"shaders/self.h\" refused: it includes itself"},
          {"cycle", including("a.h", kFragmentHead),
           "#include \"shaders/a.h\" refused: it includes itself through shaders/b.h"},
      },
      {
          {"doubling", doubling_macro(40), cg_stop_reason(helper_stop::out_of_time)},
      },
  };
}

int texts_the_compiler_cannot_take(const char* renderer) {
  const auto prepare = [] {
    int n = 0;
    for (const std::vector<shader_case>& race : races()) {
      std::vector<std::string> materials;
      for (const shader_case& c : race) {
        materials.push_back(c.material);
        if (!write(std::string("shaders/") + c.material + ".fs", c.text)) return false;
      }
      const std::string name = "bad" + std::to_string(++n);
      if (!write_race_with_materials(name.c_str(), name.c_str(), materials)) return false;
    }
    // A FIFO nobody writes: opening it would wait for ever. Beside the tree,
    // a file the including text must not reach.
    return mkfifo("shaders/pipe", 0600) == 0 &&
           write("shaders/self.h", "#include \"self.h\"\nfloat4 twice(float4 a) { return a + a; }\n") &&
           write("shaders/a.h", "#include \"b.h\"\nfloat4 from_a;\n") &&
           write("shaders/b.h", "#include \"a.h\"\nfloat4 from_b;\n") && write("../outside.h", "float4 outside;\n");
  };
  return in_game_tree(renderer, prepare, [&] {
    int n = 0;
    for (const std::vector<shader_case>& race : races()) {
      const std::string name = "bad" + std::to_string(++n);
      const mox23_shader_work before = shader_work();
      const bool running = load(name.c_str());
      const mox23_shader_work work = work_between(before, shader_work());
      print_work(renderer, name.c_str(), work);
      if (!running) return failed("the race is not running");
      // Each text named once with its reason, under a line of the material
      // loader; the fall-back is the slot without that program.
      for (const shader_case& c : race)
        if (named_once(std::string(c.material) + ".fs", c.reason) != 0) return 1;
      if (work.not_compiled != 0) return failed("a text was left uncompiled for the budget");
    }
    return 0;
  });
}

// The demo race reads each shader text once; a race of texts a shader may
// not be, or that keep the compiler as busy as it lets a text, spends no
// more than a race load may on compiling.
int shader_work_of_a_race_load(const char* renderer) {
  constexpr int kLarge = 10, kBusy = 20;
  const auto prepare = [] {
    std::vector<std::string> materials;
    for (int i = 0; i < kLarge; ++i) {
      materials.push_back("large" + std::to_string(i));
      if (!write("shaders/" + materials.back() + ".fs", many_statements(i))) return false;
    }
    for (int i = 0; i < kBusy; ++i) {
      materials.push_back("busy" + std::to_string(i));
      if (!write("shaders/" + materials.back() + ".fs", doubling_macro(40, i))) return false;
    }
    return write_race_with_materials("heavy", "shaded", materials);
  };
  return in_game_tree(renderer, prepare, [&] {
    const mox23_shader_work start = shader_work();
    if (!load("demo")) return failed("the demo race is not running");
    const mox23_shader_work after_demo = shader_work();
    const mox23_shader_work plain = work_between(start, after_demo);
    print_work(renderer, "the demo race", plain);
    // default.fs, default.vs, sky.fs, sky.vs, water.fs, water.vs: each read
    // once, however many materials share it.
    if (plain.files_read != 6) return failed("the demo race read its six shader texts more than once each");

    if (!load("heavy")) return failed("the heavy race is not running");
    const mox23_shader_work heavy = work_between(after_demo, shader_work());
    print_work(renderer, "a race of ten texts too large and twenty busy ones", heavy);
    // Within the load's budget: a text is compiled only while a whole text's
    // limit of it is left.
    if (heavy.load_processor_ns > uint64_t(std::chrono::nanoseconds(kShaderLoadProcessorTime).count()))
      return failed("the race load's compiles went past their budget");
    // The large texts are refused on their size and never handed over; of
    // the busy ones, the budget lets at most kShaderLoadTexts go to the
    // compiler (the race's sky and water, whose programs went with the last
    // race, are compiled again).
    if (heavy.bytes >= kCgTextMostBytes) return failed("a text larger than a shader may be went to the compiler");
    if (heavy.not_compiled < kBusy - kShaderLoadTexts)
      return failed("the budget did not leave the busy texts uncompiled");
    for (int i = 0; i < kLarge; ++i)
      if (named_once("large" + std::to_string(i) + ".fs", "larger than the 1 MiB a shader text may hold") != 0)
        return 1;
    const std::string stopped = cg_stop_reason(helper_stop::out_of_time);
    const std::string spent = shader_budget_spent_reason();
    int compiled = 0;
    for (int i = 0; i < kBusy; ++i) {
      const std::string file = "busy" + std::to_string(i) + ".fs";
      compiled += named_with(file, stopped);
      if (!named_with(file, stopped) && !named_with(file, spent)) return named_once(file, "(time or budget)");
    }
    if (compiled > kShaderLoadTexts) return failed("more texts were compiled than the budget allows");
    return 0;
  });
}

// Includes beside the including text, in the tree and inside a pack; a
// refusal inside a pack names the shader, not the pack's scratch file.
int includes_beside_and_in_a_pack(const char* renderer) {
  const auto prepare = [] {
    const std::string sky_fs = "#include \"sky_colour.h\"\n#include \"tint.h\"\n" + std::string(kFragmentHead) +
                               "  return sky_colour(uv) * tint();\n}\n";
    return write("shaders/water.fs", fragment("#include \"water_colour.h\"\n", "water_colour(options)")) &&
           write("shaders/water_colour.h", "float4 water_colour(float4 o) { return o * 0.5; }\n") &&
           write("shaders/tint.h", "float4 tint() { return float4(1, 1, 1, 1); }\n") && mkfifo("shaders/pipe", 0600) == 0 &&
           fs::remove("shaders/sky.fs") && fs::remove("shaders/sky.vs") &&
           write("base/shaders.qbx",
                 rar4_writer::rar4_bytes({{"shaders\\sky.fs", sky_fs},
                                          {"shaders\\sky_colour.h", "float4 sky_colour(float2 uv) { return float4(uv, 1, 1); }\n"},
                                          {"shaders\\sky.vs", including("pipe", kVertexHead)}}));
  };
  return in_game_tree(renderer, prepare, [&] {
    if (!load("demo")) return failed("the race is not running");
    for (const char* material : {"water.tga", "sky.tga"})
      if (log_lines_containing(std::string("^1CG ERROR: fragment shader cannot compiled under ") + material) != 0) {
        print_shader_lines();
        return failed(std::string("the fragment program of ") + material + " did not compile with its includes");
      }
    if (log_lines_containing("cache.tmp") != 0) {
      print_shader_lines();
      return failed("a shader in a pack is named by the scratch file");
    }
    return named_once("sky.vs", "#include \"shaders/pipe\" refused: it is a FIFO, not a file");
  });
}

class ShaderTexts : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(ShaderTexts, TextsTheCompilerCannotTakeFailAloneWithTheirReasonsAndTheRaceRuns) {
  EXPECT_EXIT(_exit(texts_the_compiler_cannot_take(GetParam())), ::testing::ExitedWithCode(0), "");
}

TEST_P(ShaderTexts, ARaceLoadReadsEachTextOnceAndSpendsNoMoreThanItsBudget) {
  EXPECT_EXIT(_exit(shader_work_of_a_race_load(GetParam())), ::testing::ExitedWithCode(0), "");
}

TEST_P(ShaderTexts, IncludesAreFoundBesideTheTextInTheTreeAndInAPack) {
  EXPECT_EXIT(_exit(includes_beside_and_in_a_pack(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(CgRenderers, ShaderTexts, ::testing::Values("OpenGL", "DirectX9"));

}  // namespace
