// The track mark: pushes, tipping and falling, blocking, reset and drawing.
#include <cmath>
#include <memory>

#include "core/racing/obj_kdx_mark.h"
#include "core/racing/racing_factories.h"
#include "core/world/obj_colmodel.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_pose.h"
#include "core/world/scenery_factories.h"
#include "racing_support.h"

namespace racing_test {
namespace {

using Mark = std::unique_ptr<obj_kdx_mark>;

class TrackMark : public World {
 protected:
  Mark make(float mass = 5, Vector3 at = {}) {
    return Mark(static_cast<obj_kdx_mark*>(new_kdx_mark("models\\body.ms3d", mass, 0, at)));
  }
  // Something of the given type that collides as the box model at `at`.
  std::unique_ptr<thing> solid(int type, Vector3 at, float speed, float mass) {
    auto t = std::make_unique<thing>(type, at);
    obj_build_colmodel(t.get(), modellib_get("models\\body.ms3d"));
    obj_pose(at).place(t->colModel);
    t->speed = speed;
    t->mass = mass;
    t->radius = 2;
    return t;
  }
};

TEST_F(TrackMark, ShapeFromItsModel) {
  Mark mark = make(5, Vector3(1, 2, 3));
  EXPECT_EQ(mark->getType(), OBJ_KDX_MARK);
  EXPECT_NEAR(mark->tip_angle, std::atan2(1.0f, 2.0f) * 57.29578f, 1e-4);
  expect_near(mark->tilt_pivot, Vector3(1, 0, 0));
  EXPECT_FLOAT_EQ(mark->getFloat(ATTR_MASS), 5);
  EXPECT_FLOAT_EQ(mark->getFloat(ATTR_RADIUS), mark->model->bound_radius);
  EXPECT_EQ(mark->getFloat(ATTR_HEALTH), 0);
  EXPECT_EQ(mark->getInt(ATTR_TRANSPARENT), 0);
}

TEST_F(TrackMark, PushExchangesMomentumBothWays) {
  Mark mark = make(5);
  auto car = solid(OBJ_KDX_CAR, Vector3(1.5f, 0, 0), 20, 1000);
  mark->collide(car.get());
  const float v = 20 * 1000 / 1005.0f;
  EXPECT_NEAR(mark->speed, v, 1e-4);
  EXPECT_NEAR(car->speed, v, 1e-4);
  EXPECT_EQ(mark->getInt(ATTR_HIT), 1);
  expect_near(mark->direction, Vector3(-1, 0, 0));  // away from the car
  EXPECT_NEAR(mark->yaw, -90, 1e-4);

  Mark a = make(5), b = make(5, Vector3(1, 0, 0));
  a->speed = 4;
  b->speed = 10;
  a->collide(b.get());
  EXPECT_FLOAT_EQ(a->speed, 7);
  EXPECT_FLOAT_EQ(b->speed, 7);

  // Two marks of no mass share their speeds evenly, and move on as numbers.
  Mark light = make(0), feather = make(0, Vector3(1, 0, 0));
  light->speed = 2;
  feather->speed = 6;
  light->collide(feather.get());
  EXPECT_FLOAT_EQ(light->speed, 4);
  EXPECT_FLOAT_EQ(feather->speed, 4);
  tick(*light, 20);
  EXPECT_TRUE(std::isfinite(light->position.x));

  // Too far apart, itself, other kinds, or paused: nothing.
  Mark lone = make(5);
  auto far_car = solid(OBJ_KDX_CAR, Vector3(10, 0, 0), 20, 1000);
  auto prop = solid(OBJ_PLANE, Vector3(), 20, 1000);
  lone->collide(far_car.get());
  lone->collide(lone.get());
  lone->collide(prop.get());
  lone->command(CMD_PAUSE);
  lone->collide(car.get());
  EXPECT_EQ(lone->hit, 0);
  EXPECT_EQ(lone->speed, 0);
}

TEST_F(TrackMark, StaticObjectBlocksForGood) {
  Mark mark = make(5);
  auto wall = solid(OBJ_STATIC, Vector3(0, 0, 1.5f), 0, 0);
  mark->speed = 3;
  mark->collide(wall.get());
  EXPECT_EQ(mark->blocked, 1);
  EXPECT_EQ(mark->speed, 0);
  auto car = solid(OBJ_KDX_CAR, Vector3(1.5f, 0, 0), 20, 1000);
  mark->collide(car.get());
  EXPECT_EQ(mark->speed, 0);
  expect_near(mark->direction, Vector3());
  EXPECT_NEAR(car->speed, 20 * 1000 / 1005.0f, 1e-4);  // still passed on
  EXPECT_EQ(mark->yaw, 0);
  mark->command(CMD_RESET);
  EXPECT_EQ(mark->blocked, 1);
  EXPECT_EQ(mark->hit, 0);
}

TEST_F(TrackMark, FastPushesTipItAndItFallsForGood) {
  Mark slow = make();
  slow->speed = 10;
  for (int i = 0; i < 30; ++i) tick(*slow, 50);
  EXPECT_EQ(slow->tilt, 0);

  Mark mark = make();
  mark->speed = 12;
  mark->direction = Vector3(0, 0, 1);
  tick(*mark, 100);
  EXPECT_NEAR(mark->tilt, 0.1f * (12 - 3) * 57.29578f, 1e-3);
  EXPECT_NEAR(mark->position.z, 1.2f, 1e-5);
  EXPECT_NEAR(mark->speed, 11.5f, 1e-5);
  EXPECT_NEAR(mark->tilt_offset.y, vec_rotate_z(Vector3(1, 0, 0), mark->tilt * 0.017453292f).y, 1e-5);
  // Past the tipping angle it falls at 5 radians per second to 100 degrees.
  for (int i = 0; i < 30; ++i) tick(*mark, 100);
  EXPECT_EQ(mark->tilt, 100);
  EXPECT_EQ(mark->getInt(ATTR_FALLEN), 1);
  EXPECT_EQ(mark->speed, 0);
  mark->hit = 1;
  mark->command(CMD_RESET);
  EXPECT_EQ(mark->getInt(ATTR_FALLEN), 0);
  EXPECT_EQ(mark->getInt(ATTR_HIT), 0);
  expect_near(mark->position, Vector3());

  Mark dying = make();
  dying->speed = 12;
  dying->state = OBJ_DYING;
  tick(*dying, 100);
  EXPECT_EQ(dying->speed, 12);
}

// Collision models go where their objects go, whether anyone looks: a car
// and a mark that move out of view still meet where they are.
TEST_F(TrackMark, CollidesWhereItIsWithNoOneLooking) {
  core_camera.direction = Vector3(0, 0, -1);  // looking away from everything
  Mark mark = make(5);
  obj_kdx_car car("test", nullptr, 0, 0, 0, -20);
  car.position = Vector3(1.5f, 0, 0);  // beside the mark
  tick(car, 20);
  car.draw();
  mark->draw();
  EXPECT_TRUE(calls().empty());  // nothing was drawn
  mark->collide(&car);
  EXPECT_EQ(mark->getInt(ATTR_HIT), 1);

  // A mark pushed along +x, unseen, meets what stands where it went, not
  // what stands where it was.
  Mark pushed = make(5);
  pushed->speed = 8;
  pushed->direction = Vector3(1, 0, 0);
  for (int i = 0; i < 50; ++i) tick(*pushed, 20);
  ASSERT_GT(pushed->position.x, 5);
  auto there = solid(OBJ_KDX_MARK, pushed->position + Vector3(0, 0, 1.5f), 0, 5);
  auto where_it_was = solid(OBJ_KDX_MARK, Vector3(0, 0, 1.5f), 0, 5);
  pushed->hit = 0;
  pushed->collide(where_it_was.get());
  EXPECT_EQ(pushed->hit, 0);
  pushed->collide(there.get());
  EXPECT_EQ(pushed->hit, 1);

  // At rest, put elsewhere from outside and given a new collision model, it
  // meets what stands there after its next update.
  pushed->speed = 0;
  pushed->position = Vector3(-10, 0, 0);
  pushed->buildCollision();
  tick(*pushed, 20);
  auto over_there = solid(OBJ_KDX_MARK, Vector3(-10, 0, 1.5f), 0, 5);
  pushed->hit = 0;
  pushed->collide(over_there.get());
  EXPECT_EQ(pushed->hit, 1);
}

// A mark that fell over, put back by a reset, stands on the ground again:
// it collides there before its next update and after it, and is drawn
// there, not with the lift of the tilt it had. The plate's top lies 0.4
// above the ground under the mark's start; the fallen mark was lifted 0.98.
TEST_F(TrackMark, ResetMarkCollidesWhereItIsDrawn) {
  Mark mark = make();
  mark->speed = 12;
  mark->direction = Vector3(0, 0, 1);
  for (int i = 0; i < 50 && !mark->fallen; ++i) tick(*mark, 100);
  ASSERT_EQ(mark->fallen, 1);
  ASSERT_GT(mark->tilt_offset.y, 0.9f);
  auto plate = solid(OBJ_KDX_MARK, Vector3(0, -1.6f, 0), 0, 5);
  mark->command(CMD_RESET);
  mark->draw();
  EXPECT_EQ(calls(), (std::vector<std::string>{"push", "translate 0 0 0", "rotate 0 0 1 0", "rotate 0 1 0 0",
                                              "draw", "pop"}));
  mark->collide(plate.get());
  EXPECT_EQ(mark->hit, 1) << "before its next update";
  mark->hit = 0;
  tick(*mark, 20);
  mark->collide(plate.get());
  EXPECT_EQ(mark->hit, 1) << "after it";

  // A lift set from outside moves the collision model with it at the next
  // update, as a new position or heading does.
  mark->tilt_offset.y = 0.6f;
  tick(*mark, 20);
  mark->hit = 0;
  mark->collide(plate.get());
  EXPECT_EQ(mark->hit, 0);
}

// A wall (the box stretched along the model's x) turned after it was made
// blocks a mark where it now stands, as drawn, without being drawn.
TEST_F(TrackMark, TurnedStaticBlocksWhereItNowStands) {
  core_camera.direction = Vector3(0, 0, -1);
  modelgen::Ms3dModel long_box = modelgen::box_model(2);
  for (auto& v : long_box.vertices) v.x *= 6;
  object_test::write_model("models/long.ms3d", long_box);
  std::unique_ptr<obj_world> wall(new_static("models\\long.ms3d", 0, Vector3()));
  Mark on_z = make(5, Vector3(0, 0, 5)), on_x = make(5, Vector3(5, 0, 0));
  on_z->collide(wall.get());
  on_x->collide(wall.get());
  EXPECT_EQ(on_z->blocked, 0);
  EXPECT_EQ(on_x->blocked, 1);
  // Turned by 90 the wall's +x lies at the world's -z.
  wall->setFloat(ATTR_YAW, 90);
  Mark on_minus_z = make(5, Vector3(0, 0, -5)), on_x_again = make(5, Vector3(5, 0, 0));
  on_minus_z->collide(wall.get());
  on_x_again->collide(wall.get());
  EXPECT_EQ(on_minus_z->blocked, 1);
  EXPECT_EQ(on_x_again->blocked, 0);
}

TEST_F(TrackMark, DrawsTiltedAndLifted) {
  Mark mark = make(5, Vector3(1, 0, 2));
  mark->yaw = 30;
  mark->tilt = 20;
  mark->tilt_offset = Vector3(0, 0.25f, 0);
  mark->draw();
  EXPECT_EQ(calls(), (std::vector<std::string>{"push", "translate 1 0.25 2", "rotate 30 0 1 0",
                                              "rotate 20 1 0 0", "draw", "pop"}));
  calls().clear();
  mark->kill();
  mark->draw();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(mark->state, OBJ_DEAD);
  EXPECT_EQ(mark->getFloat(ATTR_RADIUS), 0);
}

TEST_F(TrackMark, MissingModelGivesAHarmlessMark) {
  Mark mark(static_cast<obj_kdx_mark*>(new_kdx_mark("models\\gone.ms3d", 5, 0, Vector3())));
  EXPECT_TRUE(said("^3Warning! model models\\gone.ms3d of a track mark not loaded."));
  EXPECT_EQ(mark->getFloat(ATTR_RADIUS), 0);
  auto car = solid(OBJ_KDX_CAR, Vector3(), 20, 1000);
  mark->collide(car.get());
  EXPECT_EQ(mark->hit, 0);
  mark->draw();
  tick(*mark, 100);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace racing_test
