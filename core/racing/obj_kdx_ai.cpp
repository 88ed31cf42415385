#include "core/racing/obj_kdx_ai.h"

#include <cmath>
#include <cstdio>

#include "core/core_globals.h"
#include "core/racing/obj_kdx_raceorder.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_kit.h"
#include "core/world/scenery_factories.h"

namespace {

// The flat way from a to b, scaled to unit length (zero when they meet).
Vector3 flat_unit(Vector3 from, Vector3 to) {
  Vector3 d = to - from;
  d.y = 0;
  const float len = d.length();
  return len > 0 ? d / len : Vector3();
}

// A number out of range or not a number at all is named with its file and
// key, and leaves the value the driver had.
const obj_fields<obj_kdx_ai> kFields{
    {.key = "angle_fear", .value = &obj_kdx_ai::angle_fear, .range = {0, 180}},
    {.key = "angle_slow", .value = &obj_kdx_ai::angle_slow, .range = {0, 180}},
    {.key = "angle_down", .value = &obj_kdx_ai::angle_down, .range = {0, 180}},
    {.key = "rpm_up_percent", .value = &obj_kdx_ai::rpm_up_percent, .range = {0, 1e6f}},
    {.key = "rpm_down_percent", .value = &obj_kdx_ai::rpm_down_percent, .range = {0, 1e6f}},
    {.key = "turn_dist_fear", .value = &obj_kdx_ai::turn_dist_fear, .range = {0, 1e6f}},
    {.key = "speed_min", .value = &obj_kdx_ai::speed_min, .range = {0, 1e6f}},
    {.key = "speed_max_percent", .value = &obj_kdx_ai::speed_max_percent, .range = {0, 1e6f}},
};

}  // namespace

obj_kdx_ai::obj_kdx_ai(const char* driver, const char* car, obj_world* start, float dx, float dy,
                       float dz)
    : obj_world(Vector3()) {
  start_position = Vector3();
  paused = 0;
  read_driver_file(driver);

  target = kdx_next_raceorder(start);
  const Vector3 origin = start ? start->position : Vector3();
  Vector3 h = (target ? target->position : origin) - origin;
  h.y = 0;
  h.normalize();
  // The offset is given as for a car facing +z, and turned with the car.
  const float heading = heading_of(h);
  const Vector3 offset = heading_turn(heading).to_world(Vector3(dx, dy, dz));

  start_object = start;
  start_position = origin + offset;

  driver_car = obj_build_or(
      [&] {
        auto* c = new obj_kdx_car(car, start, heading, start_position.x, start_position.y, start_position.z);
        c->set_next_checkpoint(target);
        append(c);
        return c;
      },
      [] {
        core_output("^1ERROR! AI's car couldn't be created!");
        return nullptr;
      });
  returning = 0;

  // The marker is a plain prop, made without a model too (it then draws
  // nothing).
  marker = nullptr;
  if (driver_car) {
    obj_world* next_cp = driver_car->next_checkpoint();
    marker = obj_build_or(
        [&] { return new_plane("models_we\\kdx_raceorder.ms3d", 0.0f, next_cp ? next_cp->position : Vector3()); },
        [] { return nullptr; });
  }
  if (!marker) core_output("^3Warning! plane not created");
}

obj_kdx_ai::~obj_kdx_ai() { delete marker; }

void obj_kdx_ai::read_driver_file(const char* driver) {
  kFields.read(*this, "kdx_ai", driver, ".dat", "driver file", obj_missing::warn);
  // What the driving step compares with.
  angle_fear_cos = std::cos(angle_fear * 0.017453292f);
  angle_slow_cos = std::cos(angle_slow * 0.017453292f);
  angle_down_cos = std::cos(angle_down * 0.017453292f);
  turn_dist_fear_sq = turn_dist_fear * turn_dist_fear;
}

void obj_kdx_ai::draw() {
  if (marker) marker->draw();
}

void obj_kdx_ai::command(int code) {
  if (code == CMD_RESET)
    kdx_ai_reset();
  else if (code == CMD_PAUSE)
    paused = 1;
  else if (code == CMD_RESUME)
    paused = 0;
}

void obj_kdx_ai::kdx_ai_update() {
  obj_kdx_car* car = driver_car;
  if (!car || paused) return;

  // At the finish, or past the last checkpoint of a course without one: stop.
  obj_world* next_cp = car->next_checkpoint();
  if (car->finished || !next_cp) {
    car->command(CMD_GEAR_DOWN);
    car->move(-1.0f);
    return;
  }

  float throttle = 1.0f;
  Vector3 d = next_cp->position - car->position;
  d.y = 0;
  const Vector3 u = flat_unit(car->position, next_cp->position);
  const Vector3 side = u.cross(core_camera.up) * -1.0f;
  float c = car->direction.dot(u);

  target = kdx_next_raceorder(next_cp);
  float c2 = 1.0f;
  if (target) c2 = u.dot(flat_unit(next_cp->position, target->position));
  // Near the checkpoint the turn after it counts too.
  if (d.lengthSquared() < turn_dist_fear_sq) c *= c2;

  const float steer = static_cast<float>(sign_of(car->direction.dot(side)));
  const float a = std::fabs(c);
  if (a <= angle_fear_cos) {
    throttle = 0;
    if (a <= angle_slow_cos && car->speed > speed_min) {
      throttle = -1.0f;
      if (a <= angle_down_cos) car->command(CMD_GEAR_DOWN);
    }
  }
  car->turn(steer);
  if (car->speed_max() * speed_max_percent > car->speed) car->move(throttle);

  const float r = car->rpm / car->rpm_max * 100.0f;
  if (r >= rpm_up_percent)
    car->command(CMD_GEAR_UP);
  else if (r <= rpm_down_percent)
    car->command(CMD_GEAR_DOWN);

  if (car->rolled) {
    car->command(CMD_CARRETURN);
    returning = 1;
  }
  if (returning && car->speed == 0) car->command(CMD_CARRETURN);

  if (marker && car->next_checkpoint()) marker->position = car->next_checkpoint()->position;
}

void obj_kdx_ai::kdx_ai_reset() {
  position = start_position;
  target = kdx_next_raceorder(start_object);
  if (driver_car)
    driver_car->kdx_car_reset();
  else
    core_output("^1ERROR! AI's car is NOT exists!");
  returning = 0;
}

void obj_kdx_ai::kdx_ai_release() {
  if (state == OBJ_DEAD) return;
  driver_car = nullptr;
  target = nullptr;
  owner = nullptr;
  if (marker) {
    marker->kill();
    delete marker;
    marker = nullptr;
  }
  state = OBJ_DEAD;
}
