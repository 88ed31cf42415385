#pragma once
// A computer driver: builds its own race car, keeps a marker over the car's
// next checkpoint, and each frame steers, accelerates, brakes and shifts the
// car through the car's own slots, as the game's input drives the player's.
// Its manner comes from a driver file "kdx_ai\<name>.dat".
#include <cstdint>

#include "common/export.h"
#include "core/racing/obj_kdx_car.h"
#include "core/world/obj_world.h"

class MOX_EXPORT obj_kdx_ai : public obj_world {
 public:
  // The car is linked behind the driver; (dx, dy, dz) is its offset from the
  // start object, turned towards the checkpoint after it.
  obj_kdx_ai(const char* driver, const char* car, obj_world* start, float dx, float dy, float dz);
  ~obj_kdx_ai() override;

  int getType() override { return OBJ_KDX_AI; }
  collide_reach reach() override { return kReachesNothing; }
  void kill() override { kdx_ai_release(); }
  void draw() override;
  void update() override { kdx_ai_update(); }
  void command(int code) override;

  void kdx_ai_update();
  void kdx_ai_reset();
  void kdx_ai_release();

  world_link<obj_kdx_car> driver_car;  // lives in the world list on its own
  world_link<obj_world> target;
  obj_world* marker = nullptr;  // owned
  int returning = 0;
  // Files give every value; these stand for the ones a file leaves out.
  float angle_fear = 30, angle_fear_cos = 0.8660254f;
  float angle_slow = 60, angle_slow_cos = 0.5f;
  float angle_down = 80, angle_down_cos = 0.17364818f;
  float rpm_up_percent = 90, rpm_down_percent = 40;
  float turn_dist_fear = 20, turn_dist_fear_sq = 400;
  float speed_min = 10;
  float speed_max_percent = 0.9f;
  Vector3 start_position;
  world_link<obj_world> start_object;
  uint8_t paused = 0;

 private:
  void read_driver_file(const char* driver);
};
