/*
 * Builds a ground vehicle from its data file and runs its life frame by frame: engine sounds
 * chosen from its fuel and from whether move was called, the reload countdown, animation frames
 * driven by speed, then the motion step. Damage disables the vehicle at zero health, but it bursts
 * into fragments and a killing sphere only at -1000. Firing spawns one projectile per gun pipe,
 * each shifted sideways by its pipe value.
 */
#include "core/combat/obj_vehicle.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/combat/obj_bullet.h"
#include "core/combat/obj_fragment.h"
#include "core/combat/obj_killingsphere.h"
#include "core/combat/obj_rocket.h"
#include "core/combat/obj_rocket2.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_pose.h"
#include "core/world/obj_sound.h"
#include "core/world/world_draw.h"
#include "modellib/modellib.h"

namespace {

// "gpipe x": one more pipe. One beyond the most is kept until the file is
// read, so that the excess is told once.
void read_gun_pipe(obj_vehicle& v, const char* path, const parsed_line& line) {
  // The push stops once the list holds kMaxGunPipes + 1 entries: with 16 as the most, a
  // seventeenth line is kept and an eighteenth is dropped.
  if (v.gun_pipes.size() <= static_cast<size_t>(kMaxGunPipes)) v.gun_pipes.push_back(obj_file_real(path, line, 0, 0.0f));
}

// The drive rows shared with other drivables, plus the vehicle's own keys; ground offset and snap
// flag have no file key and are reached only as attributes, with setters limited to finite values.
const obj_fields<obj_vehicle> kFields(
    drive_rows<obj_vehicle>(),
    {
        {.key = "stayyaw", .value = &obj_vehicle::stay_yaw},
        {.key = "follow_view", .value = &obj_vehicle::follow_view},
        {.key = "gpipe", .value = obj_reader<obj_vehicle>{read_gun_pipe}},
        {.attr = ATTR_GROUND_OFFSET, .value = &obj_vehicle::ground_offset},
        {.attr = ATTR_SNAPGROUND, .value = &obj_vehicle::snap_ground},
    },
    obj_setters::finite);

}  // namespace

obj_vehicle::obj_vehicle(const char* vehicle_name, float yaw_degrees, Vector3 position_)
    : obj_drivable(position_) {
  kFields.read(*this, "vehicles", vehicle_name, ".dat", "vehicle file", obj_missing::fail);
  char path[255];
  obj_path(path, "vehicles", vehicle_name, ".dat");
  // Resizes the pipe list to what obj_file_count reports from the pipes read and kMaxGunPipes.
  gun_pipes.resize(obj_file_count(path, "gpipe", static_cast<int>(gun_pipes.size()), kMaxGunPipes));
  // A file without gpipe lines still fires one shot, from the centre line, since an offset of 0
  // adds no sideways shift.
  if (gun_pipes.empty()) gun_pipes.push_back(0.0f);
  start(yaw_degrees);
  setAnimation(0, 9);
  frame_fraction = 0;
  on_ground = 1;
  // Reset after the file is read, so every vehicle starts on the ground with no fall, step or
  // contacts carried over.
  ground_offset = 0.6f;
  fall_velocity = step_displacement = Vector3();
  contacts.clear();
  snap_ground = 1;
  moved = 0;
  placeCollision();
}

// ---- destruction and damage ---------------------------------------------------

void obj_vehicle::kill() {
  if (state == OBJ_DEAD) return;
  for (int i = 0; i < 12; ++i)
    append(new obj_fragment("models\\fragment.ms3d", nullptr, health_max / 5.0f, 5.5f, position));
  append(new obj_killingsphere(nullptr, health_max / 3.0f, 12.5f, 2.0f, position));
  release();
}

// A destroyed vehicle takes no more damage: it would burst again.
void obj_vehicle::damage(float amount) {
  if (state == OBJ_DEAD || !obj_accepts_damage(this, amount)) return;
  health -= amount;
  // At zero health the vehicle is disabled but stays: it lets go of the camera and loses its fuel,
  // so move no longer drives it. Only health at or below -1000 destroys it, for example health 10
  // hit for 1050.
  if (health <= 0.0f) {
    view = nullptr;
    fuel = 0.0f;
  }
  if (health <= -1000.0f) kill();
}

// ---- collision model and drawing ----------------------------------------------

void obj_vehicle::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

void obj_vehicle::draw() {
  if (!colModel || !model) return;
  // Behind the camera the pose is given no model to draw.
  Model* shown = cam_in_front(position, model->bound_radius) ? model : nullptr;
  obj_pose(position).yaw(yaw).frames(shown, frame, next_frame, frame_fraction).draw(colModel);
}

// ---- per-frame bookkeeping -------------------------------------------------------

void obj_vehicle::update() {
  time_step = obj_time_step(last_tick);
  // The heading takes the camera's horizontal direction; normalising after dropping y keeps it a
  // unit vector.
  if (view && follow_view) {
    direction = Vector3(view->direction.x, 0.0f, view->direction.z);
    direction.normalize();
  }

  obj_world* idle = engine_sound_1();
  obj_world* driving = engine_sound_2();
  auto command = [](obj_world* sound, int code) {
    if (sound) sound->command(code);
  };
  // moved is set by move and cleared right after this choice, so it tells whether throttle was
  // applied since the last update.
  if (fuel <= 0.0f) {
    fuel = 0.0f;
    command(idle, CMD_STOP);
    command(driving, CMD_STOP);
  } else if (moved) {
    command(idle, CMD_STOP);
    command(driving, CMD_PLAY);
  } else {
    command(idle, CMD_PLAY);
    command(driving, CMD_STOP);
  }
  moved = 0;

  // Reload counts down in whole milliseconds and stops at zero, which fire requires.
  reload_left -= static_cast<int>(time_step * 1000.0f);
  if (reload_left < 0) reload_left = 0;

  // Frames advance with the absolute speed, so reversing plays forward and a stopped vehicle holds
  // its frame.
  obj_advance_frames(frame, next_frame, frame_fraction, std::fabs(speed) * (obj_model_fps(model) * time_step));
  obj_loop_frames(frame, next_frame, animFirst, animLast);

  // Runs last, consuming the contacts that collide gathered.
  vehicle_physics();
}

// ---- camera ----------------------------------------------------------------------

// Let go, the camera steps out to the side, as far as the model reaches.
Vector3 obj_vehicle::step_out() const { return view->up.cross(direction) * (model ? model->max.z : 0.0f); }

// ---- weapon ------------------------------------------------------------------------

void obj_vehicle::fire(obj_world* list) {
  if (weapon_type == 0 || ammunition <= 0 || reload_left > 0) return;
  // A horizontal vector perpendicular to the heading; each pipe value scales it, so a negative
  // value puts that pipe on the other side.
  const Vector3 side = Vector3(0, 1, 0).cross(direction);
  for (float pipe : gun_pipes) spawn_projectile(list, side * pipe);
  ammunition -= static_cast<int>(gun_pipes.size());
  reload_left = reload_time;
}

// The vehicle is the shooter its projectiles credit.
void obj_vehicle::spawn_projectile(obj_world* list, Vector3 offset) {
  const float damage_ = shot_damage();
  const Vector3 along = aim();
  if (fire_sound) fire_sound->command(CMD_PLAY);
  const Vector3 start = muzzle(offset, along);
  obj_world* shot = nullptr;
  switch (weapon_type) {
    case 1:
      shot = new obj_rocket("models\\rocket.ms3d", this, damage_, 100.0f, start, along);
      break;
    case 2:
      shot = new obj_bullet("models\\bullet.ms3d", this, damage_, 1, 200.0f, start, along);
      break;
    case 3:
      shot = new obj_rocket2("models\\rocket.ms3d", this, damage_, 100.0f, start, along);
      break;
    default:
      // An unknown weapon type makes no projectile, yet fire still spends ammunition and starts
      // the reload.
      return;
  }
  // Without a list the shot is linked into this vehicle's own list.
  if (list)
    list->append(shot);
  else
    append(shot);
}

// ---- attributes ----------------------------------------------------------------------

const char* obj_vehicle::getString(int id) { return kFields.get_string(*this, id); }
int obj_vehicle::getInt(int id) { return kFields.get_int(*this, id); }
float obj_vehicle::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_vehicle::setFloat(int id, float value) { kFields.set_float(*this, id, value); }

// Any value clears the snap flag.
void obj_vehicle::setInt(int id, intptr_t) {
  // Clearing the flag is the only effect; other ids are ignored.
  if (id == ATTR_SNAPGROUND) snap_ground = 0;
}
