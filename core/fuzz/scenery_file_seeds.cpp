// Seeds of scenery_file_fuzzer: the demo tree's heightmap file (naming the
// target's height image) as a heightmap and as its water, a sky box file and
// the demo tree's sky dome. The first byte picks the kind, as the target
// reads it.
#include <iterator>
#include <string>

#include "common/fuzz/demo_seeds.h"

int main(int argc, char** argv) {
  using namespace demo_seeds;
  return run(argc, argv, [](corpus& out) {
    const bytes map_bytes = read(tree() / "heightmaps" / "demo.dat");
    const bytes dome = read(tree() / "skyboxes" / "demo.sb2");
    std::string map(map_bytes.begin(), map_bytes.end());
    const size_t image = map.find("tga_map ");
    if (image != std::string::npos) map.replace(image, map.find('\n', image) - image, "tga_map map");
    const std::string kinds[] = {
        map,
        map,
        "name Box\ntexture_up sky.tga\ntexture_bk sky.tga\ntexture_lf sky.tga\ntexture_ft sky.tga\n"
        "texture_rt sky.tga\nsize 300\norigo 0 0 0\n",
        std::string(dome.begin(), dome.end()),
    };
    for (int k = 0; k < static_cast<int>(std::size(kinds)); k++) {
      bytes seed{static_cast<uint8_t>(k)};
      seed.insert(seed.end(), kinds[k].begin(), kinds[k].end());
      out.put("kind" + std::to_string(k) + ".dat", seed);
    }
  });
}
