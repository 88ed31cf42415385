// The car's driving step: gears and throttle into speed, the rev limiter,
// steering, roll-over, wheel spin, engine pitch, camera and level of detail.
#include <cmath>

#include "common/text_utils.h"

#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/racing/obj_kdx_car.h"
#include "core/racing/racing_clock.h"
#include "core/racing/obj_kdx_raceorder.h"
#include "core/world/obj_sound.h"
#include "modellib/modellib.h"

namespace {

float model_min_x(const Model* m) { return m ? m->min.x : 0.0f; }
float model_max_x(const Model* m) { return m ? m->max.x : 0.0f; }

// The turn a car with one driven wheel on the ground makes while it
// accelerates: it pulls towards the side of the wheel that grips.
float one_wheel_pull(int wheelaccel, int wheel) {
  if (wheelaccel == KDX_WHEELS_REAR) return wheel == KDX_LR ? 0.25f : -0.25f;
  return wheel == KDX_LF ? -0.25f : 0.25f;
}

// The engine sound's frequency, 7 Hz a revolution, at most what a sound
// buffer plays (and never a conversion of something that is no number).
int engine_frequency(float rpm) {
  const float hz = 7.0f * rpm;
  if (!(hz > 0.0f)) return 0;
  if (hz > 200000.0f) return 200000;
  return static_cast<int>(hz);
}

}  // namespace

void obj_kdx_car::kdx_car_update() {
  if (state == OBJ_DEAD || paused) return;

  time_step = racing_time_step(time_last);
  const float dt = time_step;

  // Rev limiter.
  if (rpm > rpm_max) throttle = -2.0f;
  if (std::trunc(rpm) == std::trunc(rpm_max)) throttle = -0.01f;
  if (rpm < rpm_min) rpm = rpm_min;

  if (rolled)
    speed -= 10.0f * dt;
  else
    kdx_car_drive();
  if (speed < 0) speed = 0;

  kdx_car_move();
  kdx_car_checkpoint();
  kdx_car_turn(steer * dt);

  // Lean in the corners and the roll-over.
  if (!rolled) {
    lean = -speed * steer / wheel_absorb;
    if (std::fabs(lean) + std::fabs(roll) > angle_borderline) {
      if (lean == 0) lean = static_cast<float>(sign_of(roll));
      pitch = roll = 0;
      rolled = 1;
      kdx_car_wheels_to_rest();
      const Model* shape = body_models[0];
      roll_pivot = Vector3(sign_of(lean) < 0 ? model_min_x(shape) : model_max_x(shape), 0, 0);
    }
  } else {
    lean += sign_of(lean) * 50.0f * dt;
    roll_offset = vec_rotate_z(roll_pivot, lean * 0.017453292f);
    if (std::fabs(lean) > 90.0f) lean = sign_of(lean) * 90.0f;
    kdx_car_roll_wheels();
  }

  // Steering: the input turns the rate up to steer_max, which returns to 0
  // at steer_back per second.
  steer += steer_input * dt * (steer_user + steer_back);
  steer_input = 0;
  steer_sign = static_cast<float>(sign_of(steer));
  if (steer * steer_sign > steer_max) steer = steer_max * steer_sign;
  steer -= steer_back * steer_sign * dt;
  if (steer * steer_sign < 0) steer = 0;

  // Wheel spin, kept within 0 to 360 (a wheel without size does not spin).
  const float spin = wheel_spin + speed * dt / wheel_circumference * 180.0f;
  if (std::isfinite(spin)) {
    wheel_spin = std::fmod(spin, 360.0f);
    if (wheel_spin < 0) wheel_spin += 360.0f;
  }

  rpm = rpm_min + speed / speed_max() * (rpm_max - rpm_min);

  if (engine_sound) {
    engine_sound->position = position;
    engine_sound->update();
    engine_sound->setInt(ATTR_FREQUENCY, engine_frequency(rpm));
  }

  if (view) view->position = position + cameras[camera_current];

  // Level of detail by the distance to the core camera.
  const float d2 = (position - core_camera.position).lengthSquared();
  int level = 0;
  if (d2 > 625.0f) {
    level = 1;
    if (d2 > 2500.0f) {
      level = 2;
      if (d2 > 10000.0f) level = 3;
    }
  }
  body_model = body_models[level];
  wheel_model = wheel_models[level];

  // Other objects test against the collision model where the car is now,
  // whether or not it is drawn.
  kdx_car_place_colmodel();
}

void obj_kdx_car::kdx_car_drive() {
  const float dt = time_step;
  const float a = accel() * throttle * dt;
  if (wheelaccel == KDX_WHEELS_ALL) {
    // Every wheel drives: all four on the ground give the full push, some of
    // them part of it, none a fifth as in the air.
    const int on_ground = wheels[0].contact + wheels[1].contact + wheels[2].contact + wheels[3].contact;
    if (on_ground == 4)
      speed += a;
    else if (on_ground > 0)
      speed += a * 0.70710677f;
    else
      speed += a * 0.2f;
  } else if (wheelaccel == KDX_WHEELS_REAR || wheelaccel == KDX_WHEELS_FRONT) {
    const int left = wheelaccel == KDX_WHEELS_REAR ? KDX_LR : KDX_LF;
    const int right = wheelaccel == KDX_WHEELS_REAR ? KDX_RR : KDX_RF;
    const bool l = wheels[left].contact != 0, r = wheels[right].contact != 0;
    if (l && r) {
      speed += a;
    } else if (l || r) {
      speed += a * 0.70710677f;
      kdx_car_turn(dt * speed * one_wheel_pull(wheelaccel, l ? left : right));
    } else {
      speed += a * 0.2f;
    }
  }
  throttle = -0.15f;
}

void obj_kdx_car::kdx_car_turn(float angle) {
  turn_vectors(angle);
  yaw = heading_of(direction);
}

void obj_kdx_car::kdx_car_checkpoint() {
  obj_world* next_cp = next_checkpoint();
  if (!next_cp || finished) return;
  if ((position - next_cp->position).lengthSquared() >= 25.0f) return;
  if (next_cp->getInt(ATTR_FINISH)) {
    finished = 1;
    return;
  }
  prev_checkpoint = next_cp;
  set_next_checkpoint(kdx_next_raceorder(next_cp));
}
