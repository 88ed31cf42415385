#pragma once
// A bullet: flies straight for up to ten seconds, hurts what it touches and
// ends without a blast. It may fly unseen.
#include "core/world/obj_values.h"
#include "core/combat/obj_projectile.h"

class MOX_EXPORT obj_bullet : public obj_projectile {
 public:
  obj_bullet(const char* model_name, obj_world* owner, float damage, int visible, float speed,
             Vector3 position, Vector3 direction);
  int getType() override { return OBJ_BULLET; }
  void kill() override { release(); }
  void damage(float d) override { obj_take(this, life, d); }
  void draw() override { draw_turned(2, visible == 1); }
  void placeCollision() override;
  void update() override;
  void collide(obj_world* other) override { hit_on_contact(other, true); }

  int visible = 1;  // drawn only when 1
};
