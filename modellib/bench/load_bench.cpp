// Loading a large MS3D and 3DS model with this library and with Assimp.
// MS3D counts triangles in 16 bits, and Assimp refuses MS3D files whose
// triangle indices pass 32 767, so the MS3D file has 32 767 triangles; the
// 3DS file has 100 000.
//
// The allocator is warmed alike for every benchmark, so their order does not
// change the figures; compare them with interleaved repetitions:
//   modellib_load_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/bench/bench_setup.h"
#include "modellib/model_readers.h"
#include "engine/tests/support/fake_engine.h"
#include "tools/modelgen/modelgen.h"

namespace {

constexpr int kMs3dTriangles = 32767;
constexpr int kTdsTriangles = 100000;

// Without an engine a load stops at the model's arrays, which is what Assimp
// builds; with the recording engine it also fills one engine mesh per mesh.
// The heap in use, from the allocator's own count.
size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Reported with the model's own records per triangle (bytes_per_triangle)
// and what the model reserves in the race's budget for them, its engine
// meshes and its collision model (charged_per_triangle).
void load_with_modellib(benchmark::State& state, const char* file, int triangles, bool meshes) {
  const model_reader* reader = model_reader_for_file(file);
  if (!reader) return state.SkipWithError("not a model file");
  static fake::engine engine;
  mlib_setEngineMOX23(meshes ? &engine.record : nullptr);
  double held = 0, charged = 0;
  for (auto _ : state) {
    const size_t before = heap_in_use();
    const std::unique_ptr<Model> model(reader->make("bench", file));
    if (model->numTriangles != triangles) state.SkipWithError("wrong triangle count");
    benchmark::DoNotOptimize(model->triangles);
    held = double(heap_in_use() - before) / triangles;
    charged = double(model->memoryHeld) / triangles;
    fake::log_lines().clear();
  }
  state.SetItemsProcessed(state.iterations() * triangles);
  if (!meshes) {
    state.counters["bytes_per_triangle"] = held;
    state.counters["charged_per_triangle"] = charged;
  }
}

void load_with_assimp(benchmark::State& state, const char* file, unsigned triangles) {
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file, 0);
    unsigned faces = 0;
    for (unsigned i = 0; scene && i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
    if (faces != triangles) state.SkipWithError("wrong triangle count");
    benchmark::DoNotOptimize(scene);
  }
  state.SetItemsProcessed(state.iterations() * triangles);
}

void BM_Ms3d_Modellib(benchmark::State& s) { load_with_modellib(s, "grid.ms3d", kMs3dTriangles, false); }
void BM_Ms3d_ModellibMeshes(benchmark::State& s) {
  load_with_modellib(s, "grid.ms3d", kMs3dTriangles, true);
}
void BM_Ms3d_Assimp(benchmark::State& s) { load_with_assimp(s, "grid.ms3d", kMs3dTriangles); }
void BM_3ds_Modellib(benchmark::State& s) { load_with_modellib(s, "grid.3ds", kTdsTriangles, false); }
void BM_3ds_ModellibMeshes(benchmark::State& s) { load_with_modellib(s, "grid.3ds", kTdsTriangles, true); }
void BM_3ds_Assimp(benchmark::State& s) { load_with_assimp(s, "grid.3ds", kTdsTriangles); }

BENCHMARK(BM_Ms3d_Modellib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ms3d_ModellibMeshes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ms3d_Assimp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3ds_Modellib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3ds_ModellibMeshes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3ds_Assimp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The readers make many small allocations; a running game has freed a
  // large block long before it loads a model (run_benchmarks fixes the
  // thresholds).
  bench_arguments args(argc, argv);
  if (!args) return 1;
  scratch_folder scratch("mox_modellib_bench");
  if (!scratch || !modelgen::write_file("grid.ms3d", modelgen::write_ms3d(modelgen::grid_ms3d(kMs3dTriangles))) ||
      !modelgen::write_file("grid.3ds", modelgen::write_3ds(modelgen::grid_3ds(kTdsTriangles))))
    return 1;
  return run_benchmarks(args);
}
