// Seeds of texture_budget_fuzzer: a few loads and frees of each kind of image,
// among them run-length images decoded whole and headers that ask for more
// than the budget holds.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  using record = std::vector<uint8_t>;
  // op (1 free, 2 DDS, 4 run-length, 8 full runs written), id, width and
  // height (little-endian), depth or FourCC and levels, MiB of hole after
  // what is written.
  // Each runs in a moment under the sanitizers, well within the time an
  // input may take (mutations take the sizes to their ends); the budget's
  // refusals come from headers that ask for more than it holds.
  const std::vector<std::pair<const char*, std::vector<record>>> seeds = {
      {"small", {{0, 0, 4, 0, 4, 0, 2, 0}, {2, 1, 8, 0, 8, 0, 0x40, 0}, {1, 0, 0, 0, 0, 0, 0, 0}}},
      // 1024 x 1024 run-length images of 32 and 24 bits, decoded whole, one
      // given back; a DXT5 image of 1 MiB as long as its header promises.
      {"run_length_4mib", {{12, 0, 0, 4, 0, 4, 2, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, {12, 1, 0, 4, 0, 4, 1, 0},
                           {2, 2, 0, 4, 0, 4, 0x12, 1}}},
      {"asks_for_more", {{0, 0, 255, 255, 255, 255, 2, 255}, {2, 3, 0, 64, 0, 64, 0xF2, 200}}},
  };
  bool ok = true;
  for (const auto& [name, records] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    for (const record& r : records) out.write(reinterpret_cast<const char*>(r.data()), std::streamsize(r.size()));
    ok = ok && out.good();
  }
  if (!ok) std::perror(argv[1]);
  return ok ? 0 : 1;
}
