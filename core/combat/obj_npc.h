#pragma once
// A walking character without a will of its own: something steers it through
// move and turn, it can carry a camera, dies with an animation and is knocked
// along by vehicles that run into it.
#include <cstdint>

#include "common/export.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_npc : public obj_world {
 public:
  // Reads npc\<name>; a file that is missing or empty throws.
  obj_npc(const char* name, float x, float y, float z);

  int getType() override { return OBJ_NPC; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void update() override;
  void setView(void* camera) override;
  void move(float x) override;
  void turn(float x) override;
  void collide(obj_world* other) override;
  const char* getString(int id) override;
  float getFloat(int id) override;

  float health = 0;
  uint32_t last_time = 0;
  float yaw = 0;
  Vector3 head;
  float speed = 0;
  float time_step = 0;
  int frame = 0, next_frame = 1;
  float frame_fraction = 0;
  float current_speed = 0;
  char name[255] = {};
  Model* model = nullptr;
};
