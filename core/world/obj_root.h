#pragma once
// The head of the game's world list: at the origin, no data, every default.
#include "core/world/obj_world.h"

class MOX_EXPORT obj_root : public obj_world {
 public:
  obj_root() : obj_world(Vector3(0.0f, 0.0f, 0.0f)) {}
  int getType() override { return OBJ_ROOT; }
  collide_reach reach() override { return kReachesNothing; }
};
