/*
 * Stores a checkpoint's order and finish flag, answers them as integer attributes, and finds the
 * next checkpoint by walking the world list.
 */
#include "core/racing/obj_kdx_raceorder.h"

obj_kdx_raceorder::obj_kdx_raceorder(int order_, int is_finish_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)), order(order_), is_finish(is_finish_) {}

int obj_kdx_raceorder::getInt(int id) {
  if (id == ATTR_ORDER) return order;
  if (id == ATTR_FINISH) return is_finish;
  return 0;
}

obj_world* kdx_next_raceorder(obj_world* from) {
  if (!from) return nullptr;
  // The walk starts after `from`, so `from` itself is never returned.
  for (obj_world* o = from->next; o; o = o->next)
    if (o->getType() == OBJ_KDX_RACEORDER) return o;
  return nullptr;
}
