// Lines per second through the data-line tokenizer.
#include <benchmark/benchmark.h>

#include "common/parse_line.h"

namespace {

// Lines as they stand in car, terrain and object files.
const char* const kLines[] = {
    "model \"models\\kdx car body.ms3d\"\r",
    "wheel_front 0.85 -0.32 1.42 0.41\r",
    "mass 1250\r",
    "gears 6 3.2 2.1 1.5 1.15 0.92 0.78\r",
    "heightmap terrain01 512 512 40.0 \"textures\\grass detail.tga\" 16\r",
    "sound engine \"sounds\\engine loop.wav\" 1 0.8\r",
    "",
    "points 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32\r",
};

void BM_ParseLine(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    parsed_line line = parse_line(kLines[i]);
    benchmark::DoNotOptimize(line);
    i = (i + 1) % (sizeof kLines / sizeof kLines[0]);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = lines");
}
BENCHMARK(BM_ParseLine);

}  // namespace
