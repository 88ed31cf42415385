#pragma once
// The pictures of the demo races, all painted here: the terrain's one big
// texture with the road, the water, the sky, the car and the props. Model
// textures are drawn top row first (as they are seen); the terrain's rows
// follow its height image.
#include "tools/assetgen/image.h"
#include "tools/racegen/land.h"

namespace racegen {

// The whole terrain once: grass, rock on steep slopes, sand round the lake,
// the road with its markings and kerbs, the start line at `start_s`, and the
// light of the sun on the slopes.
assetgen::image paint_terrain(const land& ground, int size, float start_s);
// Tiling grass.
assetgen::image paint_grass(int size);
// Tiling water with ripples.
assetgen::image paint_water(int size);
// The sky seen from below, the zenith in the middle and the horizon round the
// edge, with clouds; the alpha channel holds the clouds alone (tiling), for
// the sky program to drift.
assetgen::image paint_sky(int size);

assetgen::image paint_car_body();
assetgen::image paint_car_wheel();
assetgen::image paint_cone();
assetgen::image paint_tree();
assetgen::image paint_barrier();
assetgen::image paint_gate(bool finish);
assetgen::image paint_rock();
assetgen::image paint_tent();

}  // namespace racegen
