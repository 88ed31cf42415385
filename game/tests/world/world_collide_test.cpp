// The collision pass leaves out only calls that would do nothing: on worlds
// of objects that say what they reach, it acts exactly as the pass that makes
// every call, in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/world/obj_world.h"
#include "game/world/world_list.h"

namespace {

using act = std::pair<const obj_world*, const obj_world*>;

// Acts on another object (and notes it) exactly when its reach says it may.
struct reaching : obj_world {
  reaching(int type_, Vector3 at, float radius_, collide_reach reach_, std::vector<act>* acts_)
      : obj_world(at), type(type_), radius(radius_), r(reach_), acts(acts_) {}
  int getType() override { return type; }
  float getFloat(int id) override { return id == ATTR_RADIUS ? radius : 0.0f; }
  collide_reach reach() override { return r; }
  void collide(obj_world* other) override {
    const uint64_t bit = obj_type_bit(other->getType());
    const bool near = (r.nearby & bit) && !(r.distance + other->getFloat(ATTR_RADIUS) < (position - other->position).length());
    if ((r.anywhere & bit) || near) acts->push_back({this, other});
  }
  int type;
  float radius;
  collide_reach r;
  std::vector<act>* acts;
};

struct lcg {
  uint32_t state;
  uint32_t next() { return state = state * 1664525u + 1013904223u; }
  float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
  float range(float a, float b) { return a + (b - a) * unit(); }
};

// A world of n objects: a few types, positions clustered, spread, far away
// or not numbers, reaches of every kind; a wide world has reaches and radii
// up to 60, each covering hundreds of the pass's cells.
std::vector<std::unique_ptr<reaching>> make_world(uint32_t seed, int n, std::vector<act>* acts, bool wide = false) {
  lcg rnd{seed};
  const int types[] = {OBJ_STATIC, OBJ_KDX_MARK, OBJ_KDX_CAR, OBJ_PLANE, OBJ_HEIGHTMAP, 70};
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<std::unique_ptr<reaching>> world;
  world.push_back(std::make_unique<reaching>(OBJ_ROOT, Vector3(), 0.0f, kReachesNothing, acts));
  for (int i = 1; i < n; i++) {
    Vector3 at(rnd.range(-40, 40), rnd.range(-3, 3), rnd.range(-40, 40));
    const uint32_t where = rnd.next() % 20;
    if (where == 0) at = Vector3(1e12f, 0, -1e12f);
    if (where == 1) at.x = nan;
    if (where < 6) at = Vector3(at.x * 0.05f, 0, 2.0f);  // a crowd
    const float radius = rnd.next() % 10 == 0 ? -1.0f : rnd.range(0, wide ? 60 : 4);
    collide_reach reach{0, 0, rnd.range(0, wide ? 60 : 6)};
    for (int t : types) {
      const uint32_t how = rnd.next() % 6;
      if (how == 0) reach.anywhere |= obj_type_bit(t);
      if (how >= 4) reach.nearby |= obj_type_bit(t);
    }
    const uint32_t odd = rnd.next() % 25;
    if (odd == 0) reach.distance = inf;
    if (odd == 1) reach.distance = nan;
    if (odd == 2) reach.distance = 500;
    world.push_back(std::make_unique<reaching>(types[rnd.next() % 6], at, radius, reach, acts));
  }
  for (size_t i = 0; i + 1 < world.size(); i++) world[i]->next = world[i + 1].get();
  return world;
}

TEST(WorldCollide, ThePassActsAsEveryPairWouldInTheSameOrder) {
  obj_world* const saved_root = world_root;
  for (uint32_t seed = 1; seed <= 24; seed++) {
    SCOPED_TRACE(seed);
    std::vector<act> acts;
    auto world = make_world(seed, 10 + static_cast<int>(seed * 7), &acts, seed % 4 == 0);
    world_root = world[0].get();
    world_collide_every_pair();
    const std::vector<act> every_pair = acts;
    acts.clear();
    world_collide_all();
    EXPECT_EQ(acts, every_pair);
    EXPECT_FALSE(every_pair.empty());
  }
  world_root = saved_root;
}

// One object that keeps the default answer gets every call.
TEST(WorldCollide, AnObjectThatDoesNotSayGetsEveryCall) {
  struct plain : obj_world {
    plain() : obj_world(Vector3()) {}
    int getType() override { return OBJ_UNKNOWN; }
    void collide(obj_world*) override { calls++; }
    int calls = 0;
  };
  obj_world* const saved_root = world_root;
  std::vector<act> acts;
  auto world = make_world(99, 30, &acts);
  plain odd;
  world.back()->next = &odd;
  world_root = world[0].get();
  world_collide_all();
  EXPECT_EQ(odd.calls, 31);
  world_root = saved_root;
}

}  // namespace
