// Writes the starting corpus of parse_line_fuzzer into the folder given.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // Cases for parse_line: carriage returns, a quoted path with a space and backslash, a doubled
  // space, more tokens than twelve slots hold, an unclosed quote, empty quotes, a leading space,
  // an empty line.
  const char* const lines[] = {
      "size 2 3\r",
      "model \"models\\red car.ms3d\" 1\r",
      "key  value\r\n",
      "points 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33",
      "open \"quote without end",
      "a \"\" \"\" b",
      " leading",
      "",
  };
  int n = 0;
  for (const char* line : lines) {
    // Files are named seed_0 onward inside a folder that must already exist.
    const std::string path = std::string(argv[1]) + "/seed_" + std::to_string(n++);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      std::perror(path.c_str());
      return 1;
    }
    std::fputs(line, f);
    std::fclose(f);
  }
  return 0;
}
