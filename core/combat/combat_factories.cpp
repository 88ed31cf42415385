/*
 * Each factory builds one combat object with new (std::nothrow), so running out of memory gives
 * the caller null instead of an exception, while an exception thrown by a constructor still leaves
 * the factory, after the standard frees the memory. The result is handed back as obj_world* and
 * belongs to the caller. Projectiles, blasts, vehicles and ships take their Vector3 arguments
 * whole. The others take a position that the factory splits into x, y and z, because their
 * constructors take three separate floats.
 */
#include "core/combat/combat_factories.h"

#include <new>

#include "core/combat/obj_arrow.h"
#include "core/combat/obj_brick.h"
#include "core/combat/obj_bullet.h"
#include "core/combat/obj_fragment.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_killingsphere.h"
#include "core/combat/obj_networkplayer.h"
#include "core/combat/obj_npc.h"
#include "core/combat/obj_rocket.h"
#include "core/combat/obj_rocket2.h"
#include "core/combat/obj_rpg_building.h"
#include "core/combat/obj_rpg_unit.h"
#include "core/combat/obj_ship.h"
#include "core/combat/obj_timedbomb.h"
#include "core/combat/obj_vehicle.h"
#include "core/combat/obj_wpn_world.h"

// A fragment gets a position and a speed but no direction vector, unlike the rockets, bullet and
// arrow below.
obj_world* new_fragment(const char* model, obj_world* owner, float damage, float speed,
                        Vector3 position) {
  return new (std::nothrow) obj_fragment(model, owner, damage, speed, position);
}

obj_world* new_rocket(const char* model, obj_world* owner, float damage, float speed,
                      Vector3 position, Vector3 direction) {
  return new (std::nothrow) obj_rocket(model, owner, damage, speed, position, direction);
}

// Same arguments, in the same order, as new_rocket; only the class that is built differs.
obj_world* new_rocket2(const char* model, obj_world* owner, float damage, float speed,
                       Vector3 position, Vector3 direction) {
  return new (std::nothrow) obj_rocket2(model, owner, damage, speed, position, direction);
}

obj_world* new_bullet(const char* model, obj_world* owner, float damage, int visible, float speed,
                      Vector3 position, Vector3 direction) {
  return new (std::nothrow) obj_bullet(model, owner, damage, visible, speed, position, direction);
}

// kind and visible come before speed here, as the constructor takes them; a bullet has no kind.
obj_world* new_arrow(const char* model, obj_world* owner, float damage, int kind, int visible,
                     float speed, Vector3 position, Vector3 direction) {
  return new (std::nothrow)
      obj_arrow(model, owner, damage, kind, visible, speed, position, direction);
}

// No model: the sphere is built only from its owner, damage, radius, life and position.
obj_world* new_killingsphere(obj_world* owner, float damage, float radius, float life,
                             Vector3 position) {
  return new (std::nothrow) obj_killingsphere(owner, damage, radius, life, position);
}

obj_world* new_timedbomb(const char* model, obj_world* owner, float damage, float radius,
                         float time, Vector3 position) {
  return new (std::nothrow) obj_timedbomb(model, owner, damage, radius, time, position);
}

obj_world* new_vehicle(const char* name, float yaw, Vector3 position) {
  return new (std::nothrow) obj_vehicle(name, yaw, position);
}

obj_world* new_ship(const char* name, float yaw, Vector3 position) {
  return new (std::nothrow) obj_ship(name, yaw, position);
}

// The position is split field by field, so {1, 2, 3} reaches the constructor as x 1, y 2, z 3.
obj_world* new_npc(const char* name, Vector3 p) {
  return new (std::nothrow) obj_npc(name, p.x, p.y, p.z);
}

obj_world* new_wpn_world(const char* name, Vector3 p) {
  return new (std::nothrow) obj_wpn_world(name, p.x, p.y, p.z);
}

obj_world* new_brick(const char* model, float health, float yaw, Vector3 p) {
  return new (std::nothrow) obj_brick(model, health, yaw, p.x, p.y, p.z);
}

// Here health comes before yaw. new_gate takes yaw before health, and since both are floats,
// swapped arguments still compile.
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

// The second vector is passed on whole, after the three coordinates of the first.
obj_world* new_networkplayer(const char* file, const char* player_name, float health, int team,
                             Vector3 p, Vector3 unused) {
  return new (std::nothrow) obj_networkplayer(file, player_name, health, team, p.x, p.y, p.z, unused);
}
