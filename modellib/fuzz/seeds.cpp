// Writes the starting corpus of a model fuzzer: the generator's models in
// the format the fuzzer reads (MODEL_SEEDS_3DS selects 3DS).
#include <cstdio>
#include <string>

#include "tools/modelgen/modelgen.h"

int main(int argc, char** argv) {
  using namespace modelgen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  bool ok = true;
#ifdef MODEL_SEEDS_3DS
  ok &= write_file(dir + "/two_materials.3ds", write_3ds(two_material_scene()));
  ok &= write_file(dir + "/grid.3ds", write_3ds(grid_3ds(20)));
  TdsScene unscaled = two_material_scene();
  unscaled.hasMasterScale = false;
  unscaled.materials[1].transparencyChunk = true;
  ok &= write_file(dir + "/unscaled.3ds", write_3ds(unscaled));
  // More materials than an MS3D file may name, over one and several
  // textures, some of them without a slot.
  ok &= write_file(dir + "/materials_129.3ds", write_3ds(many_material_scene(129, 1, 1000)));
  ok &= write_file(dir + "/materials_300.3ds", write_3ds(many_material_scene(300, 7, 50)));
#else
  ok &= write_file(dir + "/box.ms3d", write_ms3d(box_model()));
  ok &= write_file(dir + "/wheel.ms3d", write_ms3d(wheel_model(6)));
  ok &= write_file(dir + "/jointed.ms3d", write_ms3d(jointed_model()));
  ok &= write_file(dir + "/prop.ms3d", write_ms3d(prop_model()));
  ok &= write_file(dir + "/nomaterial.ms3d", write_ms3d(no_material_model()));
  // An animated model whose first mesh no joint moves.
  Ms3dModel jointless = jointed_model();
  for (uint16_t t : jointless.groups[0].triangles)
    for (uint16_t v : jointless.triangles[t].v) jointless.vertices[v].bone = -1;
  ok &= write_file(dir + "/jointless_mesh.ms3d", write_ms3d(jointless));
#endif
  return ok ? 0 : 1;
}
