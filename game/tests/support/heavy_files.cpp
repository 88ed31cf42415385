/*
 * Writes large but valid game files into the current tree: height images of rough or flat ground,
 * optionally under water, long sparse music, and races built from the demo race. Each terrain
 * write puts the image and its .dat side by side and returns the base name, or "" when either
 * write fails. That name, or a music name, can be passed to write_race, which copies the demo
 * course line by line and swaps only the matching lines.
 */
#include "game/tests/support/heavy_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dsound/tests/long_wave.h"
#include "tools/assetgen/image.h"

namespace fs = std::filesystem;

namespace heavy_files {

namespace {

// Creates the folders and truncates any existing file; false when the stream failed.
bool write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string write_terrain(const std::string& name, int samples, int water_slices, bool rough) {
  // Starts as flat dark grey; rough ground then overwrites every pixel with fractal noise.
  assetgen::image img(samples, samples, {0.1f, 0.1f, 0.1f, 1});
  for (int j = 0; rough && j < samples; j++)
    for (int i = 0; i < samples; i++) {
      const float v = assetgen::fractal_noise(static_cast<float>(i), static_cast<float>(j), 32, 5, 7);
      img.at(i, j) = {v, v, v, 1};
    }
  // The .dat names the image written below and fixes 400 x 400 units and height 40, whatever the
  // sample count.
  std::string dat = "name \"Heavy ground\"\ntga_map " + name + "_map\ntexture terrain.tga\nheight 40\n"
                    "size 400 400\ntexturescale 1\n";
  // Water is added only for a positive slice count, with the same count each way.
  if (water_slices > 0) {
    const std::string n = std::to_string(water_slices);
    dat += "water_name \"Wide lake\"\nwater_texture water.tga\nwater_texturescale 6\nwater_size 100 100\n"
           "water_level 0.4\nwater_slices " + n + " " + n + "\n";
  }
  fs::create_directories("heightmaps");
  // If either write fails the result is "", so callers test for an empty name.
  if (!assetgen::write_tga("heightmaps/" + name + "_map.tga", img) || !write_text("heightmaps/" + name + ".dat", dat))
    return "";
  return name;
}

}  // namespace

std::string write_rough_terrain(int samples, int water_slices) {
  return write_terrain("rough" + std::to_string(samples) + "_" + std::to_string(water_slices), samples,
                       water_slices, true);
}

// Two pixels of flat ground, so only the water grows with the argument.
std::string write_wide_water(int slices) { return write_terrain("lake" + std::to_string(slices), 2, slices, false); }

bool write_music(const std::string& name, size_t bytes) {
  const fs::path path = "music/" + name + ".wav";
  long_wave::write_sparse(path, bytes);
  // Succeeds only if the file came to exactly 44 bytes beyond the data asked for.
  return fs::file_size(path) == 44 + bytes;
}

bool write_race(const std::string& name, const std::string& heightmap, const std::string& music) {
  std::ifstream demo("races/demo.dat", std::ios::binary);
  // False when the demo race is missing from the tree.
  if (!demo) return false;
  std::ostringstream out;
  for (std::string line; std::getline(demo, line);) {
    // rfind from 0 is a prefix test, so every line starting with the command is replaced; all
    // other lines are copied unchanged with a newline ending.
    if (!heightmap.empty() && line.rfind("/heightmap ", 0) == 0) line = "/heightmap " + heightmap + " 0 -5 0";
    if (!music.empty() && line.rfind("/music ", 0) == 0) line = "/music " + music;
    out << line << "\n";
  }
  return write_text("races/" + name + ".dat", out.str());
}

}  // namespace heavy_files
