#pragma once
// A checkpoint of the race course: an invisible object whose place in the
// world list gives the course order. Cars advance from one to the next when
// they come within five units; the one flagged as finish ends the race.
#include "common/export.h"
#include "core/world/obj_world.h"

class MOX_EXPORT obj_kdx_raceorder : public obj_world {
 public:
  obj_kdx_raceorder(int order, int is_finish, float x, float y, float z);

  int getType() override { return OBJ_KDX_RACEORDER; }
  collide_reach reach() override { return kReachesNothing; }
  int getInt(int id) override;

  int order;
  int is_finish;
};

// The first checkpoint behind `from` in the world list (not `from` itself),
// or null when the list ends first.
MOX_EXPORT obj_world* kdx_next_raceorder(obj_world* from);
