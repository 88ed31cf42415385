#pragma once
// A drivable ground vehicle described by vehicles\<name>.dat: fuel, armour,
// an optional gun with one or more pipes, a camera that can ride along and a
// head-up display. Its motion (throttle, steering, gravity and sliding along
// the triangles gathered from the world) lives in obj_vehicle_physics.cpp.
#include <cstdint>
#include <vector>

#include "core/combat/ground_gathering.h"
#include "core/combat/obj_drivable.h"
#include "core/world/contact_triangle.h"

// Most gun pipes a vehicle may have.
constexpr int kMaxGunPipes = 16;

class MOX_EXPORT obj_vehicle : public obj_drivable {
 public:
  // Throws when the data file is missing or empty.
  obj_vehicle(const char* name, float yaw_degrees, Vector3 position);

  int getType() override { return OBJ_VEHICLE; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void placeCollision() override;
  void update() override;
  void setView(void* camera) override { take_view(camera); }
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

  int stay_yaw = 0;
  int frame = 0, next_frame = 0;
  float frame_fraction = 0;
  int follow_view = 0;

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
  Vector3 step_out() const override;
  void spawn_projectile(obj_world* list, Vector3 offset);
  void bump(obj_world* other);
  // The gathering of this frame, from the motion of the last step.
  ground_gathering gathering();
};
