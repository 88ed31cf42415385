// Writes the starting corpus of tga_fuzzer into the folder given: small files
// of every supported kind.
#include <cstdio>
#include <string>

#include "common/tests/tga_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  using namespace tga_fixture;
  const std::string dir = argv[1];
  bool ok = true;
  // The write runs before `&& ok`, so every file is still attempted after a failure.
  auto put = [&](const char* name, const Bytes& bytes) { ok = write_file(dir + "/" + name, bytes) && ok; };
  for (int bpp : {3, 4}) {
    const Bytes pixels = sample_pixels(9, 7, bpp);
    const std::string depth = std::to_string(bpp * 8);
    // Image type 2 is uncompressed true-color and type 10 its run-length form, each at 24 and 32
    // bits over a 9 by 7 image.
    put(("plain_" + depth + ".tga").c_str(), join(header(2, 9, 7, bpp * 8, 3), pixels));
    put(("rle_" + depth + ".tga").c_str(), join(header(10, 9, 7, bpp * 8), encode_run_length(pixels, bpp)));
  }
  // Six 16-bit pixels, two bytes each, fill the 3 by 2 image.
  put("plain_16.tga", join(header(2, 3, 2, 16), {0xFF, 0x7F, 0x00, 0x80, 0x1F, 0x00, 0x00, 0x7C, 0xE0, 0x03, 1, 2}));
  // Packet 131 repeats 10,20,30 four times and packet 3 gives four literal pixels, filling the 4
  // by 2 image.
  put("rle_run.tga", join(header(10, 4, 2, 24), {131, 10, 20, 30, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  put("grey_8.tga", join(header(3, 2, 2, 8), {1, 2, 3, 4}));
  if (!ok) std::perror(dir.c_str());
  return ok ? 0 : 1;
}
