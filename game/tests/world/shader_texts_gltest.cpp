// The running game with players' shader texts that the Cg compiler cannot
// take: a sum of 6 000 terms (its stack overflows), parentheses nested 20 000
// deep, a macro that doubles 40 times (minutes and gigabytes), and includes
// of a FIFO in the tree, of a file beside the tree, of an absolute path and
// of the including file itself. Under each Cg renderer the game starts and
// loads the demo race within the bounds of load_bounds.h, counting the
// processor time and peak memory of the game and of the compiler program;
// each refused or failed text is named in the log with its reason, once, and
// the race runs.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/tests/peak_memory.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/running_game.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;
using load_bounds::cpu_seconds;

struct shader_case {
  const char* file;    // replaced in the demo tree's shaders folder
  std::string text;    // what it holds now
  const char* reason;  // in the log line that names it
};

const char* const kFragmentHead = "float4 main(float2 uv : TEXCOORD0, uniform float4 options) : COLOR {\n";
const char* const kVertexHead = "float4 main(float4 p : POSITION, uniform float4x4 MVPM) : POSITION {\n";

std::string deep_sum(int terms) {
  std::string sum = "options.x";
  for (int i = 1; i < terms; ++i) sum += "+options.x";
  return std::string(kFragmentHead) + "  float x = " + sum + ";\n  return float4(x, x, x, 1);\n}\n";
}

std::string nested_parentheses(int depth) {
  return std::string(kVertexHead) + "  float4 q = " + std::string(depth, '(') + "p" + std::string(depth, ')') +
         ";\n  return mul(MVPM, q);\n}\n";
}

std::string doubling_macro(int times) {
  std::string text = "#define A0 uv.x\n";
  for (int i = 1; i <= times; ++i)
    text += "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + ")\n";
  return text + kFragmentHead + "  return float4(A" + std::to_string(times) + ", 0, 0, 1);\n}\n";
}

std::string including(const char* name, const char* head) {
  return std::string("#include \"") + name + "\"\n" + head + "  return float4(0, 0, 0, 1);\n}\n";
}

// It stopped on the text, or (on a loaded machine) gave no answer in time.
const char* const kCompilerStopped = "the shader compiler ";

std::vector<shader_case> cases() {
  return {
      {"water.fs", deep_sum(6000), kCompilerStopped},
      {"water.vs", nested_parentheses(20000), "The compile returned an error."},
      {"sky.fs", doubling_macro(40), kCompilerStopped},
      {"sky.vs", including("shaders/pipe", kVertexHead), "#include \"shaders/pipe\" refused: it is a FIFO, not a file"},
      {"car_body.fs", including("../outside.h", kFragmentHead),
       "#include \"../outside.h\" refused: the path leaves the game folder"},
      {"car_body.vs", including("/etc/passwd", kVertexHead), "#include \"etc/passwd\" refused: cannot open the file"},
      {"car_wheel.fs", including("shaders/self.h", kFragmentHead), "#include \"shaders/self.h\" refused: it includes itself"},
  };
}

bool write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

// The game takes standard error for its own: what failed goes to standard
// output too.
int failed(const char* what) {
  printf("FAILED: %s\n", what);
  fflush(stdout);
  return fail(what);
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

// Runs in a child process: the game keeps its state in globals and starts
// once per process.
int run(const char* renderer) {
  const std::string tree = race_world::copy_game_tree("kordax_shader_texts");
  if (tree.empty() || chdir(tree.c_str()) != 0) return failed("no game tree");
  for (const shader_case& c : cases())
    if (!write(std::string("shaders/") + c.file, c.text)) return failed("files not written");
  // A FIFO nobody writes: opening it would wait for ever. Beside the tree,
  // a file the including text must not reach.
  if (mkfifo("shaders/pipe", 0600) != 0) return failed("no FIFO");
  if (!write("shaders/self.h", "#include \"self.h\"\nfloat4 twice(float4 a) { return a + a; }\n") ||
      !write("../outside.h", "float4 outside;\n"))
    return failed("files not written");

  const double cpu_start = cpu_seconds() + cpu_seconds(RUSAGE_CHILDREN);
  const auto start = std::chrono::steady_clock::now();
  peak_memory watch;
  if (!race_world::start_game(renderer)) return failed("start-up");
  console_run("/loadrace demo");
  for (int i = 0; i < 5; i++) pump();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long long peak_mib = peak_memory::status_kib("VmHWM:") / 1024;
  const bool running = current_race.race_loaded && !screen.menu_active;
  quit();  // ends the compiler program, whose processor time and memory then count
  const double cpu = cpu_seconds() + cpu_seconds(RUSAGE_CHILDREN) - cpu_start;
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  const long long compiler_peak_mib = children.ru_maxrss / 1024;
  printf("%s: start and race load %.1f s (%.1f s of processor time), peak %lld MiB, compiler's peak %lld MiB\n",
         renderer, seconds, cpu, peak_mib, compiler_peak_mib);
  fflush(stdout);
  if (!running) return failed("the race is not running");
  if (cpu > load_bounds::kSeconds || seconds > 90) return failed("start and race load took too long");
  if (peak_mib + compiler_peak_mib > load_bounds::kMiB) return failed("start and race load took too much memory");

  // Each text named once, on the line after its reason, under a line of the
  // material loader; the fall-back is the slot without that program.
  for (const shader_case& c : cases()) {
    const std::string named = std::string("^3Shader: shaders\\") + c.file;
    if (log_lines_containing(named) != 1 || !reason_before(named, std::string("^3") + c.reason)) {
      printf("looked for: %s\n", named.c_str());
      for (int i = 0; i < LOG_LINES; i++)
        if (std::string(con_log_line(i)).find("CG") != std::string::npos ||
            std::string(con_log_line(i)).find("^3") == 0)
          printf("log: %s\n", con_log_line(i));
      return failed("a text is not named once with its reason");
    }
  }
  fs::remove_all(tree);
  fs::remove(tree + "/../outside.h");
  return 0;
}

class ShaderTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(ShaderTexts, TextsTheCompilerCannotTakeFailAloneAndTheRaceRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(CgRenderers, ShaderTexts, ::testing::Values("OpenGL", "DirectX9"));

}  // namespace
