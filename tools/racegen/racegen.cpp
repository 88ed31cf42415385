// Writes the demo races into a game tree: the material loader's fall-backs
// and the Cg programs; the land (height image, description with its lake,
// the terrain's painted texture, the water); the sky dome; the car "mini"
// (car file, four levels of detail of body and wheels, engine sound); the
// props; the music; and two race files: races\demo.dat, a lap of ten
// checkpoints round the lake and over the ridge, and races\hillclimb.dat, a
// short run up from the lake to the top of the ridge.
// Usage: racegen <game folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/tga.h"
#include "tools/assetgen/image.h"
#include "tools/assetgen/sound.h"
#include "tools/modelgen/demo_models.h"
#include "tools/racegen/demo_races.h"
#include "tools/racegen/land.h"
#include "tools/racegen/paint.h"
#include "tools/racegen/scenery.h"
#include "tools/racegen/shaders.h"

namespace fs = std::filesystem;
using namespace modelgen;
using namespace racegen;
using assetgen::image;
using assetgen::rgba;
using assetgen::write_tga;

namespace {

bool write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

bool write_model(const fs::path& root, const std::string& name, const Ms3dModel& m) {
  fs::create_directories(root / "models");
  return write_file((root / "models" / name).string(), write_ms3d(m));
}

bool land_files(const fs::path& root, const land& ground) {
  const land_shape& shape = ground.shape();
  char description[600];
  snprintf(description, sizeof description,
           "name \"Lake hills\"\n"
           "tga_map demo_hills\n"
           "texture terrain.tga\n"
           "height %g\n"
           "size %g %g\n"
           "texturescale 1\n"
           "water_name \"The lake\"\n"
           "water_texture water.tga\n"
           "water_texturescale 6\n"
           "water_size %g %g\n"
           "water_level %g\n"
           "water_slices 24 24\n"
           "water_speed 1.5\n"
           "water_wave 2\n"
           "water_damage 0\n",
           shape.scale, shape.size, shape.size, shape.water_size, shape.water_size, shape.water_level);
  bool ok = write_text(root / "heightmaps" / "demo.dat", description);
  ok = ok && write_tga(root / "heightmaps" / "demo_hills.tga", ground.height_image());
  // The terrain reads its samples through the shared TGA reader by game
  // path: check that it takes the image as written.
  if (ok) {
    const fs::path here = fs::current_path();
    fs::current_path(root);
    tga_image* back = tga_load("heightmaps\\demo_hills.tga");
    fs::current_path(here);
    ok = back && back->width == shape.samples && back->height == shape.samples && back->bytes_per_pixel == 3;
    tga_free(back);
  }
  ok = ok && write_tga(root / "textures" / "terrain.tga", paint_terrain(ground, 1024, 0));
  ok = ok && write_tga(root / "textures" / "water.tga", paint_water(128));
  return ok;
}

bool sky_files(const fs::path& root) {
  bool ok = write_text(root / "skyboxes" / "demo.sb2",
                       "name \"Summer sky\"\n"
                       "texture sky.tga\n"
                       "size_up 300\nsize_down 900\nsize_xx 200\nsize_zz -20\ntexture_scale 1\n"
                       "origo 0 0 0\n"
                       "color_up 0.20 0.40 0.80\n"
                       "color_down 0.72 0.83 0.95\n"
                       "color_clouds 1 1 1 0.9\n"
                       "speed 0.6 0.3 0.9 -0.4\n");
  ok = ok && write_tga(root / "textures" / "sky.tga", paint_sky(512), true);
  return ok;
}

bool car_files(const fs::path& root) {
  const float wheel_radius = 0.36f, wheel_width = 0.26f;
  bool ok = true;
  for (int lod = 0; lod < 4; lod++) {
    ok = ok && write_model(root, "mini_body" + std::to_string(lod) + ".ms3d", car_body_model(lod));
    ok = ok && write_model(root, "mini_wheel" + std::to_string(lod) + ".ms3d",
                           car_wheel_model(lod, wheel_radius, wheel_width));
  }
  ok = ok && write_tga(root / "textures" / "car_body.tga", paint_car_body().flipped());
  ok = ok && write_tga(root / "textures" / "car_wheel.tga", paint_car_wheel().flipped());
  // The engine: 160 samples a firing, so the 7 x rpm the car plays it at
  // sounds from 35 Hz at idle to 280 Hz at the limiter.
  ok = ok && assetgen::write_wav(root / "vehicles" / "mini_engine.wav", assetgen::engine_loop(160, 16), 11025);
  ok = ok && write_text(root / "vehicles" / "mini.kdx",
                        "name \"Demo Mini\"\n"
                        "model models\\mini_body0.ms3d models\\mini_body1.ms3d models\\mini_body2.ms3d "
                        "models\\mini_body3.ms3d\n"
                        "wheel_model models\\mini_wheel0.ms3d models\\mini_wheel1.ms3d models\\mini_wheel2.ms3d "
                        "models\\mini_wheel3.ms3d\n"
                        "sound_engine vehicles\\mini_engine.wav\n"
                        "mass 900\n"
                        "wheel_lf 1.3 0 -0.82\nwheel_lr -1.3 0 -0.82\nwheel_rf 1.3 0 0.82\nwheel_rr -1.3 0 0.82\n"
                        "camera -7 2.6 0\ncamera -4.5 1.9 0\ncamera 0.2 1.2 0\n"
                        "wheelaccel R\n"
                        "gear 6 14\ngear 5 24\ngear 4 34\ngear 3 44\n"
                        "rpm_min 800\nrpm_max 6500\n"
                        "steer_max 60\nsteer_back 120\nsteer_user 90\n"
                        "angle_borderline 60\n"
                        "wheel_absorb 45\n");
  return ok;
}

// The gates span the road: their posts stand at its edges.
bool prop_files(const fs::path& root, float road_half_width) {
  const fs::path t = root / "textures";
  bool ok = write_model(root, "cone.ms3d", cone_model());
  ok = ok && write_model(root, "fir.ms3d", fir_model());
  ok = ok && write_model(root, "tree.ms3d", leafy_tree_model(7));
  ok = ok && write_model(root, "barrier.ms3d", barrier_model());
  ok = ok && write_model(root, "gate.ms3d", gate_model(false, road_half_width));
  ok = ok && write_model(root, "gate_finish.ms3d", gate_model(true, road_half_width));
  ok = ok && write_model(root, "rock.ms3d", rock_model(3));
  ok = ok && write_model(root, "tent.ms3d", tent_model());
  ok = ok && write_tga(t / "cone.tga", racegen::paint_cone().flipped());
  ok = ok && write_tga(t / "tree.tga", racegen::paint_tree().flipped());
  ok = ok && write_tga(t / "barrier.tga", racegen::paint_barrier().flipped());
  ok = ok && write_tga(t / "gate.tga", racegen::paint_gate(false).flipped());
  ok = ok && write_tga(t / "gate_finish.tga", racegen::paint_gate(true).flipped());
  ok = ok && write_tga(t / "rock.tga", racegen::paint_rock().flipped());
  ok = ok && write_tga(t / "tent.tga", racegen::paint_tent().flipped());
  // A sign on a post and a tiling grass, which the race benchmarks place.
  Ms3dModel sign = prop_model();
  sign.materials[0].name = sign.materials[0].texture = "checkpoint_post.tga";
  sign.materials[1].name = sign.materials[1].texture = "checkpoint_sign.tga";
  ok = ok && write_model(root, "checkpoint.ms3d", sign);
  ok = ok && write_tga(t / "checkpoint_post.tga", image(8, 8, rgba{0.86f, 0.86f, 0.86f}));
  ok = ok && write_tga(t / "checkpoint_sign.tga", image(8, 8, rgba{0.94f, 0.78f, 0.08f}));
  ok = ok && write_tga(t / "grass.tga", racegen::paint_grass(128));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: racegen <game folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  // Fall-backs of the material loader: a texture and a flat normal map.
  bool ok = write_tga(root / "textures" / "notex.tga", image(8, 8, rgba{1, 0, 1}));
  ok = ok && write_tga(root / "normals" / "notex.tga", image(8, 8, rgba{0.5f, 0.5f, 1}));
  ok = ok && racegen::write_shaders(root);

  const racegen::course road = racegen::demo_course();
  const racegen::land ground(road, racegen::land_shape{});
  ok = ok && land_files(root, ground);
  ok = ok && sky_files(root);
  ok = ok && car_files(root);
  ok = ok && prop_files(root, ground.shape().road_half_width);
  const int rate = 11025;
  ok = ok && assetgen::write_wav(root / "music" / "demo.wav", assetgen::music_loop(rate, 124), rate);

  ok = ok && write_text(root / "races" / "demo.dat", racegen::race_file(ground, racegen::demo_lap(road)));
  ok = ok && write_text(root / "races" / "hillclimb.dat", racegen::race_file(ground, racegen::hill_climb(road)));

  if (!ok) {
    fprintf(stderr, "racegen: cannot write the demo races into %s\n", root.string().c_str());
    return 1;
  }
  printf("racegen: course %.0f units long\n", road.length());
  return 0;
}
