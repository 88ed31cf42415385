#pragma once
// A pushable track mark (a cone or pylon): a car or another mark that touches
// it passes it its speed; pushed hard it tips and may fall over; a static
// object blocks it for good. The race counts hit and fallen marks.
#include <cstdint>

#include "common/export.h"
#include "core/world/obj_pose.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_kdx_mark : public obj_world {
 public:
  // A model that cannot be found leaves a mark that never draws or collides.
  obj_kdx_mark(const char* model_name, float mass, float yaw, float x, float y, float z);

  int getType() override { return OBJ_KDX_MARK; }
  void kill() override;
  void draw() override { kdx_mark_draw(); }
  void buildCollision() override;
  void placeCollision() override { kdx_mark_place_colmodel(); }
  void update() override { kdx_mark_update(); }
  void command(int code) override;
  void collide(obj_world* other) override { kdx_mark_contact(other); }
  collide_reach reach() override;
  int getInt(int id) override;
  float getFloat(int id) override;
  void setFloat(int id, float v) override;

  void kdx_mark_contact(obj_world* other);
  void kdx_mark_update();
  void kdx_mark_draw();
  void kdx_mark_place_colmodel();
  void kdx_mark_reset();

  float yaw = 0;
  float tilt = 0;
  float max_tilt = 100;
  float tip_angle = 0;
  uint32_t time_last = 0;
  float time_step = 0;
  float mass = 0;
  float speed = 0;
  Model* model = nullptr;
  int fallen = 0;
  int hit = 0;
  int blocked = 0;
  Vector3 tilt_offset;
  Vector3 tilt_pivot;
  Vector3 start_position;
  float start_yaw = 0;
  uint8_t paused = 0;

 private:
  obj_pose pose() const;
  void lift_for(float t);  // tilt_offset for the tilt t
  // Where the collision model was last placed; not a number: to be placed.
  Vector3 placed_position_;
  float placed_yaw_ = __builtin_nanf(""), placed_tilt_ = __builtin_nanf(""), placed_lift_ = __builtin_nanf("");
  float offset_tilt_ = __builtin_nanf("");  // the tilt tilt_offset was worked out for
};
