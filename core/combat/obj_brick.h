#pragma once
// A destructible model: once its health is gone it plays its model's
// animation once and disappears.
#include <cstdint>

#include "common/export.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_brick : public obj_world {
 public:
  obj_brick(const char* model_name, float health, float yaw, float x, float y, float z);

  int getType() override { return OBJ_BRICK; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void update() override;
  float getFloat(int id) override;
  void setFloat(int id, float value) override;

  float health = 0;
  float health_max = 0;
  float yaw = 0;
  float speed = 10.0f;  // only stored and answered
  uint32_t last_time = 0;
  float time_step = 0;
  int frame = 0, next_frame = 1;
  float frame_fraction = 0;
  Model* model = nullptr;
};
