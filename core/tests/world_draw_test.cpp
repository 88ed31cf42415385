/*
 * Tests that world_draw_passes turns texturing on, draws the objects whose transparency is 0 in
 * list order, turns alpha testing on, draws those with transparency 1, then turns alpha and
 * texturing off. Objects with any other transparency value are not drawn. The recording fakes and
 * drawn_obj all append to the shared calls list, so each expectation compares one exact sequence.
 * A separate test checks cam_in_front against the core's own camera, which it saves and then
 * restores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_mox2.h"
#include "core/free_camera.h"
#include "core/world/obj_world.h"
#include "core/world/world_draw.h"
#include "engine/tests/support/fake_engine.h"

namespace {

// Shared by every recording fake and drawn_obj; SetUp clears it, and a test clears it again before
// a second draw so each expectation starts empty.
std::vector<std::string> calls;

// The core object lives to the end, as in the game.
core_mox2* core = nullptr;

// Render and texture interfaces that only note the switches the world draw
// turns.
class recording_render : public fake::null_render {
 public:
  void set_alpha_test(uint8_t on) override { calls.push_back("alpha " + std::to_string(on)); }
};

class recording_texture : public fake::null_texture {
 public:
  void set_texturing(uint8_t on) override { calls.push_back("texturing " + std::to_string(on)); }
};

// An object that reports a transparency value and notes when it is drawn.
class drawn_obj : public obj_world {
 public:
  drawn_obj(const char* name, int transparent)
      : obj_world(Vector3()), name_(name), transparent_(transparent) {}
  int getType() override { return OBJ_DECOR; }
  // Only ATTR_TRANSPARENT is answered; every other id reads 0.
  int getInt(int id) override { return id == ATTR_TRANSPARENT ? transparent_ : 0; }
  void draw() override { calls.push_back(name_); }

 private:
  std::string name_;
  int transparent_;
};

class WorldDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
  }
  void draw(obj_world* first) { world_draw_passes(&render_, &texture_, first); }

  recording_render render_;
  recording_texture texture_;
};

using Calls = std::vector<std::string>;

TEST_F(WorldDraw, OpaqueFirstThenAlphaTestedAndOthersNever) {
  // Trace: a and d (0) are drawn before alpha is switched on, b and f (1) after it, and c (2) and
  // e (-1) are drawn in neither pass.
  drawn_obj a("a", 0), b("b", 1), c("c", 2), d("d", 0), e("e", -1), f("f", 1);
  a.next = &b;
  b.next = &c;
  c.next = &d;
  d.next = &e;
  e.next = &f;
  draw(&a);
  EXPECT_EQ(calls, (Calls{"texturing 1", "a", "d", "alpha 1", "b", "f", "alpha 0", "texturing 0"}));
}

TEST_F(WorldDraw, AllOpaqueOrEmptyStillSwitchesOnceEach) {
  drawn_obj a("a", 0), b("b", 0);
  a.next = &b;
  draw(&a);
  EXPECT_EQ(calls, (Calls{"texturing 1", "a", "b", "alpha 1", "alpha 0", "texturing 0"}));

  calls.clear();
  // An empty list still gives all four switches, with nothing drawn between them.
  draw(nullptr);
  EXPECT_EQ(calls, (Calls{"texturing 1", "alpha 1", "alpha 0", "texturing 0"}));
}

TEST_F(WorldDraw, StartsFromTheGivenObject) {
  drawn_obj a("a", 0), b("b", 1);
  a.next = &b;
  // The walk follows next from the object it is given, so a, which comes before b, is never
  // reached.
  draw(&b);
  EXPECT_EQ(calls, (Calls{"texturing 1", "alpha 1", "b", "alpha 0", "texturing 0"}));
}

TEST(CamInFront, DotProductAgainstTheMargin) {
  if (!core) core = getCoreAPI();
  free_camera& camera = *core->getCamera();
  // The camera belongs to the core, which lives on after this test, so it is copied here and put
  // back at the end.
  const free_camera saved = camera;
  camera.position = Vector3(1, 0, 1);
  camera.direction = Vector3(0, 0, 2);  // not normalised: the margin scales with it
  // Each case expects 1 exactly when dot(point - position, direction) + margin > 0. For example,
  // (1,0,0) gives offset (0,0,-1) and dot -2, so margin 2 gives 0 and margin 2.5 gives 1.
  struct Case {
    Vector3 point;
    float margin;
    int expected;
  } cases[] = {
      {{1, 0, 5}, 0, 1},    // ahead
      {{4, 3, 1}, 0, 0},    // exactly beside: dot 0 is not in front
      {{4, 3, 1}, 0.1f, 1},
      {{1, 0, 0}, 2, 0},    // dot -2 against margin 2
      {{1, 0, 0}, 2.5f, 1},
      {{1, 0, -9}, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cam_in_front(c.point, c.margin), c.expected)
        << c.point.x << " " << c.point.y << " " << c.point.z << " margin " << c.margin;
  camera = saved;
}

}  // namespace
