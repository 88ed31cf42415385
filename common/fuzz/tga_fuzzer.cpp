// Any bytes as a TGA file: either a complete image comes back or null with a
// reason; nothing is read or written outside the buffers.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/tga.h"

namespace {

constexpr const char* kFile = "fuzz.tga";

// tga_load takes game paths, relative to the working directory. The input is
// written into a scratch folder of this process, entered only around the load
// (libFuzzer keeps its corpus paths relative to the starting directory).
struct ScratchDir {
  std::filesystem::path dir;
  int home = -1;
  ScratchDir() {
    dir = std::filesystem::temp_directory_path() / ("mox_tga_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    home = ::open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0) std::abort();
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void enter() const {
    if (::chdir(dir.c_str()) != 0) std::abort();
  }
  void leave() const {
    if (::fchdir(home) != 0) std::abort();
  }
};

ScratchDir& scratch() {
  static ScratchDir s;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scratch().enter();
  FILE* f = std::fopen(kFile, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  tga_image* image = tga_load(kFile);
  scratch().leave();
  if (!image) {
    if (tga_last_error()[0] == '\0') std::abort();
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 || image->width > kTgaMaxSide || image->height > kTgaMaxSide)
    std::abort();
  if (image->bytes_per_pixel != 3 && image->bytes_per_pixel != 4) std::abort();
  const size_t bytes = size_t(image->width) * image->height * image->bytes_per_pixel;
  unsigned sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum += image->data[i];  // every byte is there to read
  if (sum == 0xFFFFFFFFu) std::abort();
  tga_free(image);
  return 0;
}
