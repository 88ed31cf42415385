#include "core/racing/obj_kdx_car.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "common/number_check.h"
#include "common/text_utils.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_sound.h"
#include "core/free_camera.h"
#include "core/racing/obj_kdx_raceorder.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_sound.h"
#include "modellib/modellib.h"

namespace {

// A model from the table, loaded when it is not there yet.
Model* fetch_model(const char* name) {
  if (!name || !*name) return nullptr;
  if (Model* m = modellib_get(name)) return m;
  return modellib_add(name, core_resolve_file(name, core_pack_list));
}

void fetch_models(const parsed_line& line, Model* out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = i < line.argc ? fetch_model(line.arg[i]) : nullptr;
}

// How far from the car a wheel or a camera may be.
constexpr float kLongestReach = 1000.0f;

// The looping engine sound at the car's place, or null (with a warning) when
// the sound system cannot make one.
obj_snd_loop3d* make_engine_sound(const char* sound, Vector3 at) {
  if (core_sound_manager) {
    try {
      return new obj_snd_loop3d(sound, at);
    } catch (...) {
    }
  }
  core_output("Warning! sound object not loaded in KDX_CAR");
  return nullptr;
}

// The model's bounds, read only when the model exists.
Vector3 model_min(const Model* m) {
  return m ? m->min : Vector3();
}
Vector3 model_max(const Model* m) {
  return m ? m->max : Vector3();
}
float model_radius(const Model* m) {
  return m ? m->bound_radius : 0.0f;
}

// The heading from `from` towards `to` along the ground, into `heading`;
// false (and `heading` kept) without `to` or when it stands on `from`.
bool heading_towards(Vector3 from, const obj_world* to, float& heading) {
  if (!to) return false;
  Vector3 h = to->position - from;
  h.y = 0;
  if (h.lengthSquared() < 1e-12f) return false;
  heading = heading_of(h);
  return true;
}

}  // namespace

obj_kdx_car::obj_kdx_car(const char* car, obj_world* start, float yaw_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  start_yaw = yaw_;
  start_object = start;
  prev_checkpoint = start;
  set_next_checkpoint(start);

  wheelaccel = KDX_WHEELS_REAR;
  read_car_file(car);
  if (engine_sound) engine_sound->command(CMD_PLAY);

  if (cameras.empty()) cameras.push_back(Vector3());
  if (gears.empty()) gears.push_back(kdx_gear{5.0f, 20.0f});

  gear = 0;
  rpm = rpm_min;
  wheel_model = wheel_models[0];
  body_model = body_models[0];
  camera_current = 0;
  camera_count = static_cast<int>(cameras.size());
  steer_sign = wheel_spin = steer = 0;

  // The wheel radius and the collision model need their models: without them
  // there is no car, and the engine sound that already plays goes too.
  if (!wheel_models[0] || !body_models[2]) {
    drop_engine_sound();
    throw std::runtime_error(!wheel_models[0] ? "car without a wheel model"
                                              : "car without a third body model");
  }
  wheel_radius = -model_min(wheel_models[0]).y;
  wheel_circumference = std::fabs(2.0f * wheel_radius) * 3.1415927f;

  body_model = body_models[2];
  kdx_car_build_colmodel();
  body_model = body_models[0];

  // The car file's wheels and cameras are those of a car facing +x, heading
  // 90; everything is turned from there to the heading given.
  finished = started = 0;
  speed = 0;
  direction = Vector3(1, 0, 0);
  kdx_car_rotate(yaw_, 90.0f);
  yaw = yaw_prev = yaw_;
  time_last = core_clock_now();

  float longest = 0;
  for (kdx_wheel& w : wheels) {
    w.contact = 1;
    w.drop = Vector3();
    w.position.y += wheel_radius;
    w.rest_position = w.position;
  }
  for (const kdx_wheel& w : wheels) longest = std::fmax(longest, w.position.length());

  clear_motion();
  body_radius = 1.5f;
  car_radius = std::fabs(wheel_radius) + longest;
  kdx_car_place_colmodel();
}

obj_kdx_car::~obj_kdx_car() { drop_engine_sound(); }

void obj_kdx_car::read_car_file(const char* car) {
  char path[255];
  std::snprintf(path, sizeof path, "vehicles\\%s.kdx", car ? car : "");
  core_packfile file;
  if (file.open(path) <= 0) core_output("^3Warning! car file %s not found or empty.", path);
  while (file.hasMore()) {
    const parsed_line line = file.readRecord();
    const char* key = line.name;
    const char* arg = line.arg[0];
    auto is = [key](const char* k) { return str_equal_nocase(key, k) != 0; };
    // A number out of range or not a number at all is named with its file
    // and key, and leaves the value the car had.
    auto number = [&](int i, float lo, float hi, float& into) {
      into = checked_float(line.arg[i], lo, hi, into, core_output, path, key);
    };
    // A position near the car; a bad component counts as 0.
    auto near_car = [&]() {
      Vector3 p;
      number(0, -kLongestReach, kLongestReach, p.x);
      number(1, -kLongestReach, kLongestReach, p.y);
      number(2, -kLongestReach, kLongestReach, p.z);
      return p;
    };
    if (is("name")) {
      str_copy_pad(arg, name, sizeof name);
    } else if (is("model")) {
      fetch_models(line, body_models);
    } else if (is("wheel_model")) {
      fetch_models(line, wheel_models);
    } else if (is("sound_engine")) {
      drop_engine_sound();
      engine_sound = make_engine_sound(arg, position);
    } else if (is("mass")) {
      number(0, 0.001f, 1e9f, mass);
    } else if (is("wheel_lf")) {
      wheels[KDX_LF].position = near_car();
    } else if (is("wheel_lr")) {
      wheels[KDX_LR].position = near_car();
    } else if (is("wheel_rf")) {
      wheels[KDX_RF].position = near_car();
    } else if (is("wheel_rr")) {
      wheels[KDX_RR].position = near_car();
    } else if (is("camera")) {
      cameras.push_back(near_car());
    } else if (is("wheelaccel")) {
      // Case matters: "r" is not "R".
      if (arg[0] == '4') wheelaccel = KDX_WHEELS_ALL;
      else if (arg[0] == 'F') wheelaccel = KDX_WHEELS_FRONT;
      else if (arg[0] == 'R') wheelaccel = KDX_WHEELS_REAR;
    } else if (is("gear")) {
      kdx_gear g{5.0f, 20.0f};
      number(0, 0, 1e5f, g.acceleration);
      number(1, 0.001f, 1e5f, g.top_speed);  // rpm divides by it
      gears.push_back(g);
    } else if (is("rpm_min")) {
      number(0, 0, 1e6f, rpm_min);
    } else if (is("rpm_max")) {
      number(0, 0, 1e6f, rpm_max);
    } else if (is("steer_max")) {
      number(0, 0, 1e5f, steer_max);
    } else if (is("steer_back")) {
      number(0, 0, 1e5f, steer_back);
    } else if (is("steer_user")) {
      number(0, 0, 1e5f, steer_user);
    } else if (is("angle_borderline")) {
      number(0, 0.001f, 1e5f, angle_borderline);
    } else if (is("wheel_absorb")) {
      number(0, 0.001f, 1e9f, wheel_absorb);  // the lean divides by it
    }
    // "differential", "rpm_accel", "ratio_min", "ratio_max" and
    // "wheel_suspension" are accepted and have no effect.
  }
  file.close();
  if (rpm_max <= rpm_min) {
    core_output("^3Warning! %s: rpm_max %g is not above rpm_min %g; %g is used.", path, rpm_max, rpm_min,
                rpm_min + 1000.0f);
    rpm_max = rpm_min + 1000.0f;
  }
}

void obj_kdx_car::drop_engine_sound() {
  if (!engine_sound) return;
  engine_sound->kill();
  delete engine_sound;
  engine_sound = nullptr;
}

// The motion state that construction, reset and carreturn start from.
void obj_kdx_car::clear_motion() {
  body.contact = 1;
  body.drop = Vector3();
  displacement = Vector3();
  empty_contacts();
  pitch = roll = lean = 0;
  throttle = 0;
  steer_input = 0;
  rolled = 0;
  roll_offset = roll_pivot = Vector3();
}

void obj_kdx_car::turn_vectors(float angle) {
  const float a = angle * 0.017453292f;
  const float s = std::sin(a), c = std::cos(a);
  direction = vec_rotate_y_sc(direction, s, c);
  for (kdx_wheel& w : wheels) {
    w.position = vec_rotate_y_sc(w.position, s, c);
    w.rest_position = vec_rotate_y_sc(w.rest_position, s, c);
  }
  for (Vector3& offset : cameras) offset = vec_rotate_y_sc(offset, s, c);
  if (view) view->direction = vec_rotate_y_sc(view->direction, s, c);
}

// A heading grows as the car turns +z towards +x, the opposite sense of the
// turning angle, hence b - a.
void obj_kdx_car::kdx_car_rotate(float a, float b) { turn_vectors(b - a); }

void obj_kdx_car::face(float heading) {
  kdx_car_rotate(heading, yaw);
  yaw_prev = yaw;
  yaw = heading;
}

void obj_kdx_car::setView(void* camera) {
  auto* cam = static_cast<free_camera*>(camera);
  if (!cam) {
    if (view) view->position += view->up.cross(direction) * model_max(body_model).z;
    view = nullptr;
    return;
  }
  view = cam;
  view->position = position;
  view->direction = direction;
}

void obj_kdx_car::move(float v) {
  if (state != OBJ_DEAD && started && !rolled) throttle = v;
}

void obj_kdx_car::turn(float v) {
  if (state != OBJ_DEAD && started && !rolled) steer_input = v;
}

int obj_kdx_car::getInt(int id) {
  if (id == ATTR_FINISHED) return finished;
  if (id == ATTR_STARTED) return started;
  return 0;
}

float obj_kdx_car::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return 1.0f;
    case ATTR_SPEED: return speed;
    case ATTR_RADIUS: return model_radius(body_model);
    case ATTR_YAW: return yaw;
    case ATTR_MASS: return mass;
    default: return 0.0f;
  }
}

void obj_kdx_car::setFloat(int id, float v) {
  if (id == ATTR_SPEED) {
    speed = v;
  } else if (id == ATTR_YAW) {
    face(v);
    kdx_car_place_colmodel();
  } else if (id == ATTR_MASS) {
    mass = v;
  }
}

void obj_kdx_car::command(int code) {
  if (state == OBJ_DEAD) return;
  const bool driving = started && !rolled;
  switch (code) {
    case CMD_GEAR_UP:
      if (driving && gear + 1 < static_cast<int>(gears.size())) ++gear;
      break;
    case CMD_GEAR_DOWN:
      if (driving && gear > 0) --gear;
      break;
    case CMD_CAMERA_NEXT:
      if (++camera_current >= camera_count) camera_current = 0;
      break;
    case CMD_CAMERA_PREV:
      if (--camera_current < 0) camera_current = camera_count - 1;
      break;
    case CMD_START:
      started = 1;
      break;
    case CMD_CARRETURN: {
      bool ok = kdx_car_return();
      if (ok) {
        time_last -= 500;
        kdx_car_update();
        if (rolled) ok = kdx_car_return();
      }
      if (!ok) core_output("^3Warning! Process 'carreturn()' failed.");
      break;
    }
    case CMD_RESET:
      kdx_car_reset();
      break;
    case CMD_PAUSE:
      paused = 1;
      if (engine_sound) engine_sound->command(CMD_STOP);
      break;
    case CMD_RESUME:
      paused = 0;
      time_last = core_clock_now() - 100;
      if (engine_sound) engine_sound->command(CMD_PLAY);
      break;
    default:
      break;
  }
}

void obj_kdx_car::kdx_car_reset() {
  gear = 0;
  rpm = rpm_min;
  steer_sign = wheel_spin = steer = 0;
  finished = started = 0;
  speed = 0;
  if (start_object) position = start_object->position;
  prev_checkpoint = start_object.get();
  set_next_checkpoint(start_object.get());
  // Facing the checkpoint after the start, as the race began; the heading it
  // was built with when there is none.
  float heading = start_yaw;
  if (start_object) heading_towards(start_object->position, kdx_next_raceorder(start_object), heading);
  face(heading);
  clear_motion();
  kdx_car_place_colmodel();
}

bool obj_kdx_car::kdx_car_return() {
  speed = 0;
  rpm = rpm_min;
  lean = pitch = roll = 0;
  steer_sign = wheel_spin = steer = 0;
  rolled = 0;
  steer_input = 0;
  roll_offset = roll_pivot = Vector3();
  body.contact = 1;
  body.drop = Vector3();
  displacement = Vector3();
  gear = 0;

  obj_world* next_cp = next_checkpoint();
  obj_world* prev_cp = prev_checkpoint;
  if (!next_cp || !prev_cp) return false;

  const Vector3 next = next_cp->position, prev = prev_cp->position;
  const float half = ((next - prev) * 0.5f).length();
  Vector3 u = next - prev;
  u.normalize();
  const float d = (next - position).length();
  position = next - u * d + Vector3(0, 0.65f, 0);
  if (d > half) position = prev;

  // Facing the next checkpoint; standing on it (right after a reset), the one
  // after it; with neither, the car keeps its heading.
  float heading = yaw;
  if (!heading_towards(position, next_cp, heading))
    heading_towards(next_cp->position, kdx_next_raceorder(next_cp), heading);
  face(heading);
  kdx_car_wheels_to_rest();

  lean = 0;
  steer = 0;
  rolled = 0;
  speed = 0.25f;
  throttle = 0;
  steer_input = 0;
  steer_sign = 0;
  kdx_car_place_colmodel();
  return true;
}

void obj_kdx_car::kdx_car_release() {
  if (state == OBJ_DEAD) return;
  drop_engine_sound();
  body_model = wheel_model = nullptr;
  for (int i = 0; i < 4; ++i) body_models[i] = wheel_models[i] = nullptr;
  obj_colmodel_destroy(colModel);
  prev_checkpoint = nullptr;
  set_next_checkpoint(nullptr);
  gears.clear();
  empty_contacts();
  state = OBJ_DEAD;
}

float obj_kdx_car::speed_max() const { return gears.empty() ? 0.0f : gears[gear].top_speed; }
float obj_kdx_car::accel() const { return gears.empty() ? 0.0f : gears[gear].acceleration; }
