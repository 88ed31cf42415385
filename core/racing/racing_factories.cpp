/*
 * Builds each racing object with nothrow new, so a failed allocation gives null. Each factory
 * splits its position vector into the separate coordinates the constructor takes.
 */
#include "core/racing/racing_factories.h"

#include <new>

#include "core/racing/obj_kdx_ai.h"
#include "core/racing/obj_kdx_car.h"
#include "core/racing/obj_kdx_mark.h"
#include "core/racing/obj_kdx_raceorder.h"

obj_world* new_kdx_mark(const char* model, float mass, float yaw, Vector3 p) {
  return new (std::nothrow) obj_kdx_mark(model, mass, yaw, p.x, p.y, p.z);
}

obj_world* new_kdx_car(const char* car, obj_world* start, float yaw, Vector3 p) {
  return new (std::nothrow) obj_kdx_car(car, start, yaw, p.x, p.y, p.z);
}

obj_world* new_kdx_raceorder(int order, int is_finish, Vector3 p) {
  return new (std::nothrow) obj_kdx_raceorder(order, is_finish, p.x, p.y, p.z);
}

// This vector is an offset from the start checkpoint, not a world position. It is passed unchanged
// as the constructor's last three arguments.
obj_world* new_kdx_ai(const char* driver, const char* car, obj_world* start, Vector3 offset) {
  return new (std::nothrow) obj_kdx_ai(driver, car, start, offset.x, offset.y, offset.z);
}
