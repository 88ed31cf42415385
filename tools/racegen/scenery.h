#pragma once
// What stands on the demo land, as the race file's lines place it: the
// checkpoints with their gates, cones along the tight bends (track marks the
// car can knock over), concrete barriers on the outside of the bends and by
// the lake (static objects the car runs into), trees (decor), and rocks and
// tents (plain props the terrain puts on the ground).
#include <string>
#include <vector>

#include "tools/racegen/land.h"

namespace racegen {

struct race_plan {
  std::vector<float> checkpoints;  // places along the course, in driving order
  bool lap = false;                // the last checkpoint is the first one again
};

// The whole race file: terrain, sky, music, then the objects.
std::string race_file(const land& ground, const race_plan& plan);

// The heading of a model that faces +z, turned to the course's direction at
// `s`, in the game's degrees.
float heading_along(const course& road, float s);

}  // namespace racegen
