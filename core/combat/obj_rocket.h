#pragma once
// A rocket: flies straight with its flight sound for up to 15 seconds and
// explodes into fragments and a killing sphere on contact or at the end.
#include "core/world/obj_values.h"
#include "core/combat/obj_projectile.h"

class MOX_EXPORT obj_rocket : public obj_projectile {
 public:
  obj_rocket(const char* model_name, obj_world* owner, float damage, float speed,
             Vector3 position, Vector3 direction);
  ~obj_rocket() override;
  int getType() override { return OBJ_ROCKET; }
  void kill() override;
  void damage(float d) override { obj_take(this, life, d); }
  void draw() override { draw_turned(2, true); }
  void placeCollision() override;
  void update() override;
  void collide(obj_world* other) override { hit_on_contact(other, true); }

 private:
  void release_flight_sound();
};
