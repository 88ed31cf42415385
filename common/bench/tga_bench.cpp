// Loading a 2048 x 2048 32-bit run-length TGA: ours against SDL2_image's loader
// on the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/bench/bench_setup.h"
#include "common/tga.h"
#include "common/tests/tga_fixture.h"

#if defined(MOX_BENCH_SDL_IMAGE)
#include <SDL_image.h>
#endif

namespace {

constexpr int kSide = 2048;
constexpr const char* kFile = "bench_2048_rle32.tga";

// Writes the picture once.
bool prepare_file() {
  // The folder and the flag are function statics, so the file is written once per process and
  // every benchmark shares it.
  static scratch_folder scratch("mox_common_bench");
  static bool ready = [] {
    if (!scratch) return false;
    using namespace tga_fixture;
    // The pixels are encoded with 4 bytes each to match the header's 32 bits.
    const Bytes file = join(header(10, kSide, kSide, 32), encode_run_length(sample_pixels(kSide, kSide, 4), 4));
    return write_file(kFile, file);
  }();
  return ready;
}

void set_counters(benchmark::State& state) {
  // Bytes are the file's size on disk, so the byte rate measures compressed input; items count
  // pixels, 4194304 per load.
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(kFile));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void BM_TgaLoad(benchmark::State& state) {
  if (!prepare_file()) return state.SkipWithError("cannot write the fixture");
  for (auto _ : state) {
    tga_image* image = tga_load(kFile);
    if (!image) return state.SkipWithError(tga_last_error());
    // Touching the first pixel keeps the load from being optimised away.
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

MOX_BENCHMARK_MAIN()
