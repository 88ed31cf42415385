// Program texts compiled in the compiler program, as the engine compiles a
// player's: honest texts give programs with their parameters; texts that
// crash the compiler, exhaust it or keep it busy fail alone with a reason,
// and the next text compiles; every included file is read under the game's
// file rules, and what is refused is named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <Cg/cg.h>

#include <fstream>
#include <string>

#include "common/tests/temp_tree.h"
#include "engine/cg_compile/cg_includes.h"
#include "engine/shader_compiler.h"

namespace {

const char* const kVertexMain =
    "float4 main(float4 p : POSITION, uniform float4x4 MVPM) : POSITION {\n  return mul(MVPM, p)";

std::string vertex_program(const std::string& before, const std::string& term = "") {
  return before + kVertexMain + term + ";\n}\n";
}

std::string deep_sum(int terms) {
  std::string sum;
  for (int i = 0; i < terms; ++i) sum += "+p.x";
  return vertex_program("", " * (" + sum.substr(1) + ")");
}

void write(const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One game tree for the whole suite: the compiler program works in the
// folder the engine was in when it started it, as the game never leaves its
// tree.
class ShaderCompiler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new temp_tree;
    tree_->enter("mox_shader_compiler");
    std::filesystem::create_directories("tree/shaders");
    std::filesystem::current_path("tree");
    write("shaders/light.h", "#define LIGHT 0.5\nfloat4 lit(float4 c) { return c * LIGHT; }\n");
    write("shaders/self.h", "#include \"self.h\"\nfloat4 twice(float4 a) { return a + a; }\n");
    write("shaders/a.h", "#include \"b.h\"\nfloat4 from_a;\n");
    write("shaders/b.h", "#include \"a.h\"\nfloat4 from_b;\n");
    write("../outside.h", "float4 outside;\n");
    ASSERT_EQ(mkfifo("shaders/pipe", 0600), 0);
    context_ = cgCreateContext();
  }
  static void TearDownTestSuite() {
    cgDestroyContext(context_);
    delete tree_;
  }

  // The program of the text, or null and the failure's report.
  static CGprogram compile(const std::string& text, std::string& failure) {
    failure.clear();
    return compile_program_text(context_, text.c_str(), cgGetProfile("arbvp1"), "main", nullptr, failure);
  }

  static temp_tree* tree_;
  static CGcontext context_;
};
temp_tree* ShaderCompiler::tree_ = nullptr;
CGcontext ShaderCompiler::context_ = nullptr;

TEST_F(ShaderCompiler, HonestTextsGiveProgramsWithTheirParameters) {
  for (const std::string& text : {vertex_program(""), vertex_program("#include \"shaders/light.h\"\n", " * LIGHT"),
                                  vertex_program("#include \"shaders\\\\light.h\"\n", " * lit(p)")}) {
    SCOPED_TRACE(text);
    std::string failure;
    CGprogram program = compile(text, failure);
    ASSERT_NE(program, nullptr) << failure;
    EXPECT_NE(cgGetNamedParameter(program, "MVPM"), nullptr);
    cgDestroyProgram(program);
  }
}

TEST_F(ShaderCompiler, TextsTheCompilerCannotTakeFailAloneWithAReason) {
  // It stopped on the text, or (on a loaded machine) gave no answer in time.
  const char* const stopped = "the shader compiler ";
  struct row {
    const char* what;
    std::string text;
    const char* reason;  // the start of the report
  };
  const row rows[] = {
      {"a sum of 6 000 terms overflows its stack", deep_sum(6000), stopped},
      {"a sum of 3 000 terms", deep_sum(3000), "The compile returned an error.\n(0) : error C6002: Instruction limit"},
      {"parentheses 20 000 deep", vertex_program("", " * " + std::string(20000, '(') + "p" + std::string(20000, ')')),
       "The compile returned an error.\n(2) : error C0000: memory exhausted"},
      {"a FIFO", vertex_program("#include \"shaders/pipe\"\n"), "#include \"shaders/pipe\" refused: it is a FIFO"},
      {"a file beside the tree", vertex_program("#include \"../outside.h\"\n"),
       "#include \"../outside.h\" refused: the path leaves the game folder"},
      {"an absolute path, looked for in the tree", vertex_program("#include \"/etc/passwd\"\n"),
       "#include \"etc/passwd\" refused: cannot open the file"},
      {"a drive letter", vertex_program("#include \"C:\\\\boot.ini\"\n"), "#include \"c:/boot.ini\" refused: the path leaves"},
      {"a folder", vertex_program("#include \"shaders\"\n"), "#include \"shaders\" refused:"},
      {"a file that includes itself", vertex_program("#include \"shaders/self.h\"\n"),
       "#include \"shaders/self.h\" refused: it includes itself"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string failure;
    EXPECT_EQ(compile(r.text, failure), nullptr);
    EXPECT_EQ(failure.rfind(r.reason, 0), 0u) << failure;
    // The next text compiles: the compiler program is whole again.
    CGprogram honest = compile(vertex_program(""), failure);
    EXPECT_NE(honest, nullptr) << failure;
    cgDestroyProgram(honest);
  }
}

// The compiler recurses on them until the compiler program's time runs out
// (a macro that doubles 40 times ends the same way: the game's tests load a
// race with one).
TEST_F(ShaderCompiler, FilesIncludingEachOtherEnd) {
  std::string failure;
  EXPECT_EQ(compile(vertex_program("#include \"shaders/a.h\"\n"), failure), nullptr);
  EXPECT_FALSE(failure.empty());
}

TEST(CgIncludes, AFileIncludingItselfIsToldByItsDirectives) {
  struct row {
    const char* text;
    bool itself;
  };
  const row rows[] = {
      {"#include \"self.h\"\n", true},
      {"  #  include <SELF.H>\n", true},
      {"#include \"../shaders/./self.h\"\n", true},
      {"#include \"/shaders/self.h\"\n", true},
      {"#include \"shaders\\\\self.h\"\n", false},  // shaders/shaders/self.h
      {"#include \"other.h\"\nfloat4 self;\n", false},
      {"// #include \"self.h\"\n", false},
      {"#include \"self.h", false},
  };
  for (const row& r : rows) EXPECT_EQ(cg_includes_itself("/shaders/self.h", r.text), r.itself) << r.text;
}

}  // namespace
