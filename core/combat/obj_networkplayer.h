#pragma once
// A player character on foot, steered through an attached camera: it walks
// with gravity and slides against the triangles gathered around it, or flies.
// It keeps a score and the name of whoever killed it; a remote player is
// moved only by its owner.
#include <cstdint>
#include <vector>

#include "common/export.h"
#include "core/world/contact_triangle.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_networkplayer : public obj_world {
 public:
  // Reads playerchars\<file>; a missing file leaves the player without models.
  obj_networkplayer(const char* file, const char* player_name, float health, int team, float x,
                    float y, float z, Vector3 unused);

  int getType() override { return OBJ_NETWORKPLAYER; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void update() override;
  void setView(void* camera) override;
  void move(float x) override;
  void turn(float x) override;
  void command(int code) override;
  void collide(obj_world* other) override;
  const char* getString(int id) override;
  int getInt(int id) override;
  float getFloat(int id) override;
  void setString(int id, const char* text) override;
  void setInt(int id, intptr_t value) override;
  void setFloat(int id, float value) override;

  float health = 0;
  uint32_t last_time = 0;
  float view_yaw = 0;
  int remote = 0;
  int flags = 0;
  Vector3 head;
  Vector3 head_fire;
  float walk_speed = 0;
  float run_speed = 0;
  float time_step = 0;  // real seconds
  int frame = 0, next_frame = 1;
  float frame_fraction = 0;
  float current_speed = 0;
  char player_name[255] = {};
  char killer_name[255] = {};
  int score = 0;
  float health_max = 0;
  int team = 0;
  int visible = 0;
  Model* collision_source = nullptr;
  Model* model = nullptr;
  uint8_t fly = 0;
  int on_ground = 1;
  Vector3 fall_step;
  Vector3 walk_displacement;
  Vector3 fall_velocity;
  float ground_offset = 0.6f;
  std::vector<contact_triangle> contacts;

 private:
  void walk(const Vector3& axis, float x, bool flatten);
};
