/*
 * Writes large data files for benchmarks into the game tree under the current directory: a noise
 * heightmap, a flat heightmap with a sliced water surface, a sparse wave file of a given data
 * size, and a race file copied from races/demo.dat with its heightmap or music line swapped. The
 * caller must have changed into the tree first, as every path is relative.
 */
#include "game/bench/heavy_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dsound/tests/long_wave.h"
#include "tools/assetgen/image.h"

namespace fs = std::filesystem;

namespace heavy_files {

namespace {

// The parent folders are made first; the result is the stream's state after writing, so a failed
// open or write gives false.
bool write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool write_rough_terrain(int samples) {
  assetgen::image img(samples, samples);
  for (int j = 0; j < samples; j++)
    for (int i = 0; i < samples; i++) {
      const float v = assetgen::fractal_noise(static_cast<float>(i), static_cast<float>(j), 32, 5, 7);
      // The same noise value goes into red, green and blue, giving a grey image with full alpha.
      img.at(i, j) = {v, v, v, 1};
    }
  // For 513 samples this writes heightmaps/rough513.tga and rough513.dat, whose tga_map names the
  // image without its extension.
  const std::string name = "rough" + std::to_string(samples);
  fs::create_directories("heightmaps");
  return assetgen::write_tga("heightmaps/" + name + ".tga", img) &&
         write_text("heightmaps/" + name + ".dat", "name \"Rough ground\"\ntga_map " + name +
                                                       "\ntexture terrain.tga\nheight 40\nsize 400 400\n"
                                                       "texturescale 1\n");
}

bool write_wide_water(int slices) {
  // A uniform 2 x 2 image makes the ground flat; for 1024 slices the .dat ends in water_slices
  // 1024 1024 and names lake1024_map as its image.
  assetgen::image img(2, 2, {0.1f, 0.1f, 0.1f, 1});
  const std::string name = "lake" + std::to_string(slices), n = std::to_string(slices);
  fs::create_directories("heightmaps");
  return assetgen::write_tga("heightmaps/" + name + "_map.tga", img) &&
         write_text("heightmaps/" + name + ".dat",
                    "name \"Flat ground\"\ntga_map " + name + "_map\ntexture terrain.tga\nheight 40\n"
                    "size 400 400\ntexturescale 1\nwater_name \"Wide lake\"\nwater_texture water.tga\n"
                    "water_texturescale 6\nwater_size 100 100\nwater_level 0.4\nwater_slices " + n + " " + n + "\n");
}

bool write_music(const std::string& name, size_t bytes) {
  const fs::path path = "music/" + name + ".wav";
  long_wave::write_sparse(path, bytes);
  // The file must be exactly 44 bytes longer than the data asked for, e.g. 188743724 bytes for 180
  // MiB.
  return fs::file_size(path) == 44 + bytes;
}

bool write_race(const std::string& name, const std::string& heightmap, const std::string& music) {
  std::ifstream demo("races/demo.dat", std::ios::binary);
  if (!demo) return false;
  std::ostringstream out;
  for (std::string line; std::getline(demo, line);) {
    // Only lines starting with the prefix are replaced, each such line; an empty argument keeps
    // the demo's own line.
    if (!heightmap.empty() && line.rfind("/heightmap ", 0) == 0) line = "/heightmap " + heightmap + " 0 -5 0";
    if (!music.empty() && line.rfind("/music ", 0) == 0) line = "/music " + music;
    out << line << "\n";
  }
  return write_text("races/" + name + ".dat", out.str());
}

}  // namespace heavy_files
