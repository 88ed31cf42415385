/*
 * Builds each combat object on the heap from its name or file, team, health, yaw and position, and
 * returns it as an obj_world pointer. Every factory uses nothrow new, so running out of memory
 * gives null instead of an exception, while an exception thrown by a constructor still reaches the
 * caller.
 */
#include "core/combat/combat_factories_b.h"

#include <new>

#include "core/combat/obj_brick.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_networkplayer.h"
#include "core/combat/obj_npc.h"
#include "core/combat/obj_rpg_building.h"
#include "core/combat/obj_rpg_unit.h"
#include "core/combat/obj_wpn_world.h"

obj_world* new_npc(const char* name, Vector3 p) {
  // The position vector is split into the three coordinates that the constructors take.
  return new (std::nothrow) obj_npc(name, p.x, p.y, p.z);
}

obj_world* new_wpn_world(const char* name, Vector3 p) {
  return new (std::nothrow) obj_wpn_world(name, p.x, p.y, p.z);
}

obj_world* new_brick(const char* model, float health, float yaw, Vector3 p) {
  return new (std::nothrow) obj_brick(model, health, yaw, p.x, p.y, p.z);
}

obj_world* new_headquarter(const char* name, int team, int indestructible, float health, float yaw,
                           Vector3 p) {
  return new (std::nothrow) obj_headquarter(name, team, indestructible, health, yaw, p.x, p.y, p.z);
}

obj_world* new_gate(const char* model, int team, float yaw, float health, Vector3 p) {
  return new (std::nothrow) obj_gate(model, team, yaw, health, p.x, p.y, p.z);
}

obj_world* new_rpg_unit(const char* file, int team, Vector3 p) {
  return new (std::nothrow) obj_rpg_unit(file, team, p.x, p.y, p.z);
}

obj_world* new_rpg_building(const char* file, int team, Vector3 p) {
  return new (std::nothrow) obj_rpg_building(file, team, p.x, p.y, p.z);
}

obj_world* new_networkplayer(const char* file, const char* player_name, float health, int team,
                             Vector3 p, Vector3 unused) {
  // Unlike the position, the last vector is passed through whole rather than split.
  return new (std::nothrow) obj_networkplayer(file, player_name, health, team, p.x, p.y, p.z, unused);
}
