#pragma once
// Named sets of world-object types (bits of obj_type_bit), for the rules that
// say whom an object can hurt, so that the weapons and the water agree on
// what a body is.
#include <cstdint>

#include "core/world/obj_codes.h"
#include "core/world/obj_world.h"

// Bodies: what weapons and water wear down with damage().
constexpr uint64_t kBodyTypes =
    obj_type_bits({OBJ_NPC, OBJ_VEHICLE, OBJ_BRICK, OBJ_HEADQUARTER, OBJ_GATE, OBJ_PLANE, OBJ_HOUSE});

// What a killing sphere hurts within its radius: bodies and ships. (A
// network player is hurt too, by a rule of its own.)
constexpr uint64_t kBlastVictimTypes = kBodyTypes | obj_type_bit(OBJ_SHIP);

// What a projectile hurts on contact: a blast's victims and decor; bullets
// and rockets hit fragments as well (kShotFragmentTypes).
constexpr uint64_t kShotVictimTypes = kBlastVictimTypes | obj_type_bit(OBJ_DECOR);
constexpr uint64_t kShotFragmentTypes = obj_type_bit(OBJ_FRAGMENT);

// Shots that end when they go under water.
constexpr uint64_t kSinkingShotTypes = obj_type_bits({OBJ_ROCKET, OBJ_BULLET, OBJ_FRAGMENT});

constexpr bool obj_type_in(uint64_t set, int type) { return (set & obj_type_bit(type)) != 0; }
