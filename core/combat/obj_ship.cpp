#include "core/combat/obj_ship.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/combat/combat_factories.h"
#include "core/combat/obj_rocket2.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_heightmap.h"
#include "core/world/obj_pose.h"
#include "core/world/obj_sound.h"
#include "core/world/world_draw.h"
#include "modellib/modellib.h"

namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.1415927f;

// "newtower "vehicle x y z"": one more tower. One beyond the most is kept
// until the file is read, so that the excess is told once.
void read_tower(obj_ship& ship, const char*, const parsed_line& line) {
  if (ship.tower_lines.size() <= static_cast<size_t>(kMaxTowers)) ship.tower_lines.emplace_back(line.arg[0]);
}

const obj_fields<obj_ship> kFields(
    drive_rows<obj_ship>(),
    {
        {.key = "sink_pitch", .value = &obj_ship::sink_pitch},
        {.key = "sink_roll", .value = &obj_ship::sink_roll},
        {.key = "newtower", .value = obj_reader<obj_ship>{read_tower}},
        {.attr = ATTR_HEAD_HEIGHT, .value = obj_height<obj_ship>{&obj_ship::head}},
    },
    obj_setters::finite);

// The vehicle named by a tower line ("tank 0 3 -10") of the ship's file,
// placed on the ship.
std::unique_ptr<obj_world> make_tower(const char* path, const std::string& line, float ship_yaw,
                                      Vector3 ship_position) {
  const parsed_line tower = parse_line(line.c_str());
  const Vector3 offset(obj_file_real(path, tower, 0, 0.0f), obj_file_real(path, tower, 1, 0.0f),
                       obj_file_real(path, tower, 2, 0.0f));
  const Vector3 at = ship_position + vec_rotate_y(offset, -ship_yaw * kDegToRad);
  std::unique_ptr<obj_world> vehicle(new_vehicle(tower.name, ship_yaw, at));
  if (!vehicle) throw std::bad_alloc();
  vehicle->setInt(ATTR_SNAPGROUND, 0);
  return vehicle;
}

}  // namespace

obj_ship::obj_ship(const char* ship_name, float yaw_degrees, Vector3 position_) : obj_drivable(position_) {
  kFields.read(*this, "ships", ship_name, ".dat", "ship file", obj_missing::fail);
  char path[255];
  obj_path(path, "ships", ship_name, ".dat");
  tower_lines.resize(obj_file_count(path, "newtower", static_cast<int>(tower_lines.size()), kMaxTowers));
  start(yaw_degrees);
  pitch_sign = sink_pitch < 0.0f ? -1.0f : 1.0f;
  roll_sign = sink_roll < 0.0f ? -1.0f : 1.0f;
  placeCollision();

  // The towers ride behind the ship in the list. A tower that cannot be made
  // fails the ship: the towers made so far go with it, as its sounds go with
  // its base.
  std::vector<std::unique_ptr<obj_world>> towers;
  for (const std::string& tower : tower_lines) towers.push_back(make_tower(path, tower, yaw, position));
  for (std::unique_ptr<obj_world>& tower : towers) append(tower.release());
  tower_lines.clear();
}

// ---- damage, sinking and the end ------------------------------------------------

void obj_ship::kill() {
  if (state == OBJ_DEAD) return;
  release();
}

void obj_ship::damage(float amount) {
  if (state == OBJ_DEAD || !obj_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= health_max * 0.1f && engine_sound_1() && engine_sound_2() && !alarm_played) {
    engine_sound_2()->command(CMD_PLAY);
    alarm_played = 1;
  }
  if (health <= 0.0f) {
    view = nullptr;
    fuel = 0.0f;
  }
  if (sunk) kill();
}

// Heels one degree per second towards the sink angles and goes down one unit
// per second until the model's height is under water.
void obj_ship::sink() {
  if (sink_pitch * pitch_sign > pitch * pitch_sign) pitch += time_step * pitch_sign;
  if (sink_roll * roll_sign > roll * roll_sign) roll += time_step * roll_sign;
  sink_offset += Vector3(0, -1, 0) * time_step;
  const float depth = model ? model->max.y : 0.0f;
  if (-sink_offset.y >= depth) sunk = 1;
}

// ---- collision model and drawing --------------------------------------------------

// Moved by the sinking, turned about y, x and z in this order: the back-ends
// that build the matrix from the angles turn a point about z, then x, then y
// whatever the order, and the fixed-function OpenGL one, which turns in call
// order, then does the same, so a heeling hull lies alike everywhere and
// where its shape collides.
obj_pose obj_ship::pose() const {
  return obj_pose(position + sink_offset).yaw(yaw).turn(pitch, 1, 0, 0).turn(roll, 0, 0, 1);
}

void obj_ship::placeCollision() { pose().place(colModel); }

void obj_ship::draw() {
  if (!colModel || !model) return;
  pose().whole(cam_in_front(position, model->bound_radius) ? model : nullptr).draw(colModel);
}

// ---- per frame -----------------------------------------------------------------------

void obj_ship::update() {
  time_step = obj_time_step(last_tick);
  reload_left -= static_cast<int>(time_step * 1000.0f);
  if (reload_left < 0) reload_left = 0;
  if (health <= 0.0f && !sunk) sink();

  position += direction * time_step * speed * core_time_scale;
  yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
  if (view) view->position = position - view->eye_offset + head;
  if (fuel <= 0.0f && engine_sound_1()) engine_sound_1()->command(CMD_STOP);
  carry_sounds();
  slow_down(time_step * slowdown);  // no time-scale factor here
  if (sunk) kill();
}

void obj_ship::move(float throttle) {
  if (fuel <= 0.0f) {
    fuel = 0.0f;
    if (engine_sound_1()) engine_sound_1()->command(CMD_STOP);
    if (engine_sound_2()) engine_sound_2()->command(CMD_STOP);
    return;
  }
  speed += (accelerate + slowdown) * time_step * throttle;
  clamp_speed();
  fuel -= (direction * time_step * speed).length() * fuel_per_unit / 1000.0f;
}

void obj_ship::turn(float steering) {
  if (speed == 0.0f) return;
  float a = speed / 10.0f * (time_step * yaw_rate * steering);
  a = a * 5.0f / std::sqrt(std::fabs(speed));
  const float c = std::cos(a), s = std::sin(a);
  direction = Vector3(direction.x * c - direction.z * s, 0.0f, direction.x * s + direction.z * c);
  if (view) {
    const Vector3 d = view->direction;
    view->direction = Vector3(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
  }
  yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
}

// Only the terrain stops a ship: it runs aground, takes its speed as damage
// and backs off.
void obj_ship::collide(obj_world* other) {
  if (!other || other == this || other->getType() != OBJ_HEIGHTMAP) return;
  // A terrain makes its collision model when first asked.
  auto* terrain = dynamic_cast<obj_heightmap*>(other);
  CollisionModel3D* ground = terrain ? terrain->collision_model() : other->colModel;
  if (!colModel || !ground || !obj_colmodel_collides(colModel, ground)) return;
  damage(std::fabs(speed));
  speed = -speed;
  const float s = speed >= 0.0f ? 1.0f : -1.0f;
  const Vector3 shift = direction * s * 0.5f;
  position += shift;
  if (view) view->position += shift;
}

// The ship is the shooter its rockets credit.
void obj_ship::fire(obj_world* list) {
  if (weapon_type == 0 || ammunition <= 0 || reload_left > 0) return;
  const float damage_ = shot_damage();
  const Vector3 along = aim();
  if (fire_sound) fire_sound->command(CMD_PLAY);
  if (weapon_type == 1) {
    obj_world* shot = new obj_rocket2("models\\rocket.ms3d", this, damage_, 100.0f, muzzle(Vector3(), along), along);
    (list ? list : this)->append(shot);
  }
  ammunition -= 1;
  reload_left = reload_time;
}

// Let go, the camera steps out to the side from the head.
Vector3 obj_ship::step_out() const { return head + view->up.cross(direction); }

// ---- attributes --------------------------------------------------------------------

const char* obj_ship::getString(int id) { return kFields.get_string(*this, id); }
float obj_ship::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_ship::setFloat(int id, float value) { kFields.set_float(*this, id, value); }
