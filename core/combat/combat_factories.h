#pragma once
// Factories of the combat and strategy objects: projectiles, blasts,
// vehicles, ships, the NPC, brick, headquarter, gate, weapon pickup, network
// player, strategy squad and production building. Each returns a new object
// (null when memory runs out); a constructor's failure passes on to the
// caller, which catches it. Whoever links the object into the world list owns
// it from then on.
#include "common/export.h"
#include "common/vector3.h"

class obj_world;

MOX_EXPORT obj_world* new_fragment(const char* model, obj_world* owner, float damage, float speed,
                                   Vector3 position);
MOX_EXPORT obj_world* new_rocket(const char* model, obj_world* owner, float damage, float speed,
                                 Vector3 position, Vector3 direction);
MOX_EXPORT obj_world* new_rocket2(const char* model, obj_world* owner, float damage, float speed,
                                  Vector3 position, Vector3 direction);
MOX_EXPORT obj_world* new_bullet(const char* model, obj_world* owner, float damage, int visible,
                                 float speed, Vector3 position, Vector3 direction);
MOX_EXPORT obj_world* new_arrow(const char* model, obj_world* owner, float damage, int kind,
                                int visible, float speed, Vector3 position, Vector3 direction);
MOX_EXPORT obj_world* new_killingsphere(obj_world* owner, float damage, float radius, float life,
                                        Vector3 position);
MOX_EXPORT obj_world* new_timedbomb(const char* model, obj_world* owner, float damage,
                                    float radius, float time, Vector3 position);
MOX_EXPORT obj_world* new_vehicle(const char* name, float yaw, Vector3 position);
MOX_EXPORT obj_world* new_ship(const char* name, float yaw, Vector3 position);

MOX_EXPORT obj_world* new_npc(const char* name, Vector3 position);
MOX_EXPORT obj_world* new_wpn_world(const char* name, Vector3 position);
MOX_EXPORT obj_world* new_brick(const char* model, float health, float yaw, Vector3 position);
MOX_EXPORT obj_world* new_headquarter(const char* name, int team, int indestructible, float health,
                                      float yaw, Vector3 position);
MOX_EXPORT obj_world* new_gate(const char* model, int team, float yaw, float health,
                               Vector3 position);
// The second vector is not used by the player.
MOX_EXPORT obj_world* new_networkplayer(const char* file, const char* player_name, float health,
                                        int team, Vector3 position, Vector3 unused);
MOX_EXPORT obj_world* new_rpg_unit(const char* file, int team, Vector3 position);
MOX_EXPORT obj_world* new_rpg_building(const char* file, int team, Vector3 position);
