#include "core/combat/obj_vehicle.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "common/text_utils.h"
#include "core/combat/combat_shared.h"
#include "core/world/obj_values.h"
#include "core/combat/obj_bullet.h"
#include "core/combat/obj_fragment.h"
#include "core/combat/obj_killingsphere.h"
#include "core/combat/obj_rocket.h"
#include "core/combat/obj_rocket2.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/obj_sound.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;

}  // namespace

obj_vehicle::obj_vehicle(const char* vehicle_name, float yaw_degrees, Vector3 position_)
    : obj_world(position_) {
  drive_specs specs;
  const std::string path = std::string("vehicles\\") + vehicle_name + ".dat";
  if (!drive_read_file(path.c_str(), drive_kind::vehicle, specs))
    throw std::runtime_error("vehicle file not found: " + path);
  str_copy_pad(specs.name, name, sizeof name);
  health = specs.health;
  speed_max = specs.speed;
  speed_back = specs.speed_back;
  fuel_max = fuel = specs.fuel;
  fuel_per_unit = specs.fuel_per_100km / 100.0f;
  accelerate = specs.accelerate;
  slowdown = specs.slowdown;
  stay_yaw = specs.stayyaw;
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
  follow_view = specs.follow_view;
  gun_pipes = specs.gun_pipes;
  if (gun_pipes.empty()) gun_pipes.push_back(0.0f);

  attached = new obj_snd_loop3d(combat_sound_name(specs.sounds[0]), position);
  attached->next = new obj_snd_loop3d(combat_sound_name(specs.sounds[1]), position);
  fire_sound = new obj_snd_noloop3d(combat_sound_name(specs.sound_fire), position);

  if (specs.model[0]) model = combat_fetch_model(specs.model);
  buildCollision();
  if (model) {
    model->prepare();
    model->animate(0.0f, 1, 0);
  }

  setAnimation(0, 9);
  yaw = yaw_degrees;
  const float a = yaw * kDegToRad;
  direction = Vector3(std::sin(a), 0.0f, std::cos(a));
  direction.normalize();
  speed = 0;
  last_tick = core_clock_now();
  reload_left = 0;
  health_max = health;
  engine_sound_1()->command(CMD_PLAY);
  engine_sound_2()->command(CMD_STOP);
  frame_fraction = 0;
  on_ground = 1;
  ground_offset = 0.6f;
  fall_velocity = step_displacement = Vector3();
  contacts.clear();
  snap_ground = 1;
  moved = 0;
  placeCollision();
}

obj_vehicle::~obj_vehicle() { release_sounds(); }

obj_snd_loop3d* obj_vehicle::engine_sound_1() { return static_cast<obj_snd_loop3d*>(attached.get()); }

obj_snd_loop3d* obj_vehicle::engine_sound_2() {
  return attached ? static_cast<obj_snd_loop3d*>(attached->next) : nullptr;
}

void obj_vehicle::release_sounds() {
  if (fire_sound) fire_sound->kill();
  delete fire_sound;
  fire_sound = nullptr;
  if (attached) {
    if (attached->next) attached->next->kill();
    delete attached->next;
    attached->kill();
    delete attached;
    attached = nullptr;
  }
}

// ---- destruction and damage ---------------------------------------------------

void obj_vehicle::kill() {
  if (state == OBJ_DEAD) return;
  for (int i = 0; i < 12; ++i)
    append(new obj_fragment("models\\fragment.ms3d", nullptr, health_max / 5.0f, 5.5f, position));
  append(new obj_killingsphere(nullptr, health_max / 3.0f, 12.5f, 2.0f, position));
  model = nullptr;
  obj_colmodel_destroy(colModel);
  release_sounds();
  view = nullptr;
  state = OBJ_DEAD;
}

// A destroyed vehicle takes no more damage: it would burst again.
void obj_vehicle::damage(float amount) {
  if (state == OBJ_DEAD || !obj_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= 0.0f) {
    view = nullptr;
    fuel = 0.0f;
  }
  if (health <= -1000.0f) kill();
}

// ---- collision model and drawing ----------------------------------------------

void obj_vehicle::buildCollision() {
  obj_colmodel_destroy(colModel);
  if (!model) return;
  obj_build_colmodel(this, model);
  gun_reach = model->max.x;
}

void obj_vehicle::placeCollision() { combat_place(colModel, position, yaw); }

void obj_vehicle::draw() {
  mox23_render* render = combat_render();
  if (!colModel || !model || !render) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  combat_place(colModel, position, yaw);
  if (cam_in_front(position, model->bound_radius)) model->drawFrame(frame, next_frame, frame_fraction);
  render->pop_state();
}

void obj_vehicle::drawHud() {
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

// ---- per-frame bookkeeping -------------------------------------------------------

void obj_vehicle::update() {
  time_step = combat_time_step(last_tick);
  if (view && follow_view) {
    direction = Vector3(view->direction.x, 0.0f, view->direction.z);
    direction.normalize();
  }

  obj_world* idle = engine_sound_1();
  obj_world* driving = engine_sound_2();
  auto command = [](obj_world* sound, int code) {
    if (sound) sound->command(code);
  };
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

  reload_left -= static_cast<int>(time_step * 1000.0f);
  if (reload_left < 0) reload_left = 0;

  const float fps = model ? model->fps : 0.0f;
  const float f = std::fabs(speed) * (fps * time_step) + static_cast<float>(frame) + frame_fraction;
  frame = static_cast<int>(f);
  next_frame = frame + 1;
  frame_fraction = f - static_cast<float>(frame);
  if (frame < animFirst || next_frame > animLast) {
    frame = animFirst;
    next_frame = animFirst + 1;
  }

  vehicle_physics();
}

// ---- camera ----------------------------------------------------------------------

void obj_vehicle::setView(void* camera) {
  free_camera* cam = static_cast<free_camera*>(camera);
  if (!cam) {
    if (view) {
      view->eye_offset = view->eye_offset_copy;
      view->position += view->up.cross(direction) * (model ? model->max.z : 0.0f);
    }
    view = nullptr;
    return;
  }
  view = cam;
  cam->eye_offset = head;
  cam->position = position;
}

// ---- weapon ------------------------------------------------------------------------

void obj_vehicle::fire(obj_world* list) {
  if (weapon_type == 0 || ammunition <= 0 || reload_left > 0) return;
  const Vector3 side = Vector3(0, 1, 0).cross(direction);
  for (float pipe : gun_pipes) spawn_projectile(list, side * pipe);
  ammunition -= static_cast<int>(gun_pipes.size());
  reload_left = reload_time;
}

// The vehicle is the shooter its projectiles credit.
void obj_vehicle::spawn_projectile(obj_world* list, Vector3 offset) {
  const float shot_damage = static_cast<float>(rand_range(damage_min, damage_max));
  const Vector3 aim = (fire_view && view) ? view->direction : direction;
  if (fire_sound) fire_sound->command(CMD_PLAY);
  const Vector3 start = offset + head_fire + position + aim * (gun_reach + 1.2f);
  obj_world* shot = nullptr;
  switch (weapon_type) {
    case 1:
      shot = new obj_rocket("models\\rocket.ms3d", this, shot_damage, 100.0f, start, aim);
      break;
    case 2:
      shot = new obj_bullet("models\\bullet.ms3d", this, shot_damage, 1, 200.0f, start, aim);
      break;
    case 3:
      shot = new obj_rocket2("models\\rocket.ms3d", this, shot_damage, 100.0f, start, aim);
      break;
    default:
      return;
  }
  if (list)
    list->append(shot);
  else
    append(shot);
}

// ---- attributes ----------------------------------------------------------------------

const char* obj_vehicle::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

int obj_vehicle::getInt(int id) { return id == ATTR_SNAPGROUND ? snap_ground : 0; }

void obj_vehicle::setInt(int id, intptr_t) {
  if (id == ATTR_SNAPGROUND) snap_ground = 0;
}

float obj_vehicle::getFloat(int id) {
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
    case ATTR_GROUND_OFFSET: return ground_offset;
    default: return 0.0f;
  }
}

void obj_vehicle::setFloat(int id, float value) {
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
