#pragma once
// The hurting zone a blast leaves behind: every frame of its life it takes
// damage per second times the frame's time step from every victim whose
// centre lies within its radius. It has no model and no collision model.
#include "core/world/obj_values.h"
#include <cstdint>

#include "core/world/obj_world.h"

class MOX_EXPORT obj_killingsphere : public obj_world {
 public:
  obj_killingsphere(obj_world* owner, float damage_per_second, float radius, float life,
                    Vector3 position);
  int getType() override { return OBJ_KILLINGSPHERE; }
  void kill() override;
  void damage(float d) override { obj_take(this, life, d); }
  void update() override;
  void collide(obj_world* other) override;
  float getFloat(int id) override { return id == ATTR_DAMAGE ? damage_per_second : 0.0f; }

  uint32_t last_tick = 0;
  float life = 0.0f;
  float damage_per_second = 0.0f;
  float time_step = 0.0f;
  float radius = 0.0f;
};
