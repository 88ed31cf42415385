#pragma once
// A splinter of a blast: flies off in a random upward direction, sinks under
// gravity and hurts what it touches for a second and a half.
#include "core/world/obj_values.h"
#include "core/combat/obj_projectile.h"

class MOX_EXPORT obj_fragment : public obj_projectile {
 public:
  obj_fragment(const char* model_name, obj_world* owner, float damage, float speed,
               Vector3 position);
  int getType() override { return OBJ_FRAGMENT; }
  void kill() override { release(); }
  void damage(float d) override { obj_take(this, life, d); }
  void draw() override { draw_turned(0, true); }
  void placeCollision() override;
  void update() override;
  void collide(obj_world* other) override { hit_on_contact(other, false); }
};
