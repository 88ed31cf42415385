#pragma once
// Factories of the racing objects for the core's procedure table. Each
// returns a new object (null when memory runs out); a constructor's failure
// passes on to the caller, which catches it.
#include "common/export.h"
#include "common/vector3.h"

class obj_world;

// A track mark of the model, pushed with the mass given.
MOX_EXPORT obj_world* new_kdx_mark(const char* model, float mass, float yaw, Vector3 position);
// A race car from "vehicles\<car>.kdx" standing on its start checkpoint.
MOX_EXPORT obj_world* new_kdx_car(const char* car, obj_world* start, float yaw, Vector3 position);
// A checkpoint of the course.
MOX_EXPORT obj_world* new_kdx_raceorder(int order, int is_finish, Vector3 position);
// A computer driver from "kdx_ai\<driver>.dat" with its car, placed at the
// offset from the start checkpoint.
MOX_EXPORT obj_world* new_kdx_ai(const char* driver, const char* car, obj_world* start,
                                 Vector3 offset);
