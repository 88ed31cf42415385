/*
 * Tests of the NPC, a walker read from an npc file: its attributes, walking and turning in step
 * with elapsed time, the animation loop, dying and removal, being hit by a vehicle, carrying a
 * camera, drawing, and what a missing file or model leads to. Each test builds one NPC and drives
 * it with move(), turn() and tick(), or with collide() against the fake vehicle below.
 */
#include <stdexcept>

#include "core/combat/combat_factories.h"
#include "core/combat/obj_npc.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_pose.h"
#include "core/free_camera.h"
#include "core/tests/combat_fixture.h"
#include "core/world/model_triangles.h"

namespace {

using combat_test::CombatTest;

// The quoted name must read back without its quotes, the upper-case HEALTH key must set health to
// 20, and the unknown key must not stop construction.
const char* kWalker =
    "name \"Walker One\"\n"
    "model models\\robot.ms3d\n"
    "speed 2\n"
    "head 1.5\n"
    "HEALTH 20\n"
    "unknown 7\n";

// A vehicle that overlaps whatever stands near it.
class fake_vehicle : public obj_world {
 public:
  // The box model becomes a collision shape placed at the vehicle's position, so it overlaps an
  // NPC standing close by; the vehicle heads along +x.
  explicit fake_vehicle(Vector3 p) : obj_world(p) {
    obj_build_colmodel(this, obj_load_model("models\\box.ms3d"));
    obj_pose(position).place(colModel);
    direction = Vector3(1, 0, 0);
  }
  int getType() override { return OBJ_VEHICLE; }
  // Speed 10 is the only float it answers; everything else reads 0.
  float getFloat(int id) override { return id == ATTR_SPEED ? 10.0f : 0.0f; }
};

class Npc : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    put("npc/walker", kWalker);
  }
};

TEST_F(Npc, ReadsItsFileAndStartsWalking) {
  obj_npc npc("walker", 1, 2, 3);
  EXPECT_EQ(npc.getType(), OBJ_NPC);
  EXPECT_STREQ(npc.getString(ATTR_NAME), "Walker One");
  EXPECT_EQ(npc.getString(1), nullptr);
  EXPECT_FLOAT_EQ(npc.speed, 2);
  EXPECT_FLOAT_EQ(npc.current_speed, 2);
  EXPECT_FLOAT_EQ(npc.head.y, 1.5f);
  EXPECT_FLOAT_EQ(npc.health, 20);
  EXPECT_EQ(npc.animFirst, 0);
  EXPECT_EQ(npc.animLast, 8);
  EXPECT_NE(npc.colModel, nullptr);
  EXPECT_GT(npc.getFloat(ATTR_RADIUS), 0);
  // The NPC answers no speed attribute even though it walks at 2.
  EXPECT_EQ(npc.getFloat(ATTR_SPEED), 0);
}

TEST_F(Npc, WalksAtItsSpeedScaledByMove) {
  const struct {
    float move;
    float z_after_one_second;
  } cases[] = {{1, 2}, {0.5f, 1}, {0, 0}, {-1, -2}};
  for (const auto& c : cases) {
    obj_npc npc("walker", 0, 0, 0);
    npc.move(c.move);
    for (int i = 0; i < 10; ++i) tick(npc, 100);
    EXPECT_NEAR(npc.position.z, c.z_after_one_second, 1e-4) << c.move;
    EXPECT_NEAR(npc.position.x, 0, 1e-6);
  }
}

TEST_F(Npc, TurnsHalfARadianPerSecondAtFullSteering) {
  obj_npc npc("walker", 0, 0, 0);
  // Standing still for one second gives turn() a one-second step, which at full steering turns the
  // NPC 0.5 radian from +z towards -x.
  npc.move(0);
  tick(npc, 1000);
  npc.turn(1);
  EXPECT_NEAR(npc.direction.x, -std::sin(0.5f), 1e-5);
  EXPECT_NEAR(npc.direction.z, std::cos(0.5f), 1e-5);
  EXPECT_NEAR(npc.yaw, std::atan2(npc.direction.x, npc.direction.z) * 57.29578f, 1e-4);
}

TEST_F(Npc, AnimationLoopsWithinItsRange) {
  obj_npc npc("walker", 0, 0, 0);  // 20 frames per second, frames 0 to 8
  // At 20 frames a second, 300 ms is frame 6; 150 ms more reaches frame 9, past the last frame 8,
  // and the count wraps to 0.
  tick(npc, 300);
  EXPECT_EQ(npc.frame, 6);
  EXPECT_EQ(npc.next_frame, 7);
  tick(npc, 150);  // 9: past the range
  EXPECT_EQ(npc.frame, 0);
  EXPECT_EQ(npc.next_frame, 1);
}

TEST_F(Npc, DiesThenIsRemovedAndStaysDead) {
  obj_npc npc("walker", 0, 0, 0);
  // Health 20 less 30 gives -10; the NPC stops and plays frames 25 to 29.
  npc.damage(30);
  EXPECT_EQ(npc.state, OBJ_DYING);
  EXPECT_FLOAT_EQ(npc.health, -10);
  EXPECT_EQ(npc.current_speed, 0);
  EXPECT_EQ(npc.animFirst, 25);
  EXPECT_EQ(npc.animLast, 29);
  const Vector3 where = npc.position;
  tick(npc, 500);
  EXPECT_FLOAT_EQ(npc.position.z, where.z);  // stands while dying

  npc.damage(1000);
  EXPECT_EQ(npc.state, OBJ_DEAD);
  // Further damage does not make a dead NPC dying again.
  npc.damage(5);
  EXPECT_EQ(npc.state, OBJ_DEAD);
}

TEST_F(Npc, RemovalKillsWhatItCarries) {
  struct rider : obj_world {
    rider() : obj_world(Vector3()) {}
    int getType() override { return OBJ_PLANE; }
    void kill() override { state = OBJ_DEAD; }
  } carried, behind;
  obj_npc npc("walker", 0, 0, 0);
  // What the NPC carries is reached through attached and then through each next link; both riders
  // must die with it.
  npc.attached = &carried;
  carried.next = &behind;
  npc.damage(2000);
  EXPECT_EQ(carried.state, OBJ_DEAD);
  EXPECT_EQ(behind.state, OBJ_DEAD);
}

TEST_F(Npc, KillForgetsModelAndShape) {
  obj_npc npc("walker", 0, 0, 0);
  npc.kill();
  EXPECT_EQ(npc.state, OBJ_DEAD);
  EXPECT_EQ(npc.colModel, nullptr);
  EXPECT_EQ(npc.getFloat(ATTR_RADIUS), 0);
  fake::calls().clear();
  npc.draw();
  EXPECT_TRUE(fake::calls().empty());
}

TEST_F(Npc, VehicleHitsAndPushesIt) {
  obj_npc npc("walker", 0, 0, 0);
  fake_vehicle car(Vector3(0.5f, 0, 0));
  npc.collide(&car);
  // The vehicle takes 12 from the NPC's health and moves it to (10, 0, 2); a vehicle out of reach,
  // or the NPC itself, does no harm.
  EXPECT_FLOAT_EQ(npc.health, 20 - 12);
  EXPECT_NEAR(npc.position.x, 10, 1e-5);
  EXPECT_NEAR(npc.position.z, 2, 1e-5);

  fake_vehicle far_away(Vector3(100, 0, 0));
  npc.collide(&far_away);
  EXPECT_FLOAT_EQ(npc.health, 8);
  npc.collide(&npc);
  EXPECT_FLOAT_EQ(npc.health, 8);
}

TEST_F(Npc, CarriesACameraAndGivesItBack) {
  obj_npc npc("walker", 4, 0, 5);
  free_camera cam;
  cam.pitch = 0.3f;
  cam.camera_set_offset(0, 9, 0);
  // Carrying the camera zeroes its pitch, sets its eye height to the head value of 1.5 and moves
  // it to the NPC's x and z.
  npc.setView(&cam);
  EXPECT_EQ(npc.view, &cam);
  EXPECT_EQ(cam.pitch, 0);
  EXPECT_FLOAT_EQ(cam.eye_offset.y, 1.5f);
  EXPECT_FLOAT_EQ(cam.position.x, 4);
  EXPECT_FLOAT_EQ(cam.position.z, 5);

  npc.damage(25);  // dying: stopped
  npc.setView(nullptr);
  EXPECT_EQ(npc.view, nullptr);
  // Releasing the camera gives back the eye offset it had before.
  EXPECT_FLOAT_EQ(cam.eye_offset.y, 9);
  EXPECT_FLOAT_EQ(npc.current_speed, 2);  // walks on while dying
}

TEST_F(Npc, DrawsAtItsPlaceTurnedByItsYaw) {
  obj_npc npc("walker", 1, 2, 3);
  fake::calls().clear();
  npc.draw();
  ASSERT_GE(fake::calls().size(), 4u);
  EXPECT_EQ(fake::calls()[0], "push");
  EXPECT_EQ(fake::calls()[1], "translate 1 2 3");
  EXPECT_EQ(fake::calls()[2], "rotate 0 0 1 0");
  EXPECT_EQ(fake::calls().back(), "pop");

  // Behind the camera only the state is pushed and popped.
  core_camera.direction = Vector3(0, 0, -1);
  fake::calls().clear();
  npc.draw();
  // When it lies behind the camera, the model itself is not drawn.
  EXPECT_EQ(fake::calls(), (std::vector<std::string>{"push", "translate 1 2 3", "rotate 0 0 1 0", "pop"}));
}

TEST_F(Npc, MissingFileFailsMissingModelIsHarmless) {
  // A missing file throws, while a missing model only logs a message and leaves an NPC with no
  // shape.
  EXPECT_THROW(new_npc("nobody", Vector3()), obj_load_error);
  put("npc/ghost", "name ghost\nmodel models\\none.ms3d\nspeed 1\nhealth 5\n");
  std::unique_ptr<obj_world> ghost(new_npc("ghost", Vector3()));
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(object_test::said("^1Model not loaded: models\\none.ms3d"));
  EXPECT_EQ(ghost->getType(), OBJ_NPC);
  EXPECT_STREQ(ghost->getString(ATTR_NAME), "ghost");
  EXPECT_EQ(ghost->getFloat(ATTR_RADIUS), 0);
  // It walks as its file says but draws nothing at all.
  tick(*ghost, 1000);
  EXPECT_NEAR(ghost->position.z, 1, 1e-5);
  fake::calls().clear();
  ghost->draw();
  // Unlike the case behind the camera, no placing calls are made at all.
  EXPECT_TRUE(fake::calls().empty());
  // It is hurt and dies as an NPC does.
  ghost->damage(2);
  // Health 5 less 2 leaves 3 and the NPC alive; 3 more makes it dying.
  EXPECT_FLOAT_EQ(ghost->getFloat(ATTR_HEALTH), 3);
  EXPECT_EQ(ghost->state, OBJ_ALIVE);
  ghost->damage(3);
  EXPECT_EQ(ghost->state, OBJ_DYING);
  ghost->damage(1000);
  EXPECT_EQ(ghost->state, OBJ_DEAD);
}

}  // namespace
