// The race car on the move: drive, steering, roll-over, ground contact, the
// contacts gathered in the collision pass, and checkpoint progress.
#include <cmath>
#include <memory>

#include "core/racing/obj_kdx_raceorder.h"
#include "core/world/coll_placement.h"
#include "core/world/scenery_factories.h"
#include "modellib/modellib.h"
#include "racing_support.h"

namespace racing_test {
namespace {

using Car = std::unique_ptr<obj_kdx_car>;

class Driving : public World {
 protected:
  Car make(Vector3 at = {}, obj_world* start = nullptr) {
    return Car(new obj_kdx_car("test", start, 0, at.x, at.y, at.z));
  }
  // One frame: the collision pass against the objects, then the update.
  void frame(obj_kdx_car& car, std::initializer_list<obj_world*> others, uint32_t ms) {
    for (obj_world* o : others) car.collide(o);
    tick(car, ms);
  }
};

TEST_F(Driving, CarComesToRestOnWaterOneUnitBelowItsLevel) {
  thing water(OBJ_WATER, Vector3());
  water.water_level = 10;
  Car car = make(Vector3(0, 12, 0));
  car->collide(&water);
  ASSERT_EQ(car->gathered.size(), 2u);
  for (const contact_triangle& t : car->gathered) {
    EXPECT_EQ(t.a.y, 9);
    expect_near(t.normal, Vector3(0, 1, 0));
  }
  for (int i = 0; i < 200; ++i) frame(*car, {&water}, 20);
  EXPECT_NEAR(car->position.y, 9, 1e-3);
  EXPECT_EQ(car->body.contact, 1);
  for (const kdx_wheel& w : car->wheels) EXPECT_EQ(w.contact, 1);
  EXPECT_NEAR(car->pitch, 0, 1e-4);
  EXPECT_NEAR(car->roll, 0, 1e-4);
}

// The water plane is two huge triangles meeting on the line x = z: along and
// across it the car keeps all four wheels down and full throttle gives the
// whole acceleration (5 a second for 3 seconds).
TEST_F(Driving, FullThrottleOnWaterAlongItsDiagonal) {
  thing water(OBJ_WATER, Vector3());
  water.water_level = 10;
  struct Case {
    Vector3 start;
    float heading;
  } cases[] = {{{0, 9, 0}, 45}, {{30, 9, 31}, 45}, {{-500, 9, -499.5f}, 225}, {{0, 9, 0}, 135}, {{7, 9, 7}, 315}};
  for (const auto& c : cases) {
    Car car = make(c.start);
    car->setFloat(ATTR_YAW, c.heading);
    car->command(CMD_START);
    int frames_all_down = 0;
    for (int i = 0; i < 150; ++i) {
      car->collide(&water);
      car->move(1);
      tick(*car, 20);
      int down = 0;
      for (const kdx_wheel& w : car->wheels) down += w.contact;
      frames_all_down += down == 4;
    }
    EXPECT_EQ(frames_all_down, 150) << c.start.x << " " << c.heading;
    EXPECT_NEAR(car->speed, 15, 1e-3) << c.start.x << " " << c.heading;
    EXPECT_NEAR(car->position.y, 9, 1e-3) << c.start.x << " " << c.heading;
  }
}

// A long frame (the window dragged, the machine busy) counts as a tenth of a
// second: the car does not jump through what stands in its way.
TEST_F(Driving, LongFrameIsAShortStep) {
  thing water(OBJ_WATER, Vector3());
  water.water_level = 1;
  Car car = make();
  car->speed = 44;
  car->collide(&water);
  tick(*car, 2000);
  EXPECT_FLOAT_EQ(car->time_step, 0.1f);
  EXPECT_NEAR(car->position.z, 44 * 0.1f, 0.1f);
  // At normal frame lengths nothing changes.
  tick(*car, 30);
  EXPECT_FLOAT_EQ(car->time_step, 0.03f);
}

TEST_F(Driving, FallAddsTheWholeDropEachFrame) {
  // Off the ground the drop grows by gravity x dt each frame and is added
  // whole every frame, so the fall depends on the frame length.
  struct Case {
    uint32_t ms;
    float drop_y, position_y;
  } cases[] = {{50, -0.6f * 0.05f * 4, -0.6f * 0.05f * 10}, {100, -0.6f * 0.1f * 4, -0.6f * 0.1f * 10}};
  for (const auto& c : cases) {
    Car car = make();
    for (int i = 0; i < 5; ++i) tick(*car, c.ms);
    EXPECT_NEAR(car->body.drop.y, c.drop_y, 1e-5) << c.ms;
    EXPECT_NEAR(car->position.y, c.position_y, 1e-5) << c.ms;
    EXPECT_EQ(car->body.contact, 0);
  }
}

TEST_F(Driving, TimeScaleEntersTheMovementTwice) {
  for (float scale : {1.0f, 2.0f}) {
    core_time_scale = scale;
    Car car = make();
    car->speed = 10;
    car->time_step = 0.1f * scale;  // what the update computes for 100 ms
    car->kdx_car_move();
    EXPECT_NEAR(car->position.z, 1.0f * scale * scale, 1e-5) << scale;
  }
}

TEST_F(Driving, DrivenWheelsOnTheGroundDecideThePush) {
  struct Case {
    int wheelaccel;
    int contacts[4];  // LF, LR, RF, RR
    float gain;       // of accel x throttle x dt
    float pull;       // turn, of dt x speed
  } cases[] = {
      {KDX_WHEELS_REAR, {1, 1, 1, 1}, 1, 0},
      {KDX_WHEELS_REAR, {0, 1, 0, 0}, 0.70710677f, 0.25f},
      {KDX_WHEELS_REAR, {0, 0, 0, 1}, 0.70710677f, -0.25f},
      {KDX_WHEELS_REAR, {1, 0, 1, 0}, 0.2f, 0},
      {KDX_WHEELS_FRONT, {1, 0, 0, 0}, 0.70710677f, -0.25f},
      {KDX_WHEELS_FRONT, {0, 0, 1, 0}, 0.70710677f, 0.25f},
      {KDX_WHEELS_ALL, {1, 1, 1, 1}, 1, 0},
      {KDX_WHEELS_ALL, {0, 1, 0, 0}, 0.70710677f, 0},
      {KDX_WHEELS_ALL, {0, 0, 0, 0}, 0.2f, 0},
  };
  for (const auto& c : cases) {
    Car car = make();
    car->wheelaccel = c.wheelaccel;
    for (int i = 0; i < 4; ++i) car->wheels[i].contact = c.contacts[i];
    car->speed = 10;
    car->throttle = 1;
    car->time_step = 0.1f;
    const Vector3 dir = car->direction;
    car->kdx_car_drive();
    const float speed = 10 + 5 * 0.1f * c.gain;
    EXPECT_NEAR(car->speed, speed, 1e-5) << c.wheelaccel << " " << c.gain;
    expect_near(car->direction, vec_rotate_y(dir, 0.1f * speed * c.pull * 0.017453292f));
    EXPECT_EQ(car->throttle, -0.15f);
  }
}

TEST_F(Driving, RevLimiterAndNoReverse) {
  Car car = make();
  car->command(CMD_START);
  car->time_step = 0;
  car->rpm = 6500;
  car->throttle = 1;
  car->speed = 25;
  tick(*car, 100);  // brakes at twice the gear's acceleration (wheels down since construction)
  EXPECT_NEAR(car->speed, 25 - 2 * 5 * 0.1f, 1e-4);

  car->speed = 0;
  car->move(-1);
  tick(*car, 100);
  EXPECT_EQ(car->speed, 0);
}

// A car file whose first gear has no top speed gets the usual one: the car
// pulls away on the ground as the same car with "gear 5 20" does.
TEST_F(Driving, GearWithoutTopSpeedDrivesAsTheUsualGear) {
  car_file("notop", std::string(kCarFile).replace(std::string(kCarFile).find("gear 5 20"), 9, "gear 5 0"));
  thing water(OBJ_WATER, Vector3());
  water.water_level = 1;
  Car usual = make();
  Car notop(new obj_kdx_car("notop", nullptr, 0, 0, 0, 0));
  for (obj_kdx_car* car : {usual.get(), notop.get()}) car->command(CMD_START);
  for (int i = 0; i < 50; i++) {
    clock_.now += 20;
    for (obj_kdx_car* car : {usual.get(), notop.get()}) {
      car->collide(&water);
      car->move(1);
      car->update();
    }
  }
  EXPECT_NEAR(usual->speed, 5, 1e-3);  // a second at the first gear's 5 a second
  EXPECT_GT(usual->position.z, 2);
  EXPECT_EQ(notop->speed, usual->speed);
  expect_near(notop->position, usual->position);
  EXPECT_EQ(notop->rpm, usual->rpm);
}

TEST_F(Driving, SteeringRisesToItsLimitAndReturns) {
  Car car = make();
  car->command(CMD_START);
  for (int i = 0; i < 3; ++i) {
    car->turn(1);
    tick(*car, 100);
  }
  // Up at steer_user (80) per second: 8 a frame.
  EXPECT_NEAR(car->steer, 24, 1e-4);
  for (int i = 0; i < 10; ++i) {
    car->turn(1);
    tick(*car, 100);
  }
  EXPECT_NEAR(car->steer, 40 - 6, 1e-4);  // capped, then back by steer_back x dt
  for (int i = 0; i < 10; ++i) tick(*car, 100);
  EXPECT_EQ(car->steer, 0);
  EXPECT_EQ(car->steer_sign, 0);
}

TEST_F(Driving, WheelSpinStaysWithinATurn) {
  Car car = make();
  for (float speed : {1.0f, 333.0f, 1e6f}) {
    car->speed = speed;
    car->rolled = 1;  // keeps the speed falling slowly, no drive
    tick(*car, 100);
    EXPECT_GE(car->wheel_spin, 0);
    EXPECT_LT(car->wheel_spin, 360);
  }
  car->wheel_circumference = 0;
  car->speed = 5;
  tick(*car, 100);
  EXPECT_TRUE(std::isfinite(car->wheel_spin));
}

TEST_F(Driving, HardCorneringRollsTheCarOver) {
  Car car = make();
  car->speed = 20;
  car->steer = 100;  // lean = -20 x 100 / 50 = -40, beyond 30
  car->rolled = 0;
  tick(*car, 10);
  ASSERT_EQ(car->rolled, 1);
  EXPECT_EQ(car->roll_pivot.x, car->body_models[0]->min.x);
  // Rolling: the lean grows by 50 per second to 90, speed falls by 10.
  const float lean = car->lean;
  const float speed = car->speed;
  tick(*car, 100);
  EXPECT_NEAR(car->lean, lean - 5, 1e-4);
  EXPECT_NEAR(car->speed, speed - 1, 1e-4);
  for (int i = 0; i < 30; ++i) tick(*car, 100);
  EXPECT_EQ(car->lean, -90);
  // The offset is taken before the lean is held at 90.
  EXPECT_NEAR(car->roll_offset.y, vec_rotate_z(car->roll_pivot, -95 * 0.017453292f).y, 1e-4);
  // Input is ignored until carreturn or reset.
  car->command(CMD_START);
  car->move(1);
  EXPECT_NE(car->throttle, 1);

  Car still = make();
  still->roll = 20;
  tick(*still, 10);
  EXPECT_EQ(still->rolled, 0);  // standing still, only the body roll counts
}

TEST_F(Driving, BodyTiltFollowsTheWheels) {
  struct Case {
    float lift[4];  // LF, LR, RF, RR
    int roll_sign, pitch_sign;
  } cases[] = {
      {{0, 0, 0, 0}, 0, 0},
      {{0.5f, 0.5f, 0, 0}, 1, 0},  // left wheels up
      {{0.5f, 0, 0.5f, 0}, 0, -1},  // front wheels up
  };
  for (const auto& c : cases) {
    Car car = make();
    for (int i = 0; i < 4; ++i) car->wheels[i].drop = Vector3(0, c.lift[i], 0);
    car->kdx_car_body_tilt();
    EXPECT_EQ(car->roll > 1e-4f ? 1 : (car->roll < -1e-4f ? -1 : 0), c.roll_sign);
    EXPECT_EQ(car->pitch > 1e-4f ? 1 : (car->pitch < -1e-4f ? -1 : 0), c.pitch_sign);
    if (c.roll_sign == 0 && c.pitch_sign == 0)
      for (const kdx_wheel& w : car->wheels) expect_near(w.position, w.rest_position);
  }
}

TEST_F(Driving, WheelsStandOnGatheredTrianglesTheBodyDoesNot) {
  Car car = make(Vector3(0, 5, 0));
  const Vector3 up(0, 1, 0);
  // Under the wheels, far below the body sphere's reach this frame.
  car->gathered.push_back({Vector3(-50, 4.9f, -50), Vector3(50, 4.9f, 50), Vector3(50, 4.9f, -50), up, {}});
  car->gathered.push_back({Vector3(-50, 4.9f, -50), Vector3(-50, 4.9f, 50), Vector3(50, 4.9f, 50), up, {}});
  car->time_step = 0.01f;
  car->kdx_car_move();
  EXPECT_EQ(car->body.contact, 0);
  for (const kdx_wheel& w : car->wheels) EXPECT_EQ(w.contact, 1);
  EXPECT_TRUE(car->gathered.empty());
  EXPECT_TRUE(car->touching.empty());
}

TEST_F(Driving, CollideGathersOnlyWhenItMay) {
  thing water(OBJ_WATER, Vector3());
  water.water_level = 1;  // touching the car at rest on the origin
  thing prop(OBJ_PLANE, Vector3());
  Car car = make();
  car->collide(car.get());
  car->collide(nullptr);
  EXPECT_TRUE(car->gathered.empty());
  car->collide(&water);
  EXPECT_EQ(car->gathered.size(), 2u);
  EXPECT_EQ(car->touching.size(), 2u);
  car->collide(&prop);  // adds nothing, and each triangle is filtered once a step
  EXPECT_EQ(car->gathered.size(), 2u);
  EXPECT_EQ(car->touching.size(), 2u);

  car->command(CMD_PAUSE);
  car->collide(&water);
  EXPECT_EQ(car->gathered.size(), 2u);
  car->command(CMD_RESUME);
  car->kill();
  car->collide(&water);
  EXPECT_TRUE(car->gathered.empty());
}

// A terrain triangle as the heightmap keeps them.
struct ground_triangle {
  Vector3 a, b, c, normal;
  float radius;
};

TEST_F(Driving, TerrainAndStaticTrianglesAreTurnedByTheirYaw) {
  Car car = make(Vector3(10, 0, 0));
  // One terrain triangle beside the origin, on the +x side of the terrain.
  const ground_triangle t{Vector3(9, 0, -1), Vector3(11, 0, 1), Vector3(11, 0, -1), Vector3(0, 1, 0), 1.5f};
  car->kdx_car_gather_heightmap(&t, 1, Vector3(), 0);
  ASSERT_EQ(car->gathered.size(), 1u);
  // Turned by 90 degrees, as the renderer turns it, the terrain's +x lies at
  // the world's -z: nothing here.
  car->gathered.clear();
  car->kdx_car_gather_heightmap(&t, 1, Vector3(), 90);
  EXPECT_TRUE(car->gathered.empty());
  car->position = Vector3(0, 0, -10);
  car->kdx_car_gather_heightmap(&t, 1, Vector3(), 90);
  ASSERT_EQ(car->gathered.size(), 1u);
  expect_near(car->gathered[0].a, Vector3(-1, 0, -9));  // (x, z) to (z, -x)

  // A box prop (the body model) next to the car, and one too far away.
  car->gathered.clear();
  Model* box = modellib_get("models\\body.ms3d");
  ASSERT_NE(box, nullptr);
  car->kdx_car_gather_static(box, Vector3(0, 0, -12), 45);
  EXPECT_FALSE(car->gathered.empty());
  for (const contact_triangle& g : car->gathered) EXPECT_NEAR(g.normal.length(), 1, 1e-5);
  car->gathered.clear();
  car->kdx_car_gather_static(box, Vector3(0, 0, 100), 0);
  EXPECT_TRUE(car->gathered.empty());
}

// Where the renderer draws a point of a model turned by yaw and moved to at.
Vector3 drawn_at(Vector3 model_point, float yaw, Vector3 at) {
  coll_placement p;
  p.translate(at);
  p.rotate(yaw, 0, 1, 0);
  float m[16];
  p.world_matrix(m);
  const Vector3 v = model_point;
  return Vector3(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                 v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]);
}

// A static wall, turned by its yaw, stops the car where the wall is drawn;
// where it would stand turned the other way, or opposite, the car drives on.
TEST_F(Driving, TurnedStaticWallStopsTheCarWhereItIsDrawn) {
  // A wall across the model's +x axis: 1 thick at x = 5, 10 wide, 3 high.
  modelgen::Ms3dModel wall_model = modelgen::box_model(2);
  for (auto& v : wall_model.vertices) {
    v.x = v.x * 0.5f + 5;
    v.y *= 1.5f;
    v.z *= 5;
  }
  object_test::write_model("models/wall.ms3d", wall_model);
  thing water(OBJ_WATER, Vector3());
  water.water_level = 1;  // the ground at y = 0
  const Vector3 origin(20, 0, -30);

  // Drives for three seconds from 8 units before the point, towards it, and
  // gives how far along that way the car got.
  auto drive = [&](obj_world& wall, Vector3 point, Vector3 way) {
    Car car = make(point - way * 8);
    car->setFloat(ATTR_YAW, heading_of(way));
    car->command(CMD_START);
    float farthest = -100;
    for (int i = 0; i < 150; ++i) {
      car->collide(&water);
      car->collide(&wall);
      car->move(1);
      tick(*car, 20);
      farthest = std::fmax(farthest, (car->position - point).dot(way));
    }
    return farthest;
  };
  // The wall's triangles a car standing a unit before the point gathers.
  auto gathered_near = [&](obj_world& wall, Vector3 point, Vector3 way) {
    Car car = make(point - way);
    car->collide(&wall);
    return car->gathered.size();
  };

  for (float yaw : {0.0f, 45.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    std::unique_ptr<obj_world> wall(new_static("models\\wall.ms3d", yaw, origin));
    ASSERT_NE(wall, nullptr);
    // The middle of the wall's near face as drawn, and the way through it.
    const Vector3 face = drawn_at(Vector3(4.5f, 0, 0), yaw, origin);
    const Vector3 through = drawn_at(Vector3(1, 0, 0), yaw, Vector3());
    EXPECT_GT(gathered_near(*wall, face, through), 0u);
    // The body sphere (radius 1.5) stops at the face.
    EXPECT_NEAR(drive(*wall, face, through), -1.5f, 0.05f);

    // Where it would stand turned by -yaw, and on the opposite side, there
    // is nothing (unless that is too close to the wall itself to tell).
    for (float other : {-yaw, yaw + 180}) {
      const Vector3 there = drawn_at(Vector3(4.5f, 0, 0), other, origin);
      if ((there - face).length() < 6) continue;
      const Vector3 way = drawn_at(Vector3(1, 0, 0), other, Vector3());
      EXPECT_EQ(gathered_near(*wall, there, way), 0u) << "turned " << other;
      EXPECT_GT(drive(*wall, there, way), 10) << "turned " << other;
    }
  }
}

TEST_F(Driving, CheckpointsAdvanceWithinFiveUnitsInWorldListOrder) {
  struct Case {
    Vector3 car;
    bool advances;
  } cases[] = {
      {{5, 0, 0}, false},
      {{4.99f, 0, 0}, true},
      {{4, -4, 0}, false},  // height counts: squared distance 32
  };
  for (const auto& c : cases) {
    obj_kdx_raceorder first(3, 0, 0, 0, 0), second(1, 0, 50, 0, 0);
    thing between(OBJ_PLANE, Vector3());
    first.next = &between;
    between.next = &second;
    Car car = make(c.car, &first);
    car->position = c.car;
    car->kdx_car_checkpoint();
    EXPECT_EQ(car->next_checkpoint(), c.advances ? &second : &first);
    EXPECT_EQ(car->prev_checkpoint.get(), &first);
  }
}

TEST_F(Driving, FinishIsReachedOnceAndCoursesWithoutItRunOut) {
  obj_kdx_raceorder start(1, 0, 0, 0, 0), finish(2, 1, 0, 0, 0), last(1, 0, 0, 0, 0);
  start.next = &finish;
  Car car = make({}, &start);
  car->kdx_car_checkpoint();
  EXPECT_EQ(car->next_checkpoint(), &finish);
  car->kdx_car_checkpoint();
  EXPECT_EQ(car->getInt(ATTR_FINISHED), 1);
  EXPECT_EQ(car->next_checkpoint(), &finish);
  EXPECT_EQ(kdx_next_raceorder(&finish), nullptr);

  Car lost = make({}, &last);
  lost->kdx_car_checkpoint();
  EXPECT_EQ(lost->next_checkpoint(), nullptr);
  EXPECT_EQ(lost->finished, 0);
  lost->command(CMD_CARRETURN);
  EXPECT_TRUE(said("^3Warning! Process 'carreturn()' failed."));
}

}  // namespace
}  // namespace racing_test
