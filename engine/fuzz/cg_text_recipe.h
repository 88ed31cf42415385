#pragma once
// A shader program text built from a few fuzzed numbers and some fuzzed text:
// a sum of many terms, parentheses nested deep, a macro that doubles, and
// includes of what a game tree may hold (a FIFO, a file beside the tree, a
// file that includes itself, two that include each other, an absolute path,
// a folder, a missing file, an honest file). The numbers reach past what the
// compiler takes (its stack, its instruction limit, its memory); the fuzzed
// text goes before the program's main, where directives and declarations
// stand.
//
// Input: kind (bit 0: vertex program), sum terms (16 bits), nesting depth
// (16 bits), doublings, include mask, then the text.
#include <cstddef>
#include <cstdint>
#include <string>

namespace cg_text_recipe {

constexpr size_t kHeadBytes = 7;
// Beyond these the compiler fails the same way, only slower: a sum of 6 000
// terms overflows its stack, parentheses 20 000 deep exhaust its memory.
constexpr unsigned kMostTerms = 12000;
constexpr unsigned kMostDepth = 40000;
// Each doubling takes the compiler twice as long: 2^15 terms take about a
// second, far within the time of an input; the compiler program's own time
// limit is met by the game's tests.
constexpr unsigned kMostDoublings = 15;

// The include names, one per bit of the mask, as a text writes them.
constexpr const char* kIncludes[] = {"shaders/pipe",    "../outside.h", "shaders/self.h", "shaders/a.h",
                                     "/etc/passwd",     "shaders",      "shaders/none.h", "shaders/light.h"};

struct text {
  bool vertex = false;
  std::string source;
};

inline text build(const uint8_t* data, size_t size) {
  text t;
  if (size < kHeadBytes) return t;
  t.vertex = data[0] & 1;
  const unsigned terms = (data[1] | (data[2] << 8)) % (kMostTerms + 1);
  const unsigned depth = (data[3] | (data[4] << 8)) % (kMostDepth + 1);
  const unsigned doublings = data[5] % (kMostDoublings + 1);
  for (int bit = 0; bit < 8; ++bit)
    if (data[6] & (1 << bit)) t.source += std::string("#include \"") + kIncludes[bit] + "\"\n";
  t.source += "#define A0 v.x\n";
  for (unsigned i = 1; i <= doublings; ++i)
    t.source += "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + ")\n";
  t.source.append(reinterpret_cast<const char*>(data + kHeadBytes), size - kHeadBytes);
  t.source += t.vertex ? "\nfloat4 main(float4 v : POSITION, uniform float4x4 MVPM) : POSITION {\n"
                       : "\nfloat4 main(float4 v : TEXCOORD0, uniform float4 options) : COLOR {\n";
  std::string sum = "v.x";
  sum.reserve(terms * 4 + 16);
  for (unsigned i = 1; i < terms; ++i) sum += "+v.x";
  t.source += "  float s = " + sum + " + A" + std::to_string(doublings) + ";\n";
  t.source += "  float4 q = " + std::string(depth, '(') + "v" + std::string(depth, ')') + ";\n";
  t.source += t.vertex ? "  return mul(MVPM, q) * s;\n}\n" : "  return q * s * options;\n}\n";
  // The compiler takes a text up to its first zero byte.
  t.source.resize(t.source.find('\0') == std::string::npos ? t.source.size() : t.source.find('\0'));
  return t;
}

}  // namespace cg_text_recipe
