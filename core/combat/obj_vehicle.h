#pragma once
// A drivable ground vehicle described by vehicles\<name>.dat: fuel, armour,
// an optional gun with one or more pipes, a camera that can ride along and a
// head-up display. Its motion (throttle, steering, gravity and sliding along
// the triangles gathered from the world) lives in obj_vehicle_physics.cpp.
#include <cstdint>
#include <vector>

#include "core/combat/drive_file.h"
#include "core/combat/ground_gathering.h"
#include "core/world/contact_triangle.h"
#include "core/world/obj_world.h"

class Model;
class obj_snd_loop3d;
class obj_snd_noloop3d;

class MOX_EXPORT obj_vehicle : public obj_world {
 public:
  // Throws when the data file cannot be read.
  obj_vehicle(const char* name, float yaw_degrees, Vector3 position);
  ~obj_vehicle() override;

  int getType() override { return OBJ_VEHICLE; }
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
  int getInt(int id) override;
  float getFloat(int id) override;
  void setInt(int id, intptr_t value) override;
  void setFloat(int id, float value) override;

  // The motion step at the end of update.
  void vehicle_physics();
  // Appends the triangles of another object's model that touch the reach of
  // this frame, in world space, moving with the surface velocity.
  void vehicle_gather_contacts(Model* other_model, Vector3 other_position, float other_yaw,
                               Vector3 surface_velocity);
  // The same for a heightmap's triangle list (records with corners a, b, c
  // and a unit normal), without the bounding test.
  template <class Triangle>
  void vehicle_gather_terrain(const std::vector<Triangle>& triangles, Vector3 terrain_position,
                              float terrain_yaw) {
    gathering().from_terrain(triangles, terrain_position, terrain_yaw);
  }

  obj_snd_loop3d* engine_sound_1();  // idle: the attached object
  obj_snd_loop3d* engine_sound_2();  // driving: engine sound 1's next link

  uint32_t last_tick = 0;
  float health = 0, health_max = 0;
  float time_step = 0;
  float speed_max = 0, speed_back = 0;
  float fuel_max = 0, fuel = 0, fuel_per_unit = 0;
  float accelerate = 0, slowdown = 0;
  float yaw = 0;  // degrees, atan2(direction.x, direction.z)
  int stay_yaw = 0;
  float yaw_rate = 0;
  Vector3 head, head_fire;
  int fire_view = 0;
  int mass = 0;
  int weapon_type = 0, damage_min = 0, damage_max = 0;
  int reload_time = 0, reload_left = 0;
  int ammunition = 0;
  float gun_reach = 0;
  obj_snd_noloop3d* fire_sound = nullptr;
  int frame = 0, next_frame = 0;
  float frame_fraction = 0;
  float speed = 0;
  int follow_view = 0;
  char name[255] = {};
  Model* model = nullptr;

  // Motion state.
  int on_ground = 1;
  Vector3 fall_velocity;
  Vector3 step_displacement;
  float ground_offset = 0.6f;
  std::vector<contact_triangle> contacts;

  int snap_ground = 1;
  std::vector<float> gun_pipes;
  uint8_t moved = 0;

 private:
  void spawn_projectile(obj_world* list, Vector3 offset);
  void bump(obj_world* other);
  void release_sounds();
  // The gathering of this frame, from the motion of the last step.
  ground_gathering gathering();
};
