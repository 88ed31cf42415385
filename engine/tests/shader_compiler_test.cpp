// Program texts compiled in the compiler program, as the engine compiles a
// player's: honest texts give programs with their parameters; texts that
// crash the compiler, exhaust it or keep it busy fail alone with a reason
// that says which, and the next text compiles; every included file is found
// by one rule (beside the including file, then from the root) and read under
// the game's file rules, through the game's reader when one is lent (a
// pack); what is refused is named, a file that includes itself through
// others included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <Cg/cg.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/tests/temp_tree.h"
#include "engine/cg_compile/cg_includes.h"
#include "engine/shader_compiler.h"
#include "engine/shader_files.h"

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

std::string doubling_macro(int times) {
  std::string text = "#define A0 p.x\n";
  for (int i = 1; i <= times; ++i)
    text += "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + ")\n";
  return vertex_program(text, " * A" + std::to_string(times));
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
    std::filesystem::create_directories("tree/shaders/shaders");
    std::filesystem::create_directories("tree/shaders/guarded");
    std::filesystem::current_path("tree");
    write("shaders/light.h", "#define LIGHT 0.5\nfloat4 lit(float4 c) { return c * LIGHT; }\n");
    write("shaders/self.h", "#include \"self.h\"\nfloat4 twice(float4 a) { return a + a; }\n");
    write("shaders/a.h", "#include \"b.h\"\nfloat4 from_a;\n");
    write("shaders/b.h", "#include \"a.h\"\nfloat4 from_b;\n");
    write("shaders/p.h", "#include \"q.h\"\n");
    write("shaders/q.h", "#include \"r.h\"\n");
    write("shaders/r.h", "#include \"p.h\"\n");
    write("shaders/guarded/x.h", "#ifndef X_H\n#define X_H\n#include \"y.h\"\nuniform float4 from_x;\n#endif\n");
    write("shaders/guarded/y.h", "#ifndef Y_H\n#define Y_H\n#include \"x.h\"\nuniform float4 from_y;\n#endif\n");
    write("shaders/broken.h", "float4 fine;\nfloat4 broken = ;\n");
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

  // The program of the file at a game path, its includes found from there.
  static CGprogram compile_file(const char* path, std::string& failure, compile_cost* cost = nullptr) {
    failure.clear();
    shader_files files;
    std::vector<cg_source> sources;
    if (files.collect(path, sources, failure) != shader_sources_result::collected) return nullptr;
    return compile_program_sources(context_, sources, cgGetProfile("arbvp1"), "main", nullptr, failure, cost);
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
  struct row {
    const char* what;
    std::string text;
    std::string reason;  // the start of the report
  };
  std::vector<row> rows = {
      {"a sum of 6 000 terms overflows its stack", deep_sum(6000), "the shader compiler crashed on it"},
      {"a macro doubling 40 times", doubling_macro(40), cg_stop_reason(helper_stop::out_of_time)},
      {"a sum of 3 000 terms", deep_sum(3000), "The compile returned an error.\n(0) : error C6002: Instruction limit"},
      {"parentheses 20 000 deep", vertex_program("", " * " + std::string(20000, '(') + "p" + std::string(20000, ')')),
       "The compile returned an error.\n(2) : error C0000: memory exhausted"},
      {"a text over a megabyte", std::string(1 << 20, '\n') + vertex_program(""),
       "larger than the 1 MiB a shader text may hold"},
      {"a FIFO", vertex_program("#include \"shaders/pipe\"\n"), "#include \"shaders/pipe\" refused: it is a FIFO"},
      {"a file beside the tree", vertex_program("#include \"../outside.h\"\n"),
       "#include \"../outside.h\" refused: the path leaves the game folder"},
      {"an absolute path, looked for in the tree", vertex_program("#include \"/etc/passwd\"\n"),
       "#include \"etc/passwd\" refused: no such file"},
      {"a drive letter", vertex_program("#include \"C:\\\\boot.ini\"\n"), "#include \"C:/boot.ini\" refused: the path leaves"},
      {"a folder", vertex_program("#include \"shaders\"\n"), "#include \"shaders\" refused:"},
      {"a file that includes itself", vertex_program("#include \"shaders/self.h\"\n"),
       "#include \"shaders/self.h\" refused: it includes itself\n"},
      {"two files that include each other", vertex_program("#include \"shaders/a.h\"\n"),
       "#include \"shaders/a.h\" refused: it includes itself through shaders/b.h\n"},
      {"three files round", vertex_program("#include \"shaders/p.h\"\n"),
       "#include \"shaders/p.h\" refused: it includes itself through shaders/q.h, shaders/r.h\n"},
  };
#ifndef __SANITIZE_ADDRESS__  // no memory limit under the sanitizers
  rows.push_back({"an array of a hundred million", vertex_program("float4 big[100000000];\n", " + big[3]"),
                  "the shader compiler ran out of the 256 MiB of memory a shader may take"});
#endif
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string failure;
    EXPECT_EQ(compile(r.text, failure), nullptr);
    EXPECT_EQ((failure + "\n").rfind(r.reason, 0), 0u) << failure;
    // The next text compiles: the compiler program is whole again.
    CGprogram honest = compile(vertex_program(""), failure);
    EXPECT_NE(honest, nullptr) << failure;
    cgDestroyProgram(honest);
  }
}

// One rule for every text: beside the including file first, then from the
// root; a name from the root ("/x") only there. The file's own place counts,
// never where the compiler program works.
TEST_F(ShaderCompiler, IncludesAreFoundBesideTheIncludingFileThenFromTheRoot) {
  write("shaders/common.h", "uniform float4 beside_water;\n");
  write("common.h", "uniform float4 at_root;\n");
  write("shaders/uses_root.h", "#include \"shaders/light.h\"\nuniform float4 through_header;\n");
  write("shaders/shaders/light.h", "uniform float4 from_nested_folder;\n");
  struct row {
    const char* what;
    const char* include;
    const char* parameter;  // present in the program: which file was included
  };
  const row rows[] = {
      {"beside the text", "common.h", "beside_water"},
      {"from the root, by a leading separator", "/common.h", "at_root"},
      {"from the root, with backslashes", "\\\\common.h", "at_root"},
      {"beside, through a folder of its own", "shaders/light.h", "from_nested_folder"},
      {"in a header, a name not beside it is taken from the root", "uses_root.h", "through_header"},
      {"files that include each other behind guards", "guarded/x.h", "from_y"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    write("shaders/water.vs",
          vertex_program(std::string("#include \"") + r.include + "\"\n", std::string(" * ") + r.parameter));
    std::string failure;
    CGprogram program = compile_file("shaders\\water.vs", failure);
    ASSERT_NE(program, nullptr) << failure;
    EXPECT_NE(cgGetNamedParameter(program, r.parameter), nullptr);
    cgDestroyProgram(program);
  }
  // Texts and headers with CR or CR LF line ends read as with LF: every
  // include found, the lines of a mistake numbered as an editor shows them.
  for (const char* end : {"\r", "\r\n"}) {
    SCOPED_TRACE(end[1] ? "CR LF" : "CR");
    auto lines = [end](std::string text) {
      for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + std::strlen(end)))
        text.replace(at, 1, end);
      return text;
    };
    write("shaders/ended.h", lines("// lines end as the text's do\n#include \"light.h\"\nuniform float4 ended;\n"));
    write("shaders/water.vs", lines(vertex_program("#define E 1\n#include \"ended.h\"\n", " * ended * LIGHT")));
    std::string failure;
    CGprogram program = compile_file("shaders/water.vs", failure);
    ASSERT_NE(program, nullptr) << failure;
    EXPECT_NE(cgGetNamedParameter(program, "ended"), nullptr);
    cgDestroyProgram(program);
    write("shaders/water.vs", lines(vertex_program("#define E 1\n#include \"broken.h\"\n")));
    EXPECT_EQ(compile_file("shaders/water.vs", failure), nullptr);
    EXPECT_NE(failure.find("\nshaders/broken.h(2) : error"), std::string::npos) << failure;
    write("shaders/broken_ends.vs", lines("float4 main() : POSITION {\n  return ;\n}\n"));
    EXPECT_EQ(compile_file("shaders/broken_ends.vs", failure), nullptr);
    EXPECT_NE(failure.find("\n(2) : error"), std::string::npos) << failure;
  }
  // A mistake in an included file is listed under that file's path.
  write("shaders/water.vs", vertex_program("#include \"broken.h\"\n"));
  std::string failure;
  EXPECT_EQ(compile_file("shaders/water.vs", failure), nullptr);
  EXPECT_NE(failure.find("\nshaders/broken.h(2) : error"), std::string::npos) << failure;
  EXPECT_EQ(failure.find("/1/"), std::string::npos) << failure;
}

// Files the text names but never reaches (a missing one under #if 0) cost it
// nothing; each compile tells what it cost the compiler program.
TEST_F(ShaderCompiler, OnlyWhatTheCompilerReachesCountsAndEachCompileHasACost) {
  write("shaders/lazy.vs", vertex_program("#if 0\n#include \"missing.h\"\n#include \"pipe\"\n#endif\n"));
  std::string failure;
  compile_cost cost;
  CGprogram program = compile_file("shaders/lazy.vs", failure, &cost);
  ASSERT_NE(program, nullptr) << failure;
  cgDestroyProgram(program);
  EXPECT_TRUE(cost.answered);
  EXPECT_GT(cost.processor_ns, 0u);
  EXPECT_GT(cost.peak_kib, 0u);
}

// A shader inside a pack, read through the game's reader: what it includes is
// found beside it in the pack, or in the tree where the pack has nothing.
std::map<std::string, std::string>* pack = nullptr;
unsigned char* read_from_pack(const char* path, uint64_t most, int* size, file_read_status* status) {
  std::string key = path;
  for (char& c : key) c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
  const auto found = pack->find(key);
  if (found == pack->end()) {
    std::vector<unsigned char> bytes;
    if (!file_read_all(path, bytes, most, status)) return nullptr;
    auto* data = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    std::memcpy(data, bytes.data(), bytes.size());
    *size = int(bytes.size());
    return data;
  }
  *status = file_read_status::ok;
  *size = int(found->second.size());
  auto* data = static_cast<unsigned char*>(std::malloc(found->second.size() + 1));
  std::memcpy(data, found->second.data(), found->second.size());
  return data;
}

TEST_F(ShaderCompiler, AShaderInAPackIncludesWhatLiesBesideItThere) {
  std::map<std::string, std::string> entries = {
      {"shaders/packed.vs", vertex_program("#include \"packed.h\"\n#include \"light.h\"\n", " * from_pack * LIGHT")},
      {"shaders/packed.h", "uniform float4 from_pack;\n"},
      {"shaders/packed_fifo.vs", vertex_program("#include \"pipe\"\n")},
  };
  pack = &entries;
  set_shader_file_reader(read_from_pack);
  std::string failure;
  CGprogram program = compile_file("shaders\\packed.vs", failure);
  EXPECT_NE(program, nullptr) << failure;
  if (program) {
    EXPECT_NE(cgGetNamedParameter(program, "from_pack"), nullptr);
  }
  cgDestroyProgram(program);
  // A refusal names the include and, through the engine, the shader: never
  // a scratch file.
  EXPECT_EQ(compile_file("shaders\\packed_fifo.vs", failure), nullptr);
  EXPECT_EQ(failure.rfind("#include \"shaders/pipe\" refused: it is a FIFO", 0), 0u) << failure;
  set_shader_file_reader(nullptr);
  pack = nullptr;
}

TEST(CgIncludes, DirectivesAndPlaces) {
  struct row {
    const char* text;
    const char* name;  // null: no directive
  };
  const row rows[] = {
      {"#include \"self.h\"\n", "self.h"},
      {"  #  include <SELF.H>\n", "SELF.H"},
      {"#include \"../shaders/./self.h\"\r\n", "../shaders/./self.h"},
      {"// #include \"self.h\"\n", nullptr},
      {"#include \"self.h", nullptr},
      {"#define X\n#include \"a\"\n#include \"b\"", "a"},
      {"#define X\r#include \"a\"\r", "a"},
      {"#define X\r\n  #include \"a\"\r\n", "a"},
      {"#include \"a\rb\"\r", nullptr},
  };
  for (const row& r : rows) {
    const auto found = cg_include_directives(r.text);
    ASSERT_EQ(found.empty(), r.name == nullptr) << r.text;
    if (r.name) {
      EXPECT_EQ(found[0].name(r.text), r.name) << r.text;
    }
  }
  EXPECT_EQ(cg_include_directives("#include \"a\"\n#include \"b\"").size(), 2u);
  EXPECT_EQ(cg_include_directives("#include \"a\"\r#include \"b\"\r\r#include \"c\"").size(), 3u);

  using places = std::vector<std::string>;
  EXPECT_EQ(cg_include_candidates("shaders/water.fs", "common.h"), (places{"shaders/common.h", "common.h"}));
  EXPECT_EQ(cg_include_candidates("shaders/a.h", "shaders\\b.h"), (places{"shaders/shaders/b.h", "shaders/b.h"}));
  EXPECT_EQ(cg_include_candidates("shaders/a.h", "/b.h"), (places{"b.h"}));
  EXPECT_EQ(cg_include_candidates("shaders/a.h", "../b.h"), (places{"b.h", "../b.h"}));
  EXPECT_EQ(cg_include_candidates("water.fs", "common.h"), (places{"common.h"}));
}

}  // namespace
