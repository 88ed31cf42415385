#pragma once
// A heavy shell: no life time, falls at twice the gravity rate and explodes on
// whatever ends it. Ships and some vehicles fire it.
#include "core/combat/obj_projectile.h"

class MOX_EXPORT obj_rocket2 : public obj_projectile {
 public:
  obj_rocket2(const char* model_name, obj_world* owner, float damage, float speed,
              Vector3 position, Vector3 direction);
  int getType() override { return OBJ_ROCKET2; }
  void kill() override { explode(); }
  void draw() override { draw_turned(1, true); }
  void placeCollision() override;
  void update() override;
  void collide(obj_world* other) override { hit_on_contact(other, false); }
  void fire(obj_world*) override {}
};
