// Seeds of cg_text_fuzzer: an honest program, one with each include, and one
// at each of the compiler's limits (its stack on a deep sum, its memory on
// deep parentheses, its time on a doubling macro).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // kind, terms (little-endian), depth (little-endian), doublings, include
  // mask, text.
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"honest", std::string("\1\4\0\2\0\3\x80", 7) + "float4 tint;\n"},
      {"includes", std::string("\0\1\0\0\0\0\x7f", 7)},
      {"self", std::string("\0\1\0\0\0\0\4", 7) + "#include \"shaders/light.h\"\n"},
      {"deep_sum", std::string("\0\x70\x17\0\0\0\0", 7)},
      {"deep_nesting", std::string("\1\1\0\x20\x4e\0\0", 7)},
      {"doubling", std::string("\0\1\0\0\0\x0f\0", 7) + "#define B(x) x x\n"},
  };
  bool ok = true;
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out << bytes;
    ok = ok && out.good();
  }
  if (!ok) std::perror(argv[1]);
  return ok ? 0 : 1;
}
