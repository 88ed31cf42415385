/*
 * Checks four world props (brick, headquarter, gate and weapon pickup), built either directly or
 * through the factory functions, from definition files that SetUp writes with put. Each test
 * advances an object with tick by the given milliseconds. It then checks the typed attribute
 * getters, the public frame, state and colModel fields, and the draw calls listed in
 * fake::calls().
 */
#include <stdexcept>

#include "core/combat/combat_factories.h"
#include "core/combat/obj_brick.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_wpn_world.h"
#include "core/world/obj_kit.h"
#include "core/tests/combat_fixture.h"

namespace {

using namespace combat_test;

class Props : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // The ruin model is small.ms3d, smaller than the box.ms3d that team 1 stands in, so the
    // headquarter's radius drops once it falls to the ruin.
    put("headquarters/base", "name \"Red Base\"\nmodel_ruin models\\small.ms3d\n"
                             "model_building models\\box.ms3d\nmodel_work1team models\\box.ms3d\n"
                             "model_work2team models\\tall.ms3d\n");
    // timetolive 5000 is counted in game time, which is why the pickup test also runs at a time
    // scale of 0.5.
    put("weapons/rifle", "model_world models\\small.ms3d\nname Rifle\ntimetolive 5000\n"
                         "wpn_id 3\nammo 40\n");
  }
};

TEST_F(Props, BrickPlaysItsAnimationOnceWhenDestroyed) {
  // The destruction animation lasts 40 / 20 = 2 seconds: 1000 ms in it shows frame 20, it is still
  // dying at 1900 ms, and it is dead at 2000 ms.
  obj_brick brick("models\\robot.ms3d", 50, 30, 1, 2, 3);  // 40 frames at 20 per second
  EXPECT_FLOAT_EQ(brick.getFloat(ATTR_HEALTH_MAX), 50);
  EXPECT_FLOAT_EQ(brick.getFloat(ATTR_SPEED), 10);
  EXPECT_FLOAT_EQ(brick.getFloat(ATTR_YAW), 30);
  tick(brick, 500);
  EXPECT_EQ(brick.frame, 0);  // intact: frame 0
  // 60 damage against 50 health starts the dying animation. The second hit still lowers health to
  // -10 but leaves the state at OBJ_DYING.
  brick.damage(60);
  EXPECT_EQ(brick.state, OBJ_DYING);
  brick.damage(10);
  EXPECT_FLOAT_EQ(brick.getFloat(ATTR_HEALTH), -10);
  tick(brick, 1000);
  EXPECT_EQ(brick.frame, 20);
  tick(brick, 900);
  EXPECT_EQ(brick.state, OBJ_DYING);
  tick(brick, 100);
  EXPECT_EQ(brick.state, OBJ_DEAD);
  EXPECT_EQ(brick.colModel, nullptr);
  EXPECT_EQ(brick.getFloat(ATTR_RADIUS), 0);
}

TEST_F(Props, HeadquarterFallsToARuinAndIsRebuilt) {
  // Health 100 and ATTR_TEAM 1 at start. The fort below, built with 1 in the third argument,
  // reports ATTR_INDESTRUCTIBLE 1.
  obj_headquarter hq("base", 1, 0, 100, 0, 0, 0, 0);
  EXPECT_STREQ(hq.getString(ATTR_NAME), "Red Base");
  const float team1_radius = hq.getFloat(ATTR_RADIUS);
  // A headquarter is not killed: 150 damage leaves -50 health, and it stays alive as a ruin with
  // team 0.
  hq.damage(150);
  EXPECT_FLOAT_EQ(hq.getFloat(ATTR_HEALTH), -50);
  EXPECT_EQ(hq.getInt(ATTR_TEAM), 0);
  EXPECT_EQ(hq.state, OBJ_ALIVE);
  EXPECT_LT(hq.getFloat(ATTR_RADIUS), team1_radius);  // the ruin
  // Rebuilding restores full health and switches to team2_model.
  hq.command(CMD_REBUILD);
  EXPECT_FLOAT_EQ(hq.getFloat(ATTR_HEALTH), 100);
  EXPECT_EQ(hq.current_model, hq.team2_model);

  obj_headquarter fort("base", 2, 1, 100, 0, 0, 0, 0);
  fort.damage(1000);
  EXPECT_FLOAT_EQ(fort.getFloat(ATTR_HEALTH), 100);
  EXPECT_EQ(fort.getInt(ATTR_INDESTRUCTIBLE), 1);
  // After kill and a draw, the indestructible fort's radius reads 0.
  fort.kill();
  fort.draw();
  EXPECT_EQ(fort.getFloat(ATTR_RADIUS), 0);
}

TEST_F(Props, GateOpensInAboutASecondAndTurnsBack) {
  // Opening runs frames 0 to 10 at 100 ms each, and the collision shape switches only when frame
  // 10 is reached: the shape is still closed after 900 ms and open, with motion 0, by 1100 ms.
  obj_gate gate("models\\gate.ms3d", 2, 0, 30, 0, 0, 0);  // 11 frames at 10 per second
  ASSERT_NE(gate.open_shape, gate.closed_shape);
  EXPECT_EQ(gate.colModel, gate.closed_shape);
  gate.command(CMD_OPEN);
  EXPECT_EQ(gate.getInt(ATTR_CLOSED), 0);
  for (int i = 0; i < 9; ++i) tick(gate, 100);
  EXPECT_EQ(gate.colModel, gate.closed_shape);
  tick(gate, 100);
  tick(gate, 100);
  EXPECT_EQ(gate.colModel, gate.open_shape);
  EXPECT_EQ(gate.frame, 10);
  EXPECT_EQ(gate.motion, 0);

  gate.command(CMD_CLOSE);
  for (int i = 0; i < 5; ++i) tick(gate, 100);
  EXPECT_EQ(gate.colModel, gate.open_shape);
  // Reopening half-way goes on from the frame already reached, one frame per 100 ms tick, and does
  // not restart from frame 0.
  gate.command(CMD_OPEN);  // half-way: back from the frame it reached
  const int reached = gate.frame;
  tick(gate, 100);
  EXPECT_EQ(gate.frame, reached + 1);

  // Damage equal to the gate's 30 health kills it at once, with no dying phase, and drops its
  // collision shape.
  gate.damage(30);
  EXPECT_EQ(gate.state, OBJ_DEAD);
  EXPECT_EQ(gate.colModel, nullptr);
}

TEST_F(Props, PickupLivesInGameTime) {
  // The 5000 ms lifetime is game time, so a scale of 0.5 stretches it to 10000 real milliseconds.
  const struct {
    float scale;
    int real_ms;
  } cases[] = {{1.0f, 5000}, {0.5f, 10000}};
  for (const auto& c : cases) {
    core_time_scale = c.scale;
    obj_wpn_world rifle("rifle", 0, 0, 0);
    EXPECT_EQ(rifle.getInt(ATTR_WPN_ID), 3);
    EXPECT_EQ(rifle.getInt(ATTR_AMMO), 40);
    EXPECT_STREQ(rifle.getString(ATTR_NAME), "Rifle");
    // At scale 1 this runs 49 ticks, 4900 ms, and the pickup must still be alive; the 50th tick
    // ends it.
    for (int t = 0; t < c.real_ms - 100; t += 100) tick(rifle, 100);
    EXPECT_EQ(rifle.state, OBJ_ALIVE) << c.scale;
    tick(rifle, 100);
    EXPECT_EQ(rifle.state, OBJ_DEAD) << c.scale;
  }
}

TEST_F(Props, PickupDrawsLyingDown) {
  obj_wpn_world rifle("rifle", 1, 2, 3);
  fake::calls().clear();
  rifle.draw();
  ASSERT_GE(fake::calls().size(), 3u);
  // The pickup is moved to its position and then turned 90 degrees about x, so the model lies on
  // the ground.
  EXPECT_EQ(fake::calls()[1], "translate 1 2 3");
  EXPECT_EQ(fake::calls()[2], "rotate 90 1 0 0");
  rifle.setString(ATTR_NAME, std::string(400, 'x').c_str());
  // The 400-character name is stored cut to 254 characters.
  EXPECT_EQ(std::string(rifle.getString(ATTR_NAME)).size(), 254u);
}

TEST_F(Props, MissingFilesFailAndMissingModelsAreHarmless) {
  // A missing definition file makes the factory throw obj_load_error. A missing model file does
  // not: brick and gate are built with radius 0, draw nothing, and still take damage and die.
  EXPECT_THROW(new_headquarter("none", 1, 0, 10, 0, Vector3()), obj_load_error);
  EXPECT_THROW(new_wpn_world("none", Vector3()), obj_load_error);
  std::unique_ptr<obj_world> brick(new_brick("models\\none.ms3d", 10, 0, Vector3()));
  std::unique_ptr<obj_world> gate(new_gate("models\\none.ms3d", 1, 0, 10, Vector3()));
  EXPECT_EQ(brick->getType(), OBJ_BRICK);
  EXPECT_EQ(gate->getType(), OBJ_GATE);
  for (obj_world* o : {brick.get(), gate.get()}) {
    EXPECT_EQ(o->getFloat(ATTR_RADIUS), 0);
    EXPECT_FLOAT_EQ(o->getFloat(ATTR_HEALTH), 10);
    o->command(CMD_OPEN);
    tick(*o, 100);
    fake::calls().clear();
    o->draw();
    EXPECT_TRUE(fake::calls().empty());  // nothing to draw
    o->damage(4);
    EXPECT_FLOAT_EQ(o->getFloat(ATTR_HEALTH), 6);
    EXPECT_EQ(o->state, OBJ_ALIVE);
  }
  // Destroyed as with a model: the gate at once, the brick after its (empty)
  // destruction animation.
  gate->damage(6);
  // 6 damage on the remaining 6 health kills the gate at once. The brick goes to OBJ_DYING first
  // and is dead after one 100 ms tick, since its animation has no frames.
  EXPECT_EQ(gate->state, OBJ_DEAD);
  brick->damage(6);
  EXPECT_EQ(brick->state, OBJ_DYING);
  tick(*brick, 100);
  EXPECT_EQ(brick->state, OBJ_DEAD);
}

}  // namespace
