#pragma once
// The Cg programs of the demo tree: the material loader's default pair,
// which lights models by a fixed sun, and the pairs of the two materials
// that animate: the sky dome (its colours and drifting clouds) and the water
// (its waves). The back-ends without shaders draw the textures alone.
#include <filesystem>

namespace racegen {

bool write_shaders(const std::filesystem::path& root);

}  // namespace racegen
