#pragma once
// A drivable ship described by ships\<name>.dat: floats at the water level
// (the water sets its height), steers like a vehicle, fires rocket2s, carries
// tower vehicles on its deck and, with its armour gone, heels over and sinks
// before it disappears.
#include <cstdint>

#include "core/world/obj_world.h"

class Model;
class obj_snd_loop3d;
class obj_snd_noloop3d;

class MOX_EXPORT obj_ship : public obj_world {
 public:
  // Throws when the data file cannot be read or a tower cannot be made.
  obj_ship(const char* name, float yaw_degrees, Vector3 position);
  ~obj_ship() override;

  int getType() override { return OBJ_SHIP; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void drawHud() override;
  void update() override;
  void setView(void* camera) override;
  void move(float throttle) override;
  void turn(float steering) override;
  void collide(obj_world* other) override;
  void fire(obj_world* list) override;
  const char* getString(int id) override;
  float getFloat(int id) override;
  void setFloat(int id, float value) override;

  obj_snd_loop3d* engine_sound_1();  // the attached object
  obj_snd_loop3d* engine_sound_2();  // the alarm, in engine sound 1's next link

  uint32_t last_tick = 0;
  float health = 0, health_max = 0;
  float time_step = 0;
  float speed_max = 0, speed_back = 0;
  float fuel_max = 0, fuel = 0, fuel_per_unit = 0;
  float accelerate = 0, slowdown = 0;
  float yaw = 0, pitch = 0, roll = 0;  // degrees
  float yaw_rate = 0;
  Vector3 head, head_fire;
  int fire_view = 0;
  int mass = 0;
  int weapon_type = 0, damage_min = 0, damage_max = 0;
  int reload_time = 0, reload_left = 0;
  int ammunition = 0;
  float gun_reach = 0;
  obj_snd_noloop3d* fire_sound = nullptr;
  float speed = 0;
  char name[255] = {};
  Model* model = nullptr;
  uint8_t sunk = 0;
  float sink_pitch = 0, sink_roll = 0;
  float pitch_sign = 1, roll_sign = 1;
  uint8_t alarm_played = 0;
  Vector3 sink_offset;

 private:
  void release_sounds();
  void sink();
};
