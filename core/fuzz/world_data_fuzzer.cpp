// Any bytes as the data file of a world object a player's files can bring:
// the first byte picks the kind (vehicle, ship, squad, production building,
// network player, computer driver, headquarter, NPC, weapon), the rest is its
// file. The object is built, run for a few frames and deleted; nothing may
// read or write outside its fields, and no data file may end the program.
#include <cstddef>
#include <cstdint>

#include "core/combat/combat_factories.h"
#include "core/fuzz/core_fuzz_world.h"
#include "core/racing/racing_factories.h"

namespace {

const Vector3 at(1, 2, 3);

const core_fuzz::world::kind kKinds[] = {
    {"vehicles/fuzz.dat", [] { return new_vehicle("fuzz", 30, at); }},
    {"ships/fuzz.dat", [] { return new_ship("fuzz", 30, at); }},
    {"rpg_units/fuzz", [] { return new_rpg_unit("fuzz", 1, at); }},
    {"rpg_buildings/fuzz", [] { return new_rpg_building("fuzz", 1, at); }},
    {"playerchars/fuzz", [] { return new_networkplayer("fuzz", "player", 100, 1, at, at); }},
    {"kdx_ai/fuzz.dat", [] { return new_kdx_ai("fuzz", "fuzz", nullptr, at); }},
    {"headquarters/fuzz", [] { return new_headquarter("fuzz", 1, 0, 100, 30, at); }},
    {"npc/fuzz", [] { return new_npc("fuzz", at); }},
    {"weapons/fuzz", [] { return new_wpn_world("fuzz", at); }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core_fuzz::world world;
  world.run_kind(kKinds, data, size);
  return 0;
}
