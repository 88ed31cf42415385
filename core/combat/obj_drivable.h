#pragma once
// What a vehicle and a ship truly share: the keys their data files have in
// common, armour, fuel, a gun, two engine sounds and a shot sound, a camera
// that rides along, the head-up display and the attributes that read and set
// them. How each moves, turns, fires and ends stays with its own class.
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/obj_fields.h"
#include "core/world/obj_world.h"

class Model;
class obj_snd_loop3d;
class obj_snd_noloop3d;

class MOX_EXPORT obj_drivable : public obj_world {
 public:
  ~obj_drivable() override;

  // The collision model from the model at rest; the gun reaches to its
  // largest x.
  void buildCollision() override;
  // Name, km/h, fuel, armour and, with a gun, its damage and ammunition.
  void drawHud() override;

  obj_snd_loop3d* engine_sound_1();  // the attached object (a vehicle's idle sound)
  obj_snd_loop3d* engine_sound_2();  // engine sound 1's next link (driving, or a ship's alarm)

  uint32_t last_tick = 0;
  float health = 0, health_max = 0;
  float time_step = 0;
  float speed_max = 0, speed_back = 0;
  float fuel_max = 0, fuel = 0, fuel_per_unit = 0;
  float accelerate = 0, slowdown = 0;
  float yaw = 0;  // degrees, atan2(direction.x, direction.z)
  float yaw_rate = 0;
  Vector3 head, head_fire;
  int fire_view = 0;
  int mass = 0;
  int weapon_type = 0, damage_min = 0, damage_max = 0;
  int reload_time = 0, reload_left = 0;
  int ammunition = 0;
  float gun_reach = 0;
  obj_snd_noloop3d* fire_sound = nullptr;
  float speed = 0;  // along the direction, negative when reversing
  char name[255] = {};
  Model* model = nullptr;

  // Sounds named by the data file (its last line of each), made once the
  // file is read; "null.wav" stands for a sound the file does not name.
  std::string engine_sound_files[2];
  std::string fire_sound_file;

 protected:
  explicit obj_drivable(Vector3 position) : obj_world(position) {}

  // After the data file: its sounds made, the model ready and its
  // collision model built, heading `yaw_degrees`, the armour full, engine
  // sound 1 playing and engine sound 2 quiet.
  void start(float yaw_degrees);
  // kill's common part: model, collision model, sounds and camera let go.
  void release();
  void make_sounds();
  void release_sounds();

  // A camera rides along at the head; let go, it steps out by step_out().
  void take_view(void* camera);
  virtual Vector3 step_out() const = 0;

  // A shot's damage from the gun's range, and where it aims: the camera's
  // direction with fire view and a camera, the own direction otherwise.
  float shot_damage() const;
  Vector3 aim() const;
  // Where a shot along `aim` starts, `offset` to the side of the centre.
  Vector3 muzzle(Vector3 offset, Vector3 aim) const;

  void clamp_speed();
  // Speed lost towards 0, never past it.
  void slow_down(float decay);
  // The sounds go where the machine goes and take their volume there.
  void carry_sounds();
};

// "wpn type min max": the gun.
void drive_read_weapon(obj_drivable& d, const char* path, const parsed_line& line);

// The rows both machines have: keys and attributes.
template <class T>
std::vector<obj_field<T>> drive_rows() {
  return {
      {.key = "name", .attr = ATTR_NAME, .value = &T::name},
      // No message: a machine without a model is made all the same.
      {.key = "model", .value = obj_reader<T>{[](T& d, const char*, const parsed_line& l) { d.model = obj_find_model(l.arg[0]); }}},
      {.key = "sounds", .value = obj_reader<T>{[](T& d, const char*, const parsed_line& l) { d.engine_sound_files[0] = l.arg[0]; d.engine_sound_files[1] = l.arg[1]; }}},
      {.key = "sound_fire", .value = obj_reader<T>{[](T& d, const char*, const parsed_line& l) { d.fire_sound_file = l.arg[0]; }}},
      {.key = "accelerate", .attr = ATTR_ACCELERATE, .value = &T::accelerate, .settable = true},
      {.key = "slowdown", .attr = ATTR_SLOWDOWN, .value = &T::slowdown, .settable = true},
      {.key = "speed", .attr = ATTR_SPEED_MAX, .value = &T::speed_max, .settable = true},
      {.key = "speed_back", .attr = ATTR_SPEED_BACK, .value = &T::speed_back, .settable = true},
      {.key = "yaw", .attr = ATTR_YAW_RATE, .value = &T::yaw_rate},
      {.key = "mass", .value = &T::mass},
      {.key = "wpn", .value = obj_reader<T>{[](T& d, const char* path, const parsed_line& l) { drive_read_weapon(d, path, l); }}},
      {.key = "wpn_time", .value = &T::reload_time},
      {.key = "wpn_ammo", .value = &T::ammunition},
      {.key = "head", .value = obj_height<T>{&T::head}},
      {.key = "headfire", .value = obj_height<T>{&T::head_fire}},
      {.key = "fire_view", .value = &T::fire_view},
      {.key = "health", .attr = ATTR_HEALTH, .value = &T::health, .settable = true},
      {.key = "fuel", .attr = ATTR_FUEL, .value = &T::fuel, .settable = true},
      {.key = "fuel", .attr = ATTR_FUEL_MAX, .value = &T::fuel_max, .settable = true},
      {.key = "fuel_per_100km", .value = obj_reader<T>{[](T& d, const char* path, const parsed_line& l) {
         d.fuel_per_unit = obj_file_real(path, l, 0, d.fuel_per_unit * 100.0f) / 100.0f;
       }}},
      {.attr = ATTR_SPEED, .value = &T::speed, .settable = true},
      {.attr = ATTR_HEALTH_MAX, .value = &T::health_max, .settable = true},
      {.attr = ATTR_RADIUS, .value = obj_computed<T>{[](T& d) { return obj_model_radius(d.model); }}},
      {.attr = ATTR_YAW2, .value = &T::yaw},
      {.attr = ATTR_YAW, .value = &T::yaw},
  };
}
