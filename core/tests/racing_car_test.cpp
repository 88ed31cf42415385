// The race car: car file, construction, attributes, commands, reset,
// carreturn, release, drawing and the debug lines.
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/free_camera.h"
#include "core/racing/obj_kdx_raceorder.h"
#include "core/racing/racing_factories.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_kit.h"
#include "racing_support.h"

namespace racing_test {
namespace {

using Car = std::unique_ptr<obj_kdx_car>;
using Calls = std::vector<std::string>;

class RaceCar : public World {
 protected:
  Car make(const char* file = "test", obj_world* start = nullptr, float yaw = 0, Vector3 at = {}) {
    return Car(new obj_kdx_car(file, start, yaw, at.x, at.y, at.z));
  }
};

TEST_F(RaceCar, CarFileFillsTheCar) {
  obj_kdx_raceorder start(1, 0, 3, 4, 5);
  Car car(static_cast<obj_kdx_car*>(new_kdx_car("test", &start, 0, Vector3(3, 4, 5))));
  EXPECT_EQ(car->getType(), OBJ_KDX_CAR);
  EXPECT_STREQ(car->getString(0), "Test Car");
  EXPECT_EQ(car->getString(1), nullptr);
  EXPECT_EQ(car->gears.size(), 2u);
  EXPECT_EQ(car->camera_count, 2);
  EXPECT_EQ(car->wheelaccel, KDX_WHEELS_REAR);
  EXPECT_FLOAT_EQ(car->rpm, 1000);
  EXPECT_FLOAT_EQ(car->wheel_radius, 0.4f);
  EXPECT_NEAR(car->wheel_circumference, 0.8f * 3.1415927f, 1e-5);
  EXPECT_EQ(car->body_model, car->body_models[0]);
  EXPECT_NE(car->colModel, nullptr);
  EXPECT_EQ(car->prev_checkpoint.get(), &start);
  EXPECT_EQ(car->next_checkpoint(), &start);
  // Wheels lifted by the wheel radius; the car reaches the farthest wheel.
  expect_near(car->wheels[KDX_LF].position, Vector3(1, 0.4f, 1.5f));
  expect_near(car->wheels[KDX_RR].rest_position, Vector3(-1, 0.4f, -1.5f));
  EXPECT_NEAR(car->car_radius, 0.4f + std::sqrt(1 + 0.16f + 2.25f), 1e-5);
  EXPECT_EQ(car->body.contact, 1);
  // No sound system: the car goes without its engine sound.
  EXPECT_EQ(car->engine_sound, nullptr);

  struct Case {
    int id;
    float value;
  } floats[] = {{ATTR_HEALTH, 1}, {ATTR_SPEED, 0}, {ATTR_RADIUS, car->body_models[0]->bound_radius},
                {ATTR_YAW, 0},    {ATTR_MASS, 1000}, {ATTR_DAMAGE, 0}};
  for (const auto& c : floats) EXPECT_FLOAT_EQ(car->getFloat(c.id), c.value) << c.id;
  EXPECT_EQ(car->getInt(ATTR_FINISHED), 0);
  EXPECT_EQ(car->getInt(ATTR_STARTED), 0);
  EXPECT_EQ(car->getInt(ATTR_TRANSPARENT), 0);
}

// One heading throughout: the one the car is built with, the one it reports,
// the one it is drawn with and the one its direction has, for every heading;
// wheels and cameras turn with it as one body.
TEST_F(RaceCar, OneHeadingForBuildingDrawingAndDriving) {
  // Where the wheels and the first camera sit for a car facing +z.
  const Vector3 lf(1, 0.4f, 1.5f), rr(-1, 0.4f, -1.5f), behind(0, 3, -6);
  for (float heading : {0.0f, 45.0f, 90.0f, 200.0f, -30.0f}) {
    SCOPED_TRACE(heading);
    const heading_turn turn(heading);
    Car car = make("test", nullptr, heading);
    EXPECT_FLOAT_EQ(car->getFloat(ATTR_YAW), heading);
    expect_near(car->direction, Vector3(std::sin(heading * 0.017453292f), 0, std::cos(heading * 0.017453292f)));
    expect_near(car->wheels[KDX_LF].position, turn.to_world(lf));
    expect_near(car->wheels[KDX_RR].rest_position, turn.to_world(rr));
    expect_near(car->cameras[0], turn.to_world(behind));
    // A driving step that does not turn keeps the heading.
    tick(*car, 20);
    EXPECT_NEAR(std::remainder(car->yaw - heading, 360.0f), 0, 1e-3);
    // The body is drawn turned by the same heading (its last turn about +y),
    // so the wheels stand where its own wheel points are drawn.
    calls().clear();
    car->draw();
    float drawn = 1000;
    for (const std::string& c : calls()) {
      float angle, x, y, z;
      if (std::sscanf(c.c_str(), "rotate %f %f %f %f", &angle, &x, &y, &z) == 4 && y == 1) drawn = angle;
    }
    EXPECT_NEAR(std::remainder(drawn - heading, 360.0f), 0, 1e-3);

    // Set to another heading, from whatever it had.
    car->setFloat(ATTR_YAW, heading + 90);
    EXPECT_FLOAT_EQ(car->getFloat(ATTR_YAW), heading + 90);
    const heading_turn turned(heading + 90);
    expect_near(car->direction, turned.to_world(Vector3(0, 0, 1)));
    expect_near(car->wheels[KDX_LF].rest_position, turned.to_world(lf));
    expect_near(car->cameras[0], turned.to_world(behind));
  }
  Car car = make();
  car->setFloat(ATTR_SPEED, 7);
  car->setFloat(ATTR_MASS, 5);
  EXPECT_FLOAT_EQ(car->getFloat(ATTR_SPEED), 7);
  EXPECT_FLOAT_EQ(car->getFloat(ATTR_MASS), 5);
}

TEST_F(RaceCar, MissingLinesTakeTheirDefaults) {
  car_file("bare",
           "model a b models\\body.ms3d\n"
           "wheel_model models\\wheel.ms3d\n"
           "wheelaccel r\n");
  Car car = make("bare");
  ASSERT_EQ(car->cameras.size(), 1u);
  expect_near(car->cameras[0], Vector3());
  ASSERT_EQ(car->gears.size(), 1u);
  EXPECT_FLOAT_EQ(car->accel(), 5);
  EXPECT_FLOAT_EQ(car->speed_max(), 20);
  EXPECT_EQ(car->wheelaccel, KDX_WHEELS_REAR);  // lower case changes nothing
  // Missing levels of detail only stop drawing.
  EXPECT_EQ(car->body_models[0], nullptr);
  car->command(CMD_CAMERA_NEXT);
  EXPECT_EQ(car->camera_current, 0);
  car->command(CMD_CAMERA_PREV);
  EXPECT_EQ(car->camera_current, 0);

  for (auto [letter, value] : {std::pair{"F", KDX_WHEELS_FRONT}, {"4", KDX_WHEELS_ALL}, {"x", KDX_WHEELS_REAR}}) {
    car_file("drive", std::string(kCarFile) + "wheelaccel " + letter + "\n");
    EXPECT_EQ(make("drive")->wheelaccel, value) << letter;
  }
}

// Numbers a car file gives out of range or not at all are named with the
// file and key, and the car drives on safe values: nothing that is not a
// number reaches its movement, its drawing or its engine sound.
TEST_F(RaceCar, BadNumbersInTheCarFileAreNamedAndReplaced) {
  car_file("broken", std::string(kCarFile) +
                         "wheel_absorb 0\nmass nan\ngear 5 0\nrpm_max 500\nwheel_lf 1e40 0 -1\ncamera inf 1 2\n"
                         "angle_borderline -5\nsteer_user 1e39\n");
  Car car = make("broken");
  const char* expected[] = {
      "^3Warning! vehicles\\broken.kdx: wheel_absorb \"0\" is not a number from 0.001 to 1e+09; 50 is used.",
      "^3Warning! vehicles\\broken.kdx: mass \"nan\" is not a number from 0.001 to 1e+09; 1000 is used.",
      "^3Warning! vehicles\\broken.kdx: gear \"0\" is not a number from 0.001 to 100000; 20 is used.",
      "^3Warning! vehicles\\broken.kdx: wheel_lf \"1e40\" is not a number from -1000 to 1000; 0 is used.",
      "^3Warning! vehicles\\broken.kdx: camera \"inf\" is not a number from -1000 to 1000; 0 is used.",
      "^3Warning! vehicles\\broken.kdx: angle_borderline \"-5\" is not a number from 0.001 to 100000; 30 is used.",
      "^3Warning! vehicles\\broken.kdx: steer_user \"1e39\" is not a number from 0 to 100000; 80 is used.",
      "^3Warning! vehicles\\broken.kdx: rpm_max 500 is not above rpm_min 1000; 2000 is used.",
  };
  for (const char* line : expected) EXPECT_TRUE(said(line)) << line;
  EXPECT_FLOAT_EQ(car->wheel_absorb, 50);
  EXPECT_FLOAT_EQ(car->mass, 1000);
  ASSERT_EQ(car->gears.size(), 3u);
  EXPECT_FLOAT_EQ(car->gears[2].top_speed, 20);

  // Flat out, full lock, through a long frame: every value stays a number.
  thing water(OBJ_WATER, Vector3());
  water.water_level = 1;
  car->command(CMD_START);
  car->gear = 2;
  for (int i = 0; i < 100; ++i) {
    car->collide(&water);
    car->move(1);
    car->turn(1);
    tick(*car, i == 50 ? 3000 : 20);
    for (float v : {car->position.x, car->position.y, car->position.z, car->lean, car->roll, car->pitch, car->rpm,
                    car->speed, car->yaw, car->wheel_spin})
      ASSERT_TRUE(std::isfinite(v)) << "frame " << i;
  }
}

TEST_F(RaceCar, NoWheelModelOrThirdBodyModelFailsConstruction) {
  car_file("nowheel", "model models\\body.ms3d models\\body.ms3d models\\body.ms3d\n");
  car_file("nobody", "model models\\body.ms3d models\\body.ms3d\nwheel_model models\\wheel.ms3d\n");
  EXPECT_THROW(make("nowheel"), obj_load_error);
  EXPECT_THROW(make("nobody"), obj_load_error);
  messages().clear();
  EXPECT_THROW(make("absent"), obj_load_error);
  EXPECT_TRUE(said("^3Warning! car file vehicles\\absent.kdx not found or empty.")) << messages().size();
}

TEST_F(RaceCar, InputAndGearsWaitForTheStart) {
  Car car = make();
  car->move(1);
  car->turn(-1);
  car->command(CMD_GEAR_UP);
  EXPECT_EQ(car->throttle, 0);
  EXPECT_EQ(car->steer_input, 0);
  EXPECT_EQ(car->gear, 0);

  car->command(CMD_START);
  EXPECT_EQ(car->getInt(ATTR_STARTED), 1);
  car->move(1);
  car->turn(-1);
  EXPECT_EQ(car->throttle, 1);
  EXPECT_EQ(car->steer_input, -1);
  const int gears[] = {1, 1};  // the last gear stays
  for (int g : gears) {
    car->command(CMD_GEAR_UP);
    EXPECT_EQ(car->gear, g);
  }
  car->command(CMD_GEAR_DOWN);
  car->command(CMD_GEAR_DOWN);
  EXPECT_EQ(car->gear, 0);

  car->rolled = 1;
  car->command(CMD_GEAR_UP);
  car->move(0.5f);
  EXPECT_EQ(car->gear, 0);
  EXPECT_EQ(car->throttle, 1);

  // Cameras wrap both ways.
  car->command(CMD_CAMERA_PREV);
  EXPECT_EQ(car->camera_current, 1);
  car->command(CMD_CAMERA_NEXT);
  EXPECT_EQ(car->camera_current, 0);
}

TEST_F(RaceCar, ResumeAfterALongPauseStepsATenthOfASecond) {
  Car car = make();
  car->command(CMD_PAUSE);
  EXPECT_EQ(car->paused, 1);
  const Vector3 before = car->position;
  tick(*car, 5000);
  expect_near(car->position, before);  // frozen
  car->command(CMD_RESUME);
  core_time_scale = 2;
  tick(*car, 0);
  EXPECT_FLOAT_EQ(car->time_step, 0.2f);
}

// Reset puts the car on its start facing the checkpoint after it, whichever
// way the course starts and wherever the car was heading.
TEST_F(RaceCar, ResetFacesTheCourseFromTheStart) {
  for (float course : {0.0f, 45.0f, 90.0f, 135.0f, 200.0f, 270.0f, 315.0f}) {
    SCOPED_TRACE(course);
    const Vector3 way = heading_turn(course).to_world(Vector3(0, 0, 30));
    obj_kdx_raceorder start(1, 0, 10, 0, 10), next(2, 0, 10 + way.x, 0, 10 + way.z);
    start.next = &next;
    Car car = make("test", &start, 0, Vector3(10, 0, 10));
    car->command(CMD_START);
    car->finished = 1;
    car->speed = 12;
    car->gear = 1;
    car->steer = 30;
    tick(*car, 100);  // turns it somewhat
    car->setFloat(ATTR_YAW, course + 123);
    car->position = Vector3(50, 3, 50);
    car->set_next_checkpoint(nullptr);
    car->command(CMD_RESET);
    EXPECT_EQ(car->getInt(ATTR_STARTED), 0);
    EXPECT_EQ(car->getInt(ATTR_FINISHED), 0);
    EXPECT_EQ(car->gear, 0);
    EXPECT_EQ(car->speed, 0);
    expect_near(car->position, Vector3(10, 0, 10));
    EXPECT_EQ(car->next_checkpoint(), &start);
    expect_near(car->direction, way * (1.0f / 30), 1e-4f);
    EXPECT_NEAR(std::remainder(car->getFloat(ATTR_YAW) - course, 360.0f), 0, 1e-3);
  }
  // Without a checkpoint after the start: the heading it was built with.
  obj_kdx_raceorder alone(1, 0, 0, 0, 0);
  Car car = make("test", &alone, 200);
  car->setFloat(ATTR_YAW, 10);
  car->command(CMD_RESET);
  EXPECT_FLOAT_EQ(car->getFloat(ATTR_YAW), 200);
}

TEST_F(RaceCar, CarreturnPutsTheCarBetweenItsCheckpointsFacingTheNext) {
  obj_kdx_raceorder a(1, 0, 0, 0, 0), b(2, 0, 0, 0, 20);
  Car car = make("test", &a);
  tick(*car, 10);
  car->set_next_checkpoint(&b);
  struct Case {
    Vector3 from;
    Vector3 expected;
  } cases[] = {
      {{3, 5, 15}, {0, 0.65f, 20 - std::sqrt(59.0f)}},  // within half the way: on the line, lifted
      {{0, 0, -30}, {0, 0, 0}},                          // farther: on the previous checkpoint
  };
  for (const auto& c : cases) {
    car->position = c.from;
    car->rolled = 1;
    car->lean = 40;
    car->gear = 1;
    car->speed = 9;
    car->setFloat(ATTR_YAW, 137);  // heading anywhere
    ASSERT_TRUE(car->kdx_car_return());
    expect_near(car->position, c.expected);
    expect_near(car->direction, Vector3(0, 0, 1), 1e-4f);
    EXPECT_EQ(car->rolled, 0);
    EXPECT_EQ(car->lean, 0);
    EXPECT_EQ(car->gear, 0);
    EXPECT_FLOAT_EQ(car->speed, 0.25f);
    for (const kdx_wheel& w : car->wheels) expect_near(w.position, w.rest_position);
    tick(*car, 10);
  }
}

TEST_F(RaceCar, CarreturnOnOneCheckpointFacesTheOneAfterIt) {
  obj_kdx_raceorder start(1, 0, 10, 0, 10), next(2, 0, 10, 0, -20);
  start.next = &next;
  Car car = make("test", &start);
  tick(*car, 10);
  car->position = Vector3(12, 1, 10);
  ASSERT_TRUE(car->kdx_car_return());  // right after a reset: both links on the start
  expect_near(car->position, Vector3(10, 0, 10));
  expect_near(car->direction, Vector3(0, 0, -1));

  // Nothing after it either: the heading stays.
  start.next = nullptr;
  car->setFloat(ATTR_YAW, 45);
  ASSERT_TRUE(car->kdx_car_return());
  EXPECT_FLOAT_EQ(car->getFloat(ATTR_YAW), 45);
}

TEST_F(RaceCar, CarreturnWithoutCheckpointsFailsAndKeepsThePlace) {
  Car car = make();
  car->position = Vector3(4, 5, 6);
  car->speed = 3;
  car->command(CMD_CARRETURN);
  EXPECT_TRUE(said("^3Warning! Process 'carreturn()' failed."));
  expect_near(car->position, Vector3(4, 5, 6));
  expect_near(car->direction, Vector3(0, 0, 1));
  EXPECT_EQ(car->speed, 0);  // its first step still ran
}

TEST_F(RaceCar, CarreturnCommandDrivesOneStepAtOnce) {
  obj_kdx_raceorder a(1, 0, 0, 0, 0), b(2, 0, 0, 0, 20);
  Car car = make("test", &a);
  car->set_next_checkpoint(&b);
  car->position = Vector3(0, 0, 15);
  const uint32_t before = car->time_last;
  car->command(CMD_CARRETURN);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(car->time_last, clock_.now);
  EXPECT_GT(clock_.now - (before - 500), 100u);
  EXPECT_FLOAT_EQ(car->time_step, 0.1f);  // the longest step there is
}

TEST_F(RaceCar, KillReleasesOnceAndLeavesADeadCar) {
  obj_kdx_raceorder start(1, 0, 0, 0, 0);
  Car car = make("test", &start);
  car->kill();
  EXPECT_EQ(car->state, OBJ_DEAD);
  EXPECT_EQ(car->colModel, nullptr);
  EXPECT_EQ(car->body_model, nullptr);
  EXPECT_EQ(car->next_checkpoint(), nullptr);
  EXPECT_EQ(car->prev_checkpoint.get(), nullptr);
  EXPECT_TRUE(car->gears.empty());
  EXPECT_EQ(car->cameras.size(), 2u);
  car->kill();
  car->command(CMD_START);
  EXPECT_EQ(car->started, 0);
  car->draw();
  tick(*car, 100);
  EXPECT_TRUE(calls().empty());
}

TEST_F(RaceCar, DeletedCheckpointsAreForgotten) {
  auto a = std::make_unique<obj_kdx_raceorder>(1, 0, 0, 0, 0);
  Car car = make("test", a.get());
  a.reset();
  EXPECT_EQ(car->start_object.get(), nullptr);
  EXPECT_EQ(car->prev_checkpoint.get(), nullptr);
  EXPECT_EQ(car->next_checkpoint(), nullptr);
  car->command(CMD_RESET);  // no start left: stays where it is
  EXPECT_EQ(car->next_checkpoint(), nullptr);
}

TEST_F(RaceCar, CameraFollowsAndIsLetGoSideways) {
  Car car = make("test", nullptr, 0, Vector3(1, 2, 3));
  free_camera cam;
  cam.up = Vector3(0, 1, 0);
  car->setView(&cam);
  expect_near(cam.position, Vector3(1, 2, 3));
  expect_near(cam.direction, Vector3(0, 0, 1));
  car->command(CMD_CAMERA_NEXT);
  tick(*car, 10);
  expect_near(cam.position, car->position + car->cameras[1]);
  const Vector3 at = cam.position;
  car->setView(nullptr);
  EXPECT_EQ(car->view, nullptr);
  // up x direction = (1, 0, 0), times the body's max.z (1).
  expect_near(cam.position, at + Vector3(1, 0, 0));
}

TEST_F(RaceCar, DrawsWheelsThenBody) {
  Car car = make();
  car->yaw = 30;
  car->steer = 20;
  car->wheel_spin = 45;
  car->draw();
  const Calls expected = {
      "push",
      "push", "translate 1 0.4 -1.5", "rotate 180 0 1 0", "rotate 30 0 1 0", "rotate -45 1 0 0", "draw", "pop",
      "push", "translate 1 0.4 1.5", "rotate 180 0 1 0", "rotate 30 0 1 0", "rotate -10 0 1 0",
      "rotate -45 1 0 0", "draw", "pop",
      "push", "translate -1 0.4 -1.5", "rotate 30 0 1 0", "rotate 45 1 0 0", "draw", "pop",
      "push", "translate -1 0.4 1.5", "rotate 30 0 1 0", "rotate -10 0 1 0", "rotate 45 1 0 0", "draw", "pop",
      "push", "translate 0 0 0", "translate 0 0 0", "rotate 30 0 1 0", "rotate 0 0 0 1", "rotate 0 0 0 1",
      "rotate 0 1 0 0", "draw", "pop",
      "pop"};
  EXPECT_EQ(calls(), expected);
}

// Drawn, the car is one body: each wheel stands where the body's own turns
// put its place in the car, whatever the heading, lean, roll and pitch, so in
// a chase view the body does not swing round its wheels while it corners.
TEST_F(RaceCar, DrawnAsOneBodyWithItsWheels) {
  for (float heading : {0.0f, 30.0f, 200.0f}) {
    SCOPED_TRACE(heading);
    Car car = make("test", nullptr, heading);
    car->speed = 15;
    car->steer = 40;
    car->lean = -12;  // cornering
    car->roll = 8;
    car->pitch = -5;
    calls().clear();
    car->draw();
    // The body: translate, lift, then the turns.
    std::vector<std::string> c = calls();
    ASSERT_GE(c.size(), 9u);
    coll_placement body;
    const std::vector<std::string> body_calls(c.end() - 9, c.end() - 2);
    for (const std::string& call : body_calls) {
      float a, x, y, z;
      if (std::sscanf(call.c_str(), "translate %f %f %f", &x, &y, &z) == 3) body.translate(x, y, z);
      if (std::sscanf(call.c_str(), "rotate %f %f %f %f", &a, &x, &y, &z) == 4) body.rotate(a, x, y, z);
    }
    float m[16];
    body.world_matrix(m);
    auto place = [&m](Vector3 v) {
      return Vector3(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                     v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]);
    };
    // The wheels, in drawing order LR, LF, RR, RF, each at its place in the
    // car (facing +z: left +x, front +z) as the body's turns put it.
    const Vector3 in_car[4] = {{1, 0.4f, -1.5f}, {1, 0.4f, 1.5f}, {-1, 0.4f, -1.5f}, {-1, 0.4f, 1.5f}};
    int wheel = 0;
    for (size_t i = 0; i + 1 < c.size() && wheel < 4; ++i) {
      float x, y, z;
      if (c[i] != "push" || std::sscanf(c[i + 1].c_str(), "translate %f %f %f", &x, &y, &z) != 3) continue;
      if (i + 9 >= c.size() - 1) break;  // the body's own
      expect_near(Vector3(x, y, z), place(in_car[wheel]), 1e-3f);
      ++wheel;
    }
    EXPECT_EQ(wheel, 4);
  }
}

TEST_F(RaceCar, RolledCarLiftsItsBodyAndLeansItsWheels) {
  Car car = make();
  car->rolled = 1;
  car->lean = 30;
  car->roll_offset = Vector3(0.2f, 0.5f, 0);
  car->draw();
  ASSERT_GE(calls().size(), 7u);
  const Calls first_wheel(calls().begin() + 1, calls().begin() + 7);
  EXPECT_EQ(first_wheel, (Calls{"push", "translate 1 0.4 -1.5", "rotate 0 0 1 0", "rotate 210 0 0 1",
                                "draw", "pop"}));
  const Calls body(calls().end() - 10, calls().end() - 5);
  EXPECT_EQ(body, (Calls{"push", "translate 0 0 0", "translate 0 0.5 0", "rotate 0 0 1 0",
                         "rotate 30 0 0 1"}));
}

TEST_F(RaceCar, NothingDrawnBehindTheCameraOrWithoutModels) {
  Car behind = make("test", nullptr, 0, Vector3(0, 0, -30));
  behind->draw();
  EXPECT_TRUE(calls().empty());
  Car car = make();
  car->wheel_model = nullptr;
  car->draw();
  EXPECT_TRUE(calls().empty());
}

TEST_F(RaceCar, DebugLinesShowTheDrivingValues) {
  Car car = make();
  car->rpm = 1234.7f;
  car->speed = 10;
  car->drawHud();
  EXPECT_EQ(text_.lines, (Calls{"0 60 200 0 rpm = 1234", "0 60 220 0 rpm_min = 1000",
                                "0 60 240 0 rpm_max = 6000", "1 60 260 0 speed_max() = 72",
                                "1 60 280 0 accel() = 5", "0 60 300 0 speed = 36 km/h",
                                "0 60 320 0 gear = 1"}));
}

}  // namespace
}  // namespace racing_test
