#pragma once
// A gate that opens and closes with its model's animation. It blocks with its
// closed shape until it is fully open, and with its open shape until it is
// fully closed.
#include <cstdint>

#include "common/export.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_gate : public obj_world {
 public:
  obj_gate(const char* model_name, int team, float yaw, float health, float x, float y, float z);
  ~obj_gate() override;

  int getType() override { return OBJ_GATE; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void update() override;
  void command(int code) override;
  int getInt(int id) override;
  float getFloat(int id) override;
  void setFloat(int id, float value) override;

  float health = 0;
  float yaw = 0;
  int team = 0;
  int closed = 1;
  float motion = 0;  // +1 opening, -1 closing, 0 at rest
  uint32_t last_time = 0;
  float time_step = 0;
  int frame = 0, next_frame = 1;
  float frame_fraction = 0;
  Model* model = nullptr;
  CollisionModel3D* closed_shape = nullptr;
  CollisionModel3D* open_shape = nullptr;  // colModel is always one of the two
};
