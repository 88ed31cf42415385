#pragma once
// An arrow of the strategy units: a bullet that also tells its kind.
#include "core/combat/obj_bullet.h"

class MOX_EXPORT obj_arrow : public obj_bullet {
 public:
  obj_arrow(const char* model_name, obj_world* owner, float damage, int kind, int visible,
            float speed, Vector3 position, Vector3 direction)
      : obj_bullet(model_name, owner, damage, visible, speed, position, direction), kind(kind) {}
  int getType() override { return OBJ_ARROW; }
  int getInt(int id) override { return id == ATTR_ARROW_KIND ? kind : 0; }

  int kind;
};
