#pragma once
// Factories of the NPC, brick, headquarter, gate, weapon pickup, network
// player, strategy squad and production building. Each returns a new object
// (null when memory runs out); a constructor's failure passes on to the
// caller, which catches it. Whoever links the object into the world list owns
// it from then on.
#include "common/export.h"
#include "common/vector3.h"

class obj_world;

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
