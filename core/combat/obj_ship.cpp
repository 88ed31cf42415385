#include "core/combat/obj_ship.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "common/text_utils.h"
#include "core/combat/combat_factories_a.h"
#include "core/combat/combat_shared.h"
#include "core/world/obj_values.h"
#include "core/combat/drive_file.h"
#include "core/combat/obj_rocket2.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/obj_sound.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.1415927f;

// The vehicle named by a tower line ("tank 0 3 -10") of the ship's file,
// placed on the ship.
obj_world* make_tower(const std::string& path, const std::string& line, float ship_yaw,
                      Vector3 ship_position) {
  const parsed_line tower = parse_line(line.c_str());
  const Vector3 offset(obj_file_real(path.c_str(), tower, 0, 0.0f),
                       obj_file_real(path.c_str(), tower, 1, 0.0f),
                       obj_file_real(path.c_str(), tower, 2, 0.0f));
  const Vector3 at = ship_position + vec_rotate_y(offset, -ship_yaw * kDegToRad);
  obj_world* vehicle = new_vehicle(tower.name, ship_yaw, at);
  if (!vehicle) throw std::runtime_error("no memory for the tower " + std::string(tower.name));
  vehicle->setInt(ATTR_SNAPGROUND, 0);
  return vehicle;
}

}  // namespace

obj_ship::obj_ship(const char* ship_name, float yaw_degrees, Vector3 position_)
    : obj_world(position_) {
  drive_specs specs;
  const std::string path = std::string("ships\\") + ship_name + ".dat";
  if (!drive_read_file(path.c_str(), drive_kind::ship, specs))
    throw std::runtime_error("ship file not found: " + path);
  str_copy_pad(specs.name, name, sizeof name);
  health = specs.health;
  speed_max = specs.speed;
  speed_back = specs.speed_back;
  fuel_max = fuel = specs.fuel;
  fuel_per_unit = specs.fuel_per_100km / 100.0f;
  accelerate = specs.accelerate;
  slowdown = specs.slowdown;
  yaw_rate = specs.yaw;
  head = Vector3(0, specs.head, 0);
  head_fire = Vector3(0, specs.headfire, 0);
  fire_view = specs.fire_view;
  mass = specs.mass;
  weapon_type = specs.wpn_type;
  damage_min = specs.damage_min;
  damage_max = specs.damage_max;
  reload_time = specs.wpn_time;
  ammunition = specs.wpn_ammo;
  sink_pitch = specs.sink_pitch;
  sink_roll = specs.sink_roll;

  attached = new obj_snd_loop3d(combat_sound_name(specs.sounds[0]), position);
  attached->next = new obj_snd_loop3d(combat_sound_name(specs.sounds[1]), position);
  fire_sound = new obj_snd_noloop3d(combat_sound_name(specs.sound_fire), position);

  if (specs.model[0]) model = combat_fetch_model(specs.model);
  buildCollision();
  if (model) {
    model->prepare();
    model->animate(0.0f, 1, 0);
  }

  yaw = yaw_degrees;
  direction = Vector3(std::sin(yaw * kDegToRad), 0.0f, std::cos(yaw * kDegToRad));
  direction.normalize();
  last_tick = core_clock_now();
  health_max = health;
  engine_sound_1()->command(CMD_PLAY);
  engine_sound_2()->command(CMD_STOP);
  pitch_sign = sink_pitch < 0.0f ? -1.0f : 1.0f;
  roll_sign = sink_roll < 0.0f ? -1.0f : 1.0f;
  placeCollision();

  // The towers ride behind the ship in the list; a tower that cannot be made
  // fails the ship, and what was made so far goes with it.
  try {
    for (const std::string& tower : specs.towers) append(make_tower(path, tower, yaw, position));
  } catch (...) {
    while (next) {
      obj_world* made = next;
      next = made->next;
      delete made;
    }
    release_sounds();
    throw;
  }
}

obj_ship::~obj_ship() { release_sounds(); }

obj_snd_loop3d* obj_ship::engine_sound_1() { return static_cast<obj_snd_loop3d*>(attached.get()); }

obj_snd_loop3d* obj_ship::engine_sound_2() {
  return attached ? static_cast<obj_snd_loop3d*>(attached->next) : nullptr;
}

void obj_ship::release_sounds() {
  if (fire_sound) fire_sound->kill();
  delete fire_sound;
  fire_sound = nullptr;
  if (attached) {
    if (attached->next) attached->next->kill();
    delete attached->next;
    attached->next = nullptr;
    attached->kill();
    delete attached;
    attached = nullptr;
  }
}

// ---- damage, sinking and the end ------------------------------------------------

void obj_ship::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  release_sounds();
  view = nullptr;
  state = OBJ_DEAD;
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

void obj_ship::buildCollision() {
  obj_colmodel_destroy(colModel);
  if (!model) return;
  obj_build_colmodel(this, model);
  gun_reach = model->max.x;
}

void obj_ship::placeCollision() { combat_place(colModel, position + sink_offset, yaw, pitch, roll); }

// The collision model takes the matrix of the draw's own calls. They turn
// about y, x and z in this order: the back-ends that build the matrix from
// the angles turn a point about z, then x, then y whatever the order, and the
// fixed-function OpenGL one, which turns in call order, then does the same,
// so a heeling hull lies alike everywhere and where its shape collides.
void obj_ship::draw() {
  mox23_render* render = combat_render();
  if (!colModel || !model || !render) return;
  const Vector3 at = position + sink_offset;
  coll_placement placement;
  render->push_state();
  render->translate(at.x, at.y, at.z);
  placement.translate(at);
  const float turns[3][4] = {{yaw, 0, 1, 0}, {pitch, 1, 0, 0}, {roll, 0, 0, 1}};
  for (const float* t : turns) {
    render->rotate(t[0], t[1], t[2], t[3]);
    placement.rotate(t[0], t[1], t[2], t[3]);
  }
  float matrix[16];
  placement.world_matrix(matrix);
  obj_colmodel_set_transform(colModel, matrix);
  if (cam_in_front(position, model->bound_radius)) model->draw();
  render->pop_state();
}

void obj_ship::drawHud() {
  mox23_text* text = core_engine ? core_engine->text : nullptr;
  if (!text) return;
  auto line = [&](float y, const char* s) { text->draw_text(0, 800.0f, y, s, MOX23_ALIGN_LEFT); };
  line(620, name);
  line(640, va_format("%i km/h", obj_trunc(speed * 3.6f + 0.4f)));
  line(660, va_format("\xDCzemanyag: %i l", obj_trunc(fuel)));
  line(680, va_format("P\xE1nc\xE9l: %i", obj_trunc(health)));
  if (weapon_type != 0) {
    line(700, va_format("Sebz\xE9s: %i - %i", damage_min, damage_max));
    line(720, va_format("T\xF6lt\xE9ny: %i", ammunition));
  }
}

// ---- per frame -----------------------------------------------------------------------

void obj_ship::update() {
  time_step = combat_time_step(last_tick);
  reload_left -= static_cast<int>(time_step * 1000.0f);
  if (reload_left < 0) reload_left = 0;
  if (health <= 0.0f && !sunk) sink();

  position += direction * time_step * speed * core_time_scale;
  yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
  if (view) view->position = position - view->eye_offset + head;
  if (fuel <= 0.0f && engine_sound_1()) engine_sound_1()->command(CMD_STOP);
  for (obj_world* sound : {static_cast<obj_world*>(engine_sound_1()),
                           static_cast<obj_world*>(engine_sound_2()),
                           static_cast<obj_world*>(fire_sound)}) {
    if (!sound) continue;
    sound->position = position;
    sound->update();
  }
  const float decay = time_step * slowdown;
  if (speed > 0.0f) {
    speed -= decay;
    if (speed < 0.0f) speed = 0.0f;
  } else if (speed < 0.0f) {
    speed += decay;
    if (speed > 0.0f) speed = 0.0f;
  }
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
  if (speed > speed_max) speed = speed_max;
  if (speed < -speed_back) speed = -speed_back;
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
  if (!colModel || !other->colModel || !obj_colmodel_collides(colModel, other->colModel)) return;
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
  const float shot_damage = static_cast<float>(rand_range(damage_min, damage_max));
  const Vector3 aim = (fire_view && view) ? view->direction : direction;
  if (fire_sound) fire_sound->command(CMD_PLAY);
  if (weapon_type == 1) {
    const Vector3 start = head_fire + position + aim * (gun_reach + 1.2f);
    obj_world* shot = new obj_rocket2("models\\rocket.ms3d", this, shot_damage, 100.0f, start, aim);
    (list ? list : this)->append(shot);
  }
  ammunition -= 1;
  reload_left = reload_time;
}

void obj_ship::setView(void* camera) {
  free_camera* cam = static_cast<free_camera*>(camera);
  if (!cam) {
    if (view) {
      view->eye_offset = view->eye_offset_copy;
      view->position += head + view->up.cross(direction);
    }
    view = nullptr;
    return;
  }
  view = cam;
  cam->eye_offset = head;
  cam->position = position;
}

// ---- attributes --------------------------------------------------------------------

const char* obj_ship::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

float obj_ship::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return health;
    case ATTR_SPEED: return speed;
    case ATTR_HEALTH_MAX: return health_max;
    case ATTR_RADIUS: return model ? model->bound_radius : 0.0f;
    case ATTR_YAW2: return yaw;
    case ATTR_ACCELERATE: return accelerate;
    case ATTR_SPEED_MAX: return speed_max;
    case ATTR_SLOWDOWN: return slowdown;
    case ATTR_FUEL: return fuel;
    case ATTR_FUEL_MAX: return fuel_max;
    case ATTR_YAW_RATE: return yaw_rate;
    case ATTR_SPEED_BACK: return speed_back;
    case ATTR_YAW: return yaw;
    case ATTR_HEAD_HEIGHT: return head.y;
    default: return 0.0f;
  }
}

void obj_ship::setFloat(int id, float value) {
  if (!obj_accepts(this, id, value)) return;
  switch (id) {
    case ATTR_HEALTH: health = value; break;
    case ATTR_SPEED: speed = value; break;
    case ATTR_HEALTH_MAX: health_max = value; break;
    case ATTR_ACCELERATE: accelerate = value; break;
    case ATTR_SPEED_MAX: speed_max = value; break;
    case ATTR_SLOWDOWN: slowdown = value; break;
    case ATTR_FUEL: fuel = value; break;
    case ATTR_FUEL_MAX: fuel_max = value; break;
    case ATTR_SPEED_BACK: speed_back = value; break;
    default: break;
  }
}
