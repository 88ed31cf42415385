// The race car on a terrain gathers from the cells under it alone: it finds
// exactly the triangles the walk over the whole terrain finds, in the same
// order, so it drives exactly as it did with the whole walk.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "core/racing/obj_kdx_car.h"
#include "core/racing/obj_kdx_raceorder.h"
#include "core/world/obj_heightmap.h"
#include "core/world/scenery_factories.h"
#include "racing_support.h"

namespace {

using namespace racing_test;

struct lcg {
  uint32_t state;
  float unit() {  // 0 to 1
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float range(float a, float b) { return a + (b - a) * unit(); }
};

class Terrain : public World {
 protected:
  // "heightmaps\ground.dat": w x h samples of red(col, row) x 40 / 256,
  // size_x by size_z, at the position given.
  template <class F>
  obj_heightmap* terrain(int w, int h, float size_x, float size_z, F red, Vector3 at = {}) {
    std::filesystem::create_directories("heightmaps");
    object_test::write_tga("heightmaps/ground_map.tga", w, h, red);
    put("heightmaps/ground.dat", "name Ground\ntga_map ground_map\ntexture grass.tga\nheight 40\nsize " +
                                     std::to_string(size_x) + " " + std::to_string(size_z) + "\n");
    terrain_.reset(new_heightmap("ground", at));
    return static_cast<obj_heightmap*>(terrain_.get());
  }
  std::unique_ptr<obj_kdx_car> car(Vector3 at) {
    return std::unique_ptr<obj_kdx_car>(new obj_kdx_car("test", nullptr, 0, at.x, at.y, at.z));
  }
  std::unique_ptr<obj_world> terrain_;
};

bool same(const std::vector<contact_triangle>& a, const std::vector<contact_triangle>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

bool same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(Terrain, TheCellsUnderTheCarGiveWhatTheWholeWalkGives) {
  struct Case {
    int w, h;
    float size_x, size_z;
    Vector3 at;
  } cases[] = {
      {65, 65, 130, 130, {}},                 // square cells of 2
      {40, 23, 60, 80, {10, -3, 20}},         // cells of 1.5 by 3.5, away from the origin
      {9, 9, 2000, 2000, {}},                 // cells far larger than the car
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    lcg rnd{static_cast<uint32_t>(c.w)};
    obj_heightmap* h = terrain(c.w, c.h, c.size_x, c.size_z, [&](int, int) { return static_cast<int>(rnd.range(0, 255)); }, c.at);
    auto test_car = car(Vector3());
    int found = 0;
    for (int i = 0; i < 400; i++) {
      // Over the terrain, around its edges and beyond; still, rolling or flung.
      test_car->position = c.at + Vector3(rnd.range(-0.6f, 0.6f) * c.size_x, rnd.range(-5, 45),
                                          rnd.range(-0.6f, 0.6f) * c.size_z);
      const float fling = i % 10 == 0 ? 40.0f : 2.0f;
      test_car->displacement = Vector3(rnd.range(-fling, fling), rnd.range(-fling, fling), rnd.range(-fling, fling));
      test_car->body.drop = Vector3(0, -rnd.range(0, 3), 0);
      if (i == 7) test_car->position.x = std::numeric_limits<float>::quiet_NaN();
      if (i == 8) test_car->displacement = Vector3(1e30f, 0, 0);

      test_car->gathered.clear();
      test_car->kdx_car_gather_terrain(*h);
      const std::vector<contact_triangle> near = test_car->gathered;
      test_car->gathered.clear();
      test_car->kdx_car_gather_heightmap(h->triangles.data(), h->triangles.size(), h->position,
                                         h->getFloat(ATTR_YAW));
      ASSERT_TRUE(same(near, test_car->gathered)) << "case " << i;
      found += !near.empty();
    }
    EXPECT_GT(found, 50);  // many cases touch the ground
  }
}

// The largest terrain; the sanitizer build, some twenty times slower at
// building its collision model and walking it, takes a quarter of the side.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSide = 129;
#else
constexpr int kSide = kHeightmapMaxSide;
#endif

// Two cars driven alike on a terrain of 513 x 513 samples, one through the
// collide slot (the cells under it), one through the walk over all 526 338
// triangles: the same position and heading to the last bit, every step.
TEST_F(Terrain, ACarOnTheLargestTerrainDrivesAsOnTheWholeWalk) {
  obj_heightmap* h = terrain(kSide, kSide, 2.0f * kSide, 2.0f * kSide, [](int col, int row) {
    return static_cast<int>(40 + 30 * std::sin(col / 9.0) * std::cos(row / 13.0));
  });
  const Vector3 start(0, h->heightmap_height(0, 0) + 1, 0);
  auto local = car(start), whole = car(start);
  for (obj_kdx_car* c : {local.get(), whole.get()}) c->command(CMD_START);
  for (int step = 0; step < 500; step++) {
    for (obj_kdx_car* c : {local.get(), whole.get()}) {
      c->move(1.0f);
      c->turn(step % 150 < 75 ? 1.0f : -1.0f);
      if (step % 100 == 99) c->command(CMD_GEAR_UP);
    }
    local->collide(h);
    whole->kdx_car_gather_heightmap(h->triangles.data(), h->triangles.size(), h->position, h->getFloat(ATTR_YAW));
    whole->kdx_car_filter_contacts();
    ASSERT_TRUE(same(local->touching, whole->touching)) << "step " << step;
    clock_.now += 16;
    local->update();
    whole->update();
    ASSERT_TRUE(same(local->position, whole->position)) << "step " << step;
    ASSERT_EQ(local->yaw, whole->yaw) << "step " << step;
  }
  EXPECT_GT((local->position - start).length(), 20.0f);  // it drove over the hills
}

// carreturn puts the car on the straight line between its checkpoints, 0.65
// above it (before halfway, on the checkpoint behind it); where the land
// rises above that the car stands on the land, and it drives on over the
// land, not under it.
TEST_F(Terrain, CarreturnNeverPutsTheCarUnderTheLand) {
  // Flat land with a ridge across it, four units high at z = 10; the
  // checkpoints stand on the flat land at either side.
  obj_heightmap* h = terrain(65, 65, 128, 128, [](int, int row) {
    return static_cast<int>(std::fmax(0.0, 26.0 * (1.0 - std::fabs(row - 37) / 8.0)));
  });
  obj_kdx_raceorder from(1, 0, 0, 0.5f, -40), to(2, 0, 0, 0.5f, 40);
  auto test_car = car(Vector3(0, 1, -40));
  test_car->prev_checkpoint = &from;
  test_car->set_next_checkpoint(&to);
  test_car->collide(h);  // the car has met the land

  for (float z : {-20.0f, 2.0f, 6.0f, 8.0f, 10.0f, 13.0f, 19.0f, 30.0f}) {
    SCOPED_TRACE(z);
    test_car->position = Vector3(3, 0, z);
    ASSERT_TRUE(test_car->kdx_car_return());
    const Vector3 p = test_car->position;
    const float line = z < 0 ? 0.5f : 0.5f + 0.65f, land = h->ground_height(p.x, p.z);
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, std::fmax(line, land), 1e-4);
  }

  // Put back on the ridge's top, the car drives down its far side on the land.
  test_car->position = Vector3(0, 0, 10);
  test_car->command(CMD_CARRETURN);
  test_car->command(CMD_START);
  for (int step = 0; step < 300; step++) {
    test_car->move(1.0f);
    test_car->collide(h);
    clock_.now += 16;
    test_car->update();
    const Vector3 p = test_car->position;
    ASSERT_GT(p.y, h->ground_height(p.x, p.z) - 0.1f) << "step " << step << " at z " << p.z;
  }
  EXPECT_GT(test_car->position.z, 18.0f);  // down the ridge's far side
}

}  // namespace
