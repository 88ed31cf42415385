#pragma once
// Files each within its own limit but large, for the memory figures and the
// race budget: rough ground at the largest height image, water of the most
// slices, long music. Written into the current game tree.
#include <cstddef>
#include <string>

namespace heavy_files {

// "heightmaps\rough<samples>_<slices>": a height image of samples x samples
// pixels of rough ground (fractal noise) over 400 x 400 units, under water of
// slices x slices grid points (none for 0). Gives the name.
std::string write_rough_terrain(int samples, int water_slices = 0);

// The same over 2 x 2 pixels of flat ground: the water's alone.
std::string write_wide_water(int slices);

// "music\<name>.wav": `bytes` of CD-quality silence, sparse on disk.
bool write_music(const std::string& name, size_t bytes);

// "races\<name>.dat": the demo race's course with its heightmap, music or
// both replaced (an empty name keeps the demo's).
bool write_race(const std::string& name, const std::string& heightmap, const std::string& music);

}  // namespace heavy_files
