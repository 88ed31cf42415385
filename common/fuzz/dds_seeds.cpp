// Writes the starting corpus of dds_fuzzer into the folder given: small files
// of the three compressions, with and without mipmaps.
#include <cstdio>
#include <string>

#include "common/tests/dds_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  using dds_fixture::make_dds;
  const std::string dir = argv[1];
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {{"dxt1_chain.dds", make_dds(8, 8, 4, "DXT1", 56, '\x55')},
               {"dxt3_single.dds", make_dds(8, 4, 0, "DXT3", 32, '\x11')},
               {"dxt5_short.dds", make_dds(16, 16, 5, "DXT5", 300, '\x77')}};
  bool ok = true;
  for (const auto& s : seeds) {
    FILE* f = std::fopen((dir + "/" + s.name).c_str(), "wb");
    ok = f && std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) == s.bytes.size() && ok;
    if (f) std::fclose(f);
  }
  if (!ok) std::perror(dir.c_str());
  return ok ? 0 : 1;
}
