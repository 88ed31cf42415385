// Writes the demo race into a game tree: the material loader's fall-backs
// (texture, normal map, default shader programs), a gently rolling heightmap with its
// description, a sky dome, the car "mini" (car file, body and wheel models),
// the checkpoint markers and races\demo.dat, which lays four checkpoints out
// as a square course with the finish at the last.
// Usage: racegen <game folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/tga.h"
#include "tools/modelgen/modelgen.h"

namespace fs = std::filesystem;
using namespace modelgen;

namespace {

// Uncompressed 24-bit TGA, first row in the file at the bottom; the height
// reader takes the first byte of each pixel as the height sample.
bool write_tga(const fs::path& path, int w, int h, const std::vector<uint8_t>& bgr) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w),
                              static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8),
                              24, 0};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(bgr.data()), static_cast<std::streamsize>(bgr.size()));
  return static_cast<bool>(out);
}

bool plain_tga(const fs::path& path, uint8_t r, uint8_t g, uint8_t b, int size = 8) {
  std::vector<uint8_t> px;
  for (int i = 0; i < size * size; i++) px.insert(px.end(), {b, g, r});
  return write_tga(path, size, size, px);
}

// A checker of two colours, so that movement over a surface shows.
bool checker_tga(const fs::path& path, uint8_t r, uint8_t g, uint8_t b, int size = 16) {
  std::vector<uint8_t> px;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      const bool dark = ((x / 4) + (y / 4)) % 2;
      const uint8_t k = dark ? 3 : 4;
      px.insert(px.end(), {static_cast<uint8_t>(b * k / 4), static_cast<uint8_t>(g * k / 4),
                           static_cast<uint8_t>(r * k / 4)});
    }
  return write_tga(path, size, size, px);
}

bool write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Scales and lifts every vertex of a model.
void reshape(Ms3dModel& m, float sx, float sy, float sz, float lift) {
  for (auto& v : m.vertices) {
    v.x *= sx;
    v.y = v.y * sy + lift;
    v.z *= sz;
  }
}

void rename_materials(Ms3dModel& m, const std::vector<std::string>& names) {
  for (size_t i = 0; i < m.materials.size() && i < names.size(); i++)
    m.materials[i].name = m.materials[i].texture = names[i];
}

// Terrain heights: flat over the course in the middle, rising gently toward
// the edges. Red value v gives height v x H / 256.
std::vector<uint8_t> terrain(int n) {
  std::vector<uint8_t> px;
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const float dx = (i - (n - 1) / 2.0f) / (n / 2.0f), dz = (j - (n - 1) / 2.0f) / (n / 2.0f);
      const float r = std::sqrt(dx * dx + dz * dz);
      const float rise = r < 0.6f ? 0.0f : (r - 0.6f) / 0.8f;
      const auto v = static_cast<uint8_t>(std::fmin(255.0f, rise * 255.0f));
      px.insert(px.end(), {v, v, v});
    }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: racegen <game folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path textures = root / "textures";
  bool ok = true;
  std::error_code made;
  fs::create_directories(root / "models", made);

  // Fall-backs of the material loader: a texture, a flat normal map and the
  // default programs, which draw the texture as it is.
  ok = ok && plain_tga(textures / "notex.tga", 255, 0, 255);
  ok = ok && plain_tga(root / "normals" / "notex.tga", 128, 128, 255);
  ok = ok && write_text(root / "shaders" / "default.vs",
                        "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, uniform float4x4 MVPM,\n"
                        "          out float4 opos : POSITION, out float2 ouv : TEXCOORD0) {\n"
                        "  opos = mul(MVPM, pos);\n"
                        "  ouv = uv;\n"
                        "}\n");
  ok = ok && write_text(root / "shaders" / "default.fs",
                        "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1) : COLOR {\n"
                        "  return tex2D(Texture1, uv);\n"
                        "}\n");

  // Terrain: 400 x 400 units, 33 x 33 samples, heights up to 12 units.
  const int n = 33;
  ok = ok && write_tga(root / "heightmaps" / "demo_hills.tga", n, n, terrain(n));
  ok = ok && write_text(root / "heightmaps" / "demo.dat",
                        "name \"Demo hills\"\n"
                        "tga_map demo_hills\n"
                        "texture grass.tga\n"
                        "height 12\n"
                        "size 400 400\n"
                        "texturescale 40\n"
                        "water_name \"Demo pond\"\n"
                        "water_texture water.tga\n"
                        "water_texturescale 4\n"
                        "water_size 40 40\n"
                        "water_level -20\n"
                        "water_slices 4 4\n");
  // The terrain reads its samples through the shared TGA reader by game
  // path: check that it takes the image as written.
  if (ok) {
    const fs::path here = fs::current_path();
    fs::current_path(root);
    tga_image* back = tga_load("heightmaps\\demo_hills.tga");
    fs::current_path(here);
    ok = back && back->width == n && back->height == n && back->bytes_per_pixel == 3;
    tga_free(back);
  }
  ok = ok && checker_tga(textures / "grass.tga", 70, 150, 60);
  ok = ok && plain_tga(textures / "water.tga", 40, 90, 170);

  // Sky: a dome above a blue-to-haze gradient, and the same sky as a box.
  ok = ok && write_text(root / "skyboxes" / "demo.sb2",
                        "name \"Demo sky\"\n"
                        "texture sky.tga\n"
                        "size_up 300\nsize_down 900\nsize_xx 200\nsize_zz -20\ntexture_scale 2\n"
                        "origo 0 0 0\n"
                        "color_up 0.25 0.45 0.85\n"
                        "color_down 0.75 0.85 0.95\n"
                        "color_clouds 1 1 1 0.5\n"
                        "speed 1 2 3 4\n");
  ok = ok && write_text(root / "skyboxes" / "demo.dat",
                        "name \"Demo sky\"\n"
                        "texture_up sky_up.tga\ntexture_bk sky_side.tga\ntexture_lf sky_side.tga\n"
                        "texture_ft sky_side.tga\ntexture_rt sky_side.tga\n"
                        "size 500\norigo 0 0 0\n");
  ok = ok && plain_tga(textures / "sky.tga", 120, 170, 235);
  ok = ok && plain_tga(textures / "sky_up.tga", 70, 120, 220);
  ok = ok && plain_tga(textures / "sky_side.tga", 150, 190, 240);

  // The car: a box body 3.6 long, 1.8 wide, and four wheels of radius 0.4.
  // Models face +z, as the game turns them; the car file gives the wheels and
  // cameras of the car facing +x (front +x, left -z).
  Ms3dModel body = box_model(2);
  reshape(body, 0.9f, 0.35f, 1.8f, 0.3f);
  rename_materials(body, {"mini_body.tga"});
  Ms3dModel wheel = wheel_model(16, 0.4f, 0.3f);
  rename_materials(wheel, {"mini_wheel.tga"});
  ok = ok && write_file((root / "models" / "mini_body.ms3d").string(), write_ms3d(body));
  ok = ok && write_file((root / "models" / "mini_wheel.ms3d").string(), write_ms3d(wheel));
  ok = ok && plain_tga(textures / "mini_body.tga", 200, 40, 30);
  ok = ok && plain_tga(textures / "mini_wheel.tga", 30, 30, 30);
  ok = ok && write_text(root / "vehicles" / "mini.kdx",
                        "name \"Demo Mini\"\n"
                        "model models\\mini_body.ms3d models\\mini_body.ms3d models\\mini_body.ms3d "
                        "models\\mini_body.ms3d\n"
                        "wheel_model models\\mini_wheel.ms3d models\\mini_wheel.ms3d models\\mini_wheel.ms3d "
                        "models\\mini_wheel.ms3d\n"
                        "mass 900\n"
                        "wheel_lf 1.3 0 -0.9\nwheel_lr -1.3 0 -0.9\nwheel_rf 1.3 0 0.9\nwheel_rr -1.3 0 0.9\n"
                        "camera -8 3 0\ncamera -4 2 0\ncamera 0.5 1.4 0\n"
                        "wheelaccel R\n"
                        "gear 6 14\ngear 5 24\ngear 4 34\ngear 3 44\n"
                        "rpm_min 800\nrpm_max 6500\n"
                        "steer_max 60\nsteer_back 120\nsteer_user 90\n"
                        "angle_borderline 60\n"
                        "wheel_absorb 20\n");

  // Checkpoint markers: a sign on a post beside each checkpoint.
  Ms3dModel marker = prop_model();
  rename_materials(marker, {"checkpoint_post.tga", "checkpoint_sign.tga"});
  ok = ok && write_file((root / "models" / "checkpoint.ms3d").string(), write_ms3d(marker));
  ok = ok && plain_tga(textures / "checkpoint_post.tga", 220, 220, 220);
  ok = ok && plain_tga(textures / "checkpoint_sign.tga", 240, 200, 20);

  // The course: a square of four checkpoints on the flat middle, the last
  // the finish; the player's car is put on the first by the game.
  const float course[4][2] = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
  std::string race = "/heightmap demo\n/skybox demo\n";
  for (int i = 0; i < 4; i++) {
    char line[160];
    snprintf(line, sizeof line, "/addobj kdx_raceorder %d %d %g 1 %g\n", i, i == 3 ? 1 : 0, course[i][0],
             course[i][1]);
    race += line;
    snprintf(line, sizeof line, "/addobj decor checkpoint.ms3d 0 %g 0 %g\n", course[i][0], course[i][1] - 8);
    race += line;
  }
  ok = ok && write_text(root / "races" / "demo.dat", race);

  if (!ok) {
    fprintf(stderr, "racegen: cannot write the demo race into %s\n", root.string().c_str());
    return 1;
  }
  return 0;
}
