// Shader program texts built from a few fuzzed numbers and fuzzed text
// (cg_text_recipe.h), compiled as the engine compiles a player's program: in
// the compiler program, with every included file under the game's file
// rules, the result assembled here. Whatever the text, the call comes back
// (a FIFO, a deep expression, a doubling macro or a file that includes
// itself never holds it past the compiler program's limits) with either a
// program or a reason.
#include <sys/stat.h>
#include <unistd.h>

#include <Cg/cg.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/fuzz/scratch_dir.h"
#include "engine/fuzz/cg_text_recipe.h"
#include "engine/shader_compiler.h"

namespace {

// A game tree in the scratch folder, and a file beside it.
void make_tree() {
  auto text = [](const char* path, const std::string& s) {
    scratch_dir::write(path, reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  text("outside.h", "float4 outside;\n");
  text("tree/shaders/self.h", "#include \"self.h\"\nfloat4 twice(float4 a) { return a + a; }\n");
  text("tree/shaders/a.h", "#include \"b.h\"\nfloat4 from_a;\n");
  text("tree/shaders/b.h", "#include \"a.h\"\nfloat4 from_b;\n");
  text("tree/shaders/light.h", "#define LIGHT 0.5\nfloat4 lit(float4 c) { return c * LIGHT; }\n");
  if (::mkfifo("tree/shaders/pipe", 0600) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static scratch_dir scratch("cg_text_fuzzer");
  static CGcontext context = [] {
    scratch.enter();
    make_tree();
    scratch.leave();
    return cgCreateContext();
  }();
  const cg_text_recipe::text t = cg_text_recipe::build(data, size);
  if (t.source.empty()) return 0;
  scratch.enter();
  if (::chdir("tree") != 0) std::abort();
  std::string failure;
  CGprogram program = compile_program_text(context, t.source.c_str(), cgGetProfile(t.vertex ? "arbvp1" : "arbfp1"),
                                           "main", nullptr, failure);
  scratch.leave();
  if (!program && failure.empty()) std::abort();  // a failure must say why
  if (program) cgDestroyProgram(program);
  return 0;
}
