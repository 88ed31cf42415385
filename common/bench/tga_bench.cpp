// Loading a 2048 x 2048 32-bit run-length TGA: ours against SDL2_image's loader
// on the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/tga.h"
#include "common/tests/tga_fixture.h"

#if defined(MOX_BENCH_SDL_IMAGE)
#include <SDL_image.h>
#endif

namespace {

constexpr int kSide = 2048;
constexpr const char* kFile = "bench_2048_rle32.tga";

// A scratch folder, entered as the working directory (tga_load takes game
// paths, relative to it) and removed at exit.
struct ScratchDir {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mox_common_bench_" + std::to_string(::getpid()));
  ScratchDir() {
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(dir.parent_path(), ignored);
    std::filesystem::remove_all(dir, ignored);
  }
};

// Writes the picture once.
bool prepare_file() {
  static ScratchDir scratch;
  static bool ready = [] {
    using namespace tga_fixture;
    const Bytes file = join(header(10, kSide, kSide, 32), encode_run_length(sample_pixels(kSide, kSide, 4), 4));
    return write_file(kFile, file);
  }();
  return ready;
}

void set_counters(benchmark::State& state) {
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(kFile));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void BM_TgaLoad(benchmark::State& state) {
  if (!prepare_file()) return state.SkipWithError("cannot write the fixture");
  for (auto _ : state) {
    tga_image* image = tga_load(kFile);
    if (!image) return state.SkipWithError(tga_last_error());
    benchmark::DoNotOptimize(image->data[0]);
    tga_free(image);
  }
  set_counters(state);
}
BENCHMARK(BM_TgaLoad)->Unit(benchmark::kMillisecond);

#if defined(MOX_BENCH_SDL_IMAGE)
void BM_SdlImageLoad(benchmark::State& state) {
  if (!prepare_file()) return state.SkipWithError("cannot write the fixture");
  for (auto _ : state) {
    SDL_Surface* surface = IMG_Load(kFile);
    if (!surface) return state.SkipWithError(IMG_GetError());
    benchmark::DoNotOptimize(static_cast<unsigned char*>(surface->pixels)[0]);
    SDL_FreeSurface(surface);
  }
  set_counters(state);
}
BENCHMARK(BM_SdlImageLoad)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
