#pragma once
// The ground of the demo races: rolling hills with a ridge to the north,
// mountains round the edge, a lake in the middle, and the road of the course
// laid into it with gentle climbs and descents. Heights are in world units;
// the terrain object lies at (0, base, 0) over [-size/2, size/2) in x and z.
#include <vector>

#include "tools/assetgen/image.h"
#include "tools/racegen/course.h"

namespace racegen {

struct land_shape {
  float size = 400;     // the square's side
  float base = -5;      // the lowest height the height image can hold (0 falls on a whole value)
  float scale = 40;     // height of a red value of 256 (the description's "height")
  int samples = 128;    // height image side
  float lake_radius = 36;
  float water_level = 0.4f;
  float water_size = 100;  // the water surface: a square about the origin
  // A checkpoint counts within 5 units of its point, 0.5 above the road. At
  // this half width a car anywhere on the road, so anywhere through a gate
  // (which spans the road), comes that near in some step even at top speed
  // (44 units a second) over the longest step a frame makes (0.1 s): 4
  // across, up to 0.8 up or down where the terrain's triangles leave the
  // road, and half a step along make 4^2 + 0.8^2 + 2.2^2 = 21.5 < 25.
  float road_half_width = 4;
};

class land {
 public:
  land(const course& road, const land_shape& shape);

  const land_shape& shape() const { return shape_; }
  const course& road() const { return road_; }

  // The hills before the road is laid into them.
  float hills(float x, float z) const;
  // The road's height at a point of the course.
  float road_height(float s) const;
  // The finished ground, as the game's terrain will give it between samples.
  float ground(float x, float z) const;
  // The exact ground at a place (used for the samples themselves).
  float ground_exact(float x, float z) const;
  // The slope there, rise per unit across.
  float slope(float x, float z) const;

  // The height image: red = (height - base) / scale * 256, row j at
  // z = j * cell - size / 2 as the terrain reads it.
  assetgen::image height_image() const;

 private:
  const course& road_;
  land_shape shape_;
  std::vector<float> profile_;  // road height per course point
  std::vector<float> samples_;  // the stored heights, as the game reads them back
};

}  // namespace racegen
