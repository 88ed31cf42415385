/*
 * Paints every texture of the demo races procedurally, each function filling a fresh image pixel
 * by pixel from noise, soft distance bands and fixed colours, with no state shared between calls.
 * paint_terrain samples the land's exact ground at each texel centre into a grid, takes central
 * differences of it for rock, lighting and slope, and overlays road markings found from the
 * course's nearest point to each texel. The model textures paint regions of atlases defined in
 * modelgen through the pixels helper, so their layout has to match the models' texture
 * coordinates. smoothstep and band give the soft edges everything is blended with.
 */
#include "tools/racegen/paint.h"

#include <algorithm>
#include <cmath>

#include "tools/modelgen/demo_models.h"

namespace racegen {

using assetgen::fractal_noise;
using assetgen::image;
using assetgen::mix;
using assetgen::rgba;
using assetgen::shade;
using assetgen::value_noise;

namespace {

// The edges may be given in falling order (e0 > e1), which turns the ramp into a fall from 1 to 0;
// the terrain's lake and shore tests rely on this.
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// How much of a band [a, b] of distance covers a point, with edges `soft`
// wide (about a texel) so thin lines do not flicker.
float band(float d, float a, float b, float soft) {
  // Rises across [a - soft, a + soft] and falls across [b - soft, b + soft]; with a = 4, b = 6.2,
  // soft = 0.1 it is 0.5 at d = 4, 1 at d = 5 and 0 past 6.3.
  return smoothstep(a - soft, a + soft, d) * (1 - smoothstep(b - soft, b + soft, d));
}

// The pixels of a region of a w x h picture.
struct pixels {
  int x0, y0, x1, y1;
  // Bounds come from truncating the region's fractions, half open at x1 and y1; a region from s =
  // 0.25 in a 256 wide picture starts at x0 = 64.
  pixels(const modelgen::region& r, int w, int h)
      : x0(static_cast<int>(r.s0 * w)), y0(static_cast<int>(r.t0 * h)), x1(static_cast<int>(r.s1 * w)),
        y1(static_cast<int>(r.t1 * h)) {}
  // Visits every pixel with its place (u, v) in 0..1 of the region.
  template <typename F>
  void each(F f) const {
    // u and v are taken at pixel centres, so in a 64 pixel wide region the first column has u =
    // 0.5 / 64 and no pixel reaches exactly 0 or 1.
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++)
        f(x, y, (static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0),
          (static_cast<float>(y - y0) + 0.5f) / static_cast<float>(y1 - y0));
  }
};

const modelgen::region kWhole{0, 0, 1, 1};
const rgba kPaint{0.80f, 0.10f, 0.08f};
const rgba kWhite{0.95f, 0.95f, 0.93f};
const rgba kBlack{0.05f, 0.05f, 0.06f};

}  // namespace

image paint_terrain(const land& ground, int size, float start_s) {
  const land_shape& shape = ground.shape();
  // World units per texel: 400 / 1024, about 0.39, at the default shape and the size the generator
  // asks for.
  const float texel = shape.size / static_cast<float>(size);
  // Pixel index to the world coordinate of its centre; p = 0 gives about -199.8.
  auto place = [&](int p) { return (static_cast<float>(p) + 0.5f) * texel - shape.size / 2; };
  // Heights are sampled once up front because every pixel reads five of them for its gradient.
  std::vector<float> heights(static_cast<size_t>(size) * size);
  for (int q = 0; q < size; q++)
    for (int p = 0; p < size; p++) heights[static_cast<size_t>(q) * size + p] = ground.ground_exact(place(p), place(q));
  auto height = [&](int p, int q) {
    // Clamping repeats the border sample, so lookups one past the edge stay inside the grid.
    p = std::clamp(p, 0, size - 1);
    q = std::clamp(q, 0, size - 1);
    return heights[static_cast<size_t>(q) * size + p];
  };
  const float sun[3] = {-0.45f, 0.75f, -0.48f};
  const rgba grass_a{0.30f, 0.52f, 0.20f}, grass_b{0.46f, 0.60f, 0.24f}, dry{0.62f, 0.60f, 0.36f};
  const rgba rock{0.48f, 0.45f, 0.42f}, sand{0.80f, 0.74f, 0.55f}, mud{0.42f, 0.40f, 0.30f};
  const rgba asphalt{0.30f, 0.30f, 0.32f}, gravel{0.58f, 0.54f, 0.46f}, kerb_red{0.78f, 0.12f, 0.10f};
  image img(size, size);
  const course& road = ground.road();
  for (int q = 0; q < size; q++)
    for (int p = 0; p < size; p++) {
      const float x = place(p), z = place(q), h = height(p, q);
      // Central differences give the gradient in rise per world unit, the same unit slope is
      // compared against below.
      const float gx = (height(p + 1, q) - height(p - 1, q)) / (2 * texel);
      const float gz = (height(p, q + 1) - height(p, q - 1)) / (2 * texel);
      const float slope = std::sqrt(gx * gx + gz * gz);
      // Noise is sampled at coordinates shifted to run from 0 to size rather than about the
      // origin.
      const float px = x + shape.size / 2, pz = z + shape.size / 2;

      // The land: two greens and dry patches, rock on the steep, sand and
      // mud by the water.
      rgba c = mix(grass_a, grass_b, fractal_noise(px, pz, 60, 4, 3));
      c = mix(c, dry, 0.5f * smoothstep(0.6f, 0.8f, fractal_noise(px, pz, 40, 3, 9)));
      c = shade(c, 0.85f + 0.3f * value_noise(px, pz, 1.6f, 4));
      c = mix(c, shade(rock, 0.8f + 0.4f * fractal_noise(px, pz, 6, 3, 11)), smoothstep(0.45f, 0.8f, slope));
      // 1 within 1.3 lake radii of the origin and 0 beyond 1.7; with a radius of 36 that is full
      // inside 46.8 units and gone past 61.2.
      const float by_lake = smoothstep(1.7f, 1.3f, std::sqrt(x * x + z * z) / shape.lake_radius);
      // Sand is full below water_level + 0.9 and gone above water_level + 1.6, so 1.3 and 2.0 at
      // the default level of 0.4.
      c = mix(c, sand, by_lake * smoothstep(shape.water_level + 1.6f, shape.water_level + 0.9f, h));
      // Mud takes over only below the water level, fully from one unit under it.
      c = mix(c, mud, by_lake * smoothstep(shape.water_level, shape.water_level - 1.0f, h));

      // The road: asphalt with white edge lines and a dashed middle line,
      // gravel shoulders, red and white kerbs inside the tighter bends.
      const course::nearest n = road.nearest_to(x, z);
      const float hw = shape.road_half_width, soft = texel * 0.6f;
      // Only texels within eight units of the centre line at the default half width are touched,
      // which holds the whole gravel band out to hw + 2.2.
      if (n.distance < hw + 4) {
        const course_point cp = road.at(n.s);
        // 1 on the asphalt, falling to 0 across the road edge over plus or minus soft.
        const float tar = 1 - smoothstep(hw - soft, hw + soft, n.distance);
        c = mix(c, gravel, band(n.distance, hw, hw + 2.2f, soft) * 0.8f);
        rgba t = shade(asphalt, 0.9f + 0.2f * value_noise(px, pz, 0.8f, 17));
        t = mix(t, kWhite, band(n.distance, hw - 0.7f, hw - 0.3f, soft));
        // The dashed centre line runs 4.5 units painted and 4.5 clear along s, 0.12 units to each
        // side.
        if (std::fmod(n.s, 9.0f) < 4.5f) t = mix(t, kWhite, 1 - smoothstep(0.12f - soft, 0.12f + soft, n.distance));
        float from_start = std::fabs(n.s - start_s);
        // Taking the shorter way round the lap lets a start near s = 0 also match points just
        // before the course's end.
        from_start = std::min(from_start, road.length() - from_start);
        if (from_start < 1.2f) {
          // Checkers 0.8 units square, counted across from the left edge and along from 1.2 before
          // the start, give an 8 wide by 2.4 long chequered line; they replace the asphalt
          // outright and are then cut to the road by tar.
          const int check = static_cast<int>(std::floor((n.side + hw) / 0.8f)) +
                            static_cast<int>(std::floor((n.s - start_s + 1.2f) / 0.8f));
          t = check % 2 ? kBlack : kWhite;
        }
        c = mix(c, t, tar);
        // The inside of a bend is the side whose sign matches the turn.
        const bool inside = (cp.turn > 0) == (n.side > 0);
        if (std::fabs(cp.turn) > 1.0f / 55.0f && inside) {
          // Kerb blocks alternate red and white every 1.2 units along s.
          const rgba kerb = std::fmod(n.s, 2.4f) < 1.2f ? kerb_red : kWhite;
          c = mix(c, kerb, band(n.distance, hw, hw + 1.1f, soft));
        }
      }

      // The sun on the slopes.
      const float nx = -gx, ny = 1, nz = -gz, nl = std::sqrt(nx * nx + ny * ny + nz * nz);
      // Dot product of the unit surface normal with the sun, clamped at zero so faces turned away
      // keep only the 0.45 base; flat ground gives about 0.75 and a shade factor near 0.94.
      const float light = std::max(0.0f, (nx * sun[0] + ny * sun[1] + nz * sun[2]) / nl / 0.9986f);
      img.at(p, q) = shade(c, 0.45f + 0.65f * light);
    }
  return img;
}

image paint_grass(int size) {
  image img(size, size);
  const float s = static_cast<float>(size);
  pixels(kWhole, size, size).each([&](int x, int y, float u, float v) {
    // The same two greens as the terrain's grass, so tiles laid on it match.
    const float patch = fractal_noise(u * s, v * s, s / 4, 3, 81, 4);
    const float blade = value_noise(u * s, v * s, 2, 83, size / 2);
    img.at(x, y) = shade(mix(rgba{0.30f, 0.52f, 0.20f}, rgba{0.46f, 0.60f, 0.24f}, patch), 0.85f + 0.3f * blade);
  });
  return img;
}

image paint_water(int size) {
  image img(size, size);
  const float s = static_cast<float>(size);
  pixels(kWhole, size, size).each([&](int x, int y, float u, float v) {
    const float ripple = fractal_noise(u * s, v * s, s / 4, 3, 31, 4);
    const float glint = smoothstep(0.62f, 0.75f, fractal_noise(u * s, v * s, s / 8, 2, 37, 8));
    const rgba c = mix(rgba{0.10f, 0.26f, 0.42f}, rgba{0.18f, 0.40f, 0.55f}, ripple);
    img.at(x, y) = mix(c, rgba{0.75f, 0.85f, 0.92f}, glint * 0.6f);
  });
  return img;
}

image paint_sky(int size) {
  image img(size, size);
  const float s = static_cast<float>(size);
  const rgba zenith{0.20f, 0.40f, 0.80f}, horizon{0.72f, 0.83f, 0.95f};
  pixels(kWhole, size, size).each([&](int x, int y, float u, float v) {
    // dx and dy run from -1 to 1 about the centre; clamping r at 1 makes the corners horizon
    // colour.
    const float dx = u * 2 - 1, dy = v * 2 - 1;
    const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
    // The power 2.2 keeps the deep blue over most of the dome and brightens it late toward the
    // edge.
    const rgba sky = mix(zenith, horizon, std::pow(r, 2.2f));
    const float cloud = smoothstep(0.48f, 0.72f, fractal_noise(u * s, v * s, s / 4, 5, 41, 4));
    const float lit = 0.82f + 0.18f * fractal_noise(u * s + 7, v * s + 5, s / 16, 2, 43, 16);
    // Clouds fade out between r = 0.93 and 1 in the colour, while the alpha on the next line keeps
    // them everywhere.
    rgba out = mix(sky, shade(rgba{1, 1, 1}, lit), cloud * 0.85f * (1 - smoothstep(0.93f, 1.0f, r)));
    out.a = cloud;
    img.at(x, y) = out;
  });
  return img;
}

image paint_car_body() {
  namespace atlas = modelgen::car_atlas;
  const int w = 256, h = 256;
  // The whole sheet starts in body paint, and each atlas region below overwrites its own pixels.
  image img(w, h, kPaint);
  pixels(atlas::top, w, h).each([&](int x, int y, float u, float v) {
    const bool stripe = (u > 0.36f && u < 0.45f) || (u > 0.55f && u < 0.64f);
    img.at(x, y) = stripe ? kWhite : shade(kPaint, 0.95f + 0.1f * v);
  });
  pixels(atlas::side, w, h).each([&](int x, int y, float u, float v) {
    rgba c = shade(kPaint, 1.05f - 0.25f * v);
    if (std::fabs(u - 0.42f) < 0.004f || std::fabs(u - 0.66f) < 0.004f) c = shade(kPaint, 0.5f);  // door seams
    // A white roundel on the doors, on the band of the flank between the
    // body's rounded edges (0.37 to 0.78 high).
    const float dx = (u - 0.54f) * 9.4f, dy = (v - 0.59f) * 3.3f;
    // An ellipse about 0.048 wide and 0.136 tall in region units.
    if (dx * dx + dy * dy < 0.2f) c = kWhite;
    if (v > 0.84f) c = kBlack;  // the sill
    img.at(x, y) = c;
  });
  pixels(atlas::window, w, h).each([&](int x, int y, float u, float v) {
    const bool frame = u < 0.05f || u > 0.95f || v < 0.10f || v > 0.9f || std::fabs(u - 0.52f) < 0.03f;
    img.at(x, y) = frame ? shade(kPaint, 0.8f) : mix(rgba{0.15f, 0.20f, 0.28f}, rgba{0.45f, 0.55f, 0.65f}, 1 - v);
  });
  pixels(atlas::glass, w, h).each([&](int x, int y, float u, float v) {
    const bool frame = u < 0.04f || u > 0.96f || v < 0.06f || v > 0.94f;
    const float glint = band(u + v * 0.6f, 0.55f, 0.68f, 0.02f);
    img.at(x, y) = frame ? kBlack : mix(mix(rgba{0.12f, 0.16f, 0.22f}, rgba{0.35f, 0.45f, 0.55f}, v), kWhite, glint * 0.4f);
  });
  // The front and the rear as the car's end caps see them: x across, the
  // height 0 to 1.4 down the region (the caps sit between 0.25 and 0.85 high).
  pixels(atlas::front, w, h).each([&](int x, int y, float u, float v) {
    rgba c = kPaint;
    // Grille of horizontal bars alternating every 1/60 of the region's height.
    if (u > 0.33f && u < 0.67f && v > 0.52f && v < 0.72f) c = std::fmod(v * 60, 2) < 1 ? kBlack : rgba{0.25f, 0.25f, 0.27f};
    // Two headlamps: a pale lamp inside d < 0.012 and a grey ring out to 0.02.
    for (float cx : {0.18f, 0.82f}) {
      const float dx = (u - cx) * 2.2f, dy = (v - 0.58f) * 1.4f;
      const float d = dx * dx + dy * dy;
      if (d < 0.012f) c = rgba{1.0f, 0.97f, 0.80f};
      else if (d < 0.02f) c = rgba{0.7f, 0.7f, 0.72f};
    }
    if (v > 0.73f) c = kBlack;  // the bumper's lip
    img.at(x, y) = c;
  });
  pixels(atlas::rear, w, h).each([&](int x, int y, float u, float v) {
    rgba c = kPaint;
    // Tail lamps sit in the outer bands, clear of both the middle and the very edges.
    if ((u < 0.24f || u > 0.76f) && u > 0.06f && u < 0.94f && v > 0.50f && v < 0.60f) c = rgba{0.95f, 0.08f, 0.06f};
    if (u > 0.36f && u < 0.64f && v > 0.56f && v < 0.66f) c = kWhite;  // number plate
    if (v > 0.68f) c = kBlack;
    img.at(x, y) = c;
  });
  // Fills black from the top left corner of the dark region onward.
  img.fill_rect(static_cast<int>(atlas::dark.s0 * w), static_cast<int>(atlas::dark.t0 * h), w, h, kBlack);
  return img;
}

image paint_car_wheel() {
  namespace atlas = modelgen::wheel_atlas;
  const int w = 128, h = 64;
  image img(w, h, kBlack);
  pixels(atlas::rim, w, h).each([&](int x, int y, float u, float v) {
    const float dx = u * 2 - 1, dy = v * 2 - 1, r = std::sqrt(dx * dx + dy * dy);
    // Five spokes: pixels where cos(5a) < 0.2 fall between them and are painted dark.
    const float a = std::atan2(dy, dx);
    rgba c{0.08f, 0.08f, 0.09f};                               // tyre
    if (r < 0.70f) c = rgba{0.78f, 0.79f, 0.82f};              // rim
    if (r < 0.62f && r > 0.22f && std::cos(5 * a) < 0.2f) c = rgba{0.12f, 0.12f, 0.14f};  // between spokes
    if (r < 0.16f) c = rgba{0.45f, 0.46f, 0.50f};              // hub
    img.at(x, y) = c;
  });
  pixels(atlas::tread, w, h).each([&](int x, int y, float u, float v) {
    // Grooves repeat every 1/16 of the height and bend with the distance from the centre, giving a
    // chevron.
    const float groove = std::fmod(v * 16 + std::fabs(u - 0.5f) * 1.2f, 1.0f);
    img.at(x, y) = groove < 0.25f ? rgba{0.20f, 0.20f, 0.21f} : rgba{0.07f, 0.07f, 0.08f};
  });
  return img;
}

image paint_cone() {
  image img(64, 64);
  pixels(modelgen::prop_atlas::first, 64, 64).each([&](int x, int y, float, float v) {
    // One white band across the orange, between 0.35 and 0.6 down.
    img.at(x, y) = (v > 0.35f && v < 0.6f) ? kWhite : rgba{1.0f, 0.45f, 0.05f};
  });
  pixels(modelgen::prop_atlas::second, 64, 64).each([&](int x, int y, float, float) { img.at(x, y) = kBlack; });
  return img;
}

image paint_tree() {
  image img(128, 128);
  pixels(modelgen::prop_atlas::first, 128, 128).each([&](int x, int y, float, float) {
    const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 16, 3, 51);
    img.at(x, y) = mix(rgba{0.10f, 0.28f, 0.10f}, rgba{0.26f, 0.48f, 0.16f}, n);
  });
  pixels(modelgen::prop_atlas::second, 128, 128).each([&](int x, int y, float, float) {
    // Scaling y by 0.15 stretches the noise down the region into a grain.
    const float n = value_noise(static_cast<float>(x), static_cast<float>(y) * 0.15f, 2, 53);
    img.at(x, y) = mix(rgba{0.25f, 0.16f, 0.09f}, rgba{0.42f, 0.30f, 0.18f}, n);
  });
  return img;
}

image paint_barrier() {
  image img(128, 64);
  pixels(modelgen::prop_atlas::first, 128, 64).each([&](int x, int y, float u, float v) {
    const float n = value_noise(static_cast<float>(x), static_cast<float>(y), 3, 61);
    rgba c = shade(rgba{0.70f, 0.70f, 0.68f}, 0.9f + 0.15f * n);
    // The top 45 percent carries four red and white stripe pairs across.
    if (v < 0.45f) c = std::fmod(u * 4, 1.0f) < 0.5f ? rgba{0.85f, 0.12f, 0.10f} : kWhite;
    img.at(x, y) = c;
  });
  pixels(modelgen::prop_atlas::second, 128, 64).each([&](int x, int y, float, float) {
    const float n = value_noise(static_cast<float>(x), static_cast<float>(y), 3, 67);
    img.at(x, y) = shade(rgba{0.66f, 0.66f, 0.64f}, 0.9f + 0.15f * n);
  });
  return img;
}

image paint_gate(bool finish) {
  image img(256, 128);
  pixels(modelgen::prop_atlas::first, 256, 128).each([&](int x, int y, float u, float v) {
    rgba c;
    if (finish) {
      // Chequered flag of 24 columns by 4 rows.
      c = (static_cast<int>(u * 24) + static_cast<int>(v * 4)) % 2 ? kBlack : kWhite;
    } else {
      // Yellow and black stripes, 12 across, slanted by the v term.
      c = std::fmod(u * 12 + v * 1.5f, 1.0f) < 0.5f ? rgba{1.0f, 0.80f, 0.10f} : rgba{0.10f, 0.10f, 0.12f};
      if (v > 0.3f && v < 0.7f && u > 0.35f && u < 0.65f) c = rgba{0.10f, 0.30f, 0.75f};
    }
    // Both kinds of banner get a white border top and bottom.
    if (v < 0.06f || v > 0.94f) c = kWhite;
    img.at(x, y) = c;
  });
  pixels(modelgen::prop_atlas::second, 256, 128).each([&](int x, int y, float, float v) {
    // Six red and white bands down the posts.
    img.at(x, y) = std::fmod(v * 6, 1.0f) < 0.5f ? rgba{0.85f, 0.12f, 0.10f} : kWhite;
  });
  return img;
}

image paint_rock() {
  image img(64, 64);
  pixels(kWhole, 64, 64).each([&](int x, int y, float u, float v) {
    img.at(x, y) = mix(rgba{0.36f, 0.34f, 0.32f}, rgba{0.62f, 0.60f, 0.56f}, fractal_noise(u * 64, v * 64, 16, 4, 71));
  });
  return img;
}

image paint_tent() {
  image img(64, 64);
  pixels(modelgen::prop_atlas::first, 64, 64).each([&](int x, int y, float u, float) {
    img.at(x, y) = std::fmod(u * 6, 1.0f) < 0.5f ? rgba{0.85f, 0.15f, 0.12f} : kWhite;
  });
  pixels(modelgen::prop_atlas::second, 64, 64).each([&](int x, int y, float u, float v) {
    // A blue band along the bottom fifth, above it stripes in step with the roof's.
    img.at(x, y) = v > 0.8f ? rgba{0.15f, 0.25f, 0.6f} : (std::fmod(u * 6, 1.0f) < 0.5f ? kWhite : rgba{0.9f, 0.9f, 0.95f});
  });
  return img;
}

}  // namespace racegen
