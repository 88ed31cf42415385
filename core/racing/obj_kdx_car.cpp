#include "core/racing/obj_kdx_car.h"

#include <cmath>
#include <cstring>

#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/racing/obj_kdx_raceorder.h"
#include "core/sound/core_sound.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_heightmap.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_sound.h"
#include "modellib/modellib.h"

namespace {

// How far from the car a wheel or a camera may be.
constexpr obj_range kNearCar{-1000.0f, 1000.0f};

// The looping engine sound at the car's place, or null (with a warning) when
// the sound system cannot make one.
obj_snd_loop3d* make_engine_sound(const char* sound, Vector3 at) {
  obj_snd_loop3d* made = nullptr;
  if (core_sound_manager) made = obj_build_or([&] { return new obj_snd_loop3d(sound, at); }, [] { return nullptr; });
  if (!made) core_output("Warning! sound object not loaded in KDX_CAR");
  return made;
}

// The model's bounds, read only when the model exists.
Vector3 model_min(const Model* m) {
  return m ? m->min : Vector3();
}
Vector3 model_max(const Model* m) {
  return m ? m->max : Vector3();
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

// "model a b c d" and "wheel_model a b c d": the four levels of detail.
template <Model* (obj_kdx_car::*Models)[4]>
void read_models(obj_kdx_car& car, const char*, const parsed_line& line) {
  for (int i = 0; i < 4; ++i) (car.*Models)[i] = i < line.argc ? obj_find_model(line.arg[i]) : nullptr;
}

// A position near the car; a component out of range counts as 0.
Vector3 near_car(const char* path, const parsed_line& line) {
  return Vector3(obj_read_number(path, line, 0, 0, kNearCar), obj_read_number(path, line, 1, 0, kNearCar),
                 obj_read_number(path, line, 2, 0, kNearCar));
}

template <int Wheel>
void read_wheel(obj_kdx_car& car, const char* path, const parsed_line& line) {
  car.wheels[Wheel].position = near_car(path, line);
}

void read_camera(obj_kdx_car& car, const char* path, const parsed_line& line) {
  car.cameras.push_back(near_car(path, line));
}

// Case matters: "r" is not "R"; any other letter keeps the value.
void read_driven_wheels(obj_kdx_car& car, const char*, const parsed_line& line) {
  const char letter = line.arg[0][0];
  if (letter == '4') car.wheelaccel = KDX_WHEELS_ALL;
  else if (letter == 'F') car.wheelaccel = KDX_WHEELS_FRONT;
  else if (letter == 'R') car.wheelaccel = KDX_WHEELS_REAR;
}

void read_gear(obj_kdx_car& car, const char* path, const parsed_line& line) {
  kdx_gear g{5.0f, 20.0f};
  g.acceleration = obj_read_number(path, line, 0, g.acceleration, {0, 1e5f});
  g.top_speed = obj_read_number(path, line, 1, g.top_speed, {0.001f, 1e5f});  // rpm divides by it
  car.gears.push_back(g);
}

// Car files give every number; a number out of range or not a number at all
// is named with its file and key, and leaves the value the car had.
// "differential", "rpm_accel", "ratio_min", "ratio_max" and
// "wheel_suspension" are accepted and have no effect.
const obj_fields<obj_kdx_car> kFields{
    {.key = "name", .attr = ATTR_NAME, .value = &obj_kdx_car::name},
    {.key = "model", .value = obj_reader<obj_kdx_car>{read_models<&obj_kdx_car::body_models>}},
    {.key = "wheel_model", .value = obj_reader<obj_kdx_car>{read_models<&obj_kdx_car::wheel_models>}},
    {.key = "sound_engine", .value = obj_reader<obj_kdx_car>{[](obj_kdx_car& car, const char*, const parsed_line& l) {
       car.engine_sound_file = l.arg[0];
     }}},
    {.key = "mass", .attr = ATTR_MASS, .value = &obj_kdx_car::mass, .settable = true, .range = {0.001f, 1e9f}},
    {.key = "wheel_lf", .value = obj_reader<obj_kdx_car>{read_wheel<KDX_LF>}},
    {.key = "wheel_lr", .value = obj_reader<obj_kdx_car>{read_wheel<KDX_LR>}},
    {.key = "wheel_rf", .value = obj_reader<obj_kdx_car>{read_wheel<KDX_RF>}},
    {.key = "wheel_rr", .value = obj_reader<obj_kdx_car>{read_wheel<KDX_RR>}},
    {.key = "camera", .value = obj_reader<obj_kdx_car>{read_camera}},
    {.key = "wheelaccel", .value = obj_reader<obj_kdx_car>{read_driven_wheels}},
    {.key = "gear", .value = obj_reader<obj_kdx_car>{read_gear}},
    {.key = "rpm_min", .value = &obj_kdx_car::rpm_min, .range = {0, 1e6f}},
    {.key = "rpm_max", .value = &obj_kdx_car::rpm_max, .range = {0, 1e6f}},
    {.key = "steer_max", .value = &obj_kdx_car::steer_max, .range = {0, 1e5f}},
    {.key = "steer_back", .value = &obj_kdx_car::steer_back, .range = {0, 1e5f}},
    {.key = "steer_user", .value = &obj_kdx_car::steer_user, .range = {0, 1e5f}},
    {.key = "angle_borderline", .value = &obj_kdx_car::angle_borderline, .range = {0.001f, 1e5f}},
    {.key = "wheel_absorb", .value = &obj_kdx_car::wheel_absorb, .range = {0.001f, 1e9f}},  // the lean divides by it
    {.attr = ATTR_FINISHED, .value = &obj_kdx_car::finished},
    {.attr = ATTR_STARTED, .value = &obj_kdx_car::started},
    {.attr = ATTR_HEALTH, .value = obj_computed<obj_kdx_car>{[](obj_kdx_car&) { return 1.0f; }}},
    {.attr = ATTR_SPEED, .value = &obj_kdx_car::speed, .settable = true},
    {.attr = ATTR_RADIUS,
     .value = obj_computed<obj_kdx_car>{[](obj_kdx_car& car) { return obj_model_radius(car.body_model); }}},
    // A new heading turns everything that moves with the car, and its
    // collision model.
    {.attr = ATTR_YAW, .value = &obj_kdx_car::yaw, .setter = [](obj_kdx_car& car, float v) {
       car.face(v);
       car.kdx_car_place_colmodel();
     }},
};

}  // namespace

obj_kdx_car::obj_kdx_car(const char* car, obj_world* start, float yaw_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  start_yaw = yaw_;
  start_object = start;
  prev_checkpoint = start;
  set_next_checkpoint(start);

  wheelaccel = KDX_WHEELS_REAR;
  read_car_file(car);
  // Made once the whole file is read: a file naming many sounds still
  // takes one place in the sound sheet.
  if (!engine_sound_file.empty()) set_engine_sound(engine_sound_file.c_str());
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
    throw obj_load_error(!wheel_models[0] ? "car without a wheel model" : "car without a third body model");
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
  time_last = obj_now();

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
  kFields.read(*this, "vehicles", car, ".kdx", "car file", obj_missing::warn);
  if (rpm_max <= rpm_min) {
    char path[255];
    obj_path(path, "vehicles", car, ".kdx");
    core_output("^3Warning! %s: rpm_max %g is not above rpm_min %g; %g is used.", path, rpm_max, rpm_min,
                rpm_min + 1000.0f);
    rpm_max = rpm_min + 1000.0f;
  }
}

void obj_kdx_car::set_engine_sound(const char* sound) {
  drop_engine_sound();
  engine_sound = make_engine_sound(sound, position);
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

const char* obj_kdx_car::getString(int id) { return kFields.get_string(*this, id); }
int obj_kdx_car::getInt(int id) { return kFields.get_int(*this, id); }
float obj_kdx_car::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_kdx_car::setFloat(int id, float v) { kFields.set_float(*this, id, v); }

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
      time_last = obj_now() - 100;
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
  // Where the land rises above that the car stands on the land, never under
  // it (from there it would drive on under the hills).
  if (obj_heightmap* ground = land.get()) {
    const float surface = ground->ground_height(position.x, position.z);
    if (surface > position.y) position.y = surface;
  }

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
