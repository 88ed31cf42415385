// Two spheres of 10 000 triangles each, tested at many placements: half of them
// apart, the other half cutting into each other at varying depths and turns.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "collision/tests/model_fixtures.h"
#include "common/bench/bench_setup.h"

namespace {

void BM_SpheresAtManyPlacements(benchmark::State& state) {
  CollisionModel3D* a = make_sphere(1.0f, 50, 100);
  CollisionModel3D* b = make_sphere(1.0f, 50, 100);
  std::vector<row_matrix> placements;
  for (int i = 0; i < 256; ++i) {
    const float distance = 0.5f + 3.0f * (i % 16) / 16.0f;  // overlap below 2.0
    placements.push_back(place(distance, 0.1f * (i % 5), 0.0f, 7.0f * i, 3.0f * i, 11.0f * i));
  }
  a->set_transform(place(0, 0, 0).data());
  size_t hits = 0, i = 0;
  for (auto _ : state) {
    b->set_transform(placements[i++ % placements.size()].data());
    hits += a->collides_with(b, -1, 0, nullptr);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
  a->destroy(1);
  b->destroy(1);
}
BENCHMARK(BM_SpheresAtManyPlacements);

void BM_BuildSphere(benchmark::State& state) {
  for (auto _ : state) make_sphere(1.0f, 50, 100)->destroy(1);
}
BENCHMARK(BM_BuildSphere);

// The sphere made again while one like it lives, as a race places one prop
// many times.
void BM_RemakeLiveSphere(benchmark::State& state) {
  CollisionModel3D* kept = make_sphere(1.0f, 50, 100);
  for (auto _ : state) make_sphere(1.0f, 50, 100)->destroy(1);
  kept->destroy(1);
}
BENCHMARK(BM_RemakeLiveSphere);

// What a collision model of 100 000 triangles holds once it is built, per
// triangle: the heap it took (the tree, its corners and the model), from
// the allocator's own count.
size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_BytesPerTriangle(benchmark::State& state) {
  constexpr int kStacks = 250, kSlices = 200;  // 100 000 triangles
  double per_triangle = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t before = heap_in_use();
    CollisionModel3D* m = make_sphere(1.0f, kStacks, kSlices);
    per_triangle = double(heap_in_use() - before) / (2.0 * kStacks * kSlices);
    m->destroy(1);
  }
  state.counters["bytes_per_triangle"] = per_triangle;
}
BENCHMARK(BM_BytesPerTriangle)->Unit(benchmark::kMillisecond);

}  // namespace

MOX_BENCHMARK_MAIN()
