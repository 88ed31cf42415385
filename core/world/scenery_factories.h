#pragma once
// Factories of the scenery objects for the core's procedure table. Each
// returns a new object (null when memory runs out); a constructor that cannot
// find its data file or model throws obj_load_error, which passes on to the
// caller. Whoever links the object into the world list owns it.
#include "common/export.h"
#include "common/vector3.h"

class obj_world;

MOX_EXPORT obj_world* new_heightmap(const char* name, Vector3 position);
MOX_EXPORT obj_world* new_water(const char* name);
MOX_EXPORT obj_world* new_skybox(const char* name);
MOX_EXPORT obj_world* new_map_ms3d(const char* name);
MOX_EXPORT obj_world* new_plane(const char* model, float yaw, Vector3 position);
MOX_EXPORT obj_world* new_house(const char* model, const char* extra_model, float health, float yaw,
                                Vector3 position);
MOX_EXPORT obj_world* new_statue(const char* model, float yaw, float health, Vector3 position);
MOX_EXPORT obj_world* new_decor(const char* model, float yaw, Vector3 position);
MOX_EXPORT obj_world* new_skybox2(const char* name);
MOX_EXPORT obj_world* new_static(const char* model, float yaw, Vector3 position);
