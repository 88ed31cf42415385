#pragma once
// A bomb that bursts into ten fragments and a killing sphere when its time
// runs out; damage shortens the time.
#include "core/world/obj_values.h"
#include <cstdint>

#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_timedbomb : public obj_world {
 public:
  obj_timedbomb(const char* model_name, obj_world* owner, float damage, float radius, float time,
                Vector3 position);
  int getType() override { return OBJ_TIMEDBOMB; }
  void kill() override;
  void damage(float d) override { obj_take(this, time_left, d); }
  void draw() override;
  void update() override;
  float getFloat(int id) override { return id == ATTR_DAMAGE ? damage_ : 0.0f; }

  uint32_t last_tick = 0;
  float time_left = 0.0f;
  float damage_ = 0.0f;
  float time_step = 0.0f;
  float radius = 0.0f;
  Model* model = nullptr;
};
