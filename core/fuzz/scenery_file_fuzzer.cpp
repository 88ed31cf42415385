// Any bytes as a course's ground, water or sky file: the first byte picks the
// kind (heightmap, water, sky box, sky dome), the rest is its file. Every
// heightmap file may name the height image "map" (9 x 7 pixels). The object
// is built, run for a few frames and deleted; nothing may read or write
// outside its fields, and no file may end the program.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/fuzz/core_fuzz_world.h"
#include "core/world/scenery_factories.h"

namespace {

obj_world* new_fuzz_heightmap() {
  std::vector<uint8_t> tga(18, 0);
  tga[2] = 2, tga[12] = 9, tga[14] = 7, tga[16] = 24, tga[17] = 0x20;
  for (int i = 0; i < 9 * 7; i++) tga.insert(tga.end(), {0, 0, static_cast<uint8_t>(i * 37)});
  scratch_dir::write("heightmaps/map.tga", tga.data(), tga.size());
  return new_heightmap("fuzz", Vector3(1, 2, 3));
}

const core_fuzz::world::kind kKinds[] = {
    {"heightmaps/fuzz.dat", new_fuzz_heightmap},
    {"heightmaps/fuzz.dat", [] { return new_water("fuzz"); }},
    {"skyboxes/fuzz.dat", [] { return new_skybox("fuzz"); }},
    {"skyboxes/fuzz.sb2", [] { return new_skybox2("fuzz"); }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core_fuzz::world world;
  world.run_kind(kKinds, data, size);
  return 0;
}
