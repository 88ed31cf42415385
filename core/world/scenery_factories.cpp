/*
 * Wraps each scenery constructor in a nothrow new. Running out of memory gives null, while an
 * exception from a constructor still reaches the caller, and the caller owns each object returned.
 */
#include "core/world/scenery_factories.h"

#include <new>

#include "core/world/obj_heightmap.h"
#include "core/world/obj_level.h"
#include "core/world/obj_props.h"
#include "core/world/obj_skybox.h"
#include "core/world/obj_water.h"

obj_world* new_heightmap(const char* name, Vector3 position) {
  // If the constructor throws, the language calls obj_world's matching nothrow operator delete,
  // which hands the memory back through obj_world's own delete.
  return new (std::nothrow) obj_heightmap(name, position);
}

obj_world* new_water(const char* name) { return new (std::nothrow) obj_water(name); }

obj_world* new_skybox(const char* name) { return new (std::nothrow) obj_skybox(name); }

obj_world* new_map_ms3d(const char* name) { return new (std::nothrow) obj_map_ms3d(name); }

obj_world* new_plane(const char* model, float yaw, Vector3 position) {
  return new (std::nothrow) obj_plane(model, yaw, position);
}

obj_world* new_house(const char* model, const char* extra_model, float health, float yaw,
                     Vector3 position) {
  return new (std::nothrow) obj_house(model, extra_model, health, yaw, position);
}

obj_world* new_statue(const char* model, float yaw, float health, Vector3 position) {
  return new (std::nothrow) obj_statue(model, yaw, health, position);
}

obj_world* new_decor(const char* model, float yaw, Vector3 position) {
  return new (std::nothrow) obj_decor(model, yaw, position);
}

obj_world* new_skybox2(const char* name) { return new (std::nothrow) obj_skybox2(name); }

obj_world* new_static(const char* model, float yaw, Vector3 position) {
  return new (std::nothrow) obj_static(model, yaw, position);
}
