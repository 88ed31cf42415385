/*
 * Exercises the vehicle and ship combat objects built from data files written into the fixture's
 * tree. The covered paths are loading key/value lines, firing a rocket from each gun pipe with
 * reload time and ammunition, HUD text, damage that stops and then wrecks a vehicle, camera
 * placement, falling, floating, terrain and deck contact, steering, throttle and bumps. Time moves
 * only through frame, which advances the fixture clock and then calls update. Contacts must
 * therefore be passed to collide before the frame that is meant to use them. Objects that fire or
 * burst link new objects after themselves, and chain lists those objects for the checks.
 */
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "combat_fixture.h"
#include "core/combat/combat_factories.h"
#include "core/combat/obj_fragment.h"
#include "core/combat/obj_killingsphere.h"
#include "core/combat/obj_rocket.h"
#include "core/combat/obj_ship.h"
#include "core/world/obj_values.h"
#include "core/combat/obj_vehicle.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_sound.h"
#include "core/world/terrain_triangle.h"

using namespace combat_test;

namespace {

using Calls = std::vector<std::string>;

const char* kTank =
    "name \"Tank T1\"\n"
    "model models\\target.ms3d\n"
    "sounds sounds\\idle.wav sounds\\drive.wav\n"
    "sound_fire sounds\\shot.wav\n"
    "accelerate 5\nslowdown 1\nspeed 30\nspeed_back 8\nyaw 1\n"
    "wpn 1 10 20\nwpn_time 500\nwpn_ammo 3\n"
    "head 2\nheadfire 1\nhealth 100\nfuel 50\nfuel_per_100km 10\n"
    "gpipe -1\ngpipe 1\nunknown 1 2 3\n";

const char* kBoat =
    "name Boat\nmodel models\\target.ms3d\nsounds a.wav b.wav\nsound_fire c.wav\n"
    "accelerate 2\nslowdown 1\nspeed 20\nspeed_back 5\nyaw 1\n"
    "wpn 2 5 10\nwpn_time 100\nwpn_ammo 2\nhealth 100\nfuel 100\n"
    "sink_pitch 20\nsink_roll -10\n"
    "newtower \"tank 0 3 -10\"\n";

class Vehicles : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    write_text("vehicles/tank.dat", kTank);
    write_text("vehicles/plain.dat", "name Plain\nmodel models\\target.ms3d\nspeed 30\nspeed_back 8\n"
                                     "yaw 1\nhealth 100\nfuel 50\nwpn 2 5 6\nwpn_ammo 5\n");
    write_text("ships/boat.dat", kBoat);
  }
  obj_vehicle* tank(float yaw = 0, Vector3 at = Vector3()) {
    return keep(new obj_vehicle("tank", yaw, at));
  }
  // One frame of the given length with the gathered contacts.
  void frame(obj_world* o, uint32_t ms) {
    // The clock is advanced before update so the update sees the elapsed milliseconds as its step.
    advance(ms);
    o->update();
  }
};

TEST_F(Vehicles, DataFileFillsTheVehicle) {
  obj_vehicle* v = tank();
  EXPECT_STREQ(v->getString(ATTR_NAME), "Tank T1");
  EXPECT_EQ(v->getString(1), nullptr);
  EXPECT_EQ(v->getFloat(ATTR_SPEED_MAX), 30.0f);
  EXPECT_EQ(v->getFloat(ATTR_HEALTH_MAX), 100.0f);
  EXPECT_EQ(v->getFloat(ATTR_FUEL), 50.0f);
  EXPECT_FLOAT_EQ(v->fuel_per_unit, 0.1f);
  EXPECT_EQ(v->gun_pipes, (std::vector<float>{-1.0f, 1.0f}));
  EXPECT_EQ(v->head.y, 2.0f);
  // The ground offset of 0.6 and the gun reach of 2 come from the loaded box model, not from the
  // data file.
  EXPECT_EQ(v->getFloat(ATTR_GROUND_OFFSET), 0.6f);
  EXPECT_EQ(v->gun_reach, 2.0f);  // the box's largest x
  EXPECT_EQ(v->getInt(ATTR_SNAPGROUND), 1);
  v->setInt(ATTR_SNAPGROUND, 1);
  EXPECT_EQ(v->getInt(ATTR_SNAPGROUND), 0);
  // ATTR_YAW cannot be set from outside, so 50 is dropped and the getter still returns the yaw
  // given at construction.
  v->setFloat(ATTR_YAW, 50);  // read-only
  EXPECT_EQ(v->getFloat(ATTR_YAW), 0.0f);
  EXPECT_TRUE(v->engine_sound_1()->sound->isPlaying());
  EXPECT_FALSE(v->engine_sound_2()->sound->isPlaying());

  obj_vehicle* plain = keep(new obj_vehicle("plain", 90, Vector3()));
  EXPECT_EQ(plain->gun_pipes, (std::vector<float>{0.0f}));
  // A yaw of 90 turns the starting direction from +z onto +x.
  EXPECT_NEAR(plain->direction.x, 1.0f, 1e-6f);
  EXPECT_NEAR(plain->direction.z, 0.0f, 1e-6f);

  EXPECT_THROW(obj_vehicle("nothing", 0, Vector3()), obj_load_error);
}

// The later "speed nan" is refused, so the earlier 30 stays, and "health inf" is refused, which
// leaves health at 0. Of 40 gpipe lines only the first kMaxGunPipes are kept, so the last pipe is
// kMaxGunPipes - 1. Of 20 towers only kMaxTowers are built. A health of 1e30 is drawn as INT_MAX.
TEST_F(Vehicles, FileNumbersMustBeFiniteAndPipesAndTowersHaveACap) {
  std::string pipes;
  for (int i = 0; i < 40; ++i) pipes += "gpipe " + std::to_string(i) + "\n";
  write_text("vehicles/odd.dat", "name Odd\nmodel models\\target.ms3d\nspeed 30\nspeed nan\nhealth inf\n"
                                 "fuel 50\n" + pipes);
  obj_vehicle* v = keep(new obj_vehicle("odd", 0, Vector3()));
  EXPECT_EQ(v->getFloat(ATTR_SPEED_MAX), 30.0f);
  EXPECT_EQ(v->getFloat(ATTR_HEALTH), 0.0f);
  ASSERT_EQ(v->gun_pipes.size(), static_cast<size_t>(kMaxGunPipes));
  EXPECT_EQ(v->gun_pipes.back(), kMaxGunPipes - 1.0f);

  std::string towers;
  for (int i = 0; i < 20; ++i) towers += "newtower \"plain 0 3 " + std::to_string(i) + "\"\n";
  write_text("ships/fleet.dat", "name Fleet\nmodel models\\target.ms3d\nhealth 100\n" + towers);
  auto* ship = new obj_ship("fleet", 0, Vector3());
  // The towers are counted right after construction, while they are still linked behind the ship.
  EXPECT_EQ(chain(ship).size(), static_cast<size_t>(kMaxTowers));
  keep_chain(ship);
  keep(ship);

  // What the HUD shows of values beyond the range of an int.
  v->setFloat(ATTR_HEALTH, 1e30f);
  calls().clear();
  v->drawHud();
  EXPECT_NE(std::find(calls().begin(), calls().end(), "text 0 800 680 0 P\xE1nc\xE9l: 2147483647"), calls().end());
}

TEST_F(Vehicles, FiresEveryPipeWaitsForReloadAndRunsDry) {
  obj_vehicle* v = tank(90);
  // A bare root object for the rockets to be linked after, so that chain(&head) lists exactly what
  // fire made.
  struct head_obj : obj_world {
    head_obj() : obj_world(Vector3()) {}
    int getType() override { return OBJ_ROOT; }
  } head;
  v->fire(&head);
  std::vector<obj_world*> shots = chain(&head);
  ASSERT_EQ(shots.size(), 2u);
  // Side vector (0, 0, -1) at yaw 90; the start is beyond the gun reach.
  for (size_t i = 0; i < 2; ++i) {
    auto* r = dynamic_cast<obj_rocket*>(shots[i]);
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->hit_damage, 10.0f);
    EXPECT_LE(r->hit_damage, 19.0f);
    EXPECT_EQ(r->owner, v);
    const float pipe = i == 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(r->position.z, -pipe, 1e-5f);
    // The y of 1 matches headfire 1, and z is the pipe offset along the side vector; the x is
    // expected beyond the gun reach of 2.
    EXPECT_NEAR(r->position.x, 2.0f + 1.2f + 3.0f, 1e-5f);
    EXPECT_NEAR(r->position.y, 1.0f, 1e-5f);
  }
  EXPECT_EQ(v->ammunition, 1);
  v->fire(&head);  // reloading
  EXPECT_EQ(chain(&head).size(), 2u);
  // The reload is 500 ms, so 499 ms is not enough and 1 more ms opens the gun.
  frame(v, 499);
  v->fire(&head);
  EXPECT_EQ(chain(&head).size(), 2u);
  frame(v, 1);
  v->fire(&head);
  EXPECT_EQ(chain(&head).size(), 4u);
  EXPECT_EQ(v->ammunition, -1);
  frame(v, 600);
  v->fire(&head);
  EXPECT_EQ(chain(&head).size(), 4u);
  keep_chain(&head);
}

// The speed is shown times 3.6 and cut toward zero: 10 gives 36 and -1 gives -3. Each draw writes
// exactly six lines at 20 px steps from y 620.
TEST_F(Vehicles, HudShowsSpeedFuelArmourAndWeapon) {
  obj_vehicle* v = tank();
  struct Case {
    float speed;
    const char* shown;
  } cases[] = {{10, "36 km/h"}, {-1, "-3 km/h"}, {0, "0 km/h"}};
  for (const Case& c : cases) {
    v->speed = c.speed;
    calls().clear();
    v->drawHud();
    ASSERT_EQ(calls().size(), 6u);
    EXPECT_EQ(calls()[1], std::string("text 0 800 640 0 ") + c.shown);
  }
  EXPECT_EQ(calls()[0], "text 0 800 620 0 Tank T1");
  EXPECT_EQ(calls()[2], "text 0 800 660 0 \xDCzemanyag: 50 l");
  EXPECT_EQ(calls()[3], "text 0 800 680 0 P\xE1nc\xE9l: 100");
  EXPECT_EQ(calls()[4], "text 0 800 700 0 Sebz\xE9s: 10 - 20");
  EXPECT_EQ(calls()[5], "text 0 800 720 0 T\xF6lt\xE9ny: 3");
}

TEST_F(Vehicles, DamageStopsThenDestroysOnce) {
  obj_vehicle* v = tank();
  free_camera cam;
  v->setView(&cam);
  EXPECT_EQ(v->view, &cam);
  EXPECT_EQ(cam.eye_offset.y, 2.0f);
  // A first 105 points empties the fuel and lets go of the camera, but the vehicle stays alive and
  // cannot move again.
  v->damage(105);
  EXPECT_EQ(v->fuel, 0.0f);
  EXPECT_EQ(v->view, nullptr);
  EXPECT_EQ(v->state, OBJ_ALIVE);
  v->move(1);
  EXPECT_EQ(v->speed, 0.0f);
  // A second large hit wrecks it. It links 12 fragments of 20 damage each, then one killing sphere
  // of radius 12.5 that deals 100/3 per second, and it drops its attachment and collision model.
  v->damage(995);
  EXPECT_EQ(v->state, OBJ_DEAD);
  std::vector<obj_world*> made = chain(v);
  ASSERT_EQ(made.size(), 13u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(made[i]->getType(), OBJ_FRAGMENT);
    EXPECT_FLOAT_EQ(made[i]->getFloat(ATTR_DAMAGE), 20.0f);
  }
  auto* sphere = dynamic_cast<obj_killingsphere*>(made.back());
  ASSERT_NE(sphere, nullptr);
  EXPECT_FLOAT_EQ(sphere->radius, 12.5f);
  EXPECT_FLOAT_EQ(sphere->damage_per_second, 100.0f / 3.0f);
  EXPECT_EQ(v->attached, nullptr);
  EXPECT_EQ(v->colModel, nullptr);
  // A wreck takes no more damage and bursts no more.
  v->damage(5000);
  v->kill();
  EXPECT_EQ(chain(v).size(), 13u);
  keep_chain(v);
  calls().clear();
  v->draw();
  EXPECT_TRUE(calls().empty());
}

TEST_F(Vehicles, CameraStepsOutToTheSide) {
  obj_vehicle* v = tank();
  free_camera cam;
  // The camera's own offset of 1.5 is replaced by the head height of 2 while attached and given
  // back on setView(nullptr).
  cam.camera_set_offset(0, 1.5f, 0);
  cam.up = Vector3(0, 1, 0);
  v->setView(&cam);
  frame(v, 20);
  EXPECT_NEAR(cam.position.y, v->position.y + 2.0f - 2.0f, 1e-5f);  // eye at position + head
  v->setView(nullptr);
  EXPECT_EQ(cam.eye_offset.y, 1.5f);
  // (up x direction) x the model's max.z: one box half to the side.
  EXPECT_NEAR(cam.position.x, v->position.x + 2.0f, 1e-5f);
  EXPECT_EQ(v->view, nullptr);
}

TEST_F(Vehicles, FallsInTheAirAndRestsOnWater) {
  // Starting 50 units up, each 20 ms frame adds -0.6 * 0.02 to the fall speed, which is -0.036
  // after three frames, and the position moves by the fall speed each frame.
  obj_vehicle* v = tank(0, Vector3(0, 50, 0));
  frame(v, 20);  // first step: still counted on the ground
  EXPECT_EQ(v->on_ground, 0);
  float y = v->position.y;
  for (int i = 1; i <= 3; ++i) {
    frame(v, 20);
    EXPECT_NEAR(v->fall_velocity.y, -0.6f * 0.02f * i, 1e-6f);
    EXPECT_NEAR(v->position.y, y + v->fall_velocity.y, 1e-4f);
    y = v->position.y;
  }
  stand_in water(OBJ_WATER, Vector3());
  water.water_level = 10;
  obj_vehicle* floating = tank(0, Vector3(0, 9, 0));
  for (int i = 0; i < 10; ++i) {
    // Contact with the water is handed in before every frame, and the vehicle then rests at 9
    // under a water level of 10 with no fall speed.
    floating->collide(&water);
    frame(floating, 20);
  }
  EXPECT_EQ(floating->on_ground, 1);
  EXPECT_EQ(floating->fall_velocity.y, 0.0f);
  EXPECT_NEAR(floating->position.y, 9.0f, 1e-3f);
}

TEST_F(Vehicles, StandsOnTerrainTrianglesAndFallsBesideThem) {
  // A flat cell of 20 x 20 in the terrain's coordinates, the terrain at y = 2.
  const float h = 10;
  // Two triangles cover x and z from -10 to 10. They are gathered with an offset of (0, 2, 0), so
  // the surface lies at y = 2. A start at x = 30 is outside them and falls.
  std::vector<terrain_triangle> cell = {
      {Vector3(-h, 0, -h), Vector3(-h, 0, h), Vector3(h, 0, h), Vector3(0, 1, 0), 14},
      {Vector3(-h, 0, -h), Vector3(h, 0, h), Vector3(h, 0, -h), Vector3(0, 1, 0), 14}};
  struct Case {
    Vector3 start;
    bool grounded;
  } cases[] = {{Vector3(0, 2, 0), true}, {Vector3(30, 2, 0), false}};
  for (const Case& c : cases) {
    obj_vehicle* v = tank(0, c.start);
    for (int i = 0; i < 5; ++i) {
      v->vehicle_gather_terrain(cell, Vector3(0, 2, 0), 0);
      frame(v, 20);
    }
    EXPECT_EQ(v->on_ground, c.grounded ? 1 : 0);
    if (c.grounded) EXPECT_NEAR(v->position.y, 2.0f, 1e-3f);
    else EXPECT_LT(v->position.y, 2.0f);
  }
}

TEST_F(Vehicles, SteeringGrowsWithSpeedAndStayYawTurnsInPlace) {
  obj_vehicle* v = tank();
  // At speed 25 with a 0.02 s step, turn(1) swings the heading by -0.05 rad, and yaw is the same
  // angle in degrees, about -2.865.
  v->time_step = 0.02f;
  v->speed = 25;
  v->turn(1);
  // A positive turn moves +z towards -x (the rotation's own sense).
  EXPECT_NEAR(std::atan2(v->direction.x, v->direction.z), -0.05f, 1e-5f);
  EXPECT_NEAR(v->yaw, -0.05f * 57.29578f, 1e-3f);
  v->speed = 0;
  const Vector3 before = v->direction;
  // At speed 0 an ordinary turn changes nothing; with stay_yaw set, a turn works in place and
  // gives 0.02 rad.
  v->turn(1);
  EXPECT_EQ(v->direction.x, before.x);
  v->stay_yaw = 1;
  v->direction = Vector3(0, 0, 1);
  v->turn(-1);
  EXPECT_NEAR(std::atan2(v->direction.x, v->direction.z), 0.02f, 1e-6f);
}

TEST_F(Vehicles, ThrottleGainsAccelerateAndTimeScaleCountsTwice) {
  obj_vehicle* v = tank();
  stand_in water(OBJ_WATER, Vector3());
  water.water_level = 1;
  v->time_step = 0.02f;
  v->speed = 20;
  // One throttle step at speed 20 gives 20 + 6 * 0.02 = 20.12, marks the vehicle as moved and uses
  // fuel.
  v->move(1);
  EXPECT_NEAR(v->speed, 20 + 6 * 0.02f, 1e-5f);
  EXPECT_TRUE(v->moved);
  EXPECT_LT(v->fuel, 50.0f);
  v->speed = 10;
  // With slowdown 0 the speed stays 10 for ten 100 ms frames, which is 1 s. A scale of 2 counted
  // twice gives 10 * 1 * 2 * 2 = 40 units instead of 10.
  core_time_scale = 2;
  v->slowdown = 0;
  const float z = v->position.z;
  for (int i = 0; i < 10; ++i) {
    v->collide(&water);
    frame(v, 100);
  }
  EXPECT_NEAR(v->position.z - z, 40.0f, 1e-2f);
}

TEST_F(Vehicles, BumpsHurtBothAndBounceBack) {
  obj_vehicle* a = tank(0, Vector3(0, 0, 0));
  obj_vehicle* b = tank(180, Vector3(0, 0, 3));
  a->speed_back = 20;
  a->speed = 10;
  b->speed = 6;
  // Both sides of the bump are reported. Each loses the sum of the two speeds, 10 + 6 = 16, going
  // from 100 to 84. Each speed is turned back, and the front vehicle is pushed 0.5 back along -z.
  a->collide(b);
  b->collide(a);
  EXPECT_EQ(a->health, 84.0f);
  EXPECT_EQ(b->health, 84.0f);
  EXPECT_EQ(a->speed, -10.0f);
  EXPECT_EQ(b->speed, -6.0f);
  EXPECT_NEAR(a->position.z, -0.5f, 1e-5f);

  obj_vehicle* slow = tank(0, Vector3(0, 0, 0));
  slow->speed = 2;
  // Against b, now at -6, a slow vehicle at 2 bounces back to -4.
  slow->collide(b);
  EXPECT_EQ(slow->speed, -4.0f);
}

TEST_F(Vehicles, RidesAlongOnAMovingShip) {
  obj_ship* ship = keep(new obj_ship("boat", 90, Vector3(0, 0, 0)));
  keep_chain(ship);
  ship->speed = 5;
  obj_vehicle* v = tank(0, Vector3(0, 4, 0));  // on the deck: the box's top
  float x = 0;
  // Ten frames of 100 ms at ship speed 5 carry the vehicle about 5 units along x, measured from
  // the second frame on. It keeps its deck height of 4.
  for (int i = 0; i < 11; ++i) {
    if (i == 1) x = v->position.x;  // after the first frame has settled it
    v->collide(ship);
    advance(100);
    ship->update();
    v->update();
  }
  EXPECT_EQ(v->on_ground, 1);
  // Carried by the deck's velocity; the slide through the deck's triangles
  // gives back a little of each frame's carry.
  EXPECT_NEAR(v->position.x - x, 5.0f, 0.6f);
  EXPECT_NEAR(v->position.y, 4.0f, 1e-3f);
}

TEST_F(Vehicles, MissingModelLeavesAHarmlessVehicle) {
  write_text("vehicles/ghost.dat", "name Ghost\nmodel models\\none.ms3d\nhealth 10\nfuel 5\n");
  // The model file does not exist, so the vehicle has no model and no collision shape. Drawing,
  // updating and firing must then record nothing and link nothing.
  obj_vehicle* v = keep(new obj_vehicle("ghost", 0, Vector3()));
  EXPECT_EQ(v->model, nullptr);
  EXPECT_EQ(v->colModel, nullptr);
  calls().clear();
  v->draw();
  frame(v, 20);
  v->fire(v);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(v->next, nullptr);
}

TEST_F(Vehicles, DrawPlacesTurnsAndDrawsTheFrame) {
  // The draw pushes a matrix, moves to the position, turns by the yaw about y, draws the model and
  // pops; the inner push and pop come from the model's frame draw.
  obj_vehicle* v = tank(90, Vector3(1, 2, 3));
  calls().clear();
  v->draw();
  // The model's own frame draw brackets each mesh.
  EXPECT_EQ(calls(), (Calls{"push", "translate 1 2 3", "rotate 90 0 1 0", "model", "push", "pop", "pop"}));
}

// ---- ships --------------------------------------------------------------------------

class Ships : public Vehicles {};

TEST_F(Ships, TowersStandOnTheDeckBehindTheShip) {
  struct Case {
    float yaw;
    Vector3 tower;
  } cases[] = {{0, Vector3(0, 3, -10)}, {90, Vector3(-10, 3, 0)}};
  for (const Case& c : cases) {
    obj_ship* ship = keep(new obj_ship("boat", c.yaw, Vector3(5, 0, 5)));
    std::vector<obj_world*> towers = chain(ship);
    keep_chain(ship);
    ASSERT_EQ(towers.size(), 1u);
    auto* tower = dynamic_cast<obj_vehicle*>(towers[0]);
    ASSERT_NE(tower, nullptr);
    EXPECT_NEAR((tower->position - (Vector3(5, 0, 5) + c.tower)).length(), 0.0f, 1e-4f);
    EXPECT_NEAR(tower->yaw, c.yaw, 1e-4f);
    EXPECT_EQ(tower->getInt(ATTR_SNAPGROUND), 0);
  }
  // A tower naming a vehicle file that does not exist, or a ship file that does not exist, makes
  // construction throw obj_load_error.
  write_text("ships/broken.dat", std::string(kBoat) + "newtower \"nothing 0 0 0\"\n");
  EXPECT_THROW(obj_ship("broken", 0, Vector3()), obj_load_error);
  EXPECT_THROW(obj_ship("none", 0, Vector3()), obj_load_error);
}

TEST_F(Ships, AlarmOnceThenHeelSinkAndVanish) {
  obj_ship* ship = keep(new obj_ship("boat", 0, Vector3()));
  keep_chain(ship);
  // At 90 damage the alarm sound starts and alarm_played is set. Once it is stopped, a further 5
  // points do not start it again. The total of 100 empties the fuel and starts the sinking.
  ship->damage(90);
  EXPECT_TRUE(ship->engine_sound_2()->sound->isPlaying());
  EXPECT_EQ(ship->alarm_played, 1);
  ship->engine_sound_2()->command(CMD_STOP);
  ship->damage(5);
  EXPECT_FALSE(ship->engine_sound_2()->sound->isPlaying());
  ship->damage(5);
  EXPECT_EQ(ship->fuel, 0.0f);
  // After 1 s the hull has heeled to a pitch of 1 and a roll of -1 and sunk 1 unit. It is removed
  // after 4 s, which is 4 units down, and it drops its attachment and fire sound.
  frame(ship, 1000);
  EXPECT_NEAR(ship->pitch, 1.0f, 1e-5f);
  EXPECT_NEAR(ship->roll, -1.0f, 1e-5f);
  EXPECT_NEAR(ship->sink_offset.y, -1.0f, 1e-5f);
  frame(ship, 2000);
  EXPECT_EQ(ship->state, OBJ_ALIVE);
  frame(ship, 1000);  // 4 units down: the box's height
  EXPECT_EQ(ship->state, OBJ_DEAD);
  EXPECT_EQ(ship->attached, nullptr);
  EXPECT_EQ(ship->fire_sound, nullptr);
}

// Where a model point ends up when the recorded calls ("translate x y z",
// "rotate a x y z") are applied in call order, as the fixed-function OpenGL
// back-end applies them: the last call turns the point first.
Vector3 placed_in_call_order(const std::vector<std::string>& calls, Vector3 p) {
  // Only the last translate is kept. The rotations are applied from the last call back to the
  // first, each through the matrix of a fresh coll_placement read in column-major order.
  Vector3 move;
  std::vector<std::array<float, 4>> turns;
  for (const std::string& c : calls) {
    float a, x, y, z;
    if (std::sscanf(c.c_str(), "rotate %f %f %f %f", &a, &x, &y, &z) == 4) turns.push_back({a, x, y, z});
    if (std::sscanf(c.c_str(), "translate %f %f %f", &x, &y, &z) == 3) move = Vector3(x, y, z);
  }
  for (auto t = turns.rbegin(); t != turns.rend(); ++t) {
    coll_placement one;
    one.rotate((*t)[0], (*t)[1], (*t)[2], (*t)[3]);
    float m[16];
    one.world_matrix(m);
    p = Vector3(p.x * m[0] + p.y * m[4] + p.z * m[8], p.x * m[1] + p.y * m[5] + p.z * m[9],
                p.x * m[2] + p.y * m[6] + p.z * m[10]);
  }
  return p + move;
}

TEST_F(Ships, AHeelingHullIsDrawnWhereItsShapeCollides) {
  obj_ship* ship = keep(new obj_ship("boat", 90, Vector3()));
  keep_chain(ship);
  ship->pitch = 30;  // heeled over while sinking
  ship->roll = -10;
  calls().clear();
  ship->draw();
  // The back-ends that build the matrix from the angles (as the collision
  // placement does) and the one that turns in call order put a corner of
  // the hull in the same place.
  const Vector3 corner(-2, 4, -2);
  // The collision placement composes pitch 30 about x, then yaw 90 about y, then roll -10 about z;
  // the draw calls must put the corner (-2, 4, -2) at the same point within 1e-4.
  coll_placement angles;
  angles.rotate(30, 1, 0, 0), angles.rotate(90, 0, 1, 0), angles.rotate(-10, 0, 0, 1);
  float m[16];
  angles.world_matrix(m);
  const Vector3 by_angles(corner.x * m[0] + corner.y * m[4] + corner.z * m[8],
                          corner.x * m[1] + corner.y * m[5] + corner.z * m[9],
                          corner.x * m[2] + corner.y * m[6] + corner.z * m[10]);
  const Vector3 by_calls = placed_in_call_order(calls(), corner);
  EXPECT_LT((by_calls - by_angles).length(), 1e-4f);
  // The collision shape has its corner there too.
  auto* probe = keep(new stand_in(OBJ_HOUSE, by_calls - Vector3(0, 0.1f, 0)));
  probe->give_box("models\\fragment.ms3d");
  EXPECT_TRUE(obj_colmodel_collides(ship->colModel, probe->colModel));
  auto* upright = keep(new stand_in(OBJ_HOUSE, Vector3(-2, 4, 2) - Vector3(0, 0.1f, 0)));  // the corner unheeled
  upright->give_box("models\\fragment.ms3d");
  EXPECT_FALSE(obj_colmodel_collides(ship->colModel, upright->colModel));
}

TEST_F(Ships, RunsAgroundAndFiresOnlyRocket2s) {
  obj_ship* ship = keep(new obj_ship("boat", 0, Vector3()));
  keep_chain(ship);
  ship->speed = 8;
  auto* land = keep(new stand_in(OBJ_HEIGHTMAP, Vector3()));
  land->give_box("models\\target.ms3d");
  auto* other = keep(new obj_ship("boat", 0, Vector3()));
  keep_chain(other);
  // A ship going through another ship keeps its speed. Touching the height map costs it its speed
  // of 8 in health, 100 to 92, turns the speed back and pushes it 0.5 back.
  ship->collide(other);  // ships pass through each other
  EXPECT_EQ(ship->speed, 8.0f);
  ship->collide(land);
  EXPECT_EQ(ship->health, 92.0f);
  EXPECT_EQ(ship->speed, -8.0f);
  EXPECT_NEAR(ship->position.z, -0.5f, 1e-5f);

  // Weapon type 2 spends a shot and plays the sound, but fires nothing.
  obj_world* before = ship->next;
  ship->fire(ship);
  EXPECT_EQ(ship->next, before);
  // Weapon type 2 spent one of its 2 rounds.
  EXPECT_EQ(ship->ammunition, 1);
  EXPECT_TRUE(ship->fire_sound->sound->isPlaying());
}

TEST_F(Ships, FactoriesMakeVehiclesAndShips) {
  // The factories return plain obj_world pointers; getType tells which kind each one built.
  obj_world* v = keep(new_vehicle("tank", 0, Vector3()));
  obj_world* s = keep(new_ship("boat", 0, Vector3()));
  keep_chain(s);
  EXPECT_EQ(v->getType(), OBJ_VEHICLE);
  EXPECT_EQ(s->getType(), OBJ_SHIP);
  EXPECT_EQ(s->getFloat(ATTR_HEAD_HEIGHT), 0.0f);
}

}  // namespace
