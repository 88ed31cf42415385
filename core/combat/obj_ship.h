#pragma once
// A drivable ship described by ships\<name>.dat: floats at the water level
// (the water sets its height), steers like a vehicle, fires rocket2s, carries
// tower vehicles on its deck and, with its armour gone, heels over and sinks
// before it disappears.
#include <cstdint>
#include <string>
#include <vector>

#include "core/combat/obj_drivable.h"
#include "core/world/obj_pose.h"

// Most towers a ship may carry.
constexpr int kMaxTowers = 16;

class MOX_EXPORT obj_ship : public obj_drivable {
 public:
  // Throws when the data file is missing or empty or a tower cannot be made.
  obj_ship(const char* name, float yaw_degrees, Vector3 position);

  int getType() override { return OBJ_SHIP; }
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
  float getFloat(int id) override;
  void setFloat(int id, float value) override;

  float pitch = 0, roll = 0;  // degrees, 0 until the ship sinks
  uint8_t sunk = 0;
  float sink_pitch = 0, sink_roll = 0;
  float pitch_sign = 1, roll_sign = 1;
  uint8_t alarm_played = 0;
  Vector3 sink_offset;
  // Tower lines of the file ("vehicle x y z"), made when the ship stands.
  std::vector<std::string> tower_lines;

 private:
  Vector3 step_out() const override;
  obj_pose pose() const;
  void sink();
};
