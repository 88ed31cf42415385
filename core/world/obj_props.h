#pragma once
// Props: models placed in the world with a heading. Their models come from
// the shared model table and are only forgotten when the prop dies.
//
//   obj_plane   a plain model; the heightmap keeps it on the ground.
//   obj_house   a building that collapses (plays its animation) when its
//               health runs out, with an extra model drawn while intact.
//   obj_statue  a looping animation and health.
//   obj_decor   scenery drawn in the alpha-tested pass.
//   obj_static  scenery the race car collides with: it gathers the
//               triangles of `model` (animated vertex positions), turned by
//               getFloat(ATTR_YAW) and moved by `position`.
//
// Everything but the plane throws obj_load_error when its model cannot be
// loaded. A prop is drawn only when it lies in front of the camera.
#include <cstdint>

#include "core/world/obj_world.h"

class Model;

// What every prop has: a heading and a model.
class MOX_EXPORT obj_prop : public obj_world {
 public:
  collide_reach reach() override { return kReachesNothing; }  // props collide with nothing

  float yaw = 0;           // degrees about +y
  Model* model = nullptr;  // belongs to the model table

 protected:
  obj_prop(float yaw, Vector3 position);
  bool in_view() const;
};

// A prop that draws its model between two keyframes.
class MOX_EXPORT obj_animated_prop : public obj_prop {
 public:
  uint32_t lastTime = 0;  // engine clock of the last step (ms)
  float dt = 0;           // seconds, scaled
  int currentFrame = 0;
  int nextFrame = 1;
  float frameFraction = 0;

 protected:
  obj_animated_prop(float yaw, Vector3 position) : obj_prop(yaw, position) {}
  // Moves the frames on by the model's frames per second over the time step.
  void advance_frames();
  // Draws the model at the current frames; `extra` is drawn too when given.
  // The collision model is placed where the prop is put, not here.
  void draw_posed(Model* extra);
};

class MOX_EXPORT obj_plane : public obj_prop {
 public:
  // Made without a model too: it then draws nothing.
  obj_plane(const char* model_name, float yaw, Vector3 position);

  int getType() override { return OBJ_PLANE; }
  void kill() override;
  void draw() override;
  float getFloat(int id) override;
  void setFloat(int id, float value) override;
};

class MOX_EXPORT obj_house : public obj_animated_prop {
 public:
  obj_house(const char* model_name, const char* extra_name, float health, float yaw, Vector3 position);

  int getType() override { return OBJ_HOUSE; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void update() override;
  float getFloat(int id) override;

  float health = 0;
  float maxHealth = 0;
  Model* extra = nullptr;  // drawn with the intact building
};

class MOX_EXPORT obj_statue : public obj_animated_prop {
 public:
  obj_statue(const char* model_name, float yaw, float health, Vector3 position);

  int getType() override { return OBJ_STATUE; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void update() override;
  int getInt(int id) override;
  void setInt(int id, intptr_t value) override;
  float getFloat(int id) override;
  void setFloat(int id, float value) override;

  float health = 0;
};

class MOX_EXPORT obj_decor : public obj_animated_prop {
 public:
  obj_decor(const char* model_name, float yaw, Vector3 position);

  int getType() override { return OBJ_DECOR; }
  void kill() override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  int getInt(int id) override;  // ATTR_TRANSPARENT: 1
  float getFloat(int id) override;
  void setFloat(int id, float value) override;
};

class MOX_EXPORT obj_static : public obj_decor {
 public:
  obj_static(const char* model_name, float yaw, Vector3 position) : obj_decor(model_name, yaw, position) {}

  int getType() override { return OBJ_STATIC; }
  int getInt(int) override { return 0; }  // drawn in the opaque pass
};
